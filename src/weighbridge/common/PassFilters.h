#pragma once
// The conditions on the RoyaltyPass rows of one document code (RCHL for
// delivery challans, ROYL for inward passes) that the windows and their
// rules share. No widgets.
#include "core/contracts/SlipPrintRequest.h"
#include "core/routines/SqlCond.h"

#include <QDate>
#include <QString>

class Connection;

namespace passes {

inline constexpr const char* Table = "RoyaltyPass";

// The rows of the document code and year: dbc = ? AND YearId = ?.
SqlCond yearFilter(const QString& dbc, const QString& yearCode);

// Another row with the same serial as the shown one, serials compared as
// numbers (5 and 000005 are one serial): the duplicate check of a save,
// through the forms the serial can be stored in and the serial index.
SqlCond sameSerialElsewhere(const Connection& cn, int shownId, const QString& serial);

// The documents handed to a slip dialog: the year's rows of the document
// code from three days before the date to that date.
SlipFilter slipDateFilter(const QString& yearCode, const QString& dbc, const QDate& date);

} // namespace passes
