/*
 * Shows the group code help as an editable grid and saves it as a whole. load fills the two group
 * lists and the rows; adding, editing and deleting then change the grid alone, and nothing reaches
 * the database until cmdSave_Click hands gridRows to saveRows. setRow and gridRows are the two
 * directions between a grid row and a GroupRow and must cover the same columns. m_shown keeps the
 * rows as they were stored at loading, for the save to compare. A row counts as blank when its
 * list number is, and blank rows are removed when the grid loses the focus.
 */
#include "frmGrhelp.h"

#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "core/contracts/GridOutput.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/Questions.h"
#include "core/routines/Numbers.h"
#include "platform/Colors.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The order of these values is the order on screen and the index into kColumns. ColCount must stay
// last, as it gives the number of columns.
enum Col { ColAcType, ColDescription, ColDebit, ColCredit, ColAddress, ColSumLed, ColSumBl, ColSchNo, ColCount };

struct ColumnLayout {
    const char* heading;
    // A twip is 1/1440 inch, so 765 is a little over half an inch.
    int twips;
    Qt::Alignment align;
};
const ColumnLayout kColumns[ColCount] = {
    {"AcType\nNo", 765, Qt::AlignCenter},
    {"Description", 3225, Qt::AlignLeft | Qt::AlignVCenter},
    {"Debit Side\nUnder Group", 3495, {}},
    {"Credit Side\nUnder Group", 3495, {}},
    {"Address\nDetails\nIn Party ", 930, Qt::AlignCenter},
    {"Mon\nSum\nIn Ledg", 735, Qt::AlignCenter},
    {"Sum\nIn\nB/s ", 585, Qt::AlignCenter},
    {"Sch.\nNo", 630, Qt::AlignCenter},
};
// An OLE colour holds blue, green, red from the high byte down: here blue 80, green FF, red FF,
// which is #ffff80 in the style sheet.
const quint32 kPaleYellow = 0x0080FFFF;
// A grid of this many rows or fewer, the heading counted, deletes nothing.
constexpr int kFewestRowsToDelete = 26;

Qt::CheckState checkOf(bool on) { return on ? Qt::Checked : Qt::Unchecked; }
} // namespace

frmGrhelp::frmGrhelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGrhelp"));
    setWindowTitle(QStringLiteral("Group Code Help"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* heading = new QLabel(QStringLiteral("Create Group Code Help For Party Master"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(QFont(QStringLiteral("Arial Narrow"), 12));
    heading->setAutoFillBackground(true);
    QPalette pal = heading->palette();
    pal.setColor(QPalette::Window, Qt::cyan);
    heading->setPalette(pal);

    grdGroup = new Grid(this);
    grdGroup->setObjectName(QStringLiteral("grdGroup"));
    grdGroup->setCols(ColCount);
    grdGroup->setFixedRows(1);
    // Adds up the frame, 20 spare pixels and the columns as they really came out, since the grid
    // gets a fixed width below.
    int width = 2 * grdGroup->frameWidth() + 20;
    for (int c = 0; c < ColCount; ++c) {
        grdGroup->setTextMatrix(0, c, QLatin1String(kColumns[c].heading));
        grdGroup->setColWidthTwips(c, kColumns[c].twips);
        grdGroup->gridModel()->setAlignment(c, kColumns[c].align);
        width += grdGroup->colWidth(c);
    }
    grdGroup->setEditable(true);
    grdGroup->setAutoSearch(false);
    // Up to three digits, so a list number lies between 0 and 999.
    grdGroup->setColEditPattern(ColAcType, QStringLiteral("\\d{0,3}"));
    grdGroup->setToolTip(QStringLiteral("Ctrl-P For Grid Printing"));
    grdGroup->setFixedSize(width, 360);

    const QString yellow =
        QStringLiteral("background-color: %1;").arg(Colors::fromOleColor(kPaleYellow).name());
    cmdSave = new PushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new PushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdSave, cmdClose}) {
        b->setStyleSheet(yellow);
        // Keeps the dialog from pressing a button on Enter, which is used in the grid to move
        // between cells.
        b->setAutoDefault(false);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(grdGroup);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSave, &QPushButton::clicked, this, &frmGrhelp::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(grdGroup, &Grid::keyDown, this, &frmGrhelp::grdGroup_KeyDown);
    connect(grdGroup, &Grid::beforeEdit, this, &frmGrhelp::grdGroup_BeforeEdit);
    connect(grdGroup, &Grid::validateEdit, this, &frmGrhelp::grdGroup_ValidateEdit);
    connect(grdGroup, &Grid::returnPressed, this, &frmGrhelp::grdGroup_Enter);
    // With no data row there would be no cell to type in, so entering an empty grid gives it one.
    // If it stays blank, the lostFocus handler takes it away again.
    connect(grdGroup, &Grid::gotFocus, this, [this] {
        if (grdGroup->rows() <= grdGroup->fixedRows())
            AddGridRow();
    });
    connect(grdGroup, &Grid::lostFocus, this, &frmGrhelp::RemoveBlankRows);

    load();
}

// Runs at the start and again as the reload callback of the save, so it first cuts the grid back
// to its heading rows. Each failed read is reported and the loading goes on; if the rows cannot be
// read, the grid stays empty.
void frmGrhelp::load()
{
    Connection& cn = CnYear();
    for (const bool debit : {true, false}) {
        QStringList items;
        if (!grouphelp::groupItems(cn, debit, &items))
            ClsEntry().GenerateErr(cn);
        grdGroup->setColComboList(debit ? ColDebit : ColCredit, items);
    }
    // The rows as stored, for the save to tell another station's save.
    grdGroup->setRows(grdGroup->fixedRows());
    // Taken before loadRows reads, so the kept state is never newer than the rows on screen. If it
    // cannot be taken, the old one is dropped rather than kept.
    if (!m_shown.take(cn))
        m_shown.clear();
    std::vector<grouphelp::GroupRow> rows;
    if (!grouphelp::loadRows(cn, &rows))
        ClsEntry().GenerateErr(cn);
    for (const grouphelp::GroupRow& row : rows)
        setRow(grdGroup->addRow(), row);
}

void frmGrhelp::setRow(int r, const grouphelp::GroupRow& row)
{
    GridModel* m = grdGroup->gridModel();
    m->setText(r, ColAcType, row.acType);
    m->setText(r, ColDescription, row.description);
    m->setText(r, ColDebit, row.debitGroup);
    m->setText(r, ColCredit, row.creditGroup);
    m->setCheckState(r, ColAddress, checkOf(row.displayAddress));
    m->setCheckState(r, ColSumLed, checkOf(row.sumLed));
    m->setCheckState(r, ColSumBl, checkOf(row.sumBl));
    m->setText(r, ColSchNo, row.schNo);
    m->setBackColor(r, ColDescription, Colors::fromOleColor(kPaleYellow));
}

std::vector<grouphelp::GroupRow> frmGrhelp::gridRows() const
{
    std::vector<grouphelp::GroupRow> rows;
    const GridModel* m = grdGroup->gridModel();
    // Starts below the heading, so index 0 of the result is the first data row.
    for (int r = m->fixedRows(); r < m->rows(); ++r) {
        grouphelp::GroupRow row;
        row.acType = m->text(r, ColAcType);
        row.description = m->text(r, ColDescription);
        row.debitGroup = m->text(r, ColDebit);
        row.creditGroup = m->text(r, ColCredit);
        row.displayAddress = m->checkState(r, ColAddress) == Qt::Checked;
        row.sumLed = m->checkState(r, ColSumLed) == Qt::Checked;
        row.sumBl = m->checkState(r, ColSumBl) == Qt::Checked;
        row.schNo = m->text(r, ColSchNo);
        rows.push_back(row);
    }
    return rows;
}

void frmGrhelp::AddGridRow()
{
    const int r = grdGroup->row();
    if (r > grdGroup->fixedRows() && grdGroup->textMatrix(r, ColAcType).trimmed().isEmpty())
        return;
    // The new row is filled from a default GroupRow: empty texts and unchecked boxes, with the
    // same background as loaded rows. The cursor goes to the list number, without which
    // RemoveBlankRows would drop the row.
    const int added = grdGroup->appendEntryRow();
    setRow(added, {});
    grdGroup->setCurrentCell(added, ColAcType);
}

// Goes right until the last column. From there it adds a row when this is the last one; otherwise
// it goes to the description of the next row, passing over the list number, which cannot be edited
// once given.
void frmGrhelp::MoveToNextCell()
{
    const int r = grdGroup->row();
    const int c = grdGroup->col();
    if (!grdGroup->isDataRow(r))
        return;
    if (c < ColCount - 1)
        grdGroup->setCurrentCell(r, c + 1);
    else if (r == grdGroup->rows() - 1)
        AddGridRow();
    else
        grdGroup->setCurrentCell(r + 1, ColDescription);
}

void frmGrhelp::RemoveBlankRows()
{
    // Runs from the bottom up, because removing a row shifts the ones below it: going down, the
    // row after a removed one would be skipped.
    for (int r = grdGroup->rows() - 1; r >= grdGroup->fixedRows(); --r)
        if (grdGroup->textMatrix(r, ColAcType).trimmed().isEmpty())
            grdGroup->removeRow(r);
}

// Takes the current row out of the grid; the stored row goes with the next save, which rewrites
// the table. With one heading row, at least 26 data rows are needed before a delete is possible,
// as 27 is the first count above the limit.
void frmGrhelp::DeleteRow()
{
    if (grdGroup->rows() <= kFewestRowsToDelete) {
        Ui::MsgBox(QStringLiteral("Can't Delete"), Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Validation"));
        return;
    }
    const int r = grdGroup->row();
    if (!grdGroup->isDataRow(r))
        return;
    bool ok = true;
    // The vector has no heading rows: with one heading, grid row 5 is element 4. The row is tested
    // as it stands in the grid, with any changes not saved yet.
    const bool used = grouphelp::usedByParty(CnYear(), gridRows()[size_t(r - grdGroup->fixedRows())], &ok);
    // A failed check refuses the delete, because it cannot tell whether a party uses the row.
    if (!ok) {
        ClsEntry().GenerateErr(CnYear());
        return;
    }
    if (used) {
        Ui::MsgBox(QStringLiteral("Can't Delete,Exist in Party Master"), Ui::Icon::Critical, Ui::Buttons::Ok,
                   QStringLiteral("Validation"));
        return;
    }
    if (questions::confirmed(questions::deleteItem()))
        grdGroup->removeRow(r);
}

// Marks as handled only the keys it acts on. Down adds a row only from the last row and only when
// that has a description; elsewhere the key is left to the grid.
void frmGrhelp::grdGroup_KeyDown(int key, Qt::KeyboardModifiers modifiers, bool& handled)
{
    if (key == Qt::Key_P && (modifiers & Qt::ControlModifier)) {
        handled = true;
        printGrid();
    } else if (key == Qt::Key_Delete) {
        handled = true;
        DeleteRow();
    } else if (key == Qt::Key_Down) {
        const int r = grdGroup->row();
        if (grdGroup->isDataRow(r) && r == grdGroup->rows() - 1
            && !grdGroup->textMatrix(r, ColDescription).isEmpty()) {
            handled = true;
            AddGridRow();
        }
    }
}

void frmGrhelp::grdGroup_BeforeEdit(int row, int col, bool& cancel)
{
    if (col == ColDebit)
        grdGroup->setEditMaxLength(30);
    // a list number, once given, is not typed over
    if (col == ColAcType && !grdGroup->textMatrix(row, ColAcType).trimmed().isEmpty())
        cancel = true;
}

// Compares list numbers by value, not by text, so "007" is refused when 7 is already there. The
// number must be unique because saveRows sets the parties' groups by it, and with two rows of one
// number the later would overwrite the earlier.
void frmGrhelp::grdGroup_ValidateEdit(int, int col, bool& cancel)
{
    if (col != ColAcType)
        return;
    const qint64 typed = ValInt(grdGroup->editText());
    for (int r = grdGroup->fixedRows(); r < grdGroup->rows(); ++r) {
        if (ValInt(grdGroup->textMatrix(r, ColAcType)) == typed) {
            Ui::MsgBox(QStringLiteral("List No Already Exist In List"), Ui::Icon::Information);
            cancel = true;
        }
    }
}

// Enter on the address box flips its check first and then moves on, so passing through that column
// with Enter changes it.
void frmGrhelp::grdGroup_Enter()
{
    const int r = grdGroup->row();
    if (grdGroup->isDataRow(r) && grdGroup->col() == ColAddress) {
        GridModel* m = grdGroup->gridModel();
        m->setCheckState(r, ColAddress, m->checkState(r, ColAddress) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    MoveToNextCell();
}

void frmGrhelp::printGrid()
{
    contracts::GridOutputRequest request;
    request.grid = grdGroup;
    contracts::showGridOutput(contracts::GridOutput::DirectPrint, request, this);
}

// Saves the whole grid, or nothing if a row names a group on both sides; the grid is then scrolled
// to the first such row.
void frmGrhelp::cmdSave_Click()
{
    // Must come before gridRows, so that the cell still being typed in is part of what is saved.
    // If the edit cannot be finished, the save stops.
    if (!grdGroup->finishEditing())
        return;
    const std::vector<grouphelp::GroupRow> rows = gridRows();
    const int both = grouphelp::firstRowWithBothSides(rows);
    if (both >= 0) {
        Ui::MsgBox(QStringLiteral("Select Only Single Side Group Either Debit Side Or Credit Side"),
                   Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Single Group"));
        grdGroup->setFocus();
        grdGroup->setTopRow(both + grdGroup->fixedRows());
        return;
    }
    // The write goes through m_shown, which gets load to show the stored rows again when needed.
    // On false the method ends here, so the message below appears only after a save that went
    // through.
    if (!m_shown.saveOrTell(
            CnYear(), [&](Connection& c, entry::ErrNumDesc* error) { return grouphelp::saveRows(c, rows, error); },
            [this] { load(); }))
        return;
    Ui::MsgBox(QStringLiteral("Record hase been saved"), Ui::Icon::Information, Ui::Buttons::Ok,
               QStringLiteral("Saved"));
}
