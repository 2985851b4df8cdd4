#pragma once
// Dates on screen are "dd-MM-yyyy"; in the database they are DATE columns
// (ISO "yyyy-MM-dd" text in SQLite). These helpers convert between the three.
#include <QDate>
#include <QString>
#include <QVariant>

// "dd-MM-yyyy"; "" for an invalid date.
QString FormatDate(const QDate& d);
// The same "dd-MM-yyyy" written into `out` (room for 10 characters): its
// length, 0 for no date, -1 for a year FormatDate writes otherwise.
int WriteDate(char* out, const QDate& d);
// A typed date: "dd-MM-yyyy", also with one-digit day or month and with '/'
// or '.' between the parts, or ISO "yyyy-MM-dd". Invalid QDate when the text
// is no date (31-02-2024, 12-2024, "").
QDate ParseDate(const QString& text);

// A date read from the database: QDate, QDateTime or ISO text; invalid when
// Null or unreadable.
QDate DateFromDb(const QVariant& v);
// A date to bind: the date, or a Null date value when invalid.
QVariant DateToDb(const QDate& d);

// The first and last day of the date's month; invalid for an invalid date.
QDate FirstDayOfMonth(const QDate& d);
QDate LastDayOfMonth(const QDate& d);
