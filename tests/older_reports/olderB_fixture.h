#pragma once
// The older pass table of the summaries' tests, written through the older
// tables' own row descriptions: parties 11 and 12 (and the plant 13),
// materials 22 "DUST" (order 1, semi), 21 "20 MM" (order 2, special) and
// 23 "40 MM" (order 3), quarries 1 and 2.
//
// May 2024: pass 101 of party 11 in three parts (101, 101/2, 101/3), 102 and
// a row without a pass number of party 12, pass 105 whose part 105/1 came a
// day before it, passes of quantity 0 (one alone on the 20th), a plant's pass and a carting-only
// pass. June 2024: 20 tons rated per ton and 20 rated per brass. May 2025:
// a pass past the year.
#include "core/LoginState.h"
#include "core/older/OlderMasters.h"
#include "core/older/OlderPasses.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/ReportDescription.h"
#include "reports/framework/ReportRender.h"

#include <QDate>
#include <QStringList>

namespace qotest {

struct OlderPassRow {
    int id;
    QDate date;
    int pcode, icode;
    QString rpno;
    double tqty, qty, uqty;
    QString rateper;
    int mcode;
    bool onlyCarting = false;
};

inline QList<OlderPassRow> olderPassRows()
{
    const QDate may(2024, 5, 1);
    return {
        {1, may.addDays(1), 11, 21, QStringLiteral("101"), 10, 12, 2, QStringLiteral("T"), 1},
        {2, may.addDays(1), 11, 21, QStringLiteral("101/2"), 4, 4, 0, QStringLiteral("T"), 1},
        {3, may.addDays(1), 11, 22, QStringLiteral("101/3"), 6, 6, 0, QStringLiteral("B"), 1},
        {4, may.addDays(2), 12, 22, QStringLiteral("102"), 8, 8, 0, QStringLiteral("B"), 1},
        {5, may.addDays(2), 12, 23, QString(), 5, 5, 0, QStringLiteral("T"), 1},
        {6, may.addDays(3), 11, 21, QStringLiteral("105/1"), 3, 3, 0, QStringLiteral("T"), 2},
        {7, may.addDays(4), 11, 21, QStringLiteral("105"), 7, 7, 0, QStringLiteral("T"), 2},
        {8, may.addDays(4), 11, 21, QStringLiteral("106"), 0, 0, 0, QStringLiteral("T"), 1},
        {9, may.addDays(4), 13, 21, QStringLiteral("107"), 9, 9, 0, QStringLiteral("T"), 1},
        {10, may.addDays(5), 12, 22, QStringLiteral("108"), 4, 4, 0, QStringLiteral("B"), 2, true},
        {11, QDate(2024, 6, 2), 11, 22, QStringLiteral("99"), 20, 20, 0, QStringLiteral("T"), 1},
        {12, QDate(2024, 6, 2), 12, 22, QStringLiteral("100"), 20, 20, 0, QStringLiteral("B"), 1},
        {13, QDate(2025, 5, 10), 11, 21, QString(), 50, 50, 0, QStringLiteral("T"), 1},
        {14, QDate(2024, 5, 20), 11, 21, QStringLiteral("109"), 0, 0, 0, QStringLiteral("T"), 2},
    };
}

inline bool seedOlderSummaries(Connection& y)
{
    using namespace older;
    bool ok = true;
    const auto put = [&](const char* table, const RowValues& v) { ok = ok && RowWriter(y, QLatin1String(table)).insert(v).ok; };
    for (const auto& [code, name, type, plant] :
         {std::tuple{11, "SHREE BUILDERS", 1, false}, std::tuple{12, "RAM TRADERS", 3, false}, std::tuple{13, "OWN PLANT", 1, true}}) {
        Party p;
        p.pcode = code;
        p.name = QLatin1String(name);
        p.acType = type;
        p.plant = plant;
        put("pmast", valuesOf(p, partyTable()));
    }
    for (const auto& [code, name, shortName, order, kind] :
         {std::tuple{21, "20 MM", "20MM", 2, "1"}, std::tuple{22, "DUST", "DUST", 1, "0"}, std::tuple{23, "40 MM", "40MM", 3, ""}}) {
        Item i;
        i.icode = code;
        i.name = QLatin1String(name);
        i.shortName = QLatin1String(shortName);
        i.orderNo = order;
        i.spsmi = QLatin1String(kind);
        put("imast", valuesOf(i, itemTable()));
    }
    for (const auto& [code, name] : {std::pair{1, "SHIV QUARRY"}, std::pair{2, "OTHER QUARRY"}}) {
        Mine m;
        m.mcode = code;
        m.name = QLatin1String(name);
        put("mmast", valuesOf(m, mineTable()));
    }
    for (const OlderPassRow& r : olderPassRows()) {
        Pass p;
        p.id = r.id;
        p.dbc = QStringLiteral("ROYL");
        p.date = r.date;
        p.yearId = QStringLiteral("2425");
        p.pcode = r.pcode;
        p.icode = r.icode;
        p.mcode = r.mcode;
        p.rpno = r.rpno;
        p.trNo = QStringLiteral("GJ05TR%1").arg(r.id);
        p.tqty = Decimal::fromDouble(r.tqty);
        p.qty = Decimal::fromDouble(r.qty);
        p.uqty = Decimal::fromDouble(r.uqty);
        p.ratePer = r.rateper;
        p.onlyCarting = r.onlyCarting;
        put("royal", valuesOf(p, passTable()));
    }
    return ok;
}

// A report built as Detail builds it, into a grid model.
struct Built {
    bool ok = false;
    QString error;
    QStringList captions;
    QList<QStringList> rows;
};

inline Built buildReport(const reports::ReportDescription& def, reports::ReportRun run)
{
    Built b;
    run.cn = &CnYear();
    GridModel m;
    m.setCols(int(def.columns.size()));
    m.setFixedRows(1);
    {
        reports::GridRenderer renderer(m);
        reports::ReportTable out(int(def.columns.size()));
        renderer.follow(out);
        b.ok = def.build(run, out, &b.error);
        out.flush();
        const QList<reports::Column>& cols = out.madeColumns().isEmpty() ? def.columns : out.madeColumns();
        for (const reports::Column& c : cols)
            b.captions << c.caption;
    }
    for (int r = m.fixedRows(); r < m.rows(); ++r)
        b.rows << m.rowTexts(r);
    return b;
}

inline reports::ReportRun olderRun(const QDate& from, const QDate& to)
{
    reports::ReportRun r;
    r.from = from;
    r.to = to;
    r.yearCode = QStringLiteral("2425");
    return r;
}

} // namespace qotest
