/*
 * Replaces the logged-in user's password once the old one is proved. The Ok handler checks the old
 * password, compares the two new entries and stores the result, in that order, and stops at the
 * first step that fails. An unknown user or a wrong old password is counted as a failed attempt,
 * and too many of them end the whole program. From then on m_ended keeps the handler from doing
 * anything.
 */
#include "frmChangePassWord.h"

#include "PasswordRules.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/routines/Validation.h"
#include "core/work/WorkEnd.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmChangePassWord::frmChangePassWord(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChangePassWord"));
    setWindowTitle(QStringLiteral("Change Password"));
    // These flags replace the dialog's default ones: a title bar with a close button and, on
    // Windows, a border that cannot be dragged.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* heading = new QLabel(QStringLiteral("Please Prove Your Authentication"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    auto field = [this](const char* name, bool secret) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(100);
        if (secret)
            e->setEchoMode(QLineEdit::Password);
        return e;
    };
    txtUserName = field("txtUserName", false);
    txtPassword = field("txtPassword", true);
    txtNewPassword = field("txtNewPassword", true);
    txtConfirmPassword = field("txtConfirmPassword", true);
    auto* form = new QFormLayout;
    auto row = [&](const QString& caption, QLineEdit* e) {
        auto* l = new QLabel(caption, this);
        // The buddy gives the & of a caption its target: Alt+U moves the focus to the user name
        // box.
        l->setBuddy(e);
        form->addRow(l, e);
    };
    row(QStringLiteral("&User Name :"), txtUserName);
    row(QStringLiteral("Enter Old Password :"), txtPassword);
    row(QStringLiteral("Enter New Password :"), txtNewPassword);
    row(QStringLiteral("Confirm Password :"), txtConfirmPassword);

    cmdOk = new PushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // With auto-default off on both buttons, QDialog does not pick one of them to be pressed by
    // Enter in a text box.
    cmdOk->setAutoDefault(false);
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(heading);
    top->addLayout(form);
    top->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOk, &QPushButton::clicked, this, &frmChangePassWord::cmdOk_Click);
    // Cancel and Escape close without writing.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    txtUserName->setText(ls().LoginUserName);
}

void frmChangePassWord::cmdOk_Click()
{
    // The object can outlive the ending, as when quitOnEnd is false; a later call must not check
    // or store a password.
    if (m_ended)
        return;
    // The row is always the logged-in user's: the name box is not used.
    int userId = 0;
    switch (changepw::checkOldPassword(CnMain(), ls().LoginUserName, txtPassword->text(), &userId)) {
    // A query that failed says nothing about the password, so it is reported without counting as
    // an attempt.
    case changepw::OldCheck::Failed:
        ClsEntry().GenerateErr(CnMain());
        return;
    case changepw::OldCheck::NoUser:
        failedAttempt(QStringLiteral("Invalid User Name"),
                      QStringLiteral("You have Attempted 3 times, not you can't go further"));
        return;
    case changepw::OldCheck::Wrong:
        failedAttempt(QStringLiteral("Invalid User Old Password"),
                      QStringLiteral("You have Attempted 3 times, now you can't go further"));
        return;
    case changepw::OldCheck::Right: break;
    }
    // Compared after the old password has proved right, so a mistyped confirmation is not counted
    // as a failed attempt. Upper and lower case differ here.
    if (txtNewPassword->text() != txtConfirmPassword->text()) {
        ShowErrorMessage(QStringLiteral("Password and ConfirmPassword Doesn't Match. Enter Valid Password"));
        txtConfirmPassword->setFocus();
        return;
    }
    entry::ErrNumDesc err;
    if (!changepw::storePassword(CnMain(), userId, txtConfirmPassword->text(), &err)) {
        ClsEntry().GenerateErr(err.num, err.desc);
        return;
    }
    accept();
}

void frmChangePassWord::failedAttempt(const QString& message, const QString& lastMessage)
{
    ShowErrorMessage(message);
    // The count is kept outside this window, so reopening it gives no new attempts. With three
    // allowed, counts 1 to 3 return to the name box; count 4 shows the second message too and ends
    // the program.
    if (changepw::addFailedAttempt() > changepw::kAllowedAttempts) {
        ShowErrorMessage(lastMessage);
        endProgram();
        return;
    }
    txtUserName->setFocus();
}

void frmChangePassWord::endProgram()
{
    m_ended = true;
    // The program's one ending: every window's work stopped before the
    // event loop is told to end.
    work::endProgram(this, quitOnEnd);
    reject();
}
