// The user windows: the user list and its codes, the taken-name check, the
// passwords kept as hashes, the rights tree and its scratch rows, the rights
// read back by the main window, and the per-company twin.
#include "Keys.h"
#include "Stations.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/WindowRights.h"
#include "core/entry/ShownRecord.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "shell/admin/AdminWindows.h"
#include "shell/admin/RightsRules.h"
#include "shell/admin/UserRules.h"
#include "shell/admin/frmUserMaster.h"
#include "shell/admin/frmUserMasterAllCmp.h"
#include "shell/mainwindow/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <latch>
#include <memory>

using namespace useradmin;

namespace {
// The modules of a new database used below (ModuleList.cpp).
constexpr int kMasterGroup = 3;
constexpr int kPartyMaster = 20; // mnuMasterMenu 0, Add/Edit/Delete
constexpr int kItemMaster = 21;  // mnuMasterMenu 1
constexpr int kTripReport = 42;  // Print/Export

bool addUser(Connection& c, int id, const QString& name, const QString& password, const QString& delPw = QString())
{
    return c.exec(QStringLiteral("INSERT INTO tbUserAccount (UserId, UserName, FullName, Designation, Password, BalDisp, "
                                 "ShowOpBal, ChlnEdit, ChangeRate, ChangeWeight, UserDelPW, ExpBill) "
                                 "VALUES (?, ?, ?, 'Clerk', ?, 0, 1, 0, 1, 0, ?, 0)"),
                  {id, name, name + QStringLiteral(" Full"), Secrets::hashPassword(password),
                   delPw.isEmpty() ? QString() : Secrets::hashPassword(delPw)});
}

// A rights row: run, add, edit, delete, view, print, export.
bool addRights(Connection& c, int user, int module, const QList<int>& f, int coCode = 0)
{
    const Dialect& d = c.dialect();
    return c.exec(QStringLiteral("INSERT INTO tbUserRights (UserId, ModuleId, Run, %1, %2, %3, View, Print, Export, CoCode) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(d.ident(QStringLiteral("Add")), d.ident(QStringLiteral("Edit")),
                           d.ident(QStringLiteral("Delete"))),
                  {user, module, f[0], f[1], f[2], f[3], f[4], f[5], f[6], coCode});
}

// A user's rights rows as "module:run add edit delete view print export@company".
QStringList rightsOf(Connection& c, int user)
{
    const Dialect& d = c.dialect();
    QSqlQuery q = c.query(QStringLiteral("SELECT ModuleId, Run, %1, %2, %3, View, Print, Export, CoCode FROM tbUserRights "
                                         "WHERE UserId = ? ORDER BY ModuleId, CoCode")
                              .arg(d.ident(QStringLiteral("Add")), d.ident(QStringLiteral("Edit")),
                                   d.ident(QStringLiteral("Delete"))),
                          {user});
    QStringList out;
    while (q.next()) {
        QString flags;
        for (int i = 1; i <= 7; ++i)
            flags += q.value(i).toInt() ? QLatin1Char('1') : QLatin1Char('0');
        out << QStringLiteral("%1:%2@%3").arg(q.value(0).toInt()).arg(flags).arg(q.value(8).toInt());
    }
    return out;
}

// Only the rows with some right set.
QStringList setRightsOf(Connection& c, int user)
{
    QStringList out;
    for (const QString& r : rightsOf(c, user))
        if (r.section(QLatin1Char(':'), 1).section(QLatin1Char('@'), 0, 0).contains(QLatin1Char('1')))
            out << r;
    return out;
}

int moduleCount(Connection& c)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbModule WHERE ParentId <> 0")).toInt();
}

int scratchRows(Connection& c) { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbUserRights WHERE UserId = 0")).toInt(); }

QString storedPassword(Connection& c, int user)
{
    return c.scalar(QStringLiteral("SELECT Password FROM tbUserAccount WHERE UserId = ?"), {user}).toString();
}

template <class W> struct Win {
    W w;
    Win()
    {
        w.CanAdd = w.CanEdit = w.CanDelete = true;
        w.load();
    }
    template <class T = QLineEdit> T* get(const char* name)
    {
        T* c = w.template findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    QLineEdit* box(const char* name) { return get<QLineEdit>(name); }
    QString code() { return box("txtUserCode")->text(); }
    void type(const char* name, const QString& text) { box(name)->setText(text); }
    void check(const QString& key, bool on)
    {
        w.rightsTree().node(key)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    bool checked(const QString& key) { return w.rightsTree().node(key)->checkState(0) == Qt::Checked; }
    bool rightsPageShown() { return get<QTabWidget>("sTab")->isTabVisible(1); }
};
using AllCmp = Win<frmUserMasterAllCmp>;

// A user window of a station: the one for all companies or the per-company
// one, on that station's connection.
std::unique_ptr<UserWindow> station(bool perCompany, Connection* cn)
{
    std::unique_ptr<UserWindow> w;
    if (perCompany)
        w = std::make_unique<frmUserMaster>();
    else
        w = std::make_unique<frmUserMasterAllCmp>();
    w->CanAdd = w->CanEdit = w->CanDelete = true;
    w->Cn = cn;
    return w;
}

// A click on the check box of a rights node, as the administrator gives it:
// the rights page brought up by a click on its tab, every branch opened by
// "Expand All". False when the node's state did not change.
bool tick(UserWindow* w, const QString& key)
{
    auto* tab = w->findChild<QTabWidget*>(QStringLiteral("sTab"));
    if (!qotest::showActive(w))
        return false;
    QTest::mouseClick(tab->tabBar(), Qt::LeftButton, {}, tab->tabBar()->tabRect(1).center());
    if (tab->currentIndex() != 1 || !qotest::WindowDriver(w).press("cmdExpand"))
        return false;
    auto* tv = w->findChild<QTreeWidget*>(QStringLiteral("tvRights"));
    QTreeWidgetItem* item = w->rightsTree().node(key);
    if (!item)
        return false;
    tv->scrollToItem(item);
    QStyleOptionViewItem opt;
    opt.initFrom(tv);
    opt.rect = tv->visualItemRect(item);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tv->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tv);
    const Qt::CheckState before = item->checkState(0);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, box.center());
    return item->checkState(0) != before;
}

// The user of that code brought up with "|<" and ">".
bool showUser(UserWindow* w, const QString& code)
{
    qotest::WindowDriver d(w);
    if (!d.press("cmdFirst"))
        return false;
    for (int i = 0; i < 20 && d.read("txtUserCode") != code; ++i)
        if (!d.press("cmdNext"))
            return false;
    return d.read("txtUserCode") == code;
}

// A user's rights of a menu entry as the login's reader gives them: "AED"
// with a dash for each right he lacks.
QString readerRights(int user, int index, int company)
{
    if (!qotest::actAsUser(user))
        return QStringLiteral("no user");
    const UserRights r = contracts::ApplyUserRights(QStringLiteral("mnuMasterMenu"), index, company);
    return QString(r.CanAdd ? 'A' : '-') + (r.CanEdit ? 'E' : '-') + (r.CanDelete ? 'D' : '-');
}
} // namespace

class tst_Users : public QObject {
    Q_OBJECT

private slots:
    void nextCode_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("next");
        QTest::newRow("first user ever") << QList<int>{} << "0001";
        QTest::newRow("after 3 comes 4") << QList<int>{1, 2, 3} << "4";
        QTest::newRow("width grows") << QList<int>{1, 9} << "10";
        QTest::newRow("last id, not count") << QList<int>{1, 12} << "13";
    }
    void nextCode()
    {
        QFETCH(QList<int>, ids);
        QFETCH(QString, next);
        QList<UserRecord> users;
        for (int id : ids) {
            UserRecord u;
            u.userId = id;
            users << u;
        }
        QCOMPARE(nextUserCode(users), next);
    }

    void nodeKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("col");
        QTest::newRow("module") << "12K" << 12 << int(RightCol::Run);
        QTest::newRow("add") << "12AddK" << 12 << int(RightCol::Add);
        QTest::newRow("edit") << "12EditK" << 12 << int(RightCol::Edit);
        QTest::newRow("delete") << "12DelK" << 12 << int(RightCol::Delete);
        QTest::newRow("print") << "42PrintK" << 42 << int(RightCol::Print);
        QTest::newRow("export") << "42ExportK" << 42 << int(RightCol::Export);
    }
    void nodeKeys()
    {
        QFETCH(QString, key);
        QFETCH(int, module);
        QFETCH(int, col);
        const NodeKey k = parseNodeKey(key);
        QCOMPARE(k.moduleId, module);
        QCOMPARE(int(k.col), col);
        QCOMPARE(nodeKey(module, RightCol(col)), key);
    }

    // The tree as the modules give it; the window opens on the last user.
    void loadBuildsTreeAndShowsLastUser()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        QVERIFY(addUser(db.main(), 2, QStringLiteral("clerk"), QStringLiteral("pw2")));
        QVERIFY(db.main().exec(QStringLiteral("INSERT INTO tbUserRights (UserId, ModuleId) VALUES (0, 20)")));
        AllCmp u;
        QCOMPARE(scratchRows(db.main()), 0); // old scratch rows go at load
        QCOMPARE(u.code(), QStringLiteral("2"));
        QCOMPARE(u.box("txtUserName")->text(), QStringLiteral("clerk"));
        QVERIFY(u.box("txtPassword")->text().isEmpty()); // a stored password is never shown
        QCOMPARE(u.w.modeText(), QStringLiteral("null"));
        QTreeWidgetItem* group = u.w.rightsTree().node(nodeKey(kMasterGroup));
        QVERIFY(group && !group->parent());
        QCOMPARE(group->text(0), QStringLiteral("Master"));
        QTreeWidgetItem* party = u.w.rightsTree().node(nodeKey(kPartyMaster));
        QCOMPARE(party->parent(), group);
        QCOMPARE(party->childCount(), 3);
        QCOMPARE(party->child(2)->text(0), QStringLiteral("Delete"));
        QTreeWidgetItem* trip = u.w.rightsTree().node(nodeKey(kTripReport));
        QCOMPARE(trip->childCount(), 2);
        QCOMPARE(trip->child(1)->text(0), QStringLiteral("Export"));
        QVERIFY(!u.w.rightsTree().node(QStringLiteral("1K"))); // the root is not shown
        // no rights row: an all-unchecked tree
        for (const NodeState& s : u.w.rightsTree().states())
            QVERIFY(!s.checked);
        QVERIFY(u.rightsPageShown());
        u.w.moveTo(QStringLiteral("F"));
        QCOMPARE(u.code(), QStringLiteral("1"));
        QVERIFY(!u.rightsPageShown()); // user 1 has every right: no rights page
        u.w.moveTo(QStringLiteral("P"));
        QCOMPARE(u.code(), QStringLiteral("1"));
        u.w.moveTo(QStringLiteral("N"));
        u.w.moveTo(QStringLiteral("N"));
        QCOMPARE(u.code(), QStringLiteral("2"));
    }

    // A new user with rights, saved in one go and read back by the main
    // window's rights.
    void addUserWithRights_data() { QO_ENGINE_DATA(); }
    void addUserWithRights()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        AllCmp u;
        Ui::ScriptedUi ui;
        u.w.cmdAdd_Click();
        QCOMPARE(u.w.modeText(), QStringLiteral("add"));
        QCOMPARE(u.code(), QStringLiteral("2"));
        QVERIFY(u.rightsPageShown());
        QCOMPARE(scratchRows(c), 0); // the rights being edited are the window's own
        QVERIFY(!u.get<QPushButton>("cmdAdd")->isVisibleTo(&u.w));
        QVERIFY(u.get<QPushButton>("cmdSave")->isVisibleTo(&u.w));
        u.type("txtUserName", QStringLiteral("weighman"));
        u.type("txtFullName", QStringLiteral("Weigh Man"));
        u.type("txtPassword", QStringLiteral("s3cret"));
        u.type("txtConfirmPassword", QStringLiteral("s3cret"));
        // a module node gives its state to its rights; a right changes alone
        u.check(nodeKey(kPartyMaster), true);
        QVERIFY(u.checked(nodeKey(kPartyMaster, RightCol::Delete)));
        u.check(nodeKey(kPartyMaster, RightCol::Delete), false);
        QVERIFY(u.checked(nodeKey(kPartyMaster)));
        u.check(nodeKey(kTripReport, RightCol::Print), true);
        u.w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(u.w.modeText(), QStringLiteral("null"));

        const QString stored = storedPassword(c, 2);
        QVERIFY(Secrets::looksHashed(stored));
        QVERIFY(Secrets::verifyPassword(stored, QStringLiteral("s3cret")));
        QCOMPARE(setRightsOf(c, 2), (QStringList{QStringLiteral("20:1110000@0"), QStringLiteral("42:0000010@0")}));
        QCOMPARE(rightsOf(c, 2).size(), moduleCount(c)); // one row per module
        QCOMPARE(scratchRows(c), 0);

        // the main window reads them back, for the user logged in
        QVERIFY(qotest::actAsUser(2));
        QCOMPARE(ls().LoginUserName, QStringLiteral("weighman"));
        UserRights r = contracts::ApplyUserRights(QStringLiteral("mnuMasterMenu"), 0);
        QVERIFY(r.CanAdd && r.CanEdit && !r.CanDelete);
        r = contracts::ApplyUserRights(QStringLiteral("mnuMasterMenu"), 1);
        QVERIFY(!r.CanAdd && !r.CanEdit && !r.CanDelete);

        // the list stands on its first user; the saved user is still shown
        QCOMPARE(u.w.listPosition(), 0);
        QCOMPARE(u.code(), QStringLiteral("2"));
        u.w.moveTo(QStringLiteral("N"));
        QCOMPARE(u.code(), QStringLiteral("2"));
    }

    // After a save the list stands on its first user: Next shows the second.
    void saveLeavesListOnFirstUser()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        for (int id = 2; id <= 4; ++id)
            QVERIFY(addUser(db.main(), id, QStringLiteral("user%1").arg(id), QStringLiteral("pw")));
        AllCmp u;
        Ui::ScriptedUi ui;
        QCOMPARE(u.code(), QStringLiteral("4"));
        u.w.cmdEdit_Click();
        u.type("txtDesignation", QStringLiteral("Supervisor"));
        u.w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(u.code(), QStringLiteral("4"));
        u.w.moveTo(QStringLiteral("N"));
        QCOMPARE(u.code(), QStringLiteral("2"));
    }

    // A name another user has, in any letter case or with blanks around it,
    // is refused; one's own name passes.
    void takenName_data()
    {
        QO_ENGINE_DATA();
    }
    void takenName()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(addUser(c, 2, QStringLiteral("Clerk"), QStringLiteral("pw")));
        AllCmp u;
        Ui::ScriptedUi ui;
        const QString taken = QStringLiteral("This User Name Already Exists. Enter Other User Name");
        for (const QString& name : {QStringLiteral("cLERK"), QStringLiteral(" clerk "), QStringLiteral("ADMIN")}) {
            ui.clear();
            u.w.cmdAdd_Click();
            u.type("txtUserName", name);
            u.type("txtPassword", QStringLiteral("x"));
            u.type("txtConfirmPassword", QStringLiteral("x"));
            u.w.cmdSave_Click();
            QCOMPARE(ui.messages(), QStringList{taken});
            QCOMPARE(ui.last()->title, QStringLiteral("Corvenal - Error"));
            QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);
            QCOMPARE(u.w.modeText(), QStringLiteral("add"));
            QCOMPARE(u.w.focusWidget(), u.box("txtUserName"));
            u.w.cmdCancel_Click();
        }
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbUserAccount")).toInt(), 2);
        QCOMPARE(scratchRows(c), 0);

        // renaming user 2 to user 1's name is refused; to his own in another case passes
        u.w.moveTo(QStringLiteral("L"));
        ui.clear();
        u.w.cmdEdit_Click();
        u.type("txtUserName", QStringLiteral("Admin"));
        u.w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList{taken});
        u.type("txtUserName", QStringLiteral("CLERK"));
        ui.clear();
        u.w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(c.scalar(QStringLiteral("SELECT UserName FROM tbUserAccount WHERE UserId = 2")).toString(),
                 QStringLiteral("CLERK"));
    }

    // A name typed with or without the joiner or direction mark of a
    // stored user's name is his name.
    void takenNameReadsTheSame_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        for (const auto& [name, engine] : qotest::engines()) {
            const QString joined = QString::fromUtf8("\u0AB0\u0ACD\u200D\u0AAE\u0AC7\u0AB6");
            QTest::addRow("a joiner %s", name) << int(engine) << joined << joined;
            QTest::addRow("the joiner left out %s", name)
                << int(engine) << joined << QString::fromUtf8("\u0AB0\u0ACD\u0AAE\u0AC7\u0AB6");
            QTest::addRow("a direction mark added %s", name)
                << int(engine) << QStringLiteral("Ramesh") << QString::fromUtf8("RAMESH\u200F");
        }
    }
    void takenNameReadsTheSame()
    {
        QFETCH(int, engine);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        qotest::TestDb db{qotest::Engine(engine)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        QVERIFY(addUser(c, 2, stored, QStringLiteral("pw")));
        AllCmp u;
        Ui::ScriptedUi ui;
        u.w.cmdAdd_Click();
        QVERIFY(qotest::WindowDriver::fill(u.box("txtUserName"), typed));
        QVERIFY(qotest::WindowDriver::fill(u.box("txtPassword"), QStringLiteral("x")));
        QVERIFY(qotest::WindowDriver::fill(u.box("txtConfirmPassword"), QStringLiteral("x")));
        u.w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList{QStringLiteral("This User Name Already Exists. Enter Other User Name")});
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbUserAccount")).toInt(), 2);
    }

    void saveChecks_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank name") << true << "  " << "x" << "x" << "User Name can't be blank"
                                    << "Invalid User Name" << "txtUserName";
        QTest::newRow("blank password on add") << true << "new" << "" << "" << "Password can't be blank"
                                               << "Invalid Password" << "txtPassword";
        QTest::newRow("mismatch") << true << "new" << "x" << "y"
                                  << "Password and ConfirmPassword Doesn't Match. Enter Valid Password"
                                  << "Corvenal - Error" << "txtConfirmPassword";
        QTest::newRow("mismatch on edit") << false << "clerk" << "" << "y"
                                          << "Password and ConfirmPassword Doesn't Match. Enter Valid Password"
                                          << "Corvenal - Error" << "txtConfirmPassword";
    }
    void saveChecks()
    {
        QFETCH(bool, adding);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        qotest::TestDb db;
        QVERIFY(db.ok());
        QVERIFY(addUser(db.main(), 2, QStringLiteral("clerk"), QStringLiteral("pw")));
        const QString before = storedPassword(db.main(), 2);
        AllCmp u;
        Ui::ScriptedUi ui;
        adding ? u.w.cmdAdd_Click() : u.w.cmdEdit_Click();
        u.type("txtUserName", name);
        u.type("txtPassword", password);
        u.type("txtConfirmPassword", confirm);
        u.w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList{message});
        QCOMPARE(ui.last()->title, title);
        QCOMPARE(u.w.focusWidget()->objectName(), focus);
        QCOMPARE(u.w.modeText(), adding ? QStringLiteral("add") : QStringLiteral("edit"));
        QCOMPARE(db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM tbUserAccount")).toInt(), 2);
        QCOMPARE(storedPassword(db.main(), 2), before);
    }

    // An edit that leaves the password box blank keeps the stored hash; a
    // typed one replaces it.
    void editPassword()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        Connection& c = db.main();
        QVERIFY(addUser(c, 2, QStringLiteral("clerk"), QStringLiteral("old")));
        const QString before = storedPassword(c, 2);
        AllCmp u;
        Ui::ScriptedUi ui;
        u.w.cmdEdit_Click();
        u.type("txtFullName", QStringLiteral("Clerk Two"));
        u.w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(storedPassword(c, 2), before);
        u.w.cmdEdit_Click();
        u.type("txtPassword", QStringLiteral("new"));
        u.type("txtConfirmPassword", QStringLiteral("new"));
        u.w.cmdSave_Click();
        QVERIFY(Secrets::verifyPassword(storedPassword(c, 2), QStringLiteral("new")));
        QVERIFY(u.box("txtPassword")->text().isEmpty());
    }

    // Editing and saving without touching the tree keeps every right,
    // View, Print and Export included, also where the tree has no node.
    void editKeepsRights_data() { QO_ENGINE_DATA(); }
    void editKeepsRights()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(addUser(c, 2, QStringLiteral("clerk"), QStringLiteral("pw")));
        QVERIFY(addRights(c, 2, kPartyMaster, {1, 1, 0, 1, 1, 0, 0}));
        QVERIFY(addRights(c, 2, kItemMaster, {0, 0, 1, 0, 0, 1, 1})); // print/export without nodes
        QVERIFY(addRights(c, 2, kTripReport, {1, 0, 0, 0, 1, 1, 0}));
        QVERIFY(addRights(c, 2, kMasterGroup, {1, 0, 0, 0, 0, 0, 0}));
        const QStringList before = setRightsOf(c, 2);
        AllCmp u;
        Ui::ScriptedUi ui;
        QVERIFY(u.checked(nodeKey(kPartyMaster)));
        QVERIFY(u.checked(nodeKey(kPartyMaster, RightCol::Add)));
        QVERIFY(!u.checked(nodeKey(kPartyMaster, RightCol::Edit)));
        QVERIFY(u.checked(nodeKey(kTripReport, RightCol::Print)));
        u.w.cmdEdit_Click();
        QCOMPARE(u.w.modeText(), QStringLiteral("edit"));
        u.w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(setRightsOf(c, 2), before);
        QCOMPARE(scratchRows(c), 0);
        ls().LoginUserId = 2;
        ls().LoginUserName = QStringLiteral("clerk");
        const UserRights r = contracts::ApplyUserRights(QStringLiteral("mnuMasterMenu"), 0);
        QVERIFY(r.CanAdd && !r.CanEdit && r.CanDelete);
    }

    // Group nodes give their state to their modules only; Select and
    // UnSelect All work outside browse mode only; in browse mode a press on
    // the tree warns and a check does not stick.
    void treeActions()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        QVERIFY(addUser(db.main(), 2, QStringLiteral("clerk"), QStringLiteral("pw")));
        AllCmp u;
        Ui::ScriptedUi ui;
        u.get<QPushButton>("cmdSelect")->click();
        QVERIFY(!u.checked(nodeKey(kPartyMaster)));
        u.check(nodeKey(kPartyMaster), true);
        QVERIFY(!u.checked(nodeKey(kPartyMaster))); // browse: not taken
        QTreeWidget* tv = u.get<QTreeWidget>("tvRights");
        QTest::mousePress(tv->viewport(), Qt::LeftButton);
        QCOMPARE(ui.messages(),
                 QStringList{"You cannot Edit in Normal Mode. If you want to Edit Rights then Please Click on Edit"});
        QCOMPARE(ui.last()->title, QStringLiteral("Corvenal - Error"));

        u.w.cmdEdit_Click();
        u.check(nodeKey(kMasterGroup), true);
        QVERIFY(u.checked(nodeKey(kPartyMaster)));
        QVERIFY(u.checked(nodeKey(kItemMaster)));
        QVERIFY(!u.checked(nodeKey(kPartyMaster, RightCol::Add)));
        QVERIFY(!u.checked(nodeKey(kTripReport))); // another group
        u.get<QPushButton>("cmdSelect")->click();
        for (const NodeState& s : u.w.rightsTree().states())
            QVERIFY(s.checked);
        u.get<QPushButton>("cmdUnSelect")->click();
        for (const NodeState& s : u.w.rightsTree().states())
            QVERIFY(!s.checked);
        u.get<QPushButton>("cmdExpand")->click();
        QVERIFY(u.w.rightsTree().node(nodeKey(kPartyMaster))->isExpanded());
        u.get<QPushButton>("cmdCollapse")->click();
        QVERIFY(!u.w.rightsTree().node(nodeKey(kPartyMaster))->isExpanded());

        // Cancel throws the scratch rows away and shows the stored state again
        u.check(nodeKey(kPartyMaster), true);
        u.w.cmdCancel_Click();
        QCOMPARE(scratchRows(db.main()), 0);
        QVERIFY(!u.checked(nodeKey(kPartyMaster)));
        QCOMPARE(setRightsOf(db.main(), 2), QStringList());
    }

    // User 1: no rights page, no rights rows written or removed, no delete.
    void defaultUser()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        Connection& c = db.main();
        QVERIFY(addRights(c, 1, kPartyMaster, {1, 0, 0, 0, 0, 0, 0}));
        AllCmp u;
        Ui::ScriptedUi ui;
        QCOMPARE(u.code(), QStringLiteral("1"));
        QVERIFY(!u.rightsPageShown());
        u.w.cmdDelete_Click();
        QCOMPARE(ui.messages(), QStringList{"You Cannot Delete this User. It is Default User"});
        ui.clear();
        u.w.cmdEdit_Click();
        QCOMPARE(scratchRows(c), 0);
        u.type("txtDesignation", QStringLiteral("Owner"));
        u.w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(rightsOf(c, 1), QStringList{"20:1000000@0"});
        QCOMPARE(c.scalar(QStringLiteral("SELECT Designation FROM tbUserAccount WHERE UserId = 1")).toString(),
                 QStringLiteral("Owner"));
        QVERIFY(Secrets::verifyPassword(storedPassword(c, 1), QStringLiteral("secret")));
    }

    // Delete asks; Yes removes the user and his rights together.
    void deleteUser_data() { QO_ENGINE_DATA(); }
    void deleteUser()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(addUser(c, 2, QStringLiteral("clerk"), QStringLiteral("pw")));
        QVERIFY(addUser(c, 3, QStringLiteral("driver"), QStringLiteral("pw")));
        QVERIFY(addRights(c, 3, kPartyMaster, {1, 1, 1, 1, 0, 0, 0}));
        AllCmp u;
        Ui::ScriptedUi ui;
        ui.answer(Ui::Answer::No);
        u.w.cmdDelete_Click();
        QCOMPARE(ui.last()->text, QStringLiteral("Are you Sure you want to Delete this Record"));
        QCOMPARE(ui.last()->title, QStringLiteral("Carefull!!"));
        QCOMPARE(ui.last()->buttons, Ui::Buttons::YesNo);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbUserAccount")).toInt(), 3);
        ui.answer(Ui::Answer::Yes);
        u.w.cmdDelete_Click();
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbUserAccount WHERE UserId = 3")).toInt(), 0);
        QCOMPARE(rightsOf(c, 3), QStringList());
        QCOMPARE(u.code(), QStringLiteral("1")); // the first user of the list read again
        QCOMPARE(u.w.users().size(), 2);
    }

    // A user added while another is shown takes over his five check boxes and
    // his delete password unless changed.
    void addTakesOverFlags()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        Connection& c = db.main();
        QVERIFY(addUser(c, 2, QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("del2")));
        AllCmp u;
        Ui::ScriptedUi ui;
        QVERIFY(u.box("txtDelPass")->text().isEmpty());
        QVERIFY(u.get<QCheckBox>("chkShowRate")->isChecked());
        QVERIFY(u.get<QCheckBox>("chkChangeRate")->isChecked());
        u.w.cmdAdd_Click();
        u.type("txtUserName", QStringLiteral("second"));
        u.type("txtPassword", QStringLiteral("p"));
        u.type("txtConfirmPassword", QStringLiteral("p"));
        u.w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList());
        QSqlQuery q = c.query(QStringLiteral("SELECT ShowOpBal, ChangeRate, ChangeWeight, UserDelPW, ExpBill FROM "
                                             "tbUserAccount WHERE UserId = 3"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toInt(), 0);
        QVERIFY(Secrets::verifyPassword(q.value(3).toString(), QStringLiteral("del2")));
        QCOMPARE(q.value(4).toInt(), 0);

        // a typed delete password is stored hashed
        u.w.moveTo(QStringLiteral("L"));
        u.w.cmdEdit_Click();
        u.type("txtDelPass", QStringLiteral("mine"));
        u.w.cmdSave_Click();
        const QString del = c.scalar(QStringLiteral("SELECT UserDelPW FROM tbUserAccount WHERE UserId = 3")).toString();
        QVERIFY(Secrets::verifyPassword(del, QStringLiteral("mine")));
    }

    // Saving the logged-in user refreshes his name and flags in the login
    // state and the main window's user panel.
    void savingLoggedInUserRefreshesLoginState()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        QVERIFY(addUser(db.main(), 2, QStringLiteral("clerk"), QStringLiteral("pw")));
        ls().LoginUserId = 2;
        ls().LoginUserName = QStringLiteral("clerk");
        frmMain m;
        m.quitOnExit = false;
        frmUserMasterAllCmp w(&m);
        w.CanEdit = true;
        w.load();
        Ui::ScriptedUi ui;
        w.cmdEdit_Click();
        w.findChild<QLineEdit*>(QStringLiteral("txtUserName"))->setText(QStringLiteral("chief"));
        w.findChild<QCheckBox*>(QStringLiteral("chkChangeWeight"))->setChecked(true);
        w.cmdSave_Click();
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(ls().LoginUserName, QStringLiteral("chief"));
        QVERIFY(ls().CanChangeWeight);
        QCOMPARE(m.panel(4)->text(), QStringLiteral("User : chief"));
    }

    // The company menu opens the window modeless with the user's rights.
    void openedFromMenu()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        registerAdminWindows();
        frmMain m;
        m.quitOnExit = false;
        m.findChild<QAction*>(QStringLiteral("mnuComp_1"))->trigger();
        auto* w = m.findChild<frmUserMasterAllCmp*>();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QVERIFY(w->CanAdd && w->CanEdit && w->CanDelete);
        QCOMPARE(w->Module_Id, 11);
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("cmdAdd"))->isEnabled());
        w->close();
        WindowRegistry::clear();
    }

    // Editing writes nothing shared before the save; Esc closes the window
    // and the stored rights stay as they were.
    void escapeClosesWithoutWriting()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        QVERIFY(addUser(db.main(), 2, QStringLiteral("clerk"), QStringLiteral("pw")));
        QVERIFY(addRights(db.main(), 2, kPartyMaster, {1, 1, 0, 0, 0, 0, 0}));
        auto* w = new frmUserMasterAllCmp;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<frmUserMasterAllCmp> guard(w);
        w->CanEdit = true;
        QVERIFY(qotest::showActive(w));
        QVERIFY(qotest::WindowDriver(w).press("cmdEdit"));
        QVERIFY(tick(w, nodeKey(kItemMaster)));
        QCOMPARE(scratchRows(db.main()), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(scratchRows(db.main()), 0);
        QCOMPARE(setRightsOf(db.main(), 2), QStringList{"20:1100000@0"});
    }

    // The rights buttons follow the opener's rights once, at load.
    void rightsButtons()
    {
        qotest::TestDb db;
        QVERIFY(db.ok());
        frmUserMasterAllCmp w;
        w.setProperty("CanAdd", true);
        w.setProperty("CanEdit", false);
        w.setProperty("CanDelete", false);
        w.load();
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("cmdAdd"))->isEnabled());
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("cmdEdit"))->isEnabled());
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("cmdDelete"))->isEnabled());
    }

    // The per-company twin: rights per company, its own fields, Esc kept.
    void perCompanyTwin_data() { QO_ENGINE_DATA(); }
    void perCompanyTwin()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("INSERT INTO CompanyMast (ccode, cname) VALUES (2, 'Another Quarry')")));
        QVERIFY(addUser(c, 2, QStringLiteral("clerk"), QStringLiteral("pw")));
        QVERIFY(addRights(c, 2, kItemMaster, {1, 1, 0, 0, 1, 0, 0}, 1));
        Win<frmUserMaster> u;
        Ui::ScriptedUi ui;
        auto* cmb = u.get<QComboBox>("cmbCompany");
        QCOMPARE(cmb->count(), 2);
        QCOMPARE(cmb->itemText(0), QStringLiteral("Another Quarry"));
        QCOMPARE(u.box("txtCName")->text(), QStringLiteral("Another Quarry"));
        QVERIFY(!u.checked(nodeKey(kItemMaster))); // no rights in company 2
        cmb->setCurrentIndex(1);
        u.w.chooseCompany();
        QCOMPARE(u.box("txtCName")->text(), QStringLiteral("Test Stone Crusher"));
        QVERIFY(u.checked(nodeKey(kItemMaster, RightCol::Add)));

        u.w.cmdEdit_Click();
        QCOMPARE(u.box("txtCName")->text(), QStringLiteral("Another Quarry"));
        u.check(nodeKey(kPartyMaster), true); // company 2
        cmb->setEditText(QStringLiteral("Nowhere"));
        u.w.chooseCompany();
        QCOMPARE(ui.messages(), QStringList{"Please Select Valid Company"});
        cmb->setCurrentIndex(1);
        u.w.chooseCompany();
        QVERIFY(u.checked(nodeKey(kItemMaster))); // company 1 from the scratch rows
        QVERIFY(!u.checked(nodeKey(kPartyMaster)));
        u.check(nodeKey(kItemMaster, RightCol::Edit), true);
        u.type("txtValue", QStringLiteral("12.5"));
        u.w.cmdSave_Click();
        QCOMPARE(ui.messages().size(), 1);
        QCOMPARE(setRightsOf(c, 2), (QStringList{"20:1111000@2", "21:1110100@1"}));
        QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM tbUserAccount WHERE UserId = 2")
                              .arg(c.dialect().ident(QStringLiteral("Value"))))
                     .toDouble(),
                 12.5);
        QCOMPARE(scratchRows(c), 0);
        // the list is not read again: the edited user stays current
        QCOMPARE(u.code(), QStringLiteral("2"));
        QCOMPARE(u.w.listPosition(), 1);
        // Esc does not close this window
        u.w.show();
        QTest::keyClick(&u.w, Qt::Key_Escape);
        QVERIFY(u.w.isVisible());
    }

    // Two stations, each with a user window on its own connection to one
    // main database. Editing two users at once, each save gives its user
    // exactly the rights its window showed ticked (a row of user 0 that an
    // older version writes meanwhile goes to no one). Editing one user at
    // once, the second save is refused and shows the first's; made again
    // there, it is saved over the first's.
    void twoStations_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<bool>("perCompany");
        for (const qotest::Engine e : {qotest::Engine::SQLite, qotest::Engine::PostgreSQL}) {
            if (e == qotest::Engine::PostgreSQL && !qotest::pgAvailable())
                continue;
            for (const bool perCompany : {false, true})
                QTest::addRow("%s, %s", qPrintable(qotest::engineName(e)), perCompany ? "per company" : "all companies")
                    << int(e) << perCompany;
        }
    }
    void twoStations()
    {
        QO_ENGINE_DB(db);
        QFETCH(bool, perCompany);
        Connection& c = db.main();
        const int co = perCompany ? 1 : 0;      // the rows' company
        const int readCo = perCompany ? 1 : -1; // the rows the reader takes
        const QString rows = QStringLiteral("@%1").arg(co);
        QVERIFY(addUser(c, 2, QStringLiteral("clerk"), QStringLiteral("pw")));
        QVERIFY(addUser(c, 3, QStringLiteral("driver"), QStringLiteral("pw")));
        QVERIFY(addRights(c, 2, kPartyMaster, {1, 1, 0, 0, 0, 0, 0}, co));
        auto second = db.openSecond();
        QVERIFY(second && second->isOpen());
        Ui::ScriptedUi ui;
        const auto a = station(perCompany, nullptr);
        const auto b = station(perCompany, second.get());
        qotest::WindowDriver da(a.get()), dbB(b.get());

        // Two users at once.
        QVERIFY(showUser(a.get(), QStringLiteral("2")));
        QVERIFY(da.press("cmdEdit"));
        QVERIFY(tick(a.get(), nodeKey(kItemMaster)));
        QVERIFY(showUser(b.get(), QStringLiteral("3")));
        QVERIFY(dbB.press("cmdEdit"));
        QVERIFY(tick(b.get(), nodeKey(kPartyMaster, RightCol::Delete)));
        QVERIFY(
            second->exec(QStringLiteral("INSERT INTO tbUserRights (UserId, ModuleId, Run, CoCode) VALUES (0, ?, 1, ?)"),
                         {kTripReport, co}));
        QVERIFY(da.press("cmdSave"));
        QVERIFY(dbB.press("cmdSave"));
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(setRightsOf(c, 2), (QStringList{"20:1100000" + rows, "21:1111000" + rows}));
        QCOMPARE(setRightsOf(c, 3), QStringList{"20:0001000" + rows});
        QCOMPARE(readerRights(2, 0, readCo), QStringLiteral("A--"));
        QCOMPARE(readerRights(2, 1, readCo), QStringLiteral("AED"));
        QCOMPARE(readerRights(3, 0, readCo), QStringLiteral("--D"));

        // One user at once: both show user 2 and edit him.
        QVERIFY(showUser(b.get(), QStringLiteral("2")));
        QVERIFY(da.press("cmdEdit"));
        QVERIFY(tick(a.get(), nodeKey(kPartyMaster, RightCol::Add)));
        QVERIFY(dbB.press("cmdEdit"));
        QVERIFY(tick(b.get(), nodeKey(kTripReport, RightCol::Print)));
        QVERIFY(da.press("cmdSave"));
        QCOMPARE(ui.messages(), QStringList());
        QVERIFY(dbB.press("cmdSave"));
        QCOMPARE(ui.messages(), QStringList{ShownRecord::changedMessage()});
        QCOMPARE(ui.last()->title, QStringLiteral("Record Changed"));
        QCOMPARE(b->modeText(), QStringLiteral("null"));
        QCOMPARE(b->rightsTree().node(nodeKey(kPartyMaster, RightCol::Add))->checkState(0), Qt::Unchecked);
        QCOMPARE(b->rightsTree().node(nodeKey(kTripReport, RightCol::Print))->checkState(0), Qt::Unchecked);
        QCOMPARE(setRightsOf(c, 2), (QStringList{"20:1000000" + rows, "21:1111000" + rows}));
        QCOMPARE(readerRights(2, 0, readCo), QStringLiteral("---"));

        // Made again over the first's, and saved.
        ui.clear();
        QVERIFY(dbB.press("cmdEdit"));
        QVERIFY(tick(b.get(), nodeKey(kTripReport, RightCol::Print)));
        QVERIFY(dbB.press("cmdSave"));
        QCOMPARE(ui.messages(), QStringList());
        QCOMPARE(setRightsOf(c, 2), (QStringList{"20:1000000" + rows, "21:1111000" + rows, "42:0000010" + rows}));
        QCOMPARE(readerRights(2, 1, readCo), QStringLiteral("AED"));
        QCOMPARE(scratchRows(c), 1); // an older version's row, given to no one
    }

    // Two stations giving one new name at the same moment: both pass the
    // window's look for the name, and the saves take turns, so one user is
    // made and the other station is told the name exists.
    void oneNameAtOneMoment_data() { QO_ENGINE_DATA(); }
    void oneNameAtOneMoment()
    {
        QO_ENGINE_DB(db);
        const ConnectionParams params = GetConnectionParams(db.dbName());
        constexpr int rounds = 8;
        for (int round = 0; round < rounds; ++round) {
            const QString name = QStringLiteral("Ravi %1").arg(round);
            std::latch looked(2);
            SaveOutcome outcomes[2];
            QString errors[2];
            qotest::runStations(2, [&](int n) {
                Connection c; // each station's own connection, made in its own thread
                bool failed = !c.open(params);
                const bool taken = !failed && nameTaken(c, n == 0 ? name : name.toUpper() + ' ', &failed);
                looked.arrive_and_wait();
                if (failed || taken) {
                    errors[n] = failed ? c.errorText() : QStringLiteral("taken before the save");
                    return;
                }
                UserSave s;
                s.adding = true;
                s.userName = n == 0 ? name : name.toUpper() + ' ';
                s.passwordHash = QStringLiteral("x");
                outcomes[n] = saveUser(c, s);
                if (!outcomes[n].ok && !outcomes[n].nameTaken)
                    errors[n] = outcomes[n].error.desc;
            });
            QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable(errors[0] + errors[1]));
            QCOMPARE(int(outcomes[0].ok) + int(outcomes[1].ok), 1);
            QVERIFY(outcomes[0].nameTaken != outcomes[1].nameTaken);
            QCOMPARE(db.main().scalar(QStringLiteral("SELECT COUNT(*) FROM tbUserAccount WHERE UPPER(TRIM(UserName)) = ?"),
                                      {name.toUpper()})
                         .toInt(),
                     1);
        }
    }

    // "&Special Discount " marks its access key: Alt+S goes to the discount.
    void discountAccessKey()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Win<frmUserMaster> u;
        u.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&u.w));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), u.box("txtValue"));
    }
};

QTEST_MAIN(tst_Users)
#include "tst_users.moc"
