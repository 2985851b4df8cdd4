/*
 * Loads the figures of the F2, Form J and Form H returns from the royal table, whose rows are told
 * apart by dbc and by lying before or in the period. The SQL is put together from pieces with
 * positional placeholders, so values must be bound in the order the finished text names them, and
 * columns are read by their place in the select list. F2 and Form J share rowsUpTo for the
 * movements, passEnd for the first and last passes and oneRow to run the statement; Form H reads
 * one row per mine and adds them up. Opening stock is the masters' stock plus the net movement
 * before the period.
 */
#include "ReturnFigures.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

#include <QSqlQuery>

namespace statutory {

namespace {

Decimal dec(const QSqlQuery& q, int i) { return Decimal::fromVariant(q.value(i)); }
qint64 whole(const QSqlQuery& q, int i) { return q.value(i).toLongLong(); }

// Runs a query that yields one row into `read`; false with the error when
// it failed.
template <class Read>
bool oneRow(Connection& cn, const QString& sql, const QVariantList& values, Read read, QString* error)
{
    bool ok = false;
    QSqlQuery q = cn.query(sql, values, &ok);
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    // A query without a row is no error: the figures stay as the caller reset them.
    if (q.next())
        read(q);
    return true;
}

// The royal rows of the codes up to the period's end, each with its pass
// number's value (pn) and whether it lies in the period (inp 1) or before
// it (0).
QString rowsUpTo(Connection& cn, const QString& codeColumn, int codes, const QString& more = {})
{
    // One placeholder per code. The values are bound as the period's start, then the codes, then
    // the period's end, because the CASE stands before the WHERE.
    QStringList marks;
    for (int i = 0; i < codes; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("(SELECT dbc, ChlnType, tqty, rpno, chlno, LessStock, COALESCE(%1, 0) AS pn, "
                          "CASE WHEN Date < ? THEN 0 ELSE 1 END AS inp FROM royal WHERE %2 IN (%3) AND Date <= ?%4) r")
        .arg(cn.dialect().numCast(QStringLiteral("rpno")), codeColumn, marks.join(QLatin1Char(',')), more);
}

// The pass number (as stored) of the first or last pass by its number's
// value among the rows of the condition in the period.
QString passEnd(Connection& cn, const QString& codeColumn, const QString& cond, bool last)
{
    // The subquery reads royal itself, where the alias pn of rowsUpTo does not exist, so a
    // condition that needs the number carries %1 for this expression. It binds code, start and
    // end, and gives null when no pass fits.
    const QString pn = cn.dialect().numCast(QStringLiteral("rpno"));
    return QStringLiteral("(SELECT rpno FROM royal WHERE %1 = ? AND Date BETWEEN ? AND ? AND %2 ORDER BY %3%4)")
        .arg(codeColumn, cond.contains(QLatin1String("%1")) ? cond.arg(pn) : cond,
             cn.dialect().valueOrder(QStringLiteral("rpno"), last), cn.dialect().limit(1));
}

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

bool loadF2(Connection& cn, const older::Party& plant, const Period& p, F2Figures* out, QString* error)
{
    *out = F2Figures();
    // What each kind of row adds to the stock, before or in the period.
    const QString passProd = QStringLiteral("r.dbc = 'PROD' AND r.pn <> 0");
    // Production without a pass number counts here only if it has a challan number; a row with
    // neither enters no figure.
    const QString chlProd = QStringLiteral("r.dbc = 'PROD' AND r.pn = 0 AND COALESCE(r.chlno, '') <> ''");
    const QString online = QStringLiteral("r.dbc = 'ROYL' AND r.ChlnType = 'O' AND r.pn <> 0");
    const QString manual = QStringLiteral("r.dbc = 'ROYL' AND r.ChlnType = 'M' AND r.pn <> 0");
    const QString waste = QStringLiteral("r.dbc = 'WEST' AND r.pn <> 0");
    // The period test is put in front without brackets, which holds because these conditions join
    // their parts with AND only. A condition with OR would need brackets of its own, as in the
    // opening sum below.
    const auto inPeriod = [](const QString& c) { return QStringLiteral("r.inp = 1 AND ") + c; };
    const auto sum = [&](const QString& c) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN r.tqty ELSE 0 END)").arg(inPeriod(c));
    };
    const auto count = [&](const QString& c) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(inPeriod(c));
    };
    // The two-argument arg below fills in the challan type and puts %1 back in place of itself, so
    // that passEnd can still replace it with the number expression.
    const QString roylEnd = QStringLiteral("dbc = 'ROYL' AND ChlnType = '%2' AND %1 <> 0");
    // Column 0 is the net movement before the period: 200 produced and 150 sold or wasted give 50,
    // which with an Opstk of 500 opens at 550. The online pass count adds a second 1 for a row
    // whose rpno holds a comma, so rows "101" and "102,103" count as 3 passes.
    const QString sql =
        QStringLiteral("SELECT SUM(CASE WHEN r.inp = 0 AND ((%1) OR (%2)) THEN r.tqty "
                       "WHEN r.inp = 0 AND ((%3) OR (%4) OR (%5)) THEN -r.tqty ELSE 0 END), ")
            .arg(passProd, chlProd, online, manual, waste) +
        QStringList{sum(passProd), sum(chlProd), count(passProd), count(chlProd), sum(online), sum(manual),
                    QStringLiteral("MIN(CASE WHEN %1 THEN r.pn END)").arg(inPeriod(online)),
                    count(online + QStringLiteral(" AND r.pn > 0")) + QStringLiteral(" + ") +
                        count(online + QStringLiteral(" AND r.pn > 0 AND r.rpno LIKE '%,%'")),
                    sum(online + QStringLiteral(" AND r.pn > 0")), count(manual + QStringLiteral(" AND r.pn > 0")),
                    sum(manual + QStringLiteral(" AND r.pn > 0")), sum(waste),
                    count(waste + QStringLiteral(" AND r.pn > 0"))}
            .join(QStringLiteral(", ")) +
        QStringLiteral(", ") + passEnd(cn, QStringLiteral("PartyCode"), roylEnd.arg(QStringLiteral("%1"), "O"), true) +
        QStringLiteral(", ") + passEnd(cn, QStringLiteral("PartyCode"), roylEnd.arg(QStringLiteral("%1"), "M"), false) +
        QStringLiteral(", ") + passEnd(cn, QStringLiteral("PartyCode"), roylEnd.arg(QStringLiteral("%1"), "M"), true) +
        QStringLiteral(", (SELECT Opstk FROM pmast WHERE pcode = ?) FROM ") + rowsUpTo(cn, QStringLiteral("PartyCode"), 1);
    // Three values for each of the three pass ends, the code for Opstk, then start, code and end
    // for rowsUpTo. A piece moved in the SQL must move here too, and in the column numbers below.
    const QVariant from = DateToDb(p.from), to = DateToDb(p.to);
    const int code = plant.pcode;
    const QVariantList values{code, from, to, code, from, to, code, from, to, code, from, code, to};
    return oneRow(
        cn, sql, values,
        [&](const QSqlQuery& q) {
            F2Figures& f = *out;
            f.opening = dec(q, 17) + dec(q, 0);
            f.prodPass = dec(q, 1);
            f.prodChallan = dec(q, 2);
            f.prodPassNos = whole(q, 3);
            f.prodChallanNos = whole(q, 4);
            f.onlineSales = dec(q, 5);
            f.manualSales = dec(q, 6);
            // MIN is null when the period has no online pass; without the test the first pass
            // would read "0" instead of being empty.
            f.onlineFirst = q.value(7).isNull() ? QString() : QString::number(whole(q, 7));
            f.onlinePassCount = whole(q, 8);
            f.onlineTons = dec(q, 9);
            f.manualPassCount = whole(q, 10);
            f.manualTons = dec(q, 11);
            f.wastage = dec(q, 12);
            f.wastagePassCount = whole(q, 13);
            f.onlineLast = text(q.value(14));
            f.manualFirst = text(q.value(15));
            f.manualLast = text(q.value(16));
        },
        error);
}

namespace {

// The Form J figures over the codes: production by its rule, outward every
// production row, difference the DROY rows (when counted); the opening
// stock the same movements before the period.
bool loadJ(Connection& cn, const QList<qint64>& codes, const QString& prodRule, bool difference,
           const Decimal& masters, const QList<qint64>& passCodes, const Period& p, FormJFigures* out,
           QString* error)
{
    *out = FormJFigures();
    const QString prod = QStringLiteral("r.dbc = 'PROD'");
    const QString diff = difference ? QStringLiteral("r.dbc = 'DROY'") : QStringLiteral("1 = 0");
    // A production row that meets the rule is added and taken off again, so it leaves the opening
    // stock as it is; one that fails the rule only lowers it. With masters of 100, an earlier
    // production row of 20 outside the rule and a DROY row of 5, the opening is 75.
    const QString move = QStringLiteral("(CASE WHEN %1 THEN r.tqty ELSE 0 END) - (CASE WHEN %2 THEN r.tqty ELSE 0 END) "
                                        "- (CASE WHEN %3 THEN r.tqty ELSE 0 END)")
                             .arg(prodRule, prod, diff);
    QString sql = QStringLiteral("SELECT SUM(CASE WHEN r.inp = 0 THEN %1 ELSE 0 END), "
                                 "SUM(CASE WHEN r.inp = 1 AND %2 THEN r.tqty ELSE 0 END), "
                                 "SUM(CASE WHEN r.inp = 1 AND %3 THEN r.tqty ELSE 0 END), "
                                 "SUM(CASE WHEN r.inp = 1 AND %4 THEN r.tqty ELSE 0 END)")
                      .arg(move, prodRule, prod, diff);
    const QVariant from = DateToDb(p.from), to = DateToDb(p.to);
    QVariantList values;
    // Only the form that counts the difference asks for a positive pass number; otherwise the
    // condition has no %1 and passEnd uses it unchanged.
    const QString passCond =
        QStringLiteral("COALESCE(rpno, '') <> '' AND dbc = 'PROD'") +
        (difference ? QStringLiteral(" AND %1 > 0") : QString());
    // First and last pass of each code follow the four sums, so the first code fills columns 4 and
    // 5 and a linked one 6 and 7. Their values come before those of rowsUpTo, as the select list
    // precedes FROM.
    for (qint64 c : passCodes) {
        for (bool last : {false, true}) {
            sql += QStringLiteral(", ") + passEnd(cn, QStringLiteral("Mcode"), passCond, last);
            values << c << from << to;
        }
    }
    sql += QStringLiteral(" FROM ") + rowsUpTo(cn, QStringLiteral("Mcode"), int(codes.size()));
    values << from;
    for (qint64 c : codes)
        values << c;
    values << to;
    return oneRow(
        cn, sql, values,
        [&](const QSqlQuery& q) {
            out->opening = masters + dec(q, 0);
            out->production = dec(q, 1);
            out->outward = dec(q, 2);
            out->difference = dec(q, 3);
            out->firstPass = text(q.value(4));
            out->lastPass = text(q.value(5));
            if (passCodes.size() > 1) {
                out->linkedFirstPass = text(q.value(6));
                out->linkedLastPass = text(q.value(7));
            }
        },
        error);
}

} // namespace

bool loadFormJ(Connection& cn, const older::Mine& quarry, const Period& p, FormJFigures* out, QString* error)
{
    const QString prodRule =
        QStringLiteral("r.dbc = 'PROD' AND r.pn > 0 AND COALESCE(r.LessStock, 0) = 0");
    return loadJ(cn, {quarry.mcode}, prodRule, true, quarry.opStk, {quarry.mcode}, p, out, error);
}

bool loadFormJLinked(Connection& cn, const older::Mine& quarry, const Period& p, FormJFigures* out, QString* error)
{
    Decimal masters = quarry.opStk;
    QList<qint64> codes{quarry.mcode};
    // A link of 0 or to the quarry itself counts as none, so its opening stock is not added twice.
    if (quarry.mcode1 != 0 && quarry.mcode1 != quarry.mcode) {
        bool ok = true;
        // A linked quarry without a master adds no stock, yet its movements are still counted;
        // only a failed read ends the load.
        if (const auto mine = older::mine(cn, quarry.mcode1, &ok))
            masters += mine->opStk;
        if (!ok) {
            if (error)
                *error = cn.errorText();
            return false;
        }
        codes << quarry.mcode1;
    }
    // The rule here is every production row and no difference is counted, so the movements before
    // the period cancel out and the opening is the masters' stock alone.
    return loadJ(cn, codes, QStringLiteral("r.dbc = 'PROD'"), false, masters, codes, p, out, error);
}

bool loadFormH(Connection& cn, const Period& p, FormHFigures* out, QString* error)
{
    *out = FormHFigures();
    // The LEFT JOIN keeps movements whose mine has no master. The last column sums all masters,
    // also those without movement, and repeats the same total on every row.
    const QString sql = QStringLiteral(
        "SELECT r.Mcode, m.mname, m.mcode, "
        "SUM(CASE WHEN r.inp = 0 THEN (CASE WHEN r.dbc = 'PROD' THEN r.tqty ELSE 0 END) "
        "- (CASE WHEN r.dbc IN ('ROYL', 'DROY') THEN r.tqty ELSE 0 END) ELSE 0 END), "
        "SUM(CASE WHEN r.inp = 1 AND r.dbc = 'PROD' THEN r.tqty ELSE 0 END), "
        "SUM(CASE WHEN r.inp = 1 AND r.dbc = 'ROYL' THEN r.tqty ELSE 0 END), "
        "SUM(CASE WHEN r.inp = 1 AND r.dbc = 'DROY' THEN r.tqty ELSE 0 END), "
        "SUM(CASE WHEN r.inp = 1 AND r.dbc = 'PROD' THEN 1 ELSE 0 END), "
        "SUM(CASE WHEN r.inp = 1 AND r.dbc = 'ROYL' THEN 1 ELSE 0 END), "
        "(SELECT SUM(opstk) FROM mmast) "
        "FROM (SELECT Mcode, dbc, tqty, CASE WHEN Date < ? THEN 0 ELSE 1 END AS inp FROM royal "
        "WHERE dbc IN ('PROD', 'ROYL', 'DROY') AND Date <= ?) r LEFT JOIN mmast m ON m.mcode = r.Mcode "
        "GROUP BY r.Mcode, m.mname, m.mcode ORDER BY r.Mcode") + cn.dialect().nullsFirst();
    bool ok = false;
    QSqlQuery q = cn.query(sql, {DateToDb(p.from), DateToDb(p.to)}, &ok);
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    bool first = true;
    while (q.next()) {
        // The total is taken once and each mine's own movement added to it: masters of 500 with
        // movements of 40 and -10 open at 530.
        if (first)
            out->opening = dec(q, 9);
        first = false;
        out->opening += dec(q, 3);
        out->production += dec(q, 4);
        out->outward += dec(q, 5);
        out->difference += dec(q, 6);
        // A mine without a master still counts in the sums and may be listed as a producer, but
        // has no name for the heading. A mine with only DROY rows in the period, or only earlier
        // rows, is not in the heading either.
        const bool known = !q.value(2).isNull();
        if (known && (whole(q, 7) > 0 || whole(q, 8) > 0))
            out->headingMines << text(q.value(1));
        if (whole(q, 7) > 0)
            out->producers.append({whole(q, 0), text(q.value(1)), dec(q, 4)});
    }
    // A grouped query over no rows returns none, so the total in its last column is not there to
    // read.
    if (first) { // no movement at all: the masters' opening stock alone
        const QVariant opening = cn.scalar(QStringLiteral("SELECT SUM(opstk) FROM mmast"), {}, &ok);
        if (!ok) {
            if (error)
                *error = cn.errorText();
            return false;
        }
        out->opening = Decimal::fromVariant(opening);
    }
    return true;
}

} // namespace statutory
