#include "BoxFeed.h"

#include "ListRef.h"
#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "platform/AppEnv.h"
#include "platform/Ui.h"
#include "platform/grid/GridFeed.h"
#include "platform/grid/GridModel.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace entry {

namespace {

// The columns of an entry the read hands on: the list it belongs to, its
// text, and a key that is no whole number as text (a whole number key is
// the row's data).
enum Column { ItemColumn, TextColumn, KeyTextColumn };

// A key as the row carries it: a whole number as the row's data, any other
// value as text.
void putKey(const QVariant& v, GridFeed::ShapedRow& row)
{
    if (v.isNull())
        return;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: row.rowData = v.toLongLong(); return;
    case QMetaType::Double:
        if (const double d = v.toDouble(); std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15) {
            row.rowData = qint64(d);
            return;
        }
        break;
    default: break;
    }
    row.texts[KeyTextColumn] = v.toString();
}

QVariant keyOf(const GridModel& rows, int r)
{
    if (rows.hasRowData(r))
        return QVariant(rows.rowData(r));
    const QString text = rows.text(r, KeyTextColumn);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// The lists and reads of a start, in the order they are read.
struct BoxFeed::UnderWay {
    Connection* station = nullptr;
    QList<List> lists;
    QList<Read> reads;
    QList<QPointer<QComboBox>> boxes; // each list's box, while it lives
};

BoxFeed::BoxFeed(QObject* parent) : QObject(parent), m_rows(new GridModel(this)), m_feed(new GridFeed(m_rows, this))
{
    m_feed->setBatchRows(AppEnv::registry()->value(QStringLiteral("Lists/BatchRows"), 5000).toInt());
    GridFeed::RowShape shape;
    shape.headings = {QStringLiteral("Item"), QStringLiteral("Shown"), QStringLiteral("Key")};
    m_feed->setRowShape(shape);
    connect(m_feed, &GridFeed::ended, this, &BoxFeed::take);
}

BoxFeed::~BoxFeed() { m_feed->stop(); }

BoxFeed::Shown BoxFeed::shown(const QComboBox* box)
{
    return {box->currentText(), box->currentIndex()};
}

void BoxFeed::keepText(QComboBox* box, const Shown& before)
{
    const int at = before.text.isEmpty() ? -1 : box->findText(before.text, Qt::MatchExactly);
    box->setCurrentIndex(at);
    if (at < 0 && box->isEditable())
        box->setEditText(before.text);
}

QString listsNotReadMessage(const QString& error)
{
    return QStringLiteral("The lists could not be read, so nothing was run. What was typed and chosen stays: "
                          "try again and the lists are read again.")
           + (error.isEmpty() ? QString() : QStringLiteral("\n") + error);
}

bool BoxFeed::running() const { return m_feed->running(); }

void BoxFeed::readAgain()
{
    if (m_failed && !running())
        start(*m_failed->station, {}, {});
}

void BoxFeed::stop()
{
    m_feed->stop();
    m_read.reset();
    m_waiting = nullptr;
    m_notDone = nullptr;
}

bool BoxFeed::whenRead(std::function<void()> then, std::function<void()> notDone)
{
    const bool wasFailed = failed();
    readAgain();
    if (!running()) {
        m_waiting = nullptr;
        m_notDone = nullptr;
        if (wasFailed) { // the lists could not be read again (the program ends)
            if (notDone)
                notDone();
            return false;
        }
        if (then)
            then();
        return true;
    }
    m_waiting = std::move(then);
    m_notDone = std::move(notDone);
    return false;
}

void BoxFeed::startAnew(Connection& station, QList<List> lists, QList<Read> reads)
{
    m_feed->stop();
    m_read.reset();
    m_failed.reset();
    start(station, std::move(lists), std::move(reads));
}

void BoxFeed::start(Connection& station, QList<List> lists, QList<Read> reads)
{
    auto read = std::make_shared<UnderWay>();
    read->station = &station;
    // What a read under way had still to give, and what a read that failed
    // did not give, are read again with these (on the same database).
    const auto takeIn = [&lists, &reads, &station](const std::shared_ptr<UnderWay>& was) {
        if (!was || was->station != &station)
            return;
        for (qsizetype i = was->lists.size() - 1; i >= 0; --i) {
            const QComboBox* box = was->boxes.value(i);
            if (box && std::none_of(lists.cbegin(), lists.cend(), [box](const List& l) { return l.box == box; }))
                lists.prepend(was->lists.at(i));
        }
        reads = was->reads + reads;
    };
    if (running())
        takeIn(m_read);
    takeIn(std::exchange(m_failed, nullptr));
    read->lists = std::move(lists);
    read->reads = std::move(reads);
    for (const List& l : std::as_const(read->lists))
        read->boxes << QPointer<QComboBox>(l.box);
    m_read = read;

    // What the read's thread is handed: the queries and the reads, the
    // login values as they are now, and which of the station's connections
    // the read's own connection stands for.
    struct Query {
        SqlCond query;
        QString keyColumn;
    };
    std::vector<Query> queries;
    for (const List& l : std::as_const(read->lists))
        queries.push_back({l.query, l.keyColumn});
    std::vector<std::function<bool(Connection&)>> works;
    for (const Read& r : std::as_const(read->reads))
        works.push_back(r.read);
    const bool main = &station == &CnMain(), year = &station == &CnYear(), local = &station == &CnLocal();
    m_feed->start(station.params(), [queries = std::move(queries), works = std::move(works), login = loginValues(), main,
                                     year, local](Connection& cn, const GridFeed::AddRow& add) {
        const ThreadLogin asBegun(login);
        const ThreadConnections here(main ? cn : CnMain(), year ? cn : CnYear(), local ? &cn : nullptr);
        bool goesOn = true;
        for (size_t i = 0; i < queries.size() && goesOn; ++i) {
            const Query& q = queries[i];
            int keyAt = -2;
            const bool ok = cn.forEachRow(q.query.sql, q.query.values, [&](const QSqlQuery& r) {
                if (keyAt == -2)
                    keyAt = q.keyColumn.isEmpty() ? -1 : r.record().indexOf(q.keyColumn);
                GridFeed::ShapedRow row;
                row.texts = {QString::number(i), ValueText(r.value(0)), QString()};
                if (keyAt >= 0)
                    putKey(r.value(keyAt), row);
                goesOn = add(row);
                return goesOn;
            });
            if (!ok)
                return false;
        }
        // Each read done hands a row of its own (after the lists' items,
        // no entry of a box), so that a stop is seen between the reads.
        for (size_t j = 0; j < works.size() && goesOn; ++j) {
            if (!works[j](cn))
                return false;
            goesOn = add({{QString::number(queries.size() + j), QString(), QString()}, std::nullopt, false});
        }
        return true;
    });
}

void BoxFeed::take(bool ok)
{
    const std::shared_ptr<UnderWay> read = m_read;
    std::function<void()> notDone;
    if (!ok) {
        // Kept to be read again; what waits for the lists runs nothing.
        if (read && m_read == read)
            m_failed = read;
        if (m_waiting) {
            m_waiting = nullptr;
            notDone = std::exchange(m_notDone, nullptr);
            Ui::MsgBox(listsNotReadMessage(m_feed->errorText()), Ui::Icon::Critical);
        } else if (m_teller) {
            m_teller(m_feed->errorCode(), m_feed->errorText());
        } else {
            Ui::MsgBox(QStringLiteral("The list could not be read.\n") + m_feed->errorText(), Ui::Icon::Critical);
        }
    } else if (read) {
        const int lists = int(read->lists.size());
        std::vector<std::vector<ListEntry>> entries(static_cast<size_t>(lists));
        for (int r = m_rows->fixedRows(); r < m_rows->rows(); ++r) {
            const int item = m_rows->text(r, ItemColumn).toInt();
            if (item >= 0 && item < lists) {
                const QString text = m_rows->text(r, TextColumn);
                entries[size_t(item)].push_back({text, text, keyOf(*m_rows, r)});
            }
        }
        m_rows->clearData();
        for (int i = 0; i < lists; ++i) {
            QComboBox* box = read->boxes.at(i);
            if (!box)
                continue;
            const Shown before = shown(box);
            putEntries(box, nullptr, entries[size_t(i)]);
            if (read->lists.at(i).filled)
                read->lists.at(i).filled(before);
            else
                keepText(box, before);
        }
        for (const Read& r : std::as_const(read->reads))
            if (r.then)
                r.then();
    }
    if (m_read == read)
        m_read.reset();
    emit ended(ok);
    if (notDone)
        notDone();
    // What waits for the lists, unless what was told began another read.
    if (m_waiting && !running()) {
        m_notDone = nullptr;
        std::exchange(m_waiting, nullptr)();
    }
}

} // namespace entry
