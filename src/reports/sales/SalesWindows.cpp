/*
 * Builds five report windows from their descriptions; the two statements also let a summary rate
 * be corrected in the grid. A statement's description and its window share one SummaryRows: it
 * holds the lines of the last run, and the edit handlers read from it which cells are rates and of
 * which material. An edit passes beforeEdit, validateEdit and afterEdit in turn, and the last
 * writes the rate and runs the report again.
 */
#include "SalesWindows.h"

#include "SalesReports.h"
#include "SalesStatementReport.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/routines/DataChecks.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

using namespace reports;

rptDailySalesWithTax::rptDailySalesWithTax(QWidget* parent) : ReportWindow(dailySalesDef(), parent) {}
rptSalesTaxRegisterGST::rptSalesTaxRegisterGST(QWidget* parent) : ReportWindow(gstRegisterDef(), parent) {}
rptPartyItemWiseSumm::rptPartyItemWiseSumm(QWidget* parent) : ReportWindow(partyItemRateDef(), parent) {}

namespace reports {

RateEditingWindow::RateEditingWindow(Def def, QWidget* parent)
    : RateEditingWindow(std::make_shared<SummaryRows>(), def, parent)
{
}

// The base is built before m_lines, so def takes its copy of the pointer first and lines is moved
// only afterwards.
RateEditingWindow::RateEditingWindow(std::shared_ptr<SummaryRows> lines, Def def, QWidget* parent)
    : ReportWindow(def(lines), parent), m_lines(std::move(lines))
{
    Grid* g = grid();
    g->setEditable(true);
    // Direct, because both handlers answer through the bool& cancel, which must be set when the
    // signal returns.
    connect(g, &Grid::beforeEdit, this, &RateEditingWindow::beforeEdit, Qt::DirectConnection);
    connect(g, &Grid::validateEdit, this, &RateEditingWindow::validateEdit, Qt::DirectConnection);
    connect(g, &Grid::afterEdit, this, &RateEditingWindow::afterEdit);
}

void RateEditingWindow::beforeEdit(int row, int col, bool& cancel)
{
    // Only a summary line's rate, and only for a user who may change rates.
    const SummaryRows& l = *m_lines;
    // A PassQty run opens the pass rate column alone, a DiffQty run the difference rate column
    // alone, another quantity both.
    const bool rateCol = (col == l.rateCol && l.quantity != QuantityOption::DiffQty)
                         || (col == l.diffRateCol && l.quantity != QuantityOption::PassQty);
    cancel = !ls().CanChangeRate || !l.items.contains(row) || !rateCol;
}

void RateEditingWindow::validateEdit(int, int, bool& cancel)
{
    // The period is checked here, not the typed rate.
    const ReportRun run = currentRun();
    if (m_lines->monthlyOnly && !periodWithinMonth(run.from, run.to)) {
        Ui::MsgBox(monthlyRateMessage(), Ui::Icon::Critical);
        cancel = true;
    }
}

void RateEditingWindow::afterEdit(int row, int col)
{
    // Offline the typed rate stays on the screen only.
    if (!CheckInternetConnection())
        return;
    const SummaryRows& l = *m_lines;
    QString error;
    const std::optional<SalesScope> scope = salesScopeOf(currentRun(), &error);
    if (!scope) {
        Ui::MsgBox(QStringLiteral("The rate is not changed: the statement's party and material could not be read.\n")
                       + error,
                   Ui::Icon::Critical);
        return;
    }
    RateCorrectionRequest r;
    r.scope = *scope;
    // Looked up in the rows of the run on screen, so before showReport below builds the statement
    // anew.
    r.item = l.items.value(row);
    r.kind = col == l.rateCol && l.quantity != QuantityOption::DiffQty ? RateKind::Pass : RateKind::Difference;
    r.rate = Decimal::fromText(grid()->textMatrix(row, col));
    r.monthlyOnly = l.monthlyOnly;
    const RateCorrectionResult res = RateCorrection(*currentRun().cn).apply(r);
    if (!res.message.isEmpty())
        Ui::MsgBox(res.message, res.ok ? Ui::Icon::Information : Ui::Icon::Critical);
    // Built again after a refused correction too, so the typed rate does not stay in the grid. The
    // new statement may have fewer rows, hence the test of row.
    showReport([this, row, col](bool made) {
        if (made && row < grid()->rows()) {
            grid()->setCurrentCell(row, col);
            grid()->setTopRow(row);
        }
    });
}

} // namespace reports

rptSalesStatement::rptSalesStatement(QWidget* parent)
    : RateEditingWindow(salesStatementDef, parent)
{
}

rptSalesStatementHorizantal::rptSalesStatementHorizantal(QWidget* parent)
    : RateEditingWindow(horizontalStatementDef, parent)
{
}

void registerSalesReportWindows()
{
    WindowRegistry::add<rptDailySalesWithTax>("rptDailySalesWithTax");
    WindowRegistry::add<rptSalesTaxRegisterGST>("rptSalesTaxRegisterGST");
    WindowRegistry::add<rptPartyItemWiseSumm>("rptPartyItemWiseSumm");
    WindowRegistry::add<rptSalesStatement>("rptSalesStatement");
    WindowRegistry::add<rptSalesStatementHorizantal>("rptSalesStatementHorizantal");
}
