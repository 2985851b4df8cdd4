/*
 * Builds the main window from tables of menu and toolbar entries and carries out the entry chosen.
 * Each action or button keeps a copy of its entry and hands it to RunEntry, which switches on the
 * entry's action and passes most windows on to OpenWindow. Modeless windows are remembered in
 * m_open under their upper-cased names, so a second request finds the first window. The login
 * state supplies the captions, the company and the online flag. The Exit entry and the window's
 * close button both go through AskExit.
 */
#include "frmMain.h"

#include "core/contracts/CompanyRequest.h"
#include "core/contracts/Contract.h"
#include "core/contracts/SlipPrintRequest.h"
#include "core/contracts/WindowRights.h"

#include "StatusPanels.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/SlipPrintRequest.h"
#include "core/entry/DbErrors.h"
#include "core/routines/DataChecks.h"
#include "core/routines/Dates.h"
#include "core/work/LongWork.h"
#include "core/work/WorkEnd.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/ProgramIcon.h"
#include "platform/Ui.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Ui::programTitle());
    setWindowIcon(ProgramIcon::icon());
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIForm"));
    m_mdi->setBackground(Qt::white);
    setCentralWidget(m_mdi);
    buildMenus();
    buildToolbar();
    buildStatusBar();
}

// The program's end has stopped the works of its windows before its event
// loop returned (work::endProgram); should one still run (a test, a tool),
// it stops now, without a window, before the windows go, so that what a
// window writes as it goes waits for none of them.
frmMain::~frmMain() { work::LongWork::stopAll(this); }

QLabel* frmMain::panel(int n) const
{
    // Panels count from 1 while the vector counts from 0: panel(1) is m_panels[0], and 0 or 8
    // gives null.
    return n >= 1 && n <= int(m_panels.size()) ? m_panels.at(n - 1) : nullptr;
}

void frmMain::buildStatusBar()
{
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("stbMain"));
    QFont f(QStringLiteral("Trebuchet MS"));
    sb->setFont(f);
    // The shares add up to 8, so the first panel takes half of the width to be shared out. The
    // last three have a stretch of 0 and keep to their own size.
    const int stretch[7] = {4, 1, 1, 2, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        m_panels.push_back(StatusPanels::addPanel(sb, QStringLiteral("stbPanel%1").arg(i + 1), stretch[i]));
    // These are vector positions: panels 2 and 3 are the date and time, 5 to 7 the keys. Panels 1
    // and 4 are left to ShowLoginValues. The loop must come first, because the StatusPanels
    // constructor writes to its labels at once. As a child of this window the object is deleted
    // with it.
    new StatusPanels({m_panels[1], m_panels[2], m_panels[4], m_panels[5], m_panels[6]}, this);
}

// Indexes m_panels without a check, which holds because the constructor has added all seven.
// Company 3 named "ABC" in year "2024-25" gives the caption "ABC - (2024-25)" and the first panel
// "3. ABC - (2024-25)".
void frmMain::ShowLoginValues()
{
    const LoginState& s = ls();
    setWindowTitle(s.CompanyName + QStringLiteral(" - (") + s.CurrentFinYear + QLatin1Char(')'));
    m_panels[0]->setText(QString::number(s.CompanyCode) + QStringLiteral(". ") + s.CompanyName + QStringLiteral(" - (")
                         + s.CurrentFinYear + QLatin1Char(')'));
    m_panels[3]->setText(QStringLiteral("User : ") + s.LoginUserName);
}

bool frmMain::event(QEvent* e)
{
    // Activation writes the caption again, so a company or year changed meanwhile in the login
    // state shows without a call to ShowLoginValues. With company code 0 the caption is left as it
    // stands. The event still goes to the base class, which needs it.
    if (e->type() == QEvent::WindowActivate && ls().CompanyCode != 0)
        setWindowTitle(ls().CompanyName + QStringLiteral(" - (") + ls().CurrentFinYear + QLatin1Char(')'));
    return QMainWindow::event(e);
}

// Adds the entries to the menu in order and calls itself for submenus, so the tables may nest but
// no submenu may contain itself, or the recursion would not end. Entries and separators are named
// from their array and index: array "mnuX" with index 3 gives "mnuX_3".
void frmMain::fillMenu(QMenu* menu, const std::vector<MenuEntry>& entries)
{
    for (const MenuEntry& e : entries) {
        if (QLatin1String(e.caption) == QLatin1String("-")) {
            menu->addSeparator()->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(e.array)).arg(e.index));
            continue;
        }
        if (e.action == MenuAction::Submenu) {
            QMenu* sub = menu->addMenu(QString::fromUtf8(e.caption));
            sub->setObjectName(QLatin1String(e.target));
            // A submenu's entries are found by comparing its target with the array name of each
            // list. The search goes on after a match, so two lists of the same name would both be
            // added; with no match the submenu stays empty.
            for (const Submenu& s : subMenus())
                if (qstrcmp(s.array, e.target) == 0)
                    fillMenu(sub, s.entries);
            continue;
        }
        QAction* a = menu->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(e.array)).arg(e.index));
        if (e.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (e.shortcut)
            a->setShortcut(QKeySequence(QLatin1String(e.shortcut)));
        const MenuEntry copy = e;
        connect(a, &QAction::triggered, this, [this, copy] {
            // Qt flips a checkable action before it emits triggered, so the click has just cleared
            // the mark. Setting it again emits toggled but not triggered, so the entry does not
            // run twice.
            if (copy.checked) {
                // the check mark stays as designed
                if (auto* act = qobject_cast<QAction*>(sender()))
                    act->setChecked(true);
            }
            RunEntry(copy);
        });
    }
}

void frmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    for (const TopMenu& t : mainMenus()) {
        // A top entry with this action becomes a plain item on the bar that acts when clicked,
        // with no menu under it.
        if (t.action == MenuAction::StartConnection) {
            QAction* a = bar->addAction(QString::fromUtf8(t.caption));
            a->setObjectName(QStringLiteral("frmMainMenu_%1").arg(t.index));
            connect(a, &QAction::triggered, this, &frmMain::StartConnection);
            continue;
        }
        QMenu* m = bar->addMenu(QString::fromUtf8(t.caption));
        m->setObjectName(QStringLiteral("frmMainMenu_%1").arg(t.index));
        fillMenu(m, t.entries);
    }
}

void frmMain::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setMovable(false);
    int n = 0;
    for (const ToolButton& b : toolButtons()) {
        ++n;
        auto* btn = new QToolButton(m_toolbar);
        btn->setObjectName(QStringLiteral("Toolbar1_%1").arg(n));
        btn->setText(QString::fromUtf8(b.caption));
        btn->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        const MenuEntry click = b.click;
        connect(btn, &QToolButton::clicked, this, [this, click] { RunEntry(click); });
        if (!b.menu.empty()) {
            auto* menu = new QMenu(btn);
            menu->setObjectName(QStringLiteral("Toolbar1_%1_menu").arg(n));
            // Separators are counted too, so the name gives the place in the table: "Toolbar1_2_4"
            // is the fourth entry of the second button's menu even when the third is a separator.
            int i = 0;
            for (const MenuEntry& e : b.menu) {
                ++i;
                if (QLatin1String(e.caption) == QLatin1String("-")) {
                    menu->addSeparator();
                    continue;
                }
                QAction* a = menu->addAction(QString::fromUtf8(e.caption));
                a->setObjectName(QStringLiteral("Toolbar1_%1_%2").arg(n).arg(i));
                const MenuEntry copy = e;
                connect(a, &QAction::triggered, this, [this, copy] { RunEntry(copy); });
            }
            // setMenu does not take ownership; the menu goes with the button because the button is
            // its parent. In this popup mode only the arrow opens the menu, while a click on the
            // button itself runs b.click.
            btn->setMenu(menu);
            btn->setPopupMode(QToolButton::MenuButtonPopup);
        }
        m_toolbar->addWidget(btn);
    }
}

// Finds or creates the window, sets its rights as properties, and only then shows it, so the
// rights are there when it appears. Null comes back both when no window of that name can be
// created and when a modal one has finished.
QWidget* frmMain::OpenWindow(const QString& name, bool modal, const QString& rightsMenu, int rightsIndex,
                             const QString& rightsWindow)
{
    // A modeless window already open is given its rights again and brought to the front.
    QPointer<QWidget> existing = m_open.value(name.toUpper());
    // The QPointer turns null once the window is deleted, so an entry left in m_open by a closed
    // window counts as not open and is replaced by the insert below.
    QWidget* w = existing;
    if (!w) {
        w = WindowRegistry::create(name, modal ? this : nullptr);
        if (!w)
            return nullptr;
    }
    // The default index of -1 leaves the rights properties untouched; 0 is a real index. The
    // rights are looked up under rightsWindow when given, otherwise under the window's own name.
    if (rightsIndex >= 0) {
        const contracts::OpenRecordRequest r =
            contracts::rightsOfMenuEntry(rightsMenu, rightsIndex, rightsWindow.isEmpty() ? name : rightsWindow);
        w->setProperty("Module_Id", r.moduleId);
        w->setProperty("CanAdd", r.rights.CanAdd);
        w->setProperty("CanEdit", r.rights.CanEdit);
        w->setProperty("CanDelete", r.rights.CanDelete);
    }
    if (modal) {
        contracts::runModal(w);
        return nullptr;
    }
    if (existing) {
        contracts::bringToFront(w);
        return w;
    }
    // Closing deletes the window, which is what clears its pointer in m_open. It is entered there
    // before it is placed, so a request for the same name arriving while it is being shown finds
    // it.
    w->setAttribute(Qt::WA_DeleteOnClose);
    m_open.insert(name.toUpper(), w);
    contracts::placeModeless(w, this);
    return w;
}

void frmMain::closeAllChildren(QWidget* keep)
{
    // The creation order is walked backwards. A subwindow wraps the window it shows, so `keep` is
    // recognised by the subwindow being its ancestor.
    const QList<QMdiSubWindow*> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (auto it = subs.crbegin(); it != subs.crend(); ++it)
        if (*it && !(keep && (*it)->isAncestorOf(keep)))
            (*it)->close();
    // The second pass closes modeless windows that stand on their own; one inside a subwindow is
    // not a window to Qt and belongs to the pass above. values() gives a copy, so m_open may
    // change meanwhile, and a window deleted along with another shows up as null.
    const QList<QPointer<QWidget>> open = m_open.values();
    for (const QPointer<QWidget>& w : open)
        if (w && w != keep && w->isWindow() && !(keep && w->isAncestorOf(keep)))
            w->close();
}

// Only an entry that opens a modeless window gives a window back; every other action returns null.
QWidget* frmMain::RunEntry(const MenuEntry& e)
{
    const QString target = e.target ? QString::fromUtf8(e.target) : QString();
    switch (e.action) {
    case MenuAction::OpenRights:
        return OpenWindow(target, e.modal, QString::fromUtf8(e.array), e.index,
                          e.rightsWindow ? QString::fromUtf8(e.rightsWindow) : QString());
    case MenuAction::Open:
        // This window needs the current company's name and code handed to it, so it goes through
        // showModal with a request instead of OpenWindow.
        if (target == QLatin1String("frmNewYear")) {
            contracts::showModal(target, contracts::CompanyRequest{ls().CompanyName, ls().CompanyCode}, this);
            return nullptr;
        }
        return OpenWindow(target, e.modal);
    case MenuAction::InvoicePrint: {
        CheckInternetConnection();
        // The flag is read after the connection check has run; while it is false no print window
        // is shown.
        if (!ls().IsOnline)
            return nullptr;
        SlipPrintRequest r;
        r.PrintingName = r.FileName = r.xDbc = QStringLiteral("SALE");
        r.BillType = QStringLiteral("SALES");
        r.BillDate = FirstDayOfMonth(QDate::currentDate());
        showPrintDialog(this, target, r);
        return nullptr;
    }
    case MenuAction::Calculator: startProgram("Calculator"); return nullptr;
    case MenuAction::TeamViewer: startProgram("TeamViewer"); return nullptr;
    case MenuAction::DeleteReportDesign: DeleteReportDesign(); return nullptr;
    case MenuAction::StartConnection: StartConnection(); return nullptr;
    case MenuAction::Exit: AskExit(); return nullptr;
    case MenuAction::None:
    case MenuAction::Submenu: break;
    }
    return nullptr;
}

void frmMain::startProgram(const char* key)
{
    // The command comes from the settings; none configured, or one that fails
    // to start, does nothing.
    const QString cmd = AppEnv::registry()->value(QStringLiteral("Programs/") + QLatin1String(key)).toString().trimmed();
    if (cmd.isEmpty())
        return;
    // Quotes keep a path with spaces together: "/opt/my app/run" -a, with the path quoted as here,
    // gives the program /opt/my app/run and the argument -a. A command of only two quotes is not
    // empty but splits into no parts, and takeFirst needs one.
    QStringList parts = QProcess::splitCommand(cmd);
    if (parts.isEmpty())
        return;
    const QString program = parts.takeFirst();
    QProcess::startDetached(program, parts, AppEnv::home());
}

void frmMain::DeleteReportDesign()
{
    Connection& cn = CnYear();
    // There is no condition, so every row of the table goes, and no question is asked first.
    if (!cn.exec(QStringLiteral("DELETE FROM tbReportDesign"))) {
        // Nothing was deleted: the clerk is told why, never "Deleted".
        const entry::ErrNumDesc e = entry::errNumFor(cn);
        Ui::MsgBox(entry::errorMessage(e.num, e.desc), Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Error"));
        return;
    }
    Ui::MsgBox(QStringLiteral("Deleted"));
}

// Both branches set IsOnline to false before they close the year connection, and it becomes true
// only when OpenYear succeeds. A failed attempt therefore leaves the program marked as offline.
void frmMain::StartConnection()
{
    LoginState& s = ls();
    if (!AppEnv::internetConnected()) {
        Ui::MsgBox(QStringLiteral("Your Internet Connection Not Abaliable ...\r\nPlease Check Your Internet Connection.."),
                   Ui::Icon::Information);
        // The connection is opened afresh even without internet: OpenYear's result decides the
        // flag, not the internet check.
        s.IsOnline = false;
        CnYear().close();
        s.IsOnline = OpenYear();
        return;
    }
    s.IsOnline = false;
    CnYear().close();
    CnYear().clearError(); // an earlier failure is not this one's reason
    if (OpenYear()) {
        Ui::MsgBox(QStringLiteral("Server Contact"), Ui::Icon::Information);
        s.IsOnline = true;
        return;
    }
    // The program goes on with every window as it was (a typed, unsaved
    // record included): Start Connection connects once the server answers.
    const QString why = CnYear().errorText();
    Ui::MsgBox(QStringLiteral("Server Not Abaliable Please Contact Server Provider...\r\n")
                   + (why.isEmpty() ? QStringLiteral("Use Start Connection again once the server answers.") : why),
               Ui::Icon::Information);
}

bool frmMain::AskExit()
{
    if (Ui::MsgBox(QStringLiteral("Are You Sure You Want to Exit ?"), Ui::Icon::Question, Ui::Buttons::YesNo,
                   QStringLiteral("Exit From ") + Ui::programTitle())
        != Ui::Answer::Yes)
        return false;
    // Every window's work stops as its Cancel stops it (a commit already out
    // is waited for, with the wait window past the station's wait); what
    // follows a work is not done, so nothing more is asked or told.
    work::endProgram(this, quitOnExit);
    return true;
}

void frmMain::closeEvent(QCloseEvent* e)
{
    // A close event arrives accepted, so a "No" must ignore it explicitly or the window would
    // close anyway.
    if (AskExit())
        e->accept();
    else
        e->ignore();
}
