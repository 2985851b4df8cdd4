#pragma once
// The main window's menus and toolbar as data: captions as stored ("&" marks
// the access key, "&&" shows one ampersand, "-" is a separator), the menu
// array and index of each entry, and what it opens.
#include <QString>
#include <vector>

enum class MenuAction {
    None,           // a separator or a top-level entry that only drops its menu
    Submenu,        // opens the submenu named by `target`
    OpenRights,     // the rights opening of an entry window
    Open,           // a window without rights
    Calculator,     // starts the calculator program
    TeamViewer,     // starts the remote-support program
    DeleteReportDesign,
    StartConnection,
    InvoicePrint,   // internet test, then the bill selection window
    Exit,
};

struct MenuEntry {
    const char* caption;
    const char* array;   // menu array name, e.g. "mnuMasterMenu"
    int index;
    MenuAction action;
    const char* target;  // window name or submenu array
    bool modal = false;
    bool checked = false;
    const char* shortcut = nullptr;
    const char* rightsWindow = nullptr; // window name recorded for rights, when not the target's
};

struct TopMenu {
    const char* caption;
    int index;                    // frmMainMenu index
    std::vector<MenuEntry> entries;
    MenuAction action = MenuAction::None; // a top-level entry without submenu
};

struct Submenu {
    const char* array;
    std::vector<MenuEntry> entries;
};

struct ToolButton {
    const char* caption;
    MenuEntry click;
    std::vector<MenuEntry> menu; // drop-down entries (buttons 1 to 4)
};

const std::vector<TopMenu>& mainMenus();
const std::vector<Submenu>& subMenus();
const std::vector<ToolButton>& toolButtons();
// Every window name that the menus and the toolbar open.
std::vector<QString> menuTargets();
