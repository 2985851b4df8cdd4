/*
 * Sets up four report windows on the common ReportWindow, each from a report description, and
 * enters them in the window registry. Two of them add nothing further. The mines window keeps the
 * totals of its last shown run for the Form G-1 export, and the carting sales window carries a
 * second grid that takes the place of the bills when the summary is asked for. There the visible
 * grid is the state that matters: showSummary and the Detail button switch it, and output sends
 * the one on screen.
 */
#include "OlderStockWindows.h"

#include "CartingSales.h"
#include "CartingStatements.h"
#include "FormG1Workbook.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/GridOutput.h"
#include "core/routines/Dates.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/WindowHandlers.h"
#include "platform/grid/Grid.h"
#include "report_output/gridformat/GridLayout.h"
#include "reports/framework/ReportDetail.h"
#include "reports/framework/ReportRender.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace olderstock;

namespace {

// The reading writes to made and the export reads totals. Each run hands over a fresh copy of
// made, so a later run that overwrites made does not alter the figures that came with an earlier
// table.
reports::ReportDescription minesWithExport(std::shared_ptr<MinesStockTotals> totals)
{
    // A run finds its figures on the Detail's thread; the window keeps them
    // (the Form G-1 reads them) once the run's rows are shown.
    auto made = std::make_shared<MinesStockTotals>();
    reports::ReportDescription d = minesStockDef(made);
    // The right side is evaluated first, so the description's own build moves into the capture
    // before d.build is replaced by the wrapper that calls it.
    d.build = [build = std::move(d.build), totals, made](const reports::ReportRun& r, reports::ReportTable& out,
                                                         QString* error) {
        const bool ok = build(r, out, error);
        out.keepWhenShown(totals, std::make_shared<MinesStockTotals>(*made));
        return ok;
    };
    // Looks into totals when the export is asked for, not when the window is made, and so gets the
    // figures of that moment.
    d.exportAction = [totals](reports::ReportWindow& w) { exportFormG1(w, *totals); };
    return d;
}

} // namespace

// The totals are made here and passed on because the description given to the base class and
// m_totals have to point at the same object.
rptMinesStockStatement::rptMinesStockStatement(QWidget* parent)
    : rptMinesStockStatement(std::make_shared<MinesStockTotals>(), parent)
{
}

// The base class is initialised before m_totals, so minesWithExport has taken its copy of the
// pointer by the time the parameter is moved from.
rptMinesStockStatement::rptMinesStockStatement(std::shared_ptr<MinesStockTotals> totals, QWidget* parent)
    : ReportWindow(minesWithExport(totals), parent), m_totals(std::move(totals))
{
}

bool rptMinesStockStatement::eventFilter(QObject* watched, QEvent* event)
{
    // The base class handles the event first and its answer is returned unchanged; the heading
    // below is a side effect.
    const bool handled = ReportWindow::eventFilter(watched, event);
    QComboBox* box = filter(QStringLiteral("cmbMcode"));
    // Leaving the quarry box puts the name now in it into the heading without waiting for Detail.
    if (watched == box && event->type() == QEvent::FocusOut && handlers::shown(this)) {
        if (auto* head = findChild<QLabel*>(QStringLiteral("lblHead")))
            head->setText(QStringLiteral("Stock Patrak of ") + box->currentText());
    }
    return handled;
}

rptCartingSalesRep::rptCartingSalesRep(QWidget* parent) : ReportWindow(cartingSalesDef(), parent)
{
    grdSummary = new Grid(this);
    grdSummary->setObjectName(QStringLiteral("grdSummary"));
    grdSummary->setFixedRows(1);
    const QList<reports::Column> cols = salesSummaryColumns();
    grdSummary->setCols(int(cols.size()));
    for (int c = 0; c < cols.size(); ++c) {
        grdSummary->setTextMatrix(0, c, cols[c].caption);
        grdSummary->setColWidthTwips(c, cols[c].width);
        grdSummary->gridModel()->setAlignment(c, reports::columnAlignment(cols[c].align));
    }
    grdSummary->hide();
    // A hidden widget takes no room in the layout, so the two grids can share one place as long as
    // one of them is hidden.
    if (auto* vl = qobject_cast<QVBoxLayout*>(layout()))
        vl->insertWidget(vl->indexOf(grid()) + 1, grdSummary, 1);
    // Hidden as the window was designed.
    cmdSummary = new PushButton(QStringLiteral("&Summary"), this);
    cmdSummary->setObjectName(QStringLiteral("cmdSummary"));
    cmdSummary->setAutoDefault(false);
    cmdSummary->hide();
    connect(cmdSummary, &QPushButton::clicked, this, [this] { showSummary(); });

    // Detail shows the bills again; the output buttons work on the grid shown.
    if (auto* detail = findChild<QPushButton*>(QStringLiteral("cmdDetail")))
        connect(detail, &QPushButton::clicked, this, [this] {
            grdSummary->hide();
            grid()->show();
        });
    const std::pair<const char*, contracts::GridOutput> outputs[] = {{"cmdPrint", contracts::GridOutput::Print},
                                                                      {"cmdExport", contracts::GridOutput::Export},
                                                                      {"cmdGrdFormat", contracts::GridOutput::Format}};
    for (const auto& [name, which] : outputs) {
        if (auto* b = findChild<QPushButton*>(QLatin1String(name))) {
            // Without this, a handler of this window connected earlier would run on the same click
            // as the new one.
            b->disconnect(this);
            connect(b, &QPushButton::clicked, this, [this, which] { output(int(which)); });
        }
    }
    // After the carting bill has opened, the bills are listed again.
    connect(grid(), &Grid::returnPressed, this, &rptCartingSalesRep::afterDrillDown);
    // Qt calls slots in the order they were connected, so both of these run after whatever the
    // base class connected in its constructor.
    connect(grid(), &Grid::cellDoubleClicked, this, [this](int, int) { afterDrillDown(); });
}

void rptCartingSalesRep::showEvent(QShowEvent* e)
{
    // Filling on showing and not in the constructor lets a connection opened in between still be
    // used.
    ReportWindow::showEvent(e);
    fillCompanies();
}

void rptCartingSalesRep::fillCompanies()
{
    if (m_companies || !CnMain().isOpen())
        return;
    // Set before the read, so a later showing neither repeats it nor clears a company chosen
    // since. With the connection closed the function has already returned, and the next showing
    // tries again.
    m_companies = true;
    QComboBox* box = filter(QStringLiteral("cmbCompany"));
    box->setToolTip(QStringLiteral("F2 for Help"));
    box->clear();
    const bool ok = CnMain().forEachRow(QStringLiteral("SELECT cname, ccode FROM CompanyMast ORDER BY %1, ccode")
                                            .arg(CnMain().dialect().textOrder(QStringLiteral("cname"))),
                                        {}, [box](const QSqlQuery& q) {
                                            box->addItem(q.value(0).toString(), q.value(1).toLongLong());
                                            return true;
                                        });
    if (!ok)
        Ui::MsgBox(QStringLiteral("The list could not be read.\n") + CnMain().errorText(), Ui::Icon::Critical);
    // Adding items to an empty combo box selects the first one; these two lines leave the box
    // without a choice.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void rptCartingSalesRep::afterDrillDown()
{
    const int r = grid()->row();
    if (grid()->isDataRow(r) && grid()->gridModel()->hasRowData(r))
        showReport();
}

// Checks the dates and filters as they stand, reads the summary into a separate model and switches
// the grids once the reading has ended.
void rptCartingSalesRep::showSummary()
{
    const reports::ReportDescription& d = description();
    const reports::ReportRun run = currentRun();
    if (!IsValidDate(findChild<QLineEdit*>(QStringLiteral("txtFDate")), true)
        || !IsValidDate(findChild<QLineEdit*>(QStringLiteral("txtTDate")), true))
        return;
    // Called without a test for an empty function, so the description has to supply refuse.
    if (const auto no = d.refuse(run)) {
        Ui::MsgBox(no->text, no->icon, Ui::Buttons::Ok, no->title);
        if (QComboBox* box = filter(no->focus))
            box->setFocus();
        return;
    }
    const CartingSalesFilter f{
        run.from, run.to, int(run.key(QStringLiteral("cmbParty"))), int(run.key(QStringLiteral("cmbSales"))), 0, 0};
    // Read as Detail reads, on the long work's thread.
    auto rows = std::make_shared<GridModel>();
    // The work fills rows and not the grid's own model, so the summary on screen stays whole until
    // swapContents exchanges the two. The shape comes first because readDetail is given the column
    // count of rows.
    rows->copyShape(*grdSummary->gridModel());
    const auto build = [f](const reports::ReportRun& r, reports::ReportTable& out, QString* error) {
        return buildSalesSummary(*r.cn, f, out, error);
    };
    // A cancelled read or one without a connection returns before the swap and leaves both grids
    // as they were. A read that failed otherwise still shows the rows it got, followed by the
    // message. run is a copy, so the heading names the period that was read even if the boxes have
    // changed since.
    const auto shown = [this, rows, run](reports::DetailRead& read) {
        if (read.outcome == work::LongWork::Outcome::Cancelled)
            return;
        if (read.outcome == work::LongWork::Outcome::NoConnection) {
            Ui::MsgBox(QStringLiteral("The report could not be made.\n") + read.error, Ui::Icon::Critical);
            return;
        }
        if (auto* head = findChild<QLabel*>(QStringLiteral("lblHead")))
            head->setText(QStringLiteral("Sales Summary from ") + run.periodText());
        grdSummary->gridModel()->swapContents(*rows);
        grid()->hide();
        grdSummary->show();
        if (!read.ok)
            Ui::MsgBox(QStringLiteral("The report could not be made.\n") + read.error, Ui::Icon::Critical);
    };
    // What it shows was read by the work.
    if (reports::readDetail(longWork(), build, run, false, rows->cols(), rows, shown))
        longWork().endsApartFromTheStation();
}

void rptCartingSalesRep::output(int which)
{
    const bool summary = grdSummary->isVisible();
    contracts::GridOutputRequest r;
    r.grid = summary ? grdSummary : grid();
    r.report = description().key;
    // The summary has its own set of columns, so its format request goes under a report name of
    // its own.
    if (contracts::GridOutput(which) == contracts::GridOutput::Format && summary)
        r.report += QStringLiteral(" Summary");
    // showSummary rewrites this label, so the title follows the summary too.
    if (auto* head = findChild<QLabel*>(QStringLiteral("lblHead")))
        r.title = head->text();
    const bool shown = contracts::showGridOutput(contracts::GridOutput(which), r, this);
    if (shown && contracts::GridOutput(which) == contracts::GridOutput::Format && CnYear().isOpen()) {
        QString error;
        if (!report_output::applyGridLayout(CnYear(), *grid(), description().key, &error))
            Ui::MsgBox(QStringLiteral("The column design could not be applied.\n") + error, Ui::Icon::Critical);
    }
}

rptCartingStatment::rptCartingStatment(QWidget* parent) : ReportWindow(cartingStatementDef(), parent) {}

frmPartyCartingStatment::frmPartyCartingStatment(QWidget* parent) : ReportWindow(partyCartingStatementDef(), parent) {}

void registerOlderStockWindows()
{
    WindowRegistry::add<rptMinesStockStatement>("rptMinesStockStatement");
    WindowRegistry::add<rptCartingSalesRep>("rptCartingSalesRep");
    WindowRegistry::add<rptCartingStatment>("rptCartingStatment");
    WindowRegistry::add<frmPartyCartingStatment>("frmPartyCartingStatment");
}
