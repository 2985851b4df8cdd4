/*
 * Collects a document name, margins and an orientation and starts the print of the grid received
 * through take. Ok leads to okClicked, which reads the boxes through job() and runs m_print as
 * long work by way of printGridInWork. While that work runs, Cancel serves to stop it and reject
 * leaves the window open; otherwise Cancel closes the window. Positions are written in twips and
 * turned into pixels by px.
 */
#include "frmFlxGridPrint.h"

#include "core/work/LongWork.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "report_output/print/PrinterChoice.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

using namespace report_output;

namespace {

// The rectangle counts from the parent's corner, so a label inside the margin frame is placed
// relative to the frame. The parent owns the label.
QLabel* label(QWidget* parent, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

} // namespace

// Prints on the printer unless setPrintFunction puts another function in place.
frmFlxGridPrint::frmFlxGridPrint(QWidget* parent)
    : QDialog(parent), m_print(&printGridOnPrinter)
{
    setObjectName(QStringLiteral("frmFlxGridPrint"));
    setWindowTitle(QStringLiteral("Direct Grid Printing"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(px(4800), px(3240));

    label(this, QStringLiteral("Report Name :"), QRect(px(120), px(165), px(1380), px(285)));
    txtDocName = new QLineEdit(this);
    txtDocName->setObjectName(QStringLiteral("txtDocName"));
    txtDocName->setMaxLength(30);
    txtDocName->setGeometry(px(1500), px(120), px(3180), px(315));

    // Allows digits with at most one point and no sign, so a margin cannot be negative. An empty
    // box or a lone point also passes, and marginTwips makes 0 of it. One validator serves both
    // boxes.
    auto* numbers = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), this);

    auto* fraMargin = new QGroupBox(QStringLiteral("Margin (Inch.)"), this);
    fraMargin->setObjectName(QStringLiteral("fraMargin"));
    fraMargin->setGeometry(px(120), px(600), px(2160), px(1260));
    label(fraMargin, QStringLiteral("Left :"), QRect(px(120), px(345), px(720), px(285)));
    txtLMargin = new QLineEdit(QStringLiteral(".5"), fraMargin);
    txtLMargin->setObjectName(QStringLiteral("txtLMargin"));
    txtLMargin->setValidator(numbers);
    txtLMargin->setGeometry(px(900), px(300), px(1080), px(315));
    label(fraMargin, QStringLiteral("Top :"), QRect(px(120), px(825), px(720), px(285)));
    txtTMargin = new QLineEdit(QStringLiteral("1"), fraMargin);
    txtTMargin->setObjectName(QStringLiteral("txtTMargin"));
    txtTMargin->setValidator(numbers);
    txtTMargin->setGeometry(px(900), px(780), px(1080), px(315));

    auto* fraOrientation = new QGroupBox(QStringLiteral("Orientation"), this);
    fraOrientation->setObjectName(QStringLiteral("fraOrientation"));
    fraOrientation->setGeometry(px(2400), px(600), px(2280), px(1260));
    // Radio buttons with the same parent exclude each other, so job() needs to look at only one of
    // the two.
    optPotrait = new QRadioButton(QStringLiteral("Potrait"), fraOrientation);
    optPotrait->setObjectName(QStringLiteral("optPotrait"));
    optPotrait->setGeometry(px(240), px(330), px(1800), px(315));
    optPotrait->setChecked(true);
    optLandscape = new QRadioButton(QStringLiteral("&Landscape"), fraOrientation);
    optLandscape->setObjectName(QStringLiteral("optLandscape"));
    optLandscape->setGeometry(px(240), px(780), px(1800), px(315));

    chkShowDilog = new QCheckBox(QStringLiteral("Show Print Dilog Box"), this);
    chkShowDilog->setObjectName(QStringLiteral("chkShowDilog"));
    chkShowDilog->setGeometry(px(120), px(2040), px(3000), px(315));

    cmdOk = new PushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(px(2400), px(2580), px(1035), px(435));
    // Keeps Enter in one of the text boxes from starting a print.
    cmdOk->setAutoDefault(false);
    cmdCancel = new PushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(3600), px(2580), px(1035), px(435));
    cmdCancel->setAutoDefault(false);

    // While the pages are laid out: the page, and Cancel gives the job up.
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setGeometry(px(120), px(2640), px(2160), px(315));
    lblProgress->hide();

    connect(cmdOk, &QPushButton::clicked, this, &frmFlxGridPrint::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_work = new work::LongWork(this);
    // Cancel is also connected to reject above, so the one button has two uses, and reject tells
    // them apart by whether the work is running. The label and the button must exist before this
    // call.
    m_work->showOn(lblProgress, nullptr, cmdCancel);
}

// Esc and the window's close button arrive here as well, so neither of them closes the window
// while pages are being laid out.
void frmFlxGridPrint::reject()
{
    if (m_work->running())
        return; // Cancel stops the pages being laid out; the window stays
    QDialog::reject();
}

// Uses the screen's logical resolution: 4800 twips are 320 pixels at 96 dpi and 400 at 120 dpi.
int frmFlxGridPrint::px(double twips) const
{
    return qRound(twips * logicalDpiX() / 1440.0);
}

GridPrintJob frmFlxGridPrint::job() const
{
    GridPrintJob j;
    j.docName = txtDocName->text();
    j.showDialog = chkShowDilog->isChecked();
    j.orientation = optPotrait->isChecked() ? 1 : 2;
    // The box named Left sets the right margin too, and Top the bottom one. The initial ".5" and
    // "1" give 720 and 1440 twips.
    j.lrMargin = marginTwips(txtLMargin->text());
    j.tbMargin = marginTwips(txtTMargin->text());
    // The system's default printer, as every print dialog proposes it, not
    // the printer another dialog chose last.
    j.printer = defaultPrinter();
    return j;
}

void frmFlxGridPrint::okClicked()
{
    Grid* grid = m_grd.data();
    // The grid is null when none was handed over or it has been destroyed since; calling an empty
    // std::function would throw.
    if (!grid || !m_print)
        return;
    // Read once before the work starts, so a box changed during the print does not affect the
    // running job.
    const GridPrintJob j = job();
    // The lambda may hold j and the grid by reference because the print runs within this call.
    // Nothing here closes the window afterwards.
    printGridInWork(*m_work, [&](QString* error) { return m_print(*grid, j, error); });
}
