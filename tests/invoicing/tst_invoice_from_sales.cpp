// From a new site's first generated bill to its printed tax invoice: the
// sales bill entry's "Invoice" button opens the bill print dialog on the
// bill shown, and Print writes it to the "PDF" printer with its party, lines,
// e-invoice block and a QR picture that decodes to the bill's signed text.
#include "../billing/BillFixture.h"
#include "Keys.h"
#include "WindowDriver.h"
#include "billing/sales/BillGeneration.h"
#include "billing/windows/frmSales.h"
#include "core/WindowRegistry.h"
#include "invoicing/bills/frmBillPrinting.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/print/Printers.h"

#include <QComboBox>
#include "ChildProgram.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs an outside tool and hands back only what it printed, read as UTF-8. The exit status is not
// looked at, so a tool that fails shows up in the later checks on the text.
QString run(const QString& program, const QStringList& args)
{
    return QString::fromUtf8(qotest::runChild(program, args).output);
}

using qotest::WindowDriver;

} // namespace

// One slot carries the whole path, because every stage feeds the next: the dialog needs the
// generated bill, the file needs the dialog, and the QR check needs the file.
class tst_invoice_from_sales : public QObject {
    Q_OBJECT
private slots:
    void invoiceButtonPrintsTheBillShown();
};

void tst_invoice_from_sales::invoiceButtonPrintsTheBillShown()
{
    BILL_DB(db, qotest::Engine::SQLite);
    Connection& cn = db.main();
    // Two parties give two bills, so the check that the second name is absent can tell one printed
    // bill from the whole run.
    QVERIFY(CnLocal().exec("INSERT INTO PartyMaster (Pname, Pcode) VALUES ('BHARAT BUILDERS', 11), ('ANAND INFRA', 12)"));
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {11, 12})).ok);
    // 21 + 300 + 4 = 325 characters, which makes for a dense QR symbol.
    const QString qr = QStringLiteral("eyJhbGciOiJSUzI1NiJ9.") + QString(300, QLatin1Char('Q')) + QStringLiteral(".sig");
    QVERIFY(cn.exec("UPDATE Sale SET IRN = ?, AckNo = '112410099', AckDate = ?, SignedQRCode = ? WHERE InvoiceNo = 'AB00001'",
                    {QStringLiteral("f3a1c2d4e5b6a7980c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f6a7b8c9d0e1f2a3b"),
                     QStringLiteral("2024-04-30 11:20:00"), qr}));
    WindowRegistry::add<invoices::frmBillPrinting>("frmBillPrinting");
    AppEnv::forceInternet(true);
    QVERIFY(Printers::select(Printers::pdfName()));
    const QString pdf = db.home().file(QStringLiteral("invoice.pdf"));
    Printers::setPdfOutputFile(pdf);

    Ui::ScriptedUi ui;
    frmSales w;
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    QVERIFY(qotest::showActive(&w));
    QVERIFY(WindowDriver(&w).press("cmdFirst"));
    QCOMPARE(w.txtInvno->text(), QStringLiteral("AB00001"));
    QString from, to;
    // The handler has to be in place before the button is pressed, since the modal dialog runs
    // inside that press. It fills the two captured numbers, which are compared only afterwards.
    ui.onModal([&](QWidget* dialog) {
        if (!qotest::showActive(dialog))
            return 0;
        from = dialog->findChild<QComboBox*>("cmbFromBill")->currentText();
        to = dialog->findChild<QComboBox*>("cmbToBill")->currentText();
        WindowDriver d(dialog);
        // Cancel is pressed only if the dialog is still open after printing, so the modal run ends
        // either way.
        if (d.press("cmdPrint") && dialog->isVisible())
            d.press("cmdCancel");
        return 0;
    });
    QVERIFY(WindowDriver(&w).press("cmdBillPrint"));
    QCOMPARE(from, QStringLiteral("AB00001"));
    QCOMPARE(to, QStringLiteral("AB00001"));
    QVERIFY2(QFile::exists(pdf), qPrintable(ui.messages().join('\n')));
    // "-layout" keeps a label and its value on one row, and the final "-" sends the text to
    // standard output, where run() picks it up.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const char* s : {"TAX INVOICE", ": AB00001", "M/s. BHARAT BUILDERS", "GRIT", "METAL 40MM",
                          "IRN : f3a1c2d4e5b6a7980c1d2e3f4a5b6c7d8e9f0a1b2c3d4e5f6a7b8c9d0e1f2a3b",
                          "Ack.No. : 112410099", "Ack.Date : 30-04-2024 11:20:00", "Orignal"})
        QVERIFY2(text.contains(QLatin1String(s)), s);
    QVERIFY(!text.contains(QLatin1String("ANAND INFRA")));
    // The expected total is read back from the saved bill, so it follows whatever the generation
    // computed.
    const QString amount = cn.scalar("SELECT BillAmt FROM Sale WHERE InvoiceNo = 'AB00001'").toString();
    QVERIFY(text.contains(Decimal::fromText(amount).toString(2)));
    // The picture file is demanded only where its folder exists.
    QVERIFY(QFile::exists(AppEnv::path(QStringLiteral("QRCodeImage/AB00001.bmp"))) ||
            !QDir(AppEnv::path(QStringLiteral("QRCodeImage"))).exists());

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page"));
    // With "-singlefile" the tool adds just ".png" to the name, without a page number; hence the
    // bare name here and the suffix below.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-singlefile"),
                                     QStringLiteral("-png"), pdf, png});
    // zbarimg puts the symbol type before the decoded text and ends with a line break, which
    // trimmed() removes.
    QCOMPARE(run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png + QStringLiteral(".png")}).trimmed(),
             QStringLiteral("QR-Code:") + qr);
    // Both settings outlive the window, so they are put back here.
    Printers::setPdfOutputFile(QString());
    AppEnv::forceInternet(std::nullopt);
}

QTEST_MAIN(tst_invoice_from_sales)
#include "tst_invoice_from_sales.moc"
