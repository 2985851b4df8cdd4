#pragma once
// The checks a sales bill passes before it is written, in the order Sales
// Bill Entry makes them on a save and "&Update" on each bill it saves again:
// a party, a number, a date within the financial year, a line, a tax type
// the bill may be written with and whose kind agrees with the party's state
// (for a new bill, or a stored one given another party or type: one saved
// again with both as stored is kept as it was made), and, for a stored
// bill, a number that no other bill of the year carries, whatever its
// length. A refusal names the field it concerns, for the window to put the
// focus on. No widget is touched.
#include "SaleBillStore.h"
#include "billing/tax/TaxTypes.h"

#include <QDate>
#include <QString>

class Connection;

namespace sales {

// The field of the entry window a refusal concerns.
enum class BillField { None, Party, Number, Date, Lines, TaxType };

// What the bill row alone does not say.
struct BillCheckInput {
    QString partyName;        // the bill's party as its master names it: blank when there is none
    billtax::TaxPercents tax; // the percentages of the bill's tax type (its refusal if any)
    QDate yearFrom, yearTo;   // the financial year, both ends included
    bool isNew = false;       // a new bill: the store gives it a free number as it is written
};

struct BillCheck {
    BillChange change; // Done: the bill may be written; Refused: what to tell; DbError on the connection
    BillField field = BillField::None;
};

BillCheck CheckSaleBill(Connection& cn, const SaleBillRow& bill, const BillCheckInput& in);

} // namespace sales
