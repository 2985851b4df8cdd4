// The access window and the serial settings window.
#include "FailingInsert.h"
#include "TestDb.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/entry/ShownRecord.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "weighbridge/serial/MsCommRow.h"
#include "weighbridge/settings/frmMSCommSetting.h"
#include "weighbridge/settings/frmMsCommPW.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTest>

namespace {

// Finds the settings window through the application's top-level widgets, because the access window
// opens it without handing the test a pointer. Hidden windows are passed over, so one that is
// closed but not yet deleted does not count. Null means none is on screen.
frmMSCommSetting* openSettingsWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmMSCommSetting*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// deleteLater() only posts an event, and a test body does not return to the event loop that would
// deliver it. The null receiver delivers the pending deletes of all objects. Call this before
// checking that a QPointer has become null.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The name must be the object name of a QLineEdit somewhere below w. The assert checks this in
// debug builds only.
QLineEdit* box(QWidget* w, const char* name)
{
    auto* b = w->findChild<QLineEdit*>(QLatin1String(name));
    Q_ASSERT(b);
    return b;
}

// Counts separately from readMsCommRow(), which hands back a single row and so cannot show that a
// second one was left behind.
int rowCount(Connection& c) { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM MsCommSeting")).toInt(); }

// Fills the shared login state, from which the window takes its heading when the table has no row.
// It must run before the window is built.
void setCompany()
{
    ls().CompanyName = QStringLiteral("Shree Stone");
    ls().CompanyAdd1 = QStringLiteral("Plot 7, Quarry Road");
    ls().CompanyAdd2 = QStringLiteral("Vadodara");
}

// A row that differs from the defaults in port, setting, less length, heading and remark, so a
// test can tell a row read from the table from one made up of defaults.
MsCommRow storedRow()
{
    MsCommRow r = createdRowDefaults();
    r.CommPortNo = 2;
    r.setting = QStringLiteral("4800,N,8,1");
    r.LessVal = 1;
    r.CName = QStringLiteral("Old Heading");
    r.Add3 = QStringLiteral("Old remark");
    return r;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// of its own; it supplies the rows for the slot it is named after, which then runs once per row.
class TestMsCommSettings : public QObject {
    Q_OBJECT
private slots:
    void wrongCode();
    void rightCode_data();
    void rightCode();
    void codeFromSetting();
    void layout();
    void showsDefaultsWithoutRow();
    void showsCreatedRow();
    void save_data();
    void save();
    void failingSaveKeepsRow_data();
    void failingSaveKeepsRow();
    void cancelWritesNothing();
    void savedMeanwhile_data() { QO_ENGINE_DATA(); }
    void savedMeanwhile();
};

void TestMsCommSettings::wrongCode()
{
    qotest::TestHome home;
    Ui::ScriptedUi ui;
    // A QPointer turns null when the window is deleted, so the later check can tell a window that
    // stayed from one that went away.
    QPointer<frmMsCommPW> pw = new frmMsCommPW;
    pw->show();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // check further down depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(pw));
    QCOMPARE(pw->windowTitle(), QString());
    QLineEdit* code = box(pw, "txtPassWord");
    QCOMPARE(code->echoMode(), QLineEdit::Password);
    QTest::keyClicks(code, QStringLiteral("QZX"));
    QVERIFY(qotest::WindowDriver(pw).press("cmdOk"));
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("Invalid Password")});
    QCOMPARE(ui.last()->title, Ui::programTitle());
    QCOMPARE(ui.last()->buttons, Ui::Buttons::Ok);
    // The window stays with the text typed and the focus in the box; no limit
    // on attempts.
    QVERIFY(pw && pw->isVisible());
    QCOMPARE(code->text(), QStringLiteral("QZX"));
    QCOMPARE(QApplication::focusWidget(), code);
    QVERIFY(!openSettingsWindow());
    QVERIFY(qotest::WindowDriver(pw).press("cmdOk"));
    QCOMPARE(ui.messages().size(), 2);
    // A refused window does not close itself, so the test has to delete it.
    delete pw;
}

void TestMsCommSettings::rightCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("upper case") << "QZV";
    QTest::newRow("lower case") << "qzv";
    QTest::newRow("mixed case") << "qZv";
}

// Follows the accepted code through to the next window: no message, the access window gone, the
// settings window on screen. Unlike the refusal, this needs a database, since the settings window
// reads its row on opening.
void TestMsCommSettings::rightCode()
{
    QFETCH(QString, typed);
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    Ui::ScriptedUi ui;
    QPointer<frmMsCommPW> pw = new frmMsCommPW;
    pw->show();
    QTest::keyClicks(box(pw, "txtPassWord"), typed);
    QVERIFY(qotest::WindowDriver(pw).press("cmdOk"));
    QVERIFY(ui.messages().isEmpty());
    flushDeletes();
    QVERIFY(!pw); // the access window closed
    QPointer<frmMSCommSetting> settings = openSettingsWindow();
    QVERIFY(settings);
    QCOMPARE(settings->windowTitle(), QStringLiteral("MSComm Property Setting"));
    // Left open, this window would be found by openSettingsWindow() in the run for the next data
    // row.
    delete settings;
}

void TestMsCommSettings::codeFromSetting()
{
    qotest::TestHome home;
    // Checked before the setting is written, as only then does the built-in code apply.
    QCOMPARE(frmMsCommPW::accessCode(), QStringLiteral("QZV"));
    AppEnv::registry()->setValue(QStringLiteral("Serial/SettingsAccessCode"), QStringLiteral("Wb7"));
    QVERIFY(frmMsCommPW::accessGranted(QStringLiteral("wb7")));
    QVERIFY(frmMsCommPW::accessGranted(QStringLiteral("WB7")));
    // A stored code replaces the built-in one instead of being accepted beside it.
    QVERIFY(!frmMsCommPW::accessGranted(QStringLiteral("QZV")));
    QVERIFY(!frmMsCommPW::accessGranted(QString()));
}

void TestMsCommSettings::layout()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    // Never shown: the constructor already creates the labels and boxes and fills them.
    frmMSCommSetting w;
    // Caption and reference text of each port and reader row.
    const std::pair<const char*, const char*> rows[] = {
        {"CommPortNo", "1"},   {"Setting", "9600,n,8,1"}, {"InBufferSize", "1024"}, {"OutBufferSize", "512"},
        {"RThreshold", "0"},   {"InputLen", "0"},         {"ParityReplace", "?"},   {"Intval", "10"},
        {"DispLen", "5"},      {"LblMid", "5"},           {"LessVal", "5"},
    };
    // The label's object name is put together from the row name, so CommPortNo is looked up as
    // lblRefCommPortNo. The name also serves as the failure text, to tell which row is wrong.
    for (const auto& [name, ref] : rows) {
        auto* label = w.findChild<QLabel*>(QStringLiteral("lblRef") + QLatin1String(name));
        QVERIFY2(label, name);
        // The reference texts are fixed hints, not the defaults: the hint for the setting is
        // 9600,n,8,1, while a window without a stored row offers 2400,N,8,1.
        QCOMPARE(label->text(), QLatin1String(ref));
    }
    QVERIFY(!w.findChild<QLabel*>(QStringLiteral("lblRefCopy")));
    QStringList captions;
    // Only a caption has a buddy, which keeps the reference labels out of the list. The comparison
    // also covers the order in which findChildren() meets the captions, so moving a row in the
    // window can fail it.
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->buddy())
            captions << l->text();
    const QStringList expected = {
        QStringLiteral("Company Name :"),         QStringLiteral("Address-1 :"),
        QStringLiteral("Address-2 :"),            QStringLiteral("MSComm1.CommPort No :"),
        QStringLiteral("MSComm1.Settings :"),     QStringLiteral("MSComm1.InBufferSize :"),
        QStringLiteral("MSComm1.OutBufferSize :"), QStringLiteral("MSComm1.RThreshold :"),
        QStringLiteral("MSComm1.InputLen :"),     QStringLiteral("MSComm1.ParityReplace :"),
        QStringLiteral("Timer Interval :"),       QStringLiteral("Display Length :"),
        QStringLiteral("Label Mid Length :"),     QStringLiteral("Less Mid Length :"),
        QStringLiteral("Slip Nos. Of Copy :"),    QStringLiteral("Remark in Slip :"),
    };
    QCOMPARE(captions, expected);
    QCOMPARE(w.findChild<QCheckBox*>(QStringLiteral("chkReverce"))->text(), QStringLiteral("Is Hyper Reading Reverce"));
    QCOMPARE(w.findChild<QAbstractButton*>(QStringLiteral("cmdSave"))->text(), QStringLiteral("&Save"));
    QCOMPARE(w.findChild<QAbstractButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel"));
    for (const char* name : {"txtCname", "txtAdd1", "txtAdd2"})
        QCOMPARE(box(&w, name)->maxLength(), 70);
    // Despite its name this box holds the slip remark, stored in Add3. Its limit of 30 is why
    // save() expects a shortened remark.
    QCOMPARE(box(&w, "txtIPAdd")->maxLength(), 30);
    // The five reader boxes take digits only.
    for (const char* name : {"txtIntval", "txtDispLen", "txtLblMid", "txtLessVal", "txtCopy"}) {
        QLineEdit* b = box(&w, name);
        // The boxes already hold values, and typed keys would be added to those.
        b->clear();
        // Each key is judged alone: a and the minus sign are dropped and 1, 2 and 3 stay, so no
        // negative number can be typed.
        QTest::keyClicks(b, QStringLiteral("1a2-3"));
        QCOMPARE(b->text(), QStringLiteral("123"));
    }
    // The port box takes letters as well, which lets save() enter "3 (USB)". The x lands after the
    // value already there, hence the check of the ending only.
    QTest::keyClicks(box(&w, "txtCommPortNo"), QStringLiteral("x"));
    QVERIFY(box(&w, "txtCommPortNo")->text().endsWith(QLatin1Char('x')));
}

void TestMsCommSettings::showsDefaultsWithoutRow()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    setCompany();
    // Must come before the window is built, because the constructor reads the table.
    QVERIFY(db.main().exec(QStringLiteral("DELETE FROM MsCommSeting")));
    frmMSCommSetting w;
    const std::pair<const char*, const char*> expected[] = {
        {"txtCommPortNo", "1"}, {"txtSetting", "2400,N,8,1"}, {"txtInBufferSize", "1024"}, {"txtOutBufferSize", "100"},
        {"txtRThreshold", "6"}, {"txtInputLen", "10"},        {"txtParityReplace", "?"},   {"txtIntval", "10"},
        {"txtDispLen", "5"},    {"txtLblMid", "2"},           {"txtLessVal", "1"},         {"txtCopy", "2"},
        {"txtCname", "Shree Stone"}, {"txtAdd1", "Plot 7, Quarry Road"}, {"txtAdd2", "Vadodara"}, {"txtIPAdd", ""},
    };
    for (const auto& [name, text] : expected)
        QCOMPARE(box(&w, name)->text(), QLatin1String(text));
    QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("chkReverce"))->isChecked());

    // Saving the offered values stores them, less length 1 included.
    Ui::ScriptedUi ui;
    // No flushDeletes() may follow in this test: w lives on the stack, and a delete posted for it
    // must not be delivered.
    QVERIFY(qotest::WindowDriver(&w).press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("Setting Save")});
    const std::optional<MsCommRow> row = readMsCommRow(db.main());
    QVERIFY(row);
    QCOMPARE(*row, windowDefaults(ls()));
}

void TestMsCommSettings::showsCreatedRow()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    setCompany();
    QVERIFY(db.main().exec(QStringLiteral("DELETE FROM MsCommSeting")));
    // An entry window's opening stores nothing; the login stores the row
    // the windows work with, once.
    QVERIFY(loadReaderSettingsRow(db.main()).defaults);
    QCOMPARE(rowCount(db.main()), 0);
    QVERIFY(storeMissingReaderSettingsRow(db.main()));
    QVERIFY(storeMissingReaderSettingsRow(db.main()));
    QCOMPARE(rowCount(db.main()), 1);
    QCOMPARE(*readMsCommRow(db.main()), loadReaderSettingsRow(db.main()).row.value());
    frmMSCommSetting w;
    // Less length 0 and the empty heading show that the created row is used: without a row the
    // window would offer 1 and the company set above.
    QCOMPARE(box(&w, "txtLessVal")->text(), QStringLiteral("0"));
    QCOMPARE(box(&w, "txtCname")->text(), QString());
    QCOMPARE(box(&w, "txtAdd1")->text(), QString());
    QCOMPARE(box(&w, "txtIPAdd")->text(), QString());
    QCOMPARE(box(&w, "txtDispLen")->text(), QStringLiteral("5"));
    QVERIFY(!w.findChild<QCheckBox*>(QStringLiteral("chkReverce"))->isChecked());

    // Port values show as stored: an empty column as an empty box.
    QVERIFY(db.main().exec(QStringLiteral("UPDATE MsCommSeting SET CommPortNo = NULL, pCOPY = NULL, HypReverce = 1")));
    // A new window is needed, as the first one keeps the values it read when it was built. The two
    // NULL columns come out differently: the port as an empty box, the copies as 0.
    frmMSCommSetting w2;
    QCOMPARE(box(&w2, "txtCommPortNo")->text(), QString());
    QCOMPARE(box(&w2, "txtCopy")->text(), QStringLiteral("0"));
    QVERIFY(w2.findChild<QCheckBox*>(QStringLiteral("chkReverce"))->isChecked());
}

void TestMsCommSettings::save_data()
{
    QO_ENGINE_DATA();
}

void TestMsCommSettings::save()
{
    QO_ENGINE_DB(db);
    // Several rows: the save leaves exactly one.
    QVERIFY(saveMsCommRow(db.main(), storedRow()));
    // Inserted by plain SQL, because a second saveMsCommRow() would not leave two rows.
    QVERIFY(db.main().exec(QStringLiteral("INSERT INTO MsCommSeting (CommPortNo, setting) VALUES (5, '1200,N,8,1')")));
    QCOMPARE(rowCount(db.main()), 2);

    Ui::ScriptedUi ui;
    QPointer<frmMSCommSetting> w = new frmMSCommSetting;
    qotest::WindowDriver d(w);
    QVERIFY(d.show());
    // QVERIFY2 returns from the lambda only: a box that cannot be set is recorded as a failure,
    // but the test goes on to the next one.
    auto set = [&](const char* name, const QString& text) { QVERIFY2(d.set(name, text), name); };
    set("txtCname", QStringLiteral("Ambika Weighbridge"));
    set("txtAdd1", QStringLiteral("N.H. 8"));
    set("txtAdd2", QString());
    set("txtCommPortNo", QStringLiteral("3 (USB)"));
    set("txtSetting", QStringLiteral("9600,e,7,2"));
    set("txtInBufferSize", QStringLiteral("2048"));
    set("txtOutBufferSize", QStringLiteral("none"));
    set("txtRThreshold", QStringLiteral("1"));
    set("txtInputLen", QStringLiteral("0"));
    set("txtParityReplace", QStringLiteral("#"));
    set("txtIntval", QStringLiteral("50"));
    set("txtDispLen", QStringLiteral("7"));
    set("txtLblMid", QStringLiteral("3"));
    set("txtLessVal", QStringLiteral("1"));
    set("txtCopy", QString());
    set("txtIPAdd", QStringLiteral("Subject to Vadodara jurisdiction"));
    set("chkReverce", QStringLiteral("1"));
    QVERIFY(d.press("cmdSave"));

    QCOMPARE(ui.messages(), QStringList{QStringLiteral("Setting Save")});
    QCOMPARE(ui.last()->title, Ui::programTitle());
    flushDeletes();
    QVERIFY(!w);
    QCOMPARE(rowCount(db.main()), 1);
    const std::optional<MsCommRow> row = readMsCommRow(db.main());
    QVERIFY(row);
    // Built from a blank row and not from storedRow(), so a value carried over from the old row
    // shows up as a difference.
    MsCommRow expected;
    expected.CName = QStringLiteral("Ambika Weighbridge");
    expected.Add1 = QStringLiteral("N.H. 8");
    // QString treats null and empty as equal, so this does not settle which of the two the column
    // holds.
    expected.Add2 = QString();
    expected.CommPortNo = 3;    // leading number
    expected.setting = QStringLiteral("9600,e,7,2"); // as typed
    expected.InBufferSize = 2048;
    expected.OutBufferSize = 0; // no leading number
    expected.RThreshold = 1;
    expected.InputLen = 0;
    expected.ParityReplace = QStringLiteral("#");
    expected.InterValTime = 50;
    expected.ResultLen = 7;
    expected.LblMidStart = 3;
    expected.LessVal = 1;
    expected.pCOPY = 0; // empty box
    expected.HypReverce = true;
    // The text has 32 characters and the box takes 30, so the stored remark ends in "jurisdicti".
    expected.Add3 = QStringLiteral("Subject to Vadodara jurisdiction").left(30);
    QCOMPARE(*row, expected);
}

void TestMsCommSettings::failingSaveKeepsRow_data()
{
    QO_ENGINE_DATA();
}

void TestMsCommSettings::failingSaveKeepsRow()
{
    QO_ENGINE_DB(db);
    // Stored before the refusal is set up, which would otherwise stop this insert too.
    QVERIFY(saveMsCommRow(db.main(), storedRow()));
    // Every insert into MsCommSeting fails, as with a full disk or a lost
    // connection.
    qotest::FailingInsert refuse(db.main(), QStringLiteral("MsCommSeting"), QString(), QStringLiteral("insert refused"));
    QVERIFY2(refuse.ok(), qPrintable(refuse.error()));

    Ui::ScriptedUi ui;
    QPointer<frmMSCommSetting> w = new frmMSCommSetting;
    qotest::WindowDriver d(w);
    QVERIFY(d.set("txtCname", QStringLiteral("New Heading")));
    QVERIFY(d.press("cmdSave"));

    // QCOMPARE wants both sides of the same type, hence the size_t.
    QCOMPARE(ui.shown().size(), size_t(1));
    QVERIFY(ui.last()->text.startsWith(QStringLiteral("Setting not saved")));
    QVERIFY2(ui.last()->text.contains(QStringLiteral("insert refused")), qPrintable(ui.last()->text));
    QCOMPARE(ui.last()->icon, Ui::Icon::Critical);
    QCOMPARE(ui.last()->title, QStringLiteral("Stop !!!"));
    // Run before the check so that a delete posted by mistake would take effect and be noticed.
    flushDeletes();
    QVERIFY(w && w->isVisible()); // the window stays for another try
    QCOMPARE(rowCount(db.main()), 1);
    // A save replaces what is in the table, so the whole old row still being there shows that a
    // failed insert does not cost the station its settings.
    QCOMPARE(*readMsCommRow(db.main()), storedRow());

    // Once the database takes it again, the same window saves.
    QVERIFY(refuse.remove());
    QVERIFY(d.press("cmdSave"));
    // The earlier failure message is still in the list, so only the last one is compared.
    QCOMPARE(ui.messages().last(), QStringLiteral("Setting Save"));
    QCOMPARE(rowCount(db.main()), 1);
    QCOMPARE(readMsCommRow(db.main())->CName, QStringLiteral("New Heading"));
    flushDeletes();
    QVERIFY(!w);
}

void TestMsCommSettings::cancelWritesNothing()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(saveMsCommRow(db.main(), storedRow()));
    Ui::ScriptedUi ui;
    QPointer<frmMSCommSetting> w = new frmMSCommSetting;
    qotest::WindowDriver d(w);
    QVERIFY(d.show());
    // These four values differ from the defaults, which proves the window shows the stored row
    // before anything is changed.
    QCOMPARE(d.read("txtSetting"), QStringLiteral("4800,N,8,1"));
    QCOMPARE(d.read("txtCommPortNo"), QStringLiteral("2"));
    QCOMPARE(d.read("txtCname"), QStringLiteral("Old Heading"));
    QCOMPARE(d.read("txtIPAdd"), QStringLiteral("Old remark"));
    // Gives Cancel a change to throw away. It does so without asking, as the empty message list
    // below shows.
    QVERIFY(d.set("txtSetting", QStringLiteral("9600,N,8,1")));
    QVERIFY(d.press("cmdCancel"));
    flushDeletes();
    QVERIFY(!w);
    QVERIFY(ui.shown().empty());
    QCOMPARE(*readMsCommRow(db.main()), storedRow());
}

// Two stations show the settings. The first changes the heading and saves;
// the second, opened before, changes the port and saves: it is refused and
// shows the first's heading. Saved again there, both changes are kept.
void TestMsCommSettings::savedMeanwhile()
{
    QO_ENGINE_DB(db);
    QVERIFY(saveMsCommRow(db.main(), storedRow()));
    Ui::ScriptedUi ui;
    QPointer<frmMSCommSetting> a = new frmMSCommSetting;
    // Both windows must exist before the first save: each has then read the same row, and the save
    // makes what this one holds out of date.
    QPointer<frmMSCommSetting> b = new frmMSCommSetting;
    qotest::WindowDriver first(a), second(b);
    QVERIFY(second.show() && first.show());
    QVERIFY(first.set("txtCname", QStringLiteral("Ambika Weighbridge")));
    QVERIFY(first.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("Setting Save")});

    ui.clear();
    QVERIFY(second.show());
    QVERIFY(second.set("txtCommPortNo", QStringLiteral("3")));
    QVERIFY(second.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{ShownRecord::changedMessage()});
    QCOMPARE(second.read("txtCname"), QStringLiteral("Ambika Weighbridge"));
    // The refused save wrote nothing: the port is still 2, not the 3 typed in the second window.
    QCOMPARE(readMsCommRow(db.main())->CommPortNo, 2);

    ui.clear();
    // Typed again because the refusal brought the stored row into the window. This save starts
    // from the first station's heading, so it goes through and keeps it.
    QVERIFY(second.set("txtCommPortNo", QStringLiteral("3")));
    QVERIFY(second.press("cmdSave"));
    QCOMPARE(ui.messages(), QStringList{QStringLiteral("Setting Save")});
    const std::optional<MsCommRow> row = readMsCommRow(db.main());
    QVERIFY(row);
    QCOMPARE(row->CName, QStringLiteral("Ambika Weighbridge"));
    QCOMPARE(row->CommPortNo, 3);
    QCOMPARE(rowCount(db.main()), 1);
    // Both windows have saved and closed. Their pending deletes run here, while the database still
    // exists.
    flushDeletes();
}

// Creates the QApplication that widgets need and runs the slots. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMsCommSettings)
#include "tst_mscomm_settings.moc"
