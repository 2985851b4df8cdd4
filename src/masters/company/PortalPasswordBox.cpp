/*
 * Handles the password box of a portal login: hidden typing, a hint in place of the stored value,
 * and the tests a save needs.
 */
#include "PortalPasswordBox.h"

#include "core/handover/PortalLogin.h"
#include "core/sitekey/SiteKeyLogin.h"
#include "masters/base/MasterFields.h"

#include <QLineEdit>

namespace masters {

QLineEdit* portalPasswordBox(QWidget* parent, const char* name, int maxLength)
{
    QLineEdit* box = textBox(parent, name, maxLength);
    box->setEchoMode(QLineEdit::Password);
    return box;
}

void showPortalPassword(QLineEdit* box, const QString& stored)
{
    box->clear();
    box->setPlaceholderText(stored.isEmpty() ? QString() : QStringLiteral("(stored; type to change)"));
}

// Looks at the untrimmed text: while editing, "" keeps the stored password, but two blanks count
// as a change and are stored as "".
bool keepsPortalPassword(const QLineEdit* box, bool editing) { return editing && box->text().isEmpty(); }

QString portalPasswordToStore(const QLineEdit* box) { return StoredPortalPassword(box->text().trimmed()); }

bool portalPasswordStorable(QLineEdit* box)
{
    if (box->text().trimmed().isEmpty() || CanStoreSecret())
        return true;
    box->setFocus();
    return false;
}

} // namespace masters
