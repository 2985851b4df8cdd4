#pragma once
// The older sales and purchase bills of the older-register tests, over a new
// site's GST rates and tax types (GstTax 1 "Tax Free", 2 5 %, 3 12 %,
// 4 18 %, 5 28 %; GstType 1 "Tax Free", then "GST n%" and "IGST n%" for
// each rate):
//  - parties: 1 ACME BUILDERS (GSTIN, Gujarat), 2 RURAL WORKS (no GSTIN),
//    3 CASH A/C (the cash account), 4 MATERIAL SALES (a sales account),
//    5 DESERT ROADS (GSTIN, Rajasthan), 6 STONE SUPPLY (GSTIN, Gujarat),
//    7 DIESEL DEPOT (no GSTIN), 8 RAJ MACHINES (GSTIN, Rajasthan);
//  - sales bills: April 1 (ACME, 5 % within the state, 10500, over 01-04 to
//    05-04), 2 (RURAL,
//    12 %, exactly 250000), 3 (cash, tax free 5000, customer RAMESH); June
//    4 (RURAL, 12 %, 300000), 5 (DESERT, IGST 5 %, 21000); a credit note
//    CN1 of June (ACME, 5 %, 1050);
//  - purchase bills of May: 1 (STONE SUPPLY, 5 % and 18 % slots, 3410),
//    2 (DIESEL DEPOT, 18 %, exactly 250000), 3 (RAJ MACHINES, IGST 18 %,
//    5900).
#include "TestDb.h"
#include "core/LoginState.h"
#include "core/older/OlderSales.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"
#include "reports/framework/ReportTable.h"

#include <QDate>

namespace qotest {

inline int stateId(Connection& y, const char* name)
{
    return y.scalar(QStringLiteral("SELECT Id FROM StateMast WHERE Name = ?"), {QLatin1String(name)}).toInt();
}

inline bool olderParty(Connection& y, int pcode, const char* name, int acType, const char* gst = "", int state = 0)
{
    return RowWriter(y, QStringLiteral("pmast"))
        .insert({{QStringLiteral("pcode"), pcode}, {QStringLiteral("pname"), QLatin1String(name)},
                 {QStringLiteral("actype"), acType}, {QStringLiteral("GSTNo"), QLatin1String(gst)},
                 {QStringLiteral("StateCode"), state}})
        .ok;
}

// A sales bill of the older set; slot (1-based) carries the taxable amount
// and its two taxes; intra: SGST and CGST, else IGST.
inline bool olderBill(Connection& y, const char* invno, QDate date, int party, int type, int slot, const char* taxable,
                      const char* tax1, const char* tax2, bool intra, const char* amount, const char* round = "0",
                      const QString& remark = QString(), const QDate& periodFrom = QDate())
{
    older::OlderSale s;
    s.invno = QLatin1String(invno);
    s.date = s.fDate = s.tDate = date;
    if (periodFrom.isValid())
        s.fDate = periodFrom;
    s.rmk1 = remark;
    s.pcode = party;
    s.pcodeC = 4;
    s.type = type;
    s.rmk = remark;
    s.taxSlots.assign(older::SaleSlots, older::TaxSlot{});
    const Decimal t1 = Decimal::fromText(QLatin1String(tax1)), t2 = Decimal::fromText(QLatin1String(tax2));
    if (slot > 0)
        s.taxSlots[size_t(slot - 1)] = {Decimal::fromText(QLatin1String(taxable)), {}, t1, {}, t2};
    s.vatOn = s.bamt = Decimal::fromText(QLatin1String(taxable));
    if (intra) {
        s.sgstA = t1;
        s.cgstA = t2;
    } else {
        s.igstA = t1;
    }
    s.amount = Decimal::fromText(QLatin1String(amount));
    s.round = Decimal::fromText(QLatin1String(round));
    return older::insertOlderSale(y, s);
}

// A credit note or a purchase bill: its columns, and one rate slot.
inline RowValues withSlot(RowValues v, int slot, double taxable, double p1, double a1, double p2, double a2)
{
    const QString n = QString::number(slot);
    return v.add(QStringLiteral("vaton") + n, taxable)
        .add(QStringLiteral("vatp") + n, p1)
        .add(QStringLiteral("vata") + n, a1)
        .add(QStringLiteral("avatp") + n, p2)
        .add(QStringLiteral("avata") + n, a2);
}

inline bool purchase(Connection& y, int id, const char* bill, QDate date, int supplier, int type, double amount,
                     double cgst, double sgst, double igst, const QList<std::array<double, 6>>& rateSlots)
{
    RowValues v{{QStringLiteral("id"), id},         {QStringLiteral("InvNo"), QString::number(id)},
                {QStringLiteral("Bill_No"), QLatin1String(bill)}, {QStringLiteral("Date"), date},
                {QStringLiteral("Dbc"), QStringLiteral("PURC")}, {QStringLiteral("PCode"), supplier},
                {QStringLiteral("Type"), type},     {QStringLiteral("Amount"), amount},
                {QStringLiteral("CGST_A"), cgst},   {QStringLiteral("SGST_A"), sgst},
                {QStringLiteral("IGST_A"), igst},   {QStringLiteral("CESS_A"), 0}};
    for (const auto& s : rateSlots)
        v = withSlot(v, int(s[0]), s[1], s[2], s[3], s[4], s[5]);
    return RowWriter(y, QStringLiteral("Purc")).insert(v).ok;
}

inline bool seedOlderA()
{
    Connection& y = CnYear();
    const int gujarat = stateId(y, "GUJARAT"), rajasthan = stateId(y, "RAJASTHAN");
    bool ok = gujarat > 0 && rajasthan > 0 && olderParty(y, 1, "ACME BUILDERS", 1, "24AAACA1234A1Z5", gujarat)
              && olderParty(y, 2, "RURAL WORKS", 1) && olderParty(y, 3, "CASH A/C", 10)
              && olderParty(y, 4, "MATERIAL SALES", 11) && olderParty(y, 5, "DESERT ROADS", 3, "08AABCD1234E1Z2", rajasthan)
              && olderParty(y, 6, "STONE SUPPLY", 1, "24AAFCS9876K1Z1", gujarat) && olderParty(y, 7, "DIESEL DEPOT", 1)
              && olderParty(y, 8, "RAJ MACHINES", 1, "08AAGCR5555L1Z9", rajasthan);
    // GstType: 1 Tax Free, 2 GST 5%, 3 IGST 5%, 4 GST 12%, 5 IGST 12%, 6 GST 18%, 7 IGST 18%
    ok = ok && olderBill(y, "1", QDate(2024, 4, 5), 1, 2, 2, "10000", "250", "250", true, "10500", "0", QString(),
                             QDate(2024, 4, 1))
         && olderBill(y, "2", QDate(2024, 4, 10), 2, 4, 3, "223214.29", "13392.86", "13392.86", true, "250000", "-0.01")
         && olderBill(y, "3", QDate(2024, 4, 20), 3, 1, 0, "5000", "0", "0", true, "5000", "0", QStringLiteral("RAMESH"))
         && olderBill(y, "4", QDate(2024, 6, 3), 2, 4, 3, "267857.14", "16071.43", "16071.43", true, "300000")
         && olderBill(y, "5", QDate(2024, 6, 15), 5, 3, 2, "20000", "1000", "0", false, "21000");
    RowValues note{{QStringLiteral("id"), 1},     {QStringLiteral("type"), 2},       {QStringLiteral("invno"), QStringLiteral("CN1")},
                   {QStringLiteral("date"), QDate(2024, 6, 10)}, {QStringLiteral("pcode"), 1}, {QStringLiteral("pcodec"), 4},
                   {QStringLiteral("bamt"), 1000}, {QStringLiteral("vaton"), 1000}, {QStringLiteral("amount"), 1050},
                   {QStringLiteral("frt_a"), 0},   {QStringLiteral("round"), 0},      {QStringLiteral("SGST_A"), 25},
                   {QStringLiteral("CGST_A"), 25}, {QStringLiteral("IGST_A"), 0}};
    ok = ok && RowWriter(y, QStringLiteral("crnt")).insert(withSlot(note, 2, 1000, 2.5, 25, 2.5, 25)).ok;
    ok = ok && purchase(y, 1, "SUP/77", QDate(2024, 5, 5), 6, 2, 3410, 205, 205, 0, {{2, 1000, 2.5, 25, 2.5, 25}, {4, 2000, 9, 180, 9, 180}})
         && purchase(y, 2, "DD/1", QDate(2024, 5, 10), 7, 6, 250000, 19067.80, 19067.79, 0,
                     {{4, 211864.41, 9, 19067.80, 9, 19067.79}})
         && purchase(y, 3, "RM-9", QDate(2024, 5, 12), 8, 7, 5900, 0, 0, 900, {{4, 5000, 18, 900, 0, 0}});
    return ok;
}

// A bill line of iled: material, unit ("T" or "B") and quantity.
inline bool iledLine(Connection& y, const char* invno, int srno, int icode, const char* ratePer, const char* qty)
{
    older::IledLine l;
    l.invno = QLatin1String(invno);
    l.srno = srno;
    l.icode = icode;
    l.ratePer = QLatin1String(ratePer);
    l.spsmi = icode == 21 ? QStringLiteral("1") : QStringLiteral("2"); // as the material
    l.qty = Decimal::fromText(QLatin1String(qty));
    return older::insertIledLine(y, l);
}

inline bool uplakRow(Connection& y, int id, QDate date, int party, int icode, const char* ratePer, double uqty,
                     double amount = 0, bool billed = false)
{
    return RowWriter(y, QStringLiteral("royal"))
        .insert({{QStringLiteral("Id"), id},           {QStringLiteral("dbc"), QStringLiteral("ROYL")},
                 {QStringLiteral("Date"), date},        {QStringLiteral("Pcode"), party},
                 {QStringLiteral("Icode"), icode},      {QStringLiteral("rateper"), QLatin1String(ratePer)},
                 {QStringLiteral("uqty"), uqty},        {QStringLiteral("amount"), amount},
                 {QStringLiteral("INCUPL"), billed ? 1 : 0}, {QStringLiteral("OnlyCarting"), 0}})
        .ok;
}

// The sales summary's lines and uplak over seedOlderA's bills: materials
// 21 "20 MM" (special) and 22 "DUST" (semi); rates of ACME (21: 100 a ton,
// 400 a brass; 22: 50, 200); bill 1 of ACME with a line in each class
// (special 10 tons and 8 brass, semi 5 tons and 4 brass), a second bill of
// ACME, 7 of 08-04-2024 over 01-04 to 08-04 (special 6 tons, 600), which
// covers bill 1's day as well; the cash bill 3 with 2.5 tons of DUST.
// Uplak: ACME 4 tons of 20 MM on 03-04 (in both bills' periods), 8 of DUST
// by the brass on 07-04, 100 tons on 04-04 already billed; STONE SUPPLY
// (no bill, no rate) 6 tons on 15-04; the cash account 3 tons on 10-05 at
// its own amount 2700.
inline bool seedOlderSummary()
{
    Connection& y = CnYear();
    return y.exec("INSERT INTO imast (icode, iname, spsmi) VALUES (21, '20 MM', '1')")
           && y.exec("INSERT INTO imast (icode, iname, spsmi) VALUES (22, 'DUST', '2')")
           && y.exec("INSERT INTO PRRATE1 (PCODE, ICODE, wrate, wbrate) VALUES (1, 21, 100, 400)")
           && y.exec("INSERT INTO PRRATE1 (PCODE, ICODE, wrate, wbrate) VALUES (1, 22, 50, 200)")
           && olderBill(y, "7", QDate(2024, 4, 8), 1, 2, 0, "600", "0", "0", true, "600", "0", QString(), QDate(2024, 4, 1))
           && iledLine(y, "1", 1, 21, "T", "10") && iledLine(y, "1", 2, 22, "T", "5") && iledLine(y, "1", 3, 21, "B", "8")
           && iledLine(y, "1", 4, 22, "B", "4") && iledLine(y, "7", 1, 21, "T", "6") && iledLine(y, "3", 1, 22, "T", "2.5")
           && uplakRow(y, 1, QDate(2024, 4, 3), 1, 21, "T", 4) && uplakRow(y, 2, QDate(2024, 4, 7), 1, 22, "B", 8)
           && uplakRow(y, 3, QDate(2024, 4, 4), 1, 21, "T", 100, 0, true) && uplakRow(y, 4, QDate(2024, 4, 15), 6, 21, "T", 6)
           && uplakRow(y, 5, QDate(2024, 5, 10), 3, 21, "T", 3, 2700);
}

// The texts of a table's rows: each row's non-empty cells joined by "|",
// from column `from` on those of the columns listed (all when none).
inline QStringList rowTexts(const reports::ReportTable& t, const QList<int>& cols = {})
{
    QStringList out;
    for (const reports::ReportRow& r : t.rows()) {
        QStringList cells;
        for (int c = 0; c < int(r.cells.size()); ++c)
            if (cols.isEmpty() || cols.contains(c))
                cells << r.cells[size_t(c)].toString();
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace qotest

// A TestDb named `db` on the row's engine, set up with a new site's GST
// rates, tax types and states.
#define OLDERA_DB(db)                                                                 \
    QFETCH(int, engine);                                                              \
    qotest::SeedValues db##Seed;                                                      \
    db##Seed.startingMasters = true;                                                  \
    qotest::TestDb db(static_cast<qotest::Engine>(engine), db##Seed);                 \
    QVERIFY2(db.ok(), qPrintable(db.error()))
