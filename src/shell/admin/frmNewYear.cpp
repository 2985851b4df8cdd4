/*
 * Creates the financial year that follows the current one, as a new year row naming the database
 * now in use. The first show loads the login state's company, year label and dates; proposeYear
 * then turns that label and those dates into the new year's dates, and Start hands them to
 * createYear. The login state is read but not changed, so the program goes on working in the old
 * year.
 */
#include "frmNewYear.h"

#include "YearRules.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/WaitCursor.h"
#include "core/routines/ComboAutoComplete.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Dates.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/WindowHandlers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

frmNewYear::frmNewYear(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewYear"));
    setWindowTitle(QStringLiteral("New Year Process"));
    lblCompany = new QLabel(this);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblCompany->setAlignment(Qt::AlignCenter);
    QFont f = lblCompany->font();
    f.setBold(true);
    lblCompany->setFont(f);
    cmbYear = new QComboBox(this);
    cmbYear->setObjectName(QStringLiteral("cmbYear"));
    cmbYear->setEditable(true);
    installComboAutoComplete(cmbYear);
    auto date = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(10);
        return e;
    };
    txtFromDate = date("txtFromDate");
    txtToDate = date("txtToDate");
    cmdStart = new PushButton(QStringLiteral("&Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setAutoDefault(false);
    cmdExit = new PushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);

    auto* oldYear = new QFormLayout;
    oldYear->addRow(QStringLiteral("Financial Old Year"), cmbYear);
    auto* newYear = new QGroupBox(QStringLiteral("Financial New Year"), this);
    auto* dates = new QFormLayout(newYear);
    dates->addRow(QStringLiteral("From Date"), txtFromDate);
    dates->addRow(QStringLiteral("To Date"), txtToDate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdExit);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblCompany);
    top->addLayout(oldYear);
    top->addWidget(newYear);
    top->addLayout(buttons);

    connect(cmdStart, &QPushButton::clicked, this, &frmNewYear::cmdStart_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmbYear, &QComboBox::activated, this, &frmNewYear::proposeYear);
    handlers::connect(this, cmbYear->lineEdit(), &QLineEdit::editingFinished, [this] { proposeYear(); });
    connect(txtFromDate, &QLineEdit::textEdited, this, [this] { m_fromEdited = true; });
    handlers::connect(this, txtFromDate, &QLineEdit::editingFinished, [this] { fromDateLeft(); });
}

void frmNewYear::showEvent(QShowEvent* e)
{
    load();
    QDialog::showEvent(e);
}

void frmNewYear::load()
{
    // A window can be shown more than once. Loading again would put the old year's dates and label
    // back over the proposal.
    if (m_loaded)
        return;
    m_loaded = true;
    const LoginState& s = ls();
    // The list is filled with the current year's row alone, so the old year offered is the one the
    // program works in. A failed query is reported and the loading goes on, since the values below
    // come from the login state.
    if (!FillList(cmbYear, CnMain(), QStringLiteral("tbYear"), QStringLiteral("finyear"),
                  QStringLiteral("cocode = ? AND YearId = ?"), {s.CompanyCode, s.CurrentYearId}))
        ClsEntry().GenerateErr(CnMain());
    lblCompany->setText(QStringLiteral("New Year process for \n") + CName);
    // The company code is kept with the label; cmdStart_Click reads it back from there as the
    // company of the new row.
    lblCompany->setProperty("Tag", s.CompanyCode);
    // The old year's dates must be in the boxes before proposeYear runs, because it takes the day
    // and month from them.
    txtFromDate->setText(FormatDate(s.FinYearFrom));
    txtToDate->setText(FormatDate(s.FinYearTo));
    cmbYear->setEditText(s.CurrentFinYear);
    int key = 0;
    ComboAutoComplete(cmbYear, key, true);
    proposeYear();
    // The new year's dates follow from the old year only.
    txtFromDate->setReadOnly(true);
    txtToDate->setReadOnly(true);
}

void frmNewYear::proposeYear()
{
    // The message box below takes the focus, which can make the year box report the end of its
    // editing and call this method again while it is still running.
    if (m_proposing)
        return;
    const QScopedValueRollback<bool> guard(m_proposing, true);
    // The years come from the label, and the boxes give just day and month. With 2023-2024 and the
    // dates 1 April 2023 and 31 March 2024 the result is 1 April 2024 and 31 March 2025. A second
    // run with the same label gives the same dates instead of moving on another year.
    const years::Proposal p = years::proposeNextYear(cmbYear->currentText(), ParseDate(txtFromDate->text()),
                                                     ParseDate(txtToDate->text()));
    // A label not of the form yyyy-yyyy, or a box without a valid date, leaves both dates as they
    // are.
    if (!p.ok)
        return;
    // setText also writes to a read-only box, so the proposal can still change the dates after
    // load has locked them against typing.
    txtFromDate->setText(FormatDate(p.from));
    txtToDate->setText(FormatDate(p.to));
    // This is an early notice and does not block Start. A failed query shows no message here;
    // createYear looks again inside its transaction and reports a failure itself.
    if (years::yearExists(CnMain(), ls().CompanyCode, p.from))
        Ui::MsgBox(QStringLiteral("New Year Alredy Created.."));
}

void frmNewYear::fromDateLeft()
{
    if (!m_fromEdited)
        return;
    m_fromEdited = false;
    const QDate end = years::yearEndFrom(ParseDate(txtFromDate->text()));
    if (end.isValid())
        txtToDate->setText(FormatDate(end));
}

void frmNewYear::cmdStart_Click()
{
    const QDate from = ParseDate(txtFromDate->text());
    const QDate to = ParseDate(txtToDate->text());
    if (!from.isValid() || !to.isValid()) {
        ShowErrorMessage(QStringLiteral("Enter Valid Date"));
        return;
    }
    years::NewYearOutcome r;
    {
        // The inner block ends the wait cursor before one of the message boxes below opens.
        WaitCursor wait;
        // The new row's label is built from the two dates and not from the text of the year box.
        r = years::createYear(CnMain(), lblCompany->property("Tag").toInt(), from, to, ls().YearDbName);
    }
    // The window stays open after a failure, so Start can be pressed again.
    if (!r.ok) {
        Ui::MsgBox(r.errorText + QStringLiteral("\n") + r.errorNumber);
        return;
    }
    // The year was there already (made at another station meanwhile, or
    // before): nothing was written, and the user is told so.
    if (r.existed) {
        Ui::MsgBox(QStringLiteral("New Year Alredy Created.."));
        accept();
        return;
    }
    Ui::MsgBox(QStringLiteral("New year process completed successfully"), Ui::Icon::Information, Ui::Buttons::Ok,
               QStringLiteral("Done"));
    accept();
}
