/*
 * Shows the first-run form and hands what was typed to the setup functions. The constructor builds
 * the fields and ties the buttons to onCreate and reject; onCreate gathers the texts into a
 * SetupValues, has them checked and runs the setup. The dialog ends as accepted only after
 * RunSetup has succeeded, so its result tells a caller how the setup went.
 */
#include "SetupWindow.h"

#include "Setup.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmSetup::frmSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Quarry Office - First Setup"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("This data folder has no database yet. Enter the company, its financial "
                                             "year, the site password and the first user."),
                              this));
    auto* form = new QFormLayout;
    // Each call appends a row, so the order of the calls is the order on screen. The limit of 9
    // for the year just holds "2026-2027".
    auto field = [&](const char* name, const QString& label, int maxLen, bool secret) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(maxLen);
        if (secret)
            e->setEchoMode(QLineEdit::Password);
        form->addRow(label, e);
        return e;
    };
    m_company = field("txtCompany", QStringLiteral("Company Name :"), 100, false);
    m_year = field("txtFinYear", QStringLiteral("Financial Year :"), 9, false);
    m_year->setText(CurrentFinancialYear(QDate::currentDate()));
    m_site = field("txtSitePassword", QStringLiteral("Software Passward :"), 10, true);
    m_user = field("txtUser", QStringLiteral("Login :"), 30, false);
    m_password = field("txtPassword", QStringLiteral("Password :"), 30, true);
    m_confirm = field("txtConfirm", QStringLiteral("Confirm Password :"), 30, true);
    lay->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    auto* create = buttons->addButton(QStringLiteral("&Create"), QDialogButtonBox::AcceptRole);
    create->setObjectName(QStringLiteral("cmdCreate"));
    auto* cancel = buttons->addButton(QStringLiteral("E&xit"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdExit"));
    lay->addWidget(buttons);
    connect(create, &QPushButton::clicked, this, &frmSetup::onCreate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSetup::onCreate()
{
    SetupValues v;
    v.company = m_company->text();
    v.finYear = m_year->text();
    v.sitePassword = m_site->text();
    v.user = m_user->text();
    v.password = m_password->text();
    // A database named in the server settings replaces the default that SetupValues starts with;
    // an empty name keeps that default.
    const QString serverDb = AppEnv::serverSettings().database;
    if (!serverDb.isEmpty())
        v.database = serverDb;
    QString error = ValidateSetup(v);
    // The confirmation is compared here because SetupValues does not carry it, and only when
    // ValidateSetup found nothing, so its message comes first. On any error the dialog stays open
    // with its texts for another try.
    if (error.isEmpty() && m_password->text() != m_confirm->text())
        error = QStringLiteral("The two passwords differ.");
    if (error.isEmpty() && RunSetup(v, &error)) {
        accept();
        return;
    }
    Ui::MsgBox(error, Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Setup"));
}
