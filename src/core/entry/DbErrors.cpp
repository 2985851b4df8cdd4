#include "DbErrors.h"

#include "platform/Connection.h"

#include <QRegularExpression>

namespace entry {
namespace {

using E = Dialect::Engine;
using K = DbErrorKind;

// One row per native code. PostgreSQL codes ending in '*' match a class.
// SQLite codes are matched as given, then by their primary code (low byte).
struct Rule {
    E engine;
    const char* code;
    K kind;
};

const Rule kRules[] = {
    {E::PostgreSQL, "22001", K::TooLong},      // string_data_right_truncation
    {E::PostgreSQL, "22003", K::TooLong},      // numeric_value_out_of_range
    {E::PostgreSQL, "23505", K::Duplicate},    // unique_violation
    {E::PostgreSQL, "23503", K::InUse},        // foreign_key_violation
    {E::PostgreSQL, "22P02", K::TypeMismatch}, // invalid_text_representation
    {E::PostgreSQL, "22007", K::TypeMismatch}, // invalid_datetime_format
    {E::PostgreSQL, "22008", K::TypeMismatch}, // datetime_field_overflow
    {E::PostgreSQL, "22018", K::TypeMismatch}, // invalid_character_value_for_cast
    {E::PostgreSQL, "42804", K::TypeMismatch}, // datatype_mismatch
    {E::PostgreSQL, "54000", K::TooLong},      // program_limit_exceeded: a value too long for an index
    {E::PostgreSQL, "22*", K::TypeMismatch},   // any other data exception (a character it cannot keep ...)
    {E::PostgreSQL, "23*", K::Refused},        // any other integrity rule: Null where required, a check
    {E::PostgreSQL, "08*", K::Connection},     // connection_exception class
    {E::PostgreSQL, "57P*", K::Connection},    // server shut down or starting
    {E::SQLite, "18", K::TooLong},             // SQLITE_TOOBIG
    {E::SQLite, "2067", K::Duplicate},         // SQLITE_CONSTRAINT_UNIQUE
    {E::SQLite, "1555", K::Duplicate},         // SQLITE_CONSTRAINT_PRIMARYKEY
    {E::SQLite, "787", K::InUse},              // SQLITE_CONSTRAINT_FOREIGNKEY
    {E::SQLite, "1299", K::Refused},           // SQLITE_CONSTRAINT_NOTNULL
    {E::SQLite, "275", K::Refused},            // SQLITE_CONSTRAINT_CHECK
    {E::SQLite, "20", K::TypeMismatch},        // SQLITE_MISMATCH
    {E::SQLite, "14", K::Connection},          // SQLITE_CANTOPEN
    {E::SQLite, "26", K::Connection},          // SQLITE_NOTADB
};

bool codeMatches(const char* pattern, const QString& code)
{
    const QString p = QString::fromLatin1(pattern);
    if (p.endsWith(QLatin1Char('*')))
        return code.startsWith(p.chopped(1));
    return code == p;
}

const Rule* findRule(E engine, const QString& code)
{
    for (const Rule& r : kRules)
        if (r.engine == engine && codeMatches(r.code, code))
            return &r;
    return nullptr;
}

// What the server told of a value too long: the characters its column
// holds, or that a number is too large for it; "" when it told neither.
QString tooLongDetail(const QString& desc)
{
    static const QRegularExpression varying(QStringLiteral("character varying\\((\\d+)\\)"));
    const QRegularExpressionMatch m = varying.match(desc);
    if (m.hasMatch())
        return QStringLiteral("\r\nA text you have entered is longer than the %1 characters its field holds.")
            .arg(m.captured(1));
    if (desc.contains(QLatin1String("out of range"), Qt::CaseInsensitive)
        || desc.contains(QLatin1String("overflow"), Qt::CaseInsensitive))
        return QStringLiteral("\r\nA number you have entered is larger than its field holds.");
    return {};
}

} // namespace

DbErrorKind classifyDbError(Dialect::Engine engine, const QString& code, const QString& text)
{
    // The connection layer's own code for a closed connection, both engines.
    if (code == QLatin1String("closed"))
        return K::Connection;
    if (const Rule* r = findRule(engine, code))
        return r->kind;
    if (engine == E::PostgreSQL) {
        // A lost server leaves no SQLSTATE, only the client library's text.
        if (code.isEmpty() && (text.contains(QLatin1String("connection"), Qt::CaseInsensitive) ||
                               text.contains(QLatin1String("server"), Qt::CaseInsensitive)))
            return K::Connection;
        return K::Other;
    }
    bool ok = false;
    const int n = code.toInt(&ok);
    if (!ok)
        return K::Other;
    if (const Rule* r = findRule(engine, QString::number(n & 0xff)))
        return r->kind;
    if ((n & 0xff) == 19) { // SQLITE_CONSTRAINT without its extended code
        if (text.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive))
            return K::Duplicate;
        if (text.contains(QLatin1String("FOREIGN KEY constraint failed"), Qt::CaseInsensitive))
            return K::InUse;
        if (text.contains(QLatin1String("NOT NULL constraint failed"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("CHECK constraint failed"), Qt::CaseInsensitive))
            return K::Refused;
    }
    return K::Other;
}

ErrNumDesc errNumFor(DbErrorKind kind, const QString& text)
{
    switch (kind) {
    case K::TooLong:
        return {ErrFieldOrDuplicate,
                QStringLiteral("The field is too small to accept the amount of data you attempted to add. ") + text};
    case K::Duplicate: return {ErrFieldOrDuplicate, text};
    case K::TypeMismatch: return {ErrTypeMismatch, text};
    case K::InUse: return {ErrUsedElsewhere, text};
    case K::Refused: return {ErrValueRefused, text};
    case K::Connection:
    case K::Other: break;
    }
    return {0, text};
}

ErrNumDesc errNumFor(const Connection& cn)
{
    return errNumFor(classifyDbError(cn.engine(), cn.errorCode(), cn.errorText()), cn.errorText());
}

QString errorMessage(double errNum, const QString& errDesc)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString save = QStringLiteral("Record cannot be save because of ") + crlf;
    if (errNum == ErrFieldOrDuplicate) {
        if (errDesc.left(22) == QLatin1String("The field is too small"))
            return save + QStringLiteral("Data you have entered is too big to accept for database") + crlf
                   + QStringLiteral("Please check each field you had entered. And try to Dicrease the lenghth of data "
                                    "you had entered. Or contact your software vendor.")
                   + tooLongDetail(errDesc);
        return save + QStringLiteral("Record already exist.");
    }
    if (errNum == ErrValueRefused)
        return save
               + QStringLiteral("A field that must be filled is empty, or holds a value the database does not "
                                "take.")
               + crlf + QStringLiteral("Please check each field you had entered. Or contact your software vendor.");
    if (errNum == ErrTypeMismatch)
        return save + QStringLiteral("Data format you had entered is mismatching with database") + crlf +
               QStringLiteral("1.) Check the each field that can be numeric and you had entered a alphabet in it") +
               crlf + QStringLiteral("2.) Check the each Date field weather date is entered correctly or not") +
               crlf + QStringLiteral("Or contact your software vendor.");
    if (errNum == ErrUsedElsewhere)
        return QStringLiteral("Record cannot be Delete because of ") + crlf +
               QStringLiteral("Record you are going to delete is used some where in transaction") + crlf +
               QStringLiteral("So first remove the link of this record and try again to delete.");
    return errDesc;
}

} // namespace entry
