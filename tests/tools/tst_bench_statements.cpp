// The window benchmark's bare side reads what the window read and writes
// nothing: of the statements a Detail runs, the recorder keeps only those
// that read (a table of statements: reads, writes, a station's turn to
// write taken by a select, the session's own), and a report's first Detail
// on a new site's year, which writes the report's column design, is read
// again three times beside it with the design still there once, on each
// engine.
#include "TestDb.h"
#include "WindowBench.h"
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/WindowRegistry.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "reports/ReportWindows.h"
#include "reports/framework/ReportWindow.h"

#include <QTest>

#include <memory>

class tst_BenchStatements : public QObject {
    Q_OBJECT

private slots:
    void readsOnly_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("reads");
        QTest::newRow("a select") << "SELECT Field FROM tbReportDesign WHERE Report = ?" << true;
        QTest::newRow("lower case, blanks first") << "\n  select 1" << true;
        QTest::newRow("a comment first") << "-- the days\nSELECT Date FROM royal" << true;
        QTest::newRow("a bracket first") << "(SELECT 1) UNION ALL (SELECT 2)" << true;
        QTest::newRow("a with that reads") << "WITH d AS (SELECT Date FROM royal) SELECT * FROM d" << true;
        QTest::newRow("values") << "VALUES (1), (2)" << true;
        QTest::newRow("a column named for a word") << "SELECT updated, inserted FROM t" << true;
        QTest::newRow("an insert") << "INSERT INTO tbReportDesign (Report) VALUES (?)" << false;
        QTest::newRow("an update") << "UPDATE tbReportDesign SET Report = Report WHERE 1 = 0" << false;
        QTest::newRow("a delete") << "DELETE FROM tbReportDesign WHERE Report = ?" << false;
        QTest::newRow("a with that inserts")
            << "WITH n AS (SELECT 1 AS v) INSERT INTO t (v) SELECT v FROM n" << false;
        QTest::newRow("a with that deletes") << "WITH gone AS (DELETE FROM t RETURNING v) SELECT * FROM gone" << false;
        QTest::newRow("the table's turn to write") << "SELECT pg_advisory_xact_lock(hashtext(?))" << false;
        QTest::newRow("rows locked") << "SELECT v FROM t WHERE k = ? FOR UPDATE" << false;
        QTest::newRow("a sequence moved") << "SELECT nextval('s')" << false;
        QTest::newRow("a setting") << "SELECT set_config('x.y', '1', false)" << false;
        QTest::newRow("a session setting") << "SET plan_cache_mode = force_custom_plan" << false;
        QTest::newRow("reset") << "RESET plan_cache_mode" << false;
        QTest::newRow("begin") << "BEGIN" << false;
        QTest::newRow("a pragma") << "PRAGMA optimize" << false;
    }
    void readsOnly()
    {
        QFETCH(QString, sql);
        QFETCH(bool, reads);
        QCOMPARE(bench::readsOnly(sql), reads);
    }

    // The first Detail of the challan register on a new site's year seeds
    // its column design: the recorder keeps its reads alone (the design's
    // rows written are left out), and the bare side read from them three
    // times, as the bench does, leaves the design as the Detail wrote it.
    void firstDetailReadAgainWritesNothing_data() { QO_ENGINE_DATA(); }
    void firstDetailReadAgainWritesNothing()
    {
        QO_ENGINE_DB(db);
        WindowRegistry::clear();
        registerReportWindows();
        Ui::ScriptedUi ui;
        std::unique_ptr<QWidget> w(WindowRegistry::create(QStringLiteral("rptChlnRegDetail"), nullptr));
        auto* report = qobject_cast<reports::ReportWindow*>(w.get());
        QVERIFY(report);
        qotest::WindowDriver d(report);
        QVERIFY(d.set("txtFDate", QStringLiteral("01042024")) && d.set("txtTDate", QStringLiteral("30042024")));
        Connection& cn = report->currentRun().cn ? *report->currentRun().cn : CnYear();
        const QString designRows = QStringLiteral("SELECT COUNT(*) FROM tbReportDesign WHERE Report = ?");
        QCOMPARE(cn.scalar(designRows, {QStringLiteral("rptChlnRegDetail")}).toInt(), 0);

        QList<bench::Statement> statements;
        int leftOut = 0;
        {
            bench::StatementRecorder rec(cn);
            QVERIFY(d.press("cmdDetail"));
            statements = rec.statements();
            leftOut = rec.leftOut();
        }
        const int design = cn.scalar(designRows, {QStringLiteral("rptChlnRegDetail")}).toInt();
        QVERIFY(design > 0);
        QVERIFY(leftOut >= design); // the design's rows, each an insert
        QVERIFY(!statements.isEmpty());
        for (const bench::Statement& s : statements)
            QVERIFY2(bench::readsOnly(s.sql), qPrintable(s.sql));

        bench::BareReading bare;
        QVERIFY(bench::readBare(cn, statements, 3, &bare));
        QVERIFY(bench::rawSize(cn, statements, &bare));
        QCOMPARE(cn.scalar(designRows, {QStringLiteral("rptChlnRegDetail")}).toInt(), design);
        WindowRegistry::clear();
    }
};

QTEST_MAIN(tst_BenchStatements)
#include "tst_bench_statements.moc"
