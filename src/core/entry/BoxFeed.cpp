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

// The columns of a row the read hands on: which list or text it belongs to
// (its place among the lists, then among the texts), the entry's text or
// the worked-out text, and a key that is no whole number as text (a whole
// number key is the row's data).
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

// The lists and texts of a read, in the order they are read.
struct BoxFeed::Read {
    QList<List> lists;
    QList<Text> texts;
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

bool BoxFeed::running() const { return m_feed->running(); }

bool BoxFeed::whenRead(std::function<void()> then)
{
    if (!running()) {
        m_waiting = nullptr;
        if (then)
            then();
        return true;
    }
    m_waiting = std::move(then);
    return false;
}

void BoxFeed::start(const ConnectionParams& params, QList<List> lists, QList<Text> texts)
{
    auto read = std::make_shared<Read>();
    // What a read under way had still to give is read again with these.
    if (m_read && running()) {
        for (int i = 0; i < m_read->lists.size(); ++i) {
            const QComboBox* box = m_read->boxes.value(i);
            if (box && std::none_of(lists.cbegin(), lists.cend(), [box](const List& l) { return l.box == box; }))
                lists.prepend(m_read->lists.at(i));
        }
        texts = m_read->texts + texts;
    }
    read->lists = std::move(lists);
    read->texts = std::move(texts);
    for (const List& l : std::as_const(read->lists))
        read->boxes << QPointer<QComboBox>(l.box);
    m_read = read;
    m_params = params;

    // What the read's thread is handed: the queries and the texts' reads,
    // and the login values as they are now.
    struct Query {
        SqlCond query;
        QString keyColumn;
    };
    std::vector<Query> queries;
    for (const List& l : std::as_const(read->lists))
        queries.push_back({l.query, l.keyColumn});
    std::vector<std::function<QString(Connection&, bool*)>> reads;
    for (const Text& t : std::as_const(read->texts))
        reads.push_back(t.read);
    m_feed->start(params, [queries = std::move(queries), reads = std::move(reads),
                           login = loginValues()](Connection& cn, const GridFeed::AddRow& add) {
        const ThreadLogin asBegun(login);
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
        for (size_t j = 0; j < reads.size() && goesOn; ++j) {
            bool ok = false;
            const QString text = reads[j](cn, &ok);
            if (!ok)
                return false;
            goesOn = add({{QString::number(queries.size() + j), text, QString()}, std::nullopt, false});
        }
        return true;
    });
}

void BoxFeed::take(bool ok)
{
    const std::shared_ptr<Read> read = m_read;
    if (!ok) {
        Ui::MsgBox(QStringLiteral("The list could not be read.\n") + m_feed->errorText(), Ui::Icon::Critical);
    } else if (read) {
        const int lists = int(read->lists.size());
        std::vector<std::vector<ListEntry>> entries(static_cast<size_t>(lists));
        std::vector<QString> texts(static_cast<size_t>(read->texts.size()));
        for (int r = m_rows->fixedRows(); r < m_rows->rows(); ++r) {
            const int item = m_rows->text(r, ItemColumn).toInt();
            if (item < lists) {
                const QString text = m_rows->text(r, TextColumn);
                entries[size_t(item)].push_back({text, text, keyOf(*m_rows, r)});
            } else if (item - lists < int(texts.size())) {
                texts[size_t(item - lists)] = m_rows->text(r, TextColumn);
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
        for (int j = 0; j < read->texts.size(); ++j)
            if (read->texts.at(j).then)
                read->texts.at(j).then(texts[size_t(j)]);
    }
    if (m_read == read)
        m_read.reset();
    emit ended(ok);
    // What waits for the lists, unless what was told began another read.
    if (m_waiting && !running())
        std::exchange(m_waiting, nullptr)();
}

} // namespace entry
