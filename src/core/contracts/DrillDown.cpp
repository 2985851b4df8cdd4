/*
 * Opens the entry window of a record, with the user's rights for that window put into the request:
 * modeless from a document code, or modal from a window name.
 */
#include "DrillDown.h"

#include "WindowRights.h"
#include "core/LoginState.h"

namespace contracts {

QWidget* OpenVoucher(const DrillDownRequest& request)
{
    // Set before the lookup, so it changes even when no window is registered for the code.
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

bool OpenRecordModal(const QString& windowName, qint64 id, QWidget* parent)
{
    OpenRecordRequest open = rightsOfWindow(windowName);
    open.id = QString::number(id);
    return runModal(create(windowName, open, parent));
}

} // namespace contracts
