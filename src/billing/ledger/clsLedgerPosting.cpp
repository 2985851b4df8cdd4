/*
 * Turns saved documents into gl_led lines and account balances, driven by rules read from the main
 * database. A batch prepares the rules, the column list and the insert statement once, then
 * handles the documents in chunks: it evaluates each rule against each document, adds the mirrored
 * voucher lines, and sums the balance moves in memory. The balances are written only after the
 * last ledger line is flushed. Posting and reversing share MoveBalance, so a line taken back
 * undoes the debit or credit it once added.
 */
#include "clsLedgerPosting.h"

#include "core/LoginState.h"
#include "core/entry/ClsEntry.h"
#include "core/entry/EntryKeys.h"
#include "core/entry/Formula.h"
#include "core/entry/Recordset.h"
#include "core/older/OlderMasters.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/RowBatch.h"
#include "platform/RowWriter.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

#include <map>
#include <optional>

// Named (not anonymous): the batch keeps a rule list and column places
// in a member.
namespace ledger_posting_rules {

// One gl_post row as trimmed text. The amount is a formula and nt is the side itself; partyd and
// partyC hold a column name or a starred fixed code. The other fields name columns, except
// duedate, which is only tested for being empty.
struct Rule {
    QString amount, partyd, partyC, nt, billno, date, duedate, rmk, rmk1, rmk2;
};

// Typed Nulls: an untyped one may reach a server as 0.
const QVariant kNullInt = QVariant(QMetaType::fromType<int>());
const QVariant kNullText = QVariant(QMetaType::fromType<QString>());

// Returns false in every case, so a caller can store the reason and leave in one statement; a null
// error pointer just drops the text.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// A table name cannot be bound as a parameter and goes into the statement as text, so it has to
// have the form of a plain identifier first.
bool isName(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// The positions of the document's columns by the names the rules give
// them, found once: every document of a posting is read by one query.
class Places {
public:
    // A missing column is remembered too, as its negative position. The positions hold only while
    // every recordset passed in has the same select list, so one Places must not be shared between
    // tables.
    int operator()(const Recordset& doc, const QString& name)
    {
        const auto known = m_at.constFind(name);
        if (known != m_at.cend())
            return known.value();
        const int i = doc.fieldIndex(name.trimmed());
        m_at.insert(name, i);
        return i;
    }

private:
    QHash<QString, int> m_at;
};

// A value of the document's column named by a rule; false when the column
// is missing.
bool column(const Recordset& doc, Places& at, const QString& name, QVariant* out, QString* error)
{
    const int i = at(doc, name);
    if (i < 0)
        return fail(error, QStringLiteral("The posting rule names the column \"%1\", which the document has not.")
                               .arg(name.trimmed()));
    *out = doc.value(i);
    return true;
}

// The account of a rule's partyd or partyC: "*" and a fixed code names the
// pmast row of that fixpcode; otherwise the document's column of that name.
// 0 when not set.
// Fixed codes already looked up, for the documents of one posting.
using FixedAccounts = std::map<QString, int>;

bool account(Connection& cn, const Recordset& doc, Places& at, const QString& rule, FixedAccounts* fixed, int* out,
             QString* error)
{
    *out = 0;
    const QString s = rule.trimmed();
    if (s.isEmpty())
        return true;
    if (s.startsWith(QLatin1Char('*'))) {
        // The key keeps its star, as in "*C01", while the lookup in pmast uses "C01". Only codes
        // that were found are stored, since a missing one ends the posting.
        const auto known = fixed->find(s);
        if (known != fixed->end()) {
            *out = known->second;
            return true;
        }
        bool ok = false;
        const std::optional<older::Party> p = older::partyWithFixCode(cn, s.mid(1), &ok);
        if (!ok)
            return fail(error, cn.errorText());
        if (!p)
            return fail(error, QStringLiteral("No ledger account has the fixed code \"%1\".").arg(s.mid(1)));
        *out = (*fixed)[s] = p->pcode;
        return true;
    }
    QVariant v;
    if (!column(doc, at, s, &v, error))
        return false;
    *out = int(ValInt(v.toString()));
    return true;
}

// The rules come from the main database, not from the connection that is posted on. A code without
// rules gives an empty list and true, so its documents get no rule lines but can still have
// voucher lines.
bool readRules(const QString& xDbc, std::vector<Rule>* rules, QString* error)
{
    Connection& main = CnMain();
    bool ok = false;
    QSqlQuery q = main.query(QStringLiteral("SELECT amount, partyd, partyC, nt, billno, date, duedate, rmk, rmk1, rmk2 "
                                            "FROM gl_post WHERE ") +
                                 main.dialect().ciEquals(QStringLiteral("dbc")),
                             {xDbc}, &ok);
    if (!ok)
        return fail(error, main.errorText());
    while (q.next()) {
        Rule r;
        // The pointers stand in the order of the select list above; a column added to one must be
        // added at the same place in the other.
        QString* fields[] = {&r.amount, &r.partyd, &r.partyC, &r.nt,  &r.billno,
                             &r.date,   &r.duedate, &r.rmk,   &r.rmk1, &r.rmk2};
        for (int i = 0; i < 10; ++i)
            *fields[i] = q.value(i).toString().trimmed();
        rules->push_back(r);
    }
    return true;
}

// The document columns the rules can read: the key, number, date and terms,
// the columns the rules name and the names in their amount formulas, as the
// table spells them (a formula's function names may pick a column more).
// Reading these instead of the whole row keeps a wide bill table cheap.
bool documentColumns(Connection& cn, const QString& table, const std::vector<Rule>& rules, QStringList* out,
                     QString* error)
{
    // The condition is false for every row, so this fetches the column names without reading a
    // document.
    Recordset probe;
    if (!probe.open(cn, SqlCond(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table))))
        return fail(error, probe.errorText());
    QStringList wanted{QStringLiteral("id"), QStringLiteral("Invno"), QStringLiteral("date"), QStringLiteral("terms")};
    static const QRegularExpression names(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (const Rule& r : rules) {
        // The duedate is left out because its text is never used as a column name; terms is read
        // for it instead. A starred fixed code may enter the list, but it matches no ordinary
        // column name.
        for (const QString* named : {&r.partyd, &r.partyC, &r.billno, &r.date, &r.rmk, &r.rmk1, &r.rmk2})
            wanted << *named;
        // A formula such as "Amt - Round(Disc)" adds Amt, Round and Disc; Round is dropped below
        // unless the table has a column of that name.
        for (auto m = names.globalMatch(r.amount); m.hasNext();)
            wanted << m.next().captured();
    }
    out->clear();
    const QStringList fields = probe.fieldNames();
    // Walking the table's own fields selects each column once, however many rules name it. A name
    // the table lacks is no error here; it comes to light when a rule reads it.
    for (const QString& field : fields)
        if (wanted.contains(field, Qt::CaseInsensitive))
            *out << cn.dialect().ident(field);
    return true;
}

// The order is a contract with the value lists in Batch::post: thirteen columns, and thirteen
// values in the same order for rule lines and voucher lines alike.
const QStringList kLedColumns = {QStringLiteral("mastid"), QStringLiteral("invno"),  QStringLiteral("dbc"),
                                 QStringLiteral("pcode"),  QStringLiteral("pcodec"), QStringLiteral("nt"),
                                 QStringLiteral("amount"), QStringLiteral("billno"), QStringLiteral("date"),
                                 QStringLiteral("duedate"), QStringLiteral("rmk"),   QStringLiteral("rmk1"),
                                 QStringLiteral("rmk2")};

bool balances(Connection& cn, const SqlCond& fltr, int sign, QString* error)
{
    Recordset rows;
    if (!rows.open(cn, SqlCond(QStringLiteral("SELECT amount, pcode, nt FROM gl_led") + fltr.where(), fltr.values)))
        return fail(error, rows.errorText());
    for (; !rows.eof(); rows.moveNext()) {
        Decimal amount = Decimal::fromVariant(rows.value(0));
        // A reversal keeps the side and negates the amount: a D line of 500 lowers the debit by
        // 500 instead of raising the credit.
        if (sign < 0)
            amount = Decimal(0) - amount;
        if (!clsLedgerPosting::MoveBalance(cn, int(ValInt(rows.text(1))), rows.text(2), amount.toVariant()))
            return fail(error, cn.errorText());
    }
    return true;
}

} // namespace ledger_posting_rules

using namespace ledger_posting_rules;

// The second statement relies on the first having stored the new side total. With opbal 1000,
// debit 200 and credit 300, a D move of 500 makes the debit 700 and clbal 1400. COALESCE lets an
// account with Null totals start from 0, where plain addition would stay Null. A pcode without a
// pmast row changes nothing and is not reported.
bool clsLedgerPosting::MoveBalance(Connection& cn, int pcode, const QString& nt, const QVariant& amount)
{
    const QString side = nt.trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0 ? QStringLiteral("debit")
                                                                                           : QStringLiteral("credit");
    return cn.exec(QStringLiteral("UPDATE pmast SET %1 = COALESCE(%1, 0) + ? WHERE pcode = ?").arg(side), {amount, pcode})
        && cn.exec(QStringLiteral("UPDATE pmast SET clbal = COALESCE(opbal, 0) + COALESCE(debit, 0) - COALESCE(credit, 0) "
                                  "WHERE pcode = ?"),
                   {pcode});
}

bool clsLedgerPosting::LedgerPosting(const QString& xDbc, const QString& TblName, int Id, bool UpdateINPMast,
                                     Connection* Cn, QString* error) const
{
    return LedgerPostingMany(xDbc, TblName, {Id}, UpdateINPMast, Cn, error);
}

// Runs a batch for a single call, so the rules are read afresh each time; callers with several
// groups keep a Batch of their own to avoid that.
bool clsLedgerPosting::LedgerPostingMany(const QString& xDbc, const QString& TblName, const QList<int>& Ids,
                                         bool UpdateINPMast, Connection* Cn, QString* error) const
{
    return Batch(entry::connOrYear(Cn), xDbc, TblName, UpdateINPMast).post(Ids, error);
}

// What a batch makes ready once: the rules, the columns they read, the
// ledger statement, the fixed accounts and the columns' places.
struct clsLedgerPosting::Batch::Ready {
    std::vector<Rule> rules;
    QStringList docColumns;
    std::optional<RowBatch> led;
    FixedAccounts fixed;
    Places at;
};

clsLedgerPosting::Batch::Batch(Connection& cn, QString xDbc, QString TblName, bool UpdateINPMast)
    : m_cn(cn), m_dbc(std::move(xDbc)), m_table(std::move(TblName)), m_updateInPMast(UpdateINPMast)
{
}

// Defined here because unique_ptr needs the complete Ready type to delete it, and the header only
// declares that type.
clsLedgerPosting::Batch::~Batch() = default;

bool clsLedgerPosting::Batch::ready(QString* error)
{
    if (m_ready)
        return true;
    if (!isName(m_table))
        return fail(error, QStringLiteral("\"%1\" is no table name.").arg(m_table));
    // Built in a local and moved into the member only when everything succeeded, so a failed
    // attempt leaves m_ready empty and the next post starts over.
    auto r = std::make_unique<Ready>();
    if (!readRules(m_dbc, &r->rules, error) || !documentColumns(m_cn, m_table, r->rules, &r->docColumns, error))
        return false;
    r->led.emplace(m_cn, QStringLiteral("gl_led"), kLedColumns);
    m_ready = std::move(r);
    return true;
}

bool clsLedgerPosting::Batch::post(const QList<int>& Ids, QString* error)
{
    if (!ready(error))
        return false;
    Connection& cn = m_cn;
    const QString& xDbc = m_dbc;
    Ready& rd = *m_ready;
    // The ledger lines go many to a statement, all written before the balances.
    auto write = [&](const QVariantList& values) { return rd.led->add(values) || fail(error, cn.errorText()); };
    // The balance moves of all the documents, added up per account and side
    // and written once at the end.
    std::map<std::pair<int, bool>, Decimal> moves;
    // Two D lines of 300 and 200 on account 7 become one move of 500. Any side other than D counts
    // as credit, the same test MoveBalance makes.
    auto move = [&](int pcode, const QString& nt, const QVariant& amount) {
        if (m_updateInPMast)
            moves[{pcode, nt.trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0}] +=
                Decimal::fromVariant(amount);
    };

    // Bounds the number of place holders in a statement: 450 ids are read as 200, 200 and 50. The
    // documents and their voucher lines use the same chunk.
    constexpr int kChunk = 200;
    for (qsizetype at = 0; at < Ids.size(); at += kChunk) {
        const QList<int> chunk = Ids.mid(at, kChunk);
        QVariantList keys;
        for (int id : chunk)
            keys << id;
        // Three ids give " IN (?, ?, ?)". The list cannot be empty, because the loop runs only
        // while ids remain.
        const QString in = QStringLiteral(" IN (") + QStringList(keys.size(), QStringLiteral("?")).join(QStringLiteral(", "))
            + QLatin1Char(')');
        Recordset doc;
        if (!doc.open(cn, SqlCond(QStringLiteral("SELECT %1 FROM %2 WHERE id%3 ORDER BY id")
                                         .arg(rd.docColumns.join(QStringLiteral(", ")), m_table, in),
                                     keys)))
            return fail(error, doc.errorText());
        // Ids without a row in the table are not missed by this loop: they simply produce no rule
        // lines.
        const int idAt = rd.at(doc, QStringLiteral("id"));
        for (; !doc.eof(); doc.moveNext()) {
            const int Id = int(ValInt(doc.text(idAt)));
            QVariant invno, docDate;
            if (!column(doc, rd.at, QStringLiteral("Invno"), &invno, error)
                || !column(doc, rd.at, QStringLiteral("date"), &docDate, error))
                return false;
            for (const Rule& r : rd.rules) {
                if (r.amount.isEmpty())
                    continue;
                const entry::FormulaResult a =
                    entry::evaluateFormula(r.amount, [&doc, &rd](const QString& name) -> std::optional<QVariant> {
                        // A name the document lacks is answered with nullopt, which keeps it apart
                        // from a column that exists but holds Null.
                        const int i = rd.at(doc, name);
                        if (i < 0)
                            return std::nullopt;
                        return doc.value(i);
                    });
                if (!a.ok)
                    return fail(error, QStringLiteral("The posting amount \"%1\" of %2: %3").arg(r.amount, xDbc, a.error));
                // Left before the accounts are looked up, so a fixed code without an account stops
                // the posting only when the rule has an amount to post.
                if (a.value.isZero())
                    continue;
                int pcode = 0, pcodec = 0;
                if (!account(cn, doc, rd.at, r.partyd, &rd.fixed, &pcode, error)
                    || !account(cn, doc, rd.at, r.partyC, &rd.fixed, &pcodec, error))
                    return false;
                QVariant billno, date, rmk, rmk1, rmk2;
                const std::pair<const QString*, QVariant*> named[] = {
                    {&r.billno, &billno}, {&r.date, &date}, {&r.rmk, &rmk}, {&r.rmk1, &rmk1}, {&r.rmk2, &rmk2}};
                for (const auto& [name, value] : named)
                    if (!name->isEmpty() && !column(doc, rd.at, *name, value, error))
                        return false;
                // A filled duedate means the document's terms in days are added to its date: 1
                // April with terms 30 falls due on 1 May. Without it the terms stay 0 and the due
                // date is the document's date.
                int terms = 0;
                if (!r.duedate.isEmpty()) {
                    QVariant t;
                    if (!column(doc, rd.at, QStringLiteral("terms"), &t, error))
                        return false;
                    terms = int(ValInt(t.toString()));
                }
                const QDate base = DateFromDb(docDate);
                // A Null bill number is stored as empty text, while an account or side the rule
                // leaves empty is stored as a typed Null. The due date counts from the document's
                // own date, even when the rule names another column for the line's date.
                if (!write({Id, invno.isNull() ? QString(QLatin1String("")) : invno.toString(), xDbc,
                            r.partyd.isEmpty() ? kNullInt : QVariant(pcode), r.partyC.isEmpty() ? kNullInt : QVariant(pcodec),
                            r.nt.isEmpty() ? kNullText : QVariant(r.nt),
                            a.value.toVariant(), billno, r.date.isEmpty() ? QVariant() : DateToDb(DateFromDb(date)),
                            DateToDb(base.isValid() ? base.addDays(terms) : QDate()), rmk, rmk1, rmk2}))
                    return false;
                // Only the partyd account moves; partyC is recorded on the line without touching
                // its balance. The reversal reads pcode, nt and amount from the line and so takes
                // back this same move.
                move(pcode, r.nt, a.value.toVariant());
            }
        }

        // Voucher lines: each as written and mirrored.
        Recordset v;
        // Selected by code and id alone, independent of the rules and of the document's table, so
        // it runs for every code.
        if (!v.open(cn, SqlCond(QStringLiteral("SELECT MastID, Invno, Date, NT, Pcode, PCodeC, Amount, Rmk, RMK1 "
                                               "FROM VoucherDtl WHERE DBC = ? AND MastID%1 ORDER BY MastID, Srno")
                                    .arg(in),
                                QVariantList{xDbc} + keys)))
            return fail(error, v.errorText());
        for (; !v.eof(); v.moveNext()) {
            const int Id = int(ValInt(v.text(0)));
            const QString nt = v.text(3).trimmed();
            const QString mirrored = nt.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0 ? QStringLiteral("C")
                                                                                              : QStringLiteral("D");
            const int pcode = int(ValInt(v.text(4)));
            const int pcodec = int(ValInt(v.text(5)));
            const QVariant amount = Decimal::fromVariant(v.value(6)).toVariant();
            const QVariant date = DateToDb(DateFromDb(v.value(2)));
            // A voucher line of 500 D on account 7 against account 9 is written as 7 D 500 and 9 C
            // 500, with the two accounts swapped on the second line. Both accounts move, so debits
            // and credits grow by the same amount.
            if (!write({Id, v.text(1), xDbc, pcode, pcodec, nt, amount, QVariant(), date, QVariant(), v.value(7),
                        v.value(8), QVariant()})
                || !write({Id, v.text(1), xDbc, pcodec, pcode, mirrored, amount, QVariant(), date, QVariant(),
                           v.value(7), v.value(8), QVariant()}))
                return false;
            move(pcode, nt, amount);
            move(pcodec, mirrored, amount);
        }
    }
    // Sends the rows the batch still holds. Left out, the balances would move for lines that never
    // reached gl_led.
    if (!rd.led->flush())
        return fail(error, cn.errorText());
    // The map is sorted by account, with credit before debit, so the pmast rows are updated in one
    // fixed order whatever the order of the documents.
    for (const auto& [key, amount] : moves)
        if (!MoveBalance(cn, key.first, key.second ? QStringLiteral("D") : QStringLiteral("C"), amount.toVariant()))
            return fail(error, cn.errorText());
    return true;
}

bool clsLedgerPosting::JPost(const SqlCond& Fltr, QString* error, Connection* Cn) const
{
    return balances(entry::connOrYear(Cn), Fltr, 1, error);
}

// Reads the amounts from gl_led itself, so it must run before the lines are deleted or rewritten.
bool clsLedgerPosting::ReversePost(const SqlCond& Fltr, QString* error, Connection* Cn) const
{
    return balances(entry::connOrYear(Cn), Fltr, -1, error);
}
