// A PostgreSQL backup put back as the README says, with psql alone: every
// value of every column type comes back (the awkward ones included), and
// the database is the original's: its tables and columns, rows, keys,
// indexes and numbering, so that the next row saved is numbered as it
// would have been there (past a row numbered by hand too). Sites a little
// off that path, each restored with the README's commands and logged into:
// one restored under another name, whose year follows it; the default name
// with a year kept in a database of its own (two zips), and that database
// missing; a backup written before restore.sql; a unique index the server
// holds unfinished over bills of one number, which the backup leaves out.
#include "LoginDriver.h"
#include "OlderSite.h"
#include "Restore.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/archive/ZipArchive.h"
#include "shell/backup/BackupRules.h"
#include "shell/backup/ServerSchema.h"
#include "shell/setup/DataIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// The day's backup of the logged-in database, put back under a new name by
// the README's steps; dropped at the end.
class Restored {
public:
    Restored()
    {
        static int n = 0;
        m_name = QStringLiteral("qo_r%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
    }
    ~Restored()
    {
        Connection admin;
        if (admin.open(qotest::pgParams(QStringLiteral("postgres"))))
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    }
    QString name() const { return m_name; }

    // False with what went wrong in `why`.
    bool backUpAndRestore(QString* why)
    {
        QTemporaryDir out, unpacked;
        Ui::ScriptedUi ui;
        const QStringList written = qotest::takeBackup(out.path(), why);
        if (written.isEmpty()) {
            *why = QStringLiteral("no backup: ") + *why + ui.messages().join(QLatin1Char('|'));
            return false;
        }
        zip::ZipReader dump(written.first());
        if (!dump.extractAll(unpacked.path())) {
            *why = dump.errorString();
            return false;
        }
        // the README's steps
        QString said;
        if (qotest::psql(unpacked.path(),
                         {"-d", "postgres", "-c", QStringLiteral("CREATE DATABASE \"%1\"").arg(m_name)}, &said)
                != 0
            || qotest::psql(unpacked.path(), {"-d", m_name, "-f", "restore.sql"}, &said) != 0) {
            *why = said;
            return false;
        }
        // nothing said but what a person would not need to read
        if (!said.trimmed().isEmpty()) {
            *why = QStringLiteral("psql said: ") + said;
            return false;
        }
        return true;
    }

private:
    QString m_name;
};

// The README's commands that put a backup's zip back on the server under
// the name it carries, run in the folder that holds it.
QString readmeRestore(const QString& zip)
{
    const QString name = QFileInfo(zip).completeBaseName().section(QLatin1Char('_'), 1);
    return QStringLiteral("unzip -q %1 -d %2 && cd %2\n"
                          "%3 -d postgres -c 'CREATE DATABASE \"%2\"'\n"
                          "%3 -d %2 -f restore.sql\n")
        .arg(QFileInfo(zip).fileName(), name, qotest::psqlOnServer());
}

// A database of the tests' server made by the test, dropped at its end.
struct ServerDatabase {
    explicit ServerDatabase(const QString& n) : name(n) { qotest::dropServerDatabase(name); }
    ~ServerDatabase() { qotest::dropServerDatabase(name); }
    QString name;
};

QStringList column(Connection& c, const QString& sql)
{
    QStringList out;
    QSqlQuery q = c.query(sql);
    while (q.next())
        out << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    return out;
}

QStringList tablesOf(Connection& c)
{
    return column(c, QStringLiteral("SELECT relname FROM pg_class WHERE relkind = 'r' "
                                    "AND relnamespace = current_schema()::regnamespace ORDER BY 1"));
}

// The number each identity column gives next.
QStringList nextNumbers(Connection& c)
{
    QStringList out;
    const QStringList sequences =
        column(c, QStringLiteral("SELECT c.relname || '.' || a.attname || ' ' || "
                                 "pg_get_serial_sequence(c.oid::regclass::text, a.attname) FROM pg_attribute a "
                                 "JOIN pg_class c ON c.oid = a.attrelid WHERE a.attidentity <> '' "
                                 "AND c.relnamespace = current_schema()::regnamespace ORDER BY 1"));
    for (const QString& s : sequences) {
        const QString seq = s.section(QLatin1Char(' '), 1);
        out << s.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ')
                   + c.scalar(QStringLiteral("SELECT CASE WHEN is_called THEN last_value + 1 ELSE last_value END FROM ")
                              + seq)
                         .toString();
    }
    return out;
}

// Each table's rows, the row's whole text, in one order.
void compareRows(Connection& original, Connection& restored)
{
    const QStringList tables = tablesOf(original);
    QCOMPARE(tablesOf(restored), tables);
    for (const QString& t : tables) {
        const QString rows = QStringLiteral("SELECT t::text FROM \"%1\" t ORDER BY 1").arg(t);
        const QStringList was = column(original, rows);
        const QStringList is = column(restored, rows);
        QVERIFY2(is == was,
                 qPrintable(QStringLiteral("%1: %2 rows, %3 restored").arg(t).arg(was.size()).arg(is.size())));
    }
}

// The types of the program's columns, each with awkward values (a null
// QString is Null), as the server reads them from text.
struct TypeValues {
    ColType type;
    const char* column;
    QStringList values;
};

std::vector<TypeValues> awkwardValues()
{
    const QString indian = QStringLiteral("हिंदी ગુજરાતી தமிழ் తెలుగు ಕನ್ನಡ বাংলা ਪੰਜਾਬੀ ଓଡ଼ିଆ മലയാളം");
    return {
        {ColType::Text, "Name",
         {QString(), "", "plain", "say \"hi\"", "it's", "back\\slash", "trailing\\", "\\.", "first\n\\.\nlast",
          "\\.\r\nnext", "a,b,,c", "line1\r\nline2", "cr\ronly", "tab\there", "\\N", " spaced ", indian}},
        {ColType::Memo, "Memo", {"\\.", QString(), "", "x\n\\.\n", "\t\\t\\n\\r", indian + "\r\n\\."}},
        {ColType::Int, "Whole", {"2147483647", "-2147483648", "0", QString()}},
        {ColType::BigInt, "Big", {"9223372036854775807", "-9223372036854775808", QString()}},
        {ColType::Flag, "Flag", {"32767", "-32768", "1", "0", QString()}},
        {ColType::Double, "Measure",
         {"1.7976931348623157e+308", "5e-324", "0.1", "-0", "NaN", "Infinity", "-Infinity", "123456789.12345679",
          QString()}},
        {ColType::Money, "Amount", {"9999999999999999.99", "-9999999999999999.99", "0.01", "0.00", QString()}},
        {ColType::Qty, "Qty", {"999999999999999.999", "-0.001", "0.000", QString()}},
        {ColType::Rate, "Rate", {"99999999999999.9999", "-0.0001", QString()}},
        {ColType::Date, "Day", {"2025-03-31", "2025-12-31", "2026-03-31", "2024-02-29", "2027-01-01", QString()}},
        {ColType::DateTime, "At",
         {"2025-03-31 23:59:59.999999", "2025-12-31 23:59:59", "2026-04-01 00:00:00", QString()}},
        {ColType::Blob, "Picture", {"\\x", "\\x00ff5c2e0a0d09225c4e", QString()}},
    };
}

// The stations' settings name that database as the main one, as the README
// says of a database restored under another name: Data.Ini's first line
// and Server.ini's database.
void nameTheMainDatabase(const QString& name)
{
    WriteDataIni(name);
    AppEnv::ServerSettings server = AppEnv::serverSettings();
    server.database = name;
    AppEnv::writeServerSettings(server);
}

// The rows of the weighings and the bills, by table.
QMap<QString, QStringList> challansAndBills(Connection& c)
{
    QMap<QString, QStringList> out;
    for (const char* table : {"royaltypass", "sale", "saleiled"})
        out.insert(QLatin1String(table),
                   column(c, QStringLiteral("SELECT t::text FROM %1 t ORDER BY 1").arg(QLatin1String(table))));
    return out;
}

} // namespace

class tst_BackupRestore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!qotest::pgAvailable())
            QSKIP("no PostgreSQL cluster (QO_PG_HOST)");
    }

    // What the script says it left out names rows' keys: a key with line
    // breaks of its own stays inside the comment, psql runs none of it.
    void leftOutStaysAComment()
    {
        backup::ServerSchema s;
        s.database = QStringLiteral("quarryoffice");
        s.schemaName = QStringLiteral("public");
        s.leftOut << QStringLiteral("the index ix of sale; rows of one key: 'A1\nDROP TABLE sale;\r\\! touch x\r\nB2'");
        const QList<QByteArray> lines = backup::RestoreScript(s).split('\n');
        qsizetype i = 0;
        for (; i < lines.size() && !lines[i].startsWith("\\set"); ++i)
            QVERIFY2(lines[i].startsWith("--"), lines[i].constData());
        QVERIFY(i < lines.size());
        QVERIFY(lines.contains("-- DROP TABLE sale;"));
        QVERIFY(lines.contains("-- \\! touch x"));
        QVERIFY(lines.contains("-- B2'"));
    }

    // A table with a column of every type the program uses, each value an
    // awkward one, and a table of one text column (where "\." alone would
    // be a line of its own): every table comes back row for row.
    void everyValueRestores()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        const std::vector<TypeValues> types = awkwardValues();
        QStringList defs, casts;
        qsizetype rows = 0;
        for (const TypeValues& t : types) {
            const QString type = c.dialect().typeName(t.type, 60);
            defs << QLatin1String(t.column) + QLatin1Char(' ') + type;
            casts << QStringLiteral("CAST(? AS %1)").arg(type);
            rows = std::max(rows, t.values.size());
        }
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE Awkward (%1)").arg(defs.join(", "))));
        for (qsizetype r = 0; r < rows; ++r) {
            QVariantList row;
            for (const TypeValues& t : types) {
                const QString v = t.values[r % t.values.size()];
                row << (v.isNull() ? QVariant() : QVariant(v));
            }
            QVERIFY2(c.exec(QStringLiteral("INSERT INTO Awkward VALUES (%1)").arg(casts.join(", ")), row),
                     qPrintable(c.errorText()));
        }
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE LoneText (Body TEXT)")));
        for (const char* v : {"before", "\\.", "after", "\\.", "last"})
            QVERIFY(c.exec(QStringLiteral("INSERT INTO LoneText VALUES (?)"), {v}));
        // and the site's own tables hold some of them too
        QVERIFY(c.exec(QStringLiteral("UPDATE CompanyMast SET Add1 = ?"),
                       {"\\.\nM/s \"Shree\", Tab\t" + types[0].values.last()}));

        Restored restored;
        QString why;
        QVERIFY2(restored.backUpAndRestore(&why), qPrintable(why));
        Connection back;
        QVERIFY(back.open(qotest::pgParams(restored.name())));
        compareRows(c, back);
        QCOMPARE(back.scalar(QStringLiteral("SELECT COUNT(*) FROM LoneText")).toInt(), 5);
    }

    // The restored database is the original: the same columns (defaults,
    // identity), keys and constraints, indexes by name and definition, rows,
    // and numbering: a numbered row whose number was given and then deleted
    // is not given again, in the original or the restored database.
    void restoredDatabaseIsTheOriginal()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        for (int i = 1; i <= 4; ++i)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO SaleIled (SaleId, Qty) VALUES (?, 1)"), {i}));
        QVERIFY(c.exec(QStringLiteral("DELETE FROM SaleIled WHERE SaleId = 4")));

        Restored restored;
        QString why;
        QVERIFY2(restored.backUpAndRestore(&why), qPrintable(why));
        Connection back;
        QVERIFY(back.open(qotest::pgParams(restored.name())));

        const QStringList pictures{
            QStringLiteral("SELECT table_name || '.' || column_name || ' ' || data_type || ' ' || "
                           "COALESCE(character_maximum_length::text, '') || ' ' || "
                           "COALESCE(numeric_precision || ',' || numeric_scale, '') || ' ' || is_nullable || ' ' || "
                           "COALESCE(column_default, '') || ' ' || is_identity || ' ' || "
                           "COALESCE(identity_generation, '') FROM information_schema.columns "
                           "WHERE table_schema = current_schema() ORDER BY table_name, ordinal_position"),
            QStringLiteral("SELECT conrelid::regclass::text || ' ' || conname || ' ' || pg_get_constraintdef(oid) "
                           "FROM pg_constraint WHERE connamespace = current_schema()::regnamespace ORDER BY 1"),
            QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() ORDER BY indexname"),
        };
        for (const QString& sql : pictures) {
            const QStringList was = column(c, sql);
            QVERIFY(!was.isEmpty());
            QCOMPARE(column(back, sql), was);
        }
        QCOMPARE(nextNumbers(back), nextNumbers(c));
        // the keys a login would otherwise add: unique bill numbers and user names among them
        const QStringList indexes = column(back, pictures[2]);
        QVERIFY(indexes.size() > 100);
        QVERIFY(indexes.filter(QStringLiteral("CREATE UNIQUE INDEX ix_sale_yearid_invid ")).size() == 1);
        compareRows(c, back);

        const QString next = QStringLiteral("INSERT INTO SaleIled (SaleId, Qty) VALUES (5, 1) RETURNING Id");
        const QVariant there = c.scalar(next);
        const QVariant here = back.scalar(next);
        QVERIFY2(here.isValid(), qPrintable(back.errorText()));
        QCOMPARE(here.toInt(), there.toInt());
        QCOMPARE(here.toInt(), 5);
    }

    // The numbering restores where it stood, whatever its number: bill
    // lines numbered up to their type's last number (the next line refused,
    // there and restored alike), at an ordinary number, and never used; a
    // column numbered downwards (GENERATED ALWAYS, smallint) down to its
    // last number and a sequence of its own alike (at a bigint's last
    // number, where a restart after it could not even be written). The
    // next numbers: a bill line's, then the downward column's.
    void numberingRestoresWhereItStood_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("nextNumbers");
        QTest::newRow("at its type's last number")
            << "SELECT setval(pg_get_serial_sequence('saleiled', 'id'), 2147483646);"
               "INSERT INTO SaleIled (SaleId, Qty) VALUES (1, 1);"
               "SELECT setval(pg_get_serial_sequence('tally', 'n'), -32767);"
               "INSERT INTO Tally (Note) VALUES ('a');"
               "CREATE SEQUENCE Counter AS bigint; SELECT setval('counter', 9223372036854775807)"
            << "refused refused";
        QTest::newRow("at an ordinary number")
            << "INSERT INTO SaleIled (SaleId, Qty) VALUES (1, 1), (2, 1), (3, 1);"
               "INSERT INTO Tally (Note) VALUES ('a'), ('b');"
               "CREATE SEQUENCE Counter AS integer; SELECT nextval('counter'), nextval('counter')"
            << "4 -3";
        QTest::newRow("never used") << "CREATE SEQUENCE Counter AS integer"
                                    << "1 -1";
        QTest::newRow("past a row numbered by hand")
            << "SELECT setval(pg_get_serial_sequence('saleiled', 'id'), 100);"
               "INSERT INTO SaleIled (SaleId, Qty) VALUES (1, 1);"
               "INSERT INTO SaleIled (Id, SaleId, Qty) VALUES (2147483647, 2, 1);"
               "CREATE SEQUENCE Counter AS integer"
            << "102 -1";
    }
    void numberingRestoresWhereItStood()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, nextNumbers);
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        QVERIFY(c.exec(QStringLiteral("CREATE TABLE Tally (N smallint GENERATED ALWAYS AS IDENTITY "
                                      "(INCREMENT BY -1 MAXVALUE -1 MINVALUE -32768), Note varchar(10))")));
        for (const QString& sql : setUp.split(';'))
            QVERIFY2(c.exec(sql), qPrintable(c.errorText()));

        Restored restored;
        QString why;
        QVERIFY2(restored.backUpAndRestore(&why), qPrintable(why));
        Connection back;
        QVERIFY(back.open(qotest::pgParams(restored.name())));
        QCOMPARE(::nextNumbers(back), ::nextNumbers(c));
        const QString counter = QStringLiteral("SELECT last_value || ' ' || is_called FROM counter");
        QCOMPARE(back.scalar(counter).toString(), c.scalar(counter).toString());
        compareRows(c, back);

        for (Connection* on : {&c, &back}) {
            QStringList next;
            for (const char* sql : {"INSERT INTO SaleIled (SaleId, Qty) VALUES (9, 1) RETURNING Id",
                                    "INSERT INTO Tally (Note) VALUES ('z') RETURNING N"}) {
                const QVariant n = on->scalar(QLatin1String(sql));
                next << (n.isValid() ? n.toString() : QStringLiteral("refused"));
                if (!n.isValid()) // no number left: the sequence's own refusal
                    QCOMPARE(on->errorCode(), QStringLiteral("2200H"));
            }
            QCOMPARE(next.join(QLatin1Char(' ')), nextNumbers);
        }
    }

    // A site restored under another name, as the README says: the backup
    // put back with psql under a name of its own, the stations' Data.Ini
    // and Server.ini naming it. The year is kept in the main database,
    // whose row names it by its name as an older version wrote it: the
    // login before the backup makes it say "the main database". Logged into
    // the restored database, the clerk's year is there: a challan and a bill
    // saved land in it and nothing in the database backed up; with that one
    // gone, the login works as before.
    void restoredUnderAnotherNameKeepsItsYear()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.main().exec(QStringLiteral("UPDATE tbYear SET DataBaseName = ?"), {db.dbName()}));
        QString why;
        {
            resetLoginState();
            qotest::LoginDriver login;
            QVERIFY2(login.loadAndLogInQuietly(&why), qPrintable(why));
            QCOMPARE(CnMain().scalar(QStringLiteral("SELECT DataBaseName FROM tbYear WHERE YearId = 1")).toString(),
                     QString());
        }
        Restored restored;
        QVERIFY2(restored.backUpAndRestore(&why), qPrintable(why));
        Connection old;
        QVERIFY(old.open(qotest::pgParams(db.dbName())));
        const QMap<QString, QStringList> backedUp = qotest::everyRow(old);

        resetLoginState();
        nameTheMainDatabase(restored.name());
        {
            qotest::LoginDriver login;
            QVERIFY2(login.loadAndLogInQuietly(&why), qPrintable(why));
            QCOMPARE(CnYear().params().database, restored.name());
            const QMap<QString, QStringList> before = challansAndBills(CnYear());
            QVERIFY2(qotest::saveChallanAndBill(&why), qPrintable(why));
            const QMap<QString, QStringList> after = challansAndBills(CnYear());
            for (const QString& table : after.keys())
                QCOMPARE(after[table].size(), before[table].size() + 1);
        }
        QCOMPARE(qotest::everyRow(old), backedUp);

        old.close();
        resetLoginState();
        qotest::dropServerDatabase(db.dbName());
        qotest::LoginDriver login;
        QVERIFY2(login.loadAndLogInQuietly(&why), qPrintable(why));
        QCOMPARE(CnYear().params().database, restored.name());
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT COUNT(*) FROM Sale")).toInt(), 1);
        resetLoginState(); // before the restored database is dropped
    }

    // Bills of one number twice in a year, and the unique index over them
    // that an older version's login left unfinished on the server, and one
    // made by hand the same way over mines of one name (named as a station's
    // own copy of the masters names its index). The backup leaves both out
    // and names the rows, saying which a login makes again; its restore by the
    // README's commands loads every row; the clerk's login to the restored
    // site names the bills again and leaves no index behind; once the bills
    // are numbered apart, the next login makes the program's index; the
    // restored site's backup leaves nothing out.
    void unfinishedIndexIsLeftOutAndItsBillsNamed()
    {
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY2(qotest::addBillsOfOneNumber(db.main()), qPrintable(db.main().errorText()));
        const QString index = QStringLiteral("ix_sale_yearid_invoiceno");
        const QString unfinished = QStringLiteral("SELECT NOT i.indisvalid FROM pg_index i JOIN pg_class c ON "
                                                  "c.oid = i.indexrelid WHERE c.relname = ?");
        QVERIFY2(db.main().exec(QStringLiteral("INSERT INTO MinesMaster (Id, Name) VALUES (901, 'Khodiyar'), "
                                               "(902, 'Khodiyar')")),
                 qPrintable(db.main().errorText()));
        {
            std::unique_ptr<Connection> older = db.openSecond();
            QVERIFY(!older->exec(
                QStringLiteral("CREATE UNIQUE INDEX CONCURRENTLY %1 ON Sale (YearId, InvoiceNo)").arg(index)));
            QVERIFY(!older->exec(QStringLiteral("CREATE UNIQUE INDEX CONCURRENTLY ix_minesmaster_name ON MinesMaster "
                                                "(Name)")));
        }
        QVERIFY(db.main().scalar(unfinished, {index}).toBool());

        QTemporaryDir out;
        Ui::ScriptedUi ui;
        QString why;
        const QStringList written = qotest::takeBackup(out.path(), &why);
        QVERIFY2(!written.isEmpty(), qPrintable(why + ui.messages().join('|')));
        const QMap<QString, QStringList> rows = qotest::everyRow(db.main());
        const QString named = qotest::billsOfOneNumberNamed();
        QCOMPARE(ui.messages(),
                 (QStringList{"Backup Completed Successfully On HardDrive.",
                              "The backup of the database " + db.dbName()
                                  + " leaves out what the server holds unfinished and does not use, so that its "
                                    "restore gives the database as it works now:\r\n- the index "
                                    "ix_minesmaster_name of minesmaster, which the server holds unfinished (not one "
                                    "of the program's own: no login makes it again): more than one row of "
                                    "minesmaster holds the same name:\r\n  Khodiyar (2 rows)\r\n- the index "
                                    "ix_sale_yearid_invoiceno of sale, which the server holds unfinished: "
                                  + named}));
        QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);
        QByteArray script;
        QVERIFY(zip::ZipReader(written.first()).read(QStringLiteral("restore.sql"), &script));
        QVERIFY2(script.contains("\n-- Left out: the index ix_sale_yearid_invoiceno of sale, which the server holds "
                                 "unfinished: more than one row of Sale holds the same YearId, InvoiceNo:\n--   2425, "
                                 "AB00005 (2 rows)\n"),
                 script.constData());
        QVERIFY(!script.contains("INDEX ix_sale_yearid_invoiceno ON"));

        // The server lost; the zip put back under the name it carries.
        resetLoginState();
        qotest::dropServerDatabase(db.dbName());
        QString said;
        QVERIFY2(qotest::shell(out.path(), readmeRestore(written.first()), &said) == 0, qPrintable(said));
        QCOMPARE(said.trimmed(), QStringLiteral("CREATE DATABASE")); // psql's answer to it alone
        {
            Connection back;
            QVERIFY(back.open(qotest::pgParams(db.dbName())));
            QCOMPARE(qotest::everyRow(back), rows);
            QVERIFY(!back.scalar(unfinished, {index}).isValid());
        }

        ui.clear();
        qotest::LoginDriver login;
        QVERIFY(login.load());
        QVERIFY2(login.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().contains("- the index ix_sale_yearid_invoiceno of Sale: " + named),
                 qPrintable(ui.messages().first()));
        QVERIFY(!CnMain().scalar(unfinished, {index}).isValid());

        QVERIFY(qotest::numberBillsApart(CnMain()));
        resetLoginState();
        ui.clear();
        qotest::LoginDriver next;
        QVERIFY(next.load());
        QVERIFY2(next.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QCOMPARE(CnMain().scalar(unfinished, {index}).toString(), QStringLiteral("false")); // made whole

        ui.clear();
        QTemporaryDir again;
        QVERIFY2(!qotest::takeBackup(again.path(), &why).isEmpty(), qPrintable(why + ui.messages().join('|')));
        QCOMPARE(ui.messages(), QStringList{"Backup Completed Successfully On HardDrive."});
    }

    // A site of the default name ("QuarryOffice", which the server keeps as
    // quarryoffice) with a year kept in a database of its own, named as a
    // site writes it, and the unique index of the main database's bills
    // left unfinished over bills of one number. The server lost, each zip
    // is put back with the README's commands under the name it carries:
    // every row is back; once the bills are numbered apart, the clerk's
    // login to that year makes the index the backup left out. Without the
    // year's own database, the login says which year and which database.
    void defaultNamedSiteWithAYearOfItsOwn()
    {
        qotest::SeedValues seed;
        seed.database = QStringLiteral("QuarryOffice");
        qotest::TestDb db(qotest::Engine::PostgreSQL, seed);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QString index = QStringLiteral("ix_sale_yearid_invoiceno");
        QVERIFY2(qotest::addBillsOfOneNumber(db.main()), qPrintable(db.main().errorText()));
        QVERIFY(!db.openSecond()->exec(
            QStringLiteral("CREATE UNIQUE INDEX CONCURRENTLY %1 ON Sale (YearId, InvoiceNo)").arg(index)));
        const ServerDatabase yearDb(QStringLiteral("QuarryOffice2526"));
        {
            Connection admin;
            QVERIFY(admin.open(qotest::pgParams(QStringLiteral("postgres"))));
            QVERIFY2(admin.exec(QStringLiteral("CREATE DATABASE ") + yearDb.name), qPrintable(admin.errorText()));
        }
        QMap<QString, QStringList> yearRows;
        {
            Connection year;
            QVERIFY(year.open(GetConnectionParams(yearDb.name)));
            QString error;
            QVERIFY2(schema::create(year, schema::Db::Year, &error), qPrintable(error));
            QVERIFY(year.exec(QStringLiteral("INSERT INTO PlaceMaster (Id, Name) VALUES (1, 'Rajkot')")));
            QVERIFY(db.main().exec(
                QStringLiteral("INSERT INTO tbYear (YearId, cocode, finyear, FromDate, ToDate, DataBaseName, EndYrP, "
                               "CloseYrP, EndYrC, CloseYrC) VALUES (2, 1, '2025-2026', ?, ?, ?, 0, 0, 0, 0)"),
                {DateToDb(QDate(2025, 4, 1)), DateToDb(QDate(2026, 3, 31)), yearDb.name}));
            yearRows = qotest::everyRow(year);
        }
        QTemporaryDir out;
        Ui::ScriptedUi ui;
        QString why;
        const QStringList written = qotest::takeBackup(out.path(), &why);
        QVERIFY2(!written.isEmpty(), qPrintable(why + ui.messages().join('|')));
        const QMap<QString, QStringList> mainRows = qotest::everyRow(db.main());
        const QString tag = backup::DateTag(QDate::currentDate());
        const QStringList zips{tag + "_quarryoffice.zip", tag + "_quarryoffice2526.zip"};
        QCOMPARE(written.mid(0, 2), (QStringList{out.filePath(zips[0]), out.filePath(zips[1])}));

        resetLoginState();
        qotest::dropServerDatabase(db.dbName());
        qotest::dropServerDatabase(yearDb.name);
        for (const QString& zip : zips) {
            QString said;
            QVERIFY2(qotest::shell(out.path(), readmeRestore(zip), &said) == 0, qPrintable(said));
            QCOMPARE(said.trimmed(), QStringLiteral("CREATE DATABASE")); // psql's answer to it alone
        }
        {
            Connection main, year;
            QVERIFY(main.open(qotest::pgParams(QStringLiteral("quarryoffice"))));
            QVERIFY(year.open(qotest::pgParams(QStringLiteral("quarryoffice2526"))));
            QCOMPARE(qotest::everyRow(main), mainRows);
            QCOMPARE(qotest::everyRow(year), yearRows);
            QVERIFY(qotest::numberBillsApart(main));
        }

        ui.clear();
        qotest::LoginDriver login;
        QVERIFY(login.load());
        QVERIFY2(login.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QCOMPARE(ls().CurrentYearId, 2);
        QCOMPARE(CnYear().params().database, QStringLiteral("quarryoffice2526"));
        QCOMPARE(CnYear().scalar(QStringLiteral("SELECT Name FROM PlaceMaster WHERE Id = 1")).toString(),
                 QStringLiteral("Rajkot"));
        QCOMPARE(CnMain()
                     .scalar(QStringLiteral("SELECT i.indisvalid FROM pg_index i JOIN pg_class c ON c.oid = "
                                            "i.indexrelid WHERE c.relname = ?"),
                             {index})
                     .toString(),
                 QStringLiteral("true"));

        // The year's own database not restored: the login names the year
        // and the database its row names.
        resetLoginState();
        qotest::dropServerDatabase(yearDb.name);
        ui.clear();
        qotest::LoginDriver again;
        QVERIFY(again.load());
        QVERIFY(!again.login(QStringLiteral("site1")));
        QCOMPARE(ui.messages(),
                 QStringList{"The year 2025-2026 is kept in the database QuarryOffice2526, as its row in the list of "
                             "years (tbYear, DataBaseName) names it, and the server has no database of that "
                             "name.\r\nRestore that database from its backup under that name, or write the name it "
                             "was restored under into the year's row. Meanwhile choose another year."});
    }

    // A backup written before restore.sql (schema.sql and CSV files, under
    // the name as the site writes it), put back by the order the comment at
    // the head of schema.sql gives, with the README's commands. Every row is
    // back, the clerk logs in, and a row saved next takes the number after
    // the last one restored.
    void olderBackupRestoresByItsComment()
    {
        qotest::SeedValues seed;
        seed.database = QStringLiteral("QuarryOffice");
        qotest::TestDb db(qotest::Engine::PostgreSQL, seed);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Connection& c = db.main();
        for (int i = 1; i <= 4; ++i)
            QVERIFY(c.exec(QStringLiteral("INSERT INTO SaleIled (SaleId, Qty) VALUES (?, 1)"), {i}));
        QVERIFY(
            c.exec(QStringLiteral("UPDATE CompanyMast SET Add1 = ?"), {QStringLiteral("M/s \"Shree\", Road\r\n2")}));
        const QMap<QString, QStringList> rows = qotest::everyRow(c);
        QTemporaryDir out;
        QString why;
        const QString zip = QStringLiteral("11-Dec-26_QuarryOffice.zip");
        QVERIFY2(qotest::writeOlderBackup(c, out.filePath(zip), &why), qPrintable(why));

        resetLoginState();
        qotest::dropServerDatabase(db.dbName());
        QString said;
        const QString commands =
            QStringLiteral(
                "unzip -q 11-Dec-26_QuarryOffice.zip -d quarryoffice && cd quarryoffice\n"
                "psql -d postgres -c 'CREATE DATABASE \"quarryoffice\"'\n"
                "psql -q -v ON_ERROR_STOP=1 -d quarryoffice -f schema.sql -o /dev/null\n"
                "for f in *.csv; do psql -q -v ON_ERROR_STOP=1 -d quarryoffice "
                "-c \"\\\\copy \\\"${f%.csv}\\\" FROM '$f' WITH (FORMAT csv, HEADER true)\"; done\n"
                "grep '^SELECT setval' schema.sql | psql -q -v ON_ERROR_STOP=1 -d quarryoffice -o /dev/null\n")
                .replace(QStringLiteral("psql "), qotest::psqlOnServer() + QLatin1Char(' '));
        QVERIFY2(qotest::shell(out.path(), commands, &said) == 0, qPrintable(said));
        QCOMPARE(said.trimmed(), QStringLiteral("CREATE DATABASE")); // psql's answer to it alone
        {
            Connection back;
            QVERIFY(back.open(qotest::pgParams(QStringLiteral("quarryoffice"))));
            QCOMPARE(qotest::everyRow(back), rows);
        }

        Ui::ScriptedUi ui;
        qotest::LoginDriver login;
        QVERIFY(login.load());
        QVERIFY2(login.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        const QVariant next =
            CnMain().scalar(QStringLiteral("INSERT INTO SaleIled (SaleId, Qty) VALUES (5, 1) RETURNING Id"));
        QVERIFY2(next.isValid(), qPrintable(CnMain().errorText()));
        QCOMPARE(next.toInt(), 5);
    }
};

QTEST_MAIN(tst_BackupRestore)
#include "tst_backup_restore.moc"
