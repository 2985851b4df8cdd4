// The row writer on both engines: ordered pairs written as INSERT or UPDATE
// with bound values, reserved column names, the rows affected, failures;
// rows written many to a statement keep every value as it was given.
#include "TestDb.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "platform/RowBatch.h"
#include "platform/RowWriter.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

class tst_RowWriter : public QObject {
    Q_OBJECT

private:
    static void makeScratch(Connection& c)
    {
        const Dialect& d = c.dialect();
        QVERIFY2(c.exec(QStringLiteral("CREATE TABLE Scratch (Id INTEGER PRIMARY KEY, Name %1, %2 %3, %4 INTEGER, "
                                       "Qty %5)")
                            .arg(d.typeName(ColType::Text, 60), d.ident(QStringLiteral("Date")),
                                 d.typeName(ColType::Date), d.ident(QStringLiteral("Index")),
                                 d.typeName(ColType::Qty))),
                 qPrintable(c.errorText()));
    }

private slots:
    void rowValues()
    {
        RowValues r{{QStringLiteral("Id"), 1}, {QStringLiteral("Name"), QStringLiteral("a")}};
        r.add(QStringLiteral("Qty"), 2).set(QStringLiteral("name"), QStringLiteral("b")).set(QStringLiteral("X"), 3);
        QCOMPARE(r.columns(), (QStringList{QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Qty"),
                                           QStringLiteral("X")}));
        QCOMPARE(r.values(), (QVariantList{1, QStringLiteral("b"), 2, 3}));
        const RowValues w = r.without(QStringLiteral("ID"));
        QCOMPARE(w.columns().first(), QStringLiteral("Name"));
        QCOMPARE(w.size(), 3);
        QVERIFY(!w.contains(QStringLiteral("Id")));
        QCOMPARE(r.value(QStringLiteral("qty")).toInt(), 2);
        QVERIFY(!r.value(QStringLiteral("none")).isValid());
    }

    void statementTexts_data() { QO_ENGINE_DATA(); }
    void statementTexts()
    {
        QFETCH(int, engine);
        const Dialect d(engine == int(qotest::Engine::PostgreSQL) ? Dialect::Engine::PostgreSQL
                                                                 : Dialect::Engine::SQLite);
        const QStringList cols{QStringLiteral("Id"), QStringLiteral("Index")};
        QCOMPARE(RowWriter::insertSql(d, QStringLiteral("T"), cols),
                 QStringLiteral("INSERT INTO T (Id, %1) VALUES (?, ?)").arg(d.ident(QStringLiteral("Index"))));
        QCOMPARE(RowWriter::updateSql(d, QStringLiteral("T"), cols, QStringLiteral("Id = ?")),
                 QStringLiteral("UPDATE T SET Id = ?, %1 = ? WHERE Id = ?").arg(d.ident(QStringLiteral("Index"))));
        QCOMPARE(RowWriter::updateSql(d, QStringLiteral("T"), cols), QStringLiteral("UPDATE T SET Id = ?, %1 = ?")
                                                                          .arg(d.ident(QStringLiteral("Index"))));
    }

    void insertAndUpdate_data() { QO_ENGINE_DATA(); }
    void insertAndUpdate()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        const RowWriter w(c, QStringLiteral("Scratch"));
        const QString hostile = QStringLiteral("x'); DROP TABLE Scratch; --");
        for (int id = 1; id <= 3; ++id) {
            const RowWrite r = w.insert({{QStringLiteral("Id"), id},
                                         {QStringLiteral("Name"), id == 2 ? hostile : QStringLiteral("row")},
                                         {QStringLiteral("Date"), QStringLiteral("2024-04-0%1").arg(id)},
                                         {QStringLiteral("Index"), id * 10},
                                         {QStringLiteral("Qty"), 1.5}});
            QVERIFY2(r.ok, qPrintable(c.errorText()));
            QCOMPARE(r.rows, 1);
        }
        QCOMPARE(c.scalar(QStringLiteral("SELECT Name FROM Scratch WHERE Id = 2")).toString(), hostile);
        QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM Scratch WHERE Id = 3").arg(c.dialect().ident(QStringLiteral("Index"))))
                     .toInt(),
                 30);

        // one row by a bound condition; the values come before the condition's
        RowWrite u = w.update({{QStringLiteral("Name"), QStringLiteral("one")}, {QStringLiteral("Index"), 11}},
                              QStringLiteral("Id = ?"), {1});
        QVERIFY2(u.ok, qPrintable(c.errorText()));
        QCOMPARE(u.rows, 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT Name FROM Scratch WHERE Id = 1")).toString(), QStringLiteral("one"));
        // a row that is not there: ran, nothing changed
        u = w.update({{QStringLiteral("Name"), QStringLiteral("gone")}}, QStringLiteral("Id = ?"), {99});
        QVERIFY(u.ok);
        QCOMPARE(u.rows, 0);
        // several rows, and every row without a condition
        u = w.update({{QStringLiteral("Qty"), 2}}, QStringLiteral("Id > ?"), {1});
        QCOMPARE(u.rows, 2);
        u = w.update({{QStringLiteral("Date"), QVariant(QMetaType::fromType<QString>())}});
        QVERIFY2(u.ok, qPrintable(c.errorText()));
        QCOMPARE(u.rows, 3);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch WHERE %1 IS NULL").arg(c.dialect().ident(QStringLiteral("Date"))))
                     .toInt(),
                 3);
        // nothing to set: nothing runs
        u = w.update(RowValues(), QStringLiteral("Id = ?"), {1});
        QVERIFY(u.ok);
        QCOMPARE(u.rows, 0);
    }

    // Rows of a batch span several statements, and a value in one place of
    // a statement changes from run to run or stays: a null text and an empty
    // one, no date and a date, no number, a whole and a fractional one all
    // come back as given.
    void batchKeepsEveryValue_data() { QO_ENGINE_DATA(); }
    void batchKeepsEveryValue()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        const QStringList cols{QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Index"),
                               QStringLiteral("Qty")};
        const QString names[] = {QString(), QStringLiteral(""), QStringLiteral("ROW"), QStringLiteral("ROW")};
        auto row = [&](int id) {
            const QDate day = id % 5 == 0 ? QDate() : QDate(2024, 7, 1 + id / 100);
            return QVariantList{id, names[id % 7 % 4], DateToDb(day), id % 11 == 0 ? QVariant() : QVariant(id / 90),
                                id % 3 == 0 ? QVariant(1) : QVariant(1.5)};
        };
        constexpr int kRows = 500; // 180 rows to a statement: two whole ones and a short one
        {
            RowBatch batch(c, QStringLiteral("Scratch"), cols);
            for (int id = 1; id <= kRows; ++id)
                QVERIFY2(batch.add(row(id)), qPrintable(c.errorText()));
            QVERIFY2(batch.flush(), qPrintable(c.errorText()));
        }
        const Dialect& d = c.dialect();
        QSqlQuery q = c.query(QStringLiteral("SELECT Id, Name, Name IS NULL, %1, %2, Qty FROM Scratch ORDER BY Id")
                                  .arg(d.ident(QStringLiteral("Date")), d.ident(QStringLiteral("Index"))));
        int read = 0;
        while (q.next()) {
            const int id = q.value(0).toInt();
            const QVariantList want = row(id);
            QCOMPARE(id, ++read);
            QCOMPARE(q.value(2).toBool(), want[1].toString().isNull());
            QCOMPARE(q.value(1).toString(), want[1].toString());
            QCOMPARE(DateFromDb(q.value(3)), want[2].toDate());
            QCOMPARE(q.value(4).isNull(), want[3].isNull());
            QCOMPARE(q.value(4).toInt(), want[3].toInt());
            QCOMPARE(q.value(5).toDouble(), want[4].toDouble());
        }
        QCOMPARE(read, kRows);
    }

    // The key taken by the insert itself: the greatest + 1, handed back; a
    // row meeting a unique value is skipped without an error (inside a
    // transaction, which goes on), a refused one reports it.
    void insertNextKey_data() { QO_ENGINE_DATA(); }
    void insertNextKey()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        QVERIFY(c.exec(QStringLiteral("CREATE UNIQUE INDEX ux_scratch_name ON Scratch (Name)")));
        const RowWriter w(c, QStringLiteral("Scratch"));
        const auto named = [](const QString& name) { return RowValues{{QStringLiteral("Name"), name}}; };
        bool ok = false;
        QCOMPARE(w.insertNextKey(QStringLiteral("Id"), named(QStringLiteral("a")), &ok), 1);
        QVERIFY(ok);
        QVERIFY(c.BeginTrans());
        QCOMPARE(w.insertNextKey(QStringLiteral("Id"), named(QStringLiteral("b")), &ok), 2);
        QCOMPARE(w.insertNextKey(QStringLiteral("Id"), named(QStringLiteral("a")), &ok), 0);
        QVERIFY2(ok, qPrintable(c.errorText()));
        QCOMPARE(w.insertNextKey(QStringLiteral("Id"), named(QStringLiteral("c")), &ok), 3);
        QVERIFY2(c.CommitTrans(), qPrintable(c.errorText()));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Scratch")).toInt(), 3);
        QCOMPARE(w.insertNextKey(QStringLiteral("Id"), {{QStringLiteral("NoSuchColumn"), 1}}, &ok), 0);
        QVERIFY(!ok);
        QVERIFY(!c.errorText().isEmpty());

        // Asked for, the row comes back as the table keeps it: the key, the
        // values written, the columns not written; nothing when the row was
        // skipped.
        QSqlRecord stored;
        QCOMPARE(w.insertNextKey(QStringLiteral("Id"),
                                 {{QStringLiteral("Name"), QStringLiteral("d")}, {QStringLiteral("Qty"), QStringLiteral("2.50")}},
                                 &ok, &stored),
                 4);
        QVERIFY(ok);
        QCOMPARE(stored.count(), 5);
        QCOMPARE(stored.value(QStringLiteral("Id")).toInt(), 4);
        QCOMPARE(stored.value(QStringLiteral("Name")).toString(), QStringLiteral("d"));
        QCOMPARE(stored.value(QStringLiteral("Qty")).toDouble(), 2.5);
        QVERIFY(stored.value(QStringLiteral("Date")).isNull());
        QCOMPARE(w.insertNextKey(QStringLiteral("Id"), named(QStringLiteral("d")), &ok, &stored), 0);
        QVERIFY(ok);
        QVERIFY(stored.isEmpty());
    }

    void failureIsReported_data() { QO_ENGINE_DATA(); }
    void failureIsReported()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        makeScratch(c);
        const RowWriter w(c, QStringLiteral("Scratch"));
        QVERIFY(w.insert({{QStringLiteral("Id"), 1}, {QStringLiteral("Name"), QStringLiteral("a")}}).ok);
        const RowWrite dup = w.insert({{QStringLiteral("Id"), 1}, {QStringLiteral("Name"), QStringLiteral("b")}});
        QVERIFY(!dup);
        QCOMPARE(dup.rows, 0);
        QVERIFY(!c.errorText().isEmpty());
        const RowWrite bad = w.update({{QStringLiteral("NoSuchColumn"), 1}}, QStringLiteral("Id = ?"), {1});
        QVERIFY(!bad.ok);
        QCOMPARE(c.scalar(QStringLiteral("SELECT Name FROM Scratch WHERE Id = 1")).toString(), QStringLiteral("a"));
    }
};

QTEST_MAIN(tst_RowWriter)
#include "tst_rowwriter.moc"
