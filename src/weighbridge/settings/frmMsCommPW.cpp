/*
 * Asks for the access code and, when it matches, puts the serial settings window in its own place.
 * A wrong code leaves the window open for another try.
 */
#include "frmMsCommPW.h"

#include "frmMSCommSetting.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/xpbutton/XPButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

frmMsCommPW::frmMsCommPW(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMsCommPW"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    setAttribute(Qt::WA_DeleteOnClose);

    // The window has no title, so this label is what tells the user what to enter.
    auto* label = new QLabel(QStringLiteral("Enter Password :"), this);
    m_txtPassWord = new QLineEdit(this);
    m_txtPassWord->setObjectName(QStringLiteral("txtPassWord"));
    m_txtPassWord->setEchoMode(QLineEdit::Password);
    m_txtPassWord->setStyleSheet(QStringLiteral("lineedit-password-character: 88;")); // "X"
    label->setBuddy(m_txtPassWord);
    auto* ok = new XPButton(QStringLiteral("cmdOk"), this);
    ok->setCaption(QStringLiteral("&Ok"));
    m_cmdOk = ok;

    auto* row = new QHBoxLayout(this);
    row->addWidget(label);
    row->addWidget(m_txtPassWord);
    row->addWidget(m_cmdOk);
    row->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdOk, &QAbstractButton::clicked, this, &frmMsCommPW::cmdOkClick);
}

QString frmMsCommPW::accessCode()
{
    // Looked up on each call and not kept, so a changed setting counts at the next press of Ok.
    return AppEnv::registry()->value(QStringLiteral("Serial/SettingsAccessCode"), QStringLiteral("QZV")).toString();
}

bool frmMsCommPW::accessGranted(const QString& typed)
{
    // The code is kept as typed in the setting; the comparison is in upper case.
    return typed.toUpper() == accessCode().toUpper();
}

void frmMsCommPW::cmdOkClick()
{
    if (!accessGranted(m_txtPassWord->text())) {
        Ui::MsgBox(QStringLiteral("Invalid Password"));
        m_txtPassWord->setFocus();
        return;
    }
    // Owned by this window's parent, not by this window: close() deletes this one, and a child
    // would be deleted with it. The parent is asked for before close() for the same reason.
    auto* settings = new frmMSCommSetting(parentWidget());
    close();
    settings->show();
}
