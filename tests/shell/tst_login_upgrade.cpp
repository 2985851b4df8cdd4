// The login over a database made by an older version, as the stations of a
// site meet it: a login on a database that is up to date only reads, while
// another station holds a save open (the save then commits); a change the
// login must make waits for that save a few seconds at most, gives up, says
// so once and is made at a later login; a server login that does not own
// the tables (PostgreSQL) logs in without what it may not add (user rights
// by code, as before the account key), is told once what is missing, and
// the owner's next login adds it.
#include "LoginDriver.h"
#include "OlderSite.h"
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/routines/Rights.h"
#include "core/schema/Schema.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"
#include "platform/Ui.h"
#include "report_output/settings/ReportSettings.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString kSaleIndex = QStringLiteral("ix_sale_yearid_invid");

// The statements of a connection that change the schema or bound a lock's
// wait.
class SchemaStatements {
public:
    explicit SchemaStatements(Connection& c) : m_c(c)
    {
        m_c.setStatementObserver([this](const QString& sql, const QVariantList&) {
            const QString t = sql.trimmed().toUpper();
            for (const char* w : {"CREATE", "ALTER", "DROP", "SET LOCK_TIMEOUT", "SET LOCAL LOCK_TIMEOUT"})
                if (t.startsWith(QLatin1String(w)))
                    m_seen << sql;
        });
    }
    ~SchemaStatements() { m_c.setStatementObserver({}); }
    const QStringList& seen() const { return m_seen; }

private:
    Connection& m_c;
    QStringList m_seen;
};

// Another station's save of a bill, begun and left open.
bool holdSave(Connection& station, int id)
{
    return station.BeginTrans()
           && station.exec(QStringLiteral("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo) VALUES (?, '2425', ?, ?)"),
                           {id, id, QStringLiteral("AB%1").arg(id, 5, 10, QLatin1Char('0'))});
}

// Whether the database holds the index, usable.
bool usableIndex(Connection& c, const QString& name)
{
    const QVariant v = c.dialect().isPg()
        ? c.scalar(QStringLiteral("SELECT i.indisvalid FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                                  "WHERE c.relname = ?"),
                   {name})
        : c.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {name});
    return v.isValid() && (v.typeId() == QMetaType::Bool ? v.toBool() : v.toInt() == 1);
}

bool hasColumn(Connection& c, const QString& table, const QString& column)
{
    return c.columns(table).contains(column, Qt::CaseInsensitive);
}

// A login role of the tests' cluster with the rights on rows a site gives
// its stations, and none on the tables themselves; gone at the end.
class RowsOnlyRole {
public:
    RowsOnlyRole() : m_name(QStringLiteral("qo_rows_%1").arg(QCoreApplication::applicationPid()))
    {
        Connection admin;
        m_made = admin.open(qotest::pgParams(QStringLiteral("postgres")))
                 && admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(m_name));
    }
    ~RowsOnlyRole()
    {
        Connection admin;
        if (m_made && admin.open(qotest::pgParams(QStringLiteral("postgres"))))
            admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_name));
    }
    bool made() const { return m_made; }
    QString name() const { return m_name; }
    // The row rights on every table of the database the connection is on.
    bool grantRows(Connection& owner) const
    {
        return owner.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1")
                              .arg(m_name))
               && owner.exec(QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1").arg(m_name));
    }

private:
    QString m_name;
    bool m_made = false;
};

// The station's Server.ini names that server login from now on.
void serverLogin(const QString& login)
{
    const ConnectionParams p = qotest::pgParams(QString());
    AppEnv::writeServerSettings({p.driver, p.host, p.port, login, QString()});
}

} // namespace

class tst_LoginUpgrade : public QObject {
    Q_OBJECT

private slots:
    // The database is up to date. While another station holds a save of a
    // bill open, a login runs to its end changing nothing in the schema
    // (nothing to wait on, nothing that could abort the save), and the save
    // then commits.
    void currentDatabaseLoginLeavesASaveAlone_data() { QO_ENGINE_DATA(); }
    void currentDatabaseLoginLeavesASaveAlone()
    {
        QO_ENGINE_DB(db);
        std::unique_ptr<Connection> station = db.openSecond();
        QVERIFY(station && station->isOpen());
        QVERIFY2(holdSave(*station, 1), qPrintable(station->errorText()));
        Ui::ScriptedUi ui;
        qotest::LoginDriver login;
        SchemaStatements schema(*ls().CnMain);
        QVERIFY(login.load());
        QVERIFY2(login.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QVERIFY2(schema.seen().isEmpty(), qPrintable(schema.seen().join('|')));
        QVERIFY2(station->CommitTrans(), qPrintable(station->errorText()));
        QCOMPARE(CnMain().scalar(QStringLiteral("SELECT InvoiceNo FROM Sale WHERE Id = 1")).toString(),
                 QStringLiteral("AB00001"));
    }

    // The database lacks the bill numbers' index. The first login comes
    // while another station holds a save of a bill open: it waits a few
    // seconds, gives up rather than stop the save, and says that the index
    // is added at a later login; the save commits. The next login adds it
    // (on PostgreSQL over the unfinished index the first one left) and says
    // nothing.
    void changeWaitsForASaveAndComesBack_data() { QO_ENGINE_DATA(); }
    void changeWaitsForASaveAndComesBack()
    {
        QO_ENGINE_DB(db);
        std::unique_ptr<Connection> station = db.openSecond();
        QVERIFY(station && station->isOpen());
        QVERIFY(station->exec(QStringLiteral("DROP INDEX ") + kSaleIndex));
        QVERIFY2(holdSave(*station, 1), qPrintable(station->errorText()));
        {
            Ui::ScriptedUi ui;
            qotest::LoginDriver login;
            QVERIFY(login.load());
            QVERIFY2(login.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
            QCOMPARE(ui.messages().size(), 1);
            const QString told = ui.messages().first();
            QVERIFY2(told.contains(QStringLiteral("Another station was at work on their tables, so these are added "
                                                  "at a later login:\r\n- the index ix_sale_yearid_invid of Sale")),
                     qPrintable(told));
            QCOMPARE(ui.last()->icon, Ui::Icon::Exclamation);
        }
        QVERIFY2(station->CommitTrans(), qPrintable(station->errorText()));
        QVERIFY(!usableIndex(*station, kSaleIndex));

        Ui::ScriptedUi ui;
        qotest::LoginDriver login;
        QVERIFY(login.load());
        QVERIFY2(login.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QVERIFY(usableIndex(*station, kSaleIndex));
        // The index holds: a second bill of that number in the year is refused.
        QVERIFY(!station->exec(QStringLiteral("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo) VALUES (2, '2425', 1, "
                                              "'AB00002')")));
    }

    // Bills of one number twice in a year (an import, an older version left
    // them) lack the unique index of the bill numbers. The login cannot make
    // it, says which numbers more than one bill holds (bills without a number
    // are no duplicates), and leaves no index behind, whole or half-built;
    // the next login tries again, leaves nothing either, and (told once)
    // says nothing. Once the bills are numbered apart, as the message says,
    // the next login makes the index.
    void duplicatesAreNamedAndLeaveNoIndex_data() { QO_ENGINE_DATA(); }
    void duplicatesAreNamedAndLeaveNoIndex()
    {
        QO_ENGINE_DB(db);
        std::unique_ptr<Connection> station = db.openSecond();
        const QString index = QStringLiteral("ix_sale_yearid_invoiceno");
        QVERIFY2(qotest::addBillsOfOneNumber(*station), qPrintable(station->errorText()));
        const QString named =
            QStringLiteral("- the index ix_sale_yearid_invoiceno of Sale: ") + qotest::billsOfOneNumberNamed();
        const QString anyIndex = db.engine() == qotest::Engine::PostgreSQL
                                     ? QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname = ?")
                                     : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = ?");
        for (int login = 1; login <= 2; ++login) {
            Ui::ScriptedUi ui;
            qotest::LoginDriver driver;
            QVERIFY(driver.load());
            QVERIFY2(driver.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
            QCOMPARE(ui.messages().size(), login == 1 ? 1 : 0);
            if (login == 1) {
                const QString told = ui.messages().first();
                QVERIFY2(told.contains(QStringLiteral("The database refused to add these (")), qPrintable(told));
                QVERIFY2(told.contains(named), qPrintable(told));
            }
            QCOMPARE(station->scalar(anyIndex, {index}).toInt(), 0);
        }

        QVERIFY(qotest::numberBillsApart(*station));
        Ui::ScriptedUi ui;
        qotest::LoginDriver driver;
        QVERIFY(driver.load());
        QVERIFY2(driver.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QVERIFY(usableIndex(*station, index));
    }

    // The weighings' serials' values indexed as the older versions read them
    // (an expression the statements no longer write, so the indexes went
    // unused; on PostgreSQL those of both versions before): the login makes
    // the indexes on the present reading, usable, drops the former ones and
    // says nothing; the next login changes nothing.
    void formerNumberIndexesMadeAgain_data() { QO_ENGINE_DATA(); }
    void formerNumberIndexesMadeAgain()
    {
        QO_ENGINE_DB(db);
        std::unique_ptr<Connection> station = db.openSecond();
        QVERIFY(station && station->isOpen());
        QVERIFY2(qotest::makeFormerNumberIndexes(*station), qPrintable(station->errorText()));
        const bool pg = station->dialect().isPg();
        QStringList former;
        for (const QString& tag : pg ? QStringList{"num", "num2"} : QStringList{"num"})
            former << QStringLiteral("ix_royaltypass_dbc_yearid_%1_srno").arg(tag)
                   << QStringLiteral("ix_royaltypass_upper_ssprange_dbc_date_%1_sspno").arg(tag);
        for (const QString& name : former)
            QVERIFY2(usableIndex(*station, name), qPrintable(name));
        const schema::Table* t = schema::find(schema::Db::Year, QStringLiteral("RoyaltyPass"));
        QVERIFY(t);
        QStringList present;
        for (const schema::Index& ix : t->indexes)
            for (const schema::Key& k : ix.cols)
                if (k.form == schema::KeyForm::Number)
                    present << schema::indexName(station->dialect(), *t, ix);
        QCOMPARE(present.size(), 2);
        for (const QString& name : present)
            QVERIFY2(!usableIndex(*station, name), qPrintable(name));
        for (int turn = 1; turn <= 2; ++turn) {
            Ui::ScriptedUi ui;
            qotest::LoginDriver login;
            SchemaStatements schema(*ls().CnMain);
            QVERIFY(login.load());
            QVERIFY2(login.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
            QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
            QVERIFY2(schema.seen().isEmpty() == (turn == 2), qPrintable(schema.seen().join('|')));
            for (const QString& name : present)
                QVERIFY2(usableIndex(*station, name), qPrintable(name));
            for (const QString& name : former)
                QVERIFY2(!usableIndex(*station, name), qPrintable(name));
        }
    }

    // A change the database refuses (SALE made a view by hand) keeps nobody
    // out: the login goes on and names what it could not add.
    void refusedChangeKeepsNobodyOut()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        std::unique_ptr<Connection> station = db.openSecond();
        for (const char* sql : {"ALTER TABLE SALE RENAME TO SaleKept", "CREATE VIEW SALE AS SELECT 1 AS Kept"})
            QVERIFY2(station->exec(QLatin1String(sql)), qPrintable(station->errorText()));
        Ui::ScriptedUi ui;
        qotest::LoginDriver login;
        QVERIFY(login.load());
        QVERIFY2(login.login(QStringLiteral("site1")), qPrintable(ui.messages().join('|')));
        QCOMPARE(ui.messages().size(), 1);
        QVERIFY2(ui.messages().first().contains(QStringLiteral("The database refused to add these (")),
                 qPrintable(ui.messages().first()));
        QVERIFY(ui.messages().first().contains(QStringLiteral("- the column EWayBillNo of SALE")));
    }

    // A database made before accounts had keys and before the bill numbers'
    // index, on a server whose stations log in with a role that may read and
    // write every row but owns no table. The clerk logs in: his rights
    // follow his code, and he is told once what is missing and who may add
    // it; a second login says nothing. A report's print options, whose table
    // lacks the printer's column too, are kept without it. A login with the
    // owner's server login adds it all, and from then on the clerk's account
    // has its key.
    void serverLoginThatOwnsNoTable()
    {
        if (!qotest::pgAvailable())
            QSKIP("needs the tests' PostgreSQL cluster");
        RowsOnlyRole role;
        QVERIFY(role.made());
        qotest::TestDb db(qotest::Engine::PostgreSQL);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        std::unique_ptr<Connection> owner = db.openSecond();
        const Dialect& d = owner->dialect();
        for (const QString& sql :
             {QStringLiteral("ALTER TABLE tbUserAccount DROP COLUMN AccountKey"),
              QStringLiteral("ALTER TABLE SALE DROP COLUMN EWayBillNo"), QStringLiteral("DROP INDEX ") + kSaleIndex,
              QStringLiteral("ALTER TABLE tbReportDate DROP COLUMN PrinterName"),
              QStringLiteral("INSERT INTO tbUserRights (UserId, ModuleId, %1, %2, %3) VALUES (2, 77, 1, 0, 1)")
                  .arg(d.ident(QStringLiteral("Add")), d.ident(QStringLiteral("Edit")),
                       d.ident(QStringLiteral("Delete")))})
            QVERIFY2(owner->exec(sql), qPrintable(owner->errorText()));
        QVERIFY(owner->exec(QStringLiteral("INSERT INTO tbUserAccount (UserId, UserName, Password) VALUES (2, 'clerk', ?)"),
                            {Secrets::hashPassword(QStringLiteral("clerk pw"))}));
        QVERIFY2(role.grantRows(*owner), qPrintable(owner->errorText()));
        serverLogin(role.name());

        const QString told = QStringLiteral(
            "This database was made by an older version of Quarry Office and lacks what this version adds to it.\r\n"
            "\r\n"
            "The server login \"%1\" may not add these: only the owner of their tables, \"%2\", may.\r\n"
            "- the column AccountKey of tbUserAccount\r\n"
            "- the column EWayBillNo of SALE\r\n"
            "- the index ix_sale_yearid_invid of Sale\r\n"
            "\r\n"
            "Until they are added, Quarry Office goes on as the older version did: a user's rights follow his code, "
            "searches may be slower, and a window that needs a missing column says so when it is used. To add them, "
            "log in once with the server login \"%2\" in Server.ini, or have the server's administrator make \"%1\" "
            "the owner of the tables.")
                                 .arg(role.name(), qotest::pgParams(QString()).login);
        for (int login = 1; login <= 2; ++login) {
            Ui::ScriptedUi ui;
            qotest::LoginDriver driver;
            QVERIFY(driver.load());
            QVERIFY2(driver.login(QStringLiteral("site1"), QStringLiteral("clerk"), QStringLiteral("clerk pw")),
                     qPrintable(ui.messages().join('|')));
            QCOMPARE(ui.messages(), login == 1 ? QStringList{told} : QStringList());
            QVERIFY(!ls().AccountKeys);
            UserRights rights;
            QVERIFY(LoadUserRights(rights, 77));
            QVERIFY(rights.CanAdd && !rights.CanEdit && rights.CanDelete);
            QVERIFY(LoginUserStands(CnMain()));
        }
        report_output::ReportSettingsStore store(CnYear());
        report_output::CreationValues created;
        QVERIFY(store.ensure(QStringLiteral("rptSaleRegister"), report_output::SettingsCreator::PrintDialog, created));
        report_output::PrintOptions options;
        options.printerName = QStringLiteral("PDF");
        options.fontName = QStringLiteral("Liberation Serif");
        QVERIFY2(store.savePrintOptions(QStringLiteral("rptSaleRegister"), options), qPrintable(store.error()));
        QCOMPARE(store.load(QStringLiteral("rptSaleRegister"))->print.fontName, QStringLiteral("Liberation Serif"));
        QVERIFY(!hasColumn(*owner, QStringLiteral("tbUserAccount"), QStringLiteral("AccountKey")));

        serverLogin(qotest::pgParams(QString()).login);
        Ui::ScriptedUi ui;
        qotest::LoginDriver driver;
        QVERIFY(driver.load());
        QVERIFY2(driver.login(QStringLiteral("site1"), QStringLiteral("clerk"), QStringLiteral("clerk pw")),
                 qPrintable(ui.messages().join('|')));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('|')));
        QVERIFY(hasColumn(*owner, QStringLiteral("tbUserAccount"), QStringLiteral("AccountKey")));
        QVERIFY(hasColumn(*owner, QStringLiteral("SALE"), QStringLiteral("EWayBillNo")));
        QVERIFY(usableIndex(*owner, kSaleIndex));
        QVERIFY(ls().AccountKeys);
        QVERIFY(!ls().LoginAccountKey.isEmpty());
        QCOMPARE(owner->scalar(QStringLiteral("SELECT AccountKey FROM tbUserAccount WHERE UserId = 2")).toString(),
                 ls().LoginAccountKey);
        UserRights rights;
        QVERIFY(LoadUserRights(rights, 77));
        QVERIFY(rights.CanAdd && !rights.CanEdit && rights.CanDelete);
    }
};

QTEST_MAIN(tst_LoginUpgrade)
#include "tst_login_upgrade.moc"
