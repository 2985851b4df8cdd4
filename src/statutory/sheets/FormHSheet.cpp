/*
 * Works out one quarry's stock figures for a period from the table `royal` and lays them out as
 * the FORM - H return. writeFormHSheet looks up the quarry by name, has readFormHFigures fill a
 * FormHFigures, and only then begins to draw, so a failed query leaves the sheet untouched. Text,
 * captions and borders sit at fixed rows, while the closing stock and the lines under the table
 * move down a row when there is a difference ton. The small style helpers at the top serve the
 * drawing alone.
 */
#include "FormHSheet.h"

#include "core/older/OlderMasters.h"
#include "core/routines/Dates.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/xlsx/SheetCanvas.h"

#include <QLocale>
#include <QSqlQuery>

namespace statutory {

namespace {

xlsx::CellStyle font(const char* name, double size, bool bold, Qt::Alignment align)
{
    xlsx::CellStyle s;
    s.font = QLatin1String(name);
    s.size = size;
    s.bold = bold;
    s.align = align;
    return s;
}

xlsx::CellStyle plain(Qt::Alignment align)
{
    xlsx::CellStyle s;
    s.align = align;
    return s;
}

xlsx::CellStyle small(Qt::Alignment align)
{
    xlsx::CellStyle s;
    s.bold = true;
    s.size = 8;
    s.align = align;
    return s;
}

// The value goes in as a number, not as text, and is turned into a double only here, after all
// sums were done in Decimal. The format shows three decimals, so 12.5 appears as 12.500.
void tonsCell(xlsx::SheetCanvas& sheet, int row, int col, const Decimal& v)
{
    xlsx::CellStyle s = plain(Qt::AlignRight);
    s.numFormat = QStringLiteral("0.000");
    sheet.number(row, col, v.toDouble(), s);
}

} // namespace

// `out` is assigned only after the last query has succeeded, so on failure the caller's figures
// keep their former values. `error` may be null.
bool readFormHFigures(Connection& cn, const FormHInput& in, const older::Mine& quarry, FormHFigures* out, QString* error)
{
    auto failed = [&] {
        if (error)
            *error = cn.errorText();
        return false;
    };
    // This condition has to stay the last one in each WHERE, because its quarry code is appended
    // after the date values. When empty, the queries read every quarry's rows.
    const QString quarryCond = in.listed ? QStringLiteral(" AND Mcode = ?") : QString();
    const QVariant from = DateToDb(in.from), to = DateToDb(in.to);
    // Both arguments are pasted into the SQL as they are, so they must be constants of this code;
    // the dates stay as placeholders and are bound.
    auto sum = [](const char* dbc, const char* when) {
        return QStringLiteral("SUM(CASE WHEN dbc = '%1' AND %2 THEN tqty ELSE 0 END)").arg(QLatin1String(dbc), QLatin1String(when));
    };
    // The values are bound by position: three times `from` for the stock before the period, three
    // pairs of `from` and `to` for the period's sums, then `to` for the outer date limit. A sum
    // added or moved in the SQL needs the same change here.
    QVariantList values{from, from, from, from, to, from, to, from, to, to};
    const QString sql =
        QStringLiteral("SELECT %1 - %2 - %3, %4, %5, %6 FROM royal WHERE dbc IN ('PROD', 'ROYL', 'DROY') AND Date <= ?")
            .arg(sum("PROD", "Date < ?"), sum("ROYL", "Date < ?"), sum("DROY", "Date < ?"),
                 sum("PROD", "Date BETWEEN ? AND ?"), sum("ROYL", "Date BETWEEN ? AND ?"), sum("DROY", "Date BETWEEN ? AND ?"))
        + quarryCond;
    if (in.listed)
        values << quarry.mcode;
    bool ok = false;
    QSqlQuery q = cn.query(sql, values, &ok);
    if (!ok)
        return failed();
    FormHFigures f;
    f.opening = quarry.opStk;
    // An aggregate without GROUP BY gives one row even when no entry matches. Its first column is
    // production less outward and difference tons before `from`, added to the quarry's own opening
    // stock set above.
    if (q.next()) {
        f.opening += Decimal::fromVariant(q.value(0));
        f.production = Decimal::fromVariant(q.value(1));
        f.outward = Decimal::fromVariant(q.value(2));
        f.difference = Decimal::fromVariant(q.value(3));
    }
    // The first and last pass of the period by their numbers' value.
    for (const bool last : {false, true}) {
        // The first turn reads the first pass and the second turn the last, with the same
        // conditions and only the order changed. Entries with an empty pass number are left out,
        // as they would otherwise compete for an end of the range.
        QVariantList v{from, to};
        if (in.listed)
            v << quarry.mcode;
        const QVariant pass =
            cn.scalar(QStringLiteral("SELECT rpno FROM royal WHERE rpno <> '' AND dbc = 'ROYL' AND "
                                     "Date BETWEEN ? AND ?")
                          + quarryCond + QStringLiteral(" ORDER BY ")
                          + cn.dialect().valueOrder(QStringLiteral("rpno"), last) + cn.dialect().limit(1),
                      v, &ok);
        if (!ok)
            return failed();
        (last ? f.lastPass : f.firstPass) = pass.toString();
    }
    *out = f;
    return true;
}

bool writeFormHSheet(Connection& cn, const FormHInput& in, xlsx::SheetCanvas& sheet, QString* error)
{
    bool ok = false;
    const std::optional<older::Mine> found = older::mineNamed(cn, in.quarry, &ok);
    // `ok` tells a failed lookup from a name that was not found: the first is an error, the second
    // counts as success.
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    if (!found)
        return true; // no such quarry: the sheet stays empty
    const older::Mine& quarry = *found;
    FormHFigures f;
    if (!readFormHFigures(cn, in, quarry, &f, error))
        return false;

    const Qt::Alignment L = Qt::AlignLeft, R = Qt::AlignRight, C = Qt::AlignHCenter;
    auto centred = [&](int row, const QString& text, double size) {
        sheet.merge(xlsx::CellRange::of(row, 1, row, 9), text, font("Arial", size, true, C));
    };
    centred(1, QStringLiteral("FORM - H"), 13);
    centred(2, QStringLiteral("(See Rule - 24)"), 9);
    // The month is named in English whatever the machine's locale. Month and year come from `from`
    // alone, so the title assumes a period within one month.
    const QLocale english(QLocale::English);
    centred(4, QStringLiteral("Monthly return for ") + quarry.name + QStringLiteral(" for the month of ")
                   + english.monthName(in.from.month()) + QLatin1Char('-') + QString::number(in.from.year()),
            10);
    sheet.text(6, 1, QStringLiteral("Important"), font("Arial", 10, true, L));
    const xlsx::CellStyle verdana = font("Verdana", 11, false, L);
    sheet.text(7, 1, QStringLiteral("Please return this form duly filled in to the competent officer and district officer of"), verdana);
    sheet.text(8, 1, QStringLiteral("the Department of Geology of Mining in whose jurisdiction the quarry is situated"), verdana);
    sheet.text(9, 1, QStringLiteral("before the 8'th of month following the month of report."), verdana);
    sheet.text(11, 1, QStringLiteral("(1)  Name of Quarry Lease Holder : ") + quarry.name, font("Arial", 9, false, L));
    sheet.text(13, 1, QStringLiteral("(2)  Quarry Lease Permition No & Date : ") + quarry.msrNo, plain(L));
    sheet.text(15, 1, QStringLiteral("(3)  Quarry Lease Place & Signature : ") + quarry.place, plain(L));
    sheet.text(17, 2, QStringLiteral("Gam : ") + quarry.gam, plain(L));
    sheet.text(19, 2, QStringLiteral("Taluka : ") + quarry.tal, plain(L));
    sheet.text(21, 1, QStringLiteral("(4)  Paid Royalti/Deadrent Rs : ") + FormatAmount(Decimal::fromText(in.paidRoyalty)),
               plain(L));
    sheet.text(23, 1, QStringLiteral("(5)  Nos of Quarry Lease workers : "), plain(L));
    sheet.text(25, 2, QStringLiteral("Mail : "), plain(L));
    sheet.text(27, 2, QStringLiteral("Femail : "), plain(L));

    // The stock table's captions and the widths of columns A to I.
    struct Caption {
        int row, col;
        const char* text;
        bool right;
    };
    // A heading is stacked over rows 29 to 31, such as "Production" above "This Month". The
    // columns that hold tons are marked `right` so that their captions line up with the
    // right-aligned figures.
    static const Caption captions[] = {
        {29, 2, "Material Name", false}, {29, 3, "Production", true}, {29, 4, "Previous", true},
        {29, 5, "From", false},          {29, 6, "From", false},      {29, 7, "Total", true},
        {29, 8, "Closing", true},        {29, 9, "Remark", false},    {30, 3, "This Month", true},
        {30, 4, "Stock", true},          {30, 5, "Railway", false},   {30, 6, "Other", false},
        {30, 7, "Outward", true},        {30, 8, "Stock", true},      {31, 6, "Vehicle", false},
        {33, 1, "Raw Material", false},  {35, 1, "Finish Item", false}};
    for (const Caption& c : captions)
        sheet.text(c.row, c.col, QLatin1String(c.text), small(c.right ? R : L));
    static const double widths[] = {11, 12, 9, 8, 8, 8, 8, 8, 8};
    // The array counts from 0 and the sheet's columns from 1; the loop's 9 must match the number
    // of widths.
    for (int c = 0; c < 9; ++c)
        sheet.columnWidth(c + 1, widths[c]);

    sheet.text(33, 2, QStringLiteral("Black Trap"), plain(L));
    sheet.text(35, 2, QStringLiteral("Black Trap"), plain(L));
    tonsCell(sheet, 35, 3, f.production);
    tonsCell(sheet, 35, 4, f.opening);
    tonsCell(sheet, 35, 7, f.outward);
    // `a` is the last row of the stock table, and everything below is placed relative to it.
    // Without a difference ton the book numbers land on row 38, with one on row 39.
    int a = 35;
    if (!f.difference.isZero()) {
        a = 36;
        sheet.text(36, 2, QStringLiteral("Diff. Ton"), plain(L));
        tonsCell(sheet, 36, 7, f.difference);
    }
    // The closing stock stands beside the last row, after the difference ton is taken off: opening
    // 100, production 50, outward 30 and difference 5 give 115.
    tonsCell(sheet, a, 8, f.closing());

    xlsx::CellStyle boldRight = plain(R);
    boldRight.bold = true;
    sheet.text(a + 3, 4, QStringLiteral("Book No. From : ") + in.bookFrom, boldRight);
    sheet.text(a + 3, 5, QStringLiteral("To: ") + in.bookTo, boldRight);
    sheet.text(a + 5, 4, QStringLiteral("Pass No. From : ") + f.firstPass, boldRight);
    sheet.text(a + 5, 5, QStringLiteral("To : ") + f.lastPass, boldRight);
    sheet.text(a + 8, 1, QStringLiteral("Date : "), plain(L));
    sheet.text(a + 8, 2, QString(24, QLatin1Char('_')), plain(L));
    sheet.text(a + 8, 4, QStringLiteral("Sin. Of Lease Holder:"), plain(L));
    sheet.text(a + 8, 6, QString(30, QLatin1Char('_')), plain(L));
    sheet.text(a + 9, 4, QStringLiteral("Address : "), plain(L));
    sheet.text(a + 9, 6, QString(30, QLatin1Char('_')), plain(L));

    using xlsx::CellRange;
    // These ranges are fixed addresses, so moving the captions or the stock rows means changing
    // them too.
    sheet.horizontals(CellRange::parse(QStringLiteral("A6:I7")));
    sheet.horizontals(CellRange::parse(QStringLiteral("A9:I10")));
    sheet.horizontals(CellRange::parse(QStringLiteral("A30:I31")));
    sheet.horizontals(CellRange::parse(QStringLiteral("A33:I38")));
    sheet.verticals(CellRange::parse(QStringLiteral("A31:I38")));
    sheet.box(CellRange::parse(QStringLiteral("A31:I38")));
    return true;
}

} // namespace statutory
