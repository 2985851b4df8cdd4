/*
 * Builds a small modal window that shows five heading texts in read-only boxes and lets each box's
 * font be changed before the fonts are stored. The first show runs load(), which fills the boxes
 * and starts a read of the stored fonts, and a callback later puts these on boxes still untouched.
 * Mouse and key events of the boxes come through eventFilter(), which keeps m_focused on the box
 * that the menu actions change. The boxes' own fonts are the working state: okClicked() collects
 * them from there, writes them, and closes the window once the write has succeeded.
 */
#include "frmFontDesign.h"

#include "HeadingFonts.h"
#include "core/LoginState.h"
#include "core/entry/BoxFeed.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QFontDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

using namespace report_output;

namespace {

// These measures are in twips, 1440 to the inch, and go through px() before use.
constexpr int kBoxLeft = 120;
constexpr int kBoxWidth = 9135;
constexpr int kBoxHeight = 195;
constexpr int kFirstTop = 120;
// The order must follow HeadingPart: box p takes its name from entry p and is also reached through
// box() by its part.
const char* const kBoxNames[kHeadingParts] = {"txtCompany", "txtAddress", "txtAcYear", "txtReportTitle",
                                              "txtParameter"};

} // namespace

frmFontDesign::frmFontDesign(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFontDesign"));
    setWindowTitle(QStringLiteral("Format Font"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // Besides setting the look of the window, this font decides the height of the boxes, since
    // fitHeight() measures it.
    QFont standard(QStringLiteral("Tahoma"));
    standard.setPointSizeF(8.25);
    setFont(standard);
    setBackgroundRole(QPalette::Window);
    setFixedSize(px(9375), px(2400));

    for (int p = 0; p < kHeadingParts; ++p) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(kBoxNames[p]));
        b->setReadOnly(true);
        b->setFrame(false);
        b->setContextMenuPolicy(Qt::NoContextMenu);
        b->setAlignment((p <= int(HeadingPart::Address) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        // Provisional places 360 twips apart, so the third box (p = 2) starts at 120 + 720 = 840
        // twips. restack() moves the boxes again once their heights are known.
        b->setGeometry(px(kBoxLeft), px(kFirstTop + 360 * p), px(kBoxWidth), px(kBoxHeight));
        b->installEventFilter(this);
        m_boxes[size_t(p)] = b;
    }

    cmdOk = new PushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(px(6960), px(1920), px(1005), px(400));
    // With auto-default off on both buttons, Return pressed in a heading box does not set off Ok
    // or Cancel.
    cmdOk->setAutoDefault(false);
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(8160), px(1920), px(1005), px(400));
    cmdCancel->setAutoDefault(false);

    Cd = new QFontDialog(this);
    Cd->setObjectName(QStringLiteral("Cd"));

    mnuFont = new QMenu(QStringLiteral("Font"), this);
    mnuFont->setObjectName(QStringLiteral("mnuFont"));
    mnuFontName = mnuFont->addAction(QStringLiteral("Font"));
    mnuFontName->setObjectName(QStringLiteral("mnuFontName"));
    mnuBold = mnuFont->addAction(QStringLiteral("&Bold"));
    mnuBold->setObjectName(QStringLiteral("mnuBold"));
    mnuItalic = mnuFont->addAction(QStringLiteral("&Italic"));
    mnuItalic->setObjectName(QStringLiteral("mnuItalic"));
    mnuUnderline = mnuFont->addAction(QStringLiteral("&Underline"));
    mnuUnderline->setObjectName(QStringLiteral("mnuUnderline"));
    for (QAction* a : {mnuBold, mnuItalic, mnuUnderline})
        a->setCheckable(true);

    // The fonts are stored whole: Ok waits for those kept (read again first
    // when they failed), and stores nothing when they cannot be read.
    m_read = new entry::BoxFeed(this);
    connect(cmdOk, &QPushButton::clicked, this, [this] { m_read->whenRead([this] { okClicked(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // m_focused is read when the action fires, not when it is connected, so the choice lands on
    // the box the menu was last opened for.
    connect(mnuFontName, &QAction::triggered, this, [this] { chooseFont(m_focused); });
    // The three style actions are connected to triggered, not toggled: popupFor() ticks them with
    // setChecked(), which must not change a font.
    connect(mnuBold, &QAction::triggered, this, [this](bool on) { setStyle(0, on); });
    connect(mnuItalic, &QAction::triggered, this, [this](bool on) { setStyle(1, on); });
    connect(mnuUnderline, &QAction::triggered, this, [this](bool on) { setStyle(2, on); });
}

// Converts twips to whole pixels at the window's horizontal resolution: at 96 dpi the width of
// 9375 twips gives 625 pixels.
int frmFontDesign::px(double twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0);
}

void frmFontDesign::showEvent(QShowEvent* event)
{
    load();
    QDialog::showEvent(event);
}

void frmFontDesign::load()
{
    if (m_loaded)
        return;
    // Set before the read starts, so a later show neither refills the boxes nor overwrites fonts
    // the user has changed.
    m_loaded = true;
    const LoginState& s = ls();
    box(HeadingPart::Company)->setText(s.CompanyName);
    box(HeadingPart::Address)->setText(s.CompanyAdd1 + QLatin1Char(' ') + s.CompanyAdd2);
    box(HeadingPart::Year)->setText(s.CurrentFinYear);
    box(HeadingPart::Title)->setText(ReportTitle);
    box(HeadingPart::Parameter)->setText(Parameter);
    restack();
    for (QLineEdit* b : m_boxes)
        b->setCursorPosition(0);
    // A copy of the fonts as they stand before the read, for the callback to compare with. If the
    // title is made bold while the read runs, its font no longer equals its copy and the stored
    // one is passed over.
    std::array<QFont, kHeadingParts> shown;
    for (int p = 0; p < kHeadingParts; ++p)
        shown[size_t(p)] = m_boxes[size_t(p)]->font();
    m_read->start(CnYear(), {}, {keptSettingsRead(Report, [this, shown](const std::optional<ReportSettings>& row) {
                      if (!row)
                          return;
                      for (int p = 0; p < kHeadingParts; ++p) {
                          QLineEdit* b = m_boxes[size_t(p)];
                          if (b->font() != shown[size_t(p)])
                              continue; // chosen meanwhile
                          b->setFont(headingBoxFont(b->font(), row->heading[size_t(p)]));
                          fitHeight(b);
                      }
                      // The boxes given a stored font may have a new height, so they are all
                      // placed again after the loop.
                      restack();
                  })});
}

// A box is as high as a line of the window's own font, whatever its own.
void frmFontDesign::fitHeight(QLineEdit* b)
{
    b->resize(b->width(), QFontMetrics(font()).height());
}

void frmFontDesign::restack()
{
    QList<int> heights;
    for (QLineEdit* b : m_boxes)
        heights << b->height();
    // The first box keeps its top and the others are placed from it. The list must hold a top for
    // each part, as the loop below indexes it.
    const QList<int> tops = stackedTops(m_boxes[0]->y(), heights);
    for (int p = 0; p < kHeadingParts; ++p)
        m_boxes[size_t(p)]->move(m_boxes[size_t(p)]->x(), tops[p]);
}

int frmFontDesign::indexOf(QObject* o) const
{
    for (int p = 0; p < kHeadingParts; ++p)
        if (m_boxes[size_t(p)] == o)
            return p;
    return -1;
}

// Returning true keeps an event from the box itself; whatever is not handled here goes on to
// QDialog and then to the box.
bool frmFontDesign::eventFilter(QObject* watched, QEvent* event)
{
    const int p = indexOf(watched);
    if (p < 0)
        return QDialog::eventFilter(watched, event);
    QLineEdit* b = m_boxes[size_t(p)];
    switch (event->type()) {
    case QEvent::FocusIn:
        m_focused = p;
        b->selectAll();
        // A click places the cursor after the focus arrives; select again after it.
        QTimer::singleShot(0, b, [b] { b->selectAll(); });
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Down and Up move between the boxes without wrapping. At the last or first box the key is
        // still consumed, with no move.
        if (key == Qt::Key_Down) {
            if (p < kHeadingParts - 1)
                m_boxes[size_t(p + 1)]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key == Qt::Key_Up) {
            if (p > 0)
                m_boxes[size_t(p - 1)]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Tested on release and for exactly Ctrl, so Ctrl must still be held when O comes up, and
        // Ctrl+Shift+O does not match.
        if (k->key() == Qt::Key_O && k->modifiers() == Qt::ControlModifier) {
            chooseFont(p);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // A right press selects the box and stops there; the menu opens on the release, by
            // which time m_focused names the right box.
            m_focused = p;
            b->setFocus(Qt::MouseFocusReason);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton) {
            popupFor(p, m->globalPosition().toPoint());
            return true;
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmFontDesign::popupFor(int p, const QPoint& globalPos)
{
    if (p < 0 || p >= kHeadingParts)
        return;
    m_focused = p;
    const QFont f = m_boxes[size_t(p)]->font();
    mnuBold->setChecked(f.bold());
    mnuItalic->setChecked(f.italic());
    mnuUnderline->setChecked(f.underline());
    // popup() returns at once, so the chosen action runs later and relies on the m_focused set
    // above.
    mnuFont->popup(globalPos);
}

// Bold is 0, italic 1, and any other value underline, matching the connections in the constructor.
void frmFontDesign::setStyle(int which, bool on)
{
    QLineEdit* b = m_boxes[size_t(m_focused)];
    QFont f = b->font();
    if (which == 0)
        f.setBold(on);
    else if (which == 1)
        f.setItalic(on);
    else
        f.setUnderline(on);
    // The box is not refitted, because its height comes from the window's font and not from its
    // own.
    b->setFont(f);
}

void frmFontDesign::chooseFont(int p)
{
    if (p < 0 || p >= kHeadingParts)
        return;
    QLineEdit* b = m_boxes[size_t(p)];
    Cd->setCurrentFont(b->font());
    if (Ui::showModal(Cd) == QDialog::Accepted) {
        const QFont chosen = Cd->currentFont();
        // Starts from the box's present font, so attributes not copied below, such as strikeout,
        // stay as they were.
        QFont f = b->font();
        f.setFamily(chosen.family());
        // A font sized in pixels reports a point size of -1; the box then keeps the size it had.
        if (chosen.pointSizeF() > 0)
            f.setPointSizeF(chosen.pointSizeF());
        f.setBold(chosen.bold());
        f.setItalic(chosen.italic());
        f.setUnderline(chosen.underline());
        b->setFont(f);
    }
    fitHeight(b);
    restack();
}

// Reached through whenRead(), so that the boxes hold the kept fonts, or the user's changes to
// them, by the time all five are written.
void frmFontDesign::okClicked()
{
    std::array<HeadingFont, kHeadingParts> fonts;
    for (int p = 0; p < kHeadingParts; ++p)
        fonts[size_t(p)] = headingFontOf(m_boxes[size_t(p)]->font());
    ReportSettingsStore store(CnYear());
    // On failure the window stays open with its fonts unchanged, so the user can press Ok again or
    // cancel.
    if (!store.saveHeadingFonts(Report, ls().CompanyCode, fonts)) {
        Ui::MsgBox(store.error(), Ui::Icon::Critical);
        return;
    }
    accept();
}
