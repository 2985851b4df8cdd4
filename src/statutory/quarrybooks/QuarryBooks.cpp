/*
 * Describes the two quarry registers to the report framework and reads the summary shown beside
 * the second. A build function turns the names chosen in the filters into codes, reads the passes
 * of the period from royal, writes one detail row for each and adds a total row when there was at
 * least one. The inward register and its summary take their condition from avakRows, so both
 * select passes by the same rules. A failed read ends in false, with the connection's error text
 * handed to the caller.
 */
#include "QuarryBooks.h"

#include "core/LoginState.h"
#include "core/older/OlderMasters.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"
#include "reports/framework/ReportTable.h"

#include <QLocale>
#include <QSqlQuery>

namespace statutory {

using namespace reports;

namespace {

const QColor kTotalBlue(0, 0, 255);

// The mine of the box's text; code 0 when no mine has that name.
// The code of the quarry named; 0 when none is named or found, nothing when
// it could not be read (the connection tells why).
std::optional<int> mineCode(Connection& cn, const QString& text)
{
    // No name is not an error: the code is 0 and the master is not read.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const auto m = older::mineNamed(cn, text, &ok);
    // ok parts a failed read, which gives nothing, from a name the master does not have, which
    // gives 0. Callers must test the optional itself and not its value, since 0 is a valid answer.
    if (!ok)
        return std::nullopt;
    return m ? m->mcode : 0;
}

// Returns false in every case, so a caller can report and leave in one statement. Call it directly
// after the failed read, as it takes the text the connection holds at that moment.
bool readFailed(Connection& cn, QString* error)
{
    if (error)
        *error = cn.errorText();
    return false;
}

// The quarries by name (an unnamed one first), else in the order of their codes.
FilterDef quarryFilter(const QString& label, bool byName)
{
    FilterDef f;
    f.name = QStringLiteral("cmbMcode");
    f.label = label;
    f.emptyNote = QStringLiteral("Empty Quarry Name not Allowed !!!");
    f.emptyNoteTitle = QStringLiteral("Enter Quarry Name");
    // byName is captured by value because the list is filled after this function has returned.
    // Ordered by name, mcode settles the order of quarries with equal names.
    f.fill = [byName](const FillScope& s) {
        return SqlCond(QStringLiteral("SELECT mname FROM mmast ORDER BY ")
                       + (byName ? s.dialect().textOrder(QStringLiteral("mname")) + QStringLiteral(", mcode")
                                 : QStringLiteral("mcode")));
    };
    f.firstChosenOnOpening = true;
    return f;
}

} // namespace

// Passes come in books of a hundred numbered from 1. Taking 1 off before dividing keeps the last
// pass in its book: 100 gives 99 / 100 + 1 = 1, 101 gives 2 and 250 gives 3. Zero and negative
// numbers give 0, no book.
qint64 passBook(qint64 passNo) { return passNo <= 0 ? 0 : (passNo - 1) / 100 + 1; }

ReportDescription formG2Description(bool supervisorMode)
{
    ReportDescription d;
    d.key = QStringLiteral("rptFormHPatrak");
    d.caption = QStringLiteral("frmn");
    d.columns = {{QStringLiteral("Sr.\nNo."), 705, GridAlign::RightCentre},
                 {QStringLiteral("Date"), 1305, GridAlign::LeftCentre},
                 {QStringLiteral("From\nChallan No"), 1215, GridAlign::RightCentre},
                 {QStringLiteral("To \nChallan No"), 1185, GridAlign::RightCentre},
                 {QStringLiteral("Material "), 1935, GridAlign::General},
                 {QStringLiteral("Pass/\nTon"), 1185, GridAlign::RightCentre},
                 {QStringLiteral("Total\nPass"), 660, GridAlign::RightCentre},
                 {QStringLiteral("Inword\nQuantity"), 1200, GridAlign::RightCentre}};
    // Outside supervisor mode three untitled columns follow the eight named ones, making 11; the
    // detail rows fill only the first eight.
    if (!supervisorMode)
        for (int i = 0; i < 3; ++i)
            d.columns.append({QString(), 960, GridAlign::RightCentre});
    FilterDef f = quarryFilter(QStringLiteral("Quarry"), false);
    f.textColour = QColor(0, 0, 192);
    d.filters = {f};
    d.internetCheck = false;
    d.sizeColumns = false;
    d.headingLabels = true;
    d.openingHead = QStringLiteral("Form-G2");
    // The second heading line says what the register is until a run names
    // the quarry and the month.
    d.openingName = QStringLiteral("Material Outward for the Month");
    d.nameFontFamily = QStringLiteral("Times New Roman");
    d.nameFontSize = 12;
    d.nameAlignment = Qt::AlignCenter;
    // The month is taken from the first day of the period alone, and the C locale gives its
    // English name whatever the language of the system: a run from 5 May reads "for the Month
    // May".
    d.headings = [](const ReportRun& r) {
        return Headings{QStringLiteral("Form-G2"),
                        QStringLiteral("Material Inward of ") + r.text(QStringLiteral("cmbMcode")) +
                            QStringLiteral(" for the Month ") +
                            QLocale::c().monthName(r.from.month(), QLocale::LongFormat)};
    };
    d.build = [](const ReportRun& r, ReportTable& out, QString* error) {
        Connection& cn = *r.cn;
        // Read before the rows, since the query needs the code. An empty optional is a failed
        // read; a code of 0 goes on to the query as it is.
        const std::optional<int> mineRead = mineCode(cn, r.text(QStringLiteral("cmbMcode")));
        if (!mineRead)
            return readFailed(cn, error);
        const int mine = *mineRead;
        // A day's entries in the numbers' order of their first passes (those
        // of one number as entered): by day and key here.
        const QString sql =
            QStringLiteral("SELECT Id, Date, FromPass, toPass, Part1Qty, Fara, tqty FROM royal WHERE dbc = "
                           "'PROD' AND Mcode = ? AND Date BETWEEN ? AND ? ORDER BY Date, Id");
        // The count and the total live outside the row function, which adds to them row by row;
        // they are used again for the total line once the reading is over.
        qint64 n = 0;
        Decimal total;
        const int cols = out.columns();
        // Cells kept as numbers and dates until the grid writes them: a
        // month of a busy quarry is thousands of rows.
        const QString material = QStringLiteral("Black Trap");
        // A day's rows in the numbers' order of their first passes.
        const bool ok = cn.forEachRowByNumberBeside(
            sql, {mine, DateToDb(r.from), DateToDb(r.to)}, {1, 2, 0}, [&](const Connection::HeldValues& q) {
                // The indexes follow the SELECT list: 0 is Id, 1 Date, 2 FromPass and 6 tqty. The
                // list {1, 2, 0} above names day, number and key by the same positions, so a
                // change to the SELECT must be carried into both.
                const Decimal inward = Decimal::fromVariant(q.value(6));
                const Cell cells[] = {Cell::counter(++n),
                                      Cell::date(DateFromDb(q.value(1))),
                                      Cell::of(q.value(2).toString()),
                                      Cell::of(q.value(3).toString()),
                                      Cell::of(material),
                                      Cell::tons(Decimal::fromVariant(q.value(4))),
                                      Cell::of(q.value(5).isNull() ? QString() : q.value(5).toString()),
                                      Cell::tons(inward)};
                // The row is made under the Id of its royal record.
                ReportRow& row = out.detail(q.value(0).toLongLong());
                // Stops at the shorter of the two, so neither a table with fewer columns nor one
                // with the extra untitled columns is overrun.
                for (int c = 0; c < int(std::size(cells)) && c < cols; ++c)
                    row.cells[size_t(c)] = cells[c];
                total += inward;
                return true;
            });
        // Rows read before the failure may already be in the table; the false result is what tells
        // the caller not to count on them.
        if (!ok) {
            if (error)
                *error = cn.errorText();
            return false;
        }
        // A period without passes gets no total line.
        if (n > 0) {
            ReportRow& row = out.total(2, QStringLiteral("Total Production"), kTotalBlue, false);
            // Written as text with three decimals, so 1234.5 shows as 1234.500.
            row.cells[size_t(cols - 1)] = Cell::of(Format(total, u"#####0.000"));
        }
        return true;
    };
    return d;
}

namespace {

// The passes of the inward register: production rows on a pass of the mine
// in the period, each once; with an owner, only vehicles of that owner.
SqlCond avakRows(Connection& cn, const QDate& from, const QDate& to, int mine, int owner)
{
    // Callers must name the table "royal c", as the condition speaks of its columns through c. The
    // values stand in the order of the question marks. The pass number is tested through the
    // dialect, so a row whose rpno is not above zero is no pass and is left out.
    SqlCond c(QStringLiteral("c.dbc = 'PROD' AND %1 AND c.Mcode = ? AND c.Date BETWEEN ? AND ?")
                  .arg(cn.dialect().numAboveZero(QStringLiteral("c.rpno"))),
              {mine, DateToDb(from), DateToDb(to)});
    // Owner 0 sets no condition on the vehicle, unlike mine 0, which is compared as a code like
    // any other.
    if (owner != 0) {
        // EXISTS and not a join: a vehicle entered twice in tmastinw would otherwise bring its
        // passes, and their tons, in twice. Its value goes last, as its question mark does.
        c.sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM tmastinw t WHERE t.trno = c.TrNo AND t.pcode = ?)");
        c.values << owner;
    }
    return c;
}

// As mineCode, for the owner's party.
std::optional<int> ownerCode(Connection& cn, const QString& text)
{
    // An empty box gives 0, which avakRows takes as passes of all owners.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const auto p = older::partyNamed(cn, text, &ok);
    if (!ok)
        return std::nullopt;
    return p ? p->pcode : 0;
}

} // namespace

ReportDescription avakDescription()
{
    ReportDescription d;
    d.key = QStringLiteral("rptAvakRegister");
    d.caption = QStringLiteral("Avak Register");
    d.columns = {{QStringLiteral("Sr.\nNo."), 570, GridAlign::RightCentre},
                 {QStringLiteral("Date"), 1245, GridAlign::LeftCentre},
                 {QStringLiteral("Pass No"), 1215, GridAlign::RightCentre},
                 {QStringLiteral("Vehicle\nNo."), 1680, GridAlign::LeftCentre},
                 {QStringLiteral("Purchase Party"), 2100, GridAlign::General},
                 {QStringLiteral("Material"), 1155, GridAlign::RightCentre},
                 {QStringLiteral("Weight\n(Ton)"), 1020, GridAlign::RightCentre},
                 {QStringLiteral("Book \nNo"), 1215, GridAlign::General},
                 {QStringLiteral("Mines Name"), 1080, GridAlign::General}};
    // Unlike the quarry filter it sets no note for an empty box, as the register can be run
    // without an owner.
    FilterDef owner;
    owner.name = QStringLiteral("cmbParty");
    owner.label = QStringLiteral("Owner Name :");
    owner.fill = [](const FillScope& f) {
        return SqlCond(QStringLiteral("SELECT Pname FROM pmast ORDER BY %1, pcode")
                           .arg(f.dialect().textOrder(QStringLiteral("Pname"))));
    };
    d.filters = {quarryFilter(QStringLiteral("Mines"), true), owner};
    d.internetCheck = false;
    d.drillCode = QStringLiteral("PROD");
    d.headings = [](const ReportRun& r) {
        return Headings{QStringLiteral("AVAK REGISTER"),
                        QStringLiteral("Material Inward From ") + r.text(QStringLiteral("cmbMcode")) +
                            QStringLiteral(" From ") + FormatDate(r.from) + QStringLiteral(" To ") + FormatDate(r.to)};
    };
    d.build = [](const ReportRun& r, ReportTable& out, QString* error) {
        Connection& cn = *r.cn;
        std::optional<int> mine, owner;
        // The second name is read only when the first read went well, so the error text is that of
        // the read that failed. What is tested is whether a code came back, not whether it is
        // other than 0.
        if (!(mine = mineCode(cn, r.text(QStringLiteral("cmbMcode")))) ||
            !(owner = ownerCode(cn, r.text(QStringLiteral("cmbParty")))))
            return readFailed(cn, error);
        const SqlCond c = avakRows(cn, r.from, r.to, *mine, *owner);
        // A day's passes in the numbers' order (those of one number as
        // entered): by day and key here, each pass's book worked out from
        // its number as read, not by the query row by row; the party's and
        // mine's names from their masters read once (a pass whose party
        // the master lacks shows none, as a left join gives it).
        KeyedNames parties, mines;
        // Both masters are read whole before the passes, so that the row function below can look
        // names up without a query of its own.
        if (!parties.read(cn, QStringLiteral("SELECT pcode, pname FROM pmast"))
            || !mines.read(cn, QStringLiteral("SELECT mcode, mname FROM mmast"))) {
            if (error)
                *error = cn.errorText();
            return false;
        }
        parties.keptBy(out);
        mines.keptBy(out);
        // The condition's text goes between WHERE and ORDER BY, and its values are passed along
        // unchanged, so nothing with a question mark may be added before it.
        const QString sql = QStringLiteral("SELECT c.Id, c.Date, c.rpno, c.TrNo, c.Pcode, c.tqty, c.Mcode FROM royal c WHERE ")
                            + c.sql + QStringLiteral(" ORDER BY c.Date, c.Id");
        qint64 n = 0;
        Decimal total;
        // Nine is the number of cells made for each row below; a table with fewer columns takes
        // only the first of them.
        const int columns = std::min(out.columns(), 9);
        // The same for each row, so the cell is made once and copied.
        const Cell material = Cell::of(QStringLiteral("Blacktrap"));
        DateRun day;
        const bool ok = cn.forEachRowByNumberBeside(sql, c.values, {1, 2, 0}, [&](const Connection::HeldValues& q) {
            const Decimal t = Decimal::fromVariant(q.value(5));
            // Kept as text for the Pass No column and turned into a number only for the book.
            const QString pass = q.value(2).toString();
            day.read(q.value(1));
            // The cells stand in the order of d.columns. The book comes from the pass number: a
            // pass "250" becomes 250, and passBook gives 3.
            const Cell cells[] = {Cell::counter(++n),
                                  Cell::date(day.date()),
                                  Cell::of(pass),
                                  Cell::of(q.value(3).toString()),
                                  parties.cell(q.value(4)),
                                  material,
                                  Cell::tons(t),
                                  Cell::whole(Decimal::fromInt(passBook(Dialect::numValue(pass)))),
                                  mines.cell(q.value(6))};
            ReportRow& row = out.detail(q.value(0).toLongLong());
            for (int col = 0; col < columns; ++col)
                row.cells[size_t(col)] = cells[col];
            total += t;
            return true;
        });
        if (!ok) {
            if (error)
                *error = cn.errorText();
            return false;
        }
        if (n > 0) {
            ReportRow& row = out.total(5, QStringLiteral("Total "), kTotalBlue, false);
            // Column 6 is Weight, the column whose values were added up.
            row.cells[6] = Cell::tons(total);
        }
        return true;
    };
    return d;
}

bool avakSummary(Connection& cn, const AvakSummaryRun& run, QList<AvakSummaryLine>* out, QString* error)
{
    // Emptied first, so a list used for an earlier run does not keep its lines, even when the
    // names below cannot be read.
    out->clear();
    std::optional<int> mine, owner;
    // By driver the owner is not looked up: the plain 0 becomes an optional holding 0, which
    // passes the test and leaves the vehicles of all owners in.
    if (!(mine = mineCode(cn, run.mine)) || !(owner = run.byDriver ? 0 : ownerCode(cn, run.owner)))
        return readFailed(cn, error);
    const SqlCond c = avakRows(cn, run.from, run.to, *mine, *owner);
    // A column name cannot be bound as a value, so it is put into the text; it is one of these two
    // and not something typed.
    const QString key = run.byDriver ? QStringLiteral("c.DName") : QStringLiteral("c.TrNo");
    // Grouping and order use the same column, so each vehicle or driver gives one line, in the
    // order of the headings. arg is applied before the condition is joined on, so it replaces the
    // key's mark only.
    const QString sql = QStringLiteral("SELECT %1, COUNT(*), SUM(c.tqty) FROM royal c WHERE ").arg(key) + c.sql +
                        QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(key);
    const bool ok = cn.forEachRow(sql, c.values, [&](const QSqlQuery& q) {
        AvakSummaryLine l;
        l.heading = q.value(0).toString();
        l.trips = q.value(1).toLongLong();
        // Tons and amount are worked out for vehicles only: 20 tons at a rate of 12.5 give 250. A
        // driver's line keeps the values AvakSummaryLine starts with.
        if (!run.byDriver) {
            l.tons = Decimal::fromVariant(q.value(2));
            l.amount = run.rate * l.tons;
        }
        out->append(l);
        return true;
    });
    // error may be null when the caller wants only the result.
    if (!ok && error)
        *error = cn.errorText();
    // After a failure out may hold the lines read so far, so look at the result before using them,
    // as fillSummary does.
    return ok;
}

} // namespace statutory
