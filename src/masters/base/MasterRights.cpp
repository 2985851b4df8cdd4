/*
 * Finds the module a window's rights are recorded under and loads the user's rights for it.
 * RightsOfWindow first looks for a menu entry that opens the window and asks by menu and position;
 * without one it asks by the window's name alone.
 */
#include "MasterRights.h"

#include "core/menu/MenuMap.h"
#include "core/routines/Rights.h"

namespace {

bool sameName(const char* a, const QString& b) { return a && b.compare(QLatin1String(a), Qt::CaseInsensitive) == 0; }

const MenuEntry* menuEntryOf(const QString& windowName)
{
    auto find = [&](const std::vector<MenuEntry>& entries) -> const MenuEntry* {
        for (const MenuEntry& e : entries)
            if (e.action == MenuAction::OpenRights && (sameName(e.target, windowName) || sameName(e.rightsWindow, windowName)))
                return &e;
        return nullptr;
    };
    // Top menus are searched before submenus and the first hit wins, so a window listed twice
    // takes the rights of its earlier entry.
    for (const TopMenu& m : mainMenus())
        if (const MenuEntry* e = find(m.entries))
            return e;
    for (const Submenu& s : subMenus())
        if (const MenuEntry* e = find(s.entries))
            return e;
    return nullptr;
}

} // namespace

WindowRights RightsOfWindow(const QString& windowName)
{
    WindowRights out;
    if (const MenuEntry* e = menuEntryOf(windowName)) {
        const QString menu = QString::fromUtf8(e->array);
        // A rightsWindow name, when set, takes precedence over the target.
        const QString recorded = e->rightsWindow ? QString::fromUtf8(e->rightsWindow) : QString::fromUtf8(e->target);
        out.moduleId = GetModuleId(menu, e->index, recorded);
        out.rights = ApplyUserRights(menu, e->index);
        return out;
    }
    out.moduleId = GetModuleId(QString(), 0, windowName);
    LoadUserRights(out.rights, out.moduleId);
    return out;
}
