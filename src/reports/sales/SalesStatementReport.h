#pragma once
// The two sales statements of one party: the vertical one (a row per
// weighing with its quantities, rates and amounts, a summary by material and
// rate) and the horizontal one (a column per material). A summary rate can be
// corrected in the grid by a user with the rate right (RateCorrection).
#include "RateCorrection.h"
#include "reports/framework/ReportDescription.h"

#include <QHash>
#include <memory>
#include <optional>

namespace reports {

// The summary lines of the last run: grid row -> the line's material, and
// the grid columns that hold its pass rate and difference rate.
struct SummaryRows {
    QHash<int, qint64> items;
    int rateCol = -1, diffRateCol = -1;
    bool monthlyOnly = true;
    QuantityOption quantity = QuantityOption::PassQty; // of the last run
};

// The statement's scope from a run of its window. A party or material typed
// that is no entry of its list is looked for by name; none with *error set
// when that read fails.
std::optional<SalesScope> salesScopeOf(const ReportRun& run, QString* error);

ReportDescription salesStatementDef(std::shared_ptr<SummaryRows> lines);  // rptSalesStatement
ReportDescription horizontalStatementDef(std::shared_ptr<SummaryRows> lines); // rptSalesStatementHorizantal

} // namespace reports
