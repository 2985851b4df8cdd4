/*
 * Turns ControlDef records into widgets and reads their state back by control name. The
 * constructor makes each control; a tick list also gets a grid and a GridFeed that reads its rows
 * in the background. Ticking a box, opening the window or changing the period leads to fillList,
 * which gathers the ticks to keep and starts the read, and fillEnded settles it. Three maps keyed
 * by grid carry the state between them: m_filling for reads under way, m_failed for reads that
 * broke off, m_filledFor for the scope each list stands for. A run goes through whenFilled, which
 * holds its callback until m_filling is empty.
 */
#include "ReportControls.h"

#include "FilterLists.h"

#include "core/entry/BoxFeed.h"
#include "core/routines/Dates.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridTicks.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace reports {

// The order of the choices must follow QuantityOption, because the index is the enum's value:
// PassQty is 1, so the second button, "R.P Qty", starts checked, and ReportRun::quantity casts the
// index back.
ControlDef quantityFrame(QuantityOption initial)
{
    ControlDef s;
    s.kind = ControlDef::Kind::Options;
    s.name = QStringLiteral("fraDiff");
    s.choices = {{QStringLiteral("optNet"), QStringLiteral("Both")},
                 {QStringLiteral("optRp"), QStringLiteral("R.P Qty")},
                 {QStringLiteral("optDif"), QStringLiteral("Diff.Qty")}};
    s.initial = int(initial);
    s.supervisorOnly = true;
    return s;
}

ControlDef checkBox(const QString& name, const QString& caption, bool initial)
{
    ControlDef s;
    s.kind = ControlDef::Kind::Check;
    s.name = name;
    s.caption = caption;
    s.initial = initial;
    return s;
}

// Makes a two-column list: column 0 holds the ticks, column 1 shows the query's first field, as
// listFields stays empty. With neither takenBy nor filledOnce set, it is read when its box is
// first ticked.
ControlDef tickList(const QString& boxName, const QString& caption, const QString& listName, const QString& heading,
                     int widthTwips, const QString& keyColumn, std::function<SqlCond(const FillScope&)> fill)
{
    ControlDef s;
    s.kind = ControlDef::Kind::Ticks;
    s.name = boxName;
    s.caption = caption;
    s.initial = false;
    s.listName = listName;
    s.listColumns = {{QStringLiteral("Sel"), 555}, {heading, widthTwips}};
    s.keyColumn = keyColumn;
    s.fill = std::move(fill);
    return s;
}

// It has no key column, so the run receives the ticked trucks as texts.
ControlDef truckList()
{
    return tickList(QStringLiteral("chkTruck"), QStringLiteral("Select Truck No."), QStringLiteral("grdTruck"),
                    QStringLiteral("Truck\nNo."), 2295, {}, usedTexts(QStringLiteral("VehicalNo")));
}

namespace {

// A list's entry as its ticks are kept across fills: its key (where the
// list has keys) and its texts.
QString entryOf(std::optional<qint64> key, const QStringList& texts)
{
    // The tick column's text is dropped and the parts are joined with a separator, so that
    // "A","BC" and "AB","C" stay different entries. Key 12 with the texts "", "AB", "C" gives 12,
    // AB and C with U+001F between them.
    return (key ? QString::number(*key) : QString()) + QChar(u'\x1f') + texts.mid(1).join(QChar(u'\x1f'));
}

// Builds the entry from a row already in the grid. It must come out the same as the one listShape
// builds from the query, or kept ticks would find no match after a refill.
QString entryOf(const GridModel& m, int r)
{
    return entryOf(m.hasRowData(r) ? std::optional<qint64>(m.rowData(r)) : std::nullopt, m.rowTexts(r));
}

// A tick list's rows as its read makes them: the tick column, then the
// query's fields the columns show (by name, or in order), the key as the
// row's data, ticked when the entry is one of `kept`.
GridFeed::RowShape listShape(const ControlDef& d, const QSet<QString>& kept)
{
    GridFeed::RowShape shape;
    for (const Column& c : d.listColumns)
        shape.headings << c.caption;
    shape.ticks = true;
    // The lambda is mutable because it remembers the field places from one row to the next. Each
    // fill makes a new shape, so the places are looked up afresh for each query.
    shape.row = [fields = d.listFields, columns = int(d.listColumns.size()), keyColumn = d.keyColumn, kept,
                 at = std::vector<int>(), keyAt = -1,
                 found = false](const QSqlQuery& q, GridFeed::ShapedRow& out) mutable {
        if (!found) {
            // The fields' places, found at the first row.
            found = true;
            const QSqlRecord record = q.record();
            keyAt = keyColumn.isEmpty() ? -1 : record.indexOf(keyColumn);
            // Starts at 1 to pass over the tick column. Without field names, column 1 shows field
            // 0 and column 2 shows field 1; with the names "Name" and "", column 1 shows Name and
            // column 2 gets -1, which leaves it empty.
            for (int c = 1; c < columns; ++c) {
                if (fields.isEmpty())
                    at.push_back(c - 1);
                else
                    at.push_back(c - 1 < fields.size() && !fields.at(c - 1).isEmpty() ? record.indexOf(fields.at(c - 1))
                                                                                      : -1);
            }
        }
        // An empty text stands for the tick column, so that the texts line up with the grid's
        // columns and entryOf can drop the first one.
        out.texts << QString();
        for (const int f : at)
            out.texts << (f >= 0 ? q.value(f).toString() : QString());
        if (keyAt >= 0)
            out.rowData = q.value(keyAt).toLongLong();
        // Must come after the key and the texts are set, since the entry is made from both. With
        // nothing kept, no entry is built at all.
        out.ticked = !kept.isEmpty() && kept.contains(entryOf(out.rowData, out.texts));
    };
    return shape;
}

// Switching to another window or opening a popup menu also takes the focus away, but the user has
// not finished with the list then, so those two reasons do not count.
bool leftByPerson(QEvent* e)
{
    if (e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
    return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
}

} // namespace

ReportControls::ReportControls(const QList<ControlDef>& defs, const handlers::Owner& window, QBoxLayout* line,
                               QGridLayout* lists, int col, int rowSpan, std::function<Connection&()> connection,
                               std::function<FillScope()> scope)
    : QObject(window.window()), m_defs(defs), m_connection(std::move(connection)), m_scope(std::move(scope)),
      m_window(window)
{
    QWidget* const parent = window.window();
    // Runs over the member and not the parameter: each Ticks keeps a pointer to its ControlDef
    // inside m_defs, so m_defs must not change after this loop.
    for (const ControlDef& s : std::as_const(m_defs)) {
        switch (s.kind) {
        case ControlDef::Kind::Options: line->addWidget(makeOptions(s, parent)); break;
        case ControlDef::Kind::Check: {
            auto* box = new QCheckBox(s.caption, parent);
            box->setObjectName(s.name);
            box->setChecked(s.initial.toBool());
            line->addWidget(box);
            m_widgets.insert(s.name, box);
            break;
        }
        case ControlDef::Kind::Ticks: makeTicks(s, parent, line, lists, col, rowSpan); break;
        }
    }
}

QWidget* ReportControls::makeOptions(const ControlDef& s, QWidget* parent)
{
    auto* frame = new QGroupBox(s.caption, parent);
    frame->setObjectName(s.name);
    auto* l = new QHBoxLayout(frame);
    auto* group = new QButtonGroup(frame);
    for (int i = 0; i < s.choices.size(); ++i) {
        auto* b = new QRadioButton(s.choices[i].second, frame);
        b->setObjectName(s.choices[i].first);
        // An initial index outside the choices checks no button; values() then reports that
        // initial index as it stands.
        b->setChecked(i == s.initial.toInt());
        if (s.choiceBack.isValid() || s.choiceText.isValid()) {
            QPalette p = b->palette();
            if (s.choiceBack.isValid())
                p.setColor(QPalette::Window, s.choiceBack);
            if (s.choiceText.isValid())
                p.setColor(QPalette::WindowText, s.choiceText);
            b->setPalette(p);
            // A radio button does not paint its palette's Window colour by itself, so the back
            // colour shows only with the fill switched on.
            b->setAutoFillBackground(s.choiceBack.isValid());
        }
        // The button is made and then hidden, not left out, so the other choices keep their
        // indexes: with choice 0 hidden, the next is still 1.
        if (s.hiddenChoices.contains(i))
            b->hide();
        group->addButton(b, i);
        l->addWidget(b);
    }
    m_widgets.insert(s.name, frame);
    return frame;
}

void ReportControls::makeTicks(const ControlDef& s, QWidget* parent, QBoxLayout* line, QGridLayout* lists, int col,
                               int rowSpan)
{
    auto* box = new QCheckBox(s.caption, parent);
    box->setObjectName(s.name);
    line->addWidget(box);
    auto* list = new Grid(parent);
    list->setObjectName(s.listName);
    list->setCols(int(s.listColumns.size()));
    for (int c = 0; c < s.listColumns.size(); ++c) {
        list->setTextMatrix(0, c, s.listColumns[c].caption);
        list->setColWidthTwips(c, s.listColumns[c].width);
    }
    useGridTicks(list);
    for (int c : s.hiddenListColumns)
        list->setColHidden(c, true);
    list->hide();
    list->installEventFilter(this);
    // m_ticks does not hold this list yet, so its size is the number of lists before it: with col
    // 2 the first list goes to column 2, the second to 3. A list that drops under its box stays
    // out of the layout but still counts.
    if (s.listHeight <= 0)
        lists->addWidget(list, 0, col + int(m_ticks.size()), rowSpan, 1);
    m_widgets.insert(s.name, box);
    auto* feed = new GridFeed(list->gridModel(), this);
    feed->setBatchRows(AppEnv::registry()->value(QStringLiteral("Lists/BatchRows"), 5000).toInt());
    const Ticks t{&s, box, list, feed};
    m_ticks << t;
    // The Ticks record is captured by value, as the local one ends with this method; its pointers
    // stay good as long as the widgets and m_defs do.
    connect(box, &QCheckBox::toggled, this, [this, t](bool on) { toggleTicks(t, on); });
    connect(feed, &GridFeed::ended, this, [this, t](bool ok) { fillEnded(t, ok); });
    tickComingRows(list, feed);
}

// Places the list by hand in its parent's coordinates, as no layout holds it. The box has to lie
// within that same parent for mapTo to work.
void ReportControls::dropUnderBox(const Ticks& t)
{
    Grid* list = t.list;
    QWidget* host = list->parentWidget();
    const double perPixel = list->twipsPerPixel();
    const QPoint at = t.box->mapTo(host, QPoint(0, 0)) + QPoint(0, qRound(t.def->listTop / perPixel));
    // Room for the vertical scroll bar is counted even while none shows, so that the bar does not
    // cover the last column once the rows need it.
    int width = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    if (list->verticalHeader()->isVisible())
        width += list->verticalHeader()->width();
    for (int c = 0; c < list->cols(); ++c)
        if (!list->colHidden(c))
            width += list->colWidth(c);
    // As high as designed, within the window.
    const int height = std::min(qRound(t.def->listHeight / perPixel), std::max(host->height() - at.y(), 0));
    list->setGeometry(at.x(), at.y(), width, height);
    list->raise();
}

void ReportControls::toggleTicks(const Ticks& t, bool on)
{
    if (on && t.def->listHeight > 0)
        dropUnderBox(t);
    t.list->setVisible(on);
    // A list that stands filled keeps its entries and ticks; one filled
    // when shown is filled again only for another period.
    if (!on || !t.def->takenBy.isEmpty())
        return;
    const auto filled = m_filledFor.constFind(t.list);
    // The scope is recorded when a read starts, so ticking the box again during the read does not
    // start another. A failed read removes the record, and the next ticking tries again.
    if (!t.def->filledOnce && (filled == m_filledFor.cend() || !(*filled == m_scope())))
        fillList(t);
    // The list needs the focus, since it is the loss of it that eventFilter takes as leaving the
    // list.
    t.list->setFocus();
}

void ReportControls::fillList(const Ticks& t)
{
    GridModel* m = t.list->gridModel();
    // The entries ticked so far (with those of a read still under way that
    // have not come yet).
    QSet<QString> kept, listed;
    for (int r = t.list->fixedRows(); r < t.list->rows(); ++r) {
        const QString e = entryOf(*m, r);
        listed.insert(e);
        if (m->checkState(r, 0) == Qt::Checked)
            kept.insert(e);
    }
    bool left = false;
    // Ticks handed to an earlier read count only for entries that never arrived. If A and B were
    // kept, and A came and was then cleared by the user, only B is carried over.
    for (const QHash<const Grid*, Filling>* from : {&m_filling, &m_failed})
        if (const auto was = from->constFind(t.list); was != from->cend()) {
            left = left || was->left;
            for (const QString& e : was->kept)
                if (!listed.contains(e))
                    kept.insert(e);
        }
    m_filledFor.remove(t.list);
    m_filling.remove(t.list);
    t.feed->stop();
    Connection& cn = m_connection();
    // Without a connection the list is emptied and counts as unfilled. A failure recorded earlier
    // stays in m_failed, which tells whenFilled that the new read did not start.
    if (!cn.isOpen()) {
        m->clearData();
        return;
    }
    m_failed.remove(t.list);
    // Asked once, so that the query and the record in m_filledFor are for the same period.
    const FillScope scope = m_scope();
    const SqlCond q = t.def->fill(scope);
    // Read on a connection of its own; the list stands filled for the
    // scope from now on (ticking its box again waits for this read).
    t.feed->setRowShape(listShape(*t.def, kept));
    t.feed->start(cn.params(), q.sql, q.values);
    m_filling.insert(t.list, Filling{kept, left});
    m_filledFor.insert(t.list, scope);
}

void ReportControls::fillEnded(const Ticks& t, bool ok)
{
    // Taken out first, so that the filling() test at the end no longer counts this list.
    const Filling done = m_filling.take(t.list);
    std::function<void()> notDone;
    if (!ok) {
        // Its ticks kept for its next read; a run waiting runs nothing.
        m_failed.insert(t.list, done);
        m_filledFor.remove(t.list);
        t.list->gridModel()->clearData();
        // The first failure settles the waiting run: both callbacks are cleared here, so a second
        // list failing later shows the plain message and notDone is not called twice.
        if (m_waiting) {
            m_waiting = nullptr;
            notDone = std::exchange(m_notDone, nullptr);
            Ui::MsgBox(entry::listsNotReadMessage(t.feed->errorText()), Ui::Icon::Critical);
        } else {
            Ui::MsgBox(QStringLiteral("The list could not be read.\n") + t.feed->errorText(), Ui::Icon::Critical);
        }
    } else if (done.left && !t.list->isVisible()) {
        takeTicks(t); // its filter gets every ticked entry
    }
    if (notDone)
        notDone();
    // With two lists being read, the first to end finds the other still in m_filling and the run
    // goes on waiting; the second starts it. m_waiting is emptied before the call, so the callback
    // may itself call whenFilled.
    if (!filling() && m_waiting) {
        m_notDone = nullptr;
        std::exchange(m_waiting, nullptr)();
    }
}

bool ReportControls::filling() const { return !m_filling.isEmpty(); }

void ReportControls::whenFilled(std::function<void()> then, std::function<void()> notDone)
{
    // fillList takes a list out of m_failed as soon as its new read starts, so whatever is left
    // there afterwards could not be started.
    for (const Ticks& t : std::as_const(m_ticks))
        if (m_failed.contains(t.list))
            fillList(t);
    // A request still waiting is dropped here without its notDone being called.
    m_waiting = nullptr;
    m_notDone = nullptr;
    if (failed()) { // not read again (no connection)
        Ui::MsgBox(entry::listsNotReadMessage(QString()), Ui::Icon::Critical);
        if (notDone)
            notDone();
        return;
    }
    // With no read under way the callback runs at once, before this method returns; otherwise
    // fillEnded runs it later.
    if (!filling()) {
        if (then)
            then();
        return;
    }
    m_waiting = std::move(then);
    m_notDone = std::move(notDone);
}

void ReportControls::fillOpeningLists()
{
    for (const Ticks& t : std::as_const(m_ticks)) {
        if (t.def->takenBy.isEmpty() && !t.def->filledOnce)
            continue;
        // A list the clerk had read meanwhile (its box ticked before the
        // window's kept period came in) stands, with its ticks, for the
        // period it was read for.
        const auto filled = m_filledFor.constFind(t.list);
        if (filled != m_filledFor.cend() && (t.def->filledOnce || *filled == m_scope()))
            continue;
        fillList(t);
    }
}

// The scope is not compared, so each call reads these lists again, even for an unchanged period.
void ReportControls::fillPeriodLists()
{
    for (const Ticks& t : std::as_const(m_ticks))
        if (!t.def->takenBy.isEmpty())
            fillList(t);
}

// The two lists run in parallel: an entry without a key adds a null value, so that keys[i] still
// belongs to texts[i]. The signal goes out with empty lists when nothing is ticked.
void ReportControls::takeTicks(const Ticks& t)
{
    QStringList texts;
    QVariantList keys;
    const GridModel* m = t.list->gridModel();
    for (int r : tickedGridRows(t.list)) {
        texts << m->text(r, 1);
        keys << (m->hasRowData(r) ? QVariant(m->rowData(r)) : QVariant());
    }
    emit ticksTaken(t.def->takenBy, texts, keys, t.def->clearedOnTake);
}

// Only visibility changes; values() still reports a hidden control. For a tick list it is the box
// that is shown or hidden, as m_widgets holds no lists.
void ReportControls::showForMode(bool supervisor, const QString& businessType)
{
    for (const ControlDef& s : m_defs) {
        if (s.supervisorOnly)
            m_widgets.value(s.name)->setVisible(supervisor);
        // The company's type is trimmed and compared without regard to case, so " b " matches "B".
        if (!s.businessType.isEmpty())
            m_widgets.value(s.name)->setVisible(s.businessType.compare(businessType.trimmed(), Qt::CaseInsensitive) == 0);
    }
}

QHash<QString, QVariant> ReportControls::values() const
{
    QHash<QString, QVariant> out;
    for (const ControlDef& s : m_defs) {
        QWidget* w = m_widgets.value(s.name);
        switch (s.kind) {
        case ControlDef::Kind::Options: {
            int chosen = s.initial.toInt();
            const auto buttons = w->findChildren<QRadioButton*>();
            for (int i = 0; i < s.choices.size(); ++i)
                for (const QRadioButton* b : buttons)
                    if (b->objectName() == s.choices[i].first && b->isChecked())
                        chosen = i;
            out.insert(s.name, chosen);
            break;
        }
        case ControlDef::Kind::Check: out.insert(s.name, static_cast<QCheckBox*>(w)->isChecked()); break;
        case ControlDef::Kind::Ticks: break;
        }
    }
    // The box's own state is not asked, because leaving a list unchecks it while its ticks still
    // count. The ticks are complete only when filling() is false.
    for (const Ticks& t : m_ticks) {
        QVariantList ticked;
        const GridModel* m = t.list->gridModel();
        for (int r : tickedGridRows(t.list)) {
            if (m->hasRowData(r))
                ticked << m->rowData(r);
            else
                ticked << m->text(r, 1);
        }
        out.insert(t.def->name, ticked);
    }
    return out;
}

bool ReportControls::eventFilter(QObject* watched, QEvent* event)
{
    for (const Ticks& t : m_ticks) {
        // A list disabled while a work runs hands the focus on, and so does a
        // window closing: it is not left.
        if (watched == t.list && leftByPerson(event) && t.list->isEnabled() && m_window.handles()) {
            if (!t.def->takenBy.isEmpty()) {
                // Handed over before the box is unchecked. If the read is still going, the mark
                // set next makes fillEnded hand them over again.
                takeTicks(t);
                if (const auto filling = m_filling.find(t.list); filling != m_filling.end())
                    filling->left = true;
            }
            // Unchecking emits toggled, and toggleTicks then hides the list.
            t.box->setChecked(false);
        }
        // Space (or Ctrl-S) ticks the chosen entries, or clears them when the first is ticked.
        const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (watched == t.list && key
            && (key->key() == Qt::Key_Space
                || (key->key() == Qt::Key_S && key->modifiers() == Qt::ControlModifier))) {
            QList<int> rows;
            // Model rows leave out the fixed rows, so with one heading row model row 0 is grid row
            // 1. A selected row gives an index for each selected cell, hence the test for
            // duplicates.
            for (const QModelIndex& i : t.list->selectionModel()->selectedIndexes())
                if (!rows.contains(i.row() + t.list->fixedRows()))
                    rows << i.row() + t.list->fixedRows();
            if (rows.isEmpty() && t.list->isDataRow(t.list->row()))
                rows << t.list->row();
            // Sorted so that the topmost row decides for all: with row 3 ticked and row 5 not,
            // both end up cleared.
            std::sort(rows.begin(), rows.end());
            GridModel* m = t.list->gridModel();
            if (!rows.isEmpty() && t.list->isDataRow(rows.first())) {
                const Qt::CheckState to = m->checkState(rows.first(), 0) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
                for (int r : rows)
                    if (t.list->isDataRow(r))
                        m->setCheckState(r, 0, to);
            }
            // The key is used up here even when no row could be ticked, so the grid does not act
            // on it as well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace reports
