/*
 * Shows a query's rows as text in a fixed-size dialog and hands back the first column of the row
 * picked. The first show clears ls().HelpSelectedValue, runs Qry and places the window, so a
 * caller sets Qry, frmtop, frmleft and frmhead before that. Typing searches the column in
 * m_sortCol, which a heading click changes. Enter and a double-click go through chooseSelected(),
 * which accepts with a value and rejects without one.
 */
#include "frmHelp.h"

#include "ListLook.h"
#include "ListRules.h"
#include "core/LoginState.h"
#include "core/entry/WaitCursor.h"
#include "core/routines/Numbers.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "platform/TypeAhead.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Numbers are told by the field's type, or by the value's where the driver
// gives no type (SQLite names only a few declared types).
int numberKind(const QSqlField& f, const QVariant& v)
{
    // A field typed as text is judged by the value itself, so a double held in such a column still
    // gives 2 (two decimals, right-aligned), a whole number gives 1 (right-aligned only) and real
    // text gives 0.
    const int id = f.metaType().id() == QMetaType::QString ? v.typeId() : f.metaType().id();
    switch (id) {
    case QMetaType::Float:
    case QMetaType::Double: return 2;
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong: return 1;
    default: return 0;
    }
}
} // namespace

int frmHelp::exec() { return TypeAhead::exec(this); }

frmHelp::frmHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lists::setBackground(this, QColor(0xFF, 0xE0, 0xC0));

    lvwHelp = new QTreeWidget(this);
    lvwHelp->setObjectName(QStringLiteral("lvwHelp"));
    lvwHelp->setRootIsDecorated(false);
    lvwHelp->setUniformRowHeights(true);
    lvwHelp->setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key of the view's own starts an edit; only the F2 branch of eventFilter() opens
    // one.
    lvwHelp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwHelp->header()->setSectionsClickable(true);
    lvwHelp->header()->setStretchLastSection(false);

    txtSearch = lists::makeSearchBox(this, QStringLiteral("Tahoma"), 8.25, Qt::red);
    cmdExit = lists::makeButton(this, "cmdExit", QStringLiteral("E&xit"));
    cmdExit->setToolTip(QStringLiteral("Exit from here (esc)"));

    auto* bottom = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Search :"), this);
    label->setBuddy(txtSearch);
    bottom->addWidget(label);
    bottom->addWidget(txtSearch, 1);
    bottom->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwHelp, 1);
    layout->addLayout(bottom);
    // The design size, 10155 x 3180 twips.
    const double tpp = 1440.0 / std::max(logicalDpiX(), 1);
    // There are 1440 twips to an inch, so at 96 dpi tpp is 15 and the window is 677 x 212 pixels.
    setFixedSize(int(10155 / tpp), int(3180 / tpp));

    // Both widgets are filtered so that eventFilter() sees Enter before the dialog can act on it.
    txtSearch->installEventFilter(this);
    lvwHelp->installEventFilter(this);
    connect(txtSearch, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_lastSearch.ran(t, ListViewFind(lvwHelp, t, m_sortCol)); });
    connect(lvwHelp->header(), &QHeaderView::sectionClicked, this, &frmHelp::headingClicked);
    connect(lvwHelp, &QTreeWidget::itemDoubleClicked, this, [this] { chooseSelected(); });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frmHelp::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once; the query runs and the window is placed on the first
    // show only.
    if (m_loaded)
        return;
    m_loaded = true;
    {
        WaitCursor wait;
        // Emptied before the list loads, so leaving by Exit, or after a failed query, hands back
        // nothing.
        ls().HelpSelectedValue.clear();
    }
    LoadList();
    const double tpp = 1440.0 / std::max(logicalDpiX(), 1);
    move(int(frmleft / tpp), int(frmtop / tpp));
    setWindowTitle(frmhead);
    txtSearch->setFocus();
}

void frmHelp::LoadList()
{
    lvwHelp->clear();
    lvwHelp->setColumnCount(0);
    Connection& cn = CnYear();
    bool ok = cn.ensureOpen();
    QSqlQuery q;
    if (ok)
        q = cn.query(Qry.sql, Qry.values, &ok);
    if (!ok) {
        lists::showQueryError(cn.errorCode(), cn.errorText());
        return;
    }
    // The record is known before the first next(), so the headings appear even when the query
    // gives no rows.
    const QSqlRecord rec = q.record();
    const int cols = rec.count();
    QStringList headings;
    for (int c = 0; c < cols; ++c)
        headings << rec.fieldName(c);
    lvwHelp->setHeaderLabels(headings);
    QList<QTreeWidgetItem*> items;
    while (q.next()) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < cols; ++c) {
            const QVariant v = q.value(c);
            // The first column is never treated as a number, because chooseSelected() hands back
            // its text: 12.5 stays as the driver writes it there, but shows as 12.50 in a later
            // column.
            const int kind = c > 0 ? numberKind(rec.field(c), v) : 0;
            // A null becomes one space, which chooseSelected() does not count as empty.
            QString text = v.isNull() ? QStringLiteral(" ") : v.toString();
            if (kind == 2 && !v.isNull())
                text = Format(v.toDouble(), u"######0.00");
            item->setText(c, text);
            if (kind > 0)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        items << item;
    }
    // A column is 100 twips a character of its field's defined size, or
    // wider where its entries need more in the screen's font (or where the
    // engine tells no size, as SQLite), within 1000 to 3000 twips.
    const double tpp = 1440.0 / std::max(logicalDpiX(), 1);
    // An entry's text has a margin of the focus frame and a pixel on each
    // side, within an item a pixel narrower than its column.
    const int margins = 2 * (lvwHelp->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lvwHelp) + 1) + 1;
    for (int c = 0; c < cols; ++c) {
        int px = lvwHelp->header()->fontMetrics().horizontalAdvance(headings.at(c));
        for (const QTreeWidgetItem* item : items)
            px = std::max(px, lvwHelp->fontMetrics().horizontalAdvance(item->text(c)));
        // A defined size of 20 asks for 2000 twips, or 133 pixels at 96 dpi; a size of 50 asks for
        // 5000 and is held to 3000, or 200 pixels. An unknown size is negative, so the measured
        // text decides.
        const int twips = std::max(rec.field(c).length() * 100, int((px + margins) * tpp + 0.5));
        lvwHelp->setColumnWidth(c, int(std::clamp(twips, 1000, 3000) / tpp + 0.5));
    }
    lvwHelp->addTopLevelItems(items);
    if (!items.isEmpty()) {
        // The last row starts as the selected one, so Enter in the list takes it unless another is
        // picked.
        lvwHelp->setCurrentItem(items.back());
        lvwHelp->scrollToItem(items.back());
    }
}

void frmHelp::headingClicked(int column)
{
    // With no rows the click changes neither the search column nor the order.
    if (lvwHelp->topLevelItemCount() == 0)
        return;
    m_sortCol = column;
    // The order turns at each click whichever column is clicked: a first click on one heading
    // sorts ascending, and a next click on another sorts descending.
    m_order = m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    lvwHelp->sortItems(column, m_order);
}

void frmHelp::chooseSelected()
{
    // With an empty list the value stays as showEvent() cleared it, so the dialog rejects.
    if (lvwHelp->topLevelItemCount() > 0) {
        const QList<QTreeWidgetItem*> sel = lvwHelp->selectedItems();
        ls().HelpSelectedValue = sel.isEmpty() ? QString() : sel.front()->text(0);
    }
    if (ls().HelpSelectedValue.isEmpty())
        reject();
    else
        accept();
}

bool frmHelp::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == txtSearch) {
            // After a text that matched no entry, nothing is chosen.
            if (m_lastSearch.matchedNothing())
                reject();
            else if (!txtSearch->text().isEmpty())
                chooseSelected();
            // Enter is consumed even when the box is empty, so it neither chooses a row nor
            // reaches the dialog.
            return true;
        }
        if (enter && watched == lvwHelp) {
            chooseSelected();
            return true;
        }
    }
    if (watched == lvwHelp && e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        if (QTreeWidgetItem* item = lvwHelp->currentItem()) {
            // Items are not editable by default, so the flag must be set before editItem(). The
            // edit changes only the list's text, and chooseSelected() then hands back what was
            // typed.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            lvwHelp->editItem(item, 0);
        }
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
