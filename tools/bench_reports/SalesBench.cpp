#include "SalesBench.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/ReportRender.h"
#include "reports/sales/DailySalesTax.h"
#include "reports/sales/GstSalesRegister.h"
#include "reports/sales/PartyItemRateSummary.h"
#include "reports/sales/SalesReports.h"
#include "reports/sales/SalesStatement.h"
#include "reports/sales/SalesStatementReport.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace reports;

namespace bench {

namespace {

double bestOf3(const std::function<bool()>& work, bool* ok)
{
    double ms = 1e300;
    for (int i = 0; i < 3 && *ok; ++i) {
        QElapsedTimer t;
        t.start();
        *ok = work();
        ms = std::min(ms, t.nsecsElapsed() / 1e6);
    }
    return ms;
}

// The report's builder filled into a grid through the one renderer; the
// bytes the grid holds in *held when asked.
bool fill(const Builder& build, int columns, const ReportRun& run, qint64* rows, qint64* held = nullptr)
{
    GridModel m;
    m.setCols(columns);
    QString error;
    bool ok = false;
    {
        GridRenderer renderer(m);
        ReportTable out(columns);
        renderer.follow(out);
        ok = build(run, out, &error);
        out.flush();
    }
    if (!ok)
        std::fprintf(stderr, "the report failed: %s\n", qPrintable(error));
    *rows = m.rows() - m.fixedRows();
    if (held)
        *held = qint64(m.heldBytes());
    return ok;
}

// The statements a piece of work runs, stepped through alone with every
// field read as text (as the window benchmark reads them); the bytes of
// those texts in *bytes.
bool statementsRead(Connection& c, const std::function<bool()>& work, qint64* bytes, double* ms)
{
    QList<std::pair<QString, QVariantList>> statements;
    c.setStatementObserver([&](const QString& sql, const QVariantList& values) { statements.append({sql, values}); });
    bool ok = work();
    c.setStatementObserver({});
    *ms = bestOf3([&] {
        *bytes = 0;
        bool read = true;
        for (const auto& [sql, values] : statements)
            read = read && c.forEachRow(sql, values, [&](const QSqlQuery& q) {
                const int fields = q.record().count();
                for (int f = 0; f < fields; ++f)
                    *bytes += q.value(f).toString().size() * qint64(sizeof(QChar));
                return true;
            });
        return read;
    }, &ok);
    return ok;
}

void line(const char* name, double bare, double filled, qint64 rows)
{
    std::printf("  %-28s bare %9.1f ms   filled %9.1f ms   ratio %.2f   %lld grid rows\n", name, bare, filled,
                filled / std::max(bare, 0.001), rows);
}

} // namespace

bool generateSales(Connection& c, const QString& yearCode, const QDate& from, const QDate& to, int bills)
{
    TransactionGuard tr(c);
    bool ok = tr.ok();
    QSqlQuery bill = c.prepare(
        QStringLiteral("INSERT INTO Sale (Id, YearId, InvId, InvoiceNo, Date, Pmid, Tmid, TotalTon, TotalAmt, RoyaltyRate, "
                       "RoyaltyAmt, TaxableAmt, VATTaxRate, AddiVATTaxRate, CSTTaxRate, VatTaxAmt, addiVatTaxAmt, "
                       "CSTTaxAmt, BillAmt) VALUES (?, ?, ?, ?, ?, ?, 1, 20, 9000, 45, 900, 9900, 2.5, 2.5, 0, 247.5, "
                       "247.5, 0, 10395)"),
        &ok);
    QSqlQuery item = c.prepare(QStringLiteral("INSERT INTO SaleIled (SaleId, Imid, Qty, Unit, RateWithoutTax, Amt, Vat, "
                                              "AddiVat) VALUES (?, ?, 10, 'TON', 450, 4500, 2.5, 2.5)"),
                               &ok);
    const int days = int(from.daysTo(to)) + 1;
    for (int i = 1; ok && i <= bills; ++i) {
        ok = c.run(bill, {i, yearCode, i, QStringLiteral("GT/%1").arg(i), from.addDays(qint64(i - 1) * days / bills),
                          1 + i % 200})
             && c.run(item, {i, 1 + i % 8}) && c.run(item, {i, 1 + (i + 3) % 8});
    }
    if (!ok || !tr.commit()) {
        std::fprintf(stderr, "cannot fill the bills: %s\n", qPrintable(c.errorText()));
        return false;
    }
    return c.exec(QStringLiteral("ANALYZE"));
}

bool measureSales(const QString& label, Connection& c, const QString& yearCode, const QDate& from, const QDate& to)
{
    ReportRun run;
    run.cn = &c;
    run.yearCode = yearCode;
    run.from = from;
    run.to = to;
    run.options.insert(QStringLiteral("fraDiff"), int(QuantityOption::Both));
    bool ok = true;
    qint64 rows = 0;
    std::printf("%-10s sales reports %s to %s\n", qPrintable(label), qPrintable(FormatDate(from)), qPrintable(FormatDate(to)));

    // The daily sales beside its own reading of the rows (values and tax
    // figures, no text) and beside its statement read as text, every field.
    const DailySalesFilter daily{from, to, {}, {}};
    auto ownReading = [&] { return readDailySales(c, daily, [](const DailySaleRow&) {}, nullptr); };
    double bare = bestOf3(ownReading, &ok);
    qint64 held = 0, raw = 0;
    double read = 0;
    double filled = bestOf3([&] { return fill(dailySalesDef().build, 17, run, &rows, &held); }, &ok);
    ok = ok && statementsRead(c, ownReading, &raw, &read);
    line("daily sales with tax", bare, filled, rows);
    std::printf("  %-28s read %9.1f ms   filled %9.1f ms   ratio %.2f   grid %.1f MB for %.1f MB read (%.2f)\n",
                "  (its statement as text)", read, filled, filled / std::max(read, 0.001), held / 1048576.0,
                raw / 1048576.0, raw > 0 ? double(held) / double(raw) : 0.0);

    const GstRegisterFilter gst{from, to, 0, -1};
    bare = bestOf3([&] { return readGstRegister(c, gst, [](const GstRegisterRow&) {}, nullptr); }, &ok);
    filled = bestOf3([&] { return fill(gstRegisterDef().build, 14, run, &rows); }, &ok);
    line("GST sales register", bare, filled, rows);

    const SqlCond summary = partyItemRateQuery(c.dialect(), {from, to, 0, 0, {}});
    bare = bestOf3([&] {
        return c.forEachRow(summary.sql, summary.values, [](const QSqlQuery& q) {
            for (int f = 0; f < 11; ++f)
                (void)q.value(f);
            return true;
        });
    }, &ok);
    filled = bestOf3([&] { return fill(partyItemRateDef().build, 11, run, &rows); }, &ok);
    line("party, material and rate", bare, filled, rows);

    // One party's statement over the year.
    run.keys.insert(QStringLiteral("cmbParty"), 1);
    const SalesScope scope = salesScopeOf(run, nullptr).value_or(SalesScope{});
    bare = bestOf3([&] {
        return readStatement(c, scope, [](const StatementRow&) {}, nullptr)
               && readSummary(c, scope, SummaryRates::Both, [](const SummaryLine&) {}, nullptr);
    }, &ok);
    const ReportDescription vertical = salesStatementDef(std::make_shared<SummaryRows>());
    filled = bestOf3([&] { return fill(vertical.build, int(vertical.columns.size()), run, &rows); }, &ok);
    line("sales statement (one party)", bare, filled, rows);
    const ReportDescription horizontal = horizontalStatementDef(std::make_shared<SummaryRows>());
    filled = bestOf3([&] { return fill(horizontal.build, int(horizontal.columns.size()), run, &rows); }, &ok);
    line("horizontal statement", bare, filled, rows);
    return ok;
}

} // namespace bench
