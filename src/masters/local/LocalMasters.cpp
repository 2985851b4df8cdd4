/*
 * Describes as data how each local master table is filled, and writes single rows into those
 * tables. An entry of masterCopies() pairs a server SELECT with a function that turns one result
 * row into a list of values. localInsertSql() takes its columns from the declared local schema, so
 * the values must match that declaration in number and order. WriteLocalRow() uses the same insert
 * for one row whose values the caller has built.
 */
#include "LocalMasters.h"

#include "core/LoginState.h"
#include "core/routines/DataAccess.h"
#include "core/routines/Numbers.h"
#include "core/schema/Schema.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"

#include <QStringList>

namespace localcopy {
namespace {

// Fields are read by position, so the index must follow the column order of the entry's SELECT.
QString text(const QSqlQuery& q, int i) { return ValueText(q.value(i)); }
// The numeric value of the field's text; an empty field gives 0.
QVariant whole(const QSqlQuery& q, int i) { return qlonglong(ValInt(text(q, i))); }
QVariant number(const QSqlQuery& q, int i) { return Val(text(q, i)); }

QVariantList vehicle(const QSqlQuery& q) { return {text(q, 0), whole(q, 1), number(q, 2)}; }
QVariantList nameAndKey(const QSqlQuery& q) { return {text(q, 0), whole(q, 1)}; }

QStringList localColumns(const QString& table)
{
    QStringList cols;
    // A table the schema does not know gives an empty list, not an error.
    if (const schema::Table* t = schema::find(schema::Db::Local, table))
        for (const schema::Col& c : t->cols)
            cols << QLatin1String(c.name);
    return cols;
}

// The serial settings row is copied whole, column by column.
QString serialSettingsQuery()
{
    return QStringLiteral("SELECT %1 FROM MsCommSeting").arg(localColumns(QStringLiteral("MsCommSeting")).join(", "));
}

QVariantList everyColumn(const QSqlQuery& q)
{
    QVariantList out;
    // The count comes from the same column list that built the SELECT, so each index is in range.
    // The values are passed on as read, without going through text.
    const int n = localColumns(QStringLiteral("MsCommSeting")).size();
    for (int i = 0; i < n; ++i)
        out << q.value(i);
    return out;
}

} // namespace

const std::vector<MasterCopy>& masterCopies()
{
    // The list is built at the first call and then kept. In the party entry the third value is the
    // constant 1, which no server column feeds; frmPMast::localRow() writes the same 1 and must
    // stay in step with it.
    static const std::vector<MasterCopy> copies = {
        {"VehicalMasterC", "Import Vehicle Master DC",
         QStringLiteral("SELECT VehicalNo, Id, TareWeight FROM VehicalMasterC ORDER BY VehicalNo"), false, vehicle},
        {"VehicalMasterI", "Import Vehicle Master In",
         QStringLiteral("SELECT VehicalNo, Id, TareWeight FROM VehicalMasterI ORDER BY VehicalNo"), false, vehicle},
        {"PartyMaster", "Import Party Master",
         QStringLiteral("SELECT Name, Id, MobileNo, Gsttinno FROM PartyMaster ORDER BY Id"), false,
         [](const QSqlQuery& q) { return QVariantList{text(q, 0), whole(q, 1), 1, text(q, 2), text(q, 3)}; }},
        {"ItemMaster", "Import Item Master", QStringLiteral("SELECT Name, Id, Unit FROM ItemMaster ORDER BY Id"), false,
         [](const QSqlQuery& q) { return QVariantList{text(q, 0), whole(q, 1), text(q, 2)}; }},
        {"MinesMaster", "Import Mines Master", QStringLiteral("SELECT Name, Id FROM MinesMaster ORDER BY Id"), false,
         nameAndKey},
        {"PlaceMaster", "Import Place Master", QStringLiteral("SELECT Name, Id FROM PlaceMaster ORDER BY Id"), false,
         nameAndKey},
        {"CompanyMast", "Import Company Master",
         QStringLiteral("SELECT CName, CCode, Add1, Add2, Add3, Phone, GstNo, WebLogin, WebPw, WebLink, Place "
                        "FROM CompanyMast ORDER BY CCode"),
         true,
         [](const QSqlQuery& q) {
             // The first three values are built by hand because the key becomes a number and Add1
             // is trimmed. The loop adds columns 3 to 10, giving 11 values for the 11 columns
             // selected.
             QVariantList v{text(q, 0), whole(q, 1), text(q, 2).trimmed()};
             for (int i = 3; i <= 10; ++i)
                 v << text(q, i);
             return v;
         }},
        // The caption of the companies stays while the settings are copied.
        {"MsCommSeting", "Import Company Master", serialSettingsQuery(), true, everyColumn},
    };
    return copies;
}

QString localInsertSql(const QString& localTable)
{
    // Master.db is always an SQLite file.
    return RowWriter::insertSql(Dialect(Dialect::Engine::SQLite), localTable, localColumns(localTable));
}

bool WriteLocalRow(const QString& localTable, const QString& keyColumn, const QVariant& key,
                   const QVariantList& values, QString* error)
{
    Connection& cn = CnLocal();
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // OpenLocal() is tried when the connection is found closed; a failure without a text of its
    // own still gives the caller a readable reason.
    if (!cn.isOpen() && !OpenLocal())
        return fail(cn.errorText().isEmpty() ? QStringLiteral("Master.db cannot be opened") : cn.errorText());
    TransactionGuard tr(cn);
    if (!tr.ok())
        return fail(cn.errorText());
    // The steps run from left to right and stop at the first failure: a row with key 7 is deleted,
    // inserted again, then committed. The table and column names become part of the SQL text,
    // while the key and the values are bound. The error text is read before the guard ends, so it
    // belongs to the step that failed.
    if (!cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(localTable, keyColumn), {key}) ||
        !cn.exec(localInsertSql(localTable), values) || !tr.commit())
        return fail(cn.errorText());
    return true;
}

QString LocalRowFailedText(const QString& reason)
{
    return QStringLiteral("The record is saved, but its copy in the local masters (Master.db) could not be "
                          "written:\r\n") +
           reason + QStringLiteral("\r\nIt will be copied again at the next online login.");
}

} // namespace localcopy
