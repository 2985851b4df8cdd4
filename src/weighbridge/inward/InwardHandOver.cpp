/*
 * Gathers what a royalty pass row needs and passes it on in one run. handOverInwardPass checks its
 * input step by step, gets the quarry's login from mineLogin and the party's mobile from
 * PartyMaster, then joins them with the pass into one row. Each failed check returns before
 * writeWeightEntry is reached.
 */
#include "InwardHandOver.h"

#include "core/entry/WaitCursor.h"
#include "core/routines/DataAccess.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

namespace inward {

handover::PortalLogin mineLogin(Connection& year, const QString& mineName)
{
    handover::PortalLogin l;
    if (mineName.trimmed().isEmpty())
        return l;
    bool ok = false;
    QSqlQuery q = year.query(QStringLiteral("SELECT WebLink, WebLogin, WebPw, Gam FROM MinesMaster WHERE ") +
                                 year.dialect().ciEquals(QStringLiteral("Name")) + year.dialect().limit(1),
                             {mineName.trimmed()}, &ok);
    // A failed query and an unknown quarry give the same empty login; the caller is not told which
    // it was.
    if (!ok || !q.next())
        return l;
    // Read by position, so the indexes must follow the SELECT list: 3 is Gam.
    l.link = q.value(0).toString();
    l.login = q.value(1).toString();
    l.password = q.value(2).toString();
    l.mobile = q.value(3).toString();
    return l;
}

bool handOverInwardPass(Connection& year, const QString& passNo, const QString& mineName, handover::PassData pass)
{
    if (passNo.trimmed().isEmpty()) {
        Ui::MsgBox(QStringLiteral("Enter Valid Pass No"), Ui::Icon::Information, Ui::Buttons::Ok,
                   QStringLiteral("Empty Pass No"));
        return false;
    }
    if (!handover::royaltyDbExists()) {
        Ui::MsgBox(handover::royaltyDbMissingMessage());
        return false;
    }
    const handover::PortalLogin login = mineLogin(year, mineName);
    // pass is this function's own copy, so clearing cashParty and setting partyMobile leave the
    // caller's data unchanged.
    pass.cashParty.clear();
    const std::optional<QString> mobile = LookupValue(year, QStringLiteral("PartyMaster"), QStringLiteral("MobileNo"),
                                                      year.dialect().ciEquals(QStringLiteral("Name")), {pass.party});
    if (!mobile) {
        Ui::MsgBox(QStringLiteral("The party's mobile number could not be read.\n") + year.errorText(),
                   Ui::Icon::Critical);
        return false;
    }
    pass.partyMobile = *mobile;
    if (const QString why = handover::portalCheck(login, true); !why.isEmpty()) {
        Ui::MsgBox(why);
        return false;
    }
    QString error;
    {
        WaitCursor wait;
        if (!handover::writeWeightEntry(handover::rowValues(login, pass, QStringLiteral("R")), &error)) {
            // The message box waits for the user, so the wait cursor has to go first.
            WaitCursor::restoreAll();
            Ui::MsgBox(QStringLiteral("Online Royalty Pass Not Created : ") + error, Ui::Icon::Critical,
                       Ui::Buttons::Ok, QStringLiteral("Error"));
            return false;
        }
    }
    // The row is already written here, so a failed start changes only what the user is told, not
    // the result.
    if (!handover::startPassProgram(&error))
        Ui::MsgBox(error, Ui::Icon::Information);
    return true;
}

} // namespace inward
