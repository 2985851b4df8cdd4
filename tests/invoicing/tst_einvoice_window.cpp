// The e-invoice window driven as the billing clerk drives it, from a new
// site's database: the pending, uploaded and all lists; a tick on a bill
// whose party lacks data warns and is taken back; party data typed into the
// list (an apostrophe included) is stored, a state only from the state list
// and with its code; Step 1 writes the JSON file and
// Error.txt; the account is saved encrypted and Step 2 hands it over in one
// EInv row (emptied again after its time) and starts a stub upload program;
// Step 3 imports a result workbook (headings on row 3) onto the one bill it
// names, counting the row that names none and leaving a bill that already
// has another IRN as it is; the tax invoice of that bill then prints its IRN
// and a QR that decodes to the stored signed text. The import's rules on
// their own: refusals and dates.
#include "InvoiceBillFixture.h"
#include "InvoiceDbFixture.h"
#include "Keys.h"
#include "PdfRead.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "HoldWork.h"
#include "XlsxRead.h"
#include "core/LoginState.h"
#include "core/entry/ShownRecord.h"
#include "core/handover/PassHandOver.h"
#include "invoicing/bills/frmBillPrinting.h"
#include "invoicing/einvoice/EInvoiceAccount.h"
#include "invoicing/einvoice/EInvoiceResults.h"
#include "invoicing/einvoice/frmEInvoice.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/print/Printers.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using einvoice::frmEInvoice;

namespace {

const QString kIrn1 = QStringLiteral("9f2c4e6a8b0d1f3e5a7c9b1d3f5e7a9c0b2d4f6e8a1c3e5b7d9f0a2c4e6b8d0f");
const QString kIrnOther = QStringLiteral("1111111111111111111111111111111111111111111111111111111111111111");

void tick(Grid* g, int row)
{
    QVERIFY(qotest::WindowDriver::clickCell(g, row, 1));
    qotest::WindowDriver::key(Qt::Key_Left);
    qotest::WindowDriver::key(Qt::Key_Space);
}

QStringList invoiceNumbers(Grid* g)
{
    QStringList out;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        out << g->textMatrix(r, 1);
    return out;
}

// The fixture's company in its year 2024-2025, with its masters.
bool companyOfTheYear(Connection& c)
{
    invdb::setCompany();
    ls().FinYearFrom = QDate(2024, 4, 1);
    ls().FinYearTo = QDate(2025, 3, 31);
    return invdb::seedMasters(c);
}

// The company's bills of May SB00001 on, none registered yet, and the
// state of their party.
bool billsOfMay(Connection& c, int count)
{
    if (!companyOfTheYear(c))
        return false;
    for (int i = 1; i <= count; ++i)
        if (!invdb::insertBill(c, {i, QStringLiteral("SB%1").arg(i, 5, 10, QLatin1Char('0'))}))
            return false;
    return c.exec(QStringLiteral("UPDATE Sale SET IRN = '' WHERE IRN IS NULL"))
           && c.exec(QStringLiteral("INSERT INTO StateMast (Id, Name, StateNo) VALUES (1, 'GUJARAT', '24')"));
}

// The window shown with the bills of May listed.
bool listMay(frmEInvoice& w)
{
    return qotest::showActive(&w) && qotest::WindowDriver(&w).enter("txtFDate", QStringLiteral("01-05-2024"))
           && qotest::WindowDriver(&w).press("cmdDetail");
}

void setRegistry(const QString& key, const QVariant& v)
{
    AppEnv::registry()->setValue(key, v);
}

// The result workbook the e-invoice side returns: two title rows, the
// headings on row 3, then one row per document.
bool writeResults(const QString& path, const QString& qr)
{
    xlsx::Workbook book(path);
    xlsx::Sheet s = book.addSheet(QStringLiteral("Result"));
    s.text(0, 0, QStringLiteral("E-Invoice Bulk Generation Result"));
    s.text(1, 0, QStringLiteral("GSTIN 24AAAAA0000A1Z5"));
    const QStringList heads = {"Sl No", "Doc No", "Doc Date", "Ack No", "Ack Date", "IRN", "Signed QR Code", "Status"};
    for (int c = 0; c < heads.size(); ++c)
        s.text(2, c, heads[c]);
    struct Row {
        const char* doc;
        double ack;
        QString irn;
    };
    const Row rows[] = {{"SB00001", 112410099887766.0, kIrn1},
                        {"SB00077", 112410099887767.0, QStringLiteral("2222222222222222222222222222222222222222222222222222222222222222")},
                        {"SB00002", 112410099887768.0, QStringLiteral("3333333333333333333333333333333333333333333333333333333333333333")}};
    int r = 3;
    for (const Row& x : rows) {
        s.number(r, 0, r - 2);
        s.text(r, 1, QLatin1String(x.doc));
        s.text(r, 2, QStringLiteral("31-05-2024"));
        s.number(r, 3, x.ack);
        s.text(r, 4, QStringLiteral("2024-05-31 14:05:00"));
        s.text(r, 5, x.irn);
        s.text(r, 6, qr);
        s.text(r, 7, QStringLiteral("ACT"));
        ++r;
    }
    return book.close();
}

} // namespace

class tst_einvoice_window : public QObject {
    Q_OBJECT
private slots:
    void threeSteps_data() { QO_ENGINE_DATA(); }
    void threeSteps();
    void stateTypedIntoTheList_data() { QO_ENGINE_DATA(); }
    void stateTypedIntoTheList();
    void partyChangedMeanwhile_data() { QO_ENGINE_DATA(); }
    void partyChangedMeanwhile();
    void exportToSheet_data() { QO_ENGINE_DATA(); }
    void exportToSheet();
    void listReadWhileTheWindowAnswers_data() { QO_ENGINE_DATA(); }
    void listReadWhileTheWindowAnswers();
    void accountAndProgramRefusals();
    void importRefusals_data();
    void importRefusals();
    void importRebuildsShortNumbers_data() { QO_ENGINE_DATA(); }
    void importRebuildsShortNumbers();
    void rebuiltNumber_data();
    void rebuiltNumber();
    void codesTypedWithMarks_data() { QO_ENGINE_DATA(); }
    void codesTypedWithMarks();
};

void tst_einvoice_window::threeSteps()
{
    QO_ENGINE_DB(db);
    Connection& c = CnYear();
    QVERIFY(companyOfTheYear(c));
    QVERIFY(invdb::insertBill(c, {1, QStringLiteral("SB00001")}));
    QVERIFY(invdb::insertBill(c, {2, QStringLiteral("SB00002"), QDate(2024, 5, 31), kIrnOther}));
    QVERIFY(invdb::insertBill(c, {3, QStringLiteral("SB00003")}));
    // Masters complete for the e-invoice system.
    LoginState& s0 = ls();
    s0.CompanyGstNo = QStringLiteral("24AAFCS1234K1ZI");
    s0.CompanyLoc = QStringLiteral("Surat");
    s0.CompanyPin = QStringLiteral("395003");
    s0.CompanyState = QStringLiteral("Gujarat");
    QVERIFY(c.exec(QStringLiteral("UPDATE Sale SET IRN = '' WHERE IRN IS NULL")));
    QVERIFY(c.exec(QStringLiteral("UPDATE CompanyMast SET Phone = '9800000000', State = 'Gujarat' WHERE ccode = ?"),
                   {s0.CompanyCode}));
    QVERIFY(c.exec(QStringLiteral("INSERT INTO StateMast (Id, Name, StateNo) VALUES (99, 'Gujarat', '24')")));
    QVERIFY(c.exec(QStringLiteral("UPDATE PartyMaster SET Gsttinno = '24AABCR5678M1ZV' WHERE Id = 11")));
    QVERIFY(c.exec(QStringLiteral("UPDATE ItemMaster SET GST_P = 5")));
    QVERIFY(c.exec(QStringLiteral("UPDATE SaleIled SET Unit = 'TON'")));

    Ui::ScriptedUi ui;
    frmEInvoice w;
    QVERIFY(qotest::showActive(&w));
    QVERIFY(qotest::WindowDriver(&w).enter("txtFDate", QStringLiteral("01-05-2024")));
    QCOMPARE(w.txtTDate->text(), QStringLiteral("31-05-2024"));

    // The lists.
    QVERIFY(qotest::WindowDriver(&w).press("cmdDetail"));
    QCOMPARE(invoiceNumbers(w.grdReport), QStringList({"SB00001", "SB00003"}));
    QVERIFY(qotest::WindowDriver(&w).press("optUploaded"));
    QVERIFY(qotest::WindowDriver(&w).press("cmdDetail"));
    QCOMPARE(invoiceNumbers(w.grdReport), QStringList({"SB00002"}));
    QVERIFY(qotest::WindowDriver(&w).press("optAll"));
    QVERIFY(qotest::WindowDriver(&w).press("cmdDetail"));
    QCOMPARE(invoiceNumbers(w.grdReport), QStringList({"SB00001", "SB00002", "SB00003"}));
    // A row as the bill and its party hold it: the date as dd-MM-yyyy, the
    // amounts with two decimals.
    {
        QSqlQuery b = c.query(QStringLiteral("SELECT p.PhoneNo, p.PinCode, p.StateName, p.City, p.Add1, p.Add2, "
                                             "s.TaxableAmt, s.CSTTaxAmt, s.VatTaxAmt, s.addiVatTaxAmt, "
                                             "COALESCE(s.Tcs_A, 0) + COALESCE(s.RoundOffAmt, 0), s.BillAmt "
                                             "FROM Sale s JOIN PartyMaster p ON p.Id = s.Pmid WHERE s.Id = 2"));
        QVERIFY(b.next());
        QStringList want{QString(), QStringLiteral("SB00002"), QStringLiteral("31-05-2024"), QStringLiteral("SHREE BUILDERS"),
                         QStringLiteral("24AABCR5678M1ZV")};
        for (int f = 0; f < 6; ++f)
            want << b.value(f).toString();
        for (int f = 6; f < 12; ++f)
            want << QString::asprintf("%.2f", b.value(f).toDouble());
        QCOMPARE(w.grdReport->gridModel()->rowTexts(2), want);
    }
    QVERIFY(qotest::WindowDriver(&w).press("optPending"));
    QVERIFY(qotest::WindowDriver(&w).press("cmdDetail"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));

    // The party lacks its phone, pin code and city: three warnings, no tick.
    tick(w.grdReport, 1);
    QCOMPARE(ui.messages(), QStringList({"Phone Bo Not Abaliable...\r\nUpdate Phone No In Party Master",
                                         "Pin Code Not Abaliable...\r\nUpdate Pin Code In Party Master",
                                         "City Name Not Abaliable...\r\nUpdate City In Party Master"}));
    QCOMPARE(w.grdReport->gridModel()->checkState(1, 0), Qt::Unchecked);
    ui.clear();

    // Typed into the list and stored at once, the apostrophe included; the
    // party name is not editable here.
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, 5, QStringLiteral("9825012345"), Qt::Key_Tab));
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, 6, QStringLiteral("395006"), Qt::Key_Tab));
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, 8, QStringLiteral("D'Souza Nagar"), Qt::Key_Tab));
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, 3, QStringLiteral("X"), Qt::Key_Tab));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QSqlQuery p = c.query(QStringLiteral("SELECT PhoneNo, PinCode, City, Name FROM PartyMaster WHERE Id = 11"));
    QVERIFY(p.next());
    QCOMPARE(p.value(0).toString(), QStringLiteral("9825012345"));
    QCOMPARE(p.value(1).toString(), QStringLiteral("395006"));
    QCOMPARE(p.value(2).toString(), QStringLiteral("D'Souza Nagar"));
    QCOMPARE(p.value(3).toString(), QStringLiteral("SHREE BUILDERS"));
    p.finish(); // read no longer: the steps' work writes through connections of its own

    // Step 1: the ticked bill's file and the findings file, which replaces
    // one an earlier version left readable by all: both the owner's alone.
    const QString errorTxt = db.home().file(QStringLiteral("Error.txt"));
    {
        QFile older(errorTxt);
        QVERIFY(older.open(QIODevice::WriteOnly) && older.write("Errors\r\nolder\r\n") > 0);
        older.close();
        QVERIFY(QFile::setPermissions(errorTxt,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    tick(w.grdReport, 1);
    QCOMPARE(w.grdReport->gridModel()->checkState(1, 0), Qt::Checked);
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QVERIFY(qotest::WindowDriver(&w).press("cmdMakeJson"));
    const QString json = db.home().file(QStringLiteral("BillJson/1-2425/SB00001.JSON"));
    QVERIFY2(QFile::exists(json), qPrintable(ui.messages().join('\n')));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(ui.messages().first().endsWith(QDir::toNativeSeparators(json)));
    QFile jf(json);
    QVERIFY(jf.open(QIODevice::ReadOnly));
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(jf.readAll(), &perr);
    QCOMPARE(perr.error, QJsonParseError::NoError);
    QFile ef(db.home().file(QStringLiteral("Error.txt")));
    QVERIFY(ef.open(QIODevice::ReadOnly));
    const QByteArray findings = ef.readAll();
    QVERIFY(findings.startsWith("Errors\r\n"));
    QVERIFY2(findings == "Errors\r\n", findings.constData());
    for (const QString& written : {json, errorTxt})
        QVERIFY2(
            (QFile::permissions(written) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser))
                == QFile::Permissions(),
            qPrintable(written));
    QVERIFY(ui.messages().first().startsWith(QLatin1String("Saved successfully in Path  ")));
    QCOMPARE(doc.array().size(), 1);
    QCOMPARE(doc.array().at(0)[QStringLiteral("DocDtls")][QStringLiteral("No")].toString(), QStringLiteral("SB00001"));
    QCOMPARE(doc.array().at(0)[QStringLiteral("BuyerDtls")][QStringLiteral("Loc")].toString(), QStringLiteral("D'Souza Nagar"));
    // Made again: the existing file is replaced only when the clerk says so.
    ui.clear();
    ui.answer(Ui::Answer::No);
    QVERIFY(qotest::WindowDriver(&w).press("cmdMakeJson"));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(ui.messages().first().contains(QLatin1String("already exists")));
    // Made on a thread of its own: held as the file is made, Exit is Cancel,
    // and nothing is asked or written.
    ui.clear();
    {
        const qotest::HoldWork hold([](const QString& step, qint64) { return step == QLatin1String("Making the JSON file"); },
                                    [&] {
                                        QCOMPARE(w.lblProgress->text(), QStringLiteral("Making the JSON file"));
                                        QCOMPARE(w.cmdExit->text(), QStringLiteral("&Cancel"));
                                        QVERIFY(qotest::WindowDriver(&w).press("cmdExit"));
                                    });
        QVERIFY(qotest::WindowDriver(&w).press("cmdMakeJson"));
        QVERIFY(hold.acted());
    }
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("Make Json Cancelled. No file was written.")});
    QVERIFY(w.isVisible());

    // The account: saved encrypted, never shown back.
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).enter("txtUserName", QStringLiteral("ambika_api")));
    QVERIFY(qotest::WindowDriver(&w).enter("txtPassword", QStringLiteral("Pa's$w0rd")));
    QVERIFY(qotest::WindowDriver(&w).enter("txtPassword1", QStringLiteral("Pa's$w0rd")));
    QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("Saved succesfully")});
    QVERIFY(w.txtPassword->text().isEmpty());
    Connection mainDb;
    QVERIFY(handover::openHandOverFile(mainDb, einvoice::mainDbPath(), nullptr));
    const QString stored =
        mainDb.scalar(QStringLiteral("SELECT eInvPassword FROM Company WHERE CCode = ?"), {ls().CompanyCode}).toString();
    QVERIFY(Secrets::isEncrypted(stored));
    QVERIFY(!stored.contains(QLatin1String("w0rd")));
    QCOMPARE(Secrets::decrypt(stored), QStringLiteral("Pa's$w0rd"));

    // Step 2: one EInv row, the stub program started with its arguments, the
    // password emptied again after its time.
    const QString ran = db.home().file(QStringLiteral("upload-ran.txt"));
    const QString stub = db.home().file(QStringLiteral("upload.sh"));
    {
        QFile f(stub);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(ran).toUtf8());
    }
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setRegistry(QStringLiteral("Programs/EInvoiceUpload"), QStringLiteral("upload.sh"));
    setRegistry(QStringLiteral("Programs/EInvoiceUploadArgs"), QStringList{"--folder", "a b; rm -rf x"});
    setRegistry(QStringLiteral("Programs/EInvoiceClearSeconds"), 1);
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdUpload"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QSqlQuery e = mainDb.query(QStringLiteral("SELECT eInvUserName, eInvPassword FROM EInv"));
    QVERIFY(e.next());
    QCOMPARE(e.value(0).toString(), QStringLiteral("ambika_api"));
    // Encrypted under the site's key, never the typed text.
    QVERIFY(Secrets::isEncrypted(e.value(1).toString()));
    QVERIFY(!e.value(1).toString().contains(QStringLiteral("Pa's$w0rd")));
    QCOMPARE(Secrets::reveal(e.value(1).toString()), std::optional<QString>(QStringLiteral("Pa's$w0rd")));
    QVERIFY(!e.next());
    e.finish();
    QCOMPARE(QFile(einvoice::mainDbPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(ran).size() >= 23, 10000);
    QFile rf(ran);
    QVERIFY(rf.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(rf.readAll()), QStringLiteral("--folder\na b; rm -rf x\n"));
    QTRY_COMPARE_WITH_TIMEOUT(
        mainDb.scalar(QStringLiteral("SELECT eInvPassword FROM EInv")).toString(), QString(), 5000);

    // Step 3: the result workbook.
    const QString book = db.home().file(QStringLiteral("result.xlsx"));
    const QString qr = invfix::signedQr();
    QVERIFY(writeResults(book, qr));
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdGetIRN"));
    QVERIFY(w.fraImport->isVisible());
    QVERIFY(!w.cmdMakeJson->isEnabled());
    ui.file(book);
    QVERIFY(qotest::WindowDriver(&w).press("cmdBrowse"));
    QCOMPARE(w.txtExelFile->text(), QDir::toNativeSeparators(book));
    // The import runs on a thread of its own: held as it begins, Exit is
    // Cancel, and Cancel leaves every bill as it was.
    {
        const qotest::HoldWork hold([](const QString& step, qint64) { return step == QLatin1String("Importing the results"); },
                                    [&] {
                                        QCOMPARE(w.lblProgress->text(), QStringLiteral("Importing the results"));
                                        QCOMPARE(w.cmdExit->text(), QStringLiteral("&Cancel"));
                                        QVERIFY(qotest::WindowDriver(&w).press("cmdExit"));
                                    });
        QVERIFY(qotest::WindowDriver(&w).press("cmdImp"));
        QVERIFY(hold.acted());
    }
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("Import Cancelled. No bill was changed.")});
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Sale WHERE COALESCE(IRN, '') <> ''")).toInt(), 1);
    QVERIFY(w.fraImport->isVisible());
    QVERIFY(w.isVisible());
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdImp"));
    QCOMPARE(ui.messages(),
             QStringList{QStringLiteral("Imported Sucessesfully\n1 bill(s) got their IRN.\n"
                                        "1 row(s) match no bill of this year: SB00077 of 31-05-2024\n"
                                        "1 bill(s) already have another IRN and were left as they are: SB00002")});
    QVERIFY(!w.fraImport->isVisible());
    QVERIFY(w.cmdMakeJson->isEnabled());
    QSqlQuery s = c.query(QStringLiteral("SELECT InvoiceNo, IRN, AckNo, SignedQRCode, AckDate FROM Sale ORDER BY Id"));
    QVERIFY(s.next());
    QCOMPARE(s.value(1).toString(), kIrn1);
    QCOMPARE(s.value(2).toString(), QStringLiteral("112410099887766"));
    QCOMPARE(s.value(3).toString(), qr);
    QCOMPARE(s.value(4).toDateTime(), QDateTime(QDate(2024, 5, 31), QTime(14, 5)));
    QVERIFY(s.next());
    QCOMPARE(s.value(1).toString(), kIrnOther);
    QVERIFY(s.next());
    QCOMPARE(s.value(1).toString(), QString());
    s.finish();

    // The tax invoice of that bill prints its IRN and its QR.
    Printers::select(Printers::pdfName());
    Printers::setPaperCode(9);
    const QString pdf = db.home().file(QStringLiteral("bill.pdf"));
    Printers::setPdfOutputFile(pdf);
    {
        invoices::frmBillPrinting d;
        SlipPrintRequest r;
        r.PrintingName = r.FileName = r.xDbc = QStringLiteral("SALE");
        r.BillType = QStringLiteral("SALES");
        r.BillDate = QDate(2024, 5, 31);
        r.InvString = QStringLiteral("SB00001");
        d.setSlipPrint(r);
        QVERIFY(qotest::showActive(&d));
        ui.clear();
        QVERIFY(qotest::WindowDriver(&d).press("cmdPrint"));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    }
    Printers::setPdfOutputFile(QString());
    QVERIFY(QFile::exists(pdf));
    QVERIFY(pdfread::text(pdf).contains(QStringLiteral("IRN : ") + kIrn1));
    QTemporaryDir tmp;
    QCOMPARE(pdfread::codes(pdf, 1, 300, tmp.path()), QStringList{QStringLiteral("QR-Code:") + qr});
}

void tst_einvoice_window::exportToSheet()
{
    QO_ENGINE_DB(db);
    Connection& c = CnYear();
    QVERIFY(companyOfTheYear(c));
    QVERIFY(invdb::insertBill(c, {1, QStringLiteral("SB00001"), QDate(2024, 5, 31), QStringLiteral("")}));
    QVERIFY(invdb::insertBill(c, {2, QStringLiteral("SB00002"), QDate(2024, 5, 30), QStringLiteral("")}));
    QVERIFY(c.exec(QStringLiteral("UPDATE PartyMaster SET PhoneNo = '9825012345', PinCode = '395006', "
                                  "City = 'Surat' WHERE Id = 11")));

    Ui::ScriptedUi ui;
    frmEInvoice w;
    QVERIFY(qotest::showActive(&w));
    QVERIFY(w.cmdExport->isVisible());
    QVERIFY(!w.cmdExportItem->isVisible());
    QVERIFY(qotest::WindowDriver(&w).enter("txtFDate", QStringLiteral("01-05-2024")));
    QVERIFY(qotest::WindowDriver(&w).press("cmdDetail"));
    QCOMPARE(invoiceNumbers(w.grdReport), QStringList({"SB00001", "SB00002"}));
    const QString path = db.home().file(QStringLiteral("BillJson/1-2425/EInvoice.xlsx"));

    // Nothing ticked: the workbook of three empty sheets.
    QVERIFY(qotest::WindowDriver(&w).press("cmdExport"));
    QCOMPARE(ui.messages(), QStringList{"Done Successfully.\n0 row(s) written."});
    QCOMPARE(w.txtFileName->text(), QStringLiteral("EInvoice.xlsx"));
    qotest::Workbook book = qotest::readWorkbook(path);
    QCOMPARE(book.sheets.size(), size_t(3));
    QVERIFY(book.sheets[2].cells.empty());

    // Both ticked: replaced only when the clerk says so.
    tick(w.grdReport, 1);
    tick(w.grdReport, 2);
    QVERIFY2(ui.messages().size() == 1, qPrintable(ui.messages().join('\n')));
    ui.clear();
    ui.answer(Ui::Answer::No);
    QVERIFY(qotest::WindowDriver(&w).press("cmdExport"));
    QCOMPARE(ui.messages(),
             QStringList{"The file " + QDir::toNativeSeparators(path) + " already exists. Replace it?"});
    QVERIFY(qotest::readWorkbook(path).sheets.at(2).cells.empty());
    ui.clear();
    ui.answer(Ui::Answer::Yes);
    QVERIFY(qotest::WindowDriver(&w).press("cmdExport"));
    QCOMPARE(ui.messages().size(), 2);
    QCOMPARE(ui.messages().at(1), QStringLiteral("Done Successfully.\n2 row(s) written."));
    book = qotest::readWorkbook(path);
    const qotest::SheetXml& s = book.sheets.at(2);
    QCOMPARE(s.lastRow(), 6);
    QCOMPARE(s.rowValues(5).mid(0, 17),
             QStringList({"B2B", "", "", "No", "Tax Invoice", "SB00001", "31/05/2024", "24BBBBB1111B1Z5", "SHREE BUILDERS",
                          "SHREE BUILDERS", "GUJARAT", "12 MARKET ROAD", "", "SURAT", "395006", "GUJARAT",
                          "9825012345"}));
    // 20 MM first: 10 and 12.5 tons at 500; the bill's 15250.00 of lines,
    // 16775.00 taxable, 419.38 of SGST and of CGST (419 whole), 17614.00.
    QCOMPARE(s.value("AG5"), QStringLiteral("1"));
    QCOMPARE(s.value("AH5"), QStringLiteral("20 MM"));
    QCOMPARE(s.value("AL5"), QStringLiteral("22.50"));
    QCOMPARE(s.value("AO5"), QStringLiteral("500.00"));
    QCOMPARE(s.value("AP5"), QStringLiteral("15250.00"));
    QCOMPARE(s.value("AU5"), QStringLiteral("419.00"));
    QCOMPARE(s.value("BE5"), QStringLiteral("17614.00"));
    QCOMPARE(s.value("BI5"), QStringLiteral("16775.00"));
    QCOMPARE(s.value("BR5"), QStringLiteral("17614.00"));
    QCOMPARE(s.value("CG5"), QStringLiteral("Regular"));
    QCOMPARE(s.value("F6"), QStringLiteral("SB00002"));
    QCOMPARE(s.value("G6"), QStringLiteral("30/05/2024"));

    // The bills are read on a thread of their own: held at the second, the
    // window names the step and Exit is Cancel. Cancelled, no file is
    // written: the workbook is the one of both bills still.
    ui.clear();
    ui.answer(Ui::Answer::Yes);
    QString step;
    {
        const qotest::HoldWork hold([](const QString&, qint64 done) { return done == 1; },
                                    [&] {
                                        step = w.lblProgress->text();
                                        QVERIFY(w.pb->isVisible());
                                        QVERIFY(!w.cmdDetail->isEnabled());
                                        QCOMPARE(w.cmdExit->text(), QStringLiteral("&Cancel"));
                                        QVERIFY(qotest::WindowDriver(&w).press("cmdExit"));
                                    });
        QVERIFY(qotest::WindowDriver(&w).press("cmdExport"));
        QVERIFY(hold.acted());
    }
    QCOMPARE(step, QStringLiteral("Reading the bills"));
    QCOMPARE(ui.messages().last(), QStringLiteral("Export Cancelled. No file was written."));
    QVERIFY(w.isVisible());
    QCOMPARE(qotest::readWorkbook(path).sheets.at(2).lastRow(), 6);

    // A ticked bill deleted meanwhile at another station gives no row and is
    // named; a folder that is not there is refused.
    QVERIFY(c.exec(QStringLiteral("DELETE FROM SaleIled WHERE SaleId = 1")));
    QVERIFY(c.exec(QStringLiteral("DELETE FROM Sale WHERE Id = 1")));
    ui.clear();
    ui.answer(Ui::Answer::Yes);
    QVERIFY(qotest::WindowDriver(&w).press("cmdExport"));
    QCOMPARE(ui.messages().at(1), QStringLiteral("Done Successfully.\n1 row(s) written.\n1 ticked bill(s) are no longer among the "
                                                 "bills and were left out: SB00001"));
    const qotest::SheetXml again = qotest::readWorkbook(path).sheets.at(2);
    QCOMPARE(again.lastRow(), 5);
    QCOMPARE(again.value("F5"), QStringLiteral("SB00002"));
    const QString missing = db.home().file(QStringLiteral("no such folder"));
    QVERIFY(qotest::WindowDriver(&w).enter("txtFolderName", missing));
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdExport"));
    QCOMPARE(ui.messages(), QStringList{"The folder " + missing + " does not exist."});
}

// The bills are read while the window answers: a bill is ticked before the
// others came, and Export pressed then waits for the whole list. A list
// whose read failed stands empty; an action then reads it again first and
// runs nothing while it cannot be read.
void tst_einvoice_window::listReadWhileTheWindowAnswers()
{
    QO_ENGINE_DB(db);
    Connection& c = CnYear();
    QVERIFY(companyOfTheYear(c));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(invdb::insertBill(c, {i, QStringLiteral("SB%1").arg(i, 5, 10, QLatin1Char('0')), QDate(2024, 5, 31),
                                      QStringLiteral("")}));
    QVERIFY(c.exec(QStringLiteral("UPDATE PartyMaster SET PhoneNo = '9825012345', PinCode = '395006', "
                                  "City = 'Surat' WHERE Id = 11")));
    AppEnv::registry()->setValue(QStringLiteral("Lists/BatchRows"), 1);
    const QString path = db.home().file(QStringLiteral("BillJson/1-2425/EInvoice.xlsx"));

    Ui::ScriptedUi ui;
    frmEInvoice w;
    QVERIFY(qotest::showActive(&w));
    QVERIFY(qotest::WindowDriver(&w).enter("txtFDate", QStringLiteral("01-05-2024")));
    GridFeed::holdReadsAfter(1);
    auto letGo = qScopeGuard([] { GridFeed::holdReadsAfter(0); });
    QVERIFY(qotest::WindowDriver(&w).press("cmdDetail"));
    QTRY_VERIFY(w.grdReport->rows() > 1); // the first bill shows
    QVERIFY(w.grdReport->rows() < 4);
    tick(w.grdReport, 1);
    QCOMPARE(w.grdReport->gridModel()->checkState(1, 0), Qt::Checked);
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdExport"));
    QVERIFY(w.lblProgress->isVisible());
    QCOMPARE(w.lblProgress->text(), QStringLiteral("Reading the lists"));
    QVERIFY(!QFile::exists(path));
    GridFeed::holdReadsAfter(0);
    QVERIFY(qotest::WindowDriver::worksEnded());
    QCOMPARE(invoiceNumbers(w.grdReport), QStringList({"SB00001", "SB00002", "SB00003"}));
    QCOMPARE(ui.messages(), QStringList{"Done Successfully.\n1 row(s) written."});
    QCOMPARE(qotest::readWorkbook(path).sheets.at(2).value("F5"), QStringLiteral("SB00001"));

    // The bills cannot be read: the list stands empty and says why.
    QVERIFY(c.exec(QStringLiteral("ALTER TABLE Sale RENAME TO SaleGone")));
    auto back = qScopeGuard([&c] { c.exec(QStringLiteral("ALTER TABLE SaleGone RENAME TO Sale")); });
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdDetail"));
    QCOMPARE(w.grdReport->rows(), w.grdReport->fixedRows());
    QCOMPARE(ui.messages().size(), 1);
    QCOMPARE(ui.last()->title, QStringLiteral("Error"));
    QVERIFY2(ui.messages().at(0).contains(QStringLiteral("Sale"), Qt::CaseInsensitive), qPrintable(ui.messages().at(0)));
    // Export reads the list again, and runs nothing while it cannot be read.
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdExport"));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().at(0).startsWith(QStringLiteral("The lists could not be read, so nothing was run.")),
             qPrintable(ui.messages().at(0)));
    QCOMPARE(qotest::readWorkbook(path).sheets.at(2).value("F5"), QStringLiteral("SB00001"));
    // Once it can, the press reads the list and then runs.
    QVERIFY(c.exec(QStringLiteral("ALTER TABLE SaleGone RENAME TO Sale")));
    back.dismiss();
    ui.clear();
    ui.answer(Ui::Answer::Yes);
    QVERIFY(qotest::WindowDriver(&w).press("cmdExport"));
    QCOMPARE(invoiceNumbers(w.grdReport), QStringList({"SB00001", "SB00002", "SB00003"}));
    QCOMPARE(ui.messages().size(), 2);
    QCOMPARE(ui.messages().at(1), QStringLiteral("Done Successfully.\n0 row(s) written."));
}

void tst_einvoice_window::accountAndProgramRefusals()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Ui::ScriptedUi ui;
    frmEInvoice w;
    QVERIFY(qotest::showActive(&w));
    // A confirmation that differs: nothing stored.
    QVERIFY(qotest::WindowDriver(&w).enter("txtPassword", QStringLiteral("one")));
    QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
    QCOMPARE(ui.last()->text, QStringLiteral("Confirm Password is not matching with password"));
    QCOMPARE(ui.last()->title, QStringLiteral("Check Password"));
    einvoice::Account a;
    QVERIFY(einvoice::LoadAccount(ls().CompanyCode, &a, nullptr));
    QVERIFY(!a.hasPassword);
    // No upload program set up, then one that is not there: the hand-over is
    // written (no account: an empty EInv) and a clear message shown.
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdUpload"));
    QCOMPARE(ui.messages(), QStringList{"No e-invoice upload program is set up (setting Programs/EInvoiceUpload)."});
    setRegistry(QStringLiteral("Programs/EInvoiceUpload"), QStringLiteral("tools/none/upload"));
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdUpload"));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(ui.messages().first().endsWith(QLatin1String("none/upload was not found or cannot be run.")));
    // The import frame: no file, a missing file.
    QVERIFY(qotest::WindowDriver(&w).press("cmdGetIRN"));
    ui.clear();
    QVERIFY(qotest::WindowDriver(&w).press("cmdImp"));
    QVERIFY(qotest::WindowDriver(&w).enter("txtExelFile", db.home().file(QStringLiteral("missing.xlsx"))));
    QVERIFY(qotest::WindowDriver(&w).press("cmdImp"));
    QCOMPARE(ui.messages(), QStringList({"Enter File Name !!!", "File does not exist !!!"}));
    QVERIFY(qotest::WindowDriver(&w).press("cmdCanc"));
    QVERIFY(!w.fraImport->isVisible());
    QVERIFY(w.cmdDetail->isEnabled());

    // A user without the edit right on the party master cannot change the
    // party from the list.
    invdb::setCompany();
    QVERIFY(invdb::seedMasters(CnYear()));
    QVERIFY(invdb::insertBill(CnYear(), {1, QStringLiteral("SB00001"), QDate(2024, 5, 31), QStringLiteral("")}));
    ls().LoginUserId = 2;
    ls().SuperSupervisorMode = false;
    QVERIFY(qotest::WindowDriver(&w).enter("txtFDate", QStringLiteral("01-05-2024")));
    QVERIFY(qotest::WindowDriver(&w).press("cmdDetail"));
    QCOMPARE(invoiceNumbers(w.grdReport), QStringList{"SB00001"});
    ui.clear();
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, 8, QStringLiteral("Surat"), Qt::Key_Tab));
    QCOMPARE(ui.messages(), QStringList{"You have no right to change the party master."});
    QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COALESCE(City, '') FROM PartyMaster WHERE Id = 11")).toString(),
             QString());
}

void tst_einvoice_window::importRefusals_data()
{
    QTest::addColumn<QStringList>("heads");
    QTest::addColumn<QString>("ackDate");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("irn");
    const QString irn = QStringLiteral("4444444444444444444444444444444444444444444444444444444444444444");
    QTest::newRow("no heading row") << QStringList{"Sl", "Doc No", "Ack No"} << "31-05-2024"
                                    << "The workbook has no heading row (no column headed IRN): nothing was imported."
                                    << "";
    QTest::newRow("no DOC column") << QStringList{"Sl", "IRN", "Ack No"} << "31-05-2024"
                                   << "The workbook's heading row has no column headed DOC: nothing was imported."
                                   << "";
    QTest::newRow("no document date column")
        << QStringList{"Sl", "Doc No", "Ack No", "Ack Date", "IRN"} << "31-05-2024"
        << "The workbook's heading row has no column headed DOC DATE: nothing was imported." << "";
    QTest::newRow("date that is no date")
        << QStringList{"Sl", "Doc No", "Doc Date", "Ack No", "Ack Date", "IRN"} << "soon"
        << "No bill got its IRN.\n1 row(s) were refused:\nRow 2 (00001): its Ack Date is no date" << "";
    QTest::newRow("no signed column")
        << QStringList{"Sl", "Doc No", "Doc Date", "Ack No", "Ack Date", "IRN"} << "31/05/2024 14:05:00"
        << "Imported Sucessesfully\n1 bill(s) got their IRN." << irn;
}

void tst_einvoice_window::importRefusals()
{
    QFETCH(QStringList, heads);
    QFETCH(QString, ackDate);
    QFETCH(QString, message);
    QFETCH(QString, irn);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    invdb::setCompany();
    QVERIFY(invdb::seedMasters(CnYear()));
    QVERIFY(invdb::insertBill(CnYear(), {1, QStringLiteral("00001"), QDate(2024, 5, 31), QString(), QString(), "OLDQR"}));
    const QString path = db.home().file(QStringLiteral("r.xlsx"));
    {
        xlsx::Workbook book(path);
        xlsx::Sheet s = book.addSheet();
        for (int c = 0; c < heads.size(); ++c)
            s.text(0, c, heads[c]);
        QStringList values = {"1", "00001", "112410099887766", ackDate,
                              "4444444444444444444444444444444444444444444444444444444444444444"};
        if (heads.contains(QStringLiteral("Doc Date")))
            values.insert(2, QStringLiteral("31-05-2024"));
        for (int c = 0; c < heads.size(); ++c)
            s.text(1, c, values[c]);
        QVERIFY(book.close());
    }
    const einvoice::ImportOutcome o = einvoice::ImportResultFile(CnYear(), einvoice::CurrentBillYear(), path);
    QCOMPARE(einvoice::ImportMessage(o), message);
    QSqlQuery q = CnYear().query(QStringLiteral("SELECT IRN, SignedQRCode FROM Sale WHERE Id = 1"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), irn);
    QCOMPARE(q.value(1).toString(), QStringLiteral("OLDQR"));
}

// A document number the spreadsheet wrote as a figure (12 for 00012/24-25)
// is stored on the bill of that number rebuilt after the year's newest
// bill; a number that matches no bill even so is counted, and the newest
// bill is left alone.
void tst_einvoice_window::importRebuildsShortNumbers()
{
    QO_ENGINE_DB(db);
    invdb::setCompany();
    QVERIFY(invdb::seedMasters(CnYear()));
    QVERIFY(invdb::insertBill(CnYear(), {1, QStringLiteral("00012/24-25"), QDate(2024, 5, 2), QString()}));
    QVERIFY(invdb::insertBill(CnYear(), {2, QStringLiteral("00057/24-25"), QDate(2024, 5, 31), QString()}));
    QVERIFY(invdb::insertBill(CnYear(), {3, QStringLiteral("00013"), QDate(2024, 5, 3), QString()}));
    const QString path = db.home().file(QStringLiteral("r.xlsx"));
    {
        xlsx::Workbook book(path);
        xlsx::Sheet s = book.addSheet();
        const QStringList heads = {"Doc No", "Ack No", "IRN", "Doc Date"};
        for (int c = 0; c < heads.size(); ++c)
            s.text(0, c, heads[c]);
        s.number(1, 0, 12);
        s.number(2, 0, 13); // 00013/24-25 is no bill: 00013 is not looked for
        s.text(3, 0, QStringLiteral("00013"));
        const char* dates[] = {"", "02-05-2024", "03-05-2024", "03-05-2024"};
        for (int r = 1; r <= 3; ++r) {
            s.number(r, 1, 112410099887766.0 + r);
            s.text(r, 2, QString(64, QChar('a' + r)));
            s.text(r, 3, QLatin1String(dates[r]));
        }
        QVERIFY(book.close());
    }
    const einvoice::ImportOutcome o = einvoice::ImportResultFile(CnYear(), einvoice::CurrentBillYear(), path);
    QCOMPARE(einvoice::ImportMessage(o), QStringLiteral("Imported Sucessesfully\n2 bill(s) got their IRN.\n"
                                                        "1 row(s) match no bill of this year: 13 of 03-05-2024"));
    QSqlQuery q = CnYear().query(QStringLiteral("SELECT IRN, AckNo FROM Sale ORDER BY Id"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString(64, 'b'));
    QCOMPARE(q.value(1).toString(), QStringLiteral("112410099887767"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString());
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString(64, 'd'));
}

void tst_einvoice_window::rebuiltNumber_data()
{
    QTest::addColumn<QString>("doc");
    QTest::addColumn<QString>("newest");
    QTest::addColumn<QString>("rebuilt");
    QTest::newRow("padded, with the year part") << "12" << "00057/23-24" << "00012/23-24";
    QTest::newRow("padded") << "12" << "00057" << "00012";
    QTest::newRow("as long already") << "12345" << "00057" << "12345";
    QTest::newRow("longer") << "123456" << "00057/23-24" << "123456/23-24";
    QTest::newRow("prefix kept in the width") << "7" << "AB057/X" << "00007/X";
    QTest::newRow("no bill in the year") << "12" << "" << "";
}

void tst_einvoice_window::rebuiltNumber()
{
    QFETCH(QString, doc);
    QFETCH(QString, newest);
    QFETCH(QString, rebuilt);
    QCOMPARE(einvoice::RebuiltDocumentNumber(doc, newest), rebuilt);
}

// A state typed into the list is stored as the party master stores it: as
// the state master spells it, with its GST code, so the file's place of
// supply follows it. A state the list does not hold, or one that is not the
// state of the party's GST number, is refused with a message and nothing of
// the row is written.
void tst_einvoice_window::stateTypedIntoTheList()
{
    QO_ENGINE_DB(db);
    Connection& c = CnYear();
    QVERIFY(billsOfMay(c, 1));
    QVERIFY(c.exec(QStringLiteral("INSERT INTO StateMast (Id, Name, StateNo) VALUES (2, 'MAHARASTRA', '27')")));
    const auto party = [&c] {
        QSqlQuery q = c.query(QStringLiteral("SELECT Gsttinno, StateName, StateNo FROM PartyMaster WHERE Id = 11"));
        return q.next() ? QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()} : QStringList{};
    };
    const QStringList before = party();

    Ui::ScriptedUi ui;
    frmEInvoice w;
    QVERIFY(listMay(w));
    QCOMPARE(invoiceNumbers(w.grdReport), QStringList{"SB00001"});

    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, 7, QStringLiteral("Maharashtra"), Qt::Key_Tab));
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().startsWith(QLatin1String("Select valid State\nMaharashtra is not in the list")),
             qPrintable(ui.messages().first()));
    QCOMPARE(party(), before);
    ui.clear();
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, 7, QStringLiteral("maharastra"), Qt::Key_Tab));
    QCOMPARE(ui.messages(), QStringList{"The GST No 24BBBBB1111B1Z5 is of the state with the code 24, but MAHARASTRA "
                                        "has the code 27.\nCorrect the GST No or the State."});
    QCOMPARE(party(), before);
    ui.clear();
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, 4, QStringLiteral("27BBBBB1111B1Z5"), Qt::Key_Tab));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QCOMPARE(party(), (QStringList{"27BBBBB1111B1Z5", "MAHARASTRA", "27"}));
}

// The party's GST number, phone and PIN code corrected in the list, typed
// fast with marks that show nothing slipped in (a right-to-left mark, a
// zero-width space): the cells keep none, and the party is stored with the
// numbers a person reads.
void tst_einvoice_window::codesTypedWithMarks()
{
    QO_ENGINE_DB(db);
    Connection& c = CnYear();
    QVERIFY(billsOfMay(c, 1));
    Ui::ScriptedUi ui;
    frmEInvoice w;
    QVERIFY(listMay(w));
    QCOMPARE(invoiceNumbers(w.grdReport), QStringList{"SB00001"});
    const std::pair<int, const char*> typed[] = {
        {4, "24BB\u200FBBB1111B1Z5\u200B"}, {5, "98250\u200B12345"}, {6, "3950\u200F06"}};
    for (const auto& [col, text] : typed)
        QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, col, QString::fromUtf8(text), Qt::Key_Tab));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QCOMPARE(w.grdReport->textMatrix(1, 4), QStringLiteral("24BBBBB1111B1Z5"));
    QSqlQuery q = c.query(QStringLiteral("SELECT Gsttinno, PhoneNo, PinCode FROM PartyMaster WHERE Id = 11"));
    QVERIFY(q.next());
    QCOMPARE((QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}),
             (QStringList{"24BBBBB1111B1Z5", "9825012345", "395006"}));
}

// Two stations: the party's phone is changed at the other station after the
// list showed it; the city corrected in the list then starts from the party
// as stored, the other's phone kept. A pin code typed while the other
// station saves the party again is refused with a message, and the row
// shows the party as stored.
void tst_einvoice_window::partyChangedMeanwhile()
{
    QO_ENGINE_DB(db);
    Connection& c = CnYear();
    QVERIFY(billsOfMay(c, 2));
    QVERIFY(c.exec(QStringLiteral("UPDATE PartyMaster SET PhoneNo = '0261-2400000', PinCode = '395001'")));
    auto other = db.openSecond();
    QVERIFY(other && other->isOpen());
    const auto party = [&c] {
        QSqlQuery q = c.query(QStringLiteral("SELECT PhoneNo, PinCode, City FROM PartyMaster WHERE Id = 11"));
        return q.next() ? QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}
                        : QStringList{};
    };
    Ui::ScriptedUi ui;
    frmEInvoice w;
    QVERIFY(listMay(w));
    QCOMPARE(invoiceNumbers(w.grdReport), (QStringList{"SB00001", "SB00002"}));
    const auto shown = [&](int r) {
        return QStringList{w.grdReport->textMatrix(r, 5), w.grdReport->textMatrix(r, 6), w.grdReport->textMatrix(r, 8)};
    };

    QVERIFY(other->exec(QStringLiteral("UPDATE PartyMaster SET PhoneNo = '0261-2999999' WHERE Id = 11")));
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 1, 8, QStringLiteral("Surat"), Qt::Key_Tab));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QCOMPARE(party(), (QStringList{"0261-2999999", "395001", "Surat"}));
    QCOMPARE(shown(1), party());
    QCOMPARE(shown(2).first(), QStringLiteral("0261-2999999")); // the party's other bill

    QVERIFY(qotest::WindowDriver::clickCell(w.grdReport, 2, 6));
    qotest::WindowDriver::type(QStringLiteral("395"));
    QVERIFY(other->exec(QStringLiteral("UPDATE PartyMaster SET City = 'Navsari' WHERE Id = 11")));
    qotest::WindowDriver::type(QStringLiteral("007"));
    qotest::WindowDriver::key(Qt::Key_Tab);
    QCOMPARE(ui.messages(), QStringList{ShownRecord::changedMessage()});
    QCOMPARE(party(), (QStringList{"0261-2999999", "395001", "Navsari"}));
    QCOMPARE(shown(1), party());
    QCOMPARE(shown(2), party());

    // Typed again over the party as it now stands: saved.
    ui.clear();
    QVERIFY(qotest::WindowDriver::typeCell(w.grdReport, 2, 6, QStringLiteral("395007"), Qt::Key_Tab));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
    QCOMPARE(party(), (QStringList{"0261-2999999", "395007", "Navsari"}));
}

QTEST_MAIN(tst_einvoice_window)
#include "tst_einvoice_window.moc"
