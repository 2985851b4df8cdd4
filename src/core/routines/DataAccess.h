#pragma once
// The small data-access routines every window uses: one value by a condition,
// a list filled from a column, existence tests for tables and columns, and a
// search inside an open query.
//
// The rest of the shared data-access routines come with this header: keys
// (NextNumber.h), the delete, lock and internet checks (DataChecks.h) and
// the rights of a window (Rights.h).
//
// Conditions are written by the caller with '?' place holders and the values
// to bind ("PCode = ?", {5}); table, column and tail texts are the caller's
// code constants, never typed text. A condition that compares texts should
// use the connection's dialect (ciEquals) so that case does not matter.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

class Connection;
class QComboBox;
class QListWidget;

// " WHERE condition", or "" for an empty condition.
QString WhereClause(const QString& condition);

// A database value as text: Null gives "", a whole double has no decimals,
// other doubles at most 15 significant digits, dates ISO "yyyy-MM-dd".
QString ValueText(const QVariant& v);
// A flag column: true for a non-zero number or "true"; false for Null.
bool FlagValue(const QVariant& v);

// The field of the first row of "SELECT field FROM table [WHERE condition]",
// as text; "" when there is no row or the value is Null. Nothing when the
// query fails (the connection's errorText() tells why): a read that failed
// is never taken for an empty value.
std::optional<QString> LookupValue(Connection& cn, const QString& table, const QString& field,
                    const QString& condition = QString(), const QVariantList& values = {});

// The field of every row of "SELECT field FROM table [WHERE condition] tail",
// in the order returned (tail usually "ORDER BY ..."); Null gives "".
// False when the query fails.
bool ColumnValues(Connection& cn, const QString& table, const QString& field, const QString& condition,
                  const QVariantList& values, const QString& tail, QStringList* out);
// The list is emptied first, even when the query fails or returns nothing.
bool FillList(QComboBox* list, Connection& cn, const QString& table, const QString& field,
              const QString& condition = QString(), const QVariantList& values = {},
              const QString& tail = QString());
bool FillList(QListWidget* list, Connection& cn, const QString& table, const QString& field,
              const QString& condition = QString(), const QVariantList& values = {},
              const QString& tail = QString());

// Whether the table (or a view of that name) is there; nothing when the
// catalogue could not be read (the connection's error says why).
std::optional<bool> TableExists(Connection& cn, const QString& table);

// True when the record has a column of that name, compared without case.
bool FieldExists(const QSqlRecord& record, const QString& name);
bool FieldExists(const QSqlQuery& rs, const QString& name);

// Goes to the first row of an executed query and searches forward for the
// first row whose column equals the value (numbers as numbers, texts without
// regard to case); returns that row's field as text, "" when none is found,
// the query is empty or anything fails. A forward-only query is executed
// again to start from its first row. The query is left on the row found.
QString FindFieldValue(QSqlQuery& rs, const QString& column, const QVariant& value, const QString& field);

#include "DataChecks.h"
#include "NextNumber.h"
#include "Rights.h"
