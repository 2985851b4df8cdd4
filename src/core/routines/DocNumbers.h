#pragma once
// Document numbers typed by a clerk against the numbers stored: a typed
// number is found in every form it may be written in (its serial with any
// zeros before it, letter case ignored), whatever its length; a new number
// whose serial is longer than a new bill may have is refused with a message.
#include "core/routines/SqlCond.h"
#include "platform/TypedNumber.h"

#include <functional>

class NumberList;

// "UPPER(TRIM(column)) IN (?, ...)": the column, of maxLength characters,
// holds the number in one of its forms, so that C2/24-25 finds C00002/24-25.
SqlCond sameDocNumberIn(const QString& column, const typednumber::DocNumber& number, int maxLength);

// Whether the serial of a new number typed by the clerk (split after the
// series' prefix, if given) has more digits than a new bill's serial or book
// may have (MaxSerial's), and the message that refuses it, the box named by
// its caption ("Invoice No"): the number, the digits counted and how many it
// may have. A number stored is never refused so.
bool SerialTooLong(const QString& typed, const QString& prefix = QString());
QString SerialTooLongMessage(const QString& caption, const QString& typed, const QString& prefix = QString());

// The position of a typed number among stored numbers (their count, and the
// text at each position): the first of its very text, else the first that is
// the same number by series, serial and year ("C2/24-25" finds
// C00002/24-25); -1 when none.
qsizetype indexOfNumber(qsizetype count, const std::function<QString(qsizetype)>& at, const QString& typed);
qsizetype indexOfNumber(const QStringList& list, const QString& typed);
qsizetype indexOfNumber(const NumberList& list, const QString& typed);
