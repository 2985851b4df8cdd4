#pragma once
// Bills of the older column set of Sale, generated from the royalty passes
// of royal: where they are written (Sale and iled, the passes marked by
// BILLNO, the bill posted as SALE), how a series of them is numbered, and
// the totals and GST slots of such a bill's header.
#include "billing/run/BillRun.h"
#include "billing/run/RunNumbers.h"
#include "billing/tax/SummaryBill.h"
#include "billing/tax/SupplyStateLoader.h"
#include "billing/tax/TaxTypes.h"
#include "core/routines/SqlCond.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Connection;

namespace billrun {

Target OlderSaleTarget();

// Which of IGST, SGST and CGST the bills of a run charge.
struct GstCharged {
    bool igst = false, sgst = false, cgst = false;
    // A line at a material's percentages that has an amount.
    void add(const billtax::TaxPercents& p);
};

// Before a run plans anything: the first of the IGST, SGST and CGST
// accounts (fixed codes 0IGS, 0SGS, 0CGS) that its bills charge and the
// ledger has no account for, told in *missing ("Define IGST A/c In Party
// Master With Fix Code"); left empty when each is there. False on a
// database error.
bool GstAccountsDefined(Connection& cn, const GstCharged& charged, Refusal* missing);

// Before a run plans anything: the tax type's kind against the states of
// the accounts it bills (billtax::SupplyRefusals), those at odds told in
// *atOdds; left empty when none is. False on a database error.
bool AccountsAgreeWithTax(Connection& cn, const billtax::SaleTaxType& type,
                          const std::vector<billtax::PartyToBill>& accounts, Refusal* atOdds);

// The header's totals and its five GST slots (vaton, vatp, vata, avatp,
// avata 1 to 5: SGST and CGST within the state, IGST otherwise). A GST
// master of more than five rates cannot be kept in the slots: refused.
bool OlderSaleTotals(const billtax::SummaryTotals& t, const billtax::SummaryTotalsInput& in, bool intraState,
                     RowValues* out, Refusal* refusal);

// A pass as a run reads it: its key, and what names it in a message.
struct RunPass {
    QVariant id;
    QString rpno;
    QDate date;
};

// The passes of one bill line, read one by one with their keys and summed
// here: a bill marks exactly the passes whose quantity is on its lines,
// whatever another station writes meanwhile.
struct PassGroup {
    Decimal qty, rate;
    int icode = 0;
    QString iname, ratePer, place;
    std::vector<RunPass> passes;
};

struct PassGroups {
    std::vector<PassGroup> groups;
    // The first pass whose material the material master does not hold: no
    // line could carry it.
    std::optional<RunPass> unknownPass;
    int unknownIcode = 0;
};

// How a run groups its passes into lines: the column summed, the rate and
// place columns a line is kept apart by ("0" and "''" when it is not), and
// the lines' order over royal as r and the material master as b, naming
// every column a line is kept apart by, so that a line's passes come together.
struct PassLines {
    QString qty, rate = QStringLiteral("0"), place = QStringLiteral("''"), order;
};

// The passes of `where` (over r) in lines of one rate unit, material, and
// rate and place where they count.
bool ReadPassGroups(Connection& cn, const PassLines& lines, const SqlCond& where, PassGroups* out);

// The refusals of a run whose bill would mark a pass no line of it carries:
// a pass of a material the master does not hold, or the passes of a group
// whose quantity adds up to 0 or less. `who` is the party, customer or
// place ("" for a bill of one pass).
Refusal UnknownMaterialRefusal(const QString& who, const RunPass& pass, int icode);
Refusal NoQuantityRefusal(const QString& who, const PassGroup& group);
// The first group of a bill with lines whose quantity adds up to 0 or less.
const PassGroup* GroupWithoutQuantity(const std::vector<PassGroup>& groups);

} // namespace billrun
