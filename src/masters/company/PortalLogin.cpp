/*
 * Turns a portal password into its stored form and back, and reads the default login address from
 * the settings.
 */
#include "PortalLogin.h"

#include "AppEnv.h"
#include "Secrets.h"

namespace {
// Must match the start of what Secrets::encrypt returns; otherwise PortalPassword would hand on
// the encrypted text as the password.
const char* const kEncrypted = "enc:";
} // namespace

QString PortalPassword(const QString& stored)
{
    if (!stored.startsWith(QLatin1String(kEncrypted)))
        return stored;
    return Secrets::decrypt(stored);
}

QString StoredPortalPassword(const QString& typed) { return typed.isEmpty() ? QString() : Secrets::encrypt(typed); }

QString DefaultPortalLoginAddress()
{
    return AppEnv::registry()
        ->value(QStringLiteral("Portal/LoginAddress"), QStringLiteral("https://mines-portal.example/CGM-ATR/Login.aspx"))
        .toString();
}
