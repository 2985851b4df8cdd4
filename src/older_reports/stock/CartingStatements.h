#pragma once
// The carting statements: the carting trips (Carting) of the parties ticked
// in the window, over a period; by party and truck (each truck with its
// total) or by party alone. Each party closes with its total row; the next
// party starts a new page when printed. A party ticked more than once (it is
// listed once per place) is reported once. One query for all the parties,
// every value bound; widget-free.
#include "reports/framework/ReportDescription.h"

namespace olderstock {

struct CartingStatementRun {
    QDate from, to;
    QList<qint64> parties; // the ticked parties' codes, in the list's order
    bool byTruck = true;
};

bool buildCartingStatement(Connection& cn, const CartingStatementRun& run, reports::ReportTable& out, QString* error);

reports::ReportDescription cartingStatementDef();      // rptCartingStatment: by party and truck
reports::ReportDescription partyCartingStatementDef(); // frmPartyCartingStatment: party-wise

} // namespace olderstock
