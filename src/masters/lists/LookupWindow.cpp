/*
 * Shows a query's rows in a grid under a search box, follows the typed text to a matching row and
 * passes the chosen cell back through ls().HelpSelectedValue. The first showEvent runs load, which
 * fills the grid and then replays KeyString through the box, so the caller's settings must be in
 * place by then. A change in the box runs search, which moves the current row and notes in
 * m_lastSearch whether anything matched; choose reads that note when Enter comes from the box.
 * Subclasses steer this through Traits and the virtual methods.
 */
#include "LookupWindow.h"

#include "ListLook.h"
#include "ListQuery.h"
#include "ListRules.h"
#include "core/LoginState.h"
#include "core/entry/WaitCursor.h"
#include "core/routines/Validation.h"
#include "platform/Connection.h"
#include "platform/TypeAhead.h"
#include "platform/grid/Grid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LookupWindow::LookupWindow(const Traits& traits, QWidget* parent) : QDialog(parent), m_traits(traits)
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lists::setBackground(this, QColor(0xD7, 0xD5, 0xBF));
    txtSearch = lists::makeSearchBox(this, QStringLiteral("Verdana"), 8.25, Qt::red);
    auto* label = new QLabel(QStringLiteral("&Search :"), this);
    label->setBuddy(txtSearch);

    grdNHelp = new Grid(this);
    grdNHelp->setObjectName(QStringLiteral("grdNHelp"));

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(txtSearch, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(grdNHelp, 1);
    setTabOrder(txtSearch, grdNHelp);

    txtSearch->installEventFilter(this);
    grdNHelp->installEventFilter(this);
    // textChanged also fires for changes made by code, so the replayed characters and the clearing
    // of a lone "." run the search as well.
    connect(txtSearch, &QLineEdit::textChanged, this, &LookupWindow::search);
    connect(grdNHelp, &Grid::returnPressed, this, [this] { choose(true, grdNHelp->row(), 0); });
    connect(grdNHelp, &Grid::cellDoubleClicked, this,
            [this](int r, int c) { choose(true, r, m_traits.clickTakesCell ? c : 0); });
}

LookupWindow::~LookupWindow() = default;

int LookupWindow::exec() { return TypeAhead::exec(this); }

// AlwaysYear ignores Cn; the other two use it when set and differ only in what they fall back on.
Connection& LookupWindow::connection()
{
    switch (m_traits.conn) {
    case DefaultConn::AlwaysYear: return CnYear();
    case DefaultConn::Year: return Cn ? *Cn : CnYear();
    case DefaultConn::Local: break;
    }
    return Cn ? *Cn : CnLocal();
}

void LookupWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_loaded)
        return;
    // Set before loading, so that a further show event, even one during the load, does not run the
    // query again.
    m_loaded = true;
    txtSearch->setFocus();
    load();
}

void LookupWindow::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Showing a dialog gives its first control the focus as Tab would, which
    // selects the search box's text: the text replayed there stays where the
    // typing goes on instead.
    if (visible && txtSearch->hasSelectedText()) {
        txtSearch->deselect();
        txtSearch->end(false);
    }
}

void LookupWindow::load()
{
    // Emptied first, so that a window closed without a choice hands back nothing. The rows must be
    // in before the replay, as its characters search them.
    ls().HelpSelectedValue.clear();
    LoadGrid(Qry);
    replayKeyString();
    grdNHelp->setAutoSearch(true);
    setWindowTitle(frmhead);
}

void LookupWindow::replayKeyString()
{
    // Each character reaches the search box as if typed, and each runs the
    // search.
    const QString keys = m_traits.cutKeyString ? lists::cutAtBracket(KeyString) : KeyString;
    // The loop runs over a copy, because the search started by an insert may overwrite KeyString.
    for (const QChar ch : keys)
        txtSearch->insert(QString(ch));
}

bool LookupWindow::LoadGrid(const SqlCond& query)
{
    const bool ok = lists::runIntoGrid(*grdNHelp, connection(), query);
    placeAgainstMain();
    if (!ok)
        return false;
    grdNHelp->autoSize();
    const int last = grdNHelp->cols() - 1;
    // Hidden, the column still serves: search looks in the last column when column 0 has no match.
    if (m_traits.hideSearchColumn && last >= 0
        && grdNHelp->textMatrix(0, last).toUpper().startsWith(QLatin1String("SEARCHN")))
        grdNHelp->setColHidden(last, true);
    if (grdNHelp->rows() > grdNHelp->fixedRows())
        grdNHelp->setCurrentCell(grdNHelp->fixedRows(), 0);
    return true;
}

void LookupWindow::placeAgainstMain()
{
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main)
        return;
    // At 96 dpi a pixel is 15 twips. An offset of 6000 is then 400 pixels, so beside a main window
    // 1200 wide the lookup starts 800 from its left edge and is 1200 - 800 - 20 = 380 wide.
    const double tpp = 1440.0 / std::max(logicalDpiX(), 1);
    const QRect g = main->frameGeometry();
    const int left = g.width() - int(m_traits.leftOffsetTwips / tpp);
    setGeometry(g.left() + left, g.top() + int(800 / tpp), g.width() - left - int(300 / tpp),
                g.height() - int(1300 / tpp));
}

bool LookupWindow::beforeRowSearch(const QString&) { return true; }

void LookupWindow::search(const QString& text)
{
    if (m_traits.dotClears && text.trimmed() == QLatin1String(".")) {
        txtSearch->clear(); // runs the search again, on the empty box
        return;
    }
    // A list narrowed to the rows holding the text shows only matches.
    const auto narrowedToMatches = [&] { return narrowing() && grdNHelp->rows() > grdNHelp->fixedRows(); };
    if (!beforeRowSearch(text)) {
        m_lastSearch.ran(text, grdNHelp->rows() > grdNHelp->fixedRows());
        return;
    }
    // Column 0 is tried with the trimmed text, then the last column with the text from
    // StripSpaces. KeyString keeps the form tried last.
    KeyString = text.trimmed().toUpper();
    int r = grdNHelp->findRow(KeyString, 0);
    if (r < 0) {
        KeyString = StripSpaces(text).toUpper();
        r = grdNHelp->findRow(KeyString, grdNHelp->cols() - 1);
    }
    // A failed search leaves the current row where it was; this note is what keeps Enter in the
    // box from choosing that row.
    m_lastSearch.ran(text, r >= 0 || narrowedToMatches());
    if (r < 0) {
        const bool tell = m_traits.notFound == NotFound::Always
            || (m_traits.notFound == NotFound::UnlessNarrowing && !narrowing());
        if (tell && !text.isEmpty())
            lists::showNotFound();
        return;
    }
    grdNHelp->setTopRow(r);
    grdNHelp->setCurrentCell(r, 0);
}

void LookupWindow::handBack(int row, int col) { ls().HelpSelectedValue = grdNHelp->textMatrix(row, col); }

// The value is handed back before accept, so it is there when exec returns to the caller.
// KeyString is emptied only on a choice; a rejected window keeps it.
void LookupWindow::choose(bool fromGrid, int row, int col)
{
    if (grdNHelp->isDataRow(row) && (fromGrid || !m_lastSearch.matchedNothing())) {
        handBack(row, col);
        KeyString.clear();
        accept();
        return;
    }
    reject();
}

bool LookupWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtSearch && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(false, grdNHelp->row(), 0);
            // Taken here, so the dialog's own handling of Enter does not see the key as well.
            return true;
        }
        if (key == Qt::Key_Down) {
            grdNHelp->setFocus();
            return true;
        }
    }
    // Checked on release, when the grid has already handled the press: a Left that has just
    // arrived in column 0 also leads back to the box.
    if (watched == grdNHelp && e->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Left && grdNHelp->col() == 0)
        txtSearch->setFocus();
    return QDialog::eventFilter(watched, e);
}
