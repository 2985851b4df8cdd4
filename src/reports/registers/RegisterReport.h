#pragma once
// The registers of the weighings of one book (challans or inward passes): one
// row per weighing in date and pass-number order, or grouped by date with a
// header, a numbering from 1 and a total per date; then a grand total and the
// party and material summary and the material summary. Each part is one
// set-based query with bound values; the summaries take the register's own
// conditions, financial year included, so their totals agree with it.
#include "reports/framework/ReportDescription.h"

namespace reports {

struct RegisterBook {
    QString dbc;          // "RCHL" or "ROYL"
    QString siteColumn;   // the column the third filter compares: "PlantMid" or "MMid"
    bool dateWise = false;
};

// The twelve columns of the registers.
QList<Column> registerColumns();
// The register's filter combos; the third lists plants (outward) or mines
// (inward) under the given label.
QList<FilterDef> registerFilters(const RegisterBook& book, const QString& plantLabel);

// The register's rows for a run of the window (filters by name: cmbParty,
// cmbMcode, cmbIcode keyed; cmbPlace, cmbTrNo texts; controls fraDiff, the
// quantity option, chkPSumm and chkISumm, the summaries, the second ticked
// unless told otherwise).
bool buildRegister(const RegisterBook& book, const ReportRun& run, ReportTable& out, QString* error);

// A register window's description.
ReportDescription registerDef(const QString& key, const RegisterBook& book, const QString& title, const QString& plantLabel,
                        const QColor& backColor);

} // namespace reports
