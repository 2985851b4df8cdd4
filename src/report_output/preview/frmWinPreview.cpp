/*
 * Shows drawn pages one at a time in a frame, moved by two scroll bars whose values are twips.
 * load() sizes page 0 once, at the first use; LoadNewPage() then appends pages, and turnPage()
 * walks through them when the window is up. m_shown is the index of the visible page and m_current
 * the page the bars move, so both change together at a turn. Keys from the child widgets and from
 * the dialog meet in handleKey(), which only sets the bars; their valueChanged handlers do the
 * moving.
 */
#include "frmWinPreview.h"

#include "PreviewPage.h"
#include "core/WindowRegistry.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/print/Printers.h"
#include "report_output/fontdesign/frmFontDesign.h"
#include "report_output/print/PrintPrimitives.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {
// Designed sizes, in twips.
constexpr int kVsHeight = 7080;
constexpr int kHsWidth = 11820;
constexpr int kFrameTop = 390;
// Scroll steps in twips: at 96 dpi a large step is 200 pixels and a small one about 7.
constexpr int kLargeStep = 3000;
constexpr int kSmallStep = 100;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const char* background)
{
    auto* b = new PushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // of them.
    b->setAutoDefault(false);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    b->setFont(f);
    if (background)
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(QLatin1String(background)));
    return b;
}
} // namespace

frmWinPreview::frmWinPreview(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWinPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preview"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);

    cmdPrev = makeButton(this, "cmdPrev", QStringLiteral("&Previous"), "#FFFF80");
    cmdNext = makeButton(this, "cmdNext", QStringLiteral("&Next"), "#FFC0C0");
    cmdFormatFont = makeButton(this, "cmdFormatFont", QStringLiteral("Format Font"), nullptr);
    cmdPrint = makeButton(this, "cmdPrint", QStringLiteral("&Print"), nullptr);
    cmdClose = makeButton(this, "cmdClose", QStringLiteral("&Close"), nullptr);
    cmdPrev->setGeometry(px(0), 0, px(960), px(375));
    cmdNext->setGeometry(px(975), 0, px(870), px(375));
    cmdFormatFont->setGeometry(px(1845), 0, px(1275), px(375));
    cmdPrint->setGeometry(px(3120), 0, px(870), px(375));
    cmdClose->setGeometry(px(3960), 0, px(870), px(375));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setEnabled(false);
    Picture1->setGeometry(px(10800), 0, px(300), px(285));

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setStyleSheet(QStringLiteral("background-color: #808080;"));
    Line2 = new QFrame(this);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setStyleSheet(QStringLiteral("background-color: #404040;"));

    fraPreview = new QFrame(this);
    fraPreview->setObjectName(QStringLiteral("fraPreview"));
    fraPreview->setFrameShape(QFrame::NoFrame);
    fraPreview->setAutoFillBackground(true);
    QPalette fp = fraPreview->palette();
    fp.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF));
    fraPreview->setPalette(fp);
    fraPreview->setGeometry(px(-45), px(kFrameTop), px(11865), px(7305));

    VS = new QScrollBar(Qt::Vertical, fraPreview);
    VS->setObjectName(QStringLiteral("VS"));
    VS->setSingleStep(kSmallStep);
    VS->setPageStep(kLargeStep);
    VS->setGeometry(px(11640), px(-15), px(230), px(kVsHeight));
    HS = new QScrollBar(Qt::Horizontal, fraPreview);
    HS->setObjectName(QStringLiteral("HS"));
    HS->setSingleStep(kSmallStep);
    HS->setPageStep(kLargeStep);
    HS->setGeometry(px(45), px(7065), px(kHsWidth), px(240));

    auto* first = new PreviewPage(0, fraPreview);
    // Only placed here, not sized: the sheet and orientation are not known until the opener has
    // set its members and load() runs.
    first->placeAt(45, 0);
    m_pages.append(first);
    // The pages and the bars are siblings in the frame, so a page would cover the bars if they
    // were not raised above it.
    VS->raise();
    HS->raise();

    connect(cmdPrev, &QPushButton::clicked, this, [this] { turnPage(-1); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { turnPage(1); });
    connect(cmdFormatFont, &QPushButton::clicked, this, &frmWinPreview::formatFont);
    connect(cmdPrint, &QPushButton::clicked, this, &frmWinPreview::printClicked);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // A bar value is the distance scrolled, so the page goes to its negative: 3000 puts the page's
    // top 3000 twips above the frame's. The other coordinate is kept. There is no current page
    // before load() or after closing, hence the test.
    connect(VS, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_current)
            m_current->placeAt(m_current->leftTwips(), -v);
    });
    connect(HS, &QScrollBar::valueChanged, this, [this](int v) {
        if (m_current)
            m_current->placeAt(-v, m_current->topTwips());
    });

    // The focused button or bar would otherwise get the arrow and page keys first. Pages created
    // later are not covered by this loop, so LoadNewPage() registers each one itself.
    for (QWidget* w : findChildren<QWidget*>())
        watchKeys(w);
}

frmWinPreview::~frmWinPreview() = default;

void frmWinPreview::dropPages(const std::function<void(int done, int total)>& between)
{
    // Cleared first, so that a scroll bar change during the deletions cannot reach a deleted page.
    m_current = nullptr;
    const int total = int(m_pages.size());
    while (!m_pages.isEmpty()) {
        // Taken off the list before the deletion, so the list holds only live pages when the
        // callback runs. With three pages it is told 1 of 3, 2 of 3 and 3 of 3.
        delete m_pages.takeLast();
        if (between)
            between(total - int(m_pages.size()), total);
    }
}

// A twip is 1/1440 inch, so 375 twips are 25 pixels at 96 dpi. The horizontal dpi serves for
// heights too.
int frmWinPreview::px(double twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0);
}

// Landscape swaps the sides and shifts 950 twips from the width to the height. A sheet of 11906 by
// 16838 gives 11481 by 16838 upright and 15888 by 12856 in landscape.
QSizeF frmWinPreview::pageSizeFor(const QSizeF& sheet, bool landscape)
{
    if (landscape)
        return QSizeF(sheet.height() - 950, sheet.width() + 950);
    return QSizeF(sheet.width() - 425, sheet.height());
}

// Called from PicPreview(), LoadNewPage() and showEvent(), whichever comes first; later calls
// return at once. The opener's orientation, report flag and sheet are read here, so changing them
// afterwards does not resize page 0 or show the font button.
void frmWinPreview::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    cmdNext->setEnabled(false);
    cmdPrev->setEnabled(false);
    cmdFormatFont->setVisible(IsReport);
    move(0, px(300));

    // A size given through setSheetSize() wins; the printer is asked only when there is none.
    if (m_sheet.isEmpty())
        m_sheet = Printers::pageSizeTwips();
    PreviewPage* page0 = m_pages.first();
    page0->setBackColor(0x00FFFFFF);
    page0->setPageSizeTwips(pageSizeFor(m_sheet, IsLandscape));
    m_current = page0;
    m_shown = 0;

    // Not clamped: a page smaller than the bar gives a negative maximum,
    // which leaves the bar at 0.
    const QSizeF size = page0->pageSize();
    // The range is what the designed bar length leaves over: a page 16838 twips high can scroll
    // 9758. Resizing the window does not change it.
    VS->setRange(0, qRound(size.height() - kVsHeight));
    HS->setRange(0, qRound(size.width() - kHsWidth));
    setCaption(0);
    for (PreviewPage* p : m_pages)
        p->setForeColor(PrintForeColor());
}

PreviewPage* frmWinPreview::PicPreview(int n)
{
    load();
    return n >= 0 && n < m_pages.size() ? m_pages.at(n) : nullptr;
}

bool frmWinPreview::LoadNewPage(PreviewPage*& CurrPic)
{
    load();
    // Pages are only added at the end, which keeps each page's index equal to its place in the
    // list. The new page's number and m_shown below rely on that.
    if (!CurrPic || CurrPic != m_pages.last())
        return false;
    PreviewPage* previous = CurrPic;
    const int i = previous->index();
    auto* page = new PreviewPage(i + 1, fraPreview);
    page->setBackColor(m_pages.first()->backColor());
    page->setPageSizeTwips(previous->pageSize());
    // Colour and font come from page 0 as it stands now, not from the page just left, so font
    // changes made only on a middle page do not carry over. The size is set before them.
    const PreviewPage* first = m_pages.first();
    page->setForeColor(first->foreColor());
    page->setFontName(first->fontName());
    page->setFontSize(first->fontSize());
    page->setFontBold(first->fontBold());
    page->setFontItalic(first->fontItalic());
    page->setFontUnderline(first->fontUnderline());
    m_pages.append(page);
    watchKeys(page);

    // hide() goes through the page's own setVisible(), which lets its image go.
    previous->hide();
    CurrPic = page;
    m_current = page;
    // Takes over the position of the page before, so the view does not jump when a page is added.
    page->placeAt(previous->leftTwips(), previous->topTwips());
    page->raise();
    page->show();
    // The new page was just raised to the top of the frame, above the bars.
    VS->raise();
    HS->raise();
    m_shown = i + 1;
    // The added page is the last and has at least one before it, so only Previous can lead
    // anywhere.
    cmdNext->setEnabled(false);
    cmdPrev->setEnabled(true);
    setCaption(pageCount() - 1);
    return true;
}

void frmWinPreview::setCaption(int shown)
{
    setWindowTitle(QStringLiteral("Preview (Page %1 Of %2)").arg(shown + 1).arg(pageCount()));
}

// The bars are shared by all pages, so a page turned to appears at the scroll position of the one
// left, whatever position it had itself.
void frmWinPreview::placeByScrollBars(PreviewPage* page)
{
    page->placeAt(-HS->value(), -VS->value());
}

// A step past either end is ignored. The page left is hidden, and the buttons are then set by
// where the new page lies.
void frmWinPreview::turnPage(int step)
{
    const int target = m_shown + step;
    if (target < 0 || target >= pageCount())
        return;
    m_pages.at(m_shown)->hide();
    m_shown = target;
    PreviewPage* page = m_pages.at(m_shown);
    page->show();
    m_current = page;
    const bool more = pageCount() > 1;
    if (m_shown == 0) {
        cmdPrev->setEnabled(false);
        cmdNext->setEnabled(more);
        // The button that led here has just been disabled, so the focus goes to the one that still
        // works. The last page does the same with Previous.
        if (more)
            cmdNext->setFocus();
    } else if (m_shown == pageCount() - 1) {
        cmdNext->setEnabled(false);
        cmdPrev->setEnabled(true);
        cmdPrev->setFocus();
    } else {
        cmdPrev->setEnabled(true);
        cmdNext->setEnabled(true);
    }
    placeByScrollBars(page);
    setCaption(m_shown);
}

void frmWinPreview::watchKeys(QWidget* w)
{
    w->installEventFilter(this);
}

bool frmWinPreview::eventFilter(QObject* watched, QEvent* event)
{
    // A key that scrolls is consumed here and never reaches the focused widget; other keys pass on
    // as usual.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmWinPreview::keyPressEvent(QKeyEvent* event)
{
    // Serves keys that arrive at the dialog itself, which the child filters do not see. Unhandled
    // ones go to QDialog, so Escape keeps its usual meaning.
    if (!handleKey(event->key()))
        QDialog::keyPressEvent(event);
}

// Returns true for every scrolling key, even when the bar does not move, so the key has no second
// effect elsewhere. The page keys stop at the ends while arrows need a full step: with a maximum
// of 9758 and the bar at 9700, Down does nothing but Page Down goes to 9758.
bool frmWinPreview::handleKey(int key)
{
    // An arrow step that would leave the bar's range is ignored.
    auto step = [](QScrollBar* bar, int delta) {
        const int v = bar->value() + delta;
        if (v >= bar->minimum() && v <= bar->maximum())
            bar->setValue(v);
    };
    switch (key) {
    case Qt::Key_PageUp:
        VS->setValue(VS->value() > kLargeStep ? VS->value() - kLargeStep : 0);
        return true;
    case Qt::Key_PageDown:
        VS->setValue(VS->value() + kLargeStep < VS->maximum() ? VS->value() + kLargeStep : VS->maximum());
        return true;
    case Qt::Key_Up:
        step(VS, -kSmallStep);
        return true;
    case Qt::Key_Down:
        step(VS, kSmallStep);
        return true;
    case Qt::Key_Left:
        step(HS, -kSmallStep);
        return true;
    case Qt::Key_Right:
        step(HS, kSmallStep);
        return true;
    default:
        return false;
    }
}

// Works in twips from the window's pixel size and converts back at the end. At 96 dpi a window
// 1000 pixels wide is 15000 twips, giving a frame of 14800 with the vertical bar starting at
// 14600. The zero floor keeps a very small window from giving the frame a negative size.
void frmWinPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const double dpi = logicalDpiX();
    const double winW = width() * 1440.0 / dpi;
    const double winH = height() * 1440.0 / dpi;
    const double frameW = qMax(0.0, winW - 200);
    const double frameH = qMax(0.0, winH - kFrameTop - 600);
    fraPreview->setGeometry(0, px(kFrameTop), px(frameW), px(frameH));
    VS->setGeometry(px(frameW - 200), px(-15), VS->width(), px(frameH + 30));
    HS->setGeometry(HS->x(), px(frameH - 225), px(frameW - 250), HS->height());
    Line1->setGeometry(0, px(345), px(frameW), 1);
    Line2->setGeometry(0, px(360), px(frameW), 1);
}

void frmWinPreview::showEvent(QShowEvent* event)
{
    // Covers an opener that shows the window without having taken a page. It comes before the base
    // call so that page 0 and the buttons are ready when the window appears.
    load();
    QDialog::showEvent(event);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmWinPreview::formatFont()
{
    QWidget* w = WindowRegistry::create(QStringLiteral("frmFontDesign"), this);
    if (!w)
        return;
    // The report's name, title and parameter line are handed over only if the created window
    // accepts such a request; it is shown either way.
    if (auto* taker = dynamic_cast<contracts::Takes<report_output::FontDesignRequest>*>(w))
        taker->take({Report, ReportTitle, Parameter});
    // The font window may delete itself on closing. The guard is null then, and deleting null does
    // nothing.
    QPointer<QWidget> guard(w);
    Ui::showModal(w);
    delete guard.data();
}

void frmWinPreview::printClicked()
{
    // Must run before close(), because closeEvent() clears the report flag and texts that the
    // callback may still read. Without a report or a callback the button just closes the window.
    if (IsReport && PrintFromPreview)
        PrintFromPreview();
    close();
}

void frmWinPreview::closeEvent(QCloseEvent* event)
{
    IsReport = false;
    Report.clear();
    ReportTitle.clear();
    Parameter.clear();
    // Stops the scroll bars from moving a page after closing. The pages themselves stay until
    // dropPages() or the window's destruction.
    m_current = nullptr;
    QDialog::closeEvent(event);
}
