// The company master: no Add, the edit of a company on the main connection
// (the prefix in capitals, the data prefix locked, the layout flags cleared,
// the royalty hidden below the top level and kept), the portal password kept
// encrypted and never listed, the login state refreshed for the company
// logged in to only, the required fields, and the delete of a company with
// its financial years in one transaction.
#include "TestDb.h"
#include "core/handover/PortalLogin.h"
#include "masters/OtherMasterWindows.h"
#include "masters/company/CompanyRules.h"
#include "masters/company/frmCMast.h"
#include "masters/lists/ListWindows.h"
#include "masters/lists/frmView.h"
#include "platform/KeyWrap.h"
#include "platform/Secrets.h"
#include "tst_master_fixture.h"

#include <QGroupBox>
#include <QLineEdit>

using namespace qotest;

namespace {

// Writes the row straight to the table with values a later save can be measured against.
// WithITemDtl and BillThermal start at 1, so their clearing shows, and UperT starts at 12.5, so an
// unwanted write shows. DataPrefix and DataPath are filled because the window refuses to save
// while either is blank.
bool addCompany(int code, const QString& name)
{
    return CnMain().exec(QStringLiteral("INSERT INTO CompanyMast (ccode, cname, Add1, Add3, Phone, Prefix, UperT, "
                                        "DataPrefix, DataPath, WithITemDtl, BillThermal, BRmk3, StockValidation) "
                                        "VALUES (?, ?, 'Old Add1', 'Old Add3', '0281', 'OL', 12.5, 'QO', '/data', "
                                        "1, 1, 'Third line', 1)"),
                         {code, name});
}

// The from date is passed as ISO text such as 2023-04-01. The year's name is made from its id, so
// id 2 becomes "year 2".
bool addYear(int id, int company, const QString& from)
{
    return CnMain().exec(QStringLiteral("INSERT INTO tbYear (YearId, cocode, finyear, FromDate) VALUES (?, ?, ?, ?)"),
                         {id, company, QStringLiteral("year %1").arg(id), from});
}

// The column name is pasted into the SQL, since an identifier can't be bound, so pass only fixed
// names; the code is bound. With no such company the result is an invalid QVariant, which
// deleteCompany uses to tell that the row is gone.
QVariant companyValue(int code, const QString& column)
{
    return CnMain().scalar(QStringLiteral("SELECT %1 FROM CompanyMast WHERE ccode = ?").arg(column), {code});
}

// Company 1 already has one year in a new test database, so yearsOf(1) is 1 before a test adds
// anything.
int yearsOf(int company)
{
    return CnMain().scalar(QStringLiteral("SELECT COUNT(*) FROM tbYear WHERE cocode = ?"), {company}).toInt();
}

// Shows the company of that code through the record list.
void viewCompany(Ui::ScriptedUi& ui, frmCMast& w, int code, QString* listQuery = nullptr)
{
    // The handler must be in place before the click below, because the list is modal and the click
    // returns only after it has closed. It plays the user: it leaves the chosen code in
    // ls().ViewSelectedId, where the company window picks it up. When listQuery is given, it also
    // copies the SQL behind the list.
    ui.onModal([code, listQuery](QWidget* m) {
        if (listQuery)
            *listQuery = qobject_cast<frmView*>(m)->Qry.sql;
        ls().ViewSelectedId = QString::number(code);
        return 0;
    });
    // A failed check in this helper returns from the helper only. The test is marked as failed,
    // but its caller carries on with whichever company was on screen.
    QVERIFY(WindowDriver::click(w.cmdView));
    QCOMPARE(w.lblID->text(), QString::number(code));
}

} // namespace

// The tests share one pattern: open a database, create the ScriptedUi that answers message boxes,
// insert rows, and only then open the window, because it reads its company on opening. Company 1
// comes with the database and is the one logged in; company 2 is added by the test and is the one
// the window opens on. The login state in ls() is global, so a value set in one test is still
// there in the next.
class TestCompanyMaster : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerListWindows();
        registerOtherMasterWindows();
    }

    void noAddAndEdit_data() { QO_ENGINE_DATA(); }
    void noAddAndEdit()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        // Set here and not assumed, because ls() is shared with the other tests and
        // royaltyAtTopLevel raises it.
        ls().SuperSupervisorMode = false;
        QVERIFY(addCompany(2, QStringLiteral("Second Stone")));
        auto w = openMaster<frmCMast>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Company Master"));
        // The window opens on the added company, not on company 1 of the login. The edits below
        // rely on this, as they never pick a record.
        QCOMPARE(w->lblID->text(), QStringLiteral("2"));
        QCOMPARE(w->txtName->text(), QStringLiteral("Second Stone"));

        // Add does nothing.
        QVERIFY(WindowDriver::click(w->cmdAdd));
        // Mode 0 is viewing; during an edit it is 2, as requiredFields checks.
        QCOMPARE(w->Mode, 0);
        QCOMPARE(w->lblID->text(), QStringLiteral("2"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Company Master"));

        // Below the top level the royalty is hidden.
        QVERIFY(w->txtUperT->isHidden());
        QVERIFY(w->lblUperT->isHidden());
        QCOMPARE(w->lblUperT->text(), QStringLiteral("Royalti PerTon :"));

        QVERIFY(WindowDriver::click(w->cmdEdit));
        QCOMPARE(w->windowTitle(), QStringLiteral("Company Master - [ Edit Mode ]"));
        QVERIFY(!w->txtDataPrefix->isEnabled());
        QVERIFY(w->fraYear->isHidden());
        // The spaces typed here show which boxes are trimmed on saving: the name and the PIN are,
        // while the firm type keeps its spaces and "ab " becomes "AB " with its space.
        w->txtName->setText(QStringLiteral("  Second Stone Works "));
        w->txtPrefix->setText(QStringLiteral("ab "));
        w->txtUperT->setText(QStringLiteral("99")); // hidden: not written
        w->txtFirmType->setText(QStringLiteral(" Partnership "));
        w->cmbState->setEditText(QStringLiteral("Gujarat"));
        w->txtPin->setText(QStringLiteral(" 360001 "));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));

        QCOMPARE(w->Mode, 0);
        QVERIFY(w->cmdSave->isHidden());
        // The driver's click returns false on a hidden button, so a second save can't be started
        // from view mode.
        QVERIFY(!WindowDriver::click(w->cmdSave));
        // Still companies 1 and 2: the save updated the row and did not insert another.
        QCOMPARE(CnMain().scalar("SELECT COUNT(*) FROM CompanyMast").toInt(), 2);
        QCOMPARE(companyValue(2, "cname").toString(), QStringLiteral("Second Stone Works"));
        QCOMPARE(companyValue(2, "Prefix").toString(), QStringLiteral("AB "));
        QCOMPARE(companyValue(2, "FirmType").toString(), QStringLiteral(" Partnership "));
        QCOMPARE(companyValue(2, "State").toString(), QStringLiteral("Gujarat"));
        QCOMPARE(companyValue(2, "Pin").toString(), QStringLiteral("360001"));
        // The 12.5 from addCompany, not the 99 put into the hidden box.
        QCOMPARE(companyValue(2, "UperT").toDouble(), 12.5);
        QCOMPARE(companyValue(2, "WithITemDtl").toInt(), 0);
        QCOMPARE(companyValue(2, "BillThermal").toInt(), 0);
        QCOMPARE(companyValue(2, "DataPrefix").toString(), QStringLiteral("QO"));
        // The data prefix stays locked for good.
        QVERIFY(!w->txtDataPrefix->isEnabled());
    }

    void prefixInCapitals()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(addCompany(2, QStringLiteral("C2")));
        auto w = openMaster<frmCMast>();
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtPrefix->clear();
        // Typed key by key because setText bypasses a line edit's validator. Of "inv7" the first
        // three letters are kept and the 7 is dropped.
        QTest::keyClicks(w->txtPrefix, QStringLiteral("inv7"));
        QCOMPARE(w->txtPrefix->text(), QStringLiteral("INV")); // three letters, capitals
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(companyValue(2, "Prefix").toString(), QStringLiteral("INV"));
    }

    void royaltyAtTopLevel_data() { QO_ENGINE_DATA(); }
    void royaltyAtTopLevel()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        ls().SuperSupervisorMode = true;
        QVERIFY(addCompany(2, QStringLiteral("C2")));
        auto w = openMaster<frmCMast>();
        QVERIFY(!w->txtUperT->isHidden());
        QVERIFY(!w->lblUperT->isHidden());
        // The stored 12.5 is shown with two decimals.
        QCOMPARE(w->txtUperT->text(), QStringLiteral("12.50"));
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtUperT->setText(QStringLiteral("40.25"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(companyValue(2, "UperT").toDouble(), 40.25);
        // ls() outlives this test, so the level goes back down for the tests that follow.
        ls().SuperSupervisorMode = false;
    }

    // The portal password: typed in a password box, stored encrypted, never
    // shown again nor listed; a box left empty keeps it.
    void portalPassword_data() { QO_ENGINE_DATA(); }
    void portalPassword()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addCompany(2, QStringLiteral("C2")));
        auto w = openMaster<frmCMast>();
        QCOMPARE(w->txtWebPw->echoMode(), QLineEdit::Password);
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtWebLogin->setText(QStringLiteral(" portal.user "));
        // The outer spaces are to be trimmed. The quote inside must survive both the encryption
        // and the SQL.
        w->txtWebPw->setText(QStringLiteral(" s3cret'pw "));
        QVERIFY(WindowDriver::click(w->cmdSave));
        const QString stored = companyValue(2, "WebPw").toString();
        QVERIFY(stored.startsWith("dk1:"));
        QVERIFY(!stored.contains("s3cret"));
        QCOMPARE(PortalPassword(stored), QStringLiteral("s3cret'pw"));
        QCOMPARE(companyValue(2, "WebLogin").toString(), QStringLiteral("portal.user"));
        QVERIFY(w->txtWebPw->text().isEmpty());
        QVERIFY(!w->txtWebPw->placeholderText().isEmpty());

        // Saved again without typing it: kept.
        QVERIFY(WindowDriver::click(w->cmdEdit));
        QVERIFY(w->txtWebPw->text().isEmpty());
        QVERIFY(WindowDriver::click(w->cmdSave));
        // Compared as stored text, without decrypting: an empty box leaves the column as it was.
        QCOMPARE(companyValue(2, "WebPw").toString(), stored);

        // The record list never names it.
        QString listQuery;
        viewCompany(ui, *w, 2, &listQuery);
        QVERIFY(!listQuery.contains("WebPw", Qt::CaseInsensitive));
        // Proves that a real query was captured; an empty string would also pass the check above.
        QVERIFY(listQuery.contains("TINNo"));
    }

    void portalPasswordOfOlderVersions()
    {
        TestHome home;
        // A value that was stored unencrypted is returned as it is.
        QCOMPARE(PortalPassword(QStringLiteral("plain")), QStringLiteral("plain"));
        QCOMPARE(PortalPassword(QString()), QString());
        QVERIFY(StoredPortalPassword(QString()).isEmpty());
        // nothing is encrypted while no key is open
        QVERIFY(StoredPortalPassword(QStringLiteral("x y")).isEmpty());
        // This must come after the check above, which needs no key to be open. From here on the
        // same text survives being encrypted and read back.
        Secrets::setDataKey(KeyWrap::newKey());
        QCOMPARE(PortalPassword(StoredPortalPassword(QStringLiteral("x y"))), QStringLiteral("x y"));
        QVERIFY(DefaultPortalLoginAddress().endsWith("/CGM-ATR/Login.aspx"));
    }

    // Saving the login's company refreshes the login's company values, the
    // GST number, prefix and state that documents print included; saving
    // another company leaves the login state alone.
    void loginStateRefresh_data() { QO_ENGINE_DATA(); }
    void loginStateRefresh()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QCOMPARE(ls().CompanyCode, 1);
        // Company 1 needs a data prefix and path before the window will save it. The old phone,
        // address and prefix are there to be replaced, while BRmk3 and StockValidation are not
        // touched in the window and must come through from the row.
        QVERIFY(CnMain().exec("UPDATE CompanyMast SET DataPrefix = 'QO', DataPath = '/data', BRmk3 = 'Third', "
                              "Phone = '0281', Add3 = 'Old3', Prefix = 'OL', StockValidation = 1 WHERE ccode = 1"));
        // Fills the login state under a name that differs from the one saved later, so "Renamed"
        // can only come from the refresh.
        QVERIFY(LoadCompanyValues(1, QStringLiteral("Listed Name")));
        QVERIFY(addCompany(2, QStringLiteral("C2")));
        auto w = openMaster<frmCMast>();

        // Another company: nothing changes.
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtAdd1->setText(QStringLiteral("Elsewhere"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        // Still empty, as company 1 has no first address line yet; "Elsewhere" here would mean
        // that company 2 had leaked into the login state.
        QCOMPARE(ls().CompanyAdd1, QString());

        viewCompany(ui, *w, 1);
        QVERIFY(WindowDriver::click(w->cmdEdit));
        w->txtName->setText(QStringLiteral("Renamed"));
        w->txtAdd1->setText(QStringLiteral(" New Add1 "));
        w->txtAdd3->setText(QStringLiteral("New Add3"));
        // An emptied box has to empty the login value too, and not leave the old 0281 standing.
        w->txtPhone->clear();
        w->txtBusinessDtl->setText(QStringLiteral(" Stone crushing "));
        w->txtLoc->setText(QStringLiteral("Rajkot"));
        w->txtPrefix->setText(QStringLiteral("NW"));
        w->txtPlace->setText(QStringLiteral("9876543210"));
        w->txtWebPw->setText(QStringLiteral("pw"));
        w->txtGSTNo->setText(QStringLiteral("24AAACQ1234F1Z5"));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QVERIFY2(ui.messages().isEmpty(), qPrintable(ui.messages().join('\n')));
        QCOMPARE(ls().CompanyAdd1, QStringLiteral("New Add1"));
        QCOMPARE(ls().CompanyPhoneLine, QString());
        QCOMPARE(ls().CompanyBusinessDtl, QStringLiteral("Stone crushing"));
        QCOMPARE(ls().CompanyLoc, QStringLiteral("Rajkot"));
        QCOMPARE(ls().CompanyPlace, QStringLiteral("9876543210"));
        QCOMPARE(ls().BillRemark3, QStringLiteral("Third"));
        QVERIFY(ls().CompanyStockValidation);
        QCOMPARE(PortalPassword(ls().CompanyWebPw), QStringLiteral("pw"));
        // At once, not at the next login.
        QCOMPARE(ls().CompanyName, QStringLiteral("Renamed"));
        QCOMPARE(ls().CompanyAdd3, QStringLiteral("New Add3"));
        QCOMPARE(ls().CompanyPrefix, QStringLiteral("NW"));
        QCOMPARE(ls().CompanyGstNo, QStringLiteral("24AAACQ1234F1Z5"));
    }

    void requiredFields_data()
    {
        // The first column is the object name of the box; the second is the caption from which
        // both the message and its title are built.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::newRow("name") << "txtName" << "Company Name";
        QTest::newRow("prefix") << "txtDataPrefix" << "Database Prefix";
        QTest::newRow("path") << "txtDataPath" << "Database Path";
    }
    void requiredFields()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        QVERIFY(addCompany(2, QStringLiteral("C2")));
        auto w = openMaster<frmCMast>();
        QVERIFY(WindowDriver::click(w->cmdEdit));
        // Spaces alone count as blank. setText also works on txtDataPrefix, which is locked
        // against typing during an edit.
        w->findChild<QLineEdit*>(box)->setText(QStringLiteral("   "));
        QVERIFY(WindowDriver::click(w->cmdSave));
        QCOMPARE(ui.messages(), QStringList{caption + " can't be blank"});
        QCOMPARE(ui.last()->title, "Invalid " + caption);
        // The refused save leaves the window in edit mode, so the user can correct the box.
        QCOMPARE(w->Mode, 2);
        QCOMPARE(companyValue(2, "cname").toString(), QStringLiteral("C2"));
    }

    void deleteCompany_data() { QO_ENGINE_DATA(); }
    void deleteCompany()
    {
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addCompany(2, QStringLiteral("C2")));
        QVERIFY(addYear(2, 2, "2023-04-01"));
        QVERIFY(addYear(3, 2, "2024-04-01"));
        auto w = openMaster<frmCMast>();

        // The company of the login: refused before the question.
        viewCompany(ui, *w, 1);
        // Drops earlier messages, so the comparison below sees exactly what this delete brought
        // up.
        ui.clear();
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(ui.messages(), QStringList{"You Cant't Delete This CompanyMast Currently Working"});
        QCOMPARE(ui.last()->title, QStringLiteral("Delete Company"));
        QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
        QCOMPARE(yearsOf(1), 1);

        // No: both stay.
        viewCompany(ui, *w, 2);
        ui.clear();
        // The answer has to be set before the click, because the question is modal and is answered
        // while the click is still running.
        ui.answer(Ui::Answer::No);
        QVERIFY(WindowDriver::click(w->cmdDelete));
        QCOMPARE(ui.messages(), QStringList{"Are you sure you want to delete this record?"});
        QCOMPARE(companyValue(2, "cname").toString(), QStringLiteral("C2"));
        QCOMPARE(yearsOf(2), 2);

        // Yes: the company and its years.
        ui.answer(Ui::Answer::Yes);
        QVERIFY(WindowDriver::click(w->cmdDelete));
        // An invalid value means there is no row at all, not just an empty name.
        QVERIFY(!companyValue(2, "cname").isValid());
        QCOMPARE(yearsOf(2), 0);
        QCOMPARE(yearsOf(1), 1);
        // With its company gone, the window moves to the one that is left.
        QCOMPARE(w->lblID->text(), QStringLiteral("1"));
    }

    // The company and its years go in one transaction: when either delete
    // fails, both stay.
    void deleteFailureKeepsBoth_data()
    {
        // Built by hand because the test needs a second column. The first must keep the name
        // "engine" and hold an int, since QO_ENGINE_DB reads it.
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("refusing");
        // Refusing each table in turn covers both orders: whichever delete runs first, one of the
        // rows has it succeed before the other fails, and only a rollback brings it back.
        for (const QString& table : {QStringLiteral("CompanyMast"), QStringLiteral("tbYear")}) {
            QTest::addRow("sqlite %s", qPrintable(table)) << int(Engine::SQLite) << table;
            if (pgAvailable())
                QTest::addRow("postgresql %s", qPrintable(table)) << int(Engine::PostgreSQL) << table;
        }
    }
    void deleteFailureKeepsBoth()
    {
        QFETCH(QString, refusing);
        QO_ENGINE_DB(db);
        Ui::ScriptedUi ui;
        QVERIFY(addCompany(2, QStringLiteral("C2")));
        // The triggers fire for each deleted row, so without a year the tbYear case would refuse
        // nothing.
        QVERIFY(addYear(2, 2, "2023-04-01"));
        if (db.engine() == Engine::SQLite) {
            // In SQLite, RAISE(ABORT) undoes only the statement that failed and leaves the
            // transaction open, so an earlier delete comes back only if the window rolls back. The
            // table name is pasted in because a CREATE statement takes no bound values.
            QVERIFY(CnMain().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 "
                                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                      .arg(refusing)));
        } else {
            // PostgreSQL triggers can't hold their body inline, so the function has to exist
            // before the trigger that calls it.
            QVERIFY(CnMain().exec("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; "
                                  "END $$ LANGUAGE plpgsql"));
            QVERIFY(CnMain().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 FOR EACH ROW "
                                                 "EXECUTE FUNCTION refuse()")
                                      .arg(refusing)));
        }
        auto w = openMaster<frmCMast>();
        // Makes sure the delete is aimed at company 2; company 1 would be refused before any SQL
        // ran.
        QCOMPARE(w->lblID->text(), QStringLiteral("2"));
        ui.answer(Ui::Answer::Yes);
        QVERIFY(WindowDriver::click(w->cmdDelete));
        // The question comes first, then the error from the refused delete.
        QCOMPARE(ui.messages().size(), 2);
        QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
        QCOMPARE(companyValue(2, "cname").toString(), QStringLiteral("C2"));
        QCOMPARE(yearsOf(2), 1);
        QCOMPARE(w->lblID->text(), QStringLiteral("2"));
    }

    void financialYearFrame()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Ui::ScriptedUi ui;
        auto w = openMaster<frmCMast>();
        QVERIFY(w->fraYear->isHidden());
        QVERIFY(WindowDriver::click(w->cmdEdit));
        QVERIFY(w->fraYear->isHidden());
        // Typing the start date fills in the end date: one year on, less a day, so 01-04-2024
        // gives 31-03-2025.
        QTest::keyClicks(w->txtFromDate, QStringLiteral("01-04-2024"));
        QCOMPARE(w->txtToDate->text(), QStringLiteral("31-03-2025"));
        // The end is the last day before the same date a year later: 1 March 2025 less a day is 28
        // February, as 2025 is not a leap year.
        QCOMPARE(company::FinancialYearEnd(QDate(2024, 3, 1)), QDate(2025, 2, 28));
        QCOMPARE(company::StateNames().size(), 35);
        // Index 8 is the ninth name. The double space is part of the expected text, so tidying the
        // spelling or reordering the list fails here.
        QCOMPARE(company::StateNames().at(8), QStringLiteral("Daman And  Diu"));
    }
};

QTEST_MAIN(TestCompanyMaster)
#include "tst_company.moc"
