/*
 * Puts the user's decisions between looking for the key and writing it. At login the key of an
 * earlier session is cleared, find() reports, the user answers, and only then does settle() write;
 * the offline start and the password change stop after looking. The key that results lies in
 * Secrets, where CanStoreSecret() checks for it before a typed password is stored.
 */
#include "SiteKeyLogin.h"

#include "SiteKey.h"
#include "SitePassword.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"

#include <QFile>

namespace {
// Master.db is only read while nothing is to be written: a station without
// one gets it when the key is stored.
void openLocalIfThere()
{
    if (!CnLocal().isOpen() && QFile::exists(AppEnv::path(QStringLiteral("Master.db"))))
        OpenLocal();
}
} // namespace

QString StoredPasswordsTitle() { return QStringLiteral("Stored Passwords"); }

bool CanStoreSecret()
{
    if (Secrets::hasDataKey())
        return true;
    Ui::MsgBox(QStringLiteral("The stored passwords cannot be read at this login, so a new password cannot be "
                              "stored either.\r\nLog in with a site password that opens them."),
               Ui::Icon::Exclamation, Ui::Buttons::Ok, StoredPasswordsTitle());
    return false;
}

// The result tells only whether the login goes on. A failed write is shown, but the login still
// continues and true is returned.
bool OpenSiteKeyAtLogin(const QString& sitePassword, const SitePasswordRow& row)
{
    Secrets::clearDataKey();
    openLocalIfThere();
    const sitekey::Finding f = sitekey::find(CnMain(), CnLocal(), sitePassword, row);
    bool makeNew = false;
    if (!f.problem.isEmpty()) {
        if (Ui::MsgBox(f.problem + QStringLiteral("\r\n\r\nGo on with the login?"), Ui::Icon::Exclamation,
                       Ui::Buttons::YesNo, StoredPasswordsTitle())
            != Ui::Answer::Yes)
            return false;
        // A new key is offered only when nothing opens the old one; answering No leaves makeNew
        // false, and the login goes on without the stored passwords.
        if (f.lostForGood)
            makeNew = Ui::MsgBox(QStringLiteral("Make a new key for the stored passwords?\r\n"
                                                "Every password stored so far must then be entered again."),
                                 Ui::Icon::Question, Ui::Buttons::YesNo, StoredPasswordsTitle())
                      == Ui::Answer::Yes;
    }
    // Opened only after the questions, so stopping at the first one leaves a station without
    // Master.db as it was.
    if (!CnLocal().isOpen())
        OpenLocal();
    QString error;
    if (!sitekey::settle(CnMain(), CnLocal(), sitePassword, row, f, makeNew, &error))
        Ui::MsgBox(QStringLiteral("The key of the stored passwords could not be stored: ") + error,
                   Ui::Icon::Exclamation, Ui::Buttons::Ok, StoredPasswordsTitle());
    return true;
}

void OpenSiteKeyOffline()
{
    Secrets::clearDataKey();
    openLocalIfThere();
    const sitekey::Finding f = sitekey::findOffline(CnLocal());
    if (!f.problem.isEmpty())
        Ui::MsgBox(f.problem + QStringLiteral("\r\nThe stored passwords cannot be read offline."),
                   Ui::Icon::Exclamation, Ui::Buttons::Ok, StoredPasswordsTitle());
    Secrets::setDataKey(f.key);
}

void OpenSiteKeyForPasswordChange(const QString& sitePassword, const SitePasswordRow& row)
{
    openLocalIfThere();
    const sitekey::Finding f = sitekey::find(CnMain(), CnLocal(), sitePassword, row);
    // A new key is made by the login, not here.
    if (!f.fresh)
        Secrets::setDataKey(f.key);
}
