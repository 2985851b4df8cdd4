/*
 * Builds the sales register window with a second grid for its month summary, defines the two plain
 * report windows, and registers all three by name. The register's description and window hold one
 * shared state: a run leaves its summary there and raises the run count, and the window compares
 * that count with the last one it took in. Both ways of showing a run end in afterRun, which fills
 * the summary grid and decides which grid is visible. The output side then follows the visible
 * grid.
 */
#include "OlderSalesWindows.h"

#include "core/WindowRegistry.h"
#include "core/routines/Dates.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "reports/framework/ReportRender.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace older_reports;

rptSalesRegister::rptSalesRegister(QWidget* parent) : rptSalesRegister(std::make_shared<SalesRegisterState>(), parent) {}

// The state is copied into the description before it is moved into m_state, since the base class
// is initialised before the members. Both therefore hold the same object.
rptSalesRegister::rptSalesRegister(std::shared_ptr<SalesRegisterState> state, QWidget* parent)
    : ReportWindow(salesRegisterDef(state), parent), m_state(std::move(state))
{
    grdSummary = new Grid(this);
    grdSummary->setObjectName(QStringLiteral("grdSummary"));
    grdSummary->setFixedRows(1);
    grdSummary->hide();
    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        v->insertWidget(v->indexOf(grid()) + 1, grdSummary, 1);
    auto* fra = findChild<QWidget*>(QStringLiteral("fraControls"));
    cmdSummary = new PushButton(QStringLiteral("&Summary"), fra);
    cmdSummary->setObjectName(QStringLiteral("cmdSummary"));
    cmdSummary->setAutoDefault(false);
    if (auto* h = qobject_cast<QHBoxLayout*>(fra->layout()))
        h->insertWidget(1, cmdSummary);
    connect(cmdSummary, &QPushButton::clicked, this, [this] { showSummary(); });
}

void rptSalesRegister::showSummary()
{
    // Set before the run starts, so that reportShown leaves this run alone. If it took the run in
    // first, m_seenRuns would already match and the callback below would return without showing
    // the summary.
    m_state->summaryView = true;
    showReport([this](bool ok) {
        // Reset before the test, so that a failed run does not leave the next Detail in summary
        // view. An unchanged count means nothing new was built, and the grids stay as they are.
        m_state->summaryView = false;
        if (!ok || m_state->runs == m_seenRuns)
            return;
        afterRun(true);
        headLabel()->setText(QStringLiteral("Sales Summary From ")
                             + currentRun().from.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" To ")
                             + currentRun().to.toString(QStringLiteral("dd-MM-yyyy")));
    });
}

void rptSalesRegister::reportShown()
{
    // Detail (the window's own) shows the bills; what the run made for the
    // summary is kept ready. Summary shows its own once its run has ended.
    if (!m_state->summaryView && m_state->runs != m_seenRuns)
        afterRun(false);
}

void rptSalesRegister::afterRun(bool summary)
{
    m_seenRuns = m_state->runs;
    const SalesRegisterExtra& x = m_state->extra;
    GridModel* m = grdSummary->gridModel();
    m->clearData();
    grdSummary->setCols(int(x.summaryColumns.size()));
    for (int c = 0; c < x.summaryColumns.size(); ++c) {
        grdSummary->setTextMatrix(0, c, x.summaryColumns[c].caption);
        grdSummary->setColWidthTwips(c, x.summaryColumns[c].width);
        m->setAlignment(c, reports::columnAlignment(x.summaryColumns[c].align));
    }
    reports::renderTable(x.summary, *m);
    grdSummary->autoSize();
    // Set for every column both ways, so that a column hidden by an earlier run comes back.
    for (int c = 0; c < x.summaryColumns.size(); ++c)
        grdSummary->setColHidden(c, x.hiddenSummaryColumns.contains(c));
    grid()->setVisible(!summary);
    grdSummary->setVisible(summary);
    if (!x.untypedBills.isEmpty())
        Ui::MsgBox(QStringLiteral("Plese check Tax Type of Bill No : ") + x.untypedBills.join(QStringLiteral(", ")));
}

// A widget counts as visible only while its window is shown too, so before that the answer is the
// detail grid.
Grid* rptSalesRegister::shownGrid() const { return grdSummary->isVisible() ? grdSummary : grid(); }

QString rptSalesRegister::designKey() const
{
    return grdSummary->isVisible() ? QStringLiteral("rptSalesRegisterSummary") : QStringLiteral("rptSalesRegisterG");
}

rptSalesSummary::rptSalesSummary(QWidget* parent) : ReportWindow(salesSummaryDef(), parent) {}
rptPurcTaxRegisterGST::rptPurcTaxRegisterGST(QWidget* parent) : ReportWindow(purchaseRegisterDef(), parent) {}

void registerOlderSalesWindows()
{
    WindowRegistry::add<rptSalesRegister>("rptSalesRegister");
    WindowRegistry::add<rptSalesSummary>("rptSalesSummary");
    WindowRegistry::add<rptPurcTaxRegisterGST>("rptPurcTaxRegisterGST");
}
