#pragma once
// A new site's database (the first-run setup with its GST rates) with the
// tax types, parties, materials and delivery challans the bill tests use.
// Company prefix "AB", royalty 5.00 per ton.
#include "TestDb.h"
#include "billing/sales/BillGeneration.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

namespace billfix {

inline QDate day(int d, int m = 4, int y = 2024) { return QDate(y, m, d); }

// Tax types, in place of the setup's: 1 "GST 5%" (SGST 2.5 + CGST 2.5),
// 2 "IGST 5%", 3 "Tax Free", 4 "GST 7%" (no GstTax row of 7 %).
inline bool addMasters(Connection& cn)
{
    ls().CompanyPrefix = QStringLiteral("AB");
    ls().CompanyUperT = 5;
    return cn.exec(QStringLiteral("DELETE FROM GstType"))
        && cn.exec(QStringLiteral("INSERT INTO GstType (ID, Type, Tname, stp, Cstp, vatyn, cstyn) VALUES "
                                  "(1, 1, 'GST 5%', 5, 0, 1, 0), (2, 2, 'IGST 5%', 0, 5, 0, 1), "
                                  "(3, 3, 'Tax Free', 0, 0, 0, 0), (4, 4, 'GST 7%', 7, 0, 1, 0)"))
        && cn.exec(QStringLiteral("INSERT INTO PartyMaster (Id, AcType, Name, Gsttinno) VALUES "
                                  "(11, 1, 'BHARAT BUILDERS', '24AAAAA1111A1Z1'), "
                                  "(12, 1, 'ANAND INFRA', '24BBBBB2222B1Z2'), (13, 1, 'CHETAN ROADS', '')"))
        && cn.exec(QStringLiteral("INSERT INTO ItemMaster (Id, Name, OrderNo, SalesRate, Unit, GST_P) VALUES "
                                  "(21, 'GRIT', 2, 500, 'Ton', 5), (22, 'METAL 40MM', 1, 400, 'Ton', 5)"));
}

struct ChallanRow {
    int id;
    int party;
    int item;
    QDate date;
    const char* passNo;
    const char* passTon;
    const char* netTon;
    const char* rate;
};

inline bool addChallan(Connection& cn, const ChallanRow& c, const QString& invoiceNo = QStringLiteral("-"))
{
    return cn.exec(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, dbc, YearId, Date, PartyMid, Imid, PassNo, "
                                  "PassTon, NetWeightTon, RatePerTon, InvoiceNo) "
                                  "VALUES (?, ?, 'RCHL', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {c.id, QString::number(c.id), ls().YearCode, DateToDb(c.date), c.party, c.item,
                    QString::fromLatin1(c.passNo), QString::fromLatin1(c.passTon), QString::fromLatin1(c.netTon),
                    QString::fromLatin1(c.rate), invoiceNo});
}

// Bharat: two challans of grit and one of metal (metal's OrderNo comes
// first), one challan without pass tons. Anand: one challan at rate 0.
// Chetan: only a challan without pass tons.
inline bool addChallans(Connection& cn)
{
    const ChallanRow rows[] = {
        {101, 11, 21, day(3), "7", "1.000", "1.200", "100"},
        {102, 11, 21, day(2), "12", "2.400", "2.500", "100"},
        {103, 11, 22, day(5), "3", "3.000", "3.100", "100"},
        {104, 11, 21, day(6), "15", "0", "4.000", "100"},
        {105, 12, 21, day(4), "9", "2.000", "2.000", "0"},
        {106, 13, 21, day(4), "10", "0", "5.000", "100"},
    };
    for (const ChallanRow& r : rows)
        if (!addChallan(cn, r))
            return false;
    return true;
}

// The company registered in Gujarat (GST state 24), as the company master
// keeps it and the login reads it.
inline bool companyInGujarat(Connection& cn)
{
    ls().CompanyGstNo = QStringLiteral("24AAACT1234A1Z5");
    ls().CompanyState = QStringLiteral("Gujarat");
    return cn.exec(QStringLiteral("UPDATE CompanyMast SET GSTNo = ?, State = ? WHERE ccode = ?"),
                   {ls().CompanyGstNo, ls().CompanyState, ls().CompanyCode});
}

// The state master's key of a state of a new site ("MAHARASTRA").
inline int stateId(Connection& cn, const char* name)
{
    return cn.scalar(QStringLiteral("SELECT Id FROM StateMast WHERE Name = ?"), {QString::fromLatin1(name)}).toInt();
}

// The company in Gujarat, and DEEPAK TRADERS (14), a party of Maharashtra
// (27), with one challan of April at 100.
inline bool otherStateParty(Connection& cn)
{
    return companyInGujarat(cn)
        && cn.exec(QStringLiteral("INSERT INTO PartyMaster (Id, AcType, Name, StateName, StateNo, Gsttinno) VALUES "
                                  "(14, 1, 'DEEPAK TRADERS', 'MAHARASTRA', '27', '27CCCCC3333C1Z3')"))
        && addChallan(cn, {107, 14, 21, day(8), "21", "2.000", "2.000", "100"});
}

// The rows of a two-column query as "a=b c=d" (the separator given).
inline QString pairs(Connection& cn, const QString& sql, QChar sep = QLatin1Char('='))
{
    QStringList out;
    QSqlQuery q = cn.query(sql);
    while (q.next())
        out << q.value(0).toString() + sep + q.value(1).toString();
    return out.join(QLatin1Char(' '));
}

// Each challan with the bill number it carries, "101=AB00001 102=- ...".
inline QString marks(Connection& cn)
{
    return pairs(cn, QStringLiteral("SELECT Id, InvoiceNo FROM RoyaltyPass ORDER BY Id"));
}

// The first-run setup's database with its GST rates.
inline qotest::SeedValues newSite()
{
    qotest::SeedValues seed;
    seed.startingMasters = true;
    return seed;
}

// A generation over April 2024, billed on the 30th, royalty 5.00 per ton.
inline sales::GenerationRequest request(const QString& firstNumber, std::vector<int> parties,
                                        const QString& taxType = QStringLiteral("GST 5%"), bool totalTons = false)
{
    sales::GenerationRequest rq;
    rq.yearCode = ls().YearCode;
    rq.prefix = ls().CompanyPrefix;
    rq.from = day(1);
    rq.to = day(30);
    rq.billDate = day(30);
    rq.taxTypeName = taxType;
    rq.totalTons = totalTons;
    rq.firstNumber = firstNumber;
    rq.royaltyPerTon = Decimal(5);
    rq.parties = std::move(parties);
    return rq;
}

} // namespace billfix

// In a test function: a new site's database named `db` on the engine, with
// the bill masters and challans above.
#define BILL_DB(db, engine)                                                                   \
    qotest::TestDb db(static_cast<qotest::Engine>(engine), billfix::newSite());               \
    QVERIFY2(db.ok(), qPrintable(db.error()));                                                \
    QVERIFY2(billfix::addMasters(db.main()) && billfix::addChallans(db.main()),               \
             qPrintable(db.main().errorText()))
