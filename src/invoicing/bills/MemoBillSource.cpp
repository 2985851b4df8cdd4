/*
 * Reads memo bills from the Wsal table in two steps: ids and numbers for a period, then one whole
 * memo by its id. The whole read runs its queries in turn on one connection and builds the record
 * from the header outwards: party, sale type name, material lines, terms. A query that fails ends
 * the read without a record, so the caller gets a full memo or nothing.
 */
#include "MemoBillSource.h"

#include "core/older/OlderMasters.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace invoices {

QList<BillEntry> memoBillList(Connection& cn, const QDate& from, const QDate& to, QString* error)
{
    QList<BillEntry> out;
    bool ok = false;
    // Id breaks ties, so memos with equal numbers keep the same order from one read to the next.
    QSqlQuery q = cn.query(QStringLiteral("SELECT Id, invno FROM Wsal WHERE dbc = 'WSAL' AND Date BETWEEN ? AND ? "
                                          "ORDER BY ")
                               + cn.dialect().numberOrder(QStringLiteral("invno")) + QStringLiteral(", Id"),
                           {from, to}, &ok);
    if (!ok && error)
        *error = cn.errorText();
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

std::optional<MemoRecord> readMemoBill(Connection& cn, int id, QString* error)
{
    const auto failed = [&]() -> std::optional<MemoRecord> {
        if (error)
            *error = cn.errorText();
        return std::nullopt;
    };
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT invno, invtype, Rmk, RMK1, Rmk2, BillBookNo, Date, FDate, tDate, TrNo, "
                                          "Chlno, Type, bamt, St_a, AST_P, ast_a, Oth_D, oth_a, Round, Amount, Pcode "
                                          "FROM Wsal WHERE dbc = 'WSAL' AND Id = ?"),
                           {id}, &ok);
    if (!ok)
        return failed();
    // A missing row is not an error: the result is empty and *error stays as it was.
    if (!q.next())
        return std::nullopt;
    // Both helpers read the current row of q by position, so the numbers below must follow the
    // SELECT list, from invno at 0 to Pcode at 20.
    const auto t = [&q](int i) { return q.value(i).toString(); };
    const auto d = [&q](int i) { return Decimal::fromVariant(q.value(i)); };
    MemoRecord m;
    m.invoiceNo = t(0);
    m.invType = t(1);
    m.rmk = t(2);
    m.rmk1 = t(3);
    m.rmk2 = t(4);
    m.bookNo = t(5);
    m.date = DateFromDb(q.value(6));
    m.fromDate = DateFromDb(q.value(7));
    m.toDate = DateFromDb(q.value(8));
    m.truckNo = t(9);
    m.passNo = t(10);
    const int type = q.value(11).toInt();
    m.bamt = d(12);
    m.vatAmt = d(13);
    m.addVatP = d(14);
    m.addVatAmt = d(15);
    m.otherDesc = t(16);
    m.otherAmt = d(17);
    m.roundOff = d(18);
    m.amount = d(19);
    const int pcode = q.value(20).toInt();
    // The header's values are copied by now; t and d must not be used after this.
    q.finish();
    // The party, the sale type, the lines and the terms as printed: a memo
    // whose any of them could not be read is not printed without it.
    const std::optional<older::Party> p = older::party(cn, pcode, &ok);
    if (!ok)
        return failed();
    // A code without a party is no failure: m.party keeps its default. The values go in by
    // position, with the seventh left empty.
    if (p)
        m.party = MemoParty{p->name, p->add1, p->add2, p->add3, p->ctName, p->tinNo, QString(), p->tinDate,
                            p->acType == older::CashAccount};
    QSqlQuery tn = cn.query(QStringLiteral("SELECT tname FROM type WHERE type = ?"), {type}, &ok);
    if (!ok)
        return failed();
    if (tn.next())
        m.taxTypeName = tn.value(0).toString();
    // The LEFT JOIN keeps a line whose material is not in imast; its item and unit are then empty.
    QSqlQuery l = cn.query(QStringLiteral("SELECT l.Site, l.Qty, l.rateper, l.Rate, l.Iamt, i.iname, i.Unit FROM iled l "
                                          "LEFT JOIN imast i ON i.icode = l.Icode WHERE l.dbc = 'WSAL' AND l.MastId = ? "
                                          "ORDER BY l.srno"),
                           {id}, &ok);
    if (!ok)
        return failed();
    while (l.next()) {
        MemoLine line;
        line.site = l.value(0).toString();
        line.qty = Decimal::fromVariant(l.value(1));
        // A null rateper leaves the field at its default instead of setting an empty text.
        if (!l.value(2).isNull())
            line.ratePer = l.value(2).toString();
        line.rate = Decimal::fromVariant(l.value(3));
        line.amount = Decimal::fromVariant(l.value(4));
        line.item = l.value(5).toString();
        line.unit = l.value(6).toString();
        m.lines.push_back(line);
    }
    QSqlQuery terms = cn.query(QStringLiteral("SELECT Term FROM termss"), {}, &ok);
    if (!ok)
        return failed();
    while (terms.next())
        m.terms << terms.value(0).toString();
    return m;
}

} // namespace invoices
