// A number written in a text column reads the same on both engines for
// every text, as SQLite reads a text as a whole number: blanks of C and one
// sign before it, the zeros before the digits never counted, the digits up
// to the first other character, the greatest or least whole number past
// them, 0 where no digit follows (Null too). Every reader of it gives that
// value: numCast (and an index on it), numRead, numAboveZero, serialOrder's
// order, and Dialect::numValue in C++; numberKey the key typednumber::Order
// gives.
#include "TestDb.h"
#include "platform/Connection.h"
#include "platform/TypedNumber.h"

#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

struct Reading {
    QVariant text; // Null where invalid
    qint64 value;
};

QString digits(int n, char c = '7') { return QString(n, QLatin1Char(c)); }

// Awkward texts and the value each reads.
QList<Reading> readings()
{
    const QString d18 = QStringLiteral("123456789012345678");
    return {
        {QVariant(), 0},
        {QString(""), 0},
        {QStringLiteral(" "), 0},
        {QStringLiteral("\t"), 0},
        {QStringLiteral("0"), 0},
        {QStringLiteral("00"), 0},
        {QStringLiteral("7"), 7},
        {QStringLiteral("45"), 45},
        {QStringLiteral("000045"), 45},
        // zeros before the digits never count, however many
        {QStringLiteral("000000000000000000007"), 7},
        {QStringLiteral("0000000000000000001"), 1},
        {QStringLiteral("00000000000000000012"), 12},
        {QString(29, QLatin1Char('0')) + QStringLiteral("5"), 5},
        {QString(40, QLatin1Char('0')), 0},
        {QString(43, QLatin1Char('0')) + QStringLiteral("1234567890123456789"), 1234567890123456789},
        // digits and then other text
        {QStringLiteral("45/2"), 45},
        {QStringLiteral("0/2"), 0},
        {QStringLiteral("45-2"), 45},
        {QStringLiteral("45 2"), 45},
        {QStringLiteral("45A/24-25"), 45},
        {QStringLiteral("12.5"), 12},
        {QStringLiteral("0.5"), 0},
        {QStringLiteral(".5"), 0},
        {QStringLiteral("1e5"), 1},
        {QStringLiteral("0x1A"), 0},
        {QStringLiteral("12,345"), 12},
        {QStringLiteral("5\n6"), 5},
        {QStringLiteral("5\\"), 5},
        {QStringLiteral("12\u00e9"), 12},
        {QStringLiteral("5\u0663"), 5},
        {d18 + QStringLiteral("x"), 123456789012345678},
        // signs and blanks first
        {QStringLiteral("+5"), 5},
        {QStringLiteral("-5"), -5},
        {QStringLiteral("+0"), 0},
        {QStringLiteral("-0"), 0},
        {QStringLiteral("-007"), -7},
        {QStringLiteral("+-5"), 0},
        {QStringLiteral("-+5"), 0},
        {QStringLiteral("--5"), 0},
        {QStringLiteral("+"), 0},
        {QStringLiteral("-"), 0},
        {QStringLiteral("- 5"), 0},
        {QStringLiteral("+ 5"), 0},
        {QStringLiteral(" 5"), 5},
        {QStringLiteral("  12"), 12},
        {QStringLiteral("\t5"), 5},
        {QStringLiteral("\n5"), 5},
        {QStringLiteral("\r5"), 5},
        {QStringLiteral("\v5"), 5},
        {QStringLiteral("\f5"), 5},
        {QStringLiteral(" \t\n5x"), 5},
        {QStringLiteral("\n-0005x"), -5},
        {QStringLiteral(" +5/2"), 5},
        {QStringLiteral("  +") + QString(30, QLatin1Char('0')) + QStringLiteral("12"), 12},
        // blanks and digits of other scripts are neither
        {QStringLiteral("\u00a05"), 0},
        {QStringLiteral("\u20035"), 0},
        {QStringLiteral("\u30005"), 0},
        {QStringLiteral("\u00855"), 0},
        {QStringLiteral("\u0663"), 0},
        {QStringLiteral("\u0967\u0968"), 0},
        {QStringLiteral("\uff15"), 0},
        {QStringLiteral("\u00b2"), 0},
        {QString::fromUcs4(U"\U0001D7D3"), 0},
        {QStringLiteral("\u00e95"), 0},
        // letters or other text first
        {QStringLiteral("C123"), 0},
        {QStringLiteral("RP/45"), 0},
        {QStringLiteral("/2"), 0},
        {QStringLiteral("\\5"), 0},
        // long numbers: 18, 19, 20 and 22 digits, the greatest and least
        // whole numbers and one past them
        {d18, 123456789012345678},
        {d18 + QStringLiteral("9"), 1234567890123456789},
        {QStringLiteral("12345678901234567/8"), 12345678901234567},
        {d18 + QStringLiteral("/9"), 123456789012345678},
        {d18 + QStringLiteral("9/0"), 1234567890123456789},
        {QStringLiteral("99999999999999999999"), kMax},
        {QStringLiteral("1234567890123456789012"), kMax},
        {QStringLiteral("-1234567890123456789012"), kMin},
        {QStringLiteral("9223372036854775807"), kMax},
        {QStringLiteral("9223372036854775808"), kMax},
        {QStringLiteral("-9223372036854775807"), -kMax},
        {QStringLiteral("-9223372036854775808"), kMin},
        {QStringLiteral("-9223372036854775809"), kMin},
        {QStringLiteral("-") + QString(40, QLatin1Char('0')) + QStringLiteral("9223372036854775808"), kMin},
        {QStringLiteral(" ") + d18 + QStringLiteral("9"), 1234567890123456789},
        {QStringLiteral("+") + d18 + QStringLiteral("901"), kMax},
        {digits(200), kMax},
    };
}

} // namespace

class tst_NumberText : public QObject {
    Q_OBJECT

private slots:
    // Each text reads its value in C++ as in SQL.
    void readInCpp()
    {
        for (const Reading& r : readings())
            QVERIFY2(
                Dialect::numValue(r.text.toString()) == r.value,
                qPrintable(
                    QStringLiteral("\"%1\": %2").arg(r.text.toString()).arg(Dialect::numValue(r.text.toString()))));
    }

    // Every reader in SQL gives each text's value, on both engines; SQLite's
    // own reading of a text (CAST AS INTEGER) is that value; an index on the
    // value takes every text; the serials' order is the values' order; the
    // numbers' key is the one C++ makes.
    void readInSql_data() { QO_ENGINE_DATA(); }
    void readInSql()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        const Dialect& d = c.dialect();
        QVERIFY2(
            c.exec(
                QStringLiteral("CREATE TABLE Texts (Id INTEGER PRIMARY KEY, Num %1)").arg(d.typeName(ColType::Text))),
            qPrintable(c.errorText()));
        QVERIFY2(
            c.exec(QStringLiteral("CREATE INDEX ix_texts_num ON Texts ((%1))").arg(d.numCast(QStringLiteral("Num")))),
            qPrintable(c.errorText()));
        const QList<Reading> table = readings();
        // A blank the program saves no more (a vertical tab, a form feed) as
        // an older version may have left it.
        const QString character = d.isPg() ? QStringLiteral("chr") : QStringLiteral("char");
        for (int i = 0; i < table.size(); ++i) {
            const QString text = table[i].text.toString();
            const bool older = !text.isEmpty() && (text.front() == u'\v' || text.front() == u'\f');
            QVERIFY2(older ? c.exec(QStringLiteral("INSERT INTO Texts (Id, Num) VALUES (?, %1(?) || ?)").arg(character),
                                    {i, int(text.front().unicode()), text.mid(1)})
                           : c.exec(QStringLiteral("INSERT INTO Texts (Id, Num) VALUES (?, ?)"), {i, table[i].text}),
                     qPrintable(c.errorText()));
        }
        const QString own = d.isPg() ? QStringLiteral("NULL") : QStringLiteral("CAST(Num AS INTEGER)");
        bool ok = false;
        QSqlQuery q = c.query(QStringLiteral("SELECT Id, %1, %2, %3, %4, %5 FROM Texts ORDER BY Id")
                                  .arg(d.numCast(QStringLiteral("Num")), d.numRead(QStringLiteral("Num")),
                                       d.numAboveZero(QStringLiteral("Num")), own, d.numberKey(QStringLiteral("Num"))),
                              {}, &ok);
        QVERIFY2(ok, qPrintable(c.errorText()));
        int rows = 0;
        while (q.next()) {
            const Reading& r = table.at(q.value(0).toInt());
            const QString what = QStringLiteral("\"%1\"").arg(r.text.toString());
            ++rows;
            QVERIFY2(!q.value(1).isNull() && q.value(1).toLongLong() == r.value,
                     qPrintable(what + QStringLiteral(": numCast ") + q.value(1).toString()));
            QVERIFY2(!q.value(2).isNull() && q.value(2).toLongLong() == r.value,
                     qPrintable(what + QStringLiteral(": numRead ") + q.value(2).toString()));
            QVERIFY2(q.value(3).toBool() == (r.value > 0), qPrintable(what + QStringLiteral(": numAboveZero")));
            if (!d.isPg() && !r.text.isNull())
                QVERIFY2(q.value(4).toLongLong() == r.value, qPrintable(what + QStringLiteral(": SQLite's own")));
            if (!r.text.isNull())
                QVERIFY2(q.value(5).toString().toUtf8() == typednumber::Order(r.text.toString()),
                         qPrintable(what + QStringLiteral(": numberKey")));
        }
        QCOMPARE(rows, table.size());

        // The serials' order: by value, the rows of one value by their key.
        QList<int> want(table.size());
        std::iota(want.begin(), want.end(), 0);
        std::stable_sort(want.begin(), want.end(), [&](int a, int b) { return table[a].value < table[b].value; });
        for (const bool descending : {false, true}) {
            QList<int> read;
            QVERIFY(c.forEachRow(QStringLiteral("SELECT Id FROM Texts ORDER BY %1, Id%2")
                                     .arg(d.serialOrder(QStringLiteral("Num"), descending),
                                          descending ? QStringLiteral(" DESC") : QString()),
                                 {}, [&](const QSqlQuery& row) {
                                     read << row.value(0).toInt();
                                     return true;
                                 }));
            QList<int> expected = want;
            if (descending)
                std::reverse(expected.begin(), expected.end());
            QCOMPARE(read, expected);
        }
        // A value looked for through the index finds its texts.
        QList<int> sevens;
        QVERIFY(c.forEachRow(
            QStringLiteral("SELECT Id FROM Texts WHERE %1 = ? ORDER BY Id").arg(d.numCast(QStringLiteral("Num"))), {7},
            [&](const QSqlQuery& row) {
                sevens << row.value(0).toInt();
                return true;
            }));
        QList<int> wantSevens;
        for (int i = 0; i < table.size(); ++i)
            if (table[i].value == 7)
                wantSevens << i;
        QCOMPARE(sevens, wantSevens);
    }

    // A whole-number column reads its own value (Null as 0).
    void wholeNumbersReadAsThemselves_data() { QO_ENGINE_DATA(); }
    void wholeNumbersReadAsThemselves()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        const Dialect& d = c.dialect();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE Wholes (Id INTEGER PRIMARY KEY, Whole BIGINT)")));
        const QVariantList wholes{QVariant(), 0, 5, -5, Q_INT64_C(1234567890123456789), kMax, kMin};
        for (int i = 0; i < wholes.size(); ++i)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO Wholes (Id, Whole) VALUES (?, ?)"), {i, wholes[i]}));
        QSqlQuery q = c.query(QStringLiteral("SELECT Whole, %1, %2, %3 FROM Wholes ORDER BY Id")
                                  .arg(d.numCast(QStringLiteral("Whole")), d.numRead(QStringLiteral("Whole")),
                                       d.numAboveZero(QStringLiteral("Whole"))));
        int rows = 0;
        while (q.next()) {
            ++rows;
            const qint64 v = q.value(0).toLongLong();
            QCOMPARE(q.value(1).toLongLong(), v);
            QCOMPARE(q.value(2).toLongLong(), v);
            QCOMPARE(q.value(3).toBool(), v > 0);
        }
        QCOMPARE(rows, wholes.size());
    }
};

QTEST_MAIN(tst_NumberText)
#include "tst_number_text.moc"
