#include "frmDeskTop.h"

#include "DeskTopReports.h"
#include "RuledGrid.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/GridOutput.h"
#include "core/routines/Dates.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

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

int twipsToPixels(const QWidget* w, int twips) { return twips * w->logicalDpiX() / 1440; }

QLineEdit* dateBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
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

const QList<int> kRatesWidths{3405, 1290, 870, 750, 1005};
const QList<int> kPassesWidths{750, 750, 1890, 1200, 1035, 630, 1005};

// The designed widths, each grown to what its column holds so no figure is
// cut: the screen's font is wider than the one the widths were made for.
void setWidths(Grid* g, const QList<int>& twips)
{
    for (int c = 0; c < twips.size() && c < g->cols(); ++c)
        g->setColWidthTwips(c, twips[c]);
    g->widenToContents();
}

RuledGrid* reportGrid(QWidget* parent, const char* name, const QStringList& headings, const QList<int>& twips)
{
    auto* g = new RuledGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setEditable(false);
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

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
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
    if (e->type() == QEvent::WindowActivate && isWindow())
        Form_Activate();
    return QWidget::event(e);
}

void frmDeskTop::place()
{
    QWidget* target = m_sub ? static_cast<QWidget*>(m_sub.data()) : this;
    const int width = twipsToPixels(this, kWidthTwips);
    if (m_sub && m_sub->mdiArea()) {
        const QWidget* main = m_sub->mdiArea()->window();
        const QWidget* area = m_sub->mdiArea()->viewport();
        const int height = std::max(main->height() - twipsToPixels(this, kHeightLessTwips), 100);
        target->setGeometry(area->width() - width - twipsToPixels(this, kRightGapTwips),
                            twipsToPixels(this, kTopTwips), width, height);
        return;
    }
    if (isWindow()) {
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
    const QString today = FormatDate(QDate::currentDate());
    txtFDate->setText(today);
    txtTDate->setText(today);
    FillDeskTopReports();
}

bool frmDeskTop::FillDeskTopReports()
{
    if (!IsValidDate(txtFDate, true) || !IsValidDate(txtTDate, true))
        return false;
    const QDate from = ParseDate(txtFDate->text());
    const QDate to = ParseDate(txtTDate->text());
    Connection& cn = CnYear();
    if (!cn.ensureOpen()) {
        Ui::MsgBox(cn.errorText(), Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
        return false;
    }

    // A failing query stops the refresh with the database's message.
    const auto shown = [](RuledGrid* g, const desktop::SummaryResult& r) {
        g->setRules(r.rules);
        if (!r.ok)
            Ui::MsgBox(r.error, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
        return r.ok;
    };
    const desktop::SummaryResult r1 = desktop::FillPartyMaterial(cn, from, to, *grdReport1->gridModel());
    setWidths(grdReport1, QList<int>(r1.widthsTwips.begin(), r1.widthsTwips.end()));
    if (!shown(grdReport1, r1))
        return false;
    const bool ok2 = shown(grdReport2, desktop::FillPartyRates(cn, from, to, *grdReport2->gridModel()));
    setWidths(grdReport2, kRatesWidths);
    if (!ok2)
        return false;
    const bool ok3 = shown(grdReport, desktop::FillPasses(cn, from, to, *grdReport->gridModel()));
    setWidths(grdReport, kPassesWidths);
    return ok3;
}

QString frmDeskTop::reportTitle() const
{
    const auto shown = [](const QLineEdit* e) {
        const QDate d = ParseDate(e->text());
        return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : e->text();
    };
    return QStringLiteral("From : ") + shown(txtFDate) + QStringLiteral(" To : ") + shown(txtTDate);
}

void frmDeskTop::printGrid(RuledGrid* grid)
{
    contracts::GridOutputRequest request;
    request.grid = grid;
    request.report = objectName();
    request.title = reportTitle();
    contracts::showGridOutput(contracts::GridOutput::Print, request, this);
}
