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

#include <QString>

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

} // namespace billrun
