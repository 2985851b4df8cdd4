#pragma once
// The message shown for a failed save or delete. Database errors of both
// engines (SQLite result codes, PostgreSQL SQLSTATEs) are first mapped onto
// the error numbers the messages are keyed by; the message is then built from
// the number and the description.
#include "platform/Dialect.h"

#include <QString>

class Connection;

namespace entry {

// The error numbers that have messages of their own.
constexpr double ErrFieldOrDuplicate = -2147217887.0; // too long a value, or the record exists
constexpr double ErrTypeMismatch = -2147352571.0;     // a value of the wrong type or format
constexpr double ErrUsedElsewhere = -2147467259.0;    // a delete refused by a reference
constexpr double ErrValueRefused = -2147217873.0;     // a required value missing, or one outside its rule

// A value the database refuses is always told in a plain message of its
// kind, never in the database's own words.
enum class DbErrorKind {
    TooLong,      // text too long, number out of range, too long for an index
    Duplicate,    // unique or primary key violated
    TypeMismatch, // value not of the column's type, bad date or number text, a character the database cannot keep
    InUse,        // foreign key: the row is referred to (or refers to a missing one)
    Refused,      // a value the column does not take: Null where one is required, outside a check
    Connection,   // the connection is closed, lost or cannot be opened
    Other,        // anything else: its description is shown as it is
};

// The kind of an error by engine and native code; SQLite codes may be
// extended or primary (the text tells a primary constraint code apart).
DbErrorKind classifyDbError(Dialect::Engine engine, const QString& code, const QString& text);

struct ErrNumDesc {
    double num = 0;
    QString desc;
};
// The number and description GenerateErr is given for an error of that kind.
ErrNumDesc errNumFor(DbErrorKind kind, const QString& text);
ErrNumDesc errNumFor(const Connection& cn); // the connection's last error

// The message for an error number and description (no message box). A
// value too long for its column names the characters the column holds
// where the description tells them.
QString errorMessage(double errNum, const QString& errDesc);

} // namespace entry
