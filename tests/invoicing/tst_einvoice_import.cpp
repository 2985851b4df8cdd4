// The result import as the billing clerk runs it, on both engines: Step 3,
// the workbook chosen in the file dialog, Import. A result workbook written
// by openpyxl (inline texts, parts named from the root) in the e-invoice
// side's column order stores this year's results on this year's bills
// (numbers in any case) and names every row it leaves aside: last year's
// document of the same number, an IRN that last year's bill holds, an IRN,
// a signed QR text and an Ack No of another form, a 100,000-character IRN,
// a number of no bill. The same workbook imported again changes nothing and
// says so. Two stations: an IRN the other station stored meanwhile is
// refused for another bill, and its bill keeps it. A workbook that unpacks
// into 16 million cells is refused and the window stays in its import. A
// document number and an IRN that carry a direction override are refused,
// and named in the order they were typed.
#include "InvoiceBillFixture.h"
#include "InvoiceDbFixture.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "Workbooks.h"
#include "core/LoginState.h"
#include "invoicing/einvoice/EInvoiceResults.h"
#include "invoicing/einvoice/frmEInvoice.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTest>

using einvoice::frmEInvoice;

namespace {

const QString kIrn1 = QStringLiteral("9f2c4e6a8b0d1f3e5a7c9b1d3f5e7a9c0b2d4f6e8a1c3e5b7d9f0a2c4e6b8d0f");
const QString kIrn2 = QStringLiteral("2222222222222222222222222222222222222222222222222222222222222222");
const QString kIrnOld = QStringLiteral("0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a");
const QStringList kHeads = {"Sl.No", "Ack No", "Ack Date", "Doc No", "Doc Type", "Doc Date", "IRN", "Signed QR Code",
                            "Status"};

// Step 3, the workbook chosen in the file dialog, Import: the message shown.
QStringList importThroughWindow(qotest::WindowDriver& d, Ui::ScriptedUi& ui, const QString& book)
{
    ui.clear();
    if (!d.press("cmdGetIRN"))
        return {QStringLiteral("no Step-3 button")};
    ui.file(book);
    if (!d.press("cmdBrowse") || !d.press("cmdImp"))
        return {QStringLiteral("no import buttons")};
    return ui.messages();
}

// This year's bills SB00001 to SB00007 (31-05-2024, pending) and last year's
// SB00001 of 12-05-2023, registered with kIrnOld.
bool billsOfTwoYears(Connection& c)
{
    invdb::setCompany();
    ls().FinYearFrom = QDate(2024, 4, 1);
    ls().FinYearTo = QDate(2025, 3, 31);
    bool ok = invdb::seedMasters(c);
    for (int i = 1; ok && i <= 7; ++i)
        ok = invdb::insertBill(c, {i, QStringLiteral("SB0000%1").arg(i)});
    return ok && invdb::insertBill(c, {9, QStringLiteral("SB00009"), QDate(2023, 5, 12), kIrnOld}) &&
           c.exec(QStringLiteral("UPDATE Sale SET YearId = '2324', InvoiceNo = 'SB00001' WHERE Id = 9")) &&
           c.exec(QStringLiteral("UPDATE Sale SET IRN = '' WHERE IRN IS NULL"));
}

QJsonArray resultRow(int sl, const QString& doc, const QString& docDate, const QString& ackNo, const QString& irn,
                     const QString& qr)
{
    return {sl, ackNo, docDate.mid(8, 2) + "/" + docDate.mid(5, 2) + "/" + docDate.left(4) + " 14:05:00", doc, "INV",
            QJsonObject{{"date", docDate}}, irn, qr, "ACT"};
}

// A result workbook of the e-invoice side, its headings on the first row:
// one row of 31-05-2024 per document number and IRN.
bool writeResults(const QString& path, const QList<QPair<QString, QString>>& docs, const QString& qr)
{
    xlsx::Workbook book(path);
    xlsx::Sheet s = book.addSheet(QStringLiteral("Result"));
    const QStringList heads = {"Sl No", "Doc No", "Doc Date", "Ack No", "Ack Date", "IRN", "Signed QR Code"};
    for (int i = 0; i < heads.size(); ++i)
        s.text(0, i, heads[i]);
    for (int r = 0; r < docs.size(); ++r) {
        s.number(r + 1, 0, r + 1);
        s.text(r + 1, 1, docs[r].first);
        s.text(r + 1, 2, QStringLiteral("31-05-2024"));
        s.number(r + 1, 3, 112410099887700.0 + r);
        s.text(r + 1, 4, QStringLiteral("2024-05-31 14:05:00"));
        s.text(r + 1, 5, docs[r].second);
        s.text(r + 1, 6, qr);
    }
    return book.close();
}

QStringList column(Connection& c, const QString& col)
{
    QStringList out;
    QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM Sale ORDER BY Id").arg(col));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class tst_einvoice_import : public QObject {
    Q_OBJECT
private slots:
    void resultsOfThisYear_data() { QO_ENGINE_DATA(); }
    void resultsOfThisYear();
    void twoStations_data() { QO_ENGINE_DATA(); }
    void twoStations();
    void bombRefused();
    void directionControlsNotEchoed();
};

void tst_einvoice_import::resultsOfThisYear()
{
    QO_ENGINE_DB(db);
    Connection& c = CnYear();
    QVERIFY(billsOfTwoYears(c));
    const QString qr = invfix::signedQr();
    QJsonArray heads;
    for (const QString& h : kHeads)
        heads << h;
    const QJsonArray rows = {
        heads,
        resultRow(1, "SB00001", "2023-05-12", "112310099887700", kIrnOld, qr),
        resultRow(2, "sb00002", "2024-05-31", "112410099887702", kIrn2, qr),
        resultRow(3, "SB00003", "2024-05-31", "112410099887703", kIrnOld, qr),
        resultRow(4, "SB00004", "2024-05-31", "112410099887704", kIrn2.left(63) + "g", qr),
        resultRow(5, "SB00005", "2024-05-31", "112410099887705", QString(64, 'c'), "not a signed token"),
        resultRow(6, "SB00006", "2024-05-31", "12345", QString(64, 'd'), qr),
        resultRow(7, "SB00007", "2024-05-31", "112410099887707", QString(100000, 'e'), qr),
        resultRow(8, "SB00001", "2024-05-31", "112410099887701", kIrn1, qr),
        resultRow(9, "SB00008", "2024-05-31", "112410099887708", QString(64, 'f'), qr)};
    const QString book = db.home().file(QStringLiteral("result.xlsx"));
    QString why;
    QVERIFY2(qotest::openpyxlWorkbook(book, rows, &why), qPrintable(why));

    Ui::ScriptedUi ui;
    frmEInvoice w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    const QString aside = QStringLiteral(
        "1 row(s) match no bill of this year: SB00008 of 31-05-2024\n"
        "1 row(s) are dated outside this year and were left out: SB00001 of 12-05-2023\n"
        "5 row(s) were refused:\n"
        "Row 4 (SB00003): its IRN is already on the bill SB00001 of the year 2324\n"
        "Row 5 (SB00004): its IRN is not 64 hexadecimal characters\n"
        "Row 6 (SB00005): its signed QR text is no signed token (three base64url parts, at most 4096 characters)\n"
        "Row 7 (SB00006): its Ack No is not a number of 15 digits\n"
        "Row 8 (SB00007): its IRN is not 64 hexadecimal characters");
    QCOMPARE(importThroughWindow(d, ui, book),
             QStringList{"Imported Sucessesfully\n2 bill(s) got their IRN.\n" + aside});
    QVERIFY(!w.fraImport->isVisible());
    QCOMPARE(column(c, QStringLiteral("IRN")),
             QStringList({kIrn1, kIrn2, "", "", "", "", "", kIrnOld}));
    QCOMPARE(column(c, QStringLiteral("AckNo")).mid(0, 2), QStringList({"112410099887701", "112410099887702"}));
    QCOMPARE(column(c, QStringLiteral("SignedQRCode")).mid(0, 2), QStringList({qr, qr}));
    QCOMPARE(c.scalar(QStringLiteral("SELECT AckDate FROM Sale WHERE Id = 2")).toDateTime(),
             QDateTime(QDate(2024, 5, 31), QTime(14, 5)));
    QCOMPARE(c.scalar(QStringLiteral("SELECT YearId FROM Sale WHERE Id = 9")).toString(), QStringLiteral("2324"));

    // The same workbook again: nothing changes, and the message says so.
    QCOMPARE(importThroughWindow(d, ui, book),
             QStringList{"Nothing changed: the 2 bill(s) of the workbook already hold these results.\n" + aside});
    QCOMPARE(column(c, QStringLiteral("IRN")),
             QStringList({kIrn1, kIrn2, "", "", "", "", "", kIrnOld}));
}

// Station two imports its workbook while station one's window waits in its
// import; station one's workbook then gives the same IRN to another bill.
void tst_einvoice_import::twoStations()
{
    QO_ENGINE_DB(db);
    Connection& c = CnYear();
    QVERIFY(billsOfTwoYears(c));
    const QString qr = invfix::signedQr();
    const QString first = db.home().file(QStringLiteral("first.xlsx"));
    const QString second = db.home().file(QStringLiteral("second.xlsx"));
    QVERIFY(writeResults(first, {{"SB00001", kIrn1}}, qr));
    QVERIFY(writeResults(second, {{"SB00001", kIrn2}, {"SB00002", kIrn1}}, qr));

    Ui::ScriptedUi ui;
    frmEInvoice w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QVERIFY(d.press("cmdGetIRN"));
    std::unique_ptr<Connection> other = db.openSecond();
    QVERIFY(other && other->isOpen());
    const einvoice::ImportOutcome o = einvoice::ImportResultFile(*other, einvoice::CurrentBillYear(), first);
    QCOMPARE(einvoice::ImportMessage(o), QStringLiteral("Imported Sucessesfully\n1 bill(s) got their IRN."));

    ui.clear();
    ui.file(second);
    QVERIFY(d.press("cmdBrowse"));
    QVERIFY(d.press("cmdImp"));
    QCOMPARE(ui.messages(),
             QStringList{"No bill got its IRN.\n"
                         "1 bill(s) already have another IRN and were left as they are: SB00001\n"
                         "1 row(s) were refused:\n"
                         "Row 3 (SB00002): its IRN is already on the bill SB00001 of the year 2425"});
    QCOMPARE(column(c, QStringLiteral("IRN")).mid(0, 2), QStringList({kIrn1, ""}));
}

void tst_einvoice_import::bombRefused()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(billsOfTwoYears(CnYear()));
    const QString bomb = db.home().file(QStringLiteral("bomb.xlsx"));
    QString why;
    QVERIFY2(qotest::pythonWorkbook({QStringLiteral("cells"), bomb, QStringLiteral("1"), QStringLiteral("16000000")},
                                    &why),
             qPrintable(why));
    QVERIFY(QFileInfo(bomb).size() < 2 * 1024 * 1024);
    Ui::ScriptedUi ui;
    frmEInvoice w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QCOMPARE(importThroughWindow(d, ui, bomb),
             QStringList{"The workbook could not be read: its sheet \"Result\" is larger than the 32 MB this "
                         "program reads."});
    QCOMPARE(ui.last()->title, QStringLiteral("Import"));
    QVERIFY(w.fraImport->isVisible());
    QCOMPARE(column(CnYear(), QStringLiteral("IRN")), QStringList({"", "", "", "", "", "", "", kIrnOld}));
}

// A workbook whose document number and IRN carry a right-to-left override:
// both rows are refused, each named in the order its text was typed, and
// the message holds no direction control.
void tst_einvoice_import::directionControlsNotEchoed()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(billsOfTwoYears(CnYear()));
    const QString qr = invfix::signedQr();
    const QString path = db.home().file(QStringLiteral("override.xlsx"));
    QVERIFY(writeResults(path,
                         {{QString::fromUtf8("SB0000\u202E2"), kIrn2},
                          {QStringLiteral("SB00003"), kIrn1.left(30) + QString::fromUtf8("\u202E") + kIrn1.mid(30)}},
                         qr));
    Ui::ScriptedUi ui;
    frmEInvoice w;
    qotest::WindowDriver d(&w);
    QVERIFY(d.show());
    QCOMPARE(importThroughWindow(d, ui, path),
             QStringList{"No bill got its IRN.\n"
                         "2 row(s) were refused:\n"
                         "Row 2 (SB00002): its document number holds a character other than letters, digits, / and -\n"
                         "Row 3 (SB00003): its IRN is not 64 hexadecimal characters"});
    QVERIFY(!ui.last()->text.contains(QChar(0x202E)));
    QCOMPARE(column(CnYear(), QStringLiteral("IRN")), QStringList({"", "", "", "", "", "", "", kIrnOld}));
}

QTEST_MAIN(tst_einvoice_import)
#include "tst_einvoice_import.moc"
