/*
 * Sets up a plant's daily stock book and leaves the running balance to DailyLedger. Two scalars
 * give the starting stock, a grouped query gives a row per day, and callbacks fill the cells
 * particular to this layout and then the total row. The callbacks share two pass counters, which
 * grow day by day and are read when the totals are made. The description refuses a run without a
 * plant before this builder is put to use.
 */
#include "PlantStock.h"

#include "StockBook.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "reports/framework/ReportBuilders.h"

#include <QSqlQuery>

namespace statutory {

using namespace reports;

namespace {
const QString kPlantBox = QStringLiteral("cmbPcode");

// A day's range of one kind of pass: "first To last", empty without passes.
QString range(const QSqlQuery& q, int at)
{
    if (q.value(at).toLongLong() == 0)
        return {};
    return QString::number(q.value(at + 1).toLongLong()) + QStringLiteral(" To ") + QString::number(q.value(at + 2).toLongLong());
}
} // namespace

bool buildPlantStock(const ReportRun& run, ReportTable& out, QString* error)
{
    Connection& cn = *run.cn;
    const qint64 plant = run.key(kPlantBox);
    auto failed = [&] {
        if (error)
            *error = cn.errorText();
        return false;
    };
    // The plant's opening for the year and the year's movement before the period.
    bool ok = false;
    // No row means that no opening was entered for the year. That is not a failure: ok tells the
    // two apart.
    const QVariant opening = cn.scalar(QStringLiteral("SELECT OpeningStock FROM PlantOpStk WHERE PlantMid = ? AND YearId = ?")
                                           + cn.dialect().limit(1),
                                       {plant, run.yearCode}, &ok);
    if (!ok)
        return failed();
    const QString in = QStringLiteral("IO = 'I'"), sent = QStringLiteral("IO = 'O'");
    // Receipts count as plus and dispatches as minus, so one sum gives the net movement. It is
    // kept to the year because the opening it is added to is the year's own.
    const QVariant before = cn.scalar(QStringLiteral("SELECT SUM(CASE WHEN IO = 'I' THEN PassTon WHEN IO = 'O' THEN -PassTon ELSE 0 END) "
                                                     "FROM RoyaltyPass WHERE YearId = ? AND Date < ? AND PlantMid = ?"),
                                      {run.yearCode, DateToDb(run.from), plant}, &ok);
    if (!ok)
        return failed();

    // One grouped query over the days of the period, each pass number read
    // as a number once a row (passno): on PostgreSQL the select is kept
    // whole (OFFSET 0), else the server writes the reading into each place
    // that uses it and reads a plant's month in parallel, two to three
    // times slower on a busy server.
    const Dialect& d = cn.dialect();
    // The inner select reads the pass number into passno once, and both sets of pass columns,
    // inward first and outward second, are built on that name. The values follow the inner WHERE:
    // year, first day, last day, plant.
    const SqlCond days(
        QStringLiteral("SELECT Date, SUM(CASE WHEN IO = 'I' THEN PassTon ELSE 0 END), "
                       "SUM(CASE WHEN IO = 'O' THEN PassTon ELSE 0 END), %1, %2 FROM (SELECT Date, IO, "
                       "PassTon, %3 AS passno FROM RoyaltyPass WHERE YearId = ? AND Date BETWEEN ? AND ? AND "
                       "PlantMid = ?%4) p GROUP BY Date ORDER BY Date")
            .arg(passNumberColumns(in, QStringLiteral("passno")), passNumberColumns(sent, QStringLiteral("passno")),
                 d.numCast(QStringLiteral("PassNo")), d.isPg() ? QStringLiteral(" OFFSET 0") : QString()),
        {run.yearCode, DateToDb(run.from), DateToDb(run.to), plant});
    // Captured by reference in both callbacks, which is sound because the ledger is built before
    // this function returns.
    qint64 inCount = 0, outCount = 0;
    LedgerDef def;
    // The signs pair with the two movement columns: inward tons in cell 5 add to the stock,
    // outward tons in cell 10 take from it.
    def.signs = {1, -1};
    def.openingRow = false;
    def.movementCols = {5, 10};
    def.closingCol = 11;
    // `first` is where the pass columns start in the row: the inward three stand at first, the
    // outward three at first + 3.
    def.dayCells = [&](ReportRow& r, const QSqlQuery& q, int first) {
        r.cells[2] = Cell::of(range(q, first));
        r.cells[3] = Cell::of(QString::number(q.value(first).toLongLong()));
        // Relies on the opening and the inward tons being in their cells already: 40 and 25 make a
        // total stock of 65 before the day's sales.
        r.cells[6] = Cell::tons(r.cells[1].value() + r.cells[5].value());
        r.cells[7] = Cell::of(range(q, first + 3));
        r.cells[8] = Cell::of(Format(q.value(first + 3).toLongLong(), u"####"));
        // Gathered here because the ledger's sums cover the tons, not the passes.
        inCount += q.value(first).toLongLong();
        outCount += q.value(first + 3).toLongLong();
    };
    def.totals = [&](ReportTable& t, const Sums& sums, const Decimal&, int dayCount) {
        if (dayCount > 0) { // the inward columns in blue, the outward ones in red
            t.boxColumns(2, 5, colours::blue());
            t.boxColumns(7, 10, colours::red());
        }
        // One day needs no total of itself. The second test leaves the total out when there are
        // neither inward passes nor inward tons, even if challans were sent.
        if (dayCount < 2 || (Decimal::fromInt(inCount) + sums[0]).isZero())
            return;
        // Must come before the total row is added, since last() would then be that row and not the
        // last day.
        t.last().styles.push_back({11, {}, {}, true}); // the last day's closing stock
        ReportRow& r = t.total(0, QStringLiteral("Total"), QColor(192, 0, 192), true);
        r.cells[3] = Cell::of(Format(inCount, u"######"));
        r.cells[5] = Cell::tons(sums[0]);
        r.cells[8] = Cell::of(Format(outCount, u"#####"));
        r.cells[10] = Cell::tons(sums[1]);
    };
    // Both parts of the start are needed: with a year's opening of 500 and a net -120 before the
    // period, the first day opens at 380.
    return DailyLedger(def).build(cn, Decimal::fromVariant(opening) + Decimal::fromVariant(before), days, run, out, error);
}

ReportDescription plantStockDef()
{
    const int G = GridAlign::General, R = GridAlign::RightCentre;
    ReportDescription s;
    s.key = QStringLiteral("rptPlantStockStatement");
    s.caption = QStringLiteral("Royalti Patrak");
    // Positions matter: the builder writes cells 1 to 3, 5 to 8, 10 and 11 by number, so a column
    // put in or taken out here moves them all.
    s.columns = {{QStringLiteral("Date"), 1100, G},
                 {QStringLiteral("Opening\nStock\n(Ton)"), 1100, R},
                 {QStringLiteral("Royalti Pass No\nFrom Pass\nTo Pass"), 1800, R},
                 {QStringLiteral("Total\nPass\nUsed"), 700, R},
                 {QStringLiteral("Book\nNo"), 600, R},
                 {QStringLiteral("Total\nInward\n(Ton)"), 1100, R},
                 {QStringLiteral("Total \nStock"), 1100, R},
                 {QStringLiteral("D.C. Pass No\nFrom Pass\nTo Pass"), 1800, R},
                 {QStringLiteral("Total\nD.C.\nUsed"), 700, R},
                 {QStringLiteral("Book\nNo"), 600, R},
                 {QStringLiteral("Total\nSales\n(Ton)"), 1100, R},
                 {QStringLiteral("Closing\nStock\n(Ton)"), 1100, R}};
    FilterDef plant{kPlantBox, QStringLiteral("Plant Name :"), {}, QStringLiteral("id"), [](const FillScope& f) {
                        return SqlCond(
                            QStringLiteral("SELECT Name, Id FROM PartyMaster WHERE IsPlant = 1 ORDER BY %1, Id")
                                .arg(f.dialect().textOrder(QStringLiteral("Name"))));
                    }};
    plant.emptyNote = QStringLiteral("Empty Party Name not Allowed !!!");
    plant.emptyNoteTitle = QStringLiteral("Enter Name");
    plant.leaveHeading = QStringLiteral("Stock Patrak of ");
    s.filters = {plant};
    s.internetCheck = false;
    s.gridKeys = false;
    s.keyPrint = {QStringLiteral("Date,Party and Material Wise Summary"), 10, 10};
    s.headings = [](const ReportRun& run) {
        return Headings{QStringLiteral("Stock Statement of ") + run.text(kPlantBox) + QStringLiteral(" From ")
                            + FormatDate(run.from) + QStringLiteral(" To ") + FormatDate(run.to),
                        {}};
    };
    // Key 0 stands for no plant chosen, or a text that matches none; a run with it would select
    // the rows of plant 0.
    s.refuse = [](const ReportRun& run) -> std::optional<ReportDescription::Refusal> {
        if (run.key(kPlantBox) != 0)
            return std::nullopt;
        return ReportDescription::Refusal{QStringLiteral("Select Valid Plant"), Ui::Icon::Critical, QStringLiteral("Plant Name"),
                                          kPlantBox};
    };
    s.build = buildPlantStock;
    return s;
}

} // namespace statutory

rptPlantStockStatement::rptPlantStockStatement(QWidget* parent) : ReportWindow(statutory::plantStockDef(), parent) {}
