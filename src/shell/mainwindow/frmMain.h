#pragma once
// The main window: a multiple-document frame with the menus, the toolbar and
// the status bar; it opens every other window with the user's rights.
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include "core/menu/MenuMap.h"
#include "core/routines/Rights.h"

class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    // Status bar panels 1 to 7; 5 to 7 show "CAPS", "NUM" and "INS", greyed
    // while off.
    QLabel* panel(int n) const;
    // Caption and panels 1 and 4 from the login state.
    void ShowLoginValues();

    // Opens what a menu entry or toolbar button names. Returns the window
    // opened (modeless ones stay open; modal ones are gone on return).
    QWidget* RunEntry(const MenuEntry& e);
    // Shows a window by name the way the menus do, with rights when asked.
    QWidget* OpenWindow(const QString& name, bool modal, const QString& rightsMenu = QString(), int rightsIndex = -1,
                        const QString& rightsWindow = QString());

    // Closes every open window but the main window and `keep`, the last
    // opened first (the change of company or year).
    void closeAllChildren(QWidget* keep = nullptr);

    // The exit question; true when the program is to end (every work of its
    // windows stopped).
    bool AskExit();
    // Opens the year connection afresh; a server that does not answer yet is
    // told, and every window stays as it was.
    void StartConnection();
    void DeleteReportDesign();

    // Set true by tests so that a confirmed exit does not quit the test run.
    bool quitOnExit = true;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void fillMenu(QMenu* menu, const std::vector<MenuEntry>& entries);
    void startProgram(const char* key);

    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolbar = nullptr;
    std::vector<QLabel*> m_panels;
    QHash<QString, QPointer<QWidget>> m_open; // modeless windows by name
};
