// The files the clerk's windows write are their owner's alone: neither the
// group nor the other users of the computer can read them, also where one
// is written over a file they could read: the invoice printed to "PDF" and
// the QR picture its print keeps, an exported register, the e-invoice
// workbook. (The e-invoice file and its findings, and the backup copies, are
// looked at in their windows' tests.) The station's settings, Registry.ini,
// written by hand before the first start so that others could read it, are
// its owner's alone once the program has written a setting into it. One of
// another user, which the clerk can neither make his alone nor write: a
// setting changed in a window is not taken for kept, and the clerk is told
// once which file it is and why.
#include "../invoicing/InvoiceDbFixture.h"
#include "Keys.h"
#include "OtherUser.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/contracts/SlipPrintRequest.h"
#include "invoicing/bills/frmBillPrinting.h"
#include "invoicing/einvoice/frmEInvoice.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/StationSettings.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/print/Printers.h"
#include "report_output/export/frmExport.h"
#include "report_output/printoption/frmPrintOption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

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

const QString kTopMargin = QStringLiteral("frmPrintOption/Margin/Top");
// The data folder the clerk's side works in (set for it alone).
const char* const kClerkHome = "QO_CLERK_HOME";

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

    // The clerk's data folder holds a Registry.ini of the administrator's
    // (root), readable by all, with a top margin of 1. The clerk's side
    // (tst_ClerkSettings) runs as another user over it.
    void settingsFileOfAnotherUser()
    {
        const passwd* clerk = ::getpwnam("nobody");
        if (::geteuid() != 0 || !clerk)
            QSKIP("needs root and the user nobody, to make a file of another user and run as the clerk");
        const QByteArray name = clerk->pw_name;
        // The clerk's side runs from a folder it can reach, wherever the
        // checkout lies.
        const QString temp = qotest::tempFolderFor(name);
        if (temp.isEmpty())
            QSKIP("no temporary folder the user nobody can reach");
        QTemporaryDir base(QDir(temp).filePath(QStringLiteral("qo-clerk-XXXXXX")));
        QVERIFY(base.isValid());
        QVERIFY(QFile::setPermissions(base.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
        const QString home = base.filePath(QStringLiteral("clerk"));
        QVERIFY(QDir().mkdir(home));
        QVERIFY(::chown(QFile::encodeName(home).constData(), clerk->pw_uid, clerk->pw_gid) == 0);
        const QString registry = QDir(home).filePath(QStringLiteral("Registry.ini"));
        {
            QSettings s(registry, QSettings::IniFormat);
            s.setValue(kTopMargin, QStringLiteral("1"));
            s.sync();
            QCOMPARE(s.status(), QSettings::NoError);
        }
        QVERIFY(QFile::setPermissions(registry,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kClerkHome), home);
        const qotest::AsUserRun side = qotest::runThisProgramAs(name, base.path(), env, 180000);
        if (!side.cannot.isEmpty())
            QSKIP(qPrintable(QStringLiteral("the clerk's side cannot run: ") + side.cannot));
        QVERIFY2(side.ran && side.exitCode == 0, side.output.constData());
        QVERIFY2(side.output.contains("Totals: 4 passed, 0 failed, 0 skipped"), side.output.constData());
    }
};

// Run as the clerk, over the data folder of settingsFileOfAnotherUser.
class tst_ClerkSettings : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        AppEnv::setHome(qEnvironmentVariable(kClerkHome));
        StationSettings::forgetTold(); // each row is a run of its own
    }

    void settingNotKept_data()
    {
        QTest::addColumn<bool>("atStart"); // the start's look at the settings comes first
        QTest::newRow("told as the program starts") << true;
        QTest::newRow("told at the first setting not kept") << false;
    }
    // The clerk types a top margin of 2 into the print options and closes
    // them. He is told once, as the program starts or else then, which file
    // it is and why; the options show 1 when opened again, and the program
    // reads 1. Typing 3 next time tells nothing more. The file is as it was.
    void settingNotKept()
    {
        QFETCH(bool, atStart);
        const QString registry = AppEnv::path(QStringLiteral("Registry.ini"));
        QFile file(registry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        Ui::ScriptedUi ui;
        // The margin the print options show; then the text typed over it
        // and the options closed.
        auto printOptions = [](const QString& typed) {
            Grid grid;
            frmPrintOption d;
            d.take(saleRegister(grid));
            WindowDriver w(&d);
            if (!w.show())
                return QStringLiteral("(not shown)");
            const QString shown = w.read("txtTMargin");
            if (!w.set("txtTMargin", typed) || !w.press("cmdCancel"))
                return QStringLiteral("(not typed)");
            return shown;
        };
        if (atStart) {
            StationSettings::tellProblemOnce();
            QCOMPARE(ui.messages().size(), 1);
        }
        QCOMPARE(printOptions(QStringLiteral("2")), QStringLiteral("1"));
        QCOMPARE(ui.messages().size(), 1);
        const QString told = ui.messages().first();
        QVERIFY2(told.startsWith(QStringLiteral("The settings of this station are in %1, which belongs to the user "
                                                "root: Quarry Office can neither make it readable by you alone nor "
                                                "save in it a setting changed here.")
                                     .arg(QDir::toNativeSeparators(registry))),
                 qPrintable(told));
        QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);
        QCOMPARE(AppEnv::registry()->value(kTopMargin).toString(), QStringLiteral("1"));
        QCOMPARE(printOptions(QStringLiteral("3")), QStringLiteral("1"));
        StationSettings::tellProblemOnce();
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(AppEnv::registry()->value(kTopMargin).toString(), QStringLiteral("1"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(kClerkHome)) {
        tst_ClerkSettings side;
        return QTest::qExec(&side, argc, argv);
    }
    tst_PrivateFiles test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_private_files.moc"
