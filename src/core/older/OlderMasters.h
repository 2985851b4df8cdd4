#pragma once
// The older masters: parties and accounts (pmast), materials (imast), mines
// (mmast), cash customers (CASHmast), and the party rates of RATEMAST.
// Readers take the year connection they are given; every value is bound.
#include "OlderFields.h"

namespace older {

// Account types of pmast.
constexpr int CashAccount = 10;
constexpr int SalesAccount = 11;

struct Party {
    int pcode = 0;
    QString name, gstNo, tinNo, panNo;
    int acType = 0, ctCode = 0, stateCode = 0;
    QString ctName, add1, add2, add3, fixCode, phone, pinCode;
    QString invType; // "TX" tax-invoice party, "RT" retail party
    bool plant = false;
    Decimal opBal, debit, credit, clBal;
    QDate tinDate;
};

struct Item {
    int icode = 0;
    QString name, shortName, spsmi, hsnCode, unit;
    int orderNo = 0;
    Decimal salesRate, vatTax, vatTax1, gstP, sgstP, cgstP;
};

struct Mine {
    int mcode = 0;
    QString name;
    int mcode1 = 0;
    Decimal opStk;
    QString msrNo, place, gam, tal;
};

struct CashCustomer {
    int id = 0;
    QString name;
};

const TableOf<Party>& partyTable();
const TableOf<Item>& itemTable();
const TableOf<Mine>& mineTable();
const TableOf<CashCustomer>& cashCustomerTable();

// By key; none when there is no such row or on a database error (*ok false).
std::optional<Party> party(Connection& cn, int pcode, bool* ok = nullptr);
std::optional<Item> item(Connection& cn, int icode, bool* ok = nullptr);
std::optional<Mine> mine(Connection& cn, int mcode, bool* ok = nullptr);
std::optional<CashCustomer> cashCustomer(Connection& cn, int id, bool* ok = nullptr);

// By name, letter case ignored; the lowest key when several carry it.
std::optional<Party> partyNamed(Connection& cn, const QString& name, bool* ok = nullptr);
std::optional<Mine> mineNamed(Connection& cn, const QString& name, bool* ok = nullptr);

// The account carrying a fixed code (such as "0SGS"); none when no row has it.
std::optional<Party> partyWithFixCode(Connection& cn, const QString& fixCode, bool* ok = nullptr);

// The names, "" when there is no such row; nothing when the read fails.
std::optional<QString> partyName(Connection& cn, int pcode);
std::optional<QString> itemName(Connection& cn, int icode);
std::optional<QString> mineName(Connection& cn, int mcode);
std::optional<QString> cashCustomerName(Connection& cn, int id);

// The rate with tax of a party and material per rate unit, for a month:
// the newest RATEMAST row of that month and year (and of the place when one
// is given), else the newest row of any date and place. None when the party
// has no rate for that material and unit.
struct RateQuery {
    int pcode = 0;
    int icode = 0;
    QString ratePer;
    QString place; // empty: any place
    QDate month;   // any day of the month
};
std::optional<Decimal> partyRate(Connection& cn, const RateQuery& q, bool* ok = nullptr);
// The same for many at once (a summary's parties and materials): the
// rates in the queries' order, their rows read in a few statements rather
// than one or two a query. The units and places compared as partyRate
// compares them (trimmed, letter case ignored).
std::vector<std::optional<Decimal>> partyRates(Connection& cn, const std::vector<RateQuery>& qs, bool* ok = nullptr);

} // namespace older
