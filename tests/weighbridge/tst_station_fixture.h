#pragma once
// A station at the challan window for the tests of a server in trouble: the
// main window and the challan window, the challan typed as a clerk types it,
// Start Connection from the menu bar, and the challan kept unsaved, then
// saved once after the server answers again.
#include "Keys.h"
#include "WindowDriver.h"
#include "core/entry/EntryWindow.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/mainwindow/frmMain.h"
#include "tst_challan_fixture.h"
#include "weighbridge/challan/frmChallanEntryTerminal.h"

#include <QAction>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace qotest {

inline std::unique_ptr<frmChallanEntryTerminal> openChallanWindow()
{
    auto w = std::make_unique<frmChallanEntryTerminal>();
    w->CanAdd = w->CanEdit = w->CanDelete = true;
    w->load();
    WindowDriver::worksEnded(); // the lists it reads while it answers, as the clerk sees them come
    return w;
}

// A station of the site at the challan window: no indicator, the internet up.
inline bool prepareStation(int waitSeconds)
{
    if (!seedMasters())
        return false;
    static QTemporaryDir none;
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), none.filePath(QStringLiteral("no-port")));
    AppEnv::registry()->setValue(QStringLiteral("Server/ConnectTimeout"), waitSeconds);
    AppEnv::forceInternet(true);
    return true;
}

// The clerk adds a challan of that gross weight, typed in full.
inline bool typeChallan(WindowDriver& d, Ui::ScriptedUi& ui, const char* gross)
{
    if (!d.press("cmdAdd") || !d.enter("cmbPlant", "OWN PLANT") || !d.set("txtDate", "15-06-2024"))
        return false;
    chooseTruck(ui, d.window(), "GJ05ZZ0001");
    return d.set("cmbPcode", "SHREE BUILDERS") && d.set("cmbIcode", "20 MM") && d.set("txtGWT", gross)
           && d.set("txtTWT", "9000") && ui.messages().isEmpty();
}

// Start Connection from the main window's menu bar.
inline bool startConnection(frmMain& main)
{
    QAction* start = main.findChild<QAction*>(QStringLiteral("frmMainMenu_7"));
    if (!start || start->text() != QStringLiteral("Start Connection") || !showActive(&main))
        return false;
    QTest::mouseClick(main.menuBar(), Qt::LeftButton, {}, main.menuBar()->actionGeometry(start).center());
    return true;
}

inline int challansOf(Connection& c, int gross)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE GrossWeight = ?"), {gross}).toInt();
}

// A station's main window and challan window, the messages answered.
struct ChallanStation {
    ChallanStation()
    {
        main.quitOnExit = false;
        main.showMaximized();
    }
    Ui::ScriptedUi ui;
    frmMain main;
    std::unique_ptr<frmChallanEntryTerminal> w = openChallanWindow();
    WindowDriver d{w.get()};
};

// The challan of that gross weight stays in the window, unsaved.
inline void keptUnsaved(ChallanStation& s, Connection& direct, int gross)
{
    QCOMPARE(s.w->Mode, int(EntryWindow::Adding));
    QCOMPARE(s.d.read("txtGWT"), QString::number(gross));
    QCOMPARE(s.d.read("cmbPcode"), QStringLiteral("SHREE BUILDERS"));
    QCOMPARE(challansOf(direct, gross), 0);
}

// Start Connection, then Save: the challan saved once, nothing said but the
// server's contact.
inline void connectAgainAndSave(ChallanStation& s, Connection& direct, int gross)
{
    s.ui.clear();
    QVERIFY(startConnection(s.main));
    QCOMPARE(s.ui.messages(), QStringList{"Server Contact"});
    s.ui.clear();
    QVERIFY(s.d.press("cmdSave"));
    QVERIFY2(s.ui.messages().isEmpty(), qPrintable(s.ui.messages().join('|')));
    QCOMPARE(s.w->Mode, int(EntryWindow::Browse));
    QCOMPARE(challansOf(direct, gross), 1);
}

} // namespace qotest
