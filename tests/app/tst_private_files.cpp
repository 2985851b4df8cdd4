// The files the clerk's windows write are their owner's alone: neither the
// group nor the other users of the computer can read them, also where one
// is written over a file they could read: the invoice printed to "PDF" and
// the QR picture its print keeps, an exported register, the e-invoice
// workbook. (The e-invoice file and its findings, and the backup copies, are
// looked at in their windows' tests.) The station's settings, Registry.ini,
// written by hand before the first start so that others could read it, are
// its owner's alone once the program has written a setting into it.
#include "../invoicing/InvoiceDbFixture.h"
#include "Keys.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/contracts/SlipPrintRequest.h"
#include "invoicing/bills/frmBillPrinting.h"
#include "invoicing/einvoice/frmEInvoice.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/export/frmExport.h"
#include "report_output/printoption/frmPrintOption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

namespace {

using qotest::WindowDriver;

constexpr QFile::Permissions kOthers =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// A file as an earlier version, or another program, left it: readable by all.
bool readableByAll(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("older") != 5)
        return false;
    f.close();
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// "" when the file is there and only its owner has any permission on it;
// else what is wrong.
QString ownersAlone(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path + QStringLiteral(" was not written");
    if (QFile::permissions(path) & kOthers)
        return path + QStringLiteral(" is open to others");
    return {};
}

// The sale register's request over a grid of one row, as a register hands
// it to its output windows.
contracts::GridOutputRequest saleRegister(Grid& grid)
{
    grid.setCols(2);
    grid.addRow({QStringLiteral("1"), QStringLiteral("RAM TRADERS")});
    contracts::GridOutputRequest r;
    r.grid = &grid;
    r.report = QStringLiteral("rptSaleRegister");
    r.title = QStringLiteral("Sale Register");
    return r;
}

} // namespace

class tst_PrivateFiles : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { AppEnv::forceInternet(std::nullopt); }

    void writtenFilesAreTheOwners_data() { QO_ENGINE_DATA(); }
    void writtenFilesAreTheOwners()
    {
        QO_ENGINE_DB(db);
        invdb::setCompany();
        ls().FinYearFrom = ls().FinYearFrom2 = QDate(2024, 4, 1);
        ls().FinYearTo = ls().FinYearTo2 = QDate(2025, 3, 31);
        AppEnv::forceInternet(true);
        QVERIFY(invdb::seedMasters(CnYear()));
        invdb::StoredBill bill{1, QStringLiteral("00001")};
        bill.qr = QStringLiteral("signed QR text of bill 00001");
        QVERIFY(invdb::insertBill(CnYear(), bill));
        Ui::ScriptedUi ui;

        // The invoice to "PDF"; its QR picture written over an older one.
        const QString qr = AppEnv::path(QStringLiteral("QRCodeImage/00001.bmp"));
        QVERIFY(readableByAll(qr));
        {
            invoices::frmBillPrinting d;
            SlipPrintRequest r;
            r.PrintingName = r.FileName = r.xDbc = QStringLiteral("SALE");
            r.BillType = QStringLiteral("SALES");
            r.BillDate = QDate(2024, 5, 31);
            r.InvString = QStringLiteral("00001");
            d.setSlipPrint(r);
            QVERIFY(WindowDriver(&d).show());
            QVERIFY(qotest::tabTo("cmbPrinter"));
            WindowDriver::retype(Printers::pdfName());
            QVERIFY(WindowDriver(&d).press("cmdPrint"));
        }
        QCOMPARE(ui.messages().size(), 1);
        const QString pdf = ui.messages().first().section(QLatin1Char('\n'), 1);
        QVERIFY2(pdf.endsWith(QStringLiteral(".pdf")), qPrintable(ui.messages().first()));
        QString why = ownersAlone(pdf);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY(QFileInfo(qr).size() > 5);
        why = ownersAlone(qr);
        QVERIFY2(why.isEmpty(), qPrintable(why));

        // A register exported over an older workbook.
        const QString workbook = AppEnv::path(QStringLiteral("rptSaleRegister.xlsx"));
        QVERIFY(readableByAll(workbook));
        {
            Grid grid;
            frmExport w;
            w.take(saleRegister(grid));
            frmExport::openWorkbook() = [](const QString&) { return true; };
            QVERIFY(WindowDriver(&w).show());
            ui.answer(Ui::Answer::Yes); // replaced
            QVERIFY(WindowDriver(&w).press("cmdExport"));
        }
        QVERIFY(QFileInfo(workbook).size() > 5);
        why = ownersAlone(workbook);
        QVERIFY2(why.isEmpty(), qPrintable(why));

        // The e-invoice workbook, over an older one.
        {
            einvoice::frmEInvoice w;
            QVERIFY(qotest::showActive(&w));
            QVERIFY(WindowDriver(&w).enter("txtFDate", QStringLiteral("01-05-2024")));
            QVERIFY(WindowDriver(&w).press("cmdDetail"));
            const QString sheet = QDir(QDir::fromNativeSeparators(WindowDriver(&w).read("txtFolderName")))
                                      .filePath(QStringLiteral("EInvoice.xlsx"));
            QVERIFY(readableByAll(sheet));
            ui.answer(Ui::Answer::Yes); // replaced
            QVERIFY(WindowDriver(&w).press("cmdExport"));
            QVERIFY(QFileInfo(sheet).size() > 5);
            why = ownersAlone(sheet);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
    }

    void settingsWrittenBeforeTheFirstStart_data() { QO_ENGINE_DATA(); }
    void settingsWrittenBeforeTheFirstStart()
    {
        QO_ENGINE_DB(db);
        const QString registry = AppEnv::path(QStringLiteral("Registry.ini"));
        {
            QFile f(registry);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.write("[Login]\nWaitMs=0\n\n[Server]\nConnectTimeout=30\n") > 0);
        }
        QVERIFY(QFile::setPermissions(registry,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        Ui::ScriptedUi ui;
        // The print options keep the top margin typed in Registry.ini.
        {
            Grid grid;
            frmPrintOption d;
            d.take(saleRegister(grid));
            WindowDriver w(&d);
            QVERIFY(w.show());
            QVERIFY(w.set("txtTMargin", QStringLiteral("2")));
            QVERIFY(w.press("cmdCancel"));
        }
        const QString why = ownersAlone(registry);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const QSettings kept(registry, QSettings::IniFormat);
        QCOMPARE(kept.value(QStringLiteral("frmPrintOption/Margin/Top")).toString(), QStringLiteral("2"));
        QCOMPARE(kept.value(QStringLiteral("Server/ConnectTimeout")).toString(), QStringLiteral("30"));
    }
};

QTEST_MAIN(tst_PrivateFiles)
#include "tst_private_files.moc"
