/*
 * Gathers the state codes from the login and the masters, and leaves the decision to
 * SupplyRefusal. SupplyRefusals reads the company's code once, then each party's row through
 * partyRow, and joins the objections into one text. ChoiceUnchanged is a separate query by which a
 * caller can tell whether a stored bill keeps its party and tax type. The bool results report
 * database success, not whether the bill is acceptable; that answer comes through the out
 * parameters.
 */
#include "SupplyStateLoader.h"

#include "core/LoginState.h"
#include "core/StartingMasters.h"
#include "platform/Connection.h"

#include <QSqlQuery>
#include <QStringList>

namespace billtax {

namespace {

// A run names this many parties at most; the rest are counted.
constexpr int kNamed = 10;

QString text(const QSqlQuery& q, int i) { return q.value(i).toString().trimmed(); }

// The state master's row of a code: its name.
bool stateNameOf(Connection& cn, const QString& code, QString* name)
{
    bool ok = false;
    const QVariant v = cn.scalar(
        QStringLiteral("SELECT Name FROM StateMast WHERE TRIM(StateNo) = ?") + cn.dialect().limit(1), {code}, &ok);
    *name = v.toString().trimmed();
    return ok;
}

// The party's row in its master: its name, the code and name of its state
// as the master keeps them, its GST number.
QString partySql(PartyBook book)
{
    // Both queries must return name, state code, state name and GST number in this order, as
    // partyRow reads them by position. The LEFT JOIN keeps a party whose state has no row, so its
    // GST number can still be used.
    return book == PartyBook::Current
               ? QStringLiteral("SELECT Name, StateNo, StateName, Gsttinno FROM PartyMaster WHERE Id = ?")
               : QStringLiteral("SELECT a.pname, s.StateNo, s.Name, a.GSTNo FROM pmast a "
                                "LEFT JOIN StateMast s ON s.Id = a.StateCode WHERE a.pcode = ?");
}

bool partyRow(Connection& cn, PartyBook book, const PartyToBill& p, SupplyParty* out, bool* found)
{
    bool ok = false;
    QSqlQuery q = cn.query(partySql(book), {p.code}, &ok);
    *found = ok && q.next();
    // A failed query gives false; a party not in the master gives true with *found false.
    if (!*found)
        return ok;
    out->name = text(q, 0);
    out->stateCode = StateCodeOf(text(q, 1));
    out->stateName = text(q, 2);
    if (out->stateCode.isEmpty()) {
        out->stateCode = StateCodeOfGstNo(p.gstTyped ? p.gstNo : text(q, 3));
        // The master's state name did not come with a usable code, so it may not belong to the
        // code from the GST number. Clearing it makes SupplyRefusals look the name up by that
        // code.
        out->stateName.clear();
    }
    return true;
}

} // namespace

QString CompanyStateCode(Connection& cn)
{
    const LoginState& s = ls();
    const QString fromGst = StateCodeOfGstNo(s.CompanyGstNo);
    if (!fromGst.isEmpty())
        return fromGst;
    const QString state = s.CompanyState.trimmed();
    if (state.isEmpty())
        return QString();
    bool ok = false;
    const QVariant v = cn.scalar(QStringLiteral("SELECT StateNo FROM StateMast WHERE ")
                                     + cn.dialect().ciEquals(QStringLiteral("TRIM(Name)")) + cn.dialect().limit(1),
                                 {state}, &ok);
    // A failed lookup is treated like no match, and the built-in list below is tried next.
    const QString code = ok ? StateCodeOf(v.toString()) : QString();
    if (!code.isEmpty())
        return code;
    for (const StateRow& r : IndianStates())
        if (state.compare(QString::fromUtf8(r.name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(r.gstCode);
    return QString();
}

// The values follow the member order: table, key, party, tax type. The extern declarations in the
// header give these constants external linkage, which a namespace-level const lacks by itself.
const BillChoiceColumns SaleBillChoice{"Sale", "Id", "Pmid", "Tmid"};
const BillChoiceColumns CartingBillChoice{"CSAL", "Id", "Pcode", "Type"};

bool ChoiceUnchanged(Connection& cn, const BillChoiceColumns& where, int key, int party, int taxType,
                     bool* unchanged)
{
    *unchanged = false;
    // No query is made for a new bill, and *unchanged stays false, so it does not pass for a
    // stored one.
    if (key <= 0)
        return true;
    bool ok = false;
    // Table and column names cannot be bound as values, so they are put into the text; the key is
    // bound.
    QSqlQuery q = cn.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                               .arg(QLatin1String(where.party), QLatin1String(where.taxType),
                                    QLatin1String(where.table), QLatin1String(where.key)),
                           {key}, &ok);
    if (!ok)
        return false;
    *unchanged = q.next() && q.value(0).toInt() == party && q.value(1).toInt() == taxType;
    return true;
}

bool SupplyRefusals(Connection& cn, PartyBook book, const std::vector<PartyToBill>& parties, const TaxPercents& tax,
                    QString* refusal)
{
    refusal->clear();
    if (!tax.chargesGst || parties.empty())
        return true;
    const QString company = CompanyStateCode(cn);
    // Without the company's state there is nothing to compare, so the parties are not read.
    if (company.isEmpty())
        return true;
    QStringList lines;
    int more = 0;
    for (const PartyToBill& p : parties) {
        SupplyParty party;
        bool found = false;
        if (!partyRow(cn, book, p, &party, &found))
            return false;
        // A party missing from its master raises no objection. This first call mainly finds out
        // whether there is one, so the state name is looked up only for refused parties.
        QString why = found ? SupplyRefusal(tax, company, party) : QString();
        if (why.isEmpty())
            continue;
        // The state named as the state master spells it.
        if (party.stateName.isEmpty()) {
            if (!stateNameOf(cn, party.stateCode, &party.stateName))
                return false;
            // The text is built again now that the name is known.
            why = SupplyRefusal(tax, company, party);
        }
        if (lines.size() < kNamed)
            lines << why;
        else
            ++more;
    }
    // With 12 refusals, ten are named and the last line counts 2 more.
    if (more > 0)
        lines << QStringLiteral("... and %1 more parties.").arg(more);
    *refusal = lines.join(QLatin1Char('\n'));
    return true;
}

} // namespace billtax
