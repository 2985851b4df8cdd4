// The connection and the dialect on both engines: bound values, transactions,
// case-insensitive compares, numeric casts of text, reserved names, errors,
// a server connection that could not be made.
#include "TestDb.h"
#include "platform/Connection.h"
#include "platform/ConnectionLoss.h"
#include "platform/FileBusy.h"
#include "platform/RowWriter.h"
#include "platform/SettingWrites.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Runs a database connection and its SQL dialect through real statements and checks what comes
// back. Slots with a _data partner run once per data row, most of them on a database of the row's
// engine, so an expectation written once has to hold on each engine it is run for. Many slots
// begin with makeScratch, whose four-column table later field counts rely on. A second connection
// to the same database plays another station, and the order of its writes, commits and reads
// against the first one's is what those slots prove. The last slots check the wording of failed
// connections, mostly from typed reasons that need no server.
class tst_Connection : public QObject {
    Q_OBJECT

private:
    // The column types and the quoting of the reserved name Index come from the dialect, so one
    // CREATE TABLE serves both engines. The table has exactly four columns (Id, Name, Code,
    // Index); slots that compare field counts with 4, or with 5 after a column is added, depend on
    // that. A failed QVERIFY2 here marks the test failed but returns only from this helper, not
    // from the slot that called it.
    static void makeScratch(Connection& c)
    {
        const Dialect& d = c.dialect();
        QVERIFY2(c.exec(QStringLiteral("CREATE TABLE Scratch (Id INTEGER PRIMARY KEY, Name %1, Code %2, %3 INTEGER)")
                            .arg(d.typeName(ColType::Text, 60), d.typeName(ColType::Text, 10),
                                 d.ident(QStringLiteral("Index")))),
                 qPrintable(c.errorText()));
    }

private slots:
    // A setting's write put off while this program's work holds the file
    // goes with its connection (a change of company or year frees it): the
    // next look at the writes put off finds nothing of it.
    void settingWritePutOffGoesWithItsConnection()
    {
        QTemporaryDir dir;
        ConnectionParams p;
        p.database = dir.filePath(QStringLiteral("settings.db"));
        // Counts the runs of the setting's write. It is declared before the connection, so the
        // callback's reference to it stays valid for as long as the connection lives, and it must
        // still be 0 at the end.
        int made = 0;
        // Its value is not used: its address is the mark that pairs fileWriteBegins with
        // fileWriteEnds.
        const int work = 0;
        auto cn = std::make_unique<Connection>();
        QVERIFY(cn->open(p));
        // The file has to be marked as held before writeSetting is called, otherwise the setting
        // would have no reason to be put off and the count of 1 below would not be reached.
        platform::fileWriteBegins(QFileInfo(p.database).absoluteFilePath(), &work, QStringLiteral("a report"));
        // writeSetting returns true here although the callback has not run: a write that was put
        // off counts as accepted, not as failed.
        QVERIFY(platform::writeSetting(*cn, [&made](Connection&) {
            ++made;
            return true;
        }));
        QCOMPARE(platform::settingWritesPutOff(), 1);
        // The connection goes while the file is still held. Were the file freed first, the write
        // put off could run on the living connection, and the test would no longer show that it
        // leaves with it.
        cn.reset();
        QCOMPARE(platform::settingWritesPutOff(), 0);
        // Freeing the file removes the reason for waiting, so a write wrongly kept would now get
        // its chance during the wait below and raise the counter.
        platform::fileWriteEnds(&work);
        // At one look every 100 ms, 300 ms gives room for about three looks. The wait also runs
        // the event loop, without which a timer could not fire at all.
        QTest::qWait(300); // the writes put off are looked at every 100 ms
        QCOMPARE(made, 0);
    }

    void dialect_data() { QO_ENGINE_DATA(); }
    // Each dialect fragment is placed in a real query over three rows, so what counts is the row
    // or number the engine returns and not the SQL text, which may differ between engines.
    void dialect()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        // Index is a reserved word, so it has to pass through ident() in the insert and in the
        // later select just as it did when the table was made.
        const QString ins = QStringLiteral("INSERT INTO Scratch (Id, Name, Code, %1) VALUES (?, ?, ?, ?)")
                                .arg(c.dialect().ident(QStringLiteral("Index")));
        // The three codes cover the cases of numCast: zeros before the digits (0045), no digits at
        // all (abc), and blanks before with a letter after (12x).
        QVERIFY(c.exec(ins, {1, QStringLiteral("Abc Ltd"), QStringLiteral("0045"), 7}));
        QVERIFY(c.exec(ins, {2, QStringLiteral("xyz traders"), QStringLiteral("abc"), 8}));
        QVERIFY(c.exec(ins, {3, QStringLiteral("Third"), QStringLiteral("  12x"), 9}));

        // case-insensitive equality and LIKE
        QCOMPARE(c.scalar(QStringLiteral("SELECT Id FROM Scratch WHERE ") + c.dialect().ciEquals(QStringLiteral("Name")),
                          {QStringLiteral("ABC LTD")}).toInt(), 1);
        // The pattern is in capitals and the stored name in small letters, so row 2 is found only
        // if ciLike sets case aside on both engines.
        QCOMPARE(c.scalar(QStringLiteral("SELECT Id FROM Scratch WHERE ") + c.dialect().ciLike(QStringLiteral("Name")),
                          {QStringLiteral("XYZ%")}).toInt(), 2);
        // numeric value of a text column: leading number, 0 otherwise
        const QString cast = c.dialect().numCast(QStringLiteral("Code"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM Scratch WHERE Id = 1").arg(cast)).toLongLong(), 45LL);
        QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM Scratch WHERE Id = 2").arg(cast)).toLongLong(), 0LL);
        QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM Scratch WHERE Id = 3").arg(cast)).toLongLong(), 12LL);
        // The greatest is taken over the numbers 45, 0 and 12, giving 45. Compared as text, abc
        // would come out on top, so this shows that the cast yields a number also inside an
        // aggregate.
        QCOMPARE(c.scalar(QStringLiteral("SELECT MAX(%1) FROM Scratch").arg(cast)).toLongLong(), 45LL);
        // LIMIT and the reserved column name
        QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM Scratch ORDER BY Id DESC").arg(c.dialect().ident(QStringLiteral("Index")))
                              + c.dialect().limit(1));
        // Descending order puts Id 3 first, whose Index is 9. The second next() must fail, because
        // without a working limit the rows of Id 2 and Id 1 would follow.
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 9);
        QVERIFY(!q.next());
    }

    // The pattern that tells a number above 0 takes the rows numCast(...) > 0
    // takes, whatever the text: blanks, signs, zeros before the digits, more
    // digits than a whole number holds, letters after or before them, none
    // at all.
    void numAboveZeroIsNumCastAboveZero_data() { QO_ENGINE_DATA(); }
    // Two conditions are run over the same rows and must pick the same Ids. Agreement alone would
    // let both be wrong in the same way, so fixed lists of positions are checked as well.
    void numAboveZeroIsNumCastAboveZero()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        QVERIFY2(c.exec(QStringLiteral("CREATE TABLE Passes (Id INTEGER PRIMARY KEY, PassNo %1)")
                            .arg(c.dialect().typeName(ColType::Text, 30))),
                 qPrintable(c.errorText()));
        // The position in this list becomes the row's Id, and the two number lists below refer to
        // it: 7 is -3, 10 is 12abc, 15 is a null. A new text belongs at the end, since one put in
        // between shifts the positions after it.
        const QVariantList texts{QStringLiteral("1"),
                                 QStringLiteral("0"),
                                 QStringLiteral("000"),
                                 QStringLiteral("007"),
                                 QStringLiteral("  12"),
                                 QStringLiteral("\t5"),
                                 QStringLiteral("+3"),
                                 QStringLiteral("-3"),
                                 QStringLiteral("-0"),
                                 QStringLiteral("+ 3"),
                                 QStringLiteral("12abc"),
                                 QStringLiteral("45/2"),
                                 QStringLiteral("C123"),
                                 QStringLiteral("abc"),
                                 QString(""),
                                 QVariant(),
                                 QStringLiteral("000000000000000001"),
                                 QStringLiteral("0000000000000000001"),
                                 QStringLiteral("99999999999999999999"),
                                 QStringLiteral("1.5"),
                                 QStringLiteral("0.5")};
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO Passes (Id, PassNo) VALUES (?, ?)"), {i, texts.at(i)}));
        const Dialect& d = c.dialect();
        // Returns the Ids a condition lets through, in Id order, so two results can be compared as
        // lists. The reader returns true to ask for the next row.
        const auto ids = [&](const QString& condition) {
            QList<int> out;
            c.forEachRow(QStringLiteral("SELECT Id FROM Passes WHERE %1 ORDER BY Id").arg(condition), {},
                         [&](const QSqlQuery& q) {
                             out << q.value(0).toInt();
                             return true;
                         });
            return out;
        };
        // The numCast condition is the yardstick: numAboveZero is compared with what the engine
        // itself selects here, before either is held against the expected positions.
        const QList<int> above = ids(d.numCast(QStringLiteral("PassNo")) + QStringLiteral(" > 0"));
        QCOMPARE(ids(d.numAboveZero(QStringLiteral("PassNo"))), above);
        // The numbers that begin with a whole number above 0 are among them.
        for (int i : {0, 3, 4, 5, 6, 10, 11, 16, 17, 18, 19})
            QVERIFY2(above.contains(i), qPrintable(texts.at(i).toString()));
        // Together the two lists name every position but 9, the plus sign parted from its digit by
        // a blank. For that text the two conditions only have to agree with each other. Position
        // 20, 0.5, is not above 0 because its leading whole number is 0, while 1.5 at position 19
        // counts as 1.
        for (int i : {1, 2, 7, 8, 12, 13, 14, 15, 20})
            QVERIFY2(!above.contains(i), qPrintable(texts.at(i).toString()));
    }

    void hostileTextIsPlainData_data() { QO_ENGINE_DATA(); }
    // Names holding quotes, a semicolon, a comment mark and a backslash are passed as bound
    // values, so they must be stored and searched as they are and not read as SQL.
    void hostileTextIsPlainData()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        const QStringList names = {QStringLiteral("O'Brien & Sons"), QStringLiteral("x'; DROP TABLE Scratch; --"),
                                   QStringLiteral("\"quoted\" \\ back")};
        int id = 1;
        for (const QString& n : names)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (?, ?)"), {id++, n}));
        // If the second name had been run as a statement, the table would be gone by now.
        QCOMPARE(c.hasTable(QStringLiteral("Scratch")), std::optional<bool>(true));
        // Each name is searched by itself and then compared exactly, which shows that a quote or
        // backslash was neither doubled nor dropped on the way in or out.
        for (const QString& n : names)
            QCOMPARE(c.scalar(QStringLiteral("SELECT Name FROM Scratch WHERE ") + c.dialect().ciEquals(QStringLiteral("Name")), {n})
                         .toString(),
                     n);
    }

    // A server-side cursor (PostgreSQL): its values bound as parameters,
    // whatever they hold; a '?' inside quotes is text; its rows
    // are those of the same query run plainly, read a batch at a time.
    void cursorBindsValues()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster");
        // The engine is named directly instead of coming from a data row, because the slot uses
        // FETCH and IS DISTINCT FROM as PostgreSQL writes them.
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE Scratch (Id INTEGER, Name VARCHAR(60), Day DATE, Qty NUMERIC(18,3))")));
        // Row 4 has a null day and row 2 a null quantity, so nulls travel both as stored values
        // and through the comparison of the two ways of reading.
        const QList<QVariantList> rows = {
            {1, QStringLiteral("x'; DROP TABLE Scratch; --"), QDate(2024, 4, 1), 1.5},
            {2, QStringLiteral("what?"), QDate(2024, 4, 2), QVariant()},
            {3, QStringLiteral("O'Brien"), QDate(2025, 3, 31), 20.25},
            {4, QString(), QVariant(), 7},
        };
        for (const QVariantList& r : rows)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name, Day, Qty) VALUES (?, ?, ?, ?)"), r));
        // Row 4 meets Id = ? but is dropped at the end: its day is null, and null IS DISTINCT FROM
        // null is false. The quoted '?' in the select list must stay text; counted as a
        // placeholder, it would shift the values after it by one. The quoted "day" names the Day
        // column, since PostgreSQL folds unquoted names to small letters.
        const QString sql = QStringLiteral(
            "SELECT Id, Name, Day, Qty, '?' AS Mark FROM Scratch "
            "WHERE (Name = ? OR Name LIKE ? OR Day = ? OR Id = ? OR Qty = ?) AND \"day\" IS DISTINCT FROM ? ORDER BY Id");
        // Six values stand for the six placeholders of the WHERE clause, in order. The pattern
        // holds two quote marks, and as a bound value it keeps both, so it does not match O'Brien;
        // that row comes in by its quantity. The last value is a null that still carries the date
        // type.
        const QVariantList values = {QStringLiteral("x'; DROP TABLE Scratch; --"), QStringLiteral("O''%"),
                                     QDate(2024, 4, 2), 4, 20.25, QVariant(QMetaType(QMetaType::QDate))};
        // Reads the query either plainly or through the cursor and turns each row into one line of
        // five joined cells. A failure adds the error text to the lines, so it shows up in the
        // comparison instead of passing for a short result.
        const auto readAll = [&](bool cursor) {
            QStringList out;
            const auto take = [&](const QSqlQuery& q) {
                QStringList cells;
                for (int f = 0; f < 5; ++f)
                    cells << q.value(f).toString();
                out << cells.join(QLatin1Char('|'));
                return true;
            };
            if (!cursor) {
                if (!c.forEachRow(sql, values, take))
                    out << c.errorText();
                return out;
            }
            // In PostgreSQL a cursor declared without HOLD lives only inside a transaction, so
            // BeginTrans has to come before openCursor and the fetches have to follow before the
            // transaction ends.
            if (!c.BeginTrans() || !c.openCursor(QStringLiteral("qo_test"), sql, values))
                return QStringList{c.errorText()};
            // The loop ends when a fetch adds nothing. Starting from -1 makes the first fetch
            // happen while the list is still empty. With three matching rows it runs four times:
            // three fetches bring one row each and the fourth brings none.
            for (int before = -1; before != int(out.size());) {
                before = int(out.size());
                if (!c.forEachRow(QStringLiteral("FETCH FORWARD 1 FROM qo_test"), {}, take))
                    out << c.errorText();
            }
            // Ending the transaction also closes the cursor. Nothing was written in it, so a
            // rollback loses nothing.
            c.RollbackTrans();
            return out;
        };
        const QStringList plain = readAll(false);
        QCOMPARE(plain.size(), 3); // 1 by its name, 2 by its day, 3 by its quantity, not 4 (no day)
        // The plain result was checked for its size first; otherwise two empty lists would count
        // as equal here.
        QCOMPARE(readAll(true), plain);
        QCOMPARE(c.hasTable(QStringLiteral("Scratch")), std::optional<bool>(true));
    }

    void rollbackLeavesNothing_data() { QO_ENGINE_DATA(); }
    // Three ways out of a transaction are taken in turn: a guard that is left without commit, an
    // explicit rollback, and a commit. The row count after each one tells what stayed.
    void rollbackLeavesNothing()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        {
            // The guard stands in a block of its own so that its destructor has run before the
            // checks that follow the block.
            TransactionGuard tr(c);
            QVERIFY(tr.ok());
            QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (1, 'a')")));
            // a duplicate key fails inside the transaction
            QVERIFY(!c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (1, 'b')")));
            // Text and code are read right after the refused insert, before another statement on
            // this connection can replace them.
            QVERIFY(!c.errorText().isEmpty());
            QVERIFY(!c.errorCode().isEmpty());
            // the guard goes out of scope without commit
        }
        QVERIFY(!c.inTransaction());
        // The first insert had succeeded before the duplicate failed, so a count of 0 shows that
        // the guard took back the good row too. On PostgreSQL the failed statement also blocks the
        // transaction until it is rolled back, so this SELECT needs the rollback to have happened.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 0);

        QVERIFY(c.BeginTrans());
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (2, 'c')")));
        QVERIFY(c.RollbackTrans());
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 0);

        // The counterpart of the two rollbacks: the same steps ended by CommitTrans must leave
        // exactly one row, which shows that the zeros before came from rolling back.
        QVERIFY(c.BeginTrans());
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (3, 'd')")));
        QVERIFY(c.CommitTrans());
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 1);
    }

    void secondStationSeesCommittedRowsOnly_data() { QO_ENGINE_DATA(); }
    // One station writes inside an open transaction while another counts the rows: 0 before the
    // commit and 1 after it.
    void secondStationSeesCommittedRowsOnly()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        // Opened after makeScratch, so the table is already there for the second station.
        auto other = db.openSecond();
        QVERIFY(other->isOpen());
        QVERIFY(c.BeginTrans());
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (1, 'a')")));
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 0);
        QVERIFY(c.CommitTrans());
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 1);
    }

    // Statements run again and again are prepared once per connection: the
    // same query inside its own rows, a column another station adds, and a
    // write of another station between two runs are all seen rightly.
    void keptStatements_data() { QO_ENGINE_DATA(); }
    // Covers what could go wrong with reusing a prepared statement: a nested run of the same text,
    // a result whose columns have changed, and a read position left open between runs.
    void keptStatements()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        const QString ins = QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (?, ?)");
        // The counter belongs to the connection and may already have moved, so the test looks at
        // the difference.
        const quint64 before = c.keptStatementReuses();
        for (int i = 1; i <= 5; ++i)
            QVERIFY(c.exec(ins, {i, QStringLiteral("n%1").arg(i)}));
        // Five runs of one text: the first prepares it and the other four reuse it.
        QCOMPARE(c.keptStatementReuses() - before, quint64(4));

        // The same query inside its own rows.
        {
            // With the limit 2 the outer query stands on n1, where the inner one gives n1, and
            // then on n2, where it gives n1 and n2. If both shared a single running statement, the
            // inner run would reset the outer one and rows would be lost or repeated.
            const QString sel = QStringLiteral("SELECT Id, Name FROM Scratch WHERE Id <= ? ORDER BY Id");
            QStringList pairs;
            QVERIFY(c.forEachRow(sel, {2}, [&](const QSqlQuery& q) {
                const QString outer = q.value(1).toString();
                return c.forEachRow(sel, {q.value(0).toInt()}, [&](const QSqlQuery& inner) {
                    pairs << outer + inner.value(1).toString();
                    return true;
                });
            }));
            QCOMPARE(pairs, QStringList({"n1n1", "n2n1", "n2n2"}));
        }

        auto other = db.openSecond();
        QVERIFY(other->isOpen());
        const QString star = QStringLiteral("SELECT * FROM Scratch WHERE Id = ?");
        QSqlRecord fields;
        // The reader does nothing with the row; the call is there to have the statement prepared
        // and to fill the record with the four fields the table has now.
        QVERIFY(c.forEachRow(star, {1}, [](const QSqlQuery&) { return true; }, &fields));
        QCOMPARE(fields.count(), 4);
        QVERIFY2(other->exec(QStringLiteral("ALTER TABLE Scratch ADD Extra INTEGER")), qPrintable(other->errorText()));
        // The text is the same as before the column was added. Reusing the old preparation
        // unchanged would report four fields, or fail where the engine refuses a kept statement
        // whose columns have changed.
        QVERIFY2(c.forEachRow(star, {1}, [](const QSqlQuery&) { return true; }, &fields), qPrintable(c.errorText()));
        QCOMPARE(fields.count(), 5);

        // A kept query holds nothing between its runs: the other station
        // writes, and this one then takes the write lock and sees the row.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch WHERE Id > ?"), {0}).toInt(), 5);
        QVERIFY(other->exec(ins, {6, QStringLiteral("n6")}));
        QVERIFY(c.BeginTrans());
        // The same kept count gave 5 a moment ago. Getting 6 inside the new transaction shows that
        // it reads afresh and sees the other station's row before this station writes its own.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch WHERE Id > ?"), {0}).toInt(), 6);
        QVERIFY(c.exec(ins, {7, QStringLiteral("n7")}));
        QVERIFY(c.CommitTrans());
        // Five rows from the loop, one from the other station and one from this station's
        // transaction.
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 7);
    }

    // A save's insert that hands back the row it wrote stays prepared from
    // one save to the next (the saves are transactions); on SQLite a column
    // another station adds between two saves is in the row the next one
    // hands back.
    void everyColumnInsertKept_data() { QO_ENGINE_DATA(); }
    // Saves run through one RowWriter while another station adds and then drops a column. Each
    // save must hand back the row as the table now is, and no save may be stored twice or lost.
    void everyColumnInsertKept()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        // Made once, before the table changes, and used for all the saves, so nothing in it may
        // rely on the columns it first met.
        const RowWriter writer(c, QStringLiteral("Scratch"));
        // Runs one save as a transaction of its own and returns the new key, or 0 when the
        // beginning, the insert or the commit fails. Comparing the result with the expected key
        // therefore checks all three steps at once.
        auto save = [&](const QString& name, QSqlRecord* stored) {
            if (!c.BeginTrans())
                return 0;
            bool ok = false;
            const int id = writer.insertNextKey(QStringLiteral("Id"), RowValues().add(QStringLiteral("Name"), name), &ok,
                                                stored);
            // Rolled back before returning, so that a failed save leaves no open transaction in
            // the way of the next one.
            if (!ok || id <= 0) {
                c.RollbackTrans();
                return 0;
            }
            return c.CommitTrans() ? id : 0;
        };
        QSqlRecord stored;
        QCOMPARE(save(QStringLiteral("first"), &stored), 1);
        // Taken after the first save, which had to prepare the insert. The three saves that follow
        // should each reuse it; the check is for at least 3 because the counter covers the whole
        // connection and other statements may be counted too.
        const quint64 before = c.keptStatementReuses();
        for (int i = 2; i <= 4; ++i) {
            QCOMPARE(save(QStringLiteral("n%1").arg(i), &stored), i);
            QCOMPARE(stored.value(QStringLiteral("Name")).toString(), QStringLiteral("n%1").arg(i));
        }
        QVERIFY2(c.keptStatementReuses() - before >= 3, "the insert was prepared again for every save");
        QCOMPARE(stored.count(), 4);

        // The other station adds a column while this one keeps its save
        // prepared: SQLite prepares it again as it runs (the connection must
        // have made room for the new column first); PostgreSQL refuses the
        // kept one, which is prepared again and run once more within the
        // same save.
        auto other = db.openSecond();
        QVERIFY(other->isOpen());
        // The saves give no value for Extra, so the 7 can only be filled in by the database.
        // Finding it in the record proves that the record is the row as stored, not an echo of the
        // values sent.
        QVERIFY2(other->exec(QStringLiteral("ALTER TABLE Scratch ADD Extra INTEGER DEFAULT 7")),
                 qPrintable(other->errorText()));
        // Four saves went before, so the next key is 5. Another number would mean that a run was
        // lost or repeated while the insert was prepared again.
        QVERIFY2(save(QStringLiteral("after"), &stored) == 5, qPrintable(c.errorText()));
        QCOMPARE(stored.count(), 5);
        QCOMPARE(stored.value(QStringLiteral("Name")).toString(), QStringLiteral("after"));
        QCOMPARE(stored.value(QStringLiteral("Extra")).toInt(), 7);
        // A second save after the change checks that the insert is still usable once it has been
        // prepared for five columns.
        QCOMPARE(save(QStringLiteral("again"), &stored), 6);
        QCOMPARE(stored.count(), 5);
        // Both saves are in the table once each, as the other station reads it.
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch WHERE Id >= ?"), {5}).toInt(), 2);
        QCOMPARE(other->scalar(QStringLiteral("SELECT Name FROM Scratch WHERE Id = ?"), {5}).toString(),
                 QStringLiteral("after"));
        // Six saves, six rows: the insert run once more after a refusal did not leave a second
        // row.
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 6);

        // A column dropped by the other station while a save's transaction
        // has already written another row: the kept insert still succeeds and
        // the earlier write stands.
        QVERIFY2(other->exec(QStringLiteral("ALTER TABLE Scratch DROP COLUMN Extra")), qPrintable(other->errorText()));
        // Row 7 is written first by a plain insert in the same transaction. If the refused insert
        // were dealt with by rolling back the whole transaction, this row would vanish. The key
        // that follows is 8, because the row not yet committed already counts for this connection.
        QVERIFY(c.BeginTrans());
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (?, ?)"), {7, QStringLiteral("plain")}));
        bool ok = false;
        QCOMPARE(writer.insertNextKey(QStringLiteral("Id"), RowValues().add(QStringLiteral("Name"), QStringLiteral("last")),
                                      &ok, &stored),
                 8);
        QVERIFY2(ok, qPrintable(c.errorText()));
        QVERIFY(c.CommitTrans());
        QCOMPARE(stored.count(), 4);
        // Counted from the other station, so both rows are known to be committed and not just
        // visible to their writer.
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch WHERE Id IN (?, ?)"), {7, 8}).toInt(), 2);
    }

    // A value holding a control character never reaches the database; the
    // message says what is wrong. Tab and line breaks are text.
    void controlCharactersRefused_data() { QO_ENGINE_DATA(); }
    // The refusal is checked for a value being written and for one being searched by, and then the
    // characters that are allowed are shown to pass unchanged.
    void controlCharactersRefused()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        const QString ins = QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (?, ?)");
        // Each text is paired with the words the message must use for its character: NUL by name
        // and the others by their decimal code.
        const struct {
            QString text;
            const char* named;
        } refused[] = {
            {QStringLiteral("RAM") + QChar(0) + QStringLiteral("TRADERS"), "(NUL)"},
            {QStringLiteral("A") + QChar(1) + QStringLiteral("B"), "(code 1)"},
            {QStringLiteral("A") + QChar(27) + QStringLiteral("[2J"), "(code 27)"},
            {QStringLiteral("A") + QChar(127), "(code 127)"},
        };
        int id = 1;
        for (const auto& r : refused) {
            QVERIFY(!c.exec(ins, {id++, r.text}));
            QVERIFY2(c.errorText().contains(QLatin1String("control character ") + QLatin1String(r.named)),
                     qPrintable(c.errorText()));
            // The message names the character but must not contain it: a NUL inside the text could
            // cut it short wherever it is handled as a C string.
            QVERIFY(!c.errorText().contains(QChar(0)));
            // The search gives no valid value, and the error text checked after it is that of this
            // call, so a bound value in a SELECT is refused like one in an INSERT.
            QVERIFY(!c.scalar(QStringLiteral("SELECT Id FROM Scratch WHERE Name = ?"), {r.text}).isValid());
            QVERIFY(c.errorText().contains(QLatin1String("control character")));
        }
        // The four refused inserts used the Ids 1 to 4, and none of them left a row.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 0);
        // Carriage return, line feed and tab have codes below 32 as well, so a rule that refused
        // that whole range would fail here. The text must come back exactly as it went in.
        const QString lines = QStringLiteral("line one\r\nline two\tend");
        QVERIFY2(c.exec(ins, {9, lines}), qPrintable(c.errorText()));
        QCOMPARE(c.scalar(QStringLiteral("SELECT Name FROM Scratch WHERE Id = 9")).toString(), lines);
    }

    // A list read row by row whose reader runs another statement on the
    // same connection (a change handler looking something up, a write, a
    // transaction) still gets every row, and the row it is on keeps its
    // values; on both engines, through forEachRow and through query().
    void statementsInsideARead_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("inside");
        // SQLite is always among the engines; PostgreSQL joins only when a cluster is at hand, so
        // the rows number 6 or 12.
        QList<int> engines{int(qotest::Engine::SQLite)};
        if (qotest::pgAvailable())
            engines << int(qotest::Engine::PostgreSQL);
        // Each engine is crossed with six kinds of inner statement, and the name of the row tells
        // which pairing failed. The kinds are plain words that the test compares, so a new one
        // needs its own branch there; without it the prepared branch would run.
        for (int e : engines)
            for (const char* inside : {"scalar", "forEachRow", "query", "write", "transaction", "prepared"})
                QTest::addRow("%s %s", qPrintable(qotest::engineName(qotest::Engine(e))), inside) << e << inside;
    }
    void statementsInsideARead()
    {
        QO_ENGINE_DB(db);
        QFETCH(QString, inside);
        Connection& c = db.main();
        makeScratch(c);
        // Ids and names run in step (3 has n3), so a row that lost its values, or took them from
        // the inner statement, shows at once.
        for (int i = 1; i <= 6; ++i)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name, Code) VALUES (?, ?, '')"),
                           {i, QStringLiteral("n%1").arg(i)}));
        // Runs the inner statement for the row the outer read is on and tells whether it gave the
        // right result. It uses the same connection on purpose; a second one would not disturb the
        // outer read.
        auto other = [&](int id) {
            const QString one = QStringLiteral("SELECT Name FROM Scratch WHERE Id = ?");
            if (inside == QLatin1String("scalar"))
                return c.scalar(one, {id}).toString() == QStringLiteral("n%1").arg(id);
            if (inside == QLatin1String("forEachRow")) {
                // Ids are 1 to 6 without gaps, so the inner read must see as many rows as the Id
                // itself: 4 rows for Id 4. The reader's result is always true, so it never stops
                // early.
                int seen = 0;
                return c.forEachRow(QStringLiteral("SELECT Id FROM Scratch WHERE Id <= ?"), {id},
                                    [&](const QSqlQuery&) { return ++seen > 0; })
                    && seen == id;
            }
            if (inside == QLatin1String("query")) {
                QSqlQuery q = c.query(one, {id});
                return q.next() && q.value(0).toString() == QStringLiteral("n%1").arg(id);
            }
            if (inside == QLatin1String("write"))
                return c.exec(QStringLiteral("UPDATE Scratch SET Code = ? WHERE Id = ?"), {QStringLiteral("w"), id});
            if (inside == QLatin1String("transaction")) {
                // The transaction begins and commits while the outer read is still open. The
                // commit must not end that read, though on both engines it closes a transaction
                // the read could have been tied to.
                TransactionGuard tr(c);
                return tr.ok() && c.exec(QStringLiteral("UPDATE Scratch SET Code = 't' WHERE Id = ?"), {id})
                    && tr.commit();
            }
            // Reached for the kind called prepared. Like the other writes it changes only Code,
            // which the outer query does not select, so the expected list is the same for each
            // kind.
            QSqlQuery p = c.prepare(QStringLiteral("UPDATE Scratch SET Code = ? WHERE Id = ?"));
            return c.run(p, {QStringLiteral("p"), id});
        };
        const QString all = QStringLiteral("SELECT Id, Name FROM Scratch ORDER BY Id");
        const QStringList every{"1n1", "2n2", "3n3", "4n4", "5n5", "6n6"};

        QStringList rows;
        bool inner = true;
        QVERIFY2(c.forEachRow(all, {}, [&](const QSqlQuery& q) {
            // The inner statement stands on the left of && so that it still runs for the remaining
            // rows after one of them has failed.
            inner = other(q.value(0).toInt()) && inner;
            rows << q.value(0).toString() + q.value(1).toString(); // read after the other statement
            return true;
        }), qPrintable(c.errorText()));
        QVERIFY2(inner, qPrintable(c.errorText()));
        QCOMPARE(rows, every);

        // A reader that stops early stops there.
        rows.clear();
        QVERIFY(c.forEachRow(all, {}, [&](const QSqlQuery& q) {
            other(q.value(0).toInt());
            rows << q.value(0).toString() + q.value(1).toString();
            // False after the second row asks forEachRow to stop. That is not an error, so the
            // call still returns true, and the list holds two rows.
            return rows.size() < 2;
        }));
        QCOMPARE(rows, every.mid(0, 2));

        rows.clear();
        bool ok = false;
        QSqlQuery q = c.query(all, {}, &ok);
        QVERIFY(ok);
        while (q.next()) {
            inner = other(q.value(0).toInt()) && inner;
            rows << q.value(0).toString() + q.value(1).toString();
        }
        // next() returns false at the end of the rows and also on an error, so the last error has
        // to be looked at to know that the list was really read to its end.
        QVERIFY(!q.lastError().isValid());
        QVERIFY2(inner, qPrintable(c.errorText()));
        QCOMPARE(rows, every);
        // The inner transactions, and any begun for the sake of reading, must be closed once the
        // reads are over.
        QVERIFY(!c.inTransaction());
    }

    // A station that wrote and searched a table by its index leaves the
    // planner's statistics of that table in the file when it closes (a file
    // never analysed plans a year's reports badly); one that only looked
    // leaves the file as it was.
    void closingKeepsPlannerStatistics()
    {
        // SQLite only, since sqlite_stat1 and sqlite_master belong to that engine.
        qotest::TestDb db(qotest::Engine::SQLite);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        makeScratch(c);
        QVERIFY(c.exec(QStringLiteral("CREATE INDEX ix_scratch_code ON Scratch (Code)")));
        QVERIFY(c.BeginTrans());
        // The remainder by 40 spreads 2000 rows over the codes C0 to C39, 50 rows each. C7, for
        // instance, is on rows 7, 47, 87 and so on up to 1967.
        for (int i = 1; i <= 2000; ++i)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name, Code) VALUES (?, ?, ?)"),
                           {i, QStringLiteral("N%1").arg(i), QStringLiteral("C%1").arg(i % 40)}));
        QVERIFY(c.CommitTrans());
        const QString stats = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'");
        const QString search = QStringLiteral("SELECT COUNT(*) FROM Scratch WHERE Code = ?");
        // The station that only looks must come first: once the writing one has closed, the
        // statistics table exists and the expected 0 could not be seen any more.
        for (const bool writes : {false, true}) {
            auto other = db.openSecond();
            if (writes) {
                QVERIFY(other->BeginTrans());
                // The added row has the code C1, so the search for C7 gives 50 in both rounds.
                QVERIFY(other->exec(QStringLiteral("INSERT INTO Scratch (Id, Name, Code) VALUES (2001, 'N', 'C1')")));
                QVERIFY(other->CommitTrans());
            }
            // The search by the indexed column comes before the close, because the statistics are
            // kept for a table that was both written and searched in that session.
            QCOMPARE(other->scalar(search, {QStringLiteral("C7")}).toInt(), 50);
            other->close();
            // Read through the first connection, which stays open throughout, so the statistics
            // found can only come from the other station's closing.
            QCOMPARE(c.scalar(stats).toInt(), writes ? 1 : 0);
        }
        QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE idx = 'ix_scratch_code'")).toInt() > 0);
    }

    // Whether a table or a view is there, the name's case aside; a
    // catalogue that could not be read is no answer of "not there".
    void tablesThereOrNotRead_data() { QO_ENGINE_DATA(); }
    // hasTable and hasView can give three answers: there, not there, and an empty optional when
    // the catalogue could not be read. The plain cases come first, and then each engine has its
    // catalogue made unreadable in its own way.
    void tablesThereOrNotRead()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        QVERIFY(c.exec(QStringLiteral("CREATE VIEW ScratchNames AS SELECT Name FROM Scratch")));
        // A temporary table is listed apart from the ordinary ones in both engines, yet hasTable
        // must find it.
        QVERIFY(c.exec(QStringLiteral("CREATE TEMP TABLE ScratchKept (Id INT)")));
        const std::optional<bool> yes(true), no(false);
        QCOMPARE(c.hasTable(QStringLiteral("Scratch")), yes);
        QCOMPARE(c.hasTable(QStringLiteral("SCRATCH")), yes);
        QCOMPARE(c.hasTable(QStringLiteral("ScratchKept")), yes);
        QCOMPARE(c.hasTable(QStringLiteral("ScratchNames")), no);
        QCOMPARE(c.hasView(QStringLiteral("scratchnames")), yes);
        QCOMPARE(c.hasView(QStringLiteral("Scratch")), no);
        QCOMPARE(c.hasTable(QStringLiteral("NoSuchTable")), no);

        if (db.engine() == qotest::Engine::PostgreSQL) {
            // The connection's server process ended under it.
            Connection other;
            // A second connection ends the first one's server process and then watches for its
            // end, which the first could not do once it is cut off.
            QVERIFY(other.open(c.params()));
            const QVariant pid = c.scalar(QStringLiteral("SELECT pg_backend_pid()"));
            QVERIFY(other.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
            // pg_terminate_backend only sends the signal. Asking before the process has really
            // gone might still find the catalogue readable, so the test waits until it is no
            // longer listed.
            QTRY_VERIFY(other.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid})
                            .toInt() == 0);
            QCOMPARE(c.hasTable(QStringLiteral("Scratch")), std::optional<bool>());
        } else {
            // A file whose catalogue's page was written over.
            const QString file = c.params().database;
            // Closed before the file is written over, so that no page kept in memory or written on
            // closing covers up the damage.
            db.main().close();
            QFile f(file);
            // The first 100 bytes are the SQLite file header and are left alone. The 400 bytes
            // after it fall on the first page, where the catalogue begins, so the file still opens
            // and the failure comes only when the catalogue is read.
            QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(100) && f.write(QByteArray(400, '\xA5')) == 400);
            f.close();
            Connection damaged;
            ConnectionParams p = c.params();
            p.readOnly = true;
            QVERIFY(damaged.open(p));
            QCOMPARE(damaged.hasTable(QStringLiteral("Scratch")), std::optional<bool>());
            QVERIFY(!damaged.errorText().isEmpty());
            // The first connection is closed in this branch and the error was on the other one, so
            // the check after the branches is meant for PostgreSQL alone.
            return;
        }
        QVERIFY(!c.errorText().isEmpty());
    }

    // A connection that was never opened must fail with a message and not crash or pretend
    // success.
    void closedConnectionReports()
    {
        Connection c;
        QVERIFY(!c.exec(QStringLiteral("SELECT 1")));
        QVERIFY(!c.errorText().isEmpty());
        QVERIFY(!c.ensureOpen()); // never opened: nothing to reopen
    }

    // A server connection not made, as the client library (or the program's
    // own making, in the library's words) says why: the program's own words
    // by the kind of refusal, with the next step, never the library's text;
    // "cannot be reached" only where nothing answered. The server is named as
    // the reason names it (a host a service file gave), else as given.
    void connectionNotMadeToldByWhy_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("host"); // as the station's settings give it
        QTest::addColumn<QString>("told");
        const QString given = QStringLiteral("192.168.1.10");
        // The library's opening words, which name the server. Most rows add one reason to them, so
        // what changes from row to row is just the part that decides the message.
        const QString at = QStringLiteral("connection to server at \"192.168.1.10\", port 5432 failed: ");
        const QString server = QStringLiteral("The database server (192.168.1.10, port 5432)");
        const QString tryAgain = QStringLiteral("\r\nTry again once the server answers.");
        const QString check = QStringLiteral(
            "\r\nCheck the server's settings of this station (Server.ini), or ask the server's administrator.");
        // Used by the rows where the settings themselves do not fit and no server was asked, while
        // the check text above is for rows where the settings may be right and the administrator
        // may have to help.
        const QString correct = QStringLiteral("\r\nCorrect the server's settings of this station (Server.ini, or the "
                                               "service file or environment they come from).");
        const QString unreachable = QStringLiteral(" cannot be reached: it is stopped, or the network to it is down.")
                                    + tryAgain;
        // A hint the library adds on a new line. None of it may reach the clerk, and it must not
        // stop the reason before it from being recognised.
        const QString isRunning = QStringLiteral("\n\tIs the server running on that host and accepting TCP/IP "
                                                 "connections?\n");
        QTest::newRow("stopped") << at + QStringLiteral("Connection refused") + isRunning << given
                                 << server + unreachable;
        QTest::newRow("no route") << at + QStringLiteral("No route to host") + isRunning << given
                                  << server + unreachable;
        // There is no host in the settings and the reason names a socket, so the server is told as
        // the one of this computer, without a port.
        QTest::newRow("local socket not there")
            << QStringLiteral("connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: No such file "
                              "or directory\n\tIs the server running locally and accepting connections on that "
                              "socket?\n")
            << QString() << QStringLiteral("The database server of this computer") + unreachable;
        // The 5 seconds do not stand in the reason; they are the last argument the test passes to
        // notConnectedMessage.
        QTest::newRow("silent") << at + QStringLiteral("timeout expired\n") << given
                                << server + QStringLiteral(" did not answer within 5 seconds: it is stopped or too "
                                                           "busy, or the network to it is down.")
                                       + tryAgain;
        QTest::newRow("unknown name")
            << QStringLiteral("could not translate host name \"server\" to address: Name or service not known\n")
            << QStringLiteral("server")
            << QStringLiteral("The database server's name server is not known on this network: it is not written as "
                              "the server is named, or the network's name service does not answer.\r\nCheck the "
                              "server's name in this station's settings (Server.ini), and the network.");
        QTest::newRow("starting") << at + QStringLiteral("FATAL:  the database system is starting up\n") << given
                                  << server + QStringLiteral(" is starting or stopping and takes no connection now.")
                                         + tryAgain;
        QTest::newRow("shutting down") << at + QStringLiteral("FATAL:  the database system is shutting down\n")
                                       << given
                                       << server + QStringLiteral(" is starting or stopping and takes no connection "
                                                                  "now.")
                                              + tryAgain;
        QTest::newRow("full") << at + QStringLiteral("FATAL:  sorry, too many clients already\n") << given
                              << server + QStringLiteral(" takes no more connections now: as many as it allows are "
                                                         "open.\r\nTry again in a while; should it go on, ask the "
                                                         "server's administrator.");
        // The login name is picked out of the quotes in the reason, since the settings given to
        // the function hold only host and port.
        QTest::newRow("login") << at + QStringLiteral("FATAL:  password authentication failed for user \"quarry\"\n")
                               << given
                               << server + QStringLiteral(" refused the login quarry: the password is wrong, or the "
                                                          "server does not take it from this station.")
                                      + check;
        QTest::newRow("no password") << at + QStringLiteral("fe_sendauth: no password supplied\n") << given
                                     << server + QStringLiteral(" asks for a password, and this station's settings "
                                                                "give none for its login.")
                                            + check;
        QTest::newRow("no database") << at + QStringLiteral("FATAL:  database \"site\" does not exist\n") << given
                                     << server + QStringLiteral(" has no database named site.") + check;
        QTest::newRow("no login") << at + QStringLiteral("FATAL:  role \"clerk\" does not exist\n") << given
                                  << server + QStringLiteral(" has no login named clerk.") + check;
        QTest::newRow("not let in")
            << at + QStringLiteral("FATAL:  no pg_hba.conf entry for host \"192.168.1.20\", user \"quarry\", database "
                                   "\"site\", no encryption\n")
            << given
            << server + QStringLiteral(" does not let this computer connect with the login quarry to that database "
                                       "without encryption.\r\nAsk the server's administrator to let this station in.");
        QTest::newRow("login may not connect")
            << at + QStringLiteral("FATAL:  role \"quarry\" is not permitted to log in\n") << given
            << server + QStringLiteral(" does not let the login quarry connect to that database.\r\nAsk the server's "
                                       "administrator to let this station's login in.");
        QTest::newRow("encryption required, none offered")
            << at + QStringLiteral("server does not support SSL, but SSL was required\n") << given
            << server + QStringLiteral(" offers no encrypted connection, and this station's settings require one."
                                       "\r\nAsk the server's administrator to turn encryption on, or change the "
                                       "station's requirement (sslmode).");
        // The reason contains the words does not exist, as the rows for a missing database and a
        // missing login do. It has to be told as a matter of encryption and not be mistaken for
        // either of them.
        QTest::newRow("certificate")
            << at + QStringLiteral("root certificate file \"/home/clerk/.postgresql/root.crt\" does not exist\nEither "
                                   "provide the file or change sslmode to disable server certificate verification.\n")
            << given
            << server + QStringLiteral(" answered, but no encrypted connection to it could be agreed: its certificate "
                                       "or its encryption settings do not fit this station's.")
                   + check;
        QTest::newRow("closed while made")
            << at + QStringLiteral("server closed the connection unexpectedly\n\tThis probably means the server "
                                   "terminated abnormally\n\tbefore or while processing the request.\n")
            << given
            << server + QStringLiteral(" answered, then closed the connection as it was being made: it may be "
                                       "stopping or restarting.")
                   + tryAgain;
        // This reason and the next differ by the one word not and call for opposite messages, and
        // the two standby rows below form the same kind of pair.
        QTest::newRow("read-only") << at + QStringLiteral("session is read-only\n") << given
                                   << server + QStringLiteral(" takes no saves (its sessions are read-only), and this "
                                                              "station's settings ask for a server that saves "
                                                              "(target_session_attrs).")
                                          + check;
        QTest::newRow("not read-only") << at + QStringLiteral("session is not read-only\n") << given
                                       << server + QStringLiteral(" takes saves, and this station's settings ask for a "
                                                                  "read-only server (target_session_attrs).")
                                              + check;
        QTest::newRow("standby") << at + QStringLiteral("server is in hot standby mode\n") << given
                                 << server + QStringLiteral(" is a standby server, and this station's settings ask "
                                                            "for the primary (target_session_attrs).")
                                        + check;
        QTest::newRow("not standby") << at + QStringLiteral("server is not in hot standby mode\n") << given
                                     << server + QStringLiteral(" is not a standby server, and this station's "
                                                                "settings ask for a standby (target_session_attrs).")
                                            + check;
        // The reason has no server in it, because the library stopped at the settings before
        // trying any. The message therefore speaks of the settings and does not name a server
        // either.
        QTest::newRow("addresses unmatched") << QStringLiteral("could not match 2 host names to 3 hostaddr values\n")
                                             << QStringLiteral("a,b")
                                             << QStringLiteral("This station's server settings do not fit together: "
                                                               "they give another number of addresses (hostaddr) than "
                                                               "of servers (host).")
                                                    + correct;
        QTest::newRow("ports unmatched") << QStringLiteral("could not match 3 port numbers to 2 hosts\n")
                                         << QStringLiteral("a,b")
                                         << QStringLiteral("This station's server settings do not fit together: they "
                                                           "give another number of ports than of servers.")
                                                + correct;
        QTest::newRow("unknown session kind")
            << QStringLiteral("invalid target_session_attrs value: \"some\"\n") << given
            << QStringLiteral("This station's server settings ask for a kind of server the program does not know "
                              "(target_session_attrs some).")
                   + correct;
        // The general form of a setting not taken: only the setting's name is told. The row before
        // it, for target_session_attrs, has a message of its own that also gives the value.
        QTest::newRow("invalid setting") << QStringLiteral("invalid sslmode value: \"sometimes\"\n") << given
                                         << QStringLiteral("This station's server settings have a value the "
                                                           "connection does not take (sslmode).")
                                                + correct;
        // One host silent, the next answered and refused: the answer is told.
        QTest::newRow("the host that answered")
            << QStringLiteral("connection to server at \"10.0.0.1\", port 5432 failed: timeout expired\n"
                              "connection to server at \"10.0.0.2\", port 5433 failed: FATAL:  database \"site\" "
                              "does not exist\n")
            << QStringLiteral("10.0.0.1,10.0.0.2")
            << QStringLiteral("The database server (10.0.0.2, port 5433) has no database named site.") + check;
        // No host in the station's settings: the service file's, as the
        // reason names it.
        QTest::newRow("a service file's host")
            << QStringLiteral("connection to server at \"db.quarry\" (10.1.1.1), port 5433 failed: Connection "
                              "refused")
                   + isRunning
            << QString() << QStringLiteral("The database server (db.quarry, port 5433)") + unreachable;
        // A server's name is no reason.
        QTest::newRow("a name like a reason")
            << QStringLiteral("connection to server at \"ssl-refused.quarry\" (10.1.1.2), port 5432 failed: timeout "
                              "expired\n")
            << QStringLiteral("ssl-refused.quarry")
            << QStringLiteral("The database server (ssl-refused.quarry, port 5432) did not answer within 5 seconds: "
                              "it is stopped or too busy, or the network to it is down.")
                   + tryAgain;
        // An unknown reason after a server has answered is told as a refusal. Only when nothing
        // shows that a server was reached, as in the last row, does the message say that the
        // connection could not be made.
        QTest::newRow("refused for a reason not known")
            << at + QStringLiteral("FATAL:  some reason of a later server\n") << given
            << server + QStringLiteral(" refused this station's connection.") + check;
        QTest::newRow("nothing known") << QStringLiteral("out of memory\n") << given
                                       << QStringLiteral("The connection to the database server (192.168.1.10, port "
                                                         "5432) could not be made.")
                                              + check;
    }
    void connectionNotMadeToldByWhy()
    {
        QFETCH(QString, said);
        QFETCH(QString, host);
        QFETCH(QString, told);
        // Rows without a host pass port 0, the others 5432. Several rows expect port 5433 all the
        // same, which shows that the port named in the reason goes before the one given.
        const QString message = platform::notConnectedMessage(said, host, host.isEmpty() ? 0 : 5432, 5);
        QCOMPARE(message, told);
        // Holds for every row, the unknown reasons included: the library's own marks must not show
        // through.
        QVERIFY2(!message.contains(QStringLiteral("FATAL")) && !message.contains(QStringLiteral("failed:")),
                 qPrintable(message));
        // Whatever the reason, the code of a connection not made must count as a lost connection.
        QVERIFY(platform::connectionLost(false, platform::notConnectedCode(), said));
    }

    // A server that refuses this station's database: the connection tells
    // it with the server's reason, under the code of a connection not made.
    void serverRefusesTheDatabase()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL server");
        Connection c;
        // Here the reason comes from a real server through the Qt driver, where the rows above use
        // typed text, so a change in the library's wording would show in this slot.
        QVERIFY(!c.open(qotest::pgParams(QStringLiteral("qo_no_such_database"))));
        QCOMPARE(c.errorCode(), QStringLiteral("08001"));
        QVERIFY2(c.errorText().contains(QStringLiteral(" has no database named qo_no_such_database.\r\n")),
                 qPrintable(c.errorText()));
        // QPSQL is how Qt's PostgreSQL driver marks its own messages, and FATAL is the server's
        // word; neither belongs in the text for the clerk.
        QVERIFY2(!c.errorText().contains(QStringLiteral("QPSQL")) && !c.errorText().contains(QStringLiteral("FATAL")),
                 qPrintable(c.errorText()));
    }
};

// Supplies main() and runs the slots in the order of their declaration. The moc include after it
// is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_Connection)
#include "tst_connection.moc"
