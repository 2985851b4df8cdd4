// A read handed on group by group in the numbers' order
// (Connection::forEachRowByNumber).
#include "Connection.h"

#include "TypedNumber.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <iterator>

namespace {

// A group's rows: their values one after another, and their numbers in
// UTF-8 one after another. The room is kept from one group to the next, so
// that a day's rows are held without a copy made for each row.
struct HeldGroup {
    std::vector<QVariant> cells;
    QByteArray numbers;
    std::vector<qsizetype> numberEnds;
    qsizetype rows = 0;

    QByteArrayView numberAt(qsizetype i) const
    {
        const qsizetype from = i == 0 ? 0 : numberEnds[size_t(i - 1)];
        return QByteArrayView(numbers).sliced(from, numberEnds[size_t(i)] - from);
    }
    // The number's UTF-8 appended as it is read (most are ASCII), not made a
    // text of its own first.
    void addNumber(const QVariant& v)
    {
        const QString copy = v.metaType().id() == QMetaType::QString ? QString() : v.toString();
        const QStringView number =
            v.metaType().id() == QMetaType::QString ? QStringView(*static_cast<const QString*>(v.constData())) : copy;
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
};

} // namespace

bool Connection::forEachRowByNumber(const QString& sql, const QVariantList& values, int groupColumn, int numberColumn,
                                    const std::function<bool(const HeldValues&)>& row)
{
    int columns = 0;
    HeldGroup group;
    bool going = true;
    // The group handed on in the numbers' order.
    const auto handOn = [&] {
        const std::vector<qsizetype> order =
            typednumber::Ordered(group.rows, [&group](qsizetype i) { return group.numberAt(i); });
        for (size_t i = 0; i < order.size() && going; ++i)
            going = row(HeldValues(group.cells.data() + order[i] * columns));
        group.cells.clear();
        group.numbers.clear();
        group.numberEnds.clear();
        group.rows = 0;
        return going;
    };
    std::vector<QVariant> next; // the first row of the next group, while its group is handed on
    const bool ok = forEachRow(sql, values, [&](const QSqlQuery& q) {
        if (columns == 0)
            columns = q.record().count();
        const size_t at = group.cells.size();
        for (int i = 0; i < columns; ++i)
            group.cells.push_back(q.value(i));
        // A row of another group: the rows before it are handed on, and it
        // begins the next group.
        if (group.rows > 0 && !(group.cells[at + size_t(groupColumn)] == group.cells[size_t(groupColumn)])) {
            next.assign(std::make_move_iterator(group.cells.begin() + qsizetype(at)),
                        std::make_move_iterator(group.cells.end()));
            group.cells.resize(at);
            if (!handOn())
                return false;
            std::move(next.begin(), next.end(), std::back_inserter(group.cells));
            next.clear();
        }
        group.addNumber(group.cells[group.cells.size() - size_t(columns) + size_t(numberColumn)]);
        ++group.rows;
        return true;
    });
    if (ok && going && group.rows > 0)
        handOn();
    return ok;
}
