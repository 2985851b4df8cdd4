/*
 * Carries out one press of Delete on the list of years. The chosen company and year are read from
 * the list, the year in use is refused, and only after a confirmation does years::removeYear do
 * the work on the main connection. Its outcome then decides between an error, a message, a refill
 * of the list, or taking the entry out of it.
 */
#include "frmRemoveYear.h"

#include "YearRules.h"
#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/Questions.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

frmRemoveYear::frmRemoveYear(QWidget* parent)
    : YearListWindow(parent, QStringLiteral("frmRemoveYear"), QStringLiteral("Remove Year"), "cmdDelete",
                     QStringLiteral("&Delete"))
{
    connect(m_action, &QPushButton::clicked, this, &frmRemoveYear::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    fillCompanies();
}

void frmRemoveYear::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        e->accept();
        return;
    }
    YearListWindow::keyPressEvent(e);
}

void frmRemoveYear::cmdDelete_Click()
{
    int coCode = 0, yearId = 0;
    QString coName, finYear;
    if (!chosen(&coCode, &coName, &yearId, &finYear))
        return; // a company without years: nothing to delete
    // This test comes before the question, so nobody is asked to confirm a deletion that would be
    // refused.
    if (years::isWorkingYear(coCode, finYear)) {
        Ui::MsgBox(QStringLiteral("You can't delete you working data !!!"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Existing Data"));
        return;
    }
    if (!questions::confirmed(questions::deleteRecord()))
        return;
    const years::RemoveOutcome r = years::removeYear(CnMain(), yearId);
    switch (r.result) {
    case years::RemoveResult::Failed:
        ClsEntry().GenerateErr(CnMain());
        return;
    case years::RemoveResult::DataMissing:
        Ui::MsgBox(QStringLiteral("Data file not found : ") + r.database + QStringLiteral("\nNothing Deleted."),
                   Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Remove Year"));
        return;
    // Nothing was deleted, so the years are filled again in place of a success message.
    case years::RemoveResult::NoRow:
        fillYears();
        return;
    case years::RemoveResult::NotRemoved:
        Ui::MsgBox(QStringLiteral("The year %1 was not removed: %2").arg(finYear, r.errorText), Ui::Icon::Exclamation,
                   Ui::Buttons::Ok, QStringLiteral("Remove Year"));
        return;
    case years::RemoveResult::Deleted:
    // DatabaseKept goes on like Deleted: the entry leaves the list, and the reason the database
    // stayed is told after the success message.
    case years::RemoveResult::DatabaseKept: break;
    }
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lstYear->takeItem(lstYear->currentRow());
    Ui::MsgBox(QStringLiteral("Deleted Successfully"), Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Done"));
    if (r.result == years::RemoveResult::DatabaseKept)
        Ui::MsgBox(QStringLiteral("The database ") + r.database + QStringLiteral(" could not be removed: ") + r.errorText,
                   Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Remove Year"));
}
