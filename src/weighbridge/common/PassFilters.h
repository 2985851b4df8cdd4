#pragma once
// The conditions on the RoyaltyPass rows of one document code (RCHL for
// delivery challans, ROYL for inward passes) that the windows and their
// rules share. No widgets.
#include "entry/SqlCond.h"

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

// The condition text handed to a slip dialog: the year's rows of the
// document code from three days before the date to that date. Only the
// digits of the year code reach the text; the year code comes from the login
// state and the date is a valid date, never typed text. The year column is
// spelt "Yearid", or "yearid" where the dialog wants it so.
QString slipDateFilter(const QString& yearCode, const QString& dbc, const QDate& date, bool lowerYearColumn = false);

} // namespace passes
