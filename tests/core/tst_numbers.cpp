// Val, the decimal type, the picture formats and roundings, dates, amounts in
// words and the text helpers that need no database.
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "core/routines/Scramble.h"
#include "core/routines/Utility.h"
#include "core/routines/Validation.h"
#include "core/routines/Words.h"

#include <QTest>

#include <limits>

// Expected decimals are written as text, so they are compared digit by digit and not through a
// double. Many tests build their input with ValDec, so when several fail together, val is the one
// to look at first.
class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void val_data();
    void val();
    void decimalExactArithmetic();
    void decimalParseAndVariant_data();
    void decimalParseAndVariant();
    void decimalFromDoubleAsItsText();
    void decimalWrittenFixed();
    void format_data();
    void format();
    void roundings_data();
    void roundings();
    void dates_data();
    void dates();
    void monthBounds_data();
    void monthBounds();
    void amountInWords_data();
    void amountInWords();
    void replaceSpecialChars();
    void encodeRoundTrip_data();
    void encodeRoundTrip();
    void formatIndianAmount_data();
    void formatIndianAmount();
    void timeConversions_data();
    void timeConversions();
    void properCase();
};

// Reading skips leading blanks and tabs, takes a sign, then digits and one point, and stops at the
// first character that does not fit. Text that does not start with a number gives 0 and no error.
void TestNumbers::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // exact decimal text
    QTest::newRow("plain") << "42" << "42";
    QTest::newRow("leading blanks") << "  \t 12.5" << "12.5";
    QTest::newRow("sign") << "-7.25" << "-7.25";
    QTest::newRow("plus sign") << "+3" << "3";
    QTest::newRow("trailing text") << "120 kg" << "120";
    // The comma does not group digits here, so an amount written as 1,000.00 cannot be read back
    // this way: it gives 1.
    QTest::newRow("comma stops") << "1,000" << "1";
    QTest::newRow("leading point") << ".5" << "0.5";
    QTest::newRow("second point stops") << "1.2.3" << "1.2";
    QTest::newRow("letters first") << "abc12" << "0";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("sign only") << "-" << "0";
    QTest::newRow("leading zeros") << "000123" << "123";
    // Zero carries no sign. As the comparison is by text, a result of -0 would fail.
    QTest::newRow("negative zero") << "-0.00" << "0";
}

void TestNumbers::val()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ValDec(text).toString(), expected);
    QCOMPARE(Val(text), expected.toDouble());
    // The cast cuts toward zero, so ValInt must drop the fraction and not round it: 12.5 gives 12
    // and -7.25 gives -7.
    QCOMPARE(ValInt(text), qint64(expected.toDouble()));
}

void TestNumbers::decimalExactArithmetic()
{
    // The design rule: 1000.20 x 2.5 % is 25.005 exactly and shows as 25.01.
    const Decimal tax = ValDec("1000.20") * ValDec("2.5") / Decimal(100);
    QCOMPARE(tax.toString(), QStringLiteral("25.005"));
    QCOMPARE(FormatAmount(tax), QStringLiteral("25.01"));
    // Doubles would not keep this: 0.1 + 0.2 is exactly 0.3.
    QCOMPARE(ValDec("0.1") + ValDec("0.2"), ValDec("0.3"));
    // Trailing zeros leave no trace in the value, so 2.50 read from text equals 2.5 taken from a
    // double.
    QVERIFY(ValDec("2.50") == Decimal::fromDouble(2.5));
    QVERIFY(ValDec("-1") < Decimal(0));
    // A millionth is the smallest step a Decimal keeps, so this is the very next value above 10.
    QVERIFY(ValDec("10.000001") > Decimal(10));
    // Division rounds half away from zero at the sixth decimal.
    QCOMPARE((Decimal(2) / Decimal(3)).toString(), QStringLiteral("0.666667"));
    QCOMPARE((Decimal(-2) / Decimal(3)).toString(), QStringLiteral("-0.666667"));
    // Dividing by zero gives 0 and raises nothing. A caller that must tell this from a true zero
    // has to test the divisor itself.
    QCOMPARE((Decimal(5) / Decimal(0)).toString(), QStringLiteral("0"));
    // Large money values keep their paise.
    const Decimal big = ValDec("98765432101.23");
    // In millionths the factors are 98765432101230000 and 2000000. Their plain product, about 2 x
    // 10^23, is beyond 64 bits although the result fits, so the multiplication needs a wider value
    // in between.
    QCOMPARE((big * Decimal(2)).toString(), QStringLiteral("197530864202.46"));
    QCOMPARE((big - big).isZero(), true);
}

// Covers the types in which a value can arrive: Null, whole numbers, float, double and text. Each
// must end at the same six decimals that its written form names.
void TestNumbers::decimalParseAndVariant_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << QVariant() << "0";
    QTest::newRow("int") << QVariant(41) << "41";
    QTest::newRow("longlong") << QVariant(qint64(1234567890123)) << "1234567890123";
    // No double is exactly 25.005, so the binary value has to be rounded back to the decimal it
    // was written as.
    QTest::newRow("double binary fraction") << QVariant(25.005) << "25.005";
    QTest::newRow("float rate") << QVariant(float(2.5)) << "2.5";
    QTest::newRow("double negative") << QVariant(-1234.5675) << "-1234.5675";
    QTest::newRow("double large") << QVariant(987654321.123456) << "987654321.123456";
    // 0.00390625 lies halfway between 0.0039062 and 0.0039063. Both give 0.003906 at six decimals,
    // so the way this tie falls must not show.
    QTest::newRow("double tie at the eighth decimal") << QVariant(0.00390625) << "0.003906";
    QTest::newRow("double below a millionth") << QVariant(-0.0000005) << "-0.000001";
    QTest::newRow("numeric text") << QVariant(QStringLiteral("18.000")) << "18";
    QTest::newRow("text with tail") << QVariant(QStringLiteral("12.5 tons")) << "12.5";
    QTest::newRow("seventh decimal rounds") << QVariant(QStringLiteral("0.0000005")) << "0.000001";
}

void TestNumbers::decimalParseAndVariant()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    const Decimal d = Decimal::fromVariant(value);
    QCOMPARE(d.toString(), expected);
    // toVariant may change the type of the value but not the value itself, so that what is bound
    // to a statement reads back unchanged.
    QCOMPARE(Decimal::fromVariant(d.toVariant()), d);
    // Bound as a number while a double holds it exactly, else as its exact text.
    QCOMPARE(ValDec("25.005").toVariant().typeId(), int(QMetaType::Double));
    // Nineteen significant digits are more than a double can hold, so this one has to travel as
    // text.
    const Decimal wide = ValDec("1234567890123.456789");
    QCOMPARE(wide.toVariant().typeId(), int(QMetaType::QString));
    QCOMPARE(Decimal::fromVariant(wide.toVariant()), wide);

    Decimal parsed;
    // tryParse is the strict reader: apart from outer blanks the whole text must be a number. It
    // refuses 12.5kg, where ValDec takes 120 out of "120 kg", and also a text without any digit.
    QVERIFY(Decimal::tryParse(QStringLiteral(" 12.50 "), &parsed));
    QCOMPARE(parsed, ValDec("12.5"));
    QVERIFY(!Decimal::tryParse(QStringLiteral("12.5kg"), &parsed));
    QVERIFY(!Decimal::tryParse(QString(), &parsed));
    QVERIFY(!Decimal::tryParse(QStringLiteral("."), &parsed));
}

// A double becomes the decimal its text with seven decimals names (the
// sixth rounded half away from zero), whichever way the text is written:
// weights and amounts as they come from the database, the exact halves of
// the seventh decimal (k / 256, k odd), negatives, and a spread of values.
void TestNumbers::decimalFromDoubleAsItsText()
{
    QList<double> values{0.0, -0.0, 25.005, 0.1, 2.675, 1.0000005, 18.3349995, 1e-7, -1e-7, 5e-8, 4.9e-8,
                         999999999.9999995, 1234567.123456789, -2.5e-7, 0.00390625, 0.01171875, -0.00390625, 3.99609375,
                         12345.00390625,
                         // the seventh decimal near a half, and values about where v * 10^7 reaches 2^50
                         0.12345675, 0.123456749999, 1.00000045, 1.00000055, -1.00000055, 112589990.6842624,
                         112589990.68426, -112589990.6842, 112589991.0, 2.5e-8, -7.5e-8};
    // The fixed start gives the same values in every run, so a failure can be repeated. Unsigned
    // arithmetic wraps on overflow, which the sequence relies on.
    quint32 x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1664525u + 1013904223u;
        // Three decimals plus a digit from 0 to 6 in the seventh place. With remainders 1234567
        // and 5 the value is 1234.5670005, a tie at the sixth decimal.
        values << double(x % 5000000) / 1000.0 + double(x % 7) / 10000000.0;
        // Multiples of 1/256 between about -195.3 and 195.3. A double holds them exactly, so the
        // ties among them are true ties.
        values << double(int(x % 100000) - 50000) / 256.0;
        // Nine decimals between -2 and about 2.29, so there are digits beyond the seventh to round
        // away.
        values << double(x) * 1e-9 - 2.0;
    }
    // The expected value is rounded twice: first to seven decimals as text, then to six by
    // fromText. So 0.00000049999999 becomes 0.0000005 and then 0.000001, and fromDouble must agree
    // with that and not with a single rounding.
    for (double v : values)
        QCOMPARE(Decimal::fromDouble(v), Decimal::fromText(QString::number(v, 'f', Decimal::Places + 1)));
    QCOMPARE(Decimal::fromDouble(0.00390625).toString(), QStringLiteral("0.003906"));
}

// A decimal's fixed text at each count of places: rounded half away from
// zero on its raw units, the sign only on a value that stays below zero,
// and the values at the ends of the range saturated as round() does.
void TestNumbers::decimalWrittenFixed()
{
    // Raw units are millionths: 500 is 0.0005 and 25005000 is 25.005. The largest raw value ends
    // in .775807, so rounding it to a whole number would leave the range, while 400000 units lower
    // it ends in .375807 and rounds down inside it.
    QList<qint64> raws{0,
                       1,
                       -1,
                       499,
                       500,
                       -500,
                       4999999,
                       5000000,
                       -5000000,
                       25005000,
                       -25005000,
                       999999999999,
                       std::numeric_limits<qint64>::max(),
                       std::numeric_limits<qint64>::min(),
                       std::numeric_limits<qint64>::max() - 400000,
                       std::numeric_limits<qint64>::min() + 400000};
    quint64 x = 987654321;
    for (int i = 0; i < 20000; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        // The shift by 1 to 40 bits spreads the sizes and clears the top bit, so the cast cannot
        // turn negative. The lowest bit then chooses the sign.
        raws << qint64(x >> (1 + x % 40)) * ((x & 1) ? -1 : 1);
    }
    for (qint64 raw : raws)
        for (int places = 0; places <= Decimal::Places; ++places) {
            const Decimal v = Decimal::fromRaw(raw);
            // The expected text is built from round(), whose result is still in millionths, so
            // writeFixed has to match it at the ends of the range as well.
            const qint64 r = v.round(places).raw();
            // Negating the smallest qint64 would overflow. Subtracting in unsigned arithmetic
            // gives its size, 2^63, correctly.
            const quint64 a = r < 0 ? quint64(0) - quint64(r) : quint64(r);
            QString want = QString::number(a / quint64(Decimal::Scale));
            if (places > 0) {
                // step is the number of millionths in the last written place. For two places it
                // grows to 10000: 25005000 is rounded to 25010000, whose rest 10000 divided by
                // step is 1, padded to 01, which gives 25.01.
                quint64 step = 1;
                for (int k = places; k < Decimal::Places; ++k)
                    step *= 10;
                want += QLatin1Char('.')
                        + QStringLiteral("%1").arg((a % quint64(Decimal::Scale)) / step, places, 10, QLatin1Char('0'));
            }
            // The sign is taken from the rounded value, so raw -1 at two places is written 0.00
            // without a minus.
            if (r < 0)
                want.prepend(QLatin1Char('-'));
            char out[Decimal::FixedRoom];
            // writeFixed fills the buffer and returns the length. Both arguments are evaluated
            // before fromLatin1 reads the buffer, and no closing zero is needed.
            QCOMPARE(QString::fromLatin1(out, v.writeFixed(out, places)), want);
        }
}

void TestNumbers::format_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("expected");
    QTest::newRow("half up at paise") << "25.005" << "######0.00" << "25.01";
    QTest::newRow("negative half away") << "-25.005" << "######0.00" << "-25.01";
    QTest::newRow("just below half") << "25.0049" << "######0.00" << "25.00";
    QTest::newRow("zero two places") << "0" << "######0.00" << "0.00";
    QTest::newRow("a negative that rounds to zero") << "-0.004" << "######0.00" << "0.00";
    QTest::newRow("negative whole") << "-1234.5" << "########0" << "-1235";
    QTest::newRow("negative below one") << "-0.25" << "######0.00" << "-0.25";
    // A point in the picture is written even when no decimals follow it.
    QTest::newRow("a point without places") << "12.4" << "0." << "12.";
    QTest::newRow("six places") << "1.5" << "0.000000" << "1.500000";
    QTest::newRow("whole half") << "2.5" << "######0" << "3";
    QTest::newRow("whole half odd") << "3.5" << "######0" << "4";
    QTest::newRow("three places") << "12.3456" << "######0.000" << "12.346";
    // The picture sets the least number of whole digits and not a limit, so a longer number is
    // never cut.
    QTest::newRow("more digits than picture") << "123456789.5" << "######0.00" << "123456789.50";
    // With # alone a zero has no digit to show and the text is empty; a caller that wants to see 0
    // needs a 0 in the picture.
    QTest::newRow("hash of zero") << "0" << "####" << "";
    QTest::newRow("hash") << "57" << "####" << "57";
    QTest::newRow("one place") << "7.25" << "#0.0" << "7.3";
    QTest::newRow("one place below one") << "0.04" << "#0.0" << "0.0";
    QTest::newRow("zero padded") << "42" << "000000" << "000042";
    QTest::newRow("optional decimals") << "5" << "##.##" << "5.";
    QTest::newRow("optional decimals used") << "5.5" << "##.##" << "5.5";
    QTest::newRow("tiny negative is zero") << "-0.001" << "######0.00" << "0.00";
    QTest::newRow("words field") << "1250" << "000000000.00" << "000001250.00";
}

void TestNumbers::format()
{
    QFETCH(QString, value);
    QFETCH(QString, picture);
    QFETCH(QString, expected);
    QCOMPARE(Format(ValDec(value), picture), expected);
    // A double reaches the same text through its decimal value.
    QCOMPARE(Format(value.toDouble(), picture), expected);
}

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Anything off the tie goes to
// the nearest whole number, as 2.51 and 2.49 show.
void TestNumbers::roundings_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("cint");
    QTest::newRow("2.5 to even") << "2.5" << qint64(2);
    QTest::newRow("3.5 to even") << "3.5" << qint64(4);
    QTest::newRow("-2.5 to even") << "-2.5" << qint64(-2);
    QTest::newRow("2.51 up") << "2.51" << qint64(3);
    QTest::newRow("2.49 down") << "2.49" << qint64(2);
}

void TestNumbers::roundings()
{
    QFETCH(QString, value);
    QFETCH(qint64, cint);
    QCOMPARE(CInt(ValDec(value)), cint);
    QCOMPARE(CInt(value.toDouble()), cint);
    QCOMPARE(Round(ValDec(value)), Decimal::fromInt(cint));
    // Round to places is half to even too; the picture format is not.
    QCOMPARE(Round(ValDec("0.125"), 2).toString(), QStringLiteral("0.12"));
    // 0.135 lies between 0.13 and 0.14 and goes to the even 4, just as 0.125 above goes to the
    // even 2.
    QCOMPARE(Round(ValDec("0.135"), 2).toString(), QStringLiteral("0.14"));
    // The same 0.125 becomes 0.13 in a picture, so Round and Format cannot stand in for each other
    // on a tie.
    QCOMPARE(Format(ValDec("0.125"), u"0.00"), QStringLiteral("0.13"));
}

// The day comes first, with hyphens or slashes, or the year first as in ISO. A text that names no
// real day gives an invalid date and is not moved to a near one: 29-02-2023 does not become 1
// March.
void TestNumbers::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("screen form") << "05-04-2024" << QDate(2024, 4, 5);
    QTest::newRow("one digit parts") << "5-4-2024" << QDate(2024, 4, 5);
    QTest::newRow("slashes") << "05/04/2024" << QDate(2024, 4, 5);
    QTest::newRow("iso") << "2024-04-05" << QDate(2024, 4, 5);
    QTest::newRow("leap day") << "29-02-2024" << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << "29-02-2023" << QDate();
    QTest::newRow("day 32") << "32-01-2024" << QDate();
    QTest::newRow("month 13") << "01-13-2024" << QDate();
    // A short year is refused, so no century has to be assumed.
    QTest::newRow("two-digit year") << "01-04-24" << QDate();
    QTest::newRow("mask left empty") << "__-__-____" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestNumbers::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(ParseDate(text), expected);
    if (expected.isValid()) {
        QCOMPARE(FormatDate(expected), expected.toString(QStringLiteral("dd-MM-yyyy")));
        QCOMPARE(ParseDate(FormatDate(expected)), expected);
        QCOMPARE(DateFromDb(DateToDb(expected)), expected);
        // DateFromDb must also take a date that comes as ISO text and not as a date value.
        QCOMPARE(DateFromDb(QVariant(expected.toString(Qt::ISODate))), expected);
    }
    // An invalid date is bound as Null and shown as an empty text, so a field left empty makes the
    // round trip without a made-up date.
    QVERIFY(DateToDb(QDate()).isNull());
    QCOMPARE(FormatDate(QDate()), QString());
}

// February is tested in a leap year and in a common one. The other days lie on the first or the
// last of their month, where a bound must equal the day itself.
void TestNumbers::monthBounds_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("February 2024") << QDate(2024, 2, 10) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("February 2023") << QDate(2023, 2, 28) << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    QTest::newRow("April") << QDate(2024, 4, 1) << QDate(2024, 4, 1) << QDate(2024, 4, 30);
    QTest::newRow("December") << QDate(2024, 12, 31) << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    // An invalid day gives invalid bounds, so callers have to check before they use them in a
    // range.
    QTest::newRow("invalid") << QDate() << QDate() << QDate();
}

void TestNumbers::monthBounds()
{
    QFETCH(QDate, day);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QCOMPARE(FirstDayOfMonth(day), first);
    QCOMPARE(LastDayOfMonth(day), last);
}

// The texts are compared character by character, so the spacing and spelling here are part of the
// result AmountInWords must give. The amount is split into crores, lakhs, thousands, hundreds and
// the rest, and a group of zero is left out.
void TestNumbers::amountInWords_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("words");
    QTest::newRow("1250") << "1250" << " One Thousand Two Hundred Fifty  Only";
    QTest::newRow("20000") << "20000" << " Twenty  Thousand Only";
    QTest::newRow("1500000") << "1500000" << " Fifteen Lakhs Only";
    QTest::newRow("105") << "105" << " One Hundred Five Only";
    // An amount below one has no whole part to spell and leaves just the closing word, while an
    // exact zero gives an empty text.
    QTest::newRow("0.75") << "0.75" << " Only";
    QTest::newRow("0") << "0" << "";
    QTest::newRow("paise not spelled") << "99.49" << " Ninty Nine Only";
    // The rounding to two places comes first and carries into the whole part: 0.995 becomes 1.00
    // and is spelled as one.
    QTest::newRow("rounded to paise first") << "0.995" << " One Only";
    QTest::newRow("teens") << "14019" << " Forteen Thousand Ninteen Only";
    QTest::newRow("one crore has no leading space") << "10000000" << "One Crore Only";
    QTest::newRow("crore pair above 19") << "250000000" << " Twenty Five Crore Only";
    QTest::newRow("largest of the field")
        << "999999999.99" << " Ninty Nine Crore Ninty Nine Lakhs Ninty Nine Thousand Nine Hundred Ninty Nine Only";
    QTest::newRow("100 crore") << "1000000000" << " One Hundred Crore Only";
    // 1500000105 is 150 crores and 105, so a crore count above 99 has to be spelled with its own
    // hundreds.
    QTest::newRow("150 crore and more")
        << "1500000105" << " One Hundred Fifty  Crore One Hundred Five Only";
    QTest::newRow("negative") << "-1250" << " Minus One Thousand Two Hundred Fifty  Only";
    // Minus is written only when there is a whole part to spell after it.
    QTest::newRow("negative paise") << "-0.5" << " Only";
}

void TestNumbers::amountInWords()
{
    QFETCH(QString, amount);
    QFETCH(QString, words);
    QCOMPARE(AmountInWords(ValDec(amount)), words);
}

void TestNumbers::replaceSpecialChars()
{
    const QString in = QStringLiteral("A&B (P) Ltd.");
    const QString out = ReplaceSpecialChars(in);
    QCOMPARE(out, QStringLiteral("A B  P  Ltd "));
    // Characters are replaced one for one and not removed, so the text keeps its length.
    QCOMPARE(out.size(), 12);
    // Every listed character becomes a space; the quote, backslash and bar stay.
    const QString all = QStringLiteral("~`!@#$%^&*()_-+=<,>.?/:;'{}[]");
    QCOMPARE(ReplaceSpecialChars(all), QString(all.size(), QLatin1Char(' ')));
    QCOMPARE(ReplaceSpecialChars(QStringLiteral("a\"b\\c|d 9")), QStringLiteral("a\"b\\c|d 9"));
    // StripSpaces takes out the inner blanks too, where trimming would leave them.
    QCOMPARE(StripSpaces(QStringLiteral(" MH 12 AB 1234 ")), QStringLiteral("MH12AB1234"));
}

// Trailing blanks do not survive the round trip, so the expected text is given apart from the
// input. The other rows must come back unchanged.
void TestNumbers::encodeRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("back");
    QTest::newRow("plain") << "secret" << "secret";
    QTest::newRow("trailing spaces dropped") << "pass word  " << "pass word";
    QTest::newRow("symbols") << "a~!@#{}|" << "a~!@#{}|";
    QTest::newRow("top of byte range wraps") << QString::fromLatin1("\xfc\xfd\xfe\xff") << QString::fromLatin1("\xfc\xfd\xfe\xff");
    // The rupee sign has no single-byte code and must not be lost on the way.
    QTest::newRow("beyond single byte kept") << QStringLiteral("x\u20b9y") << QStringLiteral("x\u20b9y");
    QTest::newRow("empty") << "" << "";
}

void TestNumbers::encodeRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, back);
    const QString scrambled = EncodePassword(1, text);
    // An empty text has nothing to change and would equal its scrambled form, so the check leaves
    // it out.
    if (!TrimSpaces(text).isEmpty())
        QVERIFY(scrambled != TrimSpaces(text));
    // The modes differ between the two functions: EncodePassword turns back with 2, EncodeText
    // with 0. Both scramble with 1.
    QCOMPARE(EncodePassword(2, scrambled), back);
    QCOMPARE(EncodeText(0, EncodeText(1, text)), back);
    // The two scramblers use different offsets.
    if (!back.isEmpty())
        QVERIFY(EncodeText(1, text) != scrambled);
}

// The last three whole digits form one group and those before them go in pairs, so 7654321 is
// written 76,54,321.
void TestNumbers::formatIndianAmount_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("stored");
    // Rounding comes before grouping: 999.999 becomes 1000.00, and only then is it known that a
    // comma is needed.
    QTest::newRow("999.999") << "999.999" << 2 << "1,000.00" << "1000";
    QTest::newRow("0.5") << "0.5" << 2 << "0.50" << "0.5";
    QTest::newRow("7654321") << "7654321" << 2 << "76,54,321.00" << "7654321";
    QTest::newRow("654321") << "654321" << 2 << "6,54,321.00" << "654321";
    QTest::newRow("1000") << "1000" << 2 << "1,000.00" << "1000";
    QTest::newRow("999") << "999" << 2 << "999.00" << "999";
    QTest::newRow("negative") << "-1234.5" << 2 << "-1,234.50" << "-1234.5";
    // The value is rounded to two places even when three are asked for: 12345.678 becomes 12345.68
    // and is then written with a third decimal of 0.
    QTest::newRow("three decimals") << "12345.678" << 3 << "12,345.680" << "12345.68";
    // A tie goes to the even digit here, while the picture format makes 0.13 of the same value.
    QTest::newRow("paise to even") << "0.125" << 2 << "0.12" << "0.12";
    QTest::newRow("crores") << "123456789" << 2 << "12,34,56,789.00" << "123456789";
}

void TestNumbers::formatIndianAmount()
{
    QFETCH(QString, amount);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QFETCH(QString, stored);
    // A variable and not a temporary, because the function changes the amount it is given.
    Decimal a = ValDec(amount);
    QCOMPARE(FormatIndianAmount(a, decimals), expected);
    QCOMPARE(a.toString(), stored); // rounded back into the caller's value
}

// The digits after the point are minutes and not a fraction of an hour: 118 minutes are 1 hour 58
// and read 1.58. Negative minutes count as none.
void TestNumbers::timeConversions_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("hours");
    QTest::newRow("119") << "119" << "2.00";
    QTest::newRow("118") << "118" << "1.58";
    QTest::newRow("0") << "0" << "0.00";
    QTest::newRow("60") << "60" << "1.00";
    QTest::newRow("negative") << "-5" << "0.00";
}

void TestNumbers::timeConversions()
{
    QFETCH(QString, minutes);
    QFETCH(QString, hours);
    QCOMPARE(MinutesToHours(ValDec(minutes)), hours);
    // The way back reads the decimals as minutes too: 1.30 is 1 x 60 + 30 = 90.
    QCOMPARE(TimeToMinutes(ValDec("1.30")), QStringLiteral("90"));
    QCOMPARE(TimeToMinutes(ValDec("0.45")), QStringLiteral("45"));
    QCOMPARE(TimeToMinutes(ValDec("2")), QStringLiteral("120"));
}

// The first letter of each word is raised and the rest lowered, whatever their case was. The
// double blank must stay, so the text cannot simply be split and joined with single blanks.
void TestNumbers::properCase()
{
    QCOMPARE(ProperCase(QStringLiteral("aBC stone  CRUSHER")), QStringLiteral("Abc Stone  Crusher"));
    QCOMPARE(ProperCase(QString()), QString());
}

// Nothing here uses a window, so the program runs without a GUI application and needs no display.
QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
