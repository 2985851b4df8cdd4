#pragma once
// Reads the states a bill's tax kind is checked against (SupplyState): the
// company's from the company master of the login, a party's from the party
// master of its bill. Every value is bound.
#include "SupplyState.h"

#include <QString>
#include <utility>
#include <vector>

class Connection;

namespace billtax {

// The company's GST state code: the first two digits of its GST number,
// else the code the state master gives its state, else the code of that
// state in the company master's list; "" when none is known.
QString CompanyStateCode(Connection& cn);

// The party master a bill's party comes from: PartyMaster for the current
// sales bills (its StateNo, else its GST number's state), pmast for the bills
// of the older tables (the state master's code of its StateCode, else its
// GST number's state).
enum class PartyBook { Current, Older };

struct PartyToBill {
    PartyToBill(int partyCode = 0) : code(partyCode) {} // NOLINT: a party as its master has it, implicit on purpose
    // With the GST number as corrected in the window, written with the bill.
    PartyToBill(int partyCode, QString typedGstNo) : code(partyCode), gstNo(std::move(typedGstNo)), gstTyped(true) {}
    int code = 0;
    QString gstNo; // only when gstTyped, else the master's
    bool gstTyped = false;
};

// The refusals of the parties whose state contradicts the tax kind, one line
// each (SupplyRefusal); *refusal "" when none. False on a database error.
bool SupplyRefusals(Connection& cn, PartyBook book, const std::vector<PartyToBill>& parties, const TaxPercents& tax,
                    QString* refusal);

// The rule holds where a bill's party or tax type is chosen or changed: a
// new bill, a run, a stored bill given another party or type. A stored bill
// saved again with the party and type it is stored with (one made before
// the rule, or a supply to a unit in a special economic zone, which takes
// IGST within the state) is kept as it was made.
//
// Where a table keeps a bill's party and tax type.
struct BillChoiceColumns {
    const char* table; // code's own names only
    const char* key;
    const char* party;
    const char* taxType;
};
extern const BillChoiceColumns SaleBillChoice;    // Sale: Pmid, Tmid
extern const BillChoiceColumns CartingBillChoice; // CSAL: Pcode, Type
// Whether the stored bill of that key carries that party and tax type as it
// is stored now (*unchanged); false there for a key of no bill (0: a new
// one). False on a database error.
bool ChoiceUnchanged(Connection& cn, const BillChoiceColumns& where, int key, int party, int taxType,
                     bool* unchanged);

} // namespace billtax
