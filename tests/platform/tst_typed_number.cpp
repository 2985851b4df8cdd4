// Document numbers as typed: the marks that show nothing dropped, a number
// split into its series' prefix, serial and year, two numbers of one bill
// known in any width, the forms a number may be stored in, a serial past
// what a book holds, and the numbers' order, the same in C++ and in SQL on
// both engines.
#include "TestDb.h"
#include "platform/Connection.h"
#include "platform/DirectionMarks.h"
#include "platform/TypedNumber.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <functional>
#include <set>
#include <thread>

using namespace typednumber;

namespace {

// Stored numbers in the numbers' order: series, then the serial by its
// value across a digit (and past a 64-bit whole number), then the year;
// two texts of one number by their text.
const QStringList kInOrder{
    "",
    "0099",
    "100",
    "00101",
    "2024051198",
    "2024051199",
    "9999999999",
    "10000000000",
    "20240511100",
    "20240511101",
    "18446744073709551615",
    "99999999999999999999",
    "100000000000000000000",
    "/24-25",
    "C",
    "C000",
    "C00002",
    "C2",
    "C2/24-25",
    "C00002/25-26",
    "C99998",
    "C99999",
    "C100000",
    "c100000/24-25",
    "C100001",
    "C9999999999",
    "C10000000000",
    "CASH",
    "CS1",
    "T00107",
    "T107",
    "T108",
    QString::fromUtf8("\u091C99"),
    QString::fromUtf8("\u091C100"),
};

} // namespace

class tst_TypedNumber : public QObject {
    Q_OBJECT

private slots:
    void cleaned_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << "C00009/24-25"
                               << "C00009/24-25";
        QTest::newRow("right-to-left mark") << QString::fromUtf8("C00009\u200F/24-25") << "C00009/24-25";
        QTest::newRow("override and pop") << QString::fromUtf8("\u202EC00009/24-25\u202C") << "C00009/24-25";
        QTest::newRow("zero-width space, joiner, byte-order mark")
            << QString::fromUtf8("\uFEFFC0\u200B0009\u200D/24-25") << "C00009/24-25";
        QTest::newRow("soft hyphen, word joiner") << QString::fromUtf8("C000\u00AD09\u2060/24-25") << "C00009/24-25";
        QTest::newRow("tab and blanks around") << " \tC00009/24-25 "
                                               << "C00009/24-25";
        QTest::newRow("invisible tag above the basic plane")
            << QString::fromUtf8("C00009/24-25\U000E0041") << "C00009/24-25";
        QTest::newRow("Hangul filler") << QString::fromUtf8("C\u3164 00009") << "C 00009";
        QTest::newRow("letters of other scripts stay") << QString::fromUtf8("ગુજ-१२") << QString::fromUtf8("ગુજ-१२");
    }
    void cleaned()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(Cleaned(typed), kept);
    }

    void split_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("parts"); // prefix|digits|rest
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<bool>("tooBig");
        QTest::newRow("cash bill") << "C00002/24-25"
                                   << ""
                                   << "C|00002|/24-25" << qint64(2) << false;
        QTest::newRow("without zeros, lower case") << "c2/24-25"
                                                   << ""
                                                   << "C|2|/24-25" << qint64(2) << false;
        QTest::newRow("carting entry") << "00001/2425"
                                       << ""
                                       << "|00001|/2425" << qint64(1) << false;
        QTest::newRow("run series") << "T00107"
                                    << ""
                                    << "T|00107|" << qint64(107) << false;
        QTest::newRow("prefix ending in a digit") << "A100002"
                                                  << "A1"
                                                  << "A1|00002|" << qint64(2) << false;
        QTest::newRow("another prefix than the series'") << "D5"
                                                         << "C"
                                                         << "D|5|" << qint64(5) << false;
        QTest::newRow("no digits") << "X-ONE"
                                   << ""
                                   << "X-ONE||" << qint64(0) << false;
        QTest::newRow("nine digits") << "C999999999/24-25"
                                     << ""
                                     << "C|999999999|/24-25" << qint64(999999999) << false;
        QTest::newRow("zeros before nine digits") << "C000999999999"
                                                  << ""
                                                  << "C|000999999999|" << qint64(999999999) << false;
        QTest::newRow("ten digits") << "C1000000000/24-25"
                                    << ""
                                    << "C|1000000000|/24-25" << qint64(0) << true;
        QTest::newRow("thirty digits") << "C" + QString(30, QLatin1Char('9')) << ""
                                       << "C|" + QString(30, QLatin1Char('9')) + "|" << qint64(0) << true;
    }
    void split()
    {
        QFETCH(QString, typed);
        QFETCH(QString, prefix);
        QFETCH(QString, parts);
        QFETCH(qint64, serial);
        QFETCH(bool, tooBig);
        const DocNumber n = Split(typed, prefix);
        QCOMPARE(n.prefix + '|' + n.digits + '|' + n.rest, parts);
        QCOMPARE(n.serial(), serial);
        QCOMPARE(n.serialTooBig(), tooBig);
    }

    void same_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("without its zeros") << "C2/24-25"
                                           << "C00002/24-25" << true;
        QTest::newRow("more zeros, lower case") << "c0000002/24-25"
                                                << "C00002/24-25" << true;
        QTest::newRow("with a mark") << QString::fromUtf8("C00009\u200E/24-25") << "C00009/24-25" << true;
        QTest::newRow("another year") << "C00002/23-24"
                                      << "C00002/24-25" << false;
        QTest::newRow("another series") << "D00002/24-25"
                                        << "C00002/24-25" << false;
        QTest::newRow("another serial") << "C00020/24-25"
                                        << "C00002/24-25" << false;
        QTest::newRow("texts without serial") << "x-one"
                                              << "X-ONE" << true;
        QTest::newRow("a serial and none") << "X"
                                           << "X0" << false;
    }
    void same()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(Same(Split(a), Split(b)), same);
        QCOMPARE(Same(Split(b), Split(a)), same);
    }

    // A stored number read against a typed one, whole or as its start so
    // far; the stored text is as it was written.
    void storedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("is");
        QTest::addColumn<bool>("begins");
        QTest::newRow("without zeros") << "c2/24-25"
                                       << "C00002/24-25" << true << true;
        QTest::newRow("more zeros") << "0000007"
                                    << "00007" << true << true;
        QTest::newRow("stored in small letters") << "M3"
                                                 << "m0003" << true << true;
        QTest::newRow("its start") << "C2/2"
                                   << "C00002/24-25" << false << true;
        QTest::newRow("its serial alone") << "C2"
                                          << "C00002/24-25" << false << true;
        QTest::newRow("another serial") << "C2"
                                        << "C00020/24-25" << false << false;
        QTest::newRow("another year") << "C2/23-24"
                                      << "C00002/24-25" << false << false;
        QTest::newRow("a longer prefix") << "C2"
                                         << "CC00002" << false << false;
        QTest::newRow("no prefix against one") << "2"
                                               << "C00002" << false << false;
        QTest::newRow("texts without serial") << "x-one"
                                              << "X-ONE" << true << true;
        QTest::newRow("a serial of zeros") << "C0"
                                           << "C000/24-25" << false << true;
        QTest::newRow("numbered by date") << "gj002024051101"
                                          << "GJ2024051101" << true << true;
        QTest::newRow("past 64 bits") << "A0" + QString(25, QLatin1Char('9'))
                                      << "a" + QString(25, QLatin1Char('9')) << true << true;
        QTest::newRow("past 64 bits, another serial") << "A" + QString(25, QLatin1Char('9'))
                                                      << "A" + QString(24, QLatin1Char('9')) + "8" << false << false;
    }
    void storedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, is);
        QFETCH(bool, begins);
        QCOMPARE(IsStored(Split(typed), stored), is);
        QCOMPARE(BeginsStored(Split(typed), stored), begins);
    }

    // The serial after one, digit by digit: as wide as it was, wider when
    // it must be, whatever its length.
    void following_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("next");
        QTest::newRow("zeros kept") << "00099"
                                    << "00100";
        QTest::newRow("wider") << "999"
                               << "1000";
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("by date") << "2024043001"
                                 << "2024043002";
        QTest::newRow("past 64 bits") << QString(20, QLatin1Char('9')) << "1" + QString(20, QLatin1Char('0'));
        QTest::newRow("past 64 bits, in the middle")
            << "1" + QString(19, QLatin1Char('9')) + "0" << "1" + QString(19, QLatin1Char('9')) + "1";
    }
    void following()
    {
        QFETCH(QString, digits);
        QFETCH(QString, next);
        QCOMPARE(FollowingDigits(digits), next);
    }

    // The numbers' order in C++: every pair of the list compared, a shuffled
    // list sorted back, and turned round.
    void numbersOrder()
    {
        for (qsizetype i = 0; i < kInOrder.size(); ++i)
            for (qsizetype j = 0; j < kInOrder.size(); ++j) {
                const int c = Compare(kInOrder.at(i), kInOrder.at(j));
                QVERIFY2(i < j ? c < 0 : i > j ? c > 0 : c == 0, qPrintable(kInOrder.at(i) + " : " + kInOrder.at(j)));
            }
        QStringList shuffled = kInOrder;
        std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
        QStringList sorted = shuffled;
        Sort(sorted);
        QCOMPARE(sorted, kInOrder);
        Sort(sorted, true);
        QStringList reversed(kInOrder.rbegin(), kInOrder.rend());
        QCOMPARE(sorted, reversed);
        // The same number in every width lies between its neighbours.
        QVERIFY(Before(QStringLiteral("C99999"), QStringLiteral("C0000100000")));
        QVERIFY(Before(QStringLiteral("C0000100000"), QStringLiteral("C100001")));
    }

    // Serials of digits alone, as most of a register's day are: a list in
    // the numbers' order is taken as it is (the zeros before a serial count
    // for nothing; one serial in two widths by its text), one that is not
    // is put in order, and a list that mixes them with other numbers too.
    void serialsOfDigitsAlone()
    {
        const QStringList inOrder{"",   "0",    "000", "007",    "07",       "7",       "7",      "9",
                                  "10", "0099", "100", "999999", "01000000", "1000000", "1000001"};
        QStringList sorted = inOrder;
        Sort(sorted);
        QCOMPARE(sorted, inOrder);
        for (qsizetype i = 0; i + 1 < inOrder.size(); ++i) {
            QStringList swapped = inOrder;
            swapped.swapItemsAt(i, i + 1);
            Sort(swapped);
            QCOMPARE(swapped, inOrder);
        }
        QStringList descending(inOrder.rbegin(), inOrder.rend());
        QStringList again = descending;
        Sort(again, true);
        QCOMPARE(again, descending);
        const QStringList mixed{"99", "100", "C5", "C10", "101"};
        QStringList m = mixed;
        Sort(m);
        QCOMPARE(m, (QStringList{"99", "100", "101", "C5", "C10"}));
    }

    // The same order in SQL on both engines: the key of each number as C++
    // makes it, the rows read in that order and turned round.
    void numbersOrderInSql_data() { QO_ENGINE_DATA(); }
    void numbersOrderInSql()
    {
        QO_ENGINE_DB(db);
        Connection& cn = db.main();
        QVERIFY2(cn.exec(QStringLiteral("CREATE TABLE qo_numbers (Id INTEGER, Num VARCHAR(40))")), qPrintable(cn.errorText()));
        QStringList shuffled = kInOrder;
        std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
        for (qsizetype i = 0; i < shuffled.size(); ++i)
            QVERIFY2(cn.exec(QStringLiteral("INSERT INTO qo_numbers (Id, Num) VALUES (?, ?)"), {int(i), shuffled.at(i)}),
                     qPrintable(cn.errorText()));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO qo_numbers (Id, Num) VALUES (-1, NULL)")));
        const Dialect& d = cn.dialect();
        for (const bool descending : {false, true}) {
            QStringList read;
            QSqlQuery q = cn.query(QStringLiteral("SELECT Num, ") + d.numberKey(QStringLiteral("Num"))
                                   + QStringLiteral(" FROM qo_numbers ORDER BY ") + d.numberOrder(QStringLiteral("Num"), descending));
            while (q.next()) {
                if (q.value(0).isNull()) {
                    read << QStringLiteral("(null)");
                    QVERIFY(q.value(1).isNull());
                    continue;
                }
                read << q.value(0).toString();
                QCOMPARE(q.value(1).toString().toUtf8(), Order(q.value(0).toString()));
            }
            QStringList want = QStringList{QStringLiteral("(null)")} + kInOrder;
            if (descending)
                want = QStringList(want.rbegin(), want.rend());
            QCOMPARE(read, want);
        }
        // The serials of digits alone by their value, as an index on it
        // gives them: the same order.
        QStringList serials, bySerial;
        for (const QString& n : kInOrder)
            if (!n.isEmpty() && n.size() <= 10 && n.front() != u'0' && n.toLongLong() > 0)
                serials << n;
        QSqlQuery q = cn.query(QStringLiteral("SELECT Num FROM qo_numbers WHERE Num IN ('") + serials.join("', '")
                               + QStringLiteral("') ORDER BY ") + d.serialOrder(QStringLiteral("Num")));
        while (q.next())
            bySerial << q.value(0).toString();
        QCOMPARE(bySerial, serials);
    }

    // A register's rows come by day and number as text; each day's are
    // handed on in the numbers' order, the day's rows of one number in the
    // query's order, and a reader that stops is handed no more.
    void numbersOrderWithinDays_data() { QO_ENGINE_DATA(); }
    void numbersOrderWithinDays()
    {
        QO_ENGINE_DB(db);
        Connection& cn = db.main();
        QVERIFY(cn.exec(QStringLiteral("CREATE TABLE qo_days (Id INTEGER, Day INTEGER, Num VARCHAR(40))")));
        const QList<std::tuple<int, int, QString>> rows{
            {1, 1, "101"}, {2, 1, "1000"}, {3, 1, "99"}, {4, 1, "C100000"}, {5, 1, "C99999"}, {6, 1, "99"},
            {7, 2, "10"}, {8, 2, "9"}, {9, 3, "1"}};
        for (const auto& [id, day, num] : rows)
            QVERIFY(cn.exec(QStringLiteral("INSERT INTO qo_days (Id, Day, Num) VALUES (?, ?, ?)"), {id, day, num}));
        const QString sql = QStringLiteral("SELECT Id, Day, Num FROM qo_days ORDER BY Day, Num, Id DESC");
        QStringList read;
        QVERIFY(cn.forEachRowByNumber(sql, {}, {1, 2}, [&](const Connection::HeldValues& q) {
            read << q.value(1).toString() + QLatin1Char(':') + q.value(2).toString() + QLatin1Char('#')
                        + q.value(0).toString();
            return true;
        }));
        QCOMPARE(read, (QStringList{"1:99#6", "1:99#3", "1:101#1", "1:1000#2", "1:C99999#5", "1:C100000#4", "2:9#8",
                                    "2:10#7", "3:1#9"}));
        read.clear();
        QVERIFY(cn.forEachRowByNumber(sql, {}, {1, 2}, [&](const Connection::HeldValues& q) {
            read << q.value(2).toString();
            return read.size() < 7;
        }));
        QCOMPARE(read, (QStringList{"99", "99", "101", "1000", "C99999", "C100000", "9"}));
    }

    // Read beside (each day handed on by a thread of its own while the next
    // is read): the rows, their order and where a handler's stop leaves them
    // as read in place, the handler on one thread other than the reader's;
    // a read that fails mid-way ends as the read in place does, with the days
    // before it handed on, and nothing waits.
    void numbersOrderBesideTheReading_data() { QO_ENGINE_DATA(); }
    void numbersOrderBesideTheReading()
    {
        QO_ENGINE_DB(db);
        Connection& cn = db.main();
        QVERIFY(cn.exec(QStringLiteral("CREATE TABLE qo_beside (Id INTEGER, Day INTEGER, Num VARCHAR(40))")));
        constexpr int kDays = 12, kPerDay = 40;
        QVERIFY(cn.BeginTrans());
        for (int id = 1; id <= kDays * kPerDay; ++id) {
            const int day = (id - 1) / kPerDay + 1;
            const QString num = kInOrder[(id * 7) % kInOrder.size()]; // repeats within a day
            QVERIFY(cn.exec(QStringLiteral("INSERT INTO qo_beside (Id, Day, Num) VALUES (?, ?, ?)"), {id, day, num}));
        }
        QVERIFY(cn.CommitTrans());
        // Row 100 (the third day) fails on both engines; without an order the
        // rows come as they were written, a day after another.
        const QString failing = QStringLiteral("SELECT Id, Day, Num, CASE WHEN Id = 100 THEN abs(Id - Id - "
                                               "9223372036854775807 - 1) ELSE 0 END FROM qo_beside");
        const QString sql = QStringLiteral("SELECT Id, Day, Num FROM qo_beside ORDER BY Day, Num, Id DESC");
        struct Read {
            bool ok = false;
            QStringList rows;
            std::set<std::thread::id> threads;
        };
        const auto read = [&cn](const QString& sql, bool beside, int stopAt) {
            Read r;
            const auto row = [&r, stopAt](const Connection::HeldValues& q) {
                r.rows << q.value(1).toString() + QLatin1Char(':') + q.value(2).toString() + QLatin1Char('#')
                              + q.value(0).toString();
                r.threads.insert(std::this_thread::get_id());
                return r.rows.size() != stopAt;
            };
            r.ok = beside ? cn.forEachRowByNumberBeside(sql, {}, {1, 2}, row)
                          : cn.forEachRowByNumber(sql, {}, {1, 2}, row);
            return r;
        };
        for (const int stopAt : {-1, 1, kPerDay, kPerDay + 1, 5 * kPerDay + 17}) {
            const Read here = read(sql, false, stopAt), beside = read(sql, true, stopAt);
            QVERIFY(here.ok && beside.ok);
            QCOMPARE(beside.rows, here.rows);
            QCOMPARE(here.rows.size(), stopAt < 0 ? kDays * kPerDay : stopAt);
            QCOMPARE(beside.threads.size(), size_t(1));
            QVERIFY(!beside.threads.count(std::this_thread::get_id()));
        }
        // The failure told as the driver tells it, read in place or held.
        QVERIFY(!cn.forEachRow(failing, {}, [](const QSqlQuery&) { return true; }));
        const QString said = cn.errorText(), code = cn.errorCode();
        const Read here = read(failing, false, -1);
        QCOMPARE(cn.errorText(), said);
        QCOMPARE(cn.errorCode(), code);
        const Read beside = read(failing, true, -1);
        QCOMPARE(cn.errorText(), said);
        QCOMPARE(cn.errorCode(), code);
        QVERIFY(!here.ok);
        QVERIFY(!beside.ok);
        QCOMPARE(beside.rows, here.rows);
        // The server's driver takes a result whole: its error comes before any row.
        QCOMPARE(here.rows.size(), db.engine() == qotest::Engine::SQLite ? 2 * kPerDay : 0);
    }

    // A held row's values as the driver gives them, of every kind a read
    // holds in a few bytes (texts, whole numbers of both widths, reals) and
    // of the rest (nulls, dates, the server's decimals): the same type and
    // value read in place, by number, beside, and in the order read; a
    // text's characters read without a copy are the same text.
    void heldValuesAsTheDriverGives_data() { QO_ENGINE_DATA(); }
    void heldValuesAsTheDriverGives()
    {
        QO_ENGINE_DB(db);
        Connection& cn = db.main();
        QVERIFY2(cn.exec(QStringLiteral("CREATE TABLE qo_held (Id INTEGER, Big BIGINT, Name VARCHAR(40), "
                                        "Qty NUMERIC(12,3), Ratio DOUBLE PRECISION, Day DATE)")),
                 qPrintable(cn.errorText()));
        const QList<QVariantList> rows{
            {1, Q_INT64_C(9000000000), "C100001", "12.345", 0.5, QDate(2025, 4, 1)},
            {2, -7, "", "0", -1.25, QDate(2025, 4, 1)},
            {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {4, 0, QString::fromUtf8("\u091C\u0932 99"), "-0.001", 1e300, QDate(1899, 12, 30)},
        };
        for (const QVariantList& r : rows)
            QVERIFY2(cn.exec(QStringLiteral("INSERT INTO qo_held (Id, Big, Name, Qty, Ratio, Day) VALUES (?, ?, ?, ?, "
                                            "?, ?)"),
                             r),
                     qPrintable(cn.errorText()));
        const QString sql = QStringLiteral("SELECT Id, Big, Name, Qty, Ratio, Day FROM qo_held ORDER BY Id");
        QList<QVariantList> inPlace;
        QVERIFY(cn.forEachRow(sql, {}, [&](const QSqlQuery& q) {
            QVariantList r;
            for (int i = 0; i < 6; ++i)
                r << q.value(i);
            inPlace << r;
            return true;
        }));
        QCOMPARE(inPlace.size(), rows.size());
        const auto same = [](const QVariant& held, const QVariant& read) {
            return held.metaType() == read.metaType() && held.isNull() == read.isNull() && held == read;
        };
        using Read = std::function<bool(const std::function<bool(const Connection::HeldValues&)>&)>;
        const QList<std::pair<const char*, Read>> reads{
            {"by number",
             [&](const auto& row) {
                 return cn.forEachRowByNumber(sql, {}, {0, 2}, row);
             }},
            {"by number beside",
             [&](const auto& row) {
                 return cn.forEachRowByNumberBeside(sql, {}, {0, 0}, row);
             }},
            {"beside", [&](const auto& row) { return cn.forEachRowBeside(sql, {}, row); }},
        };
        for (const auto& [name, read] : reads) {
            qsizetype at = 0;
            bool allSame = true;
            QVERIFY2(read([&](const Connection::HeldValues& q) {
                for (int i = 0; i < 6; ++i) {
                    const QVariant& want = inPlace[at][i];
                    if (!same(q.value(i), want)) {
                        qWarning() << name << at << i << q.value(i) << want;
                        allSame = false;
                    }
                    const bool isText = want.metaType().id() == QMetaType::QString && !want.isNull();
                    if (q.isText(i) != isText || (isText && q.text(i) != want.toString())) {
                        qWarning() << name << at << i << "text" << q.text(i) << want;
                        allSame = false;
                    }
                }
                ++at;
                return true;
            }),
                     name);
            QVERIFY2(allSame, name);
            QCOMPARE(at, rows.size());
        }
    }

    // Groups told by a text, as the engine holds it: equal texts (Latin,
    // Devanagari) one group, ordered by the number within it; texts the same
    // but for a last letter beyond the first eight bytes, or for one letter
    // outside ASCII, two groups.
    void groupsByTextAsHeld_data() { QO_ENGINE_DATA(); }
    void groupsByTextAsHeld()
    {
        QO_ENGINE_DB(db);
        Connection& cn = db.main();
        QVERIFY(cn.exec(QStringLiteral("CREATE TABLE qo_groups (Id INTEGER, Name VARCHAR(40), Num VARCHAR(10))")));
        const QString jal = QString::fromUtf8("\u091C\u0932"), latin = QStringLiteral("ABCDEFGHIJK");
        const QList<QVariantList> rows{
            {1, jal, "2"},
            {2, jal, "1"},
            {3, latin, "2"},
            {4, latin, "1"},
            {5, QStringLiteral("ABCDEFGHIJL"), "0"},
            {6, QString::fromUtf8("ABCDEFGHIJ\u00C9"), "2"},
            {7, QString::fromUtf8("ABCDEFGHIJ\u00C9"), "1"},
        };
        for (const QVariantList& r : rows)
            QVERIFY(cn.exec(QStringLiteral("INSERT INTO qo_groups (Id, Name, Num) VALUES (?, ?, ?)"), r));
        const QString sql = QStringLiteral("SELECT Id, Name, Num FROM qo_groups ORDER BY Id");
        for (const bool beside : {false, true}) {
            QList<int> ids;
            const auto row = [&ids](const Connection::HeldValues& q) {
                ids << q.value(0).toInt();
                return true;
            };
            QVERIFY2(beside ? cn.forEachRowByNumberBeside(sql, {}, {1, 2}, row)
                            : cn.forEachRowByNumber(sql, {}, {1, 2}, row),
                     qPrintable(cn.errorText()));
            QCOMPARE(ids, (QList<int>{2, 1, 4, 3, 5, 7, 6}));
        }
    }

    // Rows read beside in no order of their own: handed on as the query
    // gives them, a few thousand at a time, on one thread other than the
    // reader's, and a handler's stop anywhere (within a group, at its end,
    // at the next's first row) leaves them as read in place.
    void rowsInTheirOrderBeside_data() { QO_ENGINE_DATA(); }
    void rowsInTheirOrderBeside()
    {
        QO_ENGINE_DB(db);
        Connection& cn = db.main();
        QVERIFY(cn.exec(QStringLiteral("CREATE TABLE qo_order (Id INTEGER, Num VARCHAR(40))")));
        constexpr int kRows = 5000;
        QVERIFY(cn.BeginTrans());
        for (int id = 1; id <= kRows; ++id)
            QVERIFY(cn.exec(QStringLiteral("INSERT INTO qo_order (Id, Num) VALUES (?, ?)"),
                            {id, kInOrder[(id * 7) % kInOrder.size()]}));
        QVERIFY(cn.CommitTrans());
        const QString sql = QStringLiteral("SELECT Id, Num FROM qo_order ORDER BY Id DESC");
        for (const int stopAt : {-1, 1, 2048, 2049, kRows - 1}) {
            QList<int> ids;
            std::set<std::thread::id> threads;
            QVERIFY(cn.forEachRowBeside(sql, {}, [&](const Connection::HeldValues& q) {
                ids << q.value(0).toInt();
                if (q.text(1) != kInOrder[(ids.back() * 7) % kInOrder.size()])
                    ids << -1;
                threads.insert(std::this_thread::get_id());
                return ids.size() != stopAt;
            }));
            QCOMPARE(ids.size(), stopAt < 0 ? kRows : stopAt);
            for (qsizetype i = 0; i < ids.size(); ++i)
                QCOMPARE(ids[i], kRows - int(i));
            QCOMPARE(threads.size(), size_t(1));
            QVERIFY(!threads.count(std::this_thread::get_id()));
        }
    }

    void formsAndWriting()
    {
        QCOMPARE(Forms(Split("c7/24-25"), 12),
                 QStringList({"C7/24-25", "C07/24-25", "C007/24-25", "C0007/24-25", "C00007/24-25"}));
        QCOMPARE(Forms(Split("T00107"), 6), QStringList({"T107", "T0107", "T00107"}));
        QCOMPARE(Forms(Split("x-one"), 30), QStringList({"X-ONE"}));
        // A number longer than the column: its own form alone.
        QCOMPARE(Forms(Split("T1234567"), 4), QStringList({"T1234567"}));
        QCOMPARE(Written(Split("c7/24-25"), 5), QStringLiteral("C00007/24-25"));
        QCOMPARE(Written(Split("T0000107"), 5), QStringLiteral("T00107"));
        QCOMPARE(Written(Split("T123456"), 5), QStringLiteral("T123456"));
    }
};

QTEST_MAIN(tst_TypedNumber)
#include "tst_typed_number.moc"
