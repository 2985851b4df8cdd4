// The monthly returns' pages with sample figures: Form F-2 (landscape A4),
// Form J plain and linked, and Form H (legal).
#include "Pages.h"

#include "report_output/print/PageSink.h"
#include "statutory/forms/ReturnLayouts.h"

namespace gallery {

namespace {

// Sheet sizes are in twips, 1440 to the inch, width first: 16838 before 11906 turns A4 on its
// side, and 12240 by 20160 is 8.5 by 14 inches.
const QSizeF kA4Landscape(16838, 11906);
const QSizeF kLegal(12240, 20160);

// The period is held twice, as dates and as ready text, and nothing here derives one from the
// other, so a change of month must be made in all four values.
statutory::ReturnRun may()
{
    return {{QDate(2024, 5, 1), QDate(2024, 5, 31)}, QStringLiteral("01-05-2024"), QStringLiteral("31-05-2024")};
}

PageFamily family(const QString& name, const QSizeF& sheet, const statutory::FormPage& page)
{
    // The page is captured by value because drawing happens later, after returnPageFamilies has
    // returned and its local figures are gone. The error argument stays unnamed, so only the
    // result of draw tells how it went.
    return {name, sheet, [page](report_output::PageSink& sink, QString*) {
                return page.draw(sink, statutory::Margins::fromTexts(QStringLiteral("0.2"), QStringLiteral("1.00")));
            }};
}

} // namespace

std::vector<PageFamily> returnPageFamilies()
{
    using namespace statutory;
    older::Party plant;
    plant.pcode = 10;
    plant.name = QStringLiteral("OWN PLANT");
    plant.add1 = QStringLiteral("NH 48");
    plant.add2 = QStringLiteral("KAMREJ");
    F2Figures f2;
    f2.opening = Decimal(142);
    f2.prodPass = Decimal(35);
    f2.prodChallan = Decimal(10);
    f2.prodPassNos = 2;
    f2.prodChallanNos = 1;
    // Sales and tons get the same figure. The pass count is set on its own and not worked out from
    // the first and last numbers: 125 to 130 spans six numbers, yet the count is 4.
    f2.onlineSales = f2.onlineTons = Decimal(14);
    f2.onlineFirst = QStringLiteral("125");
    f2.onlineLast = QStringLiteral("130");
    f2.onlinePassCount = 4;
    f2.manualSales = f2.manualTons = Decimal(9);
    f2.manualFirst = QStringLiteral("40");
    f2.manualLast = QStringLiteral("41");
    f2.manualPassCount = 2;
    f2.wastage = Decimal(1);
    f2.wastagePassCount = 1;

    older::Mine quarry;
    quarry.mcode = 7;
    quarry.name = QStringLiteral("HILL MINE");
    quarry.msrNo = QStringLiteral("QL-12/2019");
    quarry.place = QStringLiteral("SURVEY 44");
    quarry.gam = QStringLiteral("VAV");
    quarry.tal = QStringLiteral("KAMREJ");
    // Values go in by position, so they must follow the member order of FormJFigures. The last two
    // stay empty here and are filled only for the linked variant.
    FormJFigures j{Decimal(26), Decimal(30), Decimal(36), Decimal(1), QStringLiteral("998"), QStringLiteral("1000"),
                   {}, {}};
    FormJFigures linked{Decimal(45), Decimal(39), Decimal(39), Decimal(0), QStringLiteral("998"),
                        QStringLiteral("1000"), QStringLiteral("5"), QStringLiteral("9")};
    const FormJTyped typed{QStringLiteral("B7"), QStringLiteral("B9"), Decimal(2500)};

    FormHFigures h;
    h.headingMines = {QStringLiteral("HILL MINE"), QStringLiteral("RIVER MINE")};
    // The producers' figures add up to the production below: 36 + 3 = 39. The same 36 and 39 stand
    // in the plain and the linked Form J, so keep the three samples in step.
    h.producers = {{7, QStringLiteral("HILL MINE"), Decimal(36)}, {8, QStringLiteral("RIVER MINE"), Decimal(3)}};
    h.opening = Decimal(61);
    h.production = Decimal(39);
    h.outward = Decimal(31);
    h.difference = Decimal(1);

    return {
        family(QStringLiteral("Form F-2 return"), kA4Landscape, formF2Page(plant, f2, may(), {})),
        family(QStringLiteral("Form J return"), kLegal, formJPage(quarry, j, may(), typed, false)),
        family(QStringLiteral("Form J return with the linked mine"), kLegal,
               formJPage(quarry, linked, may(), typed, true)),
        family(QStringLiteral("Form H return"), kLegal,
               formHPage({QStringLiteral("TEST STONE CRUSHER"), QStringLiteral("NH 48"), QStringLiteral("KAMREJ"), {}},
                         h, may())),
    };
}

} // namespace gallery
