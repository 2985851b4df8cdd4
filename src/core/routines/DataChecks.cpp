/*
 * Checks that run before a window deletes, saves or goes online, and that tell the user the reason
 * themselves. For the two usage checks and the lock check, true means stop, and a query that fails
 * also gives true after its error is shown. CheckInternetConnection works the other way round:
 * true means go on. The database checks fall back to CnYear when no connection is passed.
 */
#include "DataChecks.h"

#include "DataAccess.h"
#include "Dates.h"
#include "Validation.h"
#include "core/LoginState.h"
#include "platform/AppEnv.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

namespace {
const QString kLinkTail = QStringLiteral("\r So First Remove Link of this Entry and then try to Delete");

Connection& orYear(Connection* cn) { return cn ? *cn : CnYear(); }
} // namespace

QString UsedInTransactionMessage()
{
    return QStringLiteral("The Entry you are Trying to Delete is used  any Where in Transaction.") + kLinkTail;
}

QString UsedInDocumentMessage(const QString& caption, const QString& dbc, const QString& invNo)
{
    return QStringLiteral("The Entry you are Trying to Delete is used in ") + caption + QLatin1Char(' ') + dbc
        + QLatin1Char(',') + invNo + kLinkTail;
}

QString NoInternetMessage()
{
    return QStringLiteral("Your Internet Connection Not Abaliable ...\r\nPlease Check Your Internet Connection..");
}

bool IsUsedInTable(const QString& table, const QString& condition, const QVariantList& values, Connection* cn)
{
    // The empty caption selects the general message and spares the table from needing document
    // columns.
    return IsUsedInDocument(table, condition, values, QString(), cn);
}

bool IsUsedInDocument(const QString& table, const QString& condition, const QVariantList& values,
                      const QString& caption, Connection* cn)
{
    Connection& c = orYear(cn);
    const bool named = !caption.isEmpty();
    // Without a caption a constant is selected, so the check works on tables that lack dbc and
    // Invno.
    const QString cols = named ? QStringLiteral("dbc, Invno") : QStringLiteral("1");
    bool ok = false;
    QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM %2%3%4").arg(cols, table, WhereClause(condition), c.dialect().limit(1)),
                          values, &ok);
    if (!ok) {
        ShowErrorMessage(c.errorText());
        return true;
    }
    if (!q.next())
        return false;
    ShowErrorMessage(named ? UsedInDocumentMessage(caption, ValueText(q.value(0)), ValueText(q.value(1)))
                           : UsedInTransactionMessage());
    return true;
}

bool IsDataLocked(const QString& dbc, const QDate& date, Connection* cn)
{
    Connection& c = orYear(cn);
    const Dialect& d = c.dialect();
    bool ok = false;
    // dbc is the one bound value, so the text from ciEquals has to hold exactly one place holder.
    QSqlQuery q = c.query(QStringLiteral("SELECT %1, FDate, tDate FROM Locking WHERE %2%3")
                              .arg(d.ident(QStringLiteral("Lock")), d.ciEquals(QStringLiteral("DBC")), d.limit(1)),
                          {dbc}, &ok);
    if (!ok) {
        ShowErrorMessage(c.errorText());
        return true;
    }
    // No row for this document code, or a Lock flag that is Null or zero, means nothing is locked.
    if (!q.next() || !FlagValue(q.value(0)))
        return false;
    const QDate from = DateFromDb(q.value(1));
    const QDate to = DateFromDb(q.value(2));
    // Both ends belong to the locked period: with 01-04-2024 to 30-04-2024, 30-04 is locked and
    // 01-05 is free. A missing or unreadable date on either side leaves the document unlocked.
    if (!date.isValid() || !from.isValid() || !to.isValid() || date < from || date > to)
        return false;
    Ui::MsgBox(QStringLiteral("Data is Locked. you can't edit or add it"));
    return true;
}

bool CheckInternetConnection()
{
    const bool online = AppEnv::internetConnected();
    // Stored before the message box opens, so the shared login state is already up to date while
    // the box is showing.
    ls().IsOnline = online;
    if (!online)
        Ui::MsgBox(NoInternetMessage(), Ui::Icon::Information);
    return online;
}
