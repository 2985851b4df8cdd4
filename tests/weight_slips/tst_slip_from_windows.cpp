// The print button of the challan window under test: a weighing saved in the
// window, then its slip printed to the "PDF" printer from the dialog the
// button opens.
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/entry/EntryWindow.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/print/Printers.h"
#include "tst_slip_driver.h"
#include "tst_slip_fixture.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"
#include "weight_slips/WeightSlipWindows.h"

#include "PdfText.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>


// Both tests take the same course: seed a weighing, change its gross weight in the window, save,
// print through the dialog the button opens, then check the PDF's text and the PrintStatus in the
// database. What they set for the whole process is put back at the end, so that the next test
// starts afresh.
class tst_slip_from_windows : public QObject {
    Q_OBJECT
private slots:
    void challanWindowPrintsTheSavedWeighing();
    void quarterPageButtonPrintsTheSavedChallan();
};

void tst_slip_from_windows::challanWindowPrintsTheSavedWeighing()
{
    // Comes first because the seeding below works through CnYear() and CnLocal(). Declared before
    // the window, it is also destroyed after it.
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(slipfix::seedMasters());
    slipfix::setHeading();
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "000001"}));
    QTemporaryDir none;
    // The port name points to a file that does not exist in an empty temporary folder, so the
    // result does not hang on a device attached to the machine.
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), none.filePath(QStringLiteral("no-port")));
    AppEnv::forceInternet(true);
    QVERIFY(Printers::select(Printers::pdfName()));
    const QString pdf = db.home().file(QStringLiteral("challan.pdf"));
    Printers::setPdfOutputFile(pdf);
    registerWeightSlipWindows();
    Ui::ScriptedUi ui;

    // The weighing shown, edited, its gross weight taken again and saved.
    frmChallanEntryTerminal w;
    // The rights are given before load(), and cmdEdit below is pressed under them.
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    w.load();
    qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
    QVERIFY(qotest::showActive(&w));
    QVERIFY(qotest::WindowDriver(&w).press("cmdEdit"));
    QCOMPARE(w.Mode, int(EntryWindow::Editing));
    // The tare stays 9000, so the saved net must become 32500 - 9000 = 23500 in place of the 21120
    // inserted.
    QVERIFY(qotest::WindowDriver(&w).set("txtGWT", QStringLiteral("32500")));
    QCOMPARE(slipfix::textOf(&w, "txtGWT"), QStringLiteral("32500"));
    QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
    QCOMPARE(CnYear().scalar("SELECT NetWeight FROM RoyaltyPass WHERE Id = 1").toInt(), 23500);

    QString opened;
    // Set before the button is pressed, because the dialog runs inside that press. The handler
    // returns an int, so it cannot use QVERIFY, which leaves by a bare return; it notes the
    // dialog's name, and the checks after the press judge the outcome.
    ui.onModal([&](QWidget* dlg) {
        opened = dlg->objectName();
        if (!qotest::showActive(dlg))
            return 0;
        qotest::WindowDriver(dlg).press("cmdPrint");
        // Printing is followed by cancel, so that the dialog ends and the press of XPButton2 can
        // return.
        qotest::WindowDriver(dlg).press("cmdCancel");
        return 0;
    });
    QVERIFY(qotest::WindowDriver(&w).press("XPButton2"));
    QCOMPARE(opened, QStringLiteral("frmWtPrint"));
    QCOMPARE(ui.messages(), QStringList());
    // The weighing was inserted with 0, so the 1 shows that the print marked it.
    QCOMPARE(slipfix::printStatus(CnYear(), 1), 1);
    const QString text = qotest::pdfText(pdf);
    QVERIFY(!text.isEmpty());
    // The net weight is looked for twice: 23500 in kg and 23500 / 1000 = 23.500 in tons.
    for (const char* seen : {"GJ05XY4321", "32500", "9000", "23500", "23.500", "SHREE BUILDERS", "000001",
                             "DELIVERY CHALLAN"})
        QVERIFY2(text.contains(QLatin1String(seen)), seen);

    // The window goes before the registry is cleared and while the database is still open.
    w.close();
    WindowRegistry::clear();
    AppEnv::forceInternet(std::nullopt);
    Printers::setPdfOutputFile(QString());
}

// The "1/4 A4" button lies beyond the window's right edge in its design; the
// test shows that part of the window to press it.
void tst_slip_from_windows::quarterPageButtonPrintsTheSavedChallan()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(slipfix::seedMasters());
    slipfix::setHeading();
    QVERIFY(slipfix::insertWeighing(CnYear(), {1, "000001"}));
    QTemporaryDir none;
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), none.filePath(QStringLiteral("no-port")));
    AppEnv::forceInternet(true);
    QVERIFY(Printers::select(Printers::pdfName()));
    const QString pdf = db.home().file(QStringLiteral("quarter.pdf"));
    Printers::setPdfOutputFile(pdf);
    registerWeightSlipWindows();
    Ui::ScriptedUi ui;

    frmChallanEntryTerminal w;
    w.CanAdd = w.CanEdit = w.CanDelete = true;
    w.load();
    qotest::WindowDriver::worksEnded(); // the opening's reads, as the clerk waits for them
    QVERIFY(qotest::showActive(&w));
    QVERIFY(qotest::WindowDriver(&w).press("cmdEdit"));
    QVERIFY(qotest::WindowDriver(&w).set("txtGWT", QStringLiteral("32500")));
    QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
    QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));

    QString opened;
    ui.onModal([&](QWidget* dlg) {
        opened = dlg->objectName();
        if (!qotest::showActive(dlg))
            return 0;
        // With this box pressed the gross weight is looked for as 32500 / 1000 = 32.500.
        qotest::WindowDriver(dlg).press("chkWtDtl"); // the weights in tons on the challan
        qotest::WindowDriver(dlg).press("cmdPrint");
        qotest::WindowDriver(dlg).press("cmdCancel");
        return 0;
    });
    // The button sits in a container that has to be visible before a click can reach it;
    // adjustSize() gives the container room for its contents.
    QWidget* beyond = w.findChild<QWidget*>(QStringLiteral("outOfSight"));
    beyond->show();
    beyond->adjustSize();
    QVERIFY(qotest::WindowDriver(&w).press("XPButton6"));
    QCOMPARE(opened, QStringLiteral("frmWtPrintFormat2"));
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(slipfix::printStatus(CnYear(), 1), 1);
    const QString text = qotest::pdfText(pdf);
    QVERIFY(!text.isEmpty());
    for (const char* seen : {"SALES DELIVERY CHALLAN", "000001", "GJ05XY4321", "SHREE BUILDERS", "32.500", "23.500",
                             "GST No : 24AAAAA0000A1Z5"})
        QVERIFY2(text.contains(QLatin1String(seen)), seen);

    w.close();
    WindowRegistry::clear();
    AppEnv::forceInternet(std::nullopt);
    Printers::setPdfOutputFile(QString());
}

// Makes the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(tst_slip_from_windows)
#include "tst_slip_from_windows.moc"
