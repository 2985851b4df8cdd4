/*
 * Fills a database with one month of royalty passes and carting trips, then times two ways of
 * billing them: hand-written SQL and the bill run. The filled rows stay for the whole benchmark,
 * while each timed piece of work starts from a reset that deletes the bills and ledger lines,
 * blanks the marks and zeroes the balances. A piece of work returns false if a statement or a
 * count check fails, and one shared flag then stops the remaining rounds and suppresses the
 * figures. The cash pair is measured first, then the carting pair, on the same connection.
 */
#include "OlderRuns.h"

#include "billing/run/CartingRun.h"
#include "billing/run/CashBillRun.h"
#include "core/LoginState.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The range must span 31 days: fill spreads its rows over offsets 0 to 30 from kFrom. With a
// shorter month the rows at offset 30 would fall outside it, and the cash count check would fail.
const QDate kFrom(2024, 7, 1);
const QDate kTo(2024, 7, 31);
// The parties take codes 1 to 200, well below the fixed accounts that start at 100000, so the two
// ranges don't meet.
constexpr int kParties = 200;
// Bills a bill run applies together.
constexpr int kSlice = 256;

// Expects tables without passes or trips of their own: ids run from 1 to n, and bareCash later
// insists on finding exactly n passes in the range.
bool fill(Connection& cn, int n)
{
    TransactionGuard tr(cn);
    // The codes 100000 (cash) and 100001 (sales) are repeated as literals in the bare SQL and in
    // both requests, so a change here has to be made there too.
    bool ok = tr.ok()
        && cn.exec(QStringLiteral("INSERT INTO pmast (pcode, pname, actype, fixpcode, opbal, debit, credit, clbal) VALUES "
                                  "(100000, 'CASH A/C', 10, '', 0, 0, 0, 0), (100001, 'SALES', 11, '', 0, 0, 0, 0), "
                                  "(100002, 'IGST', 5, '0IGS', 0, 0, 0, 0), (100003, 'SGST', 5, '0SGS', 0, 0, 0, 0), "
                                  "(100004, 'CGST', 5, '0CGS', 0, 0, 0, 0)"))
        && cn.exec(QStringLiteral("INSERT INTO imast (icode, iname, GST_P, SGST_P, CGST_P, spsmi) VALUES (1, 'GRIT', 5, 2.5, 2.5, 'G')"))
        && cn.exec(QStringLiteral("INSERT INTO mmast (mcode, mname) VALUES (1, 'MINE')"))
        && cn.exec(QStringLiteral("INSERT INTO gl_post (dbc, amount, partyd, partyC, nt, billno, date) VALUES "
                                  "('SALE', 'Amount', 'Pcode', 'PCodeC', 'D', 'Invno', 'Date'), "
                                  "('CSAL', 'Amount', 'Pcode', 'PCodeC', 'D', 'Invno', 'Date')"));
    QSqlQuery party = cn.prepare(QStringLiteral("INSERT INTO pmast (pcode, pname, actype, invtype, opbal, debit, credit, clbal) "
                                                "VALUES (?, ?, 1, 'RT', 0, 0, 0, 0)"),
                                 &ok);
    for (int p = 1; ok && p <= kParties; ++p)
        ok = cn.run(party, {p, QStringLiteral("PARTY %1").arg(p, 4, 10, QLatin1Char('0'))});
    // Each pass belongs to the cash account 100000 and starts with an empty BILLNO, which is what
    // the marking statements look for.
    QSqlQuery pass = cn.prepare(QStringLiteral("INSERT INTO royal (Id, dbc, Date, rpno, Mcode, Pcode, Icode, TrNo, BTQty, Rate, "
                                               "amount, RMK1, Place, rateper, BILLNO) "
                                               "VALUES (?, 'ROYL', ?, ?, 1, 100000, 1, 'GJ09', ?, 600, 0, 'WALK IN', 'IDAR', 'T', '')"),
                                &ok);
    QSqlQuery trip = cn.prepare(QStringLiteral("INSERT INTO Carting (id, pcode, date, trno, place, rateper, Qty, Amount, dbc, BILLNO) "
                                               "VALUES (?, ?, ?, ?, 'SITE', 'Ton', ?, ?, 'CART', '')"),
                                &ok);
    // Trips go round the parties by 1 + i % 200, so i = 1 goes to party 2 and i = 200 is the first
    // trip of party 1. Only from n = 200 on does every party have a trip.
    for (int i = 1; ok && i <= n; ++i) {
        // Builds the weight as text with three decimals: i = 25 gives 10 + 5 and 025, so "15.025".
        // The zero padding matters, as without it 25 would read as .25.
        const QString qty = QStringLiteral("%1.%2").arg(10 + i % 20).arg(i % 1000, 3, 10, QLatin1Char('0'));
        ok = cn.run(pass, {i, kFrom.addDays(i % 31), QString::number(i), qty})
            && cn.run(trip, {i, 1 + i % kParties, kFrom.addDays(i % 31), QStringLiteral("GJ%1").arg(i % 7), qty,
                             QStringLiteral("%1").arg(1000 + i % 500)});
    }
    pass.finish();
    trip.finish();
    return ok && tr.commit();
}

// Puts the database back to its state after fill. The marks must be blanked along with the bills,
// or the next work would find its passes and trips already billed; clbal can go to 0 because fill
// sets each opbal to 0.
bool reset(Connection& cn)
{
    return cn.exec(QStringLiteral("DELETE FROM iled")) && cn.exec(QStringLiteral("DELETE FROM Sale WHERE dbc = 'SALE'"))
        && cn.exec(QStringLiteral("DELETE FROM ciled")) && cn.exec(QStringLiteral("DELETE FROM CSAL"))
        && cn.exec(QStringLiteral("DELETE FROM gl_led")) && cn.exec(QStringLiteral("UPDATE royal SET BILLNO = ''"))
        && cn.exec(QStringLiteral("UPDATE Carting SET BILLNO = ''"))
        && cn.exec(QStringLiteral("UPDATE pmast SET debit = 0, credit = 0, clbal = 0"));
}

// The bare writes of one bill: its header, its lines, the marks, one ledger
// line and the balance of the billed account.
struct Bare {
    // Prepared once per piece of work and run again for each bill, so the preparing is part of the
    // measured time but isn't paid per bill.
    QSqlQuery head, line, mark, led, balance;
};

// Returns true only if every write succeeded, exactly n passes were found and the commit went
// through.
bool bareCash(Connection& cn, int n)
{
    TransactionGuard tr(cn);
    bool ok = tr.ok();
    Bare b;
    // The header's columns as the run writes them, its figures fixed.
    QStringList cols = {QStringLiteral("Id"), QStringLiteral("Invno"), QStringLiteral("Date"), QStringLiteral("Chlno")};
    // Holds the values for the columns after the first four, in the same order. Each name added to
    // cols from here on needs one value added here, or the placeholders and bound values no longer
    // match.
    QVariantList fixed;
    const char* figures[] = {"BillBookNo", "bamt", "RGST_P", "RGST_A", "DMF_P", "DMF_A", "dis_p", "dis_a", "Exc_P",
                             "EXC_A", "Frt_A", "VatOn", "IGST_A", "SGst_A", "CGst_A", "Amount", "Round", "Type",
                             "Pcode", "PCodeC", "Terms", "SmsYn", "CashBill"};
    for (const char* c : figures) {
        cols << QLatin1String(c);
        fixed << 1;
    }
    // This n hides the parameter only inside the loop; the count check at the end uses the
    // parameter again. The loop adds 25 columns, vaton1 to avata5.
    for (int n = 1; n <= 5; ++n)
        for (const char* stem : {"vaton", "vatp", "vata", "avatp", "avata"}) {
            cols << QLatin1String(stem) + QString::number(n);
            fixed << 0;
        }
    for (const char* c : {"invtype", "TrNo", "Ent", "NT", "Rmk", "RMK1", "Rmk2"}) {
        cols << QLatin1String(c);
        fixed << QStringLiteral("T");
    }
    cols << QStringLiteral("FDate") << QStringLiteral("tDate");
    fixed << kFrom << kTo;
    cols << QStringLiteral("dbc");
    fixed << QStringLiteral("SALE");
    // Makes one placeholder per column name: 4 values that change per bill and 58 fixed ones, 62
    // in all.
    b.head = cn.prepare(QStringLiteral("INSERT INTO Sale (%1) VALUES (%2)")
                            .arg(cols.join(QStringLiteral(", ")), QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                        &ok);
    b.line = cn.prepare(QStringLiteral("INSERT INTO iled (MastId, Invno, Date, srno, Pcode, Icode, STATNO, Qty, Rate1, Rate, "
                                       "Iamt, Tax_P, Tax1_P, Tax2_P, dbc, IO) VALUES (?, ?, ?, 1, 100000, 1, ?, ?, 600, "
                                       "521.429, 6517.86, 2.5, 2.5, 0, 'SALE', 'O')"),
                        &ok);
    // The condition on BILLNO leaves a pass that already carries a number untouched.
    b.mark = cn.prepare(QStringLiteral("UPDATE royal SET BILLNO = ? WHERE Id = ? AND COALESCE(BILLNO, '') = ''"), &ok);
    b.led = cn.prepare(QStringLiteral("INSERT INTO gl_led (mastid, invno, dbc, pcode, pcodec, nt, amount, billno, date) "
                                      "VALUES (?, ?, 'SALE', 100000, 100001, 'D', 7500, ?, ?)"),
                       &ok);
    // The cash account's balance moved once per slice of bills, as the run
    // moves it (a move per bill makes PostgreSQL walk the row's versions of
    // the transaction again each time).
    b.balance = cn.prepare(QStringLiteral("UPDATE pmast SET debit = debit + ?, clbal = opbal + debit + ? - credit "
                                          "WHERE pcode = 100000"),
                           &ok);
    QSqlQuery sel = cn.prepare(QStringLiteral("SELECT Id, Date, rpno, BTQty FROM royal WHERE dbc = 'ROYL' AND Date BETWEEN ? AND ? "
                                              "AND Pcode = 100000 ORDER BY Date, rpno, Id"),
                               &ok);
    ok = ok && cn.run(sel, {kFrom, kTo});
    // The passes are read to the end before any write, because the loop below updates royal, the
    // table this query reads.
    std::vector<QVariantList> passes;
    while (ok && sel.next())
        passes.push_back({sel.value(0), sel.value(1), sel.value(2), sel.value(3)});
    sel.finish();
    // On an empty Sale table MAX gives NULL, which toInt turns into 0, so the first bill gets Id
    // 1. Rows of another dbc survive the reset, and the new ids then continue above them.
    int id = cn.scalar(QStringLiteral("SELECT MAX(Id) FROM Sale")).toInt();
    int serial = 0;
    for (const QVariantList& p : passes) {
        ++id;
        // Five digits are a minimum width: serial 1 gives C00001/24-25, serial 100000 gives
        // C100000/24-25.
        const QString number = QStringLiteral("C%1/24-25").arg(++serial, 5, 10, QLatin1Char('0'));
        ok = ok && cn.run(b.head, QVariantList{id, number, p[1], p[2]} + fixed) && cn.run(b.line, {id, number, p[1], p[2], p[3]})
            && cn.run(b.mark, {number, p[0]}) && cn.run(b.led, {id, number, number, p[1]});
        // The second condition catches the last, partly filled slice. With 1000 passes the balance
        // moves after 256, 512 and 768 bills, then after bill 1000 for the remaining 1000 % 256 =
        // 232, by 7500 * 232 = 1740000.
        if (serial % kSlice == 0 || serial == int(passes.size())) {
            const int billed = serial % kSlice == 0 ? kSlice : serial % kSlice;
            ok = ok && cn.run(b.balance, {7500 * billed, 7500 * billed});
        }
    }
    return ok && int(passes.size()) == n && tr.commit();
}

// Writes one bill for each party code from 1 to 200, whether or not it has trips. Header and
// ledger amounts are a fixed 1000, not the sum of the trips.
bool bareCarting(Connection& cn)
{
    TransactionGuard tr(cn);
    bool ok = tr.ok();
    Bare b;
    b.head = cn.prepare(QStringLiteral("INSERT INTO CSAL (Id, Invno, dbc, invtype, Date, Pcode, PCodeC, FDate, tDate, Ent, "
                                       "bamt, Round, Amount) VALUES (?, ?, 'CSAL', 'R', ?, ?, 100001, ?, ?, 'C', ?, 0, ?)"),
                        &ok);
    b.line = cn.prepare(QStringLiteral("INSERT INTO ciled (MastId, Invno, Date, Pcode, TrNo, Site, Trip, Qty, rateper, Rate, "
                                       "Iamt, dbc) VALUES (?, ?, ?, ?, ?, 'SITE', ?, ?, 'Ton', ?, ?, 'CSAL')"),
                        &ok);
    b.mark = cn.prepare(QStringLiteral("UPDATE Carting SET BILLNO = ? WHERE id = ? AND COALESCE(BILLNO, '') = ''"), &ok);
    b.led = cn.prepare(QStringLiteral("INSERT INTO gl_led (mastid, invno, dbc, pcode, pcodec, nt, amount, billno, date) "
                                      "VALUES (?, ?, 'CSAL', ?, 100001, 'D', ?, ?, ?)"),
                       &ok);
    // The amount is bound twice because the right-hand sides of an UPDATE see the row's old
    // values: clbal has to add it to the old debit itself.
    b.balance = cn.prepare(QStringLiteral("UPDATE pmast SET debit = debit + ?, clbal = opbal + debit + ? - credit WHERE pcode = ?"),
                           &ok);
    // Sorting by TrNo first keeps a truck's trips together, which the loop below needs to write a
    // single line per truck.
    QSqlQuery sel = cn.prepare(QStringLiteral("SELECT id, TrNo, Qty, Amount FROM Carting WHERE pcode = ? AND Date BETWEEN ? AND ? "
                                              "AND dbc = 'CART' AND COALESCE(BILLNO, '') = '' ORDER BY TrNo, Place, rateper, Date, id"),
                               &ok);
    for (int p = 1; ok && p <= kParties; ++p) {
        ok = cn.run(sel, {p, kFrom, kTo});
        // Collected before the writes, since marking changes BILLNO, the very column the query
        // filters on.
        std::vector<QVariantList> trips;
        while (ok && sel.next())
            trips.push_back({sel.value(0), sel.value(1), sel.value(2), sel.value(3)});
        const QString number = QStringLiteral("R%1").arg(p, 5, 10, QLatin1Char('0'));
        // The party code doubles as the bill's Id. That works because reset empties CSAL
        // completely.
        ok = ok && cn.run(b.head, {p, number, kTo, p, kFrom, kTo, 1000, 1000});
        QString truck;
        for (const QVariantList& t : trips) {
            // A new truck number opens a bill line carrying the quantity and amount of that
            // truck's first trip; its later trips are only marked. Party 2 with trips 1, 201 and
            // 401 has trucks GJ1, GJ5 and GJ2, so three lines.
            if (t[1].toString() != truck) {
                truck = t[1].toString();
                ok = ok && cn.run(b.line, {p, number, kTo, p, truck, 1, t[2], 100, t[3]});
            }
            ok = ok && cn.run(b.mark, {number, t[0]});
        }
        ok = ok && cn.run(b.led, {p, number, p, 1000, number, kTo}) && cn.run(b.balance, {1000, 1000, p});
    }
    sel.finish();
    return ok && tr.commit();
}

// Listing the passes counts towards the measured time, as the SELECT does in bareCash. A failed
// listing still lets the generation go ahead, but the result is false.
bool cashRun(Connection& cn, int n)
{
    billrun::CashBillRequest rq;
    rq.cashAccount = 100000;
    rq.salesAccount = 100001;
    rq.taxTypeName = QStringLiteral("GST 5%");
    rq.from = kFrom;
    rq.to = kTo;
    rq.yearLabel = QStringLiteral("24-25");
    rq.royaltyPerTon = Decimal(50);
    bool ok = false;
    for (const billrun::CashPass& p : billrun::CashPasses(cn, 100000, kFrom, kTo, &ok))
        rq.passes.push_back({p.id, p.weight, p.rate});
    const billrun::Result r = billrun::GenerateCashBills(cn, rq);
    if (!r.ok)
        std::fprintf(stderr, "cash run failed: %s %s\n", qPrintable(r.refusal.message), qPrintable(cn.errorText()));
    // Fewer or more bills than passes counts as a failure, so a run that skipped some can't pass
    // for a fast one.
    return ok && r.ok && int(r.bills.size()) == n;
}

bool cartingRun(Connection& cn)
{
    billrun::CartingRequest rq;
    rq.from = kFrom;
    rq.to = kTo;
    rq.billDate = kTo;
    rq.salesAccount = 100001;
    bool ok = false;
    for (const billrun::CartingParty& p : billrun::CartingParties(cn, kFrom, kTo, QString(), &ok))
        rq.parties.push_back({p.pcode, p.name, p.tinNo});
    const billrun::Result r = billrun::GenerateCartingBills(cn, rq);
    if (!r.ok)
        std::fprintf(stderr, "carting run failed: %s %s\n", qPrintable(r.refusal.message), qPrintable(cn.errorText()));
    // Needs a bill for every party, the same number of headers that bareCarting writes.
    return ok && r.ok && int(r.bills.size()) == kParties;
}

// The bare SQL and the run, one after the other in each of a few rounds:
// their best times, and the ratio of each round's pair (both met the same
// load) as its least and its median.
struct Paired {
    // The huge starting times let the first round's figures win the min; they remain only if no
    // round ran, and then the caller prints nothing.
    double bareMs = 1e300, runMs = 1e300, leastRatio = 0, medianRatio = 0;
};

// Clears ok on the first failure and leaves it alone otherwise. If it arrives false, no round
// runs.
Paired paired(Connection& cn, const std::function<bool()>& bareWork, const std::function<bool()>& runWork, bool* ok)
{
    constexpr int kRounds = 5;
    Paired p;
    std::vector<double> ratios;
    // The reset runs before the clock starts, so deleting the previous bills isn't measured. Times
    // are in milliseconds, from nanoseconds.
    auto timed = [&](const std::function<bool()>& work) {
        *ok = *ok && reset(cn);
        QElapsedTimer t;
        t.start();
        *ok = *ok && work();
        return t.nsecsElapsed() / 1e6;
    };
    for (int round = 0; round < kRounds && *ok; ++round) {
        const double bareMs = timed(bareWork);
        const double runMs = timed(runWork);
        p.bareMs = std::min(p.bareMs, bareMs);
        p.runMs = std::min(p.runMs, runMs);
        ratios.push_back(runMs / bareMs);
    }
    std::sort(ratios.begin(), ratios.end());
    if (!ratios.empty()) {
        p.leastRatio = ratios.front();
        // With five rounds the index is 5 / 2 = 2, the third of the sorted ratios.
        p.medianRatio = ratios[ratios.size() / 2];
    }
    return p;
}

} // namespace

bool benchOlderRuns(const QString& label, const ConnectionParams& params, int n)
{
    auto cn = std::make_shared<Connection>();
    if (!cn->open(params))
        return false;
    // Both login-state connections point to this one for the length of the runs and are cleared
    // before either return below. The local cn keeps the connection alive, so its error text can
    // still be read afterwards.
    ls().CnMain = cn;
    ls().CnYear = cn;
    bool ok = fill(*cn, n);
    const Paired cash = paired(*cn, [&] { return bareCash(*cn, n); }, [&] { return cashRun(*cn, n); }, &ok);
    // The first reset in here also removes the bills left by the last cash run.
    const Paired cart = paired(*cn, [&] { return bareCarting(*cn); }, [&] { return cartingRun(*cn); }, &ok);
    ls().CnMain.reset();
    ls().CnYear.reset();
    if (!ok) {
        std::fprintf(stderr, "%s: the older runs failed: %s\n", qPrintable(label), qPrintable(cn->errorText()));
        return false;
    }
    std::printf("%-10s passes and trips %7d (carting: %d parties)\n", qPrintable(label), n, kParties);
    std::printf("  cash bills, bare SQL        %10.1f ms\n", cash.bareMs);
    // The first ratio divides the two best times, which may come from different rounds; least and
    // median come from the pairs within a round.
    std::printf("  cash bill run               %10.1f ms   ratio %.2f (rounds: least %.2f, median %.2f)\n", cash.runMs,
                cash.runMs / cash.bareMs, cash.leastRatio, cash.medianRatio);
    std::printf("  carting bills, bare SQL     %10.1f ms\n", cart.bareMs);
    std::printf("  carting bill run            %10.1f ms   ratio %.2f (rounds: least %.2f, median %.2f)\n", cart.runMs,
                cart.runMs / cart.bareMs, cart.leastRatio, cart.medianRatio);
    std::fflush(stdout);
    return true;
}
