/*
 * Shows one list in an editable one-column grid, built and labelled from its ListKind. Opening
 * starts a read through BoxFeed, whose second function fills the grid and hands over the record
 * that the save compares. Edits stay in the grid until Save passes the whole list to
 * listmaster::saveList.
 */
#include "ListMasterWindow.h"

#include "ListKind.h"
#include "ListMasterRules.h"
#include "core/LoginState.h"
#include "core/entry/BoxFeed.h"
#include "core/entry/Questions.h"
#include "platform/Connection.h"
#include "platform/PushButton.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

// The description is kept by reference and must outlive the window.
ListMasterWindow::ListMasterWindow(const ListKind& kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(QLatin1String(kind.window));
    setWindowTitle(QLatin1String(kind.caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    grdList = new Grid(this);
    grdList->setObjectName(QLatin1String(kind.gridName));
    grdList->setCols(1);
    grdList->setFixedRows(1);
    grdList->setTextMatrix(0, 0, QLatin1String(kind.heading));
    grdList->setColWidthTwips(0, kind.widthTwips);
    grdList->setEditable(true);
    grdList->setAutoAddRow(true, 0);
    // The width is the column, the frame on both sides and room for the vertical scroll bar, so
    // the bar does not cover the entries when it appears.
    grdList->setFixedSize(grdList->colWidth(0) + 2 * grdList->frameWidth()
                              + grdList->verticalScrollBar()->sizeHint().width(),
                          320);

    cmdSave = new PushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new PushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // In a dialog an auto-default button can be pressed by Enter; turning this off keeps Enter in
    // the grid from saving or closing.
    for (QPushButton* b : {cmdSave, cmdExit})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdList);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSave, &QPushButton::clicked, this, &ListMasterWindow::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(grdList, &Grid::keyDown, this,
            [this](int key, Qt::KeyboardModifiers, bool& handled) { grid_KeyDown(key, handled); });
    connect(grdList, &Grid::beforeEdit, this, &ListMasterWindow::grid_BeforeEdit);
    connect(grdList, &Grid::validateEdit, this, &ListMasterWindow::grid_ValidateEdit);

    // The feed and the grid must both exist before load(), which uses them at once.
    m_boxes = new entry::BoxFeed(this);
    load();
}

// Runs at opening and again as the reload given to saveOrTell; it empties the grid first, so lines
// typed but not saved are dropped.
void ListMasterWindow::load()
{
    // For an ordered list the entry length is set only here, since grid_BeforeEdit passes such
    // lists over.
    grdList->setEditMaxLength(m_kind.maxLength);
    grdList->setRows(grdList->fixedRows());
    // The list is read while the window answers; it is typed in and saved
    // once it is in.
    grdList->setEditable(false);
    struct Read {
        ShownRecord shown;
        bool taken = false;
        QStringList list;
    };
    // Both functions below share this result, so it lives until the later of them is done. The
    // reading one captures the shape and the description but not the window.
    auto read = std::make_shared<Read>();
    m_boxes->start(CnYear(), {},
                   {{[read, shape = listmaster::listShape(m_kind), &kind = m_kind](Connection& cn) {
                         // The list as stored, for the save to tell another station's save.
                         read->shown.setShape(shape);
                         // The record is taken before the list is read. If another station saves
                         // between the two, the record is the older one and the later save is
                         // refused, instead of overwriting a change it never compared.
                         read->taken = read->shown.take(cn);
                         return listmaster::loadList(cn, kind, &read->list);
                     },
                     [this, read] {
                         m_shown = std::move(read->shown);
                         // A record that could not be taken is cleared, so no partly read rows are
                         // kept for comparison.
                         if (!read->taken)
                             m_shown.clear();
                         // (An empty line the grid gave itself as it took the focus goes.)
                         grdList->setRows(grdList->fixedRows());
                         for (const QString& e : std::as_const(read->list))
                             grdList->addRow({e});
                         grdList->setEditable(true);
                     }}});
}

// Blank lines stay in, so entry i is grid row i + fixedRows(): with one heading row, row 3 is
// entry 2. The duplicate test counts on this.
QStringList ListMasterWindow::entries() const
{
    QStringList out;
    for (int r = grdList->fixedRows(); r < grdList->rows(); ++r)
        out << grdList->textMatrix(r, 0);
    return out;
}

void ListMasterWindow::grid_KeyDown(int key, bool& handled)
{
    if (key != Qt::Key_Delete)
        return;
    // Set before the row test and the question, so Delete is used up even on the heading row or
    // when the user answers no.
    handled = true;
    const int r = grdList->row();
    if (!grdList->isDataRow(r))
        return;
    if (questions::confirmed(questions::deleteItem()))
        grdList->removeRow(r);
}

void ListMasterWindow::grid_BeforeEdit(int, int col, bool&)
{
    if (!m_kind.ordered && col == 0)
        grdList->setEditMaxLength(m_kind.maxLength);
}

void ListMasterWindow::grid_ValidateEdit(int row, int col, bool& cancel)
{
    if (m_kind.ordered || col != 0)
        return;
    // The row is turned into an entry index so that the line being edited is not compared with
    // itself. Index 0 is a match too, hence the test for >= 0.
    if (listmaster::findDuplicate(entries(), grdList->editText(), row - grdList->fixedRows()) >= 0) {
        Ui::MsgBox(QStringLiteral("Already exist"), Ui::Icon::Information);
        cancel = true;
    }
}

void ListMasterWindow::cmdSave_Click()
{
    // Nothing to save before the list is in (one that failed is read again).
    if (m_boxes->running() || m_boxes->failed()) {
        m_boxes->whenRead({});
        return;
    }
    // An open edit is finished first so that its text is part of the save; when the grid cannot
    // finish it, nothing is written.
    if (!grdList->finishEditing())
        return;
    // The entries are gathered inside the write function, when it is called. A false result
    // returns without the confirmation below.
    if (!m_shown.saveOrTell(
            CnYear(),
            [&](Connection& c, entry::ErrNumDesc* error) { return listmaster::saveList(c, m_kind, entries(), error); },
            [this] { load(); }))
        return;
    Ui::MsgBox(QLatin1String(m_kind.savedText), Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Done"));
}
