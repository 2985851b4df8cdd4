#include "TypedNumber.h"

#include "DirectionMarks.h"

#include <algorithm>
#include <vector>

namespace typednumber {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The serial's digits without the zeros before it ("0" for a serial of zeros).
QStringView significantView(QStringView digits)
{
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

QString significant(const QString& digits) { return significantView(digits).toString(); }

// The stored text read as the number: its prefix, its serial's digits with
// any zeros before them, then its rest, whole or (begins) its start.
bool reads(const DocNumber& n, QStringView stored, bool begins)
{
    stored = stored.trimmed();
    if (!n.hasSerial())
        return begins ? stored.startsWith(n.prefix, Qt::CaseInsensitive)
                      : stored.compare(n.prefix, Qt::CaseInsensitive) == 0;
    if (!stored.startsWith(n.prefix, Qt::CaseInsensitive))
        return false;
    const qsizetype at = n.prefix.size();
    qsizetype end = at;
    while (end < stored.size() && isDigit(stored.at(end)))
        ++end;
    if (end == at || significantView(stored.mid(at, end - at)) != significantView(n.digits))
        return false;
    const QStringView rest = stored.mid(end);
    return begins ? rest.startsWith(n.rest, Qt::CaseInsensitive) : rest.compare(n.rest, Qt::CaseInsensitive) == 0;
}

} // namespace

QString Cleaned(const QString& typed) { return WithoutInvisibleMarks(typed).trimmed(); }

QString DocNumber::significant() const { return hasSerial() ? typednumber::significant(digits) : QString(); }

bool DocNumber::serialTooBig() const { return significant().size() > QString::number(MaxSerial).size(); }

qint64 DocNumber::serial() const
{
    if (!hasSerial() || serialTooBig())
        return 0;
    return significant().toLongLong();
}

DocNumber Split(const QString& typed, const QString& prefix)
{
    const QString text = Cleaned(typed).toUpper();
    const QString known = Cleaned(prefix).toUpper();
    DocNumber n;
    qsizetype at = 0;
    if (!known.isEmpty() && text.startsWith(known)) {
        at = known.size();
    } else {
        while (at < text.size() && !isDigit(text.at(at)))
            ++at;
    }
    qsizetype end = at;
    while (end < text.size() && isDigit(text.at(end)))
        ++end;
    if (end == at) {
        n.prefix = text; // no serial: the whole text
        return n;
    }
    n.prefix = text.left(at);
    n.digits = text.mid(at, end - at);
    n.rest = text.mid(end);
    return n;
}

bool Same(const DocNumber& a, const DocNumber& b)
{
    if (a.prefix != b.prefix || a.rest != b.rest || a.hasSerial() != b.hasSerial())
        return false;
    if (!a.hasSerial())
        return true;
    return significant(a.digits) == significant(b.digits);
}

bool IsStored(const DocNumber& n, QStringView stored) { return reads(n, stored, false); }

bool BeginsStored(const DocNumber& typed, QStringView stored) { return reads(typed, stored, true); }

QString FollowingDigits(QStringView digits)
{
    QString next = digits.toString();
    qsizetype i = next.size();
    while (i > 0 && next.at(i - 1) == QLatin1Char('9'))
        next[--i] = QLatin1Char('0');
    if (i == 0)
        return QLatin1Char('1') + next;
    next[i - 1] = QChar(next.at(i - 1).unicode() + 1);
    return next;
}

QString Written(const DocNumber& n, int width)
{
    if (!n.hasSerial())
        return n.prefix;
    return n.prefix + significant(n.digits).rightJustified(width, QLatin1Char('0')) + n.rest;
}

QStringList Forms(const DocNumber& n, int maxLength)
{
    if (!n.hasSerial())
        return {n.prefix};
    const QString serial = significant(n.digits);
    QStringList forms;
    for (qsizetype w = serial.size(); n.prefix.size() + w + n.rest.size() <= maxLength || w == serial.size(); ++w)
        forms << n.prefix + serial.rightJustified(w, QLatin1Char('0')) + n.rest;
    return forms;
}

namespace {

bool isDigitByte(char c) { return c >= '0' && c <= '9'; }

// ASCII letters in upper case, as both engines' UPPER of a text in byte order does.
void appendUpper(QByteArray& out, QByteArrayView text)
{
    for (char c : text)
        out.append(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
}

// The key of a stored text written into `key` (its room kept for the next).
void writeOrder(QByteArray& key, QByteArrayView stored)
{
    // A byte of a longer character is never an ASCII digit.
    qsizetype at = 0;
    while (at < stored.size() && !isDigitByte(stored.at(at)))
        ++at;
    qsizetype first = at; // the serial's first digit, the zeros before it passed
    while (first < stored.size() && stored.at(first) == '0')
        ++first;
    qsizetype end = first;
    while (end < stored.size() && isDigitByte(stored.at(end)))
        ++end;
    key.resize(0);
    appendUpper(key, stored.first(at));
    key.append('\x01');
    const qsizetype digits = end - first;
    key.append(char('0' + digits / 100 % 10)).append(char('0' + digits / 10 % 10)).append(char('0' + digits % 10));
    key.append(stored.sliced(first, digits));
    appendUpper(key, stored.sliced(end));
}

} // namespace

QByteArray OrderOfUtf8(QByteArrayView stored)
{
    QByteArray key;
    key.reserve(stored.size() + 8);
    writeOrder(key, stored);
    return key;
}

QByteArray Order(QStringView stored) { return OrderOfUtf8(stored.toUtf8()); }

int Compare(QStringView a, QStringView b)
{
    const int byKey = Order(a).compare(Order(b));
    if (byKey != 0)
        return byKey;
    return a.toUtf8().compare(b.toUtf8());
}

std::vector<qsizetype> Ordered(qsizetype n, const std::function<QByteArrayView(qsizetype)>& utf8At, bool descending)
{
    std::vector<qsizetype> places(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        places[size_t(i)] = i;
    const auto compare = [&](const QByteArray& keyX, qsizetype x, const QByteArray& keyY, qsizetype y) {
        int c = keyX.compare(keyY);
        if (c == 0)
            c = utf8At(x).compare(utf8At(y));
        return descending ? -c : c;
    };
    // A list read in the order it is to be shown (most are) is seen with two
    // keys held at a time; two serials of digits alone (most are) are
    // compared as their keys would be without writing them: by the count of
    // their digits after the zeros before them, those digits, then the texts.
    const auto digitsAlone = [](QByteArrayView t) {
        return t.size() < 1000 && std::all_of(t.begin(), t.end(), isDigitByte);
    };
    const auto compareDigits = [](QByteArrayView x, QByteArrayView y) {
        const auto significant = [](QByteArrayView t) {
            qsizetype first = 0;
            while (first < t.size() && t.at(first) == '0')
                ++first;
            return t.sliced(first);
        };
        const QByteArrayView sx = significant(x), sy = significant(y);
        int c = sx.size() < sy.size() ? -1 : sx.size() > sy.size() ? 1 : sx.compare(sy);
        if (c == 0)
            c = x.compare(y);
        return c;
    };
    QByteArray previous, current;
    bool previousKept = false, inOrder = true;
    for (qsizetype i = 1; i < n && inOrder; ++i) {
        const QByteArrayView x = utf8At(i - 1), y = utf8At(i);
        if (digitsAlone(x) && digitsAlone(y)) {
            const int c = compareDigits(x, y);
            inOrder = (descending ? -c : c) <= 0;
            previousKept = false;
            continue;
        }
        if (!previousKept)
            writeOrder(previous, x);
        writeOrder(current, y);
        inOrder = compare(previous, i - 1, current, i) <= 0;
        std::swap(previous, current);
        previousKept = true;
    }
    if (inOrder)
        return places;
    std::vector<QByteArray> keys;
    keys.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        keys.push_back(OrderOfUtf8(utf8At(i)));
    std::stable_sort(places.begin(), places.end(), [&](qsizetype x, qsizetype y) {
        return compare(keys[size_t(x)], x, keys[size_t(y)], y) < 0;
    });
    return places;
}

void Sort(QStringList& numbers, bool descending)
{
    std::vector<QByteArray> utf8;
    utf8.reserve(size_t(numbers.size()));
    for (const QString& n : numbers)
        utf8.push_back(n.toUtf8());
    QStringList sorted;
    sorted.reserve(numbers.size());
    for (qsizetype at : Ordered(numbers.size(), [&](qsizetype i) { return QByteArrayView(utf8[size_t(i)]); }, descending))
        sorted << numbers.at(at);
    numbers = std::move(sorted);
}

} // namespace typednumber
