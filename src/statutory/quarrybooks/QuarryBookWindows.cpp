/*
 * Sets up the windows of the two quarry registers. The first is its description and nothing more;
 * the second adds a side panel with a summary by vehicle or driver. On Detail, besideReport takes
 * down the boxes and returns the read to be run with a connection; once the report is shown,
 * fillSummary writes the result to the panel's grid. The two steps meet only in the shared
 * SummaryRead, and printSummary sends the grid as it then stands to the common grid output.
 */
#include "QuarryBookWindows.h"

#include "QuarryBooks.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/GridOutput.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// The supervisor mode is read once, as the window is built, so its columns stay the same for as
// long as the window lives.
rptFormHPatrak::rptFormHPatrak(QWidget* parent)
    : ReportWindow(statutory::formG2Description(ls().SuperSupervisorMode), parent)
{
}

rptAvakRegister::rptAvakRegister(QWidget* parent) : ReportWindow(statutory::avakDescription(), parent)
{
    auto* frame = new QGroupBox(QStringLiteral("Frame1"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Opt1 = new QRadioButton(QStringLiteral("Vehicle Wise Fara"), frame);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    // Radio buttons of one parent exclude each other, so with one checked from the start opt2
    // alone tells which summary is wanted.
    Opt1->setChecked(true);
    opt2 = new QRadioButton(QStringLiteral("Driver Wise Fara"), frame);
    opt2->setObjectName(QStringLiteral("opt2"));
    txtRate = new QLineEdit(frame);
    txtRate->setObjectName(QStringLiteral("txtRate"));
    grdMiss = new Grid(frame);
    grdMiss->setObjectName(QStringLiteral("grdMiss"));
    grdMiss->setCols(5);
    grdMiss->setFixedRows(1);
    const QStringList captions{QStringLiteral("Heading"), QStringLiteral("Trip"), QStringLiteral("Total\nQty(Ton)"),
                               QStringLiteral("Rate\nPer Ton"), QStringLiteral("Amount")};
    // One width for each caption; both lists must have as many entries as setCols gives and the
    // loop below runs through.
    const int widths[] = {1680, 735, 1110, 1005, 1080};
    for (int c = 0; c < 5; ++c) {
        grdMiss->setTextMatrix(0, c, captions[c]);
        grdMiss->setColWidthTwips(c, widths[c]);
        grdMiss->gridModel()->setAlignment(c, c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                                     : Qt::AlignRight | Qt::AlignVCenter);
    }
    cmdSummPrint = new PushButton(QStringLiteral("Print &Summary"), frame);
    cmdSummPrint->setObjectName(QStringLiteral("cmdSummPrint"));
    // In a dialog an autoDefault button can be pressed by Enter, which would print while the user
    // is only typing the rate.
    cmdSummPrint->setAutoDefault(false);
    auto* rate = new QHBoxLayout;
    auto* rateLabel = new QLabel(QStringLiteral("Rate/Ton :"), frame);
    rateLabel->setBuddy(txtRate);
    rate->addWidget(rateLabel);
    rate->addWidget(txtRate);
    auto* fl = new QVBoxLayout(frame);
    fl->addWidget(Opt1);
    fl->addWidget(opt2);
    fl->addLayout(rate);
    fl->addWidget(grdMiss, 1);
    fl->addWidget(cmdSummPrint);

    // The register and the summary side by side.
    setSidePanel(frame);
    connect(cmdSummPrint, &QPushButton::clicked, this, &rptAvakRegister::printSummary);
}

// The summary as Detail asked for it and as it was read.
struct rptAvakRegister::SummaryRead {
    statutory::AvakSummaryRun run;
    bool ok = false;
    QList<statutory::AvakSummaryLine> lines;
    QString error;
};

std::function<void(Connection& cn)> rptAvakRegister::besideReport(const reports::ReportRun& run)
{
    auto read = std::make_shared<SummaryRead>();
    // The boxes are read here, before the function is handed over, so the read itself touches no
    // widget. The values stand in the order of AvakSummaryRun's fields.
    read->run = {run.from,
                 run.to,
                 run.text(QStringLiteral("cmbMcode")),
                 run.text(QStringLiteral("cmbParty")),
                 opt2->isChecked(),
                 Decimal::fromText(txtRate->text())};
    // Replaces the summary of the Detail before; a read still under way for that one keeps its own
    // object through its capture.
    m_summary = read;
    // Captures the shared object and not the window, so the result has somewhere to go even if
    // m_summary has been replaced meanwhile. Until the read succeeds, ok stays false.
    return [read](Connection& cn) { read->ok = statutory::avakSummary(cn, read->run, &read->lines, &read->error); };
}

void rptAvakRegister::fillSummary()
{
    // Cleared before anything else, so a failed read does not leave the rows of an earlier summary
    // standing.
    grdMiss->gridModel()->clearData();
    if (!m_summary)
        return;
    // The option and the rate come from the run that was read, not from the boxes, which the user
    // may have changed since.
    const statutory::AvakSummaryRun& s = m_summary->run;
    if (!m_summary->ok) {
        Ui::MsgBox(QStringLiteral("The summary could not be made.\n") + m_summary->error, Ui::Icon::Critical);
        return;
    }
    qint64 trips = 0;
    Decimal tons, amount;
    for (const auto& l : m_summary->lines) {
        // A driver's row has only the heading and the trips, as avakSummary works out no tons or
        // amount for drivers.
        if (s.byDriver)
            grdMiss->addRow({l.heading, QString::number(l.trips)});
        else
            grdMiss->addRow({l.heading, QString::number(l.trips), FormatQty(l.tons), FormatAmount(s.rate),
                             FormatAmount(l.amount)});
        trips += l.trips;
        tons += l.tons;
        amount += l.amount;
    }
    // Sums the rows above and leaves the rate blank. Vehicles with 3 and 2 trips, 30 and 20 tons
    // at a rate of 5 give 5 trips, 50 tons and 150 + 100 = 250.
    if (!m_summary->lines.isEmpty())
        grdMiss->addRow({QStringLiteral("Total"), QString::number(trips), FormatQty(tons), QString(),
                         FormatAmount(amount)});
    grdMiss->autoSize();
}

void rptAvakRegister::printSummary()
{
    // May be null, in which case the title goes without a party name.
    const auto* party = filter(QStringLiteral("cmbParty"));
    const reports::ReportRun run = currentRun();
    contracts::GridOutputRequest r;
    r.grid = grdMiss;
    r.report = objectName();
    r.title = QStringLiteral("Vehicle Wise Summary of ") + (party ? party->currentText() : QString()) +
              QStringLiteral(" From : ") + FormatDate(run.from) + QStringLiteral(" To : ") + FormatDate(run.to);
    contracts::showGridOutput(contracts::GridOutput::Print, r, this);
}

void registerQuarryBookWindows()
{
    WindowRegistry::add<rptFormHPatrak>("rptFormHPatrak");
    WindowRegistry::add<rptAvakRegister>("rptAvakRegister");
}
