#include "PassBillNumbers.h"

#include "Connection.h"
#include "older/OlderPasses.h"
#include "older/OlderSales.h"

#include <QHash>
#include <map>

namespace olderbills {

namespace {

struct Cover {
    QString billNo;
    bool single = false; // written for this one pass
};

// The passes a bill covers, with the number they should carry.
bool coverOf(Connection& cn, const older::OlderSale& bill, QHash<int, Cover>& covers, QHash<int, QString>& current)
{
    older::PassFilter f;
    f.pcode = bill.pcode;
    const bool single = !bill.chlno.trimmed().isEmpty();
    if (single) {
        f.from = f.to = bill.date;
    } else {
        if (!bill.fDate.isValid() || !bill.tDate.isValid())
            return true; // no period: covers nothing
        f.from = bill.fDate;
        f.to = bill.tDate;
        f.place = bill.place;
        f.cashCode = bill.cashCode;
    }
    QList<older::Pass> passes;
    if (!older::passes(cn, f, &passes))
        return false;
    for (const older::Pass& p : passes) {
        if (single && p.rpno.trimmed() != bill.chlno.trimmed())
            continue;
        current.insert(p.id, p.billNo);
        Cover& c = covers[p.id];
        if (c.single && !single)
            continue;
        // Bills come in number order: a later one of the same kind wins.
        c = {bill.invno.trimmed(), single};
    }
    return true;
}

// billedOnly: a pass without a number keeps none, and a pass no bill covers
// keeps the number it has.
ReProcessResult reStamp(Connection& cn, const QDate& from, const QDate& to, bool billedOnly)
{
    ReProcessResult r;
    auto failed = [&] {
        r.error = cn.errorText();
        return r;
    };
    TransactionGuard tr(cn);
    if (!tr.ok())
        return failed();
    // Every pass of the period starts uncovered.
    older::PassFilter period;
    period.from = from;
    period.to = to;
    QList<older::Pass> passes;
    if (!older::passes(cn, period, &passes))
        return failed();
    QHash<int, QString> current;
    QHash<int, Cover> covers;
    for (const older::Pass& p : passes) {
        current.insert(p.id, p.billNo);
        covers.insert(p.id, Cover());
    }
    QList<older::OlderSale> bills;
    if (!older::olderSales(cn, QStringLiteral("SALE"), from, to, &bills))
        return failed();
    for (const older::OlderSale& b : bills)
        if (b.pcode != 0 && !coverOf(cn, b, covers, current))
            return failed();
    // Written in pass order, only where the number changes.
    const std::map<int, Cover> ordered(covers.keyValueBegin(), covers.keyValueEnd());
    for (const auto& [id, cover] : ordered) {
        const QString now = current.value(id);
        if (now == cover.billNo || (billedOnly && (now.trimmed().isEmpty() || cover.billNo.isEmpty())))
            continue;
        if (!older::stampBillNo(cn, id, cover.billNo))
            return failed();
        ++r.passesChanged;
    }
    if (!tr.commit())
        return failed();
    r.ok = true;
    return r;
}

} // namespace

ReProcessResult ReProcessPassBills(Connection& cn, const QDate& from, const QDate& to)
{
    return reStamp(cn, from, to, false);
}

ReProcessResult ReStampBilledPasses(Connection& cn, const QDate& from, const QDate& to)
{
    return reStamp(cn, from, to, true);
}

} // namespace olderbills
