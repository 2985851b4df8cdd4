/*
 * Holds many short texts in one byte buffer with a list of end offsets, and serves them to Qt
 * views through a model. Entry i runs from the end of entry i-1 to its own end, so appending only
 * adds at the back, while a new order means building both buffers again. Searches compare the
 * stored bytes where they can and make a string only where case folding needs it. Offsets are
 * 32-bit, so all texts together must stay below 4 GiB.
 */
#include "NumberList.h"

#include "TypedNumber.h"

#include <QComboBox>
#include <QListView>
#include <algorithm>

void NumberList::append(QStringView text)
{
    append(text.toUtf8());
}

void NumberList::append(const QByteArray& utf8)
{
    m_text.append(utf8);
    m_ends.push_back(quint32(m_text.size()));
    // One character per byte for the numbers; a longer UTF-8 text is counted
    // in characters only when it may be the longest.
    if (utf8.size() > m_longest)
        m_longest = std::max<int>(m_longest, int(QString::fromUtf8(utf8).size()));
}

void NumberList::clear()
{
    m_text.clear();
    m_ends.clear();
    m_longest = 0;
}

// Entries differ in length and cannot change places inside the buffer, so a second one is filled
// from the back. The longest length stays as it was.
void NumberList::reverse()
{
    QByteArray text;
    text.reserve(m_text.size());
    std::vector<quint32> ends;
    ends.reserve(m_ends.size());
    for (qsizetype i = size() - 1; i >= 0; --i) {
        text.append(bytesAt(i));
        ends.push_back(quint32(text.size()));
    }
    m_text = std::move(text);
    m_ends = std::move(ends);
}

// order[i] is the old position of the entry that belongs at i. When each position maps to itself
// the list is already sorted, and nothing is copied.
void NumberList::sortAsNumbers()
{
    const std::vector<qsizetype> order = typednumber::Ordered(size(), [this](qsizetype i) { return bytesAt(i); });
    bool moved = false;
    for (size_t i = 0; i < order.size() && !moved; ++i)
        moved = order[i] != qsizetype(i);
    if (!moved)
        return;
    QByteArray text;
    text.reserve(m_text.size());
    std::vector<quint32> ends;
    ends.reserve(m_ends.size());
    for (qsizetype at : order) {
        text.append(bytesAt(at));
        ends.push_back(quint32(text.size()));
    }
    m_text = std::move(text);
    m_ends = std::move(ends);
}

void NumberList::squeeze()
{
    m_text.squeeze();
    m_ends.shrink_to_fit();
}

// With "101", "102" and "7" the ends are 3, 6 and 7, so entry 1 is bytes 3 to 5. The index must be
// in range, and the view holds only until the buffer changes.
QByteArrayView NumberList::bytesAt(qsizetype i) const
{
    const quint32 begin = i == 0 ? 0 : m_ends[size_t(i - 1)];
    return QByteArrayView(m_text.constData() + begin, qsizetype(m_ends[size_t(i)] - begin));
}

QString NumberList::at(qsizetype i) const
{
    if (i < 0 || i >= size())
        return {};
    return QString::fromUtf8(bytesAt(i));
}

// Counts the room reserved, not just the part in use, so the figure can drop after squeeze().
qsizetype NumberList::bytes() const
{
    return m_text.capacity() + qsizetype(m_ends.capacity() * sizeof(quint32));
}

// Equal texts have equal UTF-8 bytes, so no entry has to be turned into a string.
qsizetype NumberList::indexOf(QStringView text, qsizetype from) const
{
    const QByteArray want = text.toUtf8();
    for (qsizetype i = std::max<qsizetype>(0, from); i < size(); ++i)
        if (bytesAt(i) == want)
            return i;
    return -1;
}

// An empty prefix matches the first entry looked at. Without case, a plain ASCII prefix is
// compared byte by byte; any other prefix needs Qt's folding and a string per entry.
qsizetype NumberList::startingWith(QStringView prefix, bool caseSensitive, qsizetype from) const
{
    const QByteArray want = prefix.toUtf8();
    bool ascii = true;
    for (char c : want)
        ascii = ascii && uchar(c) < 0x80;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    for (qsizetype i = std::max<qsizetype>(0, from); i < size(); ++i) {
        const QByteArrayView entry = bytesAt(i);
        if (caseSensitive) {
            if (entry.startsWith(want))
                return i;
        } else if (ascii) {
            // Only ASCII letters fold: a byte of a longer character never
            // equals one of the plain prefix.
            if (entry.size() >= want.size() &&
                std::equal(want.begin(), want.end(), entry.begin(),
                           [&](char a, char b) { return lower(a) == lower(b); }))
                return i;
        } else if (QString::fromUtf8(entry).startsWith(prefix, Qt::CaseInsensitive)) {
            return i;
        }
    }
    return -1;
}

NumberListModel::NumberListModel(QObject* parent) : QAbstractListModel(parent) {}

void NumberListModel::setList(NumberList list)
{
    beginResetModel();
    m_list = std::move(list);
    m_list.squeeze();
    endResetModel();
}

int NumberListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: an entry has no rows below it.
    return parent.isValid() ? 0 : int(m_list.size());
}

QVariant NumberListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() != 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_list.at(index.row());
}

QModelIndexList NumberListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                       Qt::MatchFlags flags) const
{
    const int kind = int(flags & Qt::MatchTypeMask);
    const bool answered = kind == Qt::MatchExactly || kind == Qt::MatchFixedString || kind == Qt::MatchStartsWith;
    // Whatever the buffer cannot answer, such as a wildcard, another role or a value that is not a
    // string, goes to Qt's own search.
    if (!answered || (role != Qt::DisplayRole && role != Qt::EditRole) || start.parent().isValid() ||
        start.column() != 0 || value.userType() != QMetaType::QString)
        return QAbstractListModel::match(start, role, value, hits, flags);
    const QString text = value.toString();
    const bool caseSensitive = flags & Qt::MatchCaseSensitive;
    // An exact match compares the values as they are; a fixed string
    // compares the whole text, with or without case.
    const auto find = [&](qsizetype from) -> qsizetype {
        for (;;) {
            // A fixed string without case is searched as a prefix, and a hit counts only if its
            // length agrees: "ab1" meets "AB12", passes over it as 4 characters against 3, and
            // goes on to "AB1".
            const qsizetype i = kind == Qt::MatchExactly || (kind == Qt::MatchFixedString && caseSensitive)
                                    ? m_list.indexOf(text, from)
                                    : m_list.startingWith(text, caseSensitive, from);
            if (i < 0 || kind == Qt::MatchStartsWith || kind == Qt::MatchExactly || caseSensitive ||
                m_list.at(i).size() == text.size())
                return i;
            from = i + 1;
        }
    };
    QModelIndexList found;
    const qsizetype first = std::max(0, start.row());
    // Gathers hits in [from, end) until there are enough; a negative count means all of them.
    // Starting at row 3 of 5 with wrapping, rows 3 and 4 are searched, then 0 to 2, so no row is
    // found twice.
    const auto collect = [&](qsizetype from, qsizetype end) {
        while (hits < 0 || found.size() < hits) {
            const qsizetype i = find(from);
            if (i < 0 || i >= end)
                return;
            found << index(int(i));
            from = i + 1;
        }
    };
    collect(first, m_list.size());
    if (flags & Qt::MatchWrap)
        collect(0, first);
    return found;
}

void showNumberList(NumberList numbers, QComboBox* first, QComboBox* second)
{
    // The first box's model tells whether the pair was set up before; later calls only refill it,
    // so the same two boxes must be passed each time.
    auto* model = qobject_cast<NumberListModel*>(first->model());
    if (!model) {
        model = new NumberListModel(first->parentWidget());
        for (QComboBox* c : {first, second}) {
            c->setModel(model);
            // The width comes from the character count set below, and uniform item sizes let the
            // popup measure one row for all, so a long list opens without measuring each entry.
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            if (auto* list = qobject_cast<QListView*>(c->view()))
                list->setUniformItemSizes(true);
        }
    }
    // Taken before the list is moved into the model; an empty list still gives a width of one
    // character.
    const int width = std::max(numbers.longest(), 1);
    model->setList(std::move(numbers));
    for (QComboBox* c : {first, second})
        c->setMinimumContentsLength(width);
}
