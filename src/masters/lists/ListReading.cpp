/*
 * Fills a grid batch by batch through GridFeed while the window stays usable, and fits sorting and
 * searching around the read. A sort asked for during the read waits in m_sort, and a search not
 * yet answered waits in m_wanted. rowsCame() tries the search on each batch, readEnded() starts
 * the waiting sort, and settleWanted() gives the final answer once rows no longer come or move.
 */
#include "ListReading.h"

#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridSort.h"

#include <QLabel>

namespace lists {

ListReading::ListReading(Grid* grid, QLabel* word, QObject* parent)
    : QObject(parent), m_grid(grid), m_word(word), m_feed(new GridFeed(grid->gridModel(), this)),
      m_sorting(new GridSort(grid, this))
{
    // Without a registry value a batch is 5000 rows.
    m_feed->setBatchRows(AppEnv::registry()->value(QStringLiteral("Lists/BatchRows"), 5000).toInt());
    m_feed->setKeyColumn(0); // a record list's column 0 is the record's key
    // Columns hidden for an earlier list are shown again before the signal goes on, so a listener
    // can hide its own afterwards.
    connect(m_feed, &GridFeed::headingsShown, this, [this] {
        for (int c = 0; c < m_grid->cols(); ++c)
            m_grid->setColHidden(c, false);
        emit headingsShown();
    });
    connect(m_feed, &GridFeed::rowsAdded, this, &ListReading::rowsCame);
    connect(m_feed, &GridFeed::ended, this, &ListReading::readEnded);
    connect(m_sorting, &GridSort::sorted, this, &ListReading::sortEnded);
    if (m_word)
        m_word->hide();
}

// Both are stopped while this object is still whole; as its children they are deleted only later,
// by QObject's destructor.
ListReading::~ListReading()
{
    m_sorting->stop();
    m_feed->stop();
}

void ListReading::start(const Connection& cn, const SqlCond& query)
{
    // A running sort works on rows the new read replaces, so it stops first.
    m_sorting->stop();
    m_sizedTo = 0;
    m_wanted.clear();
    m_sort.reset();
    m_feed->start(cn.params(), query.sql, query.values);
    showWord();
}

void ListReading::stop()
{
    m_sorting->stop();
    m_sort.reset();
    m_feed->stop();
    m_wanted.clear();
    showWord();
}

void ListReading::setRowShape(GridFeed::RowShape shape) { m_feed->setRowShape(std::move(shape)); }

const QList<QStringList>& ListReading::longestTexts() const { return m_feed->longestTexts(); }

bool ListReading::reading() const { return m_feed->running(); }

// A sort still waiting for the read counts as well, so find() does not hand out a row that the
// sort would move.
bool ListReading::sorting() const { return m_sorting->running() || m_sort.has_value(); }

ListReading::Found ListReading::find(const QString& text, int column, int* row)
{
    m_wanted.clear();
    const QString wanted = text.trimmed().toUpper();
    *row = wanted.isEmpty() || sorting() ? -1 : m_grid->findRow(wanted, column);
    // While rows are still coming or moving, a miss is not final. The text is kept and the answer
    // comes later through searchSettled.
    if (*row < 0 && !wanted.isEmpty() && busy()) {
        m_wanted = wanted;
        m_wantedCol = column;
        showWord();
        return Found::Waiting;
    }
    // The looser match waits until no more rows can come, since an exact match may still lie
    // further down.
    if (*row < 0 && !wanted.isEmpty())
        *row = m_grid->findRowLoosely(wanted, column); // C2/24-25 finds C00002/24-25
    showWord();
    return *row >= 0 ? Found::Row : Found::Nothing;
}

void ListReading::sort(int column, Qt::SortOrder order)
{
    if (reading()) {
        // Only the latest sort asked for during a read is kept.
        m_sort.emplace(column, order);
    } else {
        m_sort.reset();
        m_sorting->start(column, order);
    }
    showWord();
}

void ListReading::rowsCame(int first, int last)
{
    const bool firstRows = first == m_grid->fixedRows();
    if (firstRows) {
        const Grid::LongestTexts longest(*m_grid, m_feed->longestTexts());
        m_grid->autoSize();
        // One past the last row measured: a first batch in rows 1 to 5000 gives 5001.
        m_sizedTo = last + 1;
        // An existing current row is left alone. Otherwise column 1 is chosen, as column 0 is the
        // key, or column 0 when there is no other.
        if (m_grid->row() < 0)
            m_grid->setCurrentCell(first, std::min(1, m_grid->cols() - 1));
    } else if (last + 1 - m_sizedTo >= kSizeEvery) {
        widen();
    }
    if (!m_wanted.isEmpty() && !sorting()) {
        // Rows before this batch were searched already, so the search starts at its first row.
        const int r = m_grid->findRow(m_wanted, m_wantedCol, first);
        if (r >= 0 && r <= last) {
            // Cleared before the signal, so a listener may start a new search without losing it.
            m_wanted.clear();
            emit searchSettled(r);
        }
    }
    showWord();
    emit rowsAdded(first, last);
}

void ListReading::widen()
{
    // The longest texts as the read found them: no row is read here.
    const Grid::LongestTexts longest(*m_grid, m_feed->longestTexts());
    if (m_sizedTo < m_grid->rows())
        m_grid->autoSize(0, -1, m_sizedTo);
    m_sizedTo = m_grid->rows();
}

void ListReading::readEnded(bool ok)
{
    // Measures the rows that came after the last sizing and were too few to reach kSizeEvery.
    widen();
    if (!ok) {
        m_grid->setRows(1);
        m_grid->setCols(0);
    }
    // The waiting sort is taken out even when the read failed, so it cannot run on a later list.
    if (const auto asked = std::exchange(m_sort, std::nullopt); asked && ok)
        m_sorting->start(asked->first, asked->second);
    showWord();
    emit ended(ok, m_feed->errorCode(), m_feed->errorText());
    // If a sort has just started, sortEnded() settles the search, once the rows have their final
    // places.
    if (!sorting())
        settleWanted();
}

void ListReading::sortEnded()
{
    showWord();
    emit sorted();
    settleWanted();
}

void ListReading::settleWanted()
{
    const QString wanted = std::exchange(m_wanted, QString());
    if (wanted.isEmpty())
        return;
    showWord();
    int r = m_grid->findRow(wanted, m_wantedCol);
    if (r < 0)
        r = m_grid->findRowLoosely(wanted, m_wantedCol);
    // A negative row tells the listener that nothing matched.
    emit searchSettled(r);
}

void ListReading::showWord()
{
    if (!m_word)
        return;
    if (!busy()) {
        m_word->hide();
        return;
    }
    QString text;
    if (reading()) {
        // Heading rows are not counted: 5001 grid rows with one heading read as 5000.
        text = QStringLiteral("Reading the list: %1 rows so far").arg(m_grid->rows() - m_grid->fixedRows());
        if (!m_wanted.isEmpty())
            text += QStringLiteral("; looking for \"%1\" among the rows still to come").arg(m_wanted);
    } else {
        const int c = m_sorting->column();
        text = QStringLiteral("Sorting the list by %1").arg(m_grid->textMatrix(0, c));
        if (!m_wanted.isEmpty())
            text += QStringLiteral("; looking for \"%1\" once it is sorted").arg(m_wanted);
    }
    m_word->setText(text);
    m_word->show();
}

} // namespace lists
