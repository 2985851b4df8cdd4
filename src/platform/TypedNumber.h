#pragma once
// Document numbers as a clerk types them: a series' prefix, a serial and
// what follows it (the year of the series): C00002/24-25 is prefix "C",
// serial 2 and "/24-25"; 00001/2324 and T00001 are numbers of two other
// series. A number is known by its series, serial and year: C2/24-25 is
// bill 2 of the year as C00002/24-25 is, so the two are one number. Letter
// case, blanks around it and the invisible marks a number may be typed or
// pasted with count for nothing. No widgets, no database.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace typednumber {

// The greatest serial of a new number that a column of whole numbers of 32
// bits holds (a bill's serial, or its bill book), nine digits whatever they
// are. Numbers stored are kept, found and compared whatever their length.
constexpr qint64 MaxSerial = 999999999;

// A number or code as it is kept: its invisible marks and the blanks around
// it dropped.
QString Cleaned(const QString& typed);

struct DocNumber {
    QString prefix; // upper case
    QString digits; // the serial as written, its zeros included
    QString rest;   // what follows the serial, upper case
    bool hasSerial() const { return !digits.isEmpty(); }
    // The serial's digits, the zeros before them not counted ("0" for
    // zeros only; "" without a serial).
    QString significant() const;
    // More digits than MaxSerial has, the zeros before them not counted.
    bool serialTooBig() const;
    // The serial's value; 0 without one or when it is too big.
    qint64 serial() const;
};

// The parts of a number (cleaned first). With a prefix, a number beginning
// with it is split right after it (a prefix may end in a digit); otherwise
// the prefix is all before the first digit. The serial is the digits that
// follow. A number without digits there has no serial.
DocNumber Split(const QString& typed, const QString& prefix = QString());

// Whether two numbers are one: the same prefix, serial and rest, or, for
// numbers without a serial, the same text (letter case ignored).
bool Same(const DocNumber& a, const DocNumber& b);

// Whether a stored text is the number: its prefix (letter case ignored),
// its serial with any zeros before it, its rest. Nothing is made of the
// stored text, so a long list is read through quickly.
bool IsStored(const DocNumber& n, QStringView stored);
// Whether a stored text begins as the number typed so far: the same prefix
// and serial, and a rest that begins with the rest typed ("C2/2" begins
// C00002/24-25).
bool BeginsStored(const DocNumber& typed, QStringView stored);

// The digits of the serial that follows, as many as given (more when they
// must be), any length: "00099" gives "00100", "999" gives "1000".
QString FollowingDigits(QStringView digits);

// The number with its serial written in at least width digits, zeros before
// it; its text as it is without a serial.
QString Written(const DocNumber& n, int width);

// Every text in which the number may be stored in a column of maxLength
// characters, upper case: the serial with no zeros before it and with every
// count of zeros that fits. The number's own text without a serial.
QStringList Forms(const DocNumber& n, int maxLength);

// The numbers' order, the one every list and range of document numbers
// follows on both engines: by series (the text before the first digit,
// letter case ignored), then the serial by its value whatever its length
// (C99998 before C100001, 0099 before 100), then what follows the serial
// (the year), letter case ignored; numbers that are one (C2, C00002) by
// their text. Order() is the key of a stored text: keys compare byte by
// byte as the numbers do (Dialect::numberOrder gives the same key in SQL).
// The series and what follows keep their text, the ASCII letters in upper
// case; between them a separator below every character, the count of the
// serial's digits (the zeros before it not counted) in three digits and
// those digits.
QByteArray Order(QStringView stored);
// The same of a text in UTF-8.
QByteArray OrderOfUtf8(QByteArrayView stored);
// Less than zero when a comes before b, zero when the texts are the same,
// greater than zero after.
int Compare(QStringView a, QStringView b);
inline bool Before(QStringView a, QStringView b) { return Compare(a, b) < 0; }
// The places of n texts (each given in UTF-8) in the numbers' order, or
// turned round; texts that are the same keep their places. A list already
// in that order is seen in one pass.
std::vector<qsizetype> Ordered(qsizetype n, const std::function<QByteArrayView(qsizetype)>& utf8At,
                               bool descending = false);
// The texts in the numbers' order, or turned round.
void Sort(QStringList& numbers, bool descending = false);

} // namespace typednumber
