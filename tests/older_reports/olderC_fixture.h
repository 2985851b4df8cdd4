#pragma once
// The older tables of the mines stock and carting tests, written through the
// older tables' own writers:
//  - quarries 1 "SHIV QUARRY" (Survey 4, Rampur, Sihor) and 2 "OTHER QUARRY";
//  - parties 11 "SHREE BUILDERS" (Sihor) and 12 "RAM TRADERS" (Palitana),
//    sales account 31 "CARTING SALES"; materials 21 "20 MM", 22 "40 MM";
//  - production of quarry 1 in May 2024: the 2nd 10 t on pass 99 (party 12)
//    and 5 t on pass 100 (party 11); the 3rd 8 t on pass "101/2" and 4 t
//    without a pass; the 4th 6 t without a pass. Around it: April's
//    production, a dispatch row and quarry 2's production, none of which
//    counts;
//  - carting bills: 28 and 30 April (1000.00 and 500.50), 2 May (250.25),
//    all without a company, and 10 May (99.00) of company 2;
//  - older sales bills: 5 and 20 April, 3 May;
//  - carting trips of May: party 11 on three trucks at two places (brass,
//    tons, and a trip rated neither way), party 12 on one truck.
#include "core/LoginState.h"
#include "core/older/OlderCarting.h"
#include "core/older/OlderMasters.h"
#include "core/older/OlderPasses.h"
#include "core/older/OlderSales.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"

#include <QDate>

namespace olderc {

template <class Row>
bool write(const Row& row, const older::TableOf<Row>& t)
{
    return RowWriter(CnYear(), QLatin1String(t.table)).insert(older::valuesOf(row, t)).ok;
}

inline bool production(int id, const QDate& d, int mcode, const char* tons, const QString& rpno, int party,
                       const char* dbc = "PROD")
{
    older::Pass p;
    p.id = id;
    p.dbc = QLatin1String(dbc);
    p.date = d;
    p.yearId = QStringLiteral("2425");
    p.mcode = mcode;
    p.pcode = party;
    p.icode = 21;
    p.rpno = rpno;
    p.tqty = Decimal::fromText(QLatin1String(tons));
    return write(p, older::passTable());
}

inline bool seedMasters()
{
    bool ok = true;
    auto mine = [&](int code, const char* name, const char* place, const char* gam, const char* tal) {
        older::Mine m;
        m.mcode = code;
        m.name = QLatin1String(name);
        m.place = QLatin1String(place);
        m.gam = QLatin1String(gam);
        m.tal = QLatin1String(tal);
        ok = ok && write(m, older::mineTable());
    };
    mine(1, "SHIV QUARRY", "Survey 4", "Rampur", "Sihor");
    mine(2, "OTHER QUARRY", "", "", "");
    auto party = [&](int code, const char* name, const char* place, int acType) {
        older::Party p;
        p.pcode = code;
        p.name = QLatin1String(name);
        p.ctName = QLatin1String(place);
        p.acType = acType;
        ok = ok && write(p, older::partyTable());
    };
    party(11, "SHREE BUILDERS", "Sihor", 1);
    party(12, "RAM TRADERS", "Palitana", 1);
    party(31, "CARTING SALES", "", older::SalesAccount);
    auto item = [&](int code, const char* name) {
        older::Item i;
        i.icode = code;
        i.name = QLatin1String(name);
        ok = ok && write(i, older::itemTable());
    };
    item(21, "20 MM");
    item(22, "40 MM");
    return ok;
}

inline bool seedProduction()
{
    const QDate may2(2024, 5, 2), may3(2024, 5, 3), may4(2024, 5, 4);
    return production(1, may2, 1, "10", QStringLiteral("99"), 12) && production(2, may2, 1, "5", QStringLiteral("100"), 11)
           && production(3, may3, 1, "8", QStringLiteral("101/2"), 11) && production(4, may3, 1, "4", QString(), 11)
           && production(5, may4, 1, "6", QString(), 12) && production(6, QDate(2024, 4, 30), 1, "50", QStringLiteral("98"), 11)
           && production(7, may2, 1, "7", QStringLiteral("300"), 11, "ROYL")
           && production(8, may2, 2, "9", QStringLiteral("500"), 11);
}

inline bool cartingBill(const char* invno, const QDate& d, int party, int company, const char* amount)
{
    older::CartingBill b;
    b.invno = QLatin1String(invno);
    b.date = d;
    b.pcode = party;
    b.pcodeC = 31;
    b.ccode = company;
    b.amount = Decimal::fromText(QLatin1String(amount));
    b.bamt = b.amount;
    b.taxSlots.assign(older::CartingSlots, {});
    return older::insertCartingBill(CnYear(), b);
}

inline bool olderBill(const char* invno, const QDate& d, int party, const char* stA, const char* bamt, const char* othA,
                      const char* amount)
{
    older::OlderSale s;
    s.invno = QLatin1String(invno);
    s.date = d;
    s.pcode = party;
    s.pcodeC = 31;
    s.stA = Decimal::fromText(QLatin1String(stA));
    s.bamt = Decimal::fromText(QLatin1String(bamt));
    s.othA = Decimal::fromText(QLatin1String(othA));
    s.amount = Decimal::fromText(QLatin1String(amount));
    s.taxSlots.assign(older::SaleSlots, {});
    return older::insertOlderSale(CnYear(), s);
}

inline bool trip(int id, const QDate& d, int party, const char* truck, const char* place, const char* ratePer,
                 const char* qty, const char* rate, const char* amount)
{
    older::CartingTrip t;
    t.id = id;
    t.pcode = party;
    t.icode = 21;
    t.mcode = 1;
    t.date = d;
    t.trNo = QLatin1String(truck);
    t.chlno = QStringLiteral("CH%1").arg(id);
    t.place = QLatin1String(place);
    t.ratePer = QLatin1String(ratePer);
    t.qty = Decimal::fromText(QLatin1String(qty));
    t.rate = Decimal::fromText(QLatin1String(rate));
    t.amount = Decimal::fromText(QLatin1String(amount));
    t.dbc = QStringLiteral("CART");
    return write(t, older::cartingTripTable());
}

inline bool seedCarting()
{
    return cartingBill("00001/2425", QDate(2024, 4, 28), 11, 0, "1000")
           && cartingBill("00002/2425", QDate(2024, 4, 30), 12, 0, "500.50")
           && cartingBill("00003/2425", QDate(2024, 5, 2), 11, 0, "250.25")
           && cartingBill("00004/2425", QDate(2024, 5, 10), 12, 2, "99")
           && CnMain().exec(QStringLiteral("INSERT INTO CompanyMast (ccode, cname) VALUES (2, 'OTHER STONE CO')"))
           && olderBill("C00001/24-25", QDate(2024, 4, 5), 11, "40", "1000", "0", "1040")
           && olderBill("C00002/24-25", QDate(2024, 4, 20), 12, "10", "200", "50", "260")
           && olderBill("C00003/24-25", QDate(2024, 5, 3), 11, "4", "100", "0", "104")
           && trip(1, QDate(2024, 5, 2), 11, "GJ04X1234", "SIHOR", "B", "2.5", "1000", "2500")
           && trip(2, QDate(2024, 5, 3), 11, "GJ04X1234", "TANA", "T", "10", "100", "1000")
           && trip(3, QDate(2024, 5, 2), 11, "GJ04Y9999LONG", "SIHOR", "T", "8", "100", "800")
           && trip(4, QDate(2024, 5, 4), 11, "MH01", "SIHOR", "X", "3", "0", "50")
           && trip(5, QDate(2024, 5, 5), 12, "GJ05Z", "PALITANA", "B", "1", "1200", "1200")
           && trip(6, QDate(2024, 6, 1), 12, "GJ05Z", "PALITANA", "B", "1", "1200", "1200");
}

inline bool seedAll() { return seedMasters() && seedProduction() && seedCarting(); }

} // namespace olderc
