/*
 * Works out the logged-in user's add, edit and delete rights in a window. For a menu entry, the
 * tbModule row decides whether the user's rights row is read at all. A window opened otherwise is
 * first traced back to its menu entry, whose module id then goes to LoadUserRights.
 */
#include "WindowRights.h"

#include "core/LoginState.h"
#include "core/menu/MenuMap.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace contracts {

namespace {

bool sameName(const char* a, const QString& b) { return a && b.compare(QLatin1String(a), Qt::CaseInsensitive) == 0; }

// The first menu entry that opens the window with rights.
const MenuEntry* rightsEntry(const QString& windowName)
{
    auto find = [&](const std::vector<MenuEntry>& entries) -> const MenuEntry* {
        for (const MenuEntry& e : entries)
            if (e.action == MenuAction::OpenRights && (sameName(e.target, windowName) || sameName(e.rightsWindow, windowName)))
                return &e;
        return nullptr;
    };
    // Main menus are searched before submenus, so a window reachable from both takes the module of
    // its main menu entry.
    for (const TopMenu& m : mainMenus())
        if (const MenuEntry* e = find(m.entries))
            return e;
    for (const Submenu& s : subMenus())
        if (const MenuEntry* e = find(s.entries))
            return e;
    return nullptr;
}

} // namespace

UserRights ApplyUserRights(const QString& menuName, int index, int companyCode)
{
    UserRights r;
    LoginState& s = ls();
    if (s.LoginUserId == 1)
        return {true, true, true};
    Connection& c = CnMain();
    if (!c.ensureOpen())
        return r; // the window gets no right it was not given
    const Dialect& d = c.dialect();
    // Menu_Name is compared through the dialect's ciEquals, whose place holder takes menuName; the
    // second takes index. If several modules match, the lowest ModuleId counts.
    QSqlQuery m = c.query(QStringLiteral("SELECT ModuleId, AED FROM tbModule WHERE %1 AND %2 = ? ORDER BY ModuleId")
                              .arg(d.ciEquals(QStringLiteral("Menu_Name")), d.ident(QStringLiteral("Index"))),
                          {menuName, index});
    if (!m.next())
        return r;
    const int moduleId = m.value(0).toInt();
    // A zero or Null AED ends here, before the user's rights row is read, so such a module gives
    // no rights to anyone but user 1.
    if (m.value(1).toInt() == 0)
        return r;
    ReadUserRightsRow(c, moduleId, &r, companyCode);
    return r;
}

OpenRecordRequest rightsOfMenuEntry(const QString& menuName, int index, const QString& recordedWindow)
{
    OpenRecordRequest out;
    out.moduleId = GetModuleId(menuName, index, recordedWindow);
    out.rights = ApplyUserRights(menuName, index);
    return out;
}

OpenRecordRequest rightsOfWindow(const QString& windowName)
{
    OpenRecordRequest out;
    if (const MenuEntry* e = rightsEntry(windowName)) {
        const char* recorded = e->rightsWindow ? e->rightsWindow : e->target;
        out.moduleId = GetModuleId(QString::fromUtf8(e->array), e->index, QString::fromUtf8(recorded));
    } else {
        out.moduleId = GetModuleId(QString(), 0, windowName);
    }
    LoadUserRights(out.rights, out.moduleId);
    return out;
}

} // namespace contracts
