// The table declarations of every database: consistent declarations, creation
// on a fresh database and again on an existing one, the columns that a table
// made by an older version lacks, and the keys behind the weighing serials and
// the bill lines.
#include "OlderSite.h"
#include "TestDb.h"
#include "core/Upgrades.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

using schema::Db;
using qotest::Engine;

namespace {

// What is written to standard error (the file itself, as the database's
// client library writes there) while `run` runs.
QByteArray stderrOf(const std::function<void()>& run)
{
    QTemporaryFile f;
    if (!f.open())
        return QByteArrayLiteral("(no file)");
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(f.handle(), 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    f.seek(0);
    return f.readAll();
}


const Db kAllDbs[] = {Db::Main, Db::Year, Db::Local, Db::Royalty, Db::Hand};

const char* dbTitle(Db db)
{
    switch (db) {
    case Db::Main: return "main";
    case Db::Year: return "year";
    case Db::Local: return "local";
    case Db::Royalty: return "royalty";
    case Db::Hand: return "hand";
    }
    return "?";
}

QString lower(const char* s) { return QString::fromLatin1(s).toLower(); }

bool hasColumn(const schema::Table& t, const char* name)
{
    for (const schema::Col& c : t.cols)
        if (lower(c.name) == lower(name))
            return true;
    return false;
}

bool openFile(Connection& c, const QString& path)
{
    ConnectionParams p; // SQLite
    p.database = path;
    return c.open(p);
}

// The database a test works on: a fresh SQLite file made here, or the
// PostgreSQL database that the fixture sets up through the same declarations.
class Target {
public:
    bool open(Engine e)
    {
        if (e == Engine::PostgreSQL) {
            m_pg = std::make_unique<qotest::TestDb>(e);
            if (!m_pg->ok()) {
                m_error = m_pg->error();
                return false;
            }
            m_c = &m_pg->main();
            return true;
        }
        if (!openFile(m_own, m_dir.filePath(QStringLiteral("Main.db")))) {
            m_error = m_own.errorText();
            return false;
        }
        m_c = &m_own;
        return createMainAndYear();
    }
    bool createMainAndYear()
    {
        return schema::create(*m_c, Db::Main, &m_error) && schema::create(*m_c, Db::Year, &m_error);
    }
    Connection& c() { return *m_c; }
    QString error() const { return m_error; }

private:
    std::unique_ptr<qotest::TestDb> m_pg;
    QTemporaryDir m_dir;
    Connection m_own;
    Connection* m_c = nullptr;
    QString m_error;
};

#define OPEN_TARGET(target)                                                                        \
    QFETCH(int, engine);                                                                           \
    Target target;                                                                                 \
    QVERIFY2(target.open(static_cast<Engine>(engine)), qPrintable(target.error()))

// Declared columns missing from the table in the database, or present twice.
QStringList columnProblems(Connection& c, const schema::Table& t)
{
    QStringList problems;
    const QStringList have = c.columns(QLatin1String(t.name));
    for (const schema::Col& col : t.cols)
        if (!have.contains(QLatin1String(col.name), Qt::CaseInsensitive))
            problems << QStringLiteral("%1.%2 missing").arg(QLatin1String(t.name), QLatin1String(col.name));
    if (problems.isEmpty() && have.size() != int(t.cols.size()))
        problems << QStringLiteral("%1 has %2 columns, %3 declared")
                        .arg(QLatin1String(t.name))
                        .arg(have.size())
                        .arg(t.cols.size());
    return problems;
}

QVariantList challanValues(const QString& srno, const QString& yearId, const QString& dbc, int id)
{
    return {id, srno, QDate(2024, 6, 2), dbc, yearId, QStringLiteral("GJ01AB1234"), 3, 7, 5,
            42350.0, 14120.0, 28230.0, 28.230, 25.0, 3.23, QStringLiteral("-"), 450.5, 11262.5,
            QStringLiteral("SURAT CITY")};
}

const QString kInsertChallan = QStringLiteral(
    "INSERT INTO RoyaltyPass (Id, srno, Date, dbc, YearId, VehicalNo, PartyMid, PlantMid, Imid, GrossWeight, "
    "TareWeight, NetWeight, NetWeightTon, PassTon, DifferenceTon, InvoiceNo, RatePerTon, Amount, Place) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

} // namespace

class tst_Schema : public QObject {
    Q_OBJECT

private slots:
    // --- the declarations themselves ---

    void declarations_data()
    {
        QTest::addColumn<int>("db");
        for (Db db : kAllDbs)
            QTest::newRow(dbTitle(db)) << int(db);
    }
    void declarations()
    {
        QFETCH(int, db);
        for (const schema::Table& t : schema::tables(static_cast<Db>(db))) {
            const QString tn = QLatin1String(t.name);
            QVERIFY2(!tn.isEmpty() && !t.cols.empty(), qPrintable(tn));
            QSet<QString> seen;
            for (const schema::Col& c : t.cols) {
                const QString cn = lower(c.name);
                QVERIFY2(!seen.contains(cn), qPrintable(tn + QStringLiteral(".") + cn + QStringLiteral(" twice")));
                seen.insert(cn);
                if (c.type == ColType::Text)
                    QVERIFY2(c.len > 0 && c.len <= 1000, qPrintable(tn + QStringLiteral(".") + cn));
                if (c.autoNumber)
                    QVERIFY2(c.type == ColType::Int && t.primaryKey.size() == 1
                                 && lower(t.primaryKey.front()) == cn,
                             qPrintable(tn + QStringLiteral(".") + cn + QStringLiteral(": not the Int key")));
            }
            for (const char* k : t.primaryKey)
                QVERIFY2(hasColumn(t, k), qPrintable(tn + QStringLiteral(" key ") + QLatin1String(k)));
            for (const schema::Index& ix : t.indexes) {
                QVERIFY(!ix.cols.empty());
                for (const schema::Key& k : ix.cols)
                    QVERIFY2(hasColumn(t, k.col), qPrintable(tn + QStringLiteral(" index ") + QLatin1String(k.col)));
            }
        }
    }

    // Main and year are one database in use: a table may be declared once.
    void tableNamesUnique()
    {
        const std::vector<std::vector<Db>> groups = {{Db::Main, Db::Year}, {Db::Local}, {Db::Royalty}, {Db::Hand}};
        for (const auto& group : groups) {
            QSet<QString> seen;
            for (Db db : group)
                for (const schema::Table& t : schema::tables(db)) {
                    QVERIFY2(!seen.contains(lower(t.name)), t.name);
                    seen.insert(lower(t.name));
                }
        }
    }

    // The login copies rows into Master.db by position, the offline window
    // writes the server's columns: the copies must match.
    void localCopiesMatchServer_data()
    {
        QTest::addColumn<int>("serverDb");
        QTest::addColumn<QString>("table");
        QTest::newRow("RoyaltyPass") << int(Db::Year) << "RoyaltyPass";
        QTest::newRow("MsCommSeting") << int(Db::Main) << "MsCommSeting";
        QTest::newRow("DefaultSetting") << int(Db::Main) << "DefaultSetting";
    }
    void localCopiesMatchServer()
    {
        QFETCH(int, serverDb);
        QFETCH(QString, table);
        const schema::Table* server = schema::find(static_cast<Db>(serverDb), table);
        const schema::Table* local = schema::find(Db::Local, table);
        QVERIFY(server && local);
        QCOMPARE(local->cols.size(), server->cols.size());
        for (size_t i = 0; i < server->cols.size(); ++i) {
            QCOMPARE(QLatin1String(local->cols[i].name), QLatin1String(server->cols[i].name));
            QVERIFY(local->cols[i].type == server->cols[i].type);
        }
    }

    void localMasterCopiesInPositionOrder()
    {
        // Names the offline windows read, in the order of the login's inserts.
        const QList<QPair<QString, QStringList>> expected = {
            {"VehicalMasterC", {"Name", "Id", "TareWeight"}},
            {"VehicalMasterI", {"Name", "Id", "TareWeight"}},
            {"PartyMaster", {"Pname", "Pcode"}},
            {"ItemMaster", {"Iname", "Icode", "Unit"}},
            {"MinesMaster", {"Name", "Id"}},
            {"PlaceMaster", {"Name", "Id"}},
            {"CompanyMast", {"CName", "CCode", "Add1", "Add2", "Add3", "Phone", "GstNo", "WebLogin", "WebPw",
                             "WebLink", "Place"}},
        };
        for (const auto& [table, names] : expected) {
            const schema::Table* t = schema::find(Db::Local, table);
            QVERIFY2(t, qPrintable(table));
            for (int i = 0; i < names.size(); ++i)
                QCOMPARE(QLatin1String(t->cols[size_t(i)].name), names[i]);
        }
        QCOMPARE(schema::find(Db::Local, QStringLiteral("PartyMaster"))->cols.size(), size_t(5));

        const schema::Table* w = schema::find(Db::Royalty, QStringLiteral("WeightEntry"));
        QVERIFY(w);
        QCOMPARE(w->cols.size(), size_t(22));
        for (const schema::Col& c : w->cols)
            QVERIFY(c.type == ColType::Text);
    }

    // --- creation on an engine ---

    void createsEveryTable_data() { QO_ENGINE_DATA(); }
    void createsEveryTable()
    {
        OPEN_TARGET(target);
        // Created once already; a second and third run change nothing.
        QVERIFY2(target.createMainAndYear(), qPrintable(target.error()));
        QVERIFY2(target.createMainAndYear(), qPrintable(target.error()));
        for (Db db : {Db::Main, Db::Year})
            for (const schema::Table& t : schema::tables(db)) {
                QVERIFY2(target.c().hasTable(QLatin1String(t.name)) == true, t.name);
                const QStringList problems = columnProblems(target.c(), t);
                QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
            }
    }

    // Master.db, Royalty.db and Main.db are SQLite files of their own.
    void createsLocalFiles_data()
    {
        QTest::addColumn<int>("db");
        for (Db db : {Db::Local, Db::Royalty, Db::Hand})
            QTest::newRow(dbTitle(db)) << int(db);
    }
    void createsLocalFiles()
    {
        QFETCH(int, db);
        QTemporaryDir dir;
        Connection c;
        QVERIFY(openFile(c, dir.filePath(QStringLiteral("local.db"))));
        QString error;
        for (int run = 0; run < 2; ++run)
            QVERIFY2(schema::create(c, static_cast<Db>(db), &error), qPrintable(error));
        for (const schema::Table& t : schema::tables(static_cast<Db>(db))) {
            const QStringList problems = columnProblems(c, t);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        }
    }

    // A database made by an older version: its tables lack later columns.
    void addsMissingColumns_data() { QO_ENGINE_DATA(); }
    void addsMissingColumns()
    {
        OPEN_TARGET(target);
        Connection& c = target.c();
        QVERIFY(c.exec(QStringLiteral("DROP TABLE tbYear")));
        QVERIFY(c.exec(QStringLiteral("DROP TABLE RoyaltyPass")));
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE tbYear (YearId INTEGER NOT NULL, cocode INTEGER, "
                                      "finyear VARCHAR(20), PRIMARY KEY (YearId))")));
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE RoyaltyPass (Id INTEGER NOT NULL, srno VARCHAR(10), "
                                      "dbc VARCHAR(10), YearId VARCHAR(10), PRIMARY KEY (Id))")));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO tbYear (YearId, cocode, finyear) VALUES (1, 1, '2024-2025')")));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, dbc, YearId) VALUES (1, '000001', 'RCHL', '2425')")));

        QVERIFY2(target.createMainAndYear(), qPrintable(target.error()));
        for (const schema::Table* t : {schema::find(Db::Main, QStringLiteral("tbYear")),
                                       schema::find(Db::Year, QStringLiteral("RoyaltyPass"))}) {
            QVERIFY(t);
            const QStringList problems = columnProblems(c, *t);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        }
        // The old rows keep their values and take the new columns' defaults.
        QCOMPARE(c.scalar(QStringLiteral("SELECT finyear FROM tbYear WHERE YearId = 1")).toString(),
                 QStringLiteral("2024-2025"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT EndYrC FROM tbYear WHERE YearId = 1")).toInt(), 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT PrintStatus FROM RoyaltyPass WHERE Id = 1")).toInt(), 0);
        QVERIFY(c.scalar(QStringLiteral("SELECT BackupDate FROM tbYear WHERE YearId = 1")).isNull());
        // The upgraded table got its indexes too: the serial is unique again.
        QVERIFY(!c.exec(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, dbc, YearId) VALUES (2, '000001', 'RCHL', '2425')")));
        // And a third run is quiet.
        QVERIFY2(target.createMainAndYear(), qPrintable(target.error()));
    }

    // A database of an older version has the weighings' old indexes: the
    // login's upgrade makes the missing ones and drops those replaced, once.
    void olderIndexesBroughtUpToDate_data() { QO_ENGINE_DATA(); }
    void olderIndexesBroughtUpToDate()
    {
        OPEN_TARGET(target);
        Connection& c = target.c();
        const schema::Table* t = schema::find(Db::Year, QStringLiteral("RoyaltyPass"));
        QVERIFY(t);
        for (const schema::Index& ix : t->indexes)
            QVERIFY(c.exec(QStringLiteral("DROP INDEX ") + schema::indexName(c.dialect(), *t, ix)));
        for (const char* col : {"PartyMid", "VehicalNo", "MMid"})
            QVERIFY(c.exec(QStringLiteral("CREATE INDEX ix_royaltypass_%1 ON RoyaltyPass (%2)")
                               .arg(QString::fromLatin1(col).toLower(), QLatin1String(col))));
        // The serials' values on numCast's former expressions (made again
        // on the present one); the pass number's value beside
        // book and date, made by the version before the registers tested
        // the number's text.
        QVERIFY2(qotest::makeFormerNumberIndexes(c), qPrintable(c.errorText()));
        QVERIFY(c.exec(QStringLiteral("CREATE INDEX ix_royaltypass_dbc_date_num_passno ON RoyaltyPass (dbc, Date, %1)")
                           .arg(qotest::formerNumCast(c.dialect(), QStringLiteral("PassNo")))));
        const QString names = c.dialect().isPg()
            ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = 'royaltypass' AND indexname LIKE 'ix%'")
            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'RoyaltyPass' "
                             "AND name LIKE 'ix%'");
        auto indexes = [&] {
            QStringList out;
            QSqlQuery q = c.query(names);
            while (q.next())
                out << q.value(0).toString();
            out.sort();
            return out;
        };
        QStringList declared;
        for (const schema::Index& ix : t->indexes)
            declared << schema::indexName(c.dialect(), *t, ix);
        declared.sort();
        for (int run = 0; run < 2; ++run) {
            SchemaUpgrade up;
            UpgradeIndexes(up, c, c);
            QCOMPARE(indexes(), declared);
            QVERIFY(up.gaps().isEmpty());
        }
        // The serial is unique again.
        QVERIFY(c.exec(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, dbc, YearId) VALUES (1, '000001', 'RCHL', '2425')")));
        QVERIFY(!c.exec(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, dbc, YearId) VALUES (2, '000001', 'RCHL', '2425')")));
    }

    // The login's schema statements on a set-up database say nothing on
    // standard error: the server's notes that an index or table is already
    // there are kept back (inside those statements only), where a statement
    // of the same kind elsewhere still gets them.
    void upgradeSaysNothing_data() { QO_ENGINE_DATA(); }
    void upgradeSaysNothing()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        const QByteArray noted = stderrOf([&] {
            QVERIFY(c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS CompanyMast (ccode INTEGER)")));
        });
        if (c.dialect().isPg())
            QVERIFY2(noted.contains("already exists"), noted.constData()); // what is looked for reaches the file
        const QByteArray quiet = stderrOf([&] {
            SchemaUpgrade up;
            UpgradeIndexes(up, c, c);
            QString error;
            QVERIFY2(schema::create(c, Db::Main, &error) && schema::create(c, Db::Year, &error), qPrintable(error));
        });
        QVERIFY2(!quiet.contains("NOTICE") && !quiet.contains("skipping"), quiet.constData());
        if (c.dialect().isPg()) // the setting ended with the schema's transaction
            QCOMPARE(c.scalar(QStringLiteral("SHOW client_min_messages")).toString(), QStringLiteral("notice"));
    }

    // --- the weighing record ---

    void royaltyPassRoundTrip_data() { QO_ENGINE_DATA(); }
    void royaltyPassRoundTrip()
    {
        OPEN_TARGET(target);
        Connection& c = target.c();
        QVERIFY2(c.exec(kInsertChallan, challanValues(QStringLiteral("000045"), QStringLiteral("2425"),
                                                      QStringLiteral("RCHL"), 1)),
                 qPrintable(c.errorText()));
        bool ok = false;
        QSqlQuery q = c.query(QStringLiteral("SELECT srno, Date, VehicalNo, PartyMid, GrossWeight, NetWeight, "
                                             "NetWeightTon, PassTon, DifferenceTon, InvoiceNo, RatePerTon, Amount, "
                                             "Place, PrintStatus, WeightID FROM RoyaltyPass WHERE Id = ?"),
                              {1}, &ok);
        QVERIFY2(ok && q.next(), qPrintable(c.errorText()));
        QCOMPARE(q.value(0).toString(), QStringLiteral("000045")); // leading zeros kept
        QCOMPARE(q.value(1).toDate(), QDate(2024, 6, 2));
        QCOMPARE(q.value(2).toString(), QStringLiteral("GJ01AB1234"));
        QCOMPARE(q.value(3).toInt(), 3);
        QCOMPARE(qRound64(q.value(4).toDouble()), 42350);
        QCOMPARE(qRound64(q.value(5).toDouble()), 28230);
        QCOMPARE(qRound64(q.value(6).toDouble() * 1000), 28230); // tons to three decimals
        QCOMPARE(qRound64(q.value(7).toDouble() * 1000), 25000);
        QCOMPARE(qRound64(q.value(8).toDouble() * 1000), 3230);
        QCOMPARE(q.value(9).toString(), QStringLiteral("-"));
        QCOMPARE(qRound64(q.value(10).toDouble() * 100), 45050); // money to two decimals
        QCOMPARE(qRound64(q.value(11).toDouble() * 100), 1126250);
        QCOMPARE(q.value(12).toString(), QStringLiteral("SURAT CITY"));
        QCOMPARE(q.value(13).toInt(), 0); // not printed until a slip is printed
        QVERIFY(q.value(14).isNull());

        // An inward pass is saved without a bill number: it stays empty, so
        // bill generation (which takes "-") never finds it.
        QVERIFY(c.exec(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, dbc, YearId, IO) VALUES (2, '000001', 'ROYL', '2425', 'I')")));
        QVERIFY(c.scalar(QStringLiteral("SELECT InvoiceNo FROM RoyaltyPass WHERE Id = 2")).isNull());
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE InvoiceNo = '-'")).toInt(), 1);
    }

    // Offline challans carry an empty year; the local table takes them in
    // one series, and keeps master copies whose keys came back again.
    void localTableTakesOfflineRows()
    {
        QTemporaryDir dir;
        Connection c;
        QVERIFY(openFile(c, dir.filePath(QStringLiteral("Master.db"))));
        QString error;
        QVERIFY2(schema::create(c, Db::Local, &error), qPrintable(error));
        QVERIFY(c.exec(kInsertChallan, challanValues("000001", "", "RCHL", 1)));
        QVERIFY(c.exec(kInsertChallan, challanValues("000002", "", "RCHL", 2)));
        QVERIFY(c.exec(kInsertChallan, challanValues("000003", QString(), "RCHL", 3)));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RoyaltyPass WHERE COALESCE(YearId, '') = ''")).toInt(), 3);
        // A vehicle deleted on the server stays in the copy; its key may be
        // given to a new vehicle whose save writes the copy again.
        QVERIFY(c.exec(QStringLiteral("INSERT INTO VehicalMasterC (Name, Id, TareWeight) VALUES ('GJ01', 5, '14120')")));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO VehicalMasterC (Name, Id, TareWeight) VALUES ('GJ02', 5, '9000')")));
        QCOMPARE(c.scalar(QStringLiteral("SELECT TareWeight FROM VehicalMasterC WHERE Name = 'GJ01'")).toInt(), 14120);
    }

    // --- other keys ---

    // Bill lines are numbered by the database, in the order they are written.
    void billLinesNumberedByDatabase_data() { QO_ENGINE_DATA(); }
    void billLinesNumberedByDatabase()
    {
        OPEN_TARGET(target);
        Connection& c = target.c();
        for (int i = 0; i < 3; ++i)
            QVERIFY2(c.exec(QStringLiteral("INSERT INTO SaleIled (SaleId, Imid, Qty, Unit, RateWithTax, Amt) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"),
                            {7, i + 1, 2.5, QStringLiteral("Ton"), 100.0, 250.0}),
                     qPrintable(c.errorText()));
        QSqlQuery q = c.query(QStringLiteral("SELECT Id, Imid FROM SaleIled WHERE SaleId = 7 ORDER BY Id"));
        int lastId = 0;
        int imid = 0;
        while (q.next()) {
            QVERIFY(q.value(0).toInt() > lastId);
            lastId = q.value(0).toInt();
            QCOMPARE(q.value(1).toInt(), ++imid);
        }
        QCOMPARE(imid, 3);
    }

    // Print settings use the column names Top and Left, one of them a word
    // that PostgreSQL reserves.
    void printSettingsRoundTrip_data() { QO_ENGINE_DATA(); }
    void printSettingsRoundTrip()
    {
        OPEN_TARGET(target);
        Connection& c = target.c();
        const Dialect& d = c.dialect();
        QVERIFY2(c.exec(QStringLiteral("INSERT INTO DefaultSetting (dbc, Name, %1, %2, Width, Height, PrintLR) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)")
                            .arg(d.ident(QStringLiteral("Top")), d.ident(QStringLiteral("Left"))),
                        {QStringLiteral("RCHL"), QStringLiteral("Royal"), 0.5, 1.0, 18.0, 23.0, 1}),
                 qPrintable(c.errorText()));
        QCOMPARE(c.scalar(QStringLiteral("SELECT %1 FROM DefaultSetting WHERE dbc = ? AND Name = ?")
                              .arg(d.ident(QStringLiteral("Left"))),
                          {QStringLiteral("RCHL"), QStringLiteral("Royal")})
                     .toDouble(),
                 1.0);
    }

    // Document numbers and keys that two stations must not write twice; the
    // rows go in one after another, each accepted (y) or refused (n).
    void numbersUnique_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QString>("accepted");
        QList<Engine> engines = {Engine::SQLite};
        if (qotest::pgAvailable())
            engines << Engine::PostgreSQL;
        const QDate from(2030, 4, 1), to(2031, 3, 31);
        for (Engine e : engines) {
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(qotest::engineName(e) + QStringLiteral(": ") + QLatin1String(name)))
                    << int(e);
            };
            row("year per company and start date")
                << "INSERT INTO tbYear (YearId, cocode, finyear, FromDate, ToDate) VALUES (?, ?, '2030-2031', ?, ?)"
                << QVariantList{QVariantList{90, 1, from, to}, QVariantList{91, 2, from, to},
                                QVariantList{92, 1, from, to}}
                << "yyn";
            row("weighing serial per book and year")
                << "INSERT INTO RoyaltyPass (Id, srno, dbc, YearId) VALUES (?, ?, ?, ?)"
                << QVariantList{QVariantList{1, "000001", "RCHL", "2425"}, QVariantList{2, "000001", "RCHL", "2526"},
                                QVariantList{3, "000001", "ROYL", "2425"}, QVariantList{4, "000001", "RCHL", "2425"},
                                QVariantList{1, "000002", "RCHL", "2425"}}
                << "yyynn";
            row("bill serial and number per year")
                << "INSERT INTO Sale (Id, YearId, InvId, InvoiceNo) VALUES (?, ?, ?, ?)"
                << QVariantList{QVariantList{1, "2425", 1, "AB00001"}, QVariantList{2, "2526", 1, "AB00001"},
                                QVariantList{3, "2425", 1, "AB00002"}, QVariantList{4, "2425", 2, "AB00001"}}
                << "yynn";
            row("older bills carry no year")
                << "INSERT INTO Sale (Id, dbc, Invno) VALUES (?, ?, ?)"
                << QVariantList{QVariantList{10, "SALE", "C1"}, QVariantList{11, "SALE", "C2"}}
                << "yy";
            row("user name")
                << "INSERT INTO tbUserAccount (UserId, UserName) VALUES (?, ?)"
                << QVariantList{QVariantList{5, "ravi"}, QVariantList{6, "ravi"}}
                << "yn";
            row("rights per user, module and company")
                << "INSERT INTO tbUserRights (UserId, ModuleId, CoCode) VALUES (?, ?, ?)"
                << QVariantList{QVariantList{0, 20, 0}, QVariantList{0, 20, 0}, QVariantList{0, 20, 1}}
                << "yny";
        }
    }
    void numbersUnique()
    {
        OPEN_TARGET(target);
        QFETCH(QString, sql);
        QFETCH(QVariantList, rows);
        QFETCH(QString, accepted);
        QCOMPARE(rows.size(), accepted.size());
        for (int i = 0; i < rows.size(); ++i) {
            const bool ok = target.c().exec(sql, rows.at(i).toList());
            QVERIFY2(ok == (accepted.at(i) == QLatin1Char('y')),
                     qPrintable(QStringLiteral("row %1: %2").arg(i + 1).arg(ok ? QStringLiteral("accepted")
                                                                              : target.c().errorText())));
        }
    }
};

QTEST_MAIN(tst_Schema)
#include "tst_schema.moc"
