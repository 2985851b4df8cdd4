// What the report windows keep and need in the year database, on both
// engines: the index the registers read through (made again at login for a
// year that lacks it) and the column design kept from a grid, captions bound.
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/Upgrades.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"
#include "report_output/gridformat/GridLayout.h"

#include <QTest>

namespace {

const QString kIndex = QStringLiteral("ix_royaltypass_dbc_date_passno");

bool hasIndex(Connection& c)
{
    const QString sql = c.dialect().isPg()
                            ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?")
                            : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?");
    return c.scalar(sql, {kIndex}).toInt() == 1;
}

} // namespace

class tst_report_store : public QObject {
    Q_OBJECT

private slots:
    // A new year has the index; a year made before it gets it at login, and
    // a second login leaves it as it is.
    void registerIndex_data() { QO_ENGINE_DATA(); }
    void registerIndex()
    {
        QO_ENGINE_DB(db);
        Connection& y = CnYear();
        QVERIFY(hasIndex(y));
        QVERIFY(y.exec(QStringLiteral("DROP INDEX ") + kIndex));
        QVERIFY(!hasIndex(y));
        SchemaUpgrade up;
        UpgradeIndexes(up, y, CnMain());
        QVERIFY(hasIndex(y));
        UpgradeIndexes(up, y, CnMain());
        QVERIFY(hasIndex(y));
        QVERIFY(up.gaps().isEmpty());
    }

    // The register's query over one book and period reads through the index
    // (SQLite tells its plan).
    void registerQueryUsesTheIndex()
    {
        qotest::TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        bool ok = false;
        QSqlQuery q = CnYear().query(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT r.Id FROM RoyaltyPass r WHERE r.YearId = ? AND r.dbc = ? "
                           "AND r.Date BETWEEN ? AND ? ORDER BY r.Date, r.PassNo"),
            {QStringLiteral("2425"), QStringLiteral("RCHL"), QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31")},
            &ok);
        QVERIFY(ok);
        QString plan;
        while (q.next())
            plan += q.value(3).toString() + QLatin1Char('\n');
        QVERIFY2(plan.contains(kIndex), qPrintable(plan));
        QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan)); // no sort of its own
    }

    // The captions, widths and visibility of a grid kept per caption: a
    // caption with an apostrophe is kept like any other, two columns of one
    // caption share a row (the later wins), a hidden column is kept as
    // 1440 twips, not shown.
    void saveGridLayout_data() { QO_ENGINE_DATA(); }
    void saveGridLayout()
    {
        QO_ENGINE_DB(db);
        Grid g;
        g.setCols(4);
        g.setFixedRows(1);
        const QStringList captions{QStringLiteral("Party's Name"), QStringLiteral("Qty"), QStringLiteral("Qty"),
                                   QStringLiteral("Unit")};
        for (int c = 0; c < 4; ++c) {
            g.setTextMatrix(0, c, captions[c]);
            g.setColWidthTwips(c, 1000 + 100 * c);
        }
        g.setColHidden(3, true);
        Connection& y = CnYear();
        QVERIFY(report_output::saveGridLayout(y, g, QStringLiteral("rptX")));
        const QString show = y.dialect().ident(QStringLiteral("Show"));
        QSqlQuery q = y.query(QStringLiteral("SELECT Field, colno, Width, %1 FROM tbReportDesign WHERE Report = ? "
                                             "ORDER BY colno")
                                  .arg(show),
                              {QStringLiteral("rptX")});
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(q.value(0).toString())
                        .arg(q.value(1).toInt())
                        .arg(qRound(q.value(2).toDouble() / 100.0) * 100)
                        .arg(q.value(3).toBool() ? 1 : 0);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), QStringLiteral("Party's Name|0|1000|1"));
        QVERIFY(rows.at(1).startsWith(QStringLiteral("Qty|2|")));
        QCOMPARE(rows.at(2), QStringLiteral("Unit|3|1400|0"));
        // Kept again: the rows are updated, not added.
        QVERIFY(report_output::saveGridLayout(y, g, QStringLiteral("rptX"), 2));
        QCOMPARE(y.scalar(QStringLiteral("SELECT COUNT(*) FROM tbReportDesign WHERE Report = 'rptX'")).toInt(), 3);
    }
};

QTEST_MAIN(tst_report_store)
#include "tst_report_store.moc"
