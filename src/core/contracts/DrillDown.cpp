#include "DrillDown.h"

#include "core/LoginState.h"
#include "core/menu/MenuMap.h"

namespace contracts {

namespace {

// The first menu entry that opens the window with rights.
const MenuEntry* rightsEntry(const QString& windowName)
{
    auto matches = [&](const MenuEntry& e) {
        return e.action == MenuAction::OpenRights && e.target
               && QString::fromUtf8(e.target).compare(windowName, Qt::CaseInsensitive) == 0;
    };
    for (const TopMenu& m : mainMenus())
        for (const MenuEntry& e : m.entries)
            if (matches(e))
                return &e;
    for (const Submenu& m : subMenus())
        for (const MenuEntry& e : m.entries)
            if (matches(e))
                return &e;
    return nullptr;
}

} // namespace

OpenRecordRequest rightsOfWindow(const QString& windowName)
{
    OpenRecordRequest r;
    if (const MenuEntry* e = rightsEntry(windowName)) {
        const QString menu = QString::fromUtf8(e->array);
        const QString recorded = e->rightsWindow ? QString::fromUtf8(e->rightsWindow) : windowName;
        r.moduleId = GetModuleId(menu, e->index, recorded);
        r.rights = ApplyUserRights(menu, e->index);
        return r;
    }
    r.moduleId = GetModuleId(QString(), 0, windowName);
    if (r.moduleId != 0)
        LoadUserRights(r.rights, r.moduleId);
    return r;
}

QWidget* OpenVoucher(const DrillDownRequest& request)
{
    ls().ViewSelectedId = QString::number(request.id);
    const QString name = WindowRegistry::windowForDocument(request.dbc);
    if (name.isEmpty())
        return nullptr;
    OpenRecordRequest open = rightsOfWindow(name);
    open.id = ls().ViewSelectedId;
    QWidget* w = create(name, open, nullptr);
    if (w)
        showModeless(w);
    return w;
}

} // namespace contracts
