// The connection and the dialect on both engines: bound values, transactions,
// case-insensitive compares, numeric casts of text, reserved names, errors.
#include "Connection.h"
#include "TestDb.h"

#include <QSqlQuery>
#include <QtTest>

class tst_Connection : public QObject {
    Q_OBJECT

private:
    static void makeScratch(Connection& c)
    {
        const Dialect& d = c.dialect();
        QVERIFY2(c.exec(QStringLiteral("CREATE TABLE Scratch (Id INTEGER PRIMARY KEY, Name %1, Code %2, %3 INTEGER)")
                            .arg(d.typeName(ColType::Text, 60), d.typeName(ColType::Text, 10),
                                 d.ident(QStringLiteral("Index")))),
                 qPrintable(c.errorText()));
    }

private slots:
    void dialect_data() { QO_ENGINE_DATA(); }
    void dialect()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        const QString ins = QStringLiteral("INSERT INTO Scratch (Id, Name, Code, %1) VALUES (?, ?, ?, ?)")
                                .arg(c.dialect().ident(QStringLiteral("Index")));
        QVERIFY(c.exec(ins, {1, QStringLiteral("Abc Ltd"), QStringLiteral("0045"), 7}));
        QVERIFY(c.exec(ins, {2, QStringLiteral("xyz traders"), QStringLiteral("abc"), 8}));
        QVERIFY(c.exec(ins, {3, QStringLiteral("Third"), QStringLiteral("  12x"), 9}));

        // case-insensitive equality and LIKE
        QCOMPARE(c.scalar(QStringLiteral("SELECT Id FROM Scratch WHERE ") + c.dialect().ciEquals(QStringLiteral("Name")),
                          {QStringLiteral("ABC LTD")}).toInt(), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT Id FROM Scratch WHERE ") + c.dialect().ciLike(QStringLiteral("Name")),
                          {QStringLiteral("XYZ%")}).toInt(), 2);
        // numeric value of a text column: leading number, 0 otherwise
        const QString cast = c.dialect().numCast(QStringLiteral("Code"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM Scratch WHERE Id = 1").arg(cast)).toLongLong(), 45LL);
        QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM Scratch WHERE Id = 2").arg(cast)).toLongLong(), 0LL);
        QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM Scratch WHERE Id = 3").arg(cast)).toLongLong(), 12LL);
        QCOMPARE(c.scalar(QStringLiteral("SELECT MAX(%1) FROM Scratch").arg(cast)).toLongLong(), 45LL);
        // LIMIT and the reserved column name
        QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM Scratch ORDER BY Id DESC").arg(c.dialect().ident(QStringLiteral("Index")))
                              + c.dialect().limit(1));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 9);
        QVERIFY(!q.next());
    }

    void hostileTextIsPlainData_data() { QO_ENGINE_DATA(); }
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
        QVERIFY(c.tableExists(QStringLiteral("Scratch")));
        for (const QString& n : names)
            QCOMPARE(c.scalar(QStringLiteral("SELECT Name FROM Scratch WHERE ") + c.dialect().ciEquals(QStringLiteral("Name")), {n})
                         .toString(),
                     n);
    }

    void rollbackLeavesNothing_data() { QO_ENGINE_DATA(); }
    void rollbackLeavesNothing()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        {
            TransactionGuard tr(c);
            QVERIFY(tr.ok());
            QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (1, 'a')")));
            // a duplicate key fails inside the transaction
            QVERIFY(!c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (1, 'b')")));
            QVERIFY(!c.errorText().isEmpty());
            QVERIFY(!c.errorCode().isEmpty());
            // the guard goes out of scope without commit
        }
        QVERIFY(!c.inTransaction());
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 0);

        QVERIFY(c.BeginTrans());
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (2, 'c')")));
        QVERIFY(c.RollbackTrans());
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 0);

        QVERIFY(c.BeginTrans());
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (3, 'd')")));
        QVERIFY(c.CommitTrans());
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 1);
    }

    void secondStationSeesCommittedRowsOnly_data() { QO_ENGINE_DATA(); }
    void secondStationSeesCommittedRowsOnly()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        auto other = db.openSecond();
        QVERIFY(other->isOpen());
        QVERIFY(c.BeginTrans());
        QVERIFY(c.exec(QStringLiteral("INSERT INTO Scratch (Id, Name) VALUES (1, 'a')")));
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 0);
        QVERIFY(c.CommitTrans());
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 1);
    }

    void closedConnectionReports()
    {
        Connection c;
        QVERIFY(!c.exec(QStringLiteral("SELECT 1")));
        QVERIFY(!c.errorText().isEmpty());
        QVERIFY(!c.ensureOpen()); // never opened: nothing to reopen
    }
};

QTEST_MAIN(tst_Connection)
#include "tst_connection.moc"
