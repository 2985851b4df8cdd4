#pragma once
// The registers of a quarry's passes over the older royal table: the Form
// G2 register of production entries and the inward (avak) register with its
// per-vehicle or per-driver summary. Widget-free; the windows are thin over
// them.
#include "core/routines/Decimal.h"
#include "reports/framework/ReportDescription.h"

#include <QDate>
#include <QList>
#include <QString>

class Connection;

namespace statutory {

// The Form G2 register's description: its columns (eleven without the
// supervisor mode, the total in the last), filter, headings and builder.
reports::ReportDescription formG2Description(bool supervisorMode);

// The inward register's description.
reports::ReportDescription avakDescription();

// The book of a pass number: passes 1 to 100 are book 1, 101 to 200 book 2.
qint64 passBook(qint64 passNo);

// One line of the inward summary: a vehicle's (or a driver's) trips and
// tons, and the amount at the rate.
struct AvakSummaryLine {
    QString heading;
    qint64 trips = 0;
    Decimal tons, amount;
};
struct AvakSummaryRun {
    QDate from, to;
    QString mine;  // the mines box's text: a mine of that name, else code 0
    QString owner; // the owner box's text: a party of that name narrows the vehicles
    bool byDriver = false;
    Decimal rate;
};
// One grouped query; false with the error when it failed.
bool avakSummary(Connection& cn, const AvakSummaryRun& run, QList<AvakSummaryLine>* out, QString* error);

} // namespace statutory
