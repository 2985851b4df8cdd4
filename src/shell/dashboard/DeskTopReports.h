#pragma once
// The three summaries of the dashboard over the ROYL rows of the older table
// `royal` for a period: party by material quantities with trips, party-wise
// materials with rates and amounts, and the list of the passes. Each fills a
// grid model (row 0 the heading row) and lists the lines ruled round its
// total rows.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <vector>

class Connection;
class GridModel;

namespace desktop {

// A black line above and/or below the cells firstCol..lastCol of a row.
struct GridRule {
    int row = 0;
    int firstCol = 0;
    int lastCol = 0;
    bool above = false;
    bool below = false;
    friend bool operator==(const GridRule&, const GridRule&) = default;
};

struct SummaryResult {
    bool ok = false;
    QString error;               // the database's message when a query failed
    std::vector<GridRule> rules; // lines to draw
    std::vector<int> widthsTwips; // column widths (summary 1 only: its columns change)
};

// The red of the trips cells and of the total row: pure red, 255.
extern const unsigned kRed;

// Summary 1: "Party Name", one column per material sold in the period
// (headed with its short name, in display order), "Total " and "Trips".
SummaryResult FillPartyMaterial(Connection& cn, const QDate& from, const QDate& to, GridModel& m);
// Summary 2: "Party Name", "Material", "Qty(Ton)", "Rate", "Amount"; each
// rate the newest of its party, material and unit within the month of
// `from`, else the newest of any date, 0 when there is none.
SummaryResult FillPartyRates(Connection& cn, const QDate& from, const QDate& to, GridModel& m);
// Summary 3: "Chl.No", "Date", "Party", "Site", "Material", "Qty", "V.No".
SummaryResult FillPasses(Connection& cn, const QDate& from, const QDate& to, GridModel& m);

} // namespace desktop
