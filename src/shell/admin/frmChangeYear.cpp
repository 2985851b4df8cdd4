/*
 * Switches the running program to the company and year picked in the base window's lists. The
 * login state is changed first; once that has succeeded the main window's values are refreshed and
 * the other windows closed. A failure is shown and leaves this window open for another choice.
 */
#include "frmChangeYear.h"

#include "AdminWindows.h"
#include "YearRules.h"
#include "core/LoginState.h"
#include "platform/Ui.h"
#include "shell/mainwindow/frmMain.h"

#include <QListWidget>
#include <QPushButton>

frmChangeYear::frmChangeYear(QWidget* parent)
    : YearListWindow(parent, QStringLiteral("frmChangeYear"), QStringLiteral("Change Company or Year"), "cmdOk",
                     QStringLiteral("&Ok"))
{
    connect(m_action, &QPushButton::clicked, this, &frmChangeYear::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstYear, &QListWidget::itemDoubleClicked, this, &frmChangeYear::cmdOk_Click);
    fillCompanies();
}

void frmChangeYear::cmdOk_Click()
{
    int coCode = 0, yearId = 0;
    QString coName, finYear;
    if (!chosen(&coCode, &coName, &yearId, &finYear))
        return; // a company without years: nothing to change to
    QString error;
    if (!years::ChangeCompanyYear(coCode, coName, yearId, &error)) {
        Ui::MsgBox(QStringLiteral("Server Not Abaliable Please Contact Server Provider...") + QStringLiteral("\n")
                       + error,
                   Ui::Icon::Critical);
        return;
    }
    // Without a main window the change still stands; there is just nothing to refresh or close.
    if (frmMain* m = MainWindowOf(parentWidget())) {
        m->ShowLoginValues();
        m->closeAllChildren(this);
    }
    accept();
}
