#pragma once
// Bills per party and delivery place from the unbilled inward royalty
// passes of a period: one bill of the older column set of Sale per ticked
// party and place, one iled line per material and rate unit priced from the
// party's rate of RATEMAST, the royalty per ton charged on the bill, GST
// through the GST summary, a loading charge per ton beside the bill; the
// passes summed on its lines take the bill's number, and the bill is posted.
// A pass no line would carry (its material not in the master, or its
// material's quantity adding up to 0 or less on a bill) refuses the run.
// Numbers D00001/23-24 and on. One bill run for all.
#include "billing/run/BillRun.h"
#include "billing/run/WorkingBill.h"
#include "billing/tax/SummaryBill.h"
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <vector>

class Connection;

namespace billrun {

struct PlaceRow {
    int pcode = 0;
    QString name, gstNo, invType, place;
};

// The parties and places with unbilled passes in the period, by name and
// place; without a royalty pass number too when withoutPassNo.
std::vector<PlaceRow> PlaceRows(Connection& cn, const QDate& from, const QDate& to, bool withoutPassNo,
                                bool* ok = nullptr);

QString NextPlaceBillNumber(Connection& cn, const QString& yearLabel, bool* ok = nullptr);

struct PlaceBillRequest {
    QDate from, to, billDate;
    QString taxTypeName;
    int salesAccount = 0;
    bool royaltyTons = false; // bill BTQty, else Qty
    QString yearLabel;
    QString firstNumber;
    bool numberProposed = true;
    Decimal royaltyPerTon;
    Decimal loadingPerTon;
    Decimal discountP, freight, other;
    std::vector<PlaceRow> rows; // the ticked ones, with the GST number as corrected
    std::function<void(int done)> progress;
};

// A line: the rate with tax R less the material's GST and the royalty per
// ton when the tax type charges GST; R itself otherwise; 0 without a rate.
Decimal PlaceNetRate(const Decimal& rate, const Decimal& gstP, bool chargesGst, const Decimal& royaltyPerTon);

// Refused before anything is written: a bill date before 1 July 2017, a
// tax-invoice party without its GST number.
Result GeneratePlaceBills(Connection& cn, const PlaceBillRequest& rq, WorkingBill* last = nullptr);

} // namespace billrun
