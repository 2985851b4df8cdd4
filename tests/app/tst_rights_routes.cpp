// The rights of a window another window opens, route by route, for four
// logins of a new site's database on both engines: user 1; a clerk without
// the rights logged in with the top-level site password (supervisor mode);
// a clerk with every right on the window's module; and the same clerk
// without a rights row for it. A window that a report row, the bill
// selection window, the e-invoice list, a combo box's F3 or another entry
// window's button opens (and a bill run making sales bills) gives every
// right to user 1 and in supervisor mode, else the clerk's own; from the
// menu supervisor mode plays no part.
#include "../billing/BillFixture.h"
#include "Keys.h"
#include "LoginDriver.h"
#include "RightsFixture.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "app/Registration.h"
#include "billing/windows/frmSales.h"
#include "core/LoginState.h"
#include "core/sitekey/SitePassword.h"
#include "invoicing/einvoice/frmEInvoice.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "shell/mainwindow/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>

namespace {

using qotest::WindowDriver;
using rightsfix::shown;

const QString kPassword = QStringLiteral("clerk pw");
const QString kTopSite = QStringLiteral("top site");

// What a route gave the login: "yes" (the right), "no", or where it stopped.
using Route = std::function<QString(frmMain&, Ui::ScriptedUi&)>;

QString yesNo(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

// The bill's row of the bill selection window ("Invoice Print" of the
// toolbar) clicked, then `act` on the Sales Bill Entry a modal opens; the
// bill selection window closed after.
QString fromBillSelection(frmMain& main, Ui::ScriptedUi& ui, Qt::Key key, const std::function<void(QWidget*)>& onOpened)
{
    QString out = QStringLiteral("the bill selection window did not open");
    ui.onModal([&](QWidget* w) {
        auto* grid = w->findChild<Grid*>(QStringLiteral("grdBill"));
        if (!grid || !qotest::showActive(w) || !WindowDriver::clickCell(grid, grid->fixedRows(), 1)) {
            out = QStringLiteral("no bill to click in the bill selection window");
            return 0;
        }
        out.clear();
        if (onOpened)
            ui.onModal([&](QWidget* sales) {
                onOpened(sales);
                return 0;
            });
        QTest::keyClick(QApplication::focusWidget(), key);
        return 0;
    });
    if (!WindowDriver::click(main.findChild<QToolButton*>(QStringLiteral("Toolbar1_5"))))
        return QStringLiteral("no Invoice Print button");
    return out;
}

// Sales Bill Entry from the menu: every right.
QString menu(frmMain& main, Ui::ScriptedUi&)
{
    main.findChild<QAction*>(QStringLiteral("mnuAc_0"))->trigger();
    QPointer<frmSales> w = shown<frmSales>(main, QStringLiteral("frmSales"));
    if (!w)
        return QStringLiteral("Sales Bill Entry did not open");
    const bool all = w->CanAdd && w->CanEdit && w->CanDelete && w->cmdAdd->isEnabled();
    delete w.data();
    return yesNo(all);
}

// The bill of a row of the GST sales register: taken into edit mode.
QString reportRow(frmMain& main, Ui::ScriptedUi&)
{
    QPointer<frmSales> w = rightsfix::billFromRegister(main);
    if (!w)
        return QStringLiteral("the register opened no bill");
    const bool editing = w->Mode == EntryWindow::Editing && w->CanDelete;
    delete w.data();
    return yesNo(editing);
}

// Enter on the bill in the bill selection window: taken into edit mode.
QString billSelectionEnter(frmMain& main, Ui::ScriptedUi& ui)
{
    QString out = QStringLiteral("Sales Bill Entry did not open");
    const QString stopped = fromBillSelection(main, ui, Qt::Key_Return, [&](QWidget* w) {
        auto* s = qobject_cast<frmSales*>(w);
        if (s && qotest::showActive(s))
            out = yesNo(s->Mode == EntryWindow::Editing && s->CanDelete);
    });
    return stopped.isEmpty() ? out : stopped;
}

// DEL on the bill in the bill selection window: asked to be sure (answered
// No), or told at once that the right is missing.
QString billSelectionDelete(frmMain& main, Ui::ScriptedUi& ui)
{
    ui.clear();
    ui.answer(Ui::Answer::No);
    const QString stopped = fromBillSelection(main, ui, Qt::Key_Delete, nullptr);
    if (!stopped.isEmpty())
        return stopped;
    const QStringList m = ui.messages();
    if (m == QStringList{"Are you sure you want to delete this Invoice?"})
        return QStringLiteral("yes");
    if (m == QStringList{"You have no right to delete sales bills."})
        return QStringLiteral("no");
    return m.join('|');
}

// F3 in the party box of a new sales bill: the party master opens for one
// new party, or says the clerk may not add one.
QString partyBoxF3(frmMain& main, Ui::ScriptedUi& ui)
{
    main.findChild<QAction*>(QStringLiteral("mnuAc_0"))->trigger();
    QPointer<frmSales> bills = shown<frmSales>(main, QStringLiteral("frmSales"));
    if (!bills || !WindowDriver::click(bills->cmdAdd) || !WindowDriver::clickInto(bills->cmbPcode))
        return QStringLiteral("no new sales bill");
    QString out = QStringLiteral("the party master did not open");
    ui.clear();
    ui.onModal([&](QWidget* w) {
        auto* party = qobject_cast<EntryWindow*>(w);
        if (!party || !qotest::showActive(party))
            return 0;
        const bool refused = !ui.messages().isEmpty()
                             && ui.messages().first().startsWith(QLatin1String("You are not allowed to add a record"));
        out = yesNo(!refused && party->Mode == EntryWindow::Adding);
        return 0;
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    delete bills.data();
    return out;
}

// A window of the toolbar's button, as the main window shows it.
template <class W> W* fromToolbar(frmMain& main, int button, const char* name)
{
    if (!WindowDriver::click(main.findChild<QToolButton*>(QStringLiteral("Toolbar1_%1").arg(button))))
        return nullptr;
    return shown<W>(main, QLatin1String(name));
}

// Enter on a bill of the e-invoice list (the toolbar's "E-Invoice"): its
// party in the party master, whose Edit button works.
QString einvoiceParty(frmMain& main, Ui::ScriptedUi& ui)
{
    auto* list = fromToolbar<einvoice::frmEInvoice>(main, 6, "frmEInvoice");
    WindowDriver d(list);
    if (!list || !d.enter("txtFDate", QStringLiteral("01-04-2024")) || !d.press("cmdDetail")
        || list->grdReport->rows() <= list->grdReport->fixedRows()
        || !WindowDriver::clickCell(list->grdReport, list->grdReport->fixedRows(), 2))
        return QStringLiteral("the e-invoice list shows no bill");
    QString out = QStringLiteral("the party master did not open");
    ui.onModal([&](QWidget* opened) {
        auto* party = qobject_cast<EntryWindow*>(opened);
        if (party && qotest::showActive(party) && party->lblID->text() == QLatin1String("11"))
            out = yesNo(party->CanEdit && party->cmdEdit->isEnabled());
        return 0;
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return out;
}

// The inward pass window's "&D.C Pass Entry": the challan window.
QString challanFromPassWindow(frmMain& main, Ui::ScriptedUi&)
{
    main.findChild<QAction*>(QStringLiteral("mnuQuarryMenu_0"))->trigger();
    QPointer<EntryWindow> pass = shown<EntryWindow>(main, QStringLiteral("frmNewProduction"));
    if (!pass || !WindowDriver(pass).press("cmdInward"))
        return QStringLiteral("no D.C Pass Entry button");
    QPointer<EntryWindow> challan = shown<EntryWindow>(main, QStringLiteral("frmChallanEntryTerminal"));
    if (!challan)
        return QStringLiteral("the challan window did not open");
    const bool all = challan->CanAdd && challan->CanEdit && challan->CanDelete && challan->cmdAdd->isEnabled();
    delete challan.data();
    return yesNo(all);
}

// "&Ok" of the toolbar's "Bill Generation": refused at once without the
// right to add sales bills (nothing is ticked, so nothing is made either way).
QString billRun(frmMain& main, Ui::ScriptedUi& ui)
{
    QWidget* w = fromToolbar<QWidget>(main, 4, "frmBillGeneration");
    ui.clear();
    if (!w || !WindowDriver(w).press("cmdOk"))
        return QStringLiteral("no Ok button");
    return yesNo(!ui.messages().contains(QStringLiteral("You have no right to add sales bills.")));
}

struct Login {
    const char* name;
    const char* site;
    const char* user;
    const char* password;
};

const Login kLogins[] = {
    {"user 1", "site1", "admin", "secret"},
    {"supervisor mode", "top site", "plain", "clerk pw"},
    {"clerk with the right", "site1", "clerk", "clerk pw"},
    {"clerk without", "site1", "plain", "clerk pw"},
};

} // namespace

class tst_RightsRoutes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterAllWindows(); }
    void cleanup() { AppEnv::forceInternet(std::nullopt); }
    void routes_data();
    void routes();
};

void tst_RightsRoutes::routes_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("allowed");
    QList<std::pair<QString, int>> engines{{"sqlite", int(qotest::Engine::SQLite)}};
    if (qotest::pgAvailable())
        engines.append({"postgresql", int(qotest::Engine::PostgreSQL)});
    const QString sales = QStringLiteral("mnuAc 0");
    const QString party = QStringLiteral("mnuMasterMenu 0");
    const QString everyone = QStringLiteral("user 1, supervisor mode, clerk with the right");
    for (const auto& [name, engine] : engines) {
        auto row = [&](const char* route, const QString& target, const QString& opener, const QString& allowed) {
            QTest::newRow(qPrintable(name + ' ' + QLatin1String(route)))
                << engine << route << target << opener << allowed;
        };
        row("menu", sales, {}, QStringLiteral("user 1, clerk with the right"));
        row("report row", sales, {}, everyone);
        row("bill selection Enter", sales, {}, everyone);
        row("bill selection DEL", sales, {}, everyone);
        row("party box F3", party, sales, everyone);
        row("e-invoice party", party, {}, everyone);
        row("pass window's challan button", QStringLiteral("mnuDCMenu 0"), QStringLiteral("mnuQuarryMenu 0"), everyone);
        row("bill run", sales, {}, everyone);
    }
}

void tst_RightsRoutes::routes()
{
    QFETCH(int, engine);
    QFETCH(QString, route);
    QFETCH(QString, target);
    QFETCH(QString, opener);
    QFETCH(QString, allowed);
    const std::map<QString, Route> routes = {
        {"menu", menu},
        {"report row", reportRow},
        {"bill selection Enter", billSelectionEnter},
        {"bill selection DEL", billSelectionDelete},
        {"party box F3", partyBoxF3},
        {"e-invoice party", einvoiceParty},
        {"pass window's challan button", challanFromPassWindow},
        {"bill run", billRun},
    };
    BILL_DB(db, engine);
    Connection& cn = db.main();
    QVERIFY(sales::GenerateBills(cn, billfix::request("AB00001", {11})).ok);
    // The clerk (2) has every right on the window's module; both he and the
    // other clerk (3) on the module of the window that opens it.
    auto module = [&](const QString& menuEntry) {
        const QStringList m = menuEntry.split(' ');
        return rightsfix::moduleOf(cn, qPrintable(m[0]), m[1].toInt());
    };
    QVERIFY2(cn.exec(QStringLiteral("INSERT INTO tbUserAccount (UserId, UserName, Password) VALUES (2, 'clerk', ?), "
                                    "(3, 'plain', ?)"),
                     {Secrets::hashPassword(kPassword), Secrets::hashPassword(kPassword)})
                 && rightsfix::grant(cn, 2, module(target), true, true, true)
                 && (opener.isEmpty()
                     || (rightsfix::grant(cn, 2, module(opener), true, true, true)
                         && rightsfix::grant(cn, 3, module(opener), true, true, true)))
                 && cn.exec(QStringLiteral("INSERT INTO SoftwarePassward (Passward, NormalPw, SupervisorPw, "
                                           "sSupervisorPw, ChangPw) VALUES (?, 0, 0, 1, 0)"),
                            {SitePasswordHash(kTopSite)}),
             qPrintable(cn.errorText()));
    AppEnv::registry()->setValue(QStringLiteral("Serial/CommPort1"), db.home().file(QStringLiteral("no-port")));
    AppEnv::forceInternet(true);

    QStringList given;
    for (const Login& l : kLogins) {
        Ui::ScriptedUi ui;
        qotest::LoginDriver login;
        QVERIFY(login.load());
        QVERIFY2(login.login(QLatin1String(l.site), QLatin1String(l.user), QLatin1String(l.password)),
                 qPrintable(ui.messages().join('|')));
        QCOMPARE(ls().SuperSupervisorMode, QLatin1String(l.site) == kTopSite);
        const QString got = routes.at(route)(login.mainWindow(), ui);
        QVERIFY2(got == QLatin1String("yes") || got == QLatin1String("no"),
                 qPrintable(QLatin1String(l.name) + ": " + got));
        if (got == QLatin1String("yes"))
            given << QLatin1String(l.name);
    }
    QCOMPARE(given.join(QStringLiteral(", ")), allowed);
    QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM Sale")).toInt(), 1);
}

QTEST_MAIN(tst_RightsRoutes)
#include "tst_rights_routes.moc"
