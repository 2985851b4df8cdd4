#pragma once
// The long lists of the office's windows over a generated year, each beside
// the bare reading of its own query (stepped through, every field read):
//   - the slip dialogs whose filter spans the year: the inward window's
//     continuous slips over the year's inward passes, and the offline
//     dialog over every local challan (the year's challans copied to the
//     local file); beside them the same numbers put into two plain combo
//     boxes, one item each, as the lists were filled before;
//   - the bill selection list and the e-invoice list over the year's bills.
// Each prints its open or fill time (best of three), the bare time, their
// ratio and the peak memory the step took.
#include <QDate>
#include <QString>

class Connection;

namespace bench {

// Sales bills of the year, `bills` of them over the generated parties
// (kept when the year has them already).
bool fillYearBills(Connection& cn, const QString& yearCode, const QDate& from, const QDate& to, int bills);

// The year's challans copied to the local file as offline weighings (kept
// when it has them already).
bool fillLocalChallans(Connection& server, Connection& local, const QString& yearCode);

// The measures; false when a step failed. `worst` takes the greatest
// ratio to bare of the lists that promise 1.5.
bool measureSlipLists(const QString& engine, bool withLocal);
bool measureBillLists(const QString& engine, double* worst);

} // namespace bench
