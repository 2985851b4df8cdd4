#include "OlderSummariesBench.h"

#include "BenchCommon.h"
#include "core/routines/Dates.h"
#include "older_reports/summaries/DatePartySummary.h"
#include "older_reports/summaries/HorizontalSales.h"
#include "older_reports/summaries/MonthlySummary.h"
#include "platform/Connection.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/ReportRender.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

using namespace reports;

namespace bench {

namespace {

struct Recorded {
    QString sql;
    QVariantList values;
};

// The report filled into a grid as the window fills it; its statements
// recorded when asked.
bool fillOlder(Connection& c, const ReportDescription& def, const ReportRun& run, qint64* rows, QList<Recorded>* said = nullptr)
{
    if (said)
        c.setStatementObserver([said](const QString& sql, const QVariantList& v) { *said << Recorded{sql, v}; });
    GridModel m;
    m.setCols(int(def.columns.size()));
    QString error;
    bool ok = false;
    {
        GridRenderer renderer(m);
        ReportTable out(m.cols());
        renderer.follow(out);
        ok = def.build(run, out, &error);
        out.flush();
    }
    c.setStatementObserver({});
    if (!ok)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(def.key), qPrintable(error));
    *rows = m.rows() - m.fixedRows();
    return ok;
}

// Statements stepped through, every field read.
bool readAll(Connection& c, const QList<Recorded>& statements)
{
    bool ok = true;
    for (const Recorded& s : statements)
        ok = ok && c.forEachRow(s.sql, s.values, [](const QSqlQuery& q) {
            const int n = q.record().count();
            for (int f = 0; f < n; ++f)
                (void)q.value(f);
            return true;
        });
    return ok;
}

struct OlderCase {
    const char* name;
    ReportDescription def;
    QHash<QString, qint64> keys;
    QHash<QString, QVariant> options;
    QString grouped; // the bare grouped SQL of the rows read, over ? ? (the period)
};

} // namespace

bool measureOlderSummaries(const QString& label, Connection& c, const QString& yearCode, const QDate& from, const QDate& to)
{
    const QString period = QStringLiteral(" r.Date BETWEEN ? AND ? ");
    const QList<OlderCase> cases{
        {"horizontal sales", horizontalSalesDef(), {}, {{QStringLiteral("chkRowTotal"), true}},
         QStringLiteral("SELECT r.Date, r.Icode, SUM(r.tqty), COUNT(*) FROM royal r JOIN pmast p ON p.pcode = r.Pcode WHERE")
             + period + QStringLiteral("AND COALESCE(p.Plant, 0) = 0 GROUP BY r.Date, r.Icode")},
        {"horizontal, one party", horizontalSalesDef(), {{QStringLiteral("cmbParty"), 7}}, {},
         QStringLiteral("SELECT r.Date, r.Icode, SUM(r.tqty), COUNT(*) FROM royal r WHERE") + period
             + QStringLiteral("AND r.Pcode = 7 GROUP BY r.Date, r.Icode")},
        {"monthly, one quarry", monthlyItemSummaryDef(), {{QStringLiteral("cmbMcode"), 1}}, {},
         QStringLiteral("SELECT r.Icode, r.Date, SUM(r.tqty) FROM royal r WHERE r.dbc = 'ROYL' AND") + period
             + QStringLiteral("AND r.Mcode = 1 GROUP BY r.Icode, r.Date")},
        {"monthly, one party", partyMonthlyItemSummaryDef(), {{QStringLiteral("cmbPcode"), 7}}, {},
         QStringLiteral("SELECT r.Icode, r.Date, SUM(r.tqty) FROM royal r WHERE r.dbc = 'ROYL' AND") + period
             + QStringLiteral("AND r.Pcode = 7 GROUP BY r.Icode, r.Date")},
        {"date, party, material", datePartyMaterialDef(), {}, {},
         QStringLiteral("SELECT r.Date, r.Pcode, r.Icode, r.rateper, SUM(r.tqty), SUM(r.uqty) FROM royal r WHERE r.dbc = 'ROYL' AND")
             + period + QStringLiteral("GROUP BY r.Date, r.Pcode, r.Icode, r.rateper")},
    };
    std::printf("%-10s older summaries %s to %s\n", qPrintable(label), qPrintable(FormatDate(from)), qPrintable(FormatDate(to)));
    std::printf("  %-24s %-6s %12s %12s %12s %8s %8s %10s\n", "report", "range", "grouped ms", "own SQL ms", "report ms",
                "/grouped", "/own", "grid rows");
    bool ok = true;
    for (const OlderCase& k : cases) {
        for (const QDate& end : {from.addMonths(1).addDays(-1), to}) {
            ReportRun run;
            run.cn = &c;
            run.yearCode = yearCode;
            run.book = k.def.book;
            run.from = from;
            run.to = end;
            run.keys = k.keys;
            for (auto it = k.keys.cbegin(); it != k.keys.cend(); ++it)
                run.chosen.insert(it.key());
            run.options = k.options;
            qint64 rows = 0;
            QList<Recorded> statements;
            ok = fillOlder(c, k.def, run, &rows, &statements);
            const QVariantList days{DateToDb(from), DateToDb(end)};
            const double grouped = bestOfThree([&] { return readAll(c, {{k.grouped, days}}); }, &ok);
            const double own = bestOfThree([&] { return readAll(c, statements); }, &ok);
            const double report = bestOfThree([&] { return fillOlder(c, k.def, run, &rows); }, &ok);
            if (!ok)
                return false;
            std::printf("  %-24s %-6s %12.1f %12.1f %12.1f %8.2f %8.2f %10lld\n", k.name, end == to ? "year" : "month",
                        grouped, own, report, report / std::max(grouped, 0.001), report / std::max(own, 0.001), rows);
            std::fflush(stdout);
        }
    }
    return ok;
}

} // namespace bench
