#include "RunWindow.h"

#include "Connection.h"
#include "LoginState.h"
#include "Ui.h"
#include "entry/ClsEntry.h"
#include "grid/Grid.h"
#include "routines/Dates.h"
#include "settings/ReportSettings.h"

#include <QHeaderView>
#include <QLineEdit>

namespace runwindow {

void loadPeriod(const QString& window, QLineEdit* from, QLineEdit* to, QLineEdit* billDate)
{
    from->setText(FormatDate(ls().FinYearFrom));
    to->setText(FormatDate(ls().FinYearTo));
    if (const auto s = report_output::ReportSettingsStore(CnYear()).load(window)) {
        if (s->fromDate.isValid())
            from->setText(FormatDate(s->fromDate));
        if (s->toDate.isValid())
            to->setText(FormatDate(s->toDate));
    }
    billDate->setText(FormatDate(QDate::currentDate()));
}

void savePeriod(const QString& window, QLineEdit* from, QLineEdit* to)
{
    const QDate f = ParseDate(from->text());
    const QDate t = ParseDate(to->text());
    if (f.isValid() && t.isValid())
        report_output::ReportSettingsStore(CnYear()).savePeriod(window, f, t);
}

void warnBillDate(QLineEdit* billDate, QLineEdit* to)
{
    const QDate bill = ParseDate(billDate->text());
    if (bill.isValid() && bill < ParseDate(to->text()))
        Ui::MsgBox(QStringLiteral("Bill Date should be greater than equal to ") + to->text(), Ui::Icon::Critical,
                   Ui::Buttons::Ok, QStringLiteral("Enter Valid Date"));
}

void connectTickAll(Grid* grid, int selectCol)
{
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid, [grid, selectCol](int c) {
        if (c != selectCol)
            return;
        GridModel* m = grid->gridModel();
        const int first = grid->fixedRows();
        if (grid->rows() <= first)
            return;
        const Qt::CheckState s = m->checkState(first, selectCol) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        for (int r = first; r < grid->rows(); ++r)
            m->setCheckState(r, selectCol, s);
    });
}

std::vector<int> tickedRows(Grid* grid, int selectCol)
{
    std::vector<int> rows;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        if (grid->gridModel()->checkState(r, selectCol) == Qt::Checked)
            rows.push_back(r);
    return rows;
}

bool tellOutcome(const billrun::Result& result)
{
    if (!result.ok) {
        if (result.dbError)
            ClsEntry().GenerateErr(CnYear());
        else
            Ui::MsgBox(result.refusal.message, Ui::Icon::Critical, Ui::Buttons::Ok, result.refusal.title);
        return false;
    }
    for (const billrun::AppliedBill& b : result.bills)
        if (b.rateProblem)
            Ui::MsgBox(QStringLiteral("Their Is Rate Problem In Bill No '%1'\n Please Check Your Bill From Bill Entry")
                           .arg(b.number),
                       Ui::Icon::Exclamation, Ui::Buttons::Ok, QStringLiteral("Rate Not Define"));
    Ui::MsgBox(billrun::RunReport(result), Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Done"));
    return true;
}

} // namespace runwindow
