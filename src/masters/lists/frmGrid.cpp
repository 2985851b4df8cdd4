/*
 * Lays out a page of position figures in twips (1/1440 inch) and draws it by one routine for both
 * paper and window. alignFigures works out the figures and PrintAlignGrid draws them on a painter
 * its caller has already scaled to twips; printPage and paintEvent take that scale from the
 * printer's or the screen's resolution. The font chosen in chooseFont serves both, and its height
 * sets the distance between rows.
 */
#include "frmGrid.h"

#include "platform/PrivateFiles.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/print/Printers.h"

#include <QFontDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace lists {

// With width 1000, height 1000 and line height 200, row 0 reads 0, 500, 1000, and the rows at 200
// and 400 carry only their top at the left edge. The next bottom, 600, is past 1000 - 550 = 450,
// so the page ends there. The first row is drawn however small the height.
std::vector<AlignFigure> alignFigures(int widthTwips, int heightTwips, int lineHeightTwips)
{
    std::vector<AlignFigure> out;
    const int lower = heightTwips - 550;
    // A line height of 0 would leave y standing still and the loop without an end.
    const int line = std::max(lineHeightTwips, 1);
    int y = 0;
    for (int row = 0;; ++row) {
        const bool ruler = row % 10 == 0;
        const int step = ruler ? 500 : 2000;
        for (int x = 0; x <= widthTwips; x += step)
            out.push_back({x, y, QString::number(ruler && x > 0 ? x : y)});
        const int bottom = y + line;
        if (bottom > 20000 || bottom > lower)
            break;
        y = bottom;
    }
    return out;
}

} // namespace lists

namespace {
constexpr double kTwipsPerPoint = 20.0;
}

frmGrid::frmGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmGrid"));
    setWindowTitle(QStringLiteral("Grid"));
    setAutoFillBackground(true);
    cmdFont = new PushButton(QStringLiteral("&Font"), this);
    cmdFont->setObjectName(QStringLiteral("cmdFont"));
    cmdPrint = new PushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPreview = new PushButton(QStringLiteral("Pre&view"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdFont);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdPreview);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setWindowState(Qt::WindowMaximized);

    connect(cmdFont, &QPushButton::clicked, this, &frmGrid::chooseFont);
    connect(cmdPrint, &QPushButton::clicked, this, &frmGrid::printPage);
    connect(cmdPreview, &QPushButton::clicked, this, &frmGrid::preview);
}

// An empty name or a size of 0 means nothing was chosen. A font sized in pixels reports -1 points
// and so also falls back to 8.
QFont frmGrid::pageFont() const
{
    QFont f(m_fontName.isEmpty() ? QStringLiteral("Tahoma") : m_fontName);
    f.setPointSizeF(m_fontSize > 0 ? m_fontSize : 8.0);
    return f;
}

void frmGrid::PrintAlignGrid(QPainter& p, int widthTwips, int heightTwips) const
{
    QFont f = pageFont();
    // Sized in pixels, the font follows the painter's scale instead of the device's resolution: 8
    // points become 160 units. The metrics below are then in twips too, as alignFigures expects.
    f.setPixelSize(qRound(f.pointSizeF() * kTwipsPerPoint)); // one unit is one twip
    p.setFont(f);
    const QFontMetrics fm(f);
    // drawText places the baseline, so the ascent is added to make y the top of the text.
    for (const lists::AlignFigure& fig : lists::alignFigures(widthTwips, heightTwips, fm.height()))
        p.drawText(QPoint(fig.x, fig.y + fm.ascent()), fig.text);
}

void frmGrid::chooseFont()
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, pageFont(), this, QStringLiteral("Font"));
    if (!ok)
        return;
    m_fontName = f.family();
    m_fontSize = f.pointSizeF();
}

void frmGrid::printPage()
{
    // The shared printer, as every other print: A4, the printer dialog, and
    // the job's output set anew from the printer chosen there.
    QPrinter& printer = Printers::current();
    Printers::setPaperCode(9);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    if (Ui::showModal(&dialog) != QDialog::Accepted) {
        Printers::select(Printers::currentName()); // a cancelled dialog changes nothing
        return;
    }
    Printers::takeDialogChoice();
    // The output has to be set up before the painter begins, as a printer's settings cannot be
    // changed freely during a job.
    const Printers::JobOutput job = Printers::setUpJob();
    if (!job.ok) {
        Ui::MsgBox(job.error, Ui::Icon::Critical);
        return;
    }
    QPainter p;
    if (!p.begin(&printer)) {
        Ui::MsgBox(Printers::notStartedText(Printers::currentName()), Ui::Icon::Critical);
        return;
    }
    // Pixels per twip, about 0.417 at 600 dpi. Dividing the printable area by it gives the page
    // size back in twips.
    const double unit = printer.resolution() / 1440.0;
    p.scale(unit, unit);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    PrintAlignGrid(p, int(page.width() / unit), int(page.height() / unit));
    // Ending the painter finishes the output, so the file's access is narrowed only after this.
    p.end();
    if (!job.file.isEmpty())
        PrivateFiles::ownerOnly(job.file);
    if (job.pdfPrinter)
        Printers::setLastPdfFile(job.file);
}

// The flag stays set, so later repaints draw the figures again, with the font and window size of
// that moment.
void frmGrid::preview()
{
    m_preview = true;
    update();
}

void frmGrid::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (!m_preview)
        return;
    QPainter p(this);
    // At 96 dpi a twip is 1/15 pixel, so a window 900 pixels wide shows 13500 twips.
    const double unit = logicalDpiY() / 1440.0;
    p.scale(unit, unit);
    PrintAlignGrid(p, int(width() / unit), int(height() / unit));
}
