// Names that read the same: a stored name is found by a typed one on both
// engines exactly when SameName says they are one name, whatever case,
// joiners, direction marks or LIKE's own characters they hold; the letters
// whose other case SQLite's UPPER does not reach (accented, Greek, the long
// s and the Kelvin sign) included.
#include "TestDb.h"
#include "core/routines/SameNames.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <QTest>

class tst_SameNames : public QObject {
    Q_OBJECT

private slots:
    void storedNameFound_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("same");
        for (const auto& [name, engine] : qotest::engines()) {
            const auto row = [&](const char* tag) -> QTestData& {
                return QTest::addRow("%s %s", tag, name) << int(engine);
            };
            const QString joined =
                QString::fromUtf8("\u0A95\u0ACD\u200D\u0AB7 \u0A9F\u0ACD\u0AB0\u0AC7\u0AA1\u0AB0\u0ACD\u0AB8");
            const QString plain =
                QString::fromUtf8("\u0A95\u0ACD\u0AB7 \u0A9F\u0ACD\u0AB0\u0AC7\u0AA1\u0AB0\u0ACD\u0AB8");
            row("a joiner on both sides") << joined << joined << true;
            row("a joiner stored, none typed") << joined << plain << true;
            row("none stored, a joiner typed") << plain << joined << true;
            row("a non-joiner stored") << QString::fromUtf8("\u0915\u094D\u200C\u0937")
                                       << QString::fromUtf8("\u0915\u094D\u0937") << true;
            row("marks around and between")
                << QString::fromUtf8("\u200F RAM\u200B TRADERS \uFEFF") << QStringLiteral("ram traders") << true;
            row("another letter") << joined << QString::fromUtf8("\u0A95\u0ACD\u200D\u0AB8") << false;
            row("more letters") << QStringLiteral("RAMESH TRADERS") << QStringLiteral("RAM TRADERS") << false;
            row("a blank between") << QStringLiteral("RAM  TRADERS") << QStringLiteral("RAM TRADERS") << false;
            row("an accented letter") << QString::fromUtf8("\u00C9COLE") << QString::fromUtf8("\u00E9cole") << true;
            row("a Greek final sigma") << QString::fromUtf8("\u039F\u03A3") << QString::fromUtf8("\u03BF\u03C2")
                                       << true;
            row("the long s") << QString::fromUtf8("\u017FAND") << QStringLiteral("SAND") << true;
            row("the Kelvin sign") << QString::fromUtf8("\u212AUMAR") << QStringLiteral("kumar") << true;
            row("a percent sign") << QStringLiteral("50% DUST") << QStringLiteral("50% dust") << true;
            row("a percent sign read as it is") << QStringLiteral("50X DUST") << QStringLiteral("50% DUST") << false;
            row("an underscore and a backslash") << QStringLiteral("A_B\\C") << QStringLiteral("a_b\\c") << true;
            row("an underscore read as it is") << QStringLiteral("AXB") << QStringLiteral("A_B") << false;
            row("a blank after") << QStringLiteral("RAM TRADERS ") << QStringLiteral("ram traders") << true;
            row("a no-break space before") << QString::fromUtf8("\u00A0RAM") << QStringLiteral("RAM") << true;
            row("a tag character") << QString::fromUtf8("RAM\U000E0041") << QStringLiteral("RAM") << true;
            row("a blank name") << QString::fromUtf8("\u200D") << QStringLiteral(" ") << false;
        }
    }
    void storedNameFound()
    {
        QFETCH(int, engine);
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, same);
        qotest::TestDb db{qotest::Engine(engine)};
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstNames (Id INTEGER, Name VARCHAR(100))")));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstNames (Id, Name) VALUES (1, 'OTHER'), (2, ?), (3, 'ANOTHER')"),
                       {stored}));
        if (!typed.trimmed().isEmpty())
            QCOMPARE(SameName(stored, typed), same);
        bool ok = false;
        QVariant key;
        const bool found = FindSameName(c, QStringLiteral("tstNames"), QStringLiteral("Name"), typed,
                                        SqlCond(QStringLiteral("Id <> ?"), {0}), &ok, QStringLiteral("Id"), &key);
        QVERIFY2(ok, qPrintable(c.errorText()));
        QCOMPARE(found, same);
        if (same)
            QCOMPARE(key.toInt(), 2);
        // The row itself left out is found nowhere.
        QVERIFY(!FindSameName(c, QStringLiteral("tstNames"), QStringLiteral("Name"), typed,
                              SqlCond(QStringLiteral("Id <> ?"), {2}), &ok));
        QVERIFY(ok);
    }

    // The rows read for a name: those of its own length that hold its
    // letters, and the longer ones holding a mark or a blank at an end,
    // never every name that holds its letters.
    void fewRowsRead_data() { QO_ENGINE_DATA(); }
    void fewRowsRead()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstNames (Id INTEGER, Name VARCHAR(100))")));
        const QStringList names = {"RAMESH TRADERS",
                                   "SHREE RAM",
                                   "R A M",
                                   "PARAM",
                                   "RAMA",
                                   "ram",
                                   QString::fromUtf8("R\u200DAM"),
                                   "RAM ",
                                   "RIM",
                                   QString::fromUtf8("ROAD\u200DMART")};
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO tstNames (Id, Name) VALUES (?, ?)"), {i + 1, names[i]}));
        const SqlCond cond = SameNameCandidates(c.dialect(), QStringLiteral("Name"), QStringLiteral("Ram"));
        QStringList read;
        QVERIFY(
            c.forEachRow(QStringLiteral("SELECT Name FROM tstNames WHERE ") + cond.sql + QStringLiteral(" ORDER BY Id"),
                         cond.values, [&](const QSqlQuery& q) {
                             read << q.value(0).toString();
                             return true;
                         }));
        QCOMPARE(read,
                 QStringList({"ram", QString::fromUtf8("R\u200DAM"), "RAM ", QString::fromUtf8("ROAD\u200DMART")}));
    }
};

QTEST_MAIN(tst_SameNames)
#include "tst_same_names.moc"
