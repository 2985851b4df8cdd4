// The settings row as the entry windows use it: read from the main database
// (online) or Master.db (offline), the default row standing in when missing
// (stored nowhere until the clerk saves), the reader values and the slip
// heading taken from it.
#include "TestDb.h"
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "weighbridge/serial/MsCommRow.h"
#include "weighbridge/serial/WeightReader.h"

#include <QTest>

namespace {

int rowCount(Connection& c) { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM MsCommSeting")).toInt(); }

// "port setting inBuffer inputLen interval | resultLen start less reverse"
QString describe(const ReaderConfig& c)
{
    return QStringLiteral("%1 %2 %3 %4 %5 | %6 %7 %8 %9")
        .arg(c.commPort)
        .arg(c.setting)
        .arg(c.inBufferSize)
        .arg(c.inputLen)
        .arg(c.interval)
        .arg(c.cut.resultLen)
        .arg(c.cut.start)
        .arg(c.cut.less)
        .arg(c.cut.reverse ? QStringLiteral("rev") : QStringLiteral("fwd"));
}

void setCompany(LoginState& st)
{
    st.CompanyName = QStringLiteral("Shree Stone");
    st.CompanyAdd1 = QStringLiteral("Plot 7, Quarry Road");
    st.CompanyAdd2 = QStringLiteral("Vadodara");
    st.CompanyAdd3 = QStringLiteral("Gujarat");
}

} // namespace

class TestSerialSettingsRow : public QObject {
    Q_OBJECT
private slots:
    void defaultRowStoresNothing_data();
    void defaultRowStoresNothing();
    void readsExistingRow_data();
    void readsExistingRow();
    void emptyColumns_data();
    void emptyColumns();
    void missingTable();
    void slipHeading();
};

void TestSerialSettingsRow::defaultRowStoresNothing_data()
{
    QO_ENGINE_DATA();
}

void TestSerialSettingsRow::defaultRowStoresNothing()
{
    QO_ENGINE_DB(db);
    // Online (main database) and offline (Master.db) alike.
    for (Connection* c : {&db.main(), &db.local()}) {
        QVERIFY(c->exec(QStringLiteral("DELETE FROM MsCommSeting")));
        const ReaderSettingsRow s = loadReaderSettingsRow(*c);
        QVERIFY(s.defaults);
        QVERIFY(s.row);
        MsCommRow expected = createdRowDefaults();
        QCOMPARE(*s.row, expected);
        QVERIFY(!s.row->LessVal); // left empty
        // The opening stored nothing.
        QCOMPARE(rowCount(*c), 0);

        // The default row: result length 5, start 2, less 0, every 10 ms.
        QCOMPARE(describe(ReaderConfig::fromRow(s.row)), QStringLiteral("1 2400,N,8,1 1024 10 10 | 5 2 0 fwd"));

        // Opened again: the same, still nothing stored.
        const ReaderSettingsRow again = loadReaderSettingsRow(*c);
        QVERIFY(again.defaults);
        QCOMPARE(*again.row, expected);
        QCOMPARE(rowCount(*c), 0);

        // Once the clerk has saved the settings, the saved row is read.
        MsCommRow saved = createdRowDefaults();
        saved.InterValTime = 200;
        QString error;
        QVERIFY2(saveMsCommRow(*c, saved, &error), qPrintable(error));
        const ReaderSettingsRow stored = loadReaderSettingsRow(*c);
        QVERIFY(!stored.defaults);
        QCOMPARE(*stored.row, saved);
        QCOMPARE(rowCount(*c), 1);
    }
}

void TestSerialSettingsRow::readsExistingRow_data()
{
    QO_ENGINE_DATA();
}

void TestSerialSettingsRow::readsExistingRow()
{
    QO_ENGINE_DB(db);
    MsCommRow r = createdRowDefaults();
    r.CommPortNo = 3;
    r.setting = QStringLiteral("9600,e,7,2");
    r.InputLen = 0;
    r.InterValTime = 250;
    r.ResultLen = 7;
    r.LblMidStart = 3;
    r.LessVal = 1;
    r.HypReverce = true;
    r.CName = QStringLiteral("Heading");
    r.Add3 = QStringLiteral("Remark");
    QString error;
    QVERIFY2(saveMsCommRow(db.main(), r, &error), qPrintable(error));
    const ReaderSettingsRow s = loadReaderSettingsRow(db.main());
    QVERIFY(!s.defaults);
    QCOMPARE(*s.row, r);
    QCOMPARE(describe(ReaderConfig::fromRow(s.row)), QStringLiteral("3 9600,e,7,2 1024 0 250 | 7 3 1 rev"));
}

void TestSerialSettingsRow::emptyColumns_data()
{
    QO_ENGINE_DATA();
}

void TestSerialSettingsRow::emptyColumns()
{
    QO_ENGINE_DB(db);
    // A row whose every column is empty: reader values 0, not reversed, the
    // port keeps its own defaults, the timer stays stopped.
    QVERIFY(db.main().exec(QStringLiteral("DELETE FROM MsCommSeting")));
    QVERIFY(db.main().exec(QStringLiteral("INSERT INTO MsCommSeting (CName) VALUES (NULL)")));
    const ReaderSettingsRow s = loadReaderSettingsRow(db.main());
    QVERIFY(!s.defaults);
    QVERIFY(s.row);
    QVERIFY(!s.row->CommPortNo && !s.row->ResultLen);
    QCOMPARE(s.row->setting, QString());
    QCOMPARE(s.row->HypReverce, false);
    QCOMPARE(describe(ReaderConfig::fromRow(s.row)), QStringLiteral("1  1024 0 0 | 0 0 0 fwd"));
}

void TestSerialSettingsRow::missingTable()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(db.local().exec(QStringLiteral("DROP TABLE MsCommSeting")));
    const ReaderSettingsRow s = loadReaderSettingsRow(db.local());
    QVERIFY(!s.row);
    QVERIFY(!s.defaults);
    // The presets stand: less 1, not reversed; the timer stays stopped.
    QCOMPARE(describe(ReaderConfig::fromRow(s.row)), QStringLiteral("1 9600,n,8,1 1024 0 0 | 0 0 1 fwd"));
}

void TestSerialSettingsRow::slipHeading()
{
    qotest::TestDb db;
    QVERIFY2(db.ok(), qPrintable(db.error()));
    LoginState& st = ls();
    setCompany(st);

    // No row stored: the company's lines stand.
    QVERIFY(db.main().exec(QStringLiteral("DELETE FROM MsCommSeting")));
    ReaderSettingsRow defaults = loadReaderSettingsRow(db.main());
    QVERIFY(defaults.defaults);
    setSlipHeading(st, defaults);
    QCOMPARE(st.SlipCompanyName, QStringLiteral("Shree Stone"));
    QCOMPARE(st.SlipAdd1, QStringLiteral("Plot 7, Quarry Road"));
    QCOMPARE(st.SlipAdd2, QStringLiteral("Vadodara"));
    QCOMPARE(st.SlipAdd3, QStringLiteral("Gujarat"));

    // An existing row replaces them, an empty column by an empty text.
    MsCommRow r = createdRowDefaults();
    r.CName = QStringLiteral("Weighbridge Heading");
    r.Add1 = QStringLiteral("Line one");
    r.Add3 = QStringLiteral("Thank you");
    QVERIFY(saveMsCommRow(db.main(), r));
    const ReaderSettingsRow existing = loadReaderSettingsRow(db.main());
    setSlipHeading(st, existing);
    QCOMPARE(st.SlipCompanyName, QStringLiteral("Weighbridge Heading"));
    QCOMPARE(st.SlipAdd1, QStringLiteral("Line one"));
    QCOMPARE(st.SlipAdd2, QString());
    QCOMPARE(st.SlipAdd3, QStringLiteral("Thank you"));

    // The inward window leaves the remark line as it was.
    st.SlipAdd3 = QStringLiteral("earlier remark");
    setSlipHeading(st, existing, false);
    QCOMPARE(st.SlipCompanyName, QStringLiteral("Weighbridge Heading"));
    QCOMPARE(st.SlipAdd3, QStringLiteral("earlier remark"));

    // No row at all: the company's lines.
    setSlipHeading(st, ReaderSettingsRow{});
    QCOMPARE(st.SlipCompanyName, QStringLiteral("Shree Stone"));
    QCOMPARE(st.SlipAdd3, QStringLiteral("Gujarat"));
}

QTEST_GUILESS_MAIN(TestSerialSettingsRow)
#include "tst_serial_settingsrow.moc"
