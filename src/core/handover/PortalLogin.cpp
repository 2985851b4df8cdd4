/*
 * Converts portal passwords between typed and stored form through Secrets, where a reveal without
 * a value marks a password as unreadable, and reads the proposed login address from the settings.
 */
#include "PortalLogin.h"

#include "platform/AppEnv.h"
#include "platform/Secrets.h"

QString PortalPassword(const QString& stored) { return Secrets::decrypt(stored); }

bool PortalPasswordUnreadable(const QString& stored) { return !Secrets::reveal(stored).has_value(); }

QString StoredPortalPassword(const QString& typed) { return typed.isEmpty() ? QString() : Secrets::encrypt(typed); }

QString DefaultPortalLoginAddress()
{
    return AppEnv::registry()
        ->value(QStringLiteral("Portal/LoginAddress"), QStringLiteral("https://mines-portal.example/CGM-ATR/Login.aspx"))
        .toString();
}
