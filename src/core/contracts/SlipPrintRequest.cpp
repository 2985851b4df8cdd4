/*
 * Turns a slip filter into an SQL condition with bound values, and opens a print dialog by its
 * registered name. The dialog gets its request through SlipPrintWindow before it runs modal, so it
 * knows its documents when it appears.
 */
#include "SlipPrintRequest.h"

#include "Contract.h"
#include "core/WindowRegistry.h"
#include "platform/Ui.h"

#include <QPointer>
#include <QWidget>

SqlCond SlipFilter::condition() const
{
    SqlCond c;
    if (!dbc.isEmpty())
        c = c && SqlCond(QStringLiteral("dbc = ?"), {dbc});
    if (yearId)
        c = c && SqlCond(QStringLiteral("YearId = ?"), {*yearId});
    if (from.isValid())
        c = c && SqlCond(QStringLiteral("Date >= ?"), {from});
    if (to.isValid())
        c = c && SqlCond(QStringLiteral("Date <= ?"), {to});
    if (unprintedOnly)
        c = c && SqlCond(QStringLiteral("COALESCE(PrintStatus, 0) = 0"));
    return c;
}

bool showPrintDialog(QWidget* parent, const QString& dialogName, const SlipPrintRequest& request)
{
    QPointer<QWidget> dlg = WindowRegistry::create(dialogName, parent);
    if (!dlg)
        return false;
    auto* takes = dynamic_cast<SlipPrintWindow*>(dlg.data());
    // A window that does not implement SlipPrintWindow cannot take the request, so it is deleted
    // unshown.
    if (!takes) {
        delete dlg.data();
        Ui::MsgBox(WindowRegistry::notAvailableText(), Ui::Icon::Information);
        return false;
    }
    takes->setSlipPrint(request);
    return contracts::runModal(dlg);
}
