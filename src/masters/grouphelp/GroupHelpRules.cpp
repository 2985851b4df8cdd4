/*
 * Reads and writes the group code help on a given connection, with no window involved. The debit
 * and credit sides have the same shape but different tables and code columns, and a bool picks
 * between them throughout. Rows travel as GroupRow with group names, not codes: loadRows turns the
 * stored codes into names, and groupCode turns names back into codes for the delete check and the
 * save. Failures are reported through a result or an ok flag, so that a failed read is not taken
 * for an empty answer.
 */
#include "GroupHelpRules.h"

#include "core/routines/DataAccess.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace grouphelp {

namespace {
QString groupTable(bool debitSide) { return debitSide ? QStringLiteral("GMastd") : QStringLiteral("GMastC"); }
QString codeColumn(bool debitSide) { return debitSide ? QStringLiteral("gcoded") : QStringLiteral("gcodec"); }
bool blank(const QString& t) { return t.trimmed().isEmpty(); }
// An empty code is stored as an empty text, not as Null.
QString stored(const QString& code) { return code.isNull() ? QStringLiteral("") : code; }
} // namespace

// The blank item at the end lets the user choose no group, since blank() treats " " as none. It is
// added even when the query fails, so the list is never quite empty.
bool groupItems(Connection& cn, bool debitSide, QStringList* out)
{
    out->clear();
    const QString code = codeColumn(debitSide);
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT %1, Gname FROM %2 ORDER BY %1").arg(code, groupTable(debitSide)), {},
                           &ok);
    while (ok && q.next())
        out->append(ValueText(q.value(1)) + QLatin1Char('\t') + ValueText(q.value(0)));
    out->append(QStringLiteral(" "));
    return ok;
}

bool loadRows(Connection& cn, std::vector<GroupRow>* out)
{
    out->clear();
    // Goes into both subqueries, so that a code found twice in a group table gives one name
    // instead of an error. A code that is not found gives a Null and so a row without that group.
    const QString limit = cn.dialect().limit(1);
    bool ok = false;
    QSqlQuery q = cn.query(
        QStringLiteral("SELECT SumBl, SchNo, SumLed, AcType, Description, displayaddress, "
                       "(SELECT Gname FROM GMastd WHERE GMastd.gcoded = GRHELP.gcoded%1) AS dbgroup, "
                       "(SELECT Gname FROM GMastC WHERE GMastC.gcodec = GRHELP.gcodec%1) AS crgroup "
                       "FROM GRHELP ORDER BY AcType")
            .arg(limit),
        {}, &ok);
    while (ok && q.next()) {
        GroupRow r;
        r.sumBl = FlagValue(q.value(0));
        r.schNo = QString::number(ValInt(ValueText(q.value(1))));
        r.sumLed = FlagValue(q.value(2));
        r.acType = ValueText(q.value(3));
        r.description = ValueText(q.value(4));
        r.displayAddress = FlagValue(q.value(5));
        r.debitGroup = ValueText(q.value(6));
        r.creditGroup = ValueText(q.value(7));
        out->push_back(r);
    }
    return ok;
}

// Returns an index into the vector; a grid has to add its heading rows to it.
int firstRowWithBothSides(const std::vector<GroupRow>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (!blank(rows[i].debitGroup) && !blank(rows[i].creditGroup))
            return int(i);
    return -1;
}

std::optional<QString> groupCode(Connection& cn, bool debitSide, const QString& name)
{
    return LookupValue(cn, groupTable(debitSide), codeColumn(debitSide), cn.dialect().ciEquals(QStringLiteral("Gname")),
                       {name});
}

// Tests the account type first, then the group of each side. *ok can be false with either result,
// as a failed first query does not stop the later ones, so the caller must look at it before the
// answer.
bool usedByParty(Connection& cn, const GroupRow& row, bool* ok)
{
    *ok = true;
    auto partyWith = [&](const QString& column, const QVariant& value) {
        bool good = false;
        const QVariant v = cn.scalar(
            QStringLiteral("SELECT %1 FROM pmast WHERE %1 = ?").arg(column) + cn.dialect().limit(1), {value}, &good);
        if (!good)
            *ok = false;
        // The query selects the same column it compares, so a row that matches has a value there,
        // and a valid value means a party was found.
        return good && v.isValid();
    };
    if (partyWith(QStringLiteral("actype"), ValInt(row.acType)))
        return true;
    // A side without a group has no code to look for: parties with no group
    // on that side do not hold the row.
    for (const bool debit : {true, false}) {
        const QString& name = debit ? row.debitGroup : row.creditGroup;
        if (blank(name))
            continue;
        const std::optional<QString> code = groupCode(cn, debit, name);
        // No value means the lookup failed. An empty code only means that no group has the name,
        // and then there is nothing to search for.
        if (!code) {
            *ok = false;
            return false;
        }
        if (!code->isEmpty() && partyWith(debit ? QStringLiteral("Gcoded") : QStringLiteral("Gcodec"), *code))
            return true;
    }
    return false;
}

// Empties GRHELP and fills it again from the rows, so a row missing from them is gone after the
// commit. The guard holds all of it in one transaction, and any failure leaves without the commit.
// The two statements are prepared once and run for each row. Parties whose account type is not
// among the rows keep their groups.
bool saveRows(Connection& cn, const std::vector<GroupRow>& rows, entry::ErrNumDesc* error)
{
    TransactionGuard tr(cn);
    bool ok = tr.ok() && cn.exec(QStringLiteral("DELETE FROM GRHELP"));
    QSqlQuery insert, update;
    if (ok)
        insert = cn.prepare(QStringLiteral("INSERT INTO GRHELP (Id, AcType, Description, gcoded, gcodec, "
                                           "displayaddress, SumLed, SumBl, SchNo) VALUES (?,?,?,?,?,?,?,?,?)"),
                            &ok);
    if (ok)
        update = cn.prepare(QStringLiteral("UPDATE pmast SET Gcoded = ?, Gcodec = ? WHERE actype = ?"), &ok);
    for (const GroupRow& r : rows) {
        if (!ok)
            break;
        // Such a row is left out without an error, and its old record is already deleted above.
        if (blank(r.acType) || blank(r.description))
            continue;
        const qint64 acType = ValInt(r.acType);
        // A group whose code could not be read stops the save: the parties'
        // groups are never emptied by a failed read.
        const std::optional<QString> debitCode = blank(r.debitGroup) ? QString() : groupCode(cn, true, r.debitGroup);
        const std::optional<QString> creditCode =
            blank(r.creditGroup) ? QString() : groupCode(cn, false, r.creditGroup);
        if (!debitCode || !creditCode) {
            ok = false;
            break;
        }
        const QString gd = stored(*debitCode), gc = stored(*creditCode);
        // The list number serves as both Id and AcType. A row without groups gives gd and gc as
        // "", so the update also clears the groups of its parties.
        ok = cn.run(insert, {acType, acType, r.description, gd, gc, int(r.displayAddress), int(r.sumLed),
                             int(r.sumBl), ValInt(r.schNo)})
             && cn.run(update, {gd, gc, acType});
    }
    if (ok)
        ok = tr.commit();
    if (!ok && error)
        *error = entry::errNumFor(cn); // before the guard rolls back
    return ok;
}

} // namespace grouphelp
