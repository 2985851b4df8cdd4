// Names that read the same: a stored name is found by a typed one on both
// engines exactly when SameName says they are one name, whatever case,
// joiners, direction marks, pattern characters, way of writing a letter
// (precomposed or with its mark apart) or kind of space they hold; the
// letters whose other case SQLite's UPPER does not reach (accented, Greek,
// the long s and the Kelvin sign) included.
#include "TestDb.h"
#include "core/routines/SameNames.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <QTest>

// storedNameFound checks that the comparison in code and the search in the database give the same
// answer; fewRowsRead checks how few rows the search condition lets through.
class tst_SameNames : public QObject {
    Q_OBJECT

private slots:
    // The stored name goes into the table, the typed one is looked for, and same is the answer
    // expected from both SameName and FindSameName.
    void storedNameFound_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("same");
        for (const auto& [name, engine] : qotest::engines()) {
            // Fills in the engine, so a row only adds its two names and the answer. The engine's
            // name in the tag keeps the row names distinct when the list is repeated for the next
            // engine.
            const auto row = [&](const char* tag) -> QTestData& {
                return QTest::addRow("%s %s", tag, name) << int(engine);
            };
            // Holds a zero width joiner (U+200D) after the first virama; plain below is the same
            // text without it.
            const QString joined =
                QString::fromUtf8("\u0A95\u0ACD\u200D\u0AB7 \u0A9F\u0ACD\u0AB0\u0AC7\u0AA1\u0AB0\u0ACD\u0AB8");
            const QString plain =
                QString::fromUtf8("\u0A95\u0ACD\u0AB7 \u0A9F\u0ACD\u0AB0\u0AC7\u0AA1\u0AB0\u0ACD\u0AB8");
            row("a joiner on both sides") << joined << joined << true;
            row("a joiner stored, none typed") << joined << plain << true;
            row("none stored, a joiner typed") << plain << joined << true;
            row("a non-joiner stored") << QString::fromUtf8("\u0915\u094D\u200C\u0937")
                                       << QString::fromUtf8("\u0915\u094D\u0937") << true;
            // Leaving out the marks still leaves a blank at each end, so the marks must go and the
            // ends be trimmed as well.
            row("marks around and between")
                << QString::fromUtf8("\u200F RAM\u200B TRADERS \uFEFF") << QStringLiteral("ram traders") << true;
            row("another letter") << joined << QString::fromUtf8("\u0A95\u0ACD\u200D\u0AB8") << false;
            row("more letters") << QStringLiteral("RAMESH TRADERS") << QStringLiteral("RAM TRADERS") << false;
            // Blanks are only ignored at the ends. Two between the words are not the same as one.
            row("a blank between") << QStringLiteral("RAM  TRADERS") << QStringLiteral("RAM TRADERS") << false;
            row("an accented letter") << QString::fromUtf8("\u00C9COLE") << QString::fromUtf8("\u00E9cole") << true;
            row("a Greek final sigma") << QString::fromUtf8("\u039F\u03A3") << QString::fromUtf8("\u03BF\u03C2")
                                       << true;
            // The long s becomes S only when turned to upper case, the Kelvin sign below becomes k
            // only when turned to lower case. A comparison that goes one way only would miss one
            // of them.
            row("the long s") << QString::fromUtf8("\u017FAND") << QStringLiteral("SAND") << true;
            row("the Kelvin sign") << QString::fromUtf8("\u212AUMAR") << QStringLiteral("kumar") << true;
            row("a percent sign") << QStringLiteral("50% DUST") << QStringLiteral("50% dust") << true;
            // As an unescaped LIKE pattern the typed "50% DUST" would find this stored name; the
            // percent sign must stand for itself. The underscore two rows down is the same case
            // for a single character.
            row("a percent sign read as it is") << QStringLiteral("50X DUST") << QStringLiteral("50% DUST") << false;
            row("an underscore and a backslash") << QStringLiteral("A_B\\C") << QStringLiteral("a_b\\c") << true;
            row("an underscore read as it is") << QStringLiteral("AXB") << QStringLiteral("A_B") << false;
            row("a blank after") << QStringLiteral("RAM TRADERS ") << QStringLiteral("ram traders") << true;
            row("a no-break space before") << QString::fromUtf8("\u00A0RAM") << QStringLiteral("RAM") << true;
            // U+E0041 lies beyond U+FFFF and takes two UTF-16 units in a QString, which must be
            // dropped together.
            row("a tag character") << QString::fromUtf8("RAM\U000E0041") << QStringLiteral("RAM") << true;
            // Both names come to nothing once the joiner and the blank are gone, yet a blank typed
            // name must find no row.
            row("a blank name") << QString::fromUtf8("\u200D") << QStringLiteral(" ") << false;
            // One name written another way: a letter as one code point or as
            // its letter and mark, a space that does not break.
            const QString josePrecomposed = QString::fromUtf8("JOS\u00C9 TRADERS");
            const QString joseApart = QString::fromUtf8("JOSE\u0301 TRADERS");
            row("an accent precomposed, then apart") << josePrecomposed << joseApart << true;
            row("an accent apart, then precomposed") << joseApart << josePrecomposed << true;
            row("an accent apart in the other case") << joseApart << QString::fromUtf8("jos\u00E9 traders") << true;
            // U+095B stands for U+091C followed by the nukta U+093C. Unicode's composed form keeps
            // these two apart, so composing alone never yields the single letter; both spellings
            // have to be brought to one form.
            const QString nuktaLetter =
                QString::fromUtf8("\u095B\u0932\u093E \u091F\u094D\u0930\u0947\u0921\u0930\u094D\u0938");
            const QString nuktaApart =
                QString::fromUtf8("\u091C\u093C\u0932\u093E \u091F\u094D\u0930\u0947\u0921\u0930\u094D\u0938");
            row("a nukta letter, then its letter and nukta") << nuktaLetter << nuktaApart << true;
            row("a letter and nukta, then the nukta letter") << nuktaApart << nuktaLetter << true;
            row("a no-break space between")
                << QStringLiteral("RAM TRADERS") << QString::fromUtf8("RAM\u00A0TRADERS") << true;
            row("a no-break space stored")
                << QString::fromUtf8("RAM\u00A0TRADERS") << QStringLiteral("ram traders") << true;
            row("a figure space and an ideographic space")
                << QString::fromUtf8("RAM\u2007TRADERS\u3000CO") << QStringLiteral("RAM TRADERS CO") << true;
            // Two syllables against four letters: U+AC00 is U+1100 with U+1161. Names of different
            // stored length can thus be one name.
            row("a Korean syllable and its letters")
                << QString::fromUtf8("\uAC00\uB098") << QString::fromUtf8("\u1100\u1161\u1102\u1161") << true;
            // Names that differ in what a reader sees stay apart, however
            // each is written.
            row("a nukta letter and the bare letter")
                << nuktaLetter
                << QString::fromUtf8("\u091C\u0932\u093E \u091F\u094D\u0930\u0947\u0921\u0930\u094D\u0938") << false;
            // left(4) takes the first word: letter, nukta, letter and vowel sign. The stored name
            // is that word without its nukta, which must not be passed over like a joiner.
            row("the bare letter and a nukta apart")
                << QString::fromUtf8("\u091C\u0932\u093E") << nuktaApart.left(4) << false;
            row("the i and ii vowel signs") << QString::fromUtf8("\u0930\u093F\u0935\u093E")
                                            << QString::fromUtf8("\u0930\u0940\u0935\u093E") << false;
            // These differ only in a combining mark, so ignoring marks of that kind altogether
            // would wrongly make them one name.
            row("anusvara and chandrabindu") << QString::fromUtf8("\u0917\u0902\u0917\u093E")
                                             << QString::fromUtf8("\u0917\u0901\u0917\u093E") << false;
            row("Devanagari and Gujarati")
                << QString::fromUtf8("\u0915\u092E\u0932") << QString::fromUtf8("\u0A95\u0AAE\u0AB3") << false;
            row("RENE and RENE with an accent") << QStringLiteral("RENE") << QString::fromUtf8("REN\u00C9") << false;
            // The stored text contains the typed one letter for letter and has only the accent
            // more, so finding the letters is not enough.
            row("RENE with the accent apart and RENE")
                << QString::fromUtf8("RENE\u0301") << QStringLiteral("RENE") << false;
            // The first comes apart as E, U+0302, U+0323 and the second as E, U+0323, U+0302.
            // Canonical ordering puts the mark below before the one above, which makes them equal.
            row("two marks on one letter, in either order")
                << QString::fromUtf8("R\u00CA\u0323") << QString::fromUtf8("RE\u0323\u0302") << true;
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
        // The stored name sits between two others, so key 2 shows that the right row was found. It
        // is bound as a value, which keeps its percent signs and backslashes as they are.
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tstNames (Id, Name) VALUES (1, 'OTHER'), (2, ?), (3, 'ANOTHER')"),
                       {stored}));
        // A blank typed name is left out here and checked through the search alone.
        if (!typed.trimmed().isEmpty())
            QCOMPARE(SameName(stored, typed), same);
        bool ok = false;
        QVariant key;
        // No row has Id 0, so this condition leaves nothing out. A false result can also come from
        // a failed query, which is why ok is checked before found is compared.
        const bool found = FindSameName(c, QStringLiteral("tstNames"), QStringLiteral("Name"), typed,
                                        SqlCond(QStringLiteral("Id <> ?"), {0}), &ok, QStringLiteral("Id"), &key);
        QVERIFY2(ok, qPrintable(c.errorText()));
        QCOMPARE(found, same);
        if (same)
            QCOMPARE(key.toInt(), 2);
        // The row itself left out is found nowhere.
        QVERIFY(!FindSameName(c, QStringLiteral("tstNames"), QStringLiteral("Name"), typed,
                              SqlCond(QStringLiteral("Id <> ?"), {2}), &ok));
        // Makes sure the name was missed because its row was left out and not because the query
        // failed.
        QVERIFY(ok);
    }

    // The rows read for a name: those that may read as it (its own length
    // holding its letters, or longer holding a mark or a blank at an end),
    // never every name that holds its letters.
    void fewRowsRead_data() { QO_ENGINE_DATA(); }
    void fewRowsRead()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tstNames (Id INTEGER, Name VARCHAR(100))")));
        // The rows that must be read. Without case, the joiner and the blanks at the ends, each of
        // them is "ram".
        const QStringList own = {"ram", QString::fromUtf8("R\u200DAM"), "RAM ", QString::fromUtf8("\u00A0RAM")};
        // The rows that must not be read. Apart from "RIM" and the Gujarati name they hold R, A
        // and M in this order, so a pattern with a wildcard between the letters would read them.
        const QStringList others = {"RAMESH TRADERS",
                                    "SHREE RAM",
                                    "R A M",
                                    "PARAM",
                                    "RAMA",
                                    "RIM",
                                    QString::fromUtf8("RA\u0302M"),
                                    QString::fromUtf8("RAM\u00C9SH"),
                                    QString::fromUtf8("\u0AB0\u0ABE\u0AAE")};
        // Names holding the letters that may be read or not: a mark in a
        // longer one, an accented letter.
        const QStringList either = {QString::fromUtf8("ROAD\u200DMART"), QString::fromUtf8("R\u00C2M")};
        // The expected names come first and so get the lowest Ids; reading in Id order returns
        // them in the order of own.
        const QStringList names = own + others + either;
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO tstNames (Id, Name) VALUES (?, ?)"), {i + 1, names[i]}));
        // The condition is run by itself, without FindSameName, to see which rows it lets through
        // before any comparison of the names.
        const SqlCond cond = SameNameCandidates(c.dialect(), QStringLiteral("Name"), QStringLiteral("Ram"));
        QStringList read;
        QVERIFY(
            c.forEachRow(QStringLiteral("SELECT Name FROM tstNames WHERE ") + cond.sql + QStringLiteral(" ORDER BY Id"),
                         cond.values, [&](const QSqlQuery& q) {
                             read << q.value(0).toString();
                             return true;
                         }));
        // Either outcome is allowed for these two, so they are taken out if they were read.
        for (const QString& e : either)
            read.removeAll(e);
        // Equal lists mean that no expected name is missing and none of the others was read.
        QCOMPARE(read, own);
    }
};

QTEST_MAIN(tst_SameNames)
#include "tst_same_names.moc"
