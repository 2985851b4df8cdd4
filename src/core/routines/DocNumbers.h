#pragma once
// Document numbers typed by a clerk against the numbers stored: a typed
// number is found in every form it may be written in (its serial with any
// zeros before it, letter case ignored), and a serial larger than a book
// holds is refused with a message.
#include "core/routines/SqlCond.h"
#include "platform/TypedNumber.h"

// "UPPER(TRIM(column)) IN (?, ...)": the column, of maxLength characters,
// holds the number in one of its forms, so that C2/24-25 finds C00002/24-25.
SqlCond sameDocNumberIn(const QString& column, const typednumber::DocNumber& number, int maxLength);

// Whether the serial of a typed number is past what a book holds, and the
// message that refuses it, the box named by its caption ("Invoice No").
bool SerialTooBig(const QString& typed);
QString SerialTooBigMessage(const QString& caption);
