/*
 * Shows the three summaries for a pair of dates and keeps them fresh. Activation, whether of the
 * MDI child or of a window of its own, places the window, sets both dates to today and starts a
 * read; the Details button starts one for the dates typed. The read fills models of its own
 * through the BoxFeed, and only a complete set is swapped into the grids. Its end arrives in
 * figuresEnded, and printing waits on the same feed.
 */
#include "frmDeskTop.h"

#include "DeskTopReports.h"
#include "RuledGrid.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/entry/BoxFeed.h"
#include "core/contracts/GridOutput.h"
#include "core/routines/Dates.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/GridModel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kWidthTwips = 7650;
constexpr int kHeightLessTwips = 1900;
constexpr int kRightGapTwips = 300;
constexpr int kTopTwips = 200;

// There are 1440 twips to an inch, so at 96 dpi the width of 7650 twips becomes 510 pixels.
// Integer division drops the fraction: 200 twips give 13.
int twipsToPixels(const QWidget* w, int twips) { return twips * w->logicalDpiX() / 1440; }

QLineEdit* dateBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // The mask lets in digits only but not only real dates, and an untouched box still reads "--";
    // FillDeskTopReports checks the text before using it.
    e->setInputMask(QStringLiteral("99-99-9999"));
    e->setMaximumWidth(110);
    return e;
}

QToolButton* pictureButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

QLabel* heading(const QString& text, QWidget* parent, const char* name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Both lists follow the column order of their grids. They add up to 7320 and 7260 twips, within
// the window's 7650.
const QList<int> kRatesWidths{3405, 1290, 870, 750, 1005};
const QList<int> kPassesWidths{750, 750, 1890, 1200, 1035, 630, 1005};

// The designed widths, each grown to what its column holds so no figure is
// cut: the screen's font is wider than the one the widths were made for.
void setWidths(Grid* g, const QList<int>& twips)
{
    // The smaller of the two counts ends the loop, so a width without a column is ignored.
    for (int c = 0; c < twips.size() && c < g->cols(); ++c)
        g->setColWidthTwips(c, twips[c]);
    g->widenToContents();
}

RuledGrid* reportGrid(QWidget* parent, const char* name, const QStringList& headings, const QList<int>& twips)
{
    auto* g = new RuledGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setEditable(false);
    // The columns must exist before the headings are written into row 0. These headings are what
    // the grid shows until the first read is in.
    g->setCols(int(headings.size()));
    for (int c = 0; c < headings.size(); ++c)
        g->setTextMatrix(0, c, headings[c]);
    setWidths(g, twips);
    return g;
}
} // namespace

frmDeskTop::frmDeskTop(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDeskTop"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    txtFDate = dateBox(this, "txtFDate");
    txtTDate = dateBox(this, "txtTDate");
    cmdDetails = pictureButton(this, "cmdDetails", QStyle::SP_BrowserReload, QStringLiteral("Details"));
    cmdClose = pictureButton(this, "cmdClose", QStyle::SP_DialogCloseButton, QStringLiteral("Close"));
    cmdPrint1 = pictureButton(this, "cmdPrint1", QStyle::SP_FileDialogDetailedView, QStringLiteral("Print"));
    cmdPrint2 = pictureButton(this, "cmdPrint2", QStyle::SP_FileDialogDetailedView, QStringLiteral("Print"));
    cmdPrint3 = pictureButton(this, "cmdPrint3", QStyle::SP_FileDialogDetailedView, QStringLiteral("Print"));

    // Only the first column is known here; the material columns come with each read, along with
    // their widths.
    grdReport1 = reportGrid(this, "grdReport1", {QStringLiteral("Party Name")}, {2475});
    grdReport2 = reportGrid(this, "grdReport2",
                            {QStringLiteral("Party Name"), QStringLiteral("Material"), QStringLiteral("Qty(Ton)"),
                             QStringLiteral("Rate"), QStringLiteral("Amount")},
                            kRatesWidths);
    grdReport = reportGrid(this, "grdReport",
                           {QStringLiteral("Chl.No"), QStringLiteral("Date"), QStringLiteral("Party"),
                            QStringLiteral("Site"), QStringLiteral("Material"), QStringLiteral("Qty"),
                            QStringLiteral("V.No")},
                           kPassesWidths);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("From Date :"), this));
    dates->addWidget(txtFDate);
    dates->addWidget(new QLabel(QStringLiteral("To Date :"), this));
    dates->addWidget(txtTDate);
    dates->addWidget(cmdDetails);
    dates->addStretch();
    dates->addWidget(cmdClose);

    lblFigures = new QLabel(this);
    lblFigures->setObjectName(QStringLiteral("lblFigures"));
    lblFigures->setTextFormat(Qt::PlainText);
    lblFigures->hide();
    // Made before any activation can start a read, and connected at once so that the end of the
    // first read is heard too.
    m_figures = new entry::BoxFeed(this);
    connect(m_figures, &entry::BoxFeed::ended, this, &frmDeskTop::figuresEnded);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(lblFigures);
    // Each section is a heading line with its print button over a grid. The stretch of 1 on the
    // three grids shares the spare height equally between them.
    const auto section = [&](const QString& title, const char* name, QToolButton* print, RuledGrid* grid) {
        auto* head = new QHBoxLayout;
        head->addWidget(heading(title, this, name));
        head->addStretch();
        head->addWidget(print);
        layout->addLayout(head);
        layout->addWidget(grid, 1);
    };
    // The designed "&&" shows as one ampersand.
    section(QStringLiteral("Party &  Material Wise Sales Summary"), "lblReport1", cmdPrint1, grdReport1);
    section(QStringLiteral("Party Wise Maerial  Summary"), "lblReport2", cmdPrint2, grdReport2);
    section(QStringLiteral("Delivery Challan Report"), "lblReport", cmdPrint3, grdReport);

    resize(twipsToPixels(this, kWidthTwips), 600);

    connect(cmdDetails, &QToolButton::clicked, this, &frmDeskTop::FillDeskTopReports);
    connect(cmdClose, &QToolButton::clicked, this, [this] {
        // as a child of the main window its frame closes with it
        if (m_sub)
            m_sub->close();
        else
            close();
    });
    connect(cmdPrint1, &QToolButton::clicked, this, [this] { printGrid(grdReport1); });
    connect(cmdPrint2, &QToolButton::clicked, this, [this] { printGrid(grdReport2); });
    connect(cmdPrint3, &QToolButton::clicked, this, [this] { printGrid(grdReport); });
}

void frmDeskTop::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // A window can be shown many times; without the test against m_sub each showing would connect
    // Form_Activate once more, and one activation would then start several reads.
    if (!sub || sub == m_sub)
        return;
    // As a child of the main window: no border, no title bar, and every
    // activation refreshes.
    m_sub = sub;
    sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    connect(sub, &QMdiSubWindow::aboutToActivate, this, &frmDeskTop::Form_Activate);
    // The work area activates a new child as it adds it, before this: that
    // first activation refreshes here.
    if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
        Form_Activate();
}

bool frmDeskTop::event(QEvent* e)
{
    // Qt sends WindowActivate to child widgets as well when their window becomes active. The
    // isWindow test leaves the MDI case to aboutToActivate, so a refresh is not started twice.
    if (e->type() == QEvent::WindowActivate && isWindow())
        Form_Activate();
    return QWidget::event(e);
}

// Puts the window at the right edge, as high as the main window less a margin. As an MDI child the
// coordinates are those of the work area; as a window of its own they are screen coordinates.
void frmDeskTop::place()
{
    QWidget* target = m_sub ? static_cast<QWidget*>(m_sub.data()) : this;
    const int width = twipsToPixels(this, kWidthTwips);
    if (m_sub && m_sub->mdiArea()) {
        const QWidget* main = m_sub->mdiArea()->window();
        const QWidget* area = m_sub->mdiArea()->viewport();
        // At 96 dpi a main window 800 pixels high gives 800 - 126 = 674. The floor of 100 keeps a
        // small main window from giving a height of zero or less.
        const int height = std::max(main->height() - twipsToPixels(this, kHeightLessTwips), 100);
        // In a work area 1280 pixels wide, at 96 dpi, the left edge is 1280 - 510 - 20 = 750.
        target->setGeometry(area->width() - width - twipsToPixels(this, kRightGapTwips),
                            twipsToPixels(this, kTopTwips), width, height);
        return;
    }
    if (isWindow()) {
        // Without a parent there is nothing to align to, and the window stays where it is.
        if (const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
            const QRect g = main->geometry();
            const int height = std::max(g.height() - twipsToPixels(this, kHeightLessTwips), 100);
            setGeometry(g.x() + g.width() - width - twipsToPixels(this, kRightGapTwips),
                        g.y() + twipsToPixels(this, kTopTwips), width, height);
        }
    }
}

void frmDeskTop::Form_Activate()
{
    place();
    // Dates typed by the user last only until the next activation, which puts today back in both
    // boxes before it reads.
    const QString today = FormatDate(QDate::currentDate());
    txtFDate->setText(today);
    txtTDate->setText(today);
    FillDeskTopReports();
}

// True means that a read was started, not that it succeeded; that is known only in figuresEnded.
// False means a date was refused, and the grids stay as they were.
bool frmDeskTop::FillDeskTopReports()
{
    if (!IsValidDate(txtFDate, true) || !IsValidDate(txtTDate, true))
        return false;
    // The dates are taken out of the boxes here, since the reading step runs on another thread and
    // must not touch widgets. A first date later than the last matches no pass.
    const QDate from = ParseDate(txtFDate->text());
    const QDate to = ParseDate(txtTDate->text());

    // Filled on the read's thread, each its grid's shape, and traded with
    // what the grids show once all three are in.
    struct Figures {
        GridModel partyMaterial, partyRates, passes;
        desktop::SummaryResult r1, r2, r3;
    };
    // Held by both steps below, so the models live until the later of them is done, even after
    // this function has returned.
    auto figures = std::make_shared<Figures>();
    // The shapes are copied here, before the read starts, because the grids belong to the window's
    // thread.
    figures->partyMaterial.copyShape(*grdReport1->gridModel());
    figures->partyRates.copyShape(*grdReport2->gridModel());
    figures->passes.copyShape(*grdReport->gridModel());
    lblFigures->setText(QStringLiteral("Reading the figures..."));
    lblFigures->show();
    m_figures->startAnew(
        CnYear(), {},
        {{[figures, from, to](Connection& cn) {
              Figures& f = *figures;
              f.r1 = desktop::FillPartyMaterial(cn, from, to, f.partyMaterial);
              // Each summary runs only if the one before it succeeded. A result that was not
              // filled has ok false, so one failure passes down the chain.
              if (f.r1.ok)
                  f.r2 = desktop::FillPartyRates(cn, from, to, f.partyRates);
              if (f.r2.ok)
                  f.r3 = desktop::FillPasses(cn, from, to, f.passes);
              // The last ok therefore stands for all three.
              return f.r3.ok;
          },
          [this, figures] {
              Figures& f = *figures;
              // For each grid the contents go in first, then the rules, whose row numbers count in
              // the new contents, then the widths, which are grown to fit the new text.
              grdReport1->gridModel()->swapContents(f.partyMaterial);
              grdReport1->setRules(f.r1.rules);
              setWidths(grdReport1, QList<int>(f.r1.widthsTwips.begin(), f.r1.widthsTwips.end()));
              grdReport2->gridModel()->swapContents(f.partyRates);
              grdReport2->setRules(f.r2.rules);
              setWidths(grdReport2, kRatesWidths);
              grdReport->gridModel()->swapContents(f.passes);
              grdReport->setRules(f.r3.rules);
              setWidths(grdReport, kPassesWidths);
          }}});
    return true;
}

bool frmDeskTop::reading() const { return m_figures->running(); }

void frmDeskTop::figuresEnded(bool ok)
{
    if (ok) {
        lblFigures->hide();
        return;
    }
    // No figure is shown that was not read: the grids keep their headings
    // alone until the figures are read again.
    for (RuledGrid* g : {grdReport1, grdReport2, grdReport}) {
        // Down to the fixed rows, so the heading stays. The rules are cleared with the rows they
        // were drawn for.
        g->setRows(g->fixedRows());
        g->setRules({});
    }
    lblFigures->setText(QStringLiteral("The figures could not be read. Refresh to read them again."));
    lblFigures->show();
}

QString frmDeskTop::reportTitle() const
{
    // A text that is no valid date goes into the title as it was typed.
    const auto shown = [](const QLineEdit* e) {
        const QDate d = ParseDate(e->text());
        return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : e->text();
    };
    return QStringLiteral("From : ") + shown(txtFDate) + QStringLiteral(" To : ") + shown(txtTDate);
}

// The printing may happen well after the click, so the grid is held by a QPointer, which turns
// null if the grid is deleted in the meantime.
void frmDeskTop::printGrid(RuledGrid* grid)
{
    // The figures of the dates shown, once they are in (those that could
    // not be read are read again first); when they cannot be, nothing is
    // printed (told).
    m_figures->whenRead([this, grid = QPointer<RuledGrid>(grid)] {
        if (!grid)
            return;
        contracts::GridOutputRequest request;
        request.grid = grid;
        request.report = objectName();
        // The title is made when the figures are in, not at the click, so it names the dates in
        // the boxes at that moment.
        request.title = reportTitle();
        contracts::showGridOutput(contracts::GridOutput::Print, request, this);
    });
}
