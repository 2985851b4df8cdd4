// A read handed on group by group in the numbers' order
// (Connection::forEachRowByNumber).
#include "Connection.h"

#include "TypedNumber.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Held = Connection::HeldValues::Held;
static_assert(sizeof(Held) == 16, "a value held in sixteen bytes");

// SQLite: a whole number or a real of the row the statement stands on,
// held as the driver gives it (a real as the query's precision asks);
// false for a field of another kind.
bool heldNumber(sqlite3_stmt* st, int i, QSql::NumericalPrecisionPolicy policy, Held* h)
{
    const int type = sqlite3_column_type(st, i);
    if (type == SQLITE_INTEGER || (type == SQLITE_FLOAT && policy == QSql::LowPrecisionInt64)) {
        h->kind = Held::LongLong;
        h->whole = sqlite3_column_int64(st, i);
    } else if (type == SQLITE_FLOAT && policy == QSql::LowPrecisionInt32) {
        h->kind = Held::Int;
        h->whole = sqlite3_column_int(st, i);
    } else if (type == SQLITE_FLOAT) {
        h->kind = Held::Double;
        h->real = sqlite3_column_double(st, i);
    } else {
        return false;
    }
    return true;
}

// SQLite: a field of the row the statement stands on as the driver gives
// it (the same type for each kind of value the engine holds).
QVariant valueOf(sqlite3_stmt* st, int i, QSql::NumericalPrecisionPolicy policy)
{
    Held number{};
    if (heldNumber(st, i, policy, &number))
        return Connection::HeldValues(&number, nullptr, nullptr).value(0);
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, i));
        return QByteArray(bytes, sqlite3_column_bytes(st, i));
    }
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        break;
    }
    const auto* wide = static_cast<const QChar*>(sqlite3_column_text16(st, i));
    return QString(wide, sqlite3_column_bytes16(st, i) / qsizetype(sizeof(QChar)));
}

// SQLite: a text field's characters as the driver reads them (the engine's
// UTF-16 of it), without a text made: its UTF-8 as it is where it is all
// ASCII (nearly every text here), else the engine's UTF-16, in `wide`.
struct FieldText {
    const char* ascii = nullptr;
    const QChar* wide = nullptr;
    qsizetype length = 0;

    FieldText(sqlite3_stmt* st, int i)
    {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const qsizetype n = sqlite3_column_bytes(st, i);
        if (isAscii(bytes, n)) {
            ascii = bytes;
            length = n;
        } else {
            wide = static_cast<const QChar*>(sqlite3_column_text16(st, i));
            length = sqlite3_column_bytes16(st, i) / qsizetype(sizeof(QChar));
        }
    }
    void appendTo(QString& to) const
    {
        if (ascii)
            to.append(QLatin1StringView(ascii, length));
        else
            to.append(wide, length);
    }
    bool operator==(QStringView held) const
    {
        return ascii ? QLatin1StringView(ascii, length) == held : QStringView(wide, length) == held;
    }

private:
    static bool isAscii(const char* bytes, qsizetype n)
    {
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            quint64 word;
            std::memcpy(&word, bytes + i, 8);
            if (word & 0x8080808080808080ull)
                return false;
        }
        for (; i < n; ++i)
            if (bytes[i] & 0x80)
                return false;
        return true;
    }
};

// A group's rows: their values one after another, each in a few bytes (the
// texts' characters in one text, the values of no kind of their own in a
// list), and their numbers in UTF-8 one after another. The room is kept
// from one group to the next, so that a day's rows are held without a copy
// made for each row.
struct HeldGroup {
    std::vector<Held> cells;
    QString texts;
    std::vector<QVariant> others;
    QByteArray numbers;
    std::vector<qsizetype> numberEnds;
    std::vector<qint64> keys; // each row's own key, when the read names its column
    qsizetype rows = 0;

    HeldGroup() { texts.reserve(4096); }
    // The row's values read from `q`, its number and key those of the
    // columns (none when a column is -1).
    void add(const QSqlQuery& q, int columns, int numberColumn, int keyColumn)
    {
        for (int i = 0; i < columns; ++i) {
            const QVariant v = q.value(i);
            if (i == numberColumn)
                addNumber(v);
            if (i == keyColumn)
                keys.push_back(v.toLongLong());
            Held h{};
            switch (v.isNull() ? QMetaType::UnknownType : v.metaType().id()) {
            case QMetaType::QString: {
                const QString& t = *static_cast<const QString*>(v.constData());
                h.kind = Held::Text;
                h.at = texts.size();
                h.length = qint32(t.size());
                texts.append(t);
                break;
            }
            case QMetaType::LongLong:
                h.kind = Held::LongLong;
                h.whole = v.toLongLong();
                break;
            case QMetaType::Int:
                h.kind = Held::Int;
                h.whole = v.toInt();
                break;
            case QMetaType::Double:
                h.kind = Held::Double;
                h.real = v.toDouble();
                break;
            default:
                h.kind = Held::Other;
                h.at = qsizetype(others.size());
                others.push_back(v);
                break;
            }
            cells.push_back(h);
        }
        ++rows;
    }
    // The same read from SQLite's statement standing on the row: no value
    // made for a text, a number or a real, each held as the driver would
    // give it.
    void add(sqlite3_stmt* st, int columns, int numberColumn, int keyColumn, QSql::NumericalPrecisionPolicy policy)
    {
        for (int i = 0; i < columns; ++i) {
            Held h{};
            const bool number = heldNumber(st, i, policy, &h);
            if (!number && sqlite3_column_type(st, i) == SQLITE_TEXT) {
                h.kind = Held::Text;
                h.at = texts.size();
                FieldText(st, i).appendTo(texts);
                h.length = qint32(texts.size() - h.at);
            } else if (!number) {
                h.kind = Held::Other;
                h.at = qsizetype(others.size());
                others.push_back(valueOf(st, i, policy));
            }
            if (i == numberColumn) {
                if (h.kind == Held::Text)
                    addNumber(QStringView(texts).sliced(h.at, h.length));
                else
                    addNumber(valueOf(st, i, policy));
            }
            if (i == keyColumn)
                keys.push_back(sqlite3_column_int64(st, i));
            cells.push_back(h);
        }
        ++rows;
    }
    // Whether `v` is the value of the group's first row in the column.
    bool sameAs(int column, const QVariant& v) const
    {
        const Held& h = cells[size_t(column)];
        if (h.kind != Held::Text)
            return values().value(column) == v;
        return v.metaType().id() == QMetaType::QString && !v.isNull()
               && QStringView(texts).sliced(h.at, h.length) == *static_cast<const QString*>(v.constData());
    }
    // The same of the row SQLite's statement stands on.
    bool sameAs(int column, sqlite3_stmt* st, QSql::NumericalPrecisionPolicy policy) const
    {
        const Held& h = cells[size_t(column)];
        if (h.kind == Held::Text && sqlite3_column_type(st, column) == SQLITE_TEXT)
            return FieldText(st, column) == QStringView(texts).sliced(h.at, h.length);
        return sameAs(column, valueOf(st, column, policy));
    }
    Connection::HeldValues values(qsizetype row = 0, int columns = 0) const
    {
        return Connection::HeldValues(cells.data() + row * columns, texts.constData(), others.data());
    }

    QByteArrayView numberAt(qsizetype i) const
    {
        const qsizetype from = i == 0 ? 0 : numberEnds[size_t(i - 1)];
        return QByteArrayView(numbers).sliced(from, numberEnds[size_t(i)] - from);
    }
    // The number's UTF-8 appended as it is read (most are ASCII), not made a
    // text of its own first.
    void addNumber(const QVariant& v)
    {
        if (v.metaType().id() == QMetaType::QString)
            addNumber(QStringView(*static_cast<const QString*>(v.constData())));
        else
            addNumber(QStringView(v.toString()));
    }
    void addNumber(QStringView number)
    {
        char ascii[64];
        qsizetype n = 0;
        while (n < number.size() && n < qsizetype(sizeof ascii) && number.at(n).unicode() < 0x80) {
            ascii[n] = char(number.at(n).unicode());
            ++n;
        }
        numbers.append(ascii, n);
        if (n < number.size())
            numbers.append(number.sliced(n).toUtf8());
        numberEnds.push_back(numbers.size());
    }
    // Empty, its room kept.
    void clear()
    {
        cells.clear();
        texts.resize(0);
        others.clear();
        numbers.resize(0);
        numberEnds.clear();
        keys.clear();
        rows = 0;
    }
};

using RowHandler = std::function<bool(const Connection::HeldValues&)>;

// Hands the group's rows to `row` in the numbers' order (in the order read
// when they have none), the rows of one number by their own key when they
// carry one (the order read between rows of one key: a bill's lines); false
// once `row` said stop.
bool handOn(const HeldGroup& group, int columns, const RowHandler& row)
{
    bool going = true;
    if (group.numberEnds.empty()) {
        for (qsizetype i = 0; i < group.rows && going; ++i)
            going = row(group.values(i, columns));
        return going;
    }
    std::vector<qsizetype> order =
        typednumber::Ordered(group.rows, [&group](qsizetype i) { return group.numberAt(i); });
    if (!group.keys.empty()) {
        const auto byKey = [&group](qsizetype a, qsizetype b) { return group.keys[size_t(a)] < group.keys[size_t(b)]; };
        for (auto from = order.begin(); from != order.end();) {
            const QByteArrayView number = group.numberAt(*from);
            auto to = std::find_if(from + 1, order.end(), [&](qsizetype i) { return group.numberAt(i) != number; });
            if (to - from > 1)
                std::stable_sort(from, to, byKey);
            from = to;
        }
    }
    for (size_t i = 0; i < order.size() && going; ++i)
        going = row(group.values(order[i], columns));
    return going;
}

// The groups handed on by a thread of their own while the next is read
// (forEachRowByNumberBeside): one group read, one handed on, the room of
// each kept for the next. What the reading made is let go on its own
// thread: a server driver's texts as soon as their characters are in the
// group's text (SQLite's are read without one made), the group's other
// values as the reading takes the group's room back; the texts a row
// handler asks for are made (and let go) on the handler's thread. The
// heap then serves the reading's next rows from what it freed itself, not
// from what another thread hands back to it (which cost the reading thread
// more than its reading). The thread begins with the first group handed
// over and ends in end(), once the group handed over is done.
class GroupsBeside {
public:
    explicit GroupsBeside(const RowHandler& row) : m_row(row) {}
    ~GroupsBeside() { end(); }
    GroupsBeside(const GroupsBeside&) = delete;
    GroupsBeside& operator=(const GroupsBeside&) = delete;

    // Hands `group` on once the group before it is done; `group` is given
    // that group's room, empty. False (`group` kept) once `row` said stop.
    bool hand(HeldGroup& group, int columns)
    {
        {
            std::unique_lock lock(m_lock);
            m_done.wait(lock, [this] { return !m_handing; });
            if (m_stopped)
                return false;
            std::swap(m_handed, group);
            m_columns = columns;
            m_handing = true;
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_one();
        group.clear();
        return true;
    }
    // `row` said stop (the reading stops at its next row).
    bool stopped() const { return m_stopAsked.load(std::memory_order_relaxed); }
    // Waits for the group handed over to be done, and ends the thread.
    void end()
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard lock(m_lock);
            m_ending = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

private:
    void run()
    {
        for (;;) {
            {
                std::unique_lock lock(m_lock);
                m_wake.wait(lock, [this] { return m_handing || m_ending; });
                if (!m_handing)
                    return;
            }
            // The group handed over is this thread's until it says it is done.
            const bool going = handOn(m_handed, m_columns, m_row);
            {
                const std::lock_guard lock(m_lock);
                m_handing = false;
                m_stopped = !going;
            }
            if (!going)
                m_stopAsked.store(true, std::memory_order_relaxed);
            m_done.notify_one();
        }
    }

    const RowHandler& m_row;
    std::mutex m_lock;
    std::condition_variable m_wake; // the thread waits for a group
    std::condition_variable m_done; // the reading waits for the group before to be done
    HeldGroup m_handed;
    int m_columns = 0;
    bool m_handing = false; // m_handed is the thread's
    bool m_stopped = false;
    bool m_ending = false;
    std::atomic_bool m_stopAsked{false};
    std::thread m_thread;
};

// The rows of a read without groups of its own handed on this many at a time.
constexpr qsizetype kRowsAtOnce = 2048;

// The read of forEachRowByNumber, its groups handed on here or, `beside`,
// by a thread of their own. A groupColumn of -1: groups of kRowsAtOnce
// rows; a numberColumn of -1: the rows in the order read.
bool readByNumber(Connection& cn, const QString& sql, const QVariantList& values, int groupColumn, int numberColumn,
                  int keyColumn, const RowHandler& row, bool beside)
{
    int columns = 0;
    HeldGroup group;
    bool going = true;
    std::optional<GroupsBeside> apart;
    const auto handGroup = [&] {
        if (!beside) {
            going = handOn(group, columns, row);
            group.clear();
            return going;
        }
        if (!apart)
            apart.emplace(row);
        return going = apart->hand(group, columns);
    };
    QSql::NumericalPrecisionPolicy policy = QSql::LowPrecisionDouble;
    const bool ok = cn.forEachRowOfEngine(sql, values, [&](const QSqlQuery& q, sqlite3_stmt* st) {
        if (apart && apart->stopped())
            return going = false;
        if (columns == 0) {
            columns = q.record().count();
            policy = q.numericalPrecisionPolicy();
        }
        // A row of another group: the rows before it are handed on, and it
        // begins the next group.
        const bool groupEnds = group.rows > 0
                               && (groupColumn < 0 ? group.rows >= kRowsAtOnce
                                                   : !(st ? group.sameAs(groupColumn, st, policy)
                                                          : group.sameAs(groupColumn, q.value(groupColumn))));
        if (groupEnds && !handGroup())
            return false;
        if (st)
            group.add(st, columns, numberColumn, keyColumn, policy);
        else
            group.add(q, columns, numberColumn, keyColumn);
        return true;
    });
    // The last group: by the thread when there is one, else here.
    if (ok && going && group.rows > 0) {
        if (apart)
            apart->hand(group, columns);
        else
            handOn(group, columns, row);
    }
    if (apart)
        apart->end();
    return ok;
}

} // namespace

bool Connection::forEachRowByNumber(const QString& sql, const QVariantList& values, const NumberOrder& order,
                                    const std::function<bool(const HeldValues&)>& row)
{
    return readByNumber(*this, sql, values, order.groupColumn, order.numberColumn, order.keyColumn, row, false);
}

bool Connection::forEachRowByNumberBeside(const QString& sql, const QVariantList& values, const NumberOrder& order,
                                          const std::function<bool(const HeldValues&)>& row)
{
    return readByNumber(*this, sql, values, order.groupColumn, order.numberColumn, order.keyColumn, row, true);
}

bool Connection::forEachRowBeside(const QString& sql, const QVariantList& values,
                                  const std::function<bool(const HeldValues&)>& row)
{
    return readByNumber(*this, sql, values, -1, -1, -1, row, true);
}
