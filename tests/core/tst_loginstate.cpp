// The login state: derived values, the value loaders, the shared main and year
// connection, Data.Ini and the upgrades of older databases.
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/Upgrades.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "shell/setup/DataIni.h"

#include <QFile>
#include <QTest>

// The tests share the state behind ls(), so each has to set up what it reads: initialValues resets
// it first, and the database tests build on what QO_ENGINE_DB leaves in it.
class tst_LoginState : public QObject {
    Q_OBJECT

private slots:
    // The code joins the last two digits of both years and the label puts a hyphen between them.
    // 2099-2100 gives 9900 and 99-00, so the parts have to stay text: as numbers, the zeros of 00
    // would be lost.
    void yearCode_data()
    {
        QTest::addColumn<QString>("finYear");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("2024-2025") << "2024-2025" << "2425" << "24-25";
        QTest::newRow("2099-2100") << "2099-2100" << "9900" << "99-00";
        QTest::newRow("trailing blank") << "2026-2027 " << "2627" << "26-27";
    }
    void yearCode()
    {
        QFETCH(QString, finYear);
        QFETCH(QString, code);
        QFETCH(QString, label);
        QCOMPARE(YearCodeOf(finYear), code);
        QCOMPARE(YearLabelOf(finYear), label);
    }

    // A missing or all-blank number gives an empty line and not a label with nothing after it.
    // Otherwise the blanks are trimmed before the label goes in front.
    void phoneLine()
    {
        QCOMPARE(PhoneLineOf(QString()), QString());
        QCOMPARE(PhoneLineOf(QStringLiteral("   ")), QString());
        QCOMPARE(PhoneLineOf(QStringLiteral("  12345 ")), QStringLiteral("Phone No.: 12345"));
    }

    void initialValues()
    {
        resetLoginState();
        QCOMPARE(ls().CompanyCode, 0);
        QVERIFY(ls().CompanyName.isEmpty());
        QVERIFY(!ls().IsOnline);
        // After a reset the connection object is there but closed, so code may use CnMain before a
        // login without finding a null pointer.
        QVERIFY(ls().CnMain && !ls().CnMain->isOpen());
        SetPrinterStrings();
        QCOMPARE(ls().PrnBoldOn, QString(QChar(27)) + QLatin1Char('E'));
        QCOMPARE(ls().PrnDoubleWidthOff, QString(QChar(27)) + QStringLiteral("W0"));
    }

    // Qt Test calls a slot ending in _data before the slot it is named after, and runs that one
    // once for each row added.
    void loaders_data() { QO_ENGINE_DATA(); }
    void loaders()
    {
        QO_ENGINE_DB(db);
        LoginState& s = ls();
        // Nothing has been loaded by this test yet: these are the values QO_ENGINE_DB leaves, a
        // year from 1 April 2024 to 31 March 2025.
        QCOMPARE(s.YearCode, QStringLiteral("2425"));
        QCOMPARE(s.YearLabel, QStringLiteral("24-25"));
        QCOMPARE(s.FinYearFrom, QDate(2024, 4, 1));
        QCOMPARE(s.FinYearTo2, QDate(2025, 3, 31));
        QCOMPARE(s.YearDbName, QString()); // kept in the main database

        // Null and empty values read as "" and 0
        Connection& c = db.main();
        // The Null and the outer blanks are written straight into the table, so the conversion and
        // the trimming seen below can only come from the loader.
        QVERIFY(c.exec(QStringLiteral("UPDATE CompanyMast SET UperT = NULL, Phone = ?, GSTNo = ? WHERE ccode = 1"),
                       {QStringLiteral(" 98250 12345 "), QStringLiteral(" 24ABCDE1234F1Z5 ")}));
        QVERIFY(LoadCompanyValues(1, QStringLiteral("Listed Name")));
        QCOMPARE(s.CompanyUperT, 0.0);
        QCOMPARE(s.CompanyPhoneLine, QStringLiteral("Phone No.: 98250 12345"));
        QCOMPARE(s.CompanyGstNo, QStringLiteral("24ABCDE1234F1Z5"));
        QCOMPARE(s.CompanyName, QStringLiteral("Listed Name"));
        // The second load has to overwrite both values. A loader that skipped a Null would leave
        // the phone line of the first load standing.
        QVERIFY(c.exec(QStringLiteral("UPDATE CompanyMast SET UperT = 55.5, Phone = NULL WHERE ccode = 1")));
        QVERIFY(LoadCompanyValues(1, QStringLiteral("Listed Name")));
        QCOMPARE(s.CompanyUperT, 55.5);
        QCOMPARE(s.CompanyPhoneLine, QString());
        // A company code without a row is reported by false, which the caller has to check.
        QVERIFY(!LoadCompanyValues(99, QStringLiteral("none")));

        // a Null ChangeRate gives no right to change rates; names match in any case
        QVERIFY(c.exec(QStringLiteral("UPDATE tbUserAccount SET ChangeRate = NULL, ChangeWeight = 1 WHERE UserId = 1")));
        QVERIFY(LoadUserValues(QStringLiteral("ADMIN")));
        // The two rights have different values in the same row, so a loader that mixed up the
        // columns would fail here.
        QVERIFY(!s.CanChangeRate);
        QVERIFY(s.CanChangeWeight);
        QVERIFY(!LoadUserValues(QStringLiteral("nobody")));
    }

    void mainAndYearShareOneConnection_data() { QO_ENGINE_DATA(); }
    void mainAndYearShareOneConnection()
    {
        QO_ENGINE_DB(db);
        // Compares the pointers, so both names must lead to one Connection object and not just to
        // the same database.
        QVERIFY(ls().CnYear == ls().CnMain);
        // a transaction on one is a transaction on the other: no lock between them
        QVERIFY(CnYear().BeginTrans());
        QVERIFY(CnYear().exec(QStringLiteral("UPDATE CompanyMast SET Rmk = 'x' WHERE ccode = 1")));
        // The read comes before the commit. A separate connection would normally not see the x
        // yet.
        QCOMPARE(CnMain().scalar(QStringLiteral("SELECT Rmk FROM CompanyMast WHERE ccode = 1")).toString(), QStringLiteral("x"));
        QVERIFY(CnYear().CommitTrans());
        // closing and finding it closed: its users open it again
        CnMain().close();
        // Closed through one name and opened through the other, which works only while both share
        // the object.
        QVERIFY(CnYear().ensureOpen());
        QVERIFY(CnMain().isOpen());
        // the description never holds the server password
        ls().DbPassword = QStringLiteral("pebble#314");
        // Looks for the first part of the password only, which also catches one that was cut short
        // or had its # escaped.
        QVERIFY(!GetConnectionString().contains(QStringLiteral("pebble")));
    }

    void readDataIni()
    {
        qotest::TestHome home;
        Ui::ScriptedUi ui;
        // Answers are used in the order they are queued, so they must be queued before the call
        // that asks.
        ui.input(QString());                      // an empty answer asks again
        ui.input(QStringLiteral("  QuarryMain ")); // then a name
        QCOMPARE(ReadDataIni(), QStringLiteral("QuarryMain"));
        QCOMPARE(ui.shown().size(), size_t(2));
        QCOMPARE(ui.shown().front().text, QStringLiteral("Enter your Database Name : "));
        QCOMPARE(ui.shown().front().title, QStringLiteral("Data"));
        QFile f(home.file(QStringLiteral("Data.Ini")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The name is stored trimmed and ends with a line feed.
        QCOMPARE(f.readAll(), QByteArray("QuarryMain\n"));
        f.close();
        // present: read without asking; only the first comma item counts
        QVERIFY(WriteDataIni(QStringLiteral("Other,extra")));
        QCOMPARE(ReadDataIni(), QStringLiteral("Other"));
        // The count is still that of the first read, which shows that no box was opened this time.
        QCOMPARE(ui.shown().size(), size_t(2));
        // Cancel gives up asking and writes no name.
        QVERIFY(QFile::remove(home.file(QStringLiteral("Data.Ini"))));
        // An empty text alone would ask again, as above; the false makes the answer a cancel, so
        // exactly one more box is shown.
        ui.input(QString(), false);
        QCOMPARE(ReadDataIni(), QString());
        QCOMPARE(ui.shown().size(), size_t(3));
        QCOMPARE(PeekDataIni(), QString());
    }

    void upgradesOlderDatabase_data() { QO_ENGINE_DATA(); }
    void upgradesOlderDatabase()
    {
        QO_ENGINE_DB(db);
        Connection& c = db.main();
        // One of the two key names fits the table, and the second insert is tried only if the
        // first fails. The row has to exist before the upgrade, so that the values given to old
        // rows can be checked.
        QVERIFY(c.exec(QStringLiteral("INSERT INTO SALE (Id) VALUES (1)")) || c.exec(QStringLiteral("INSERT INTO SALE (SaleId) VALUES (1)")));
        // Dropping these columns turns the table into an older one that the upgrade must complete.
        for (const char* col : {"IRN", "SignedQRCode", "Tcs_P"})
            QVERIFY2(c.exec(QStringLiteral("ALTER TABLE SALE DROP COLUMN %1").arg(QLatin1String(col))), qPrintable(c.errorText()));
        QVERIFY(c.exec(QStringLiteral("ALTER TABLE CompanyMast DROP COLUMN Pin")));
        SchemaUpgrade up;
        UpgradeCompanyMast(up, c);
        // Compared without regard to case, as engines may report column names in a case of their
        // own.
        QVERIFY(c.columns(QStringLiteral("CompanyMast")).contains(QStringLiteral("Pin"), Qt::CaseInsensitive));
        QVERIFY(UpgradeBillAndPartyTables(up, CnYear(), c));
        QCOMPARE(c.scalar(QStringLiteral("SELECT IRN FROM SALE")).toString(), QString());
        // toString gives an empty text for Null as well, so this check is needed to show that old
        // rows hold "" and not Null.
        QVERIFY(!c.scalar(QStringLiteral("SELECT IRN FROM SALE")).isNull());
        QCOMPARE(c.scalar(QStringLiteral("SELECT Tcs_P FROM SALE")).toDouble(), 0.0);
        // run again: nothing to add, nothing fails
        QVERIFY(UpgradeBillAndPartyTables(up, CnYear(), c));
    }
};

QTEST_MAIN(tst_LoginState)
#include "tst_loginstate.moc"
