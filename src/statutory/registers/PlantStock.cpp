#include "PlantStock.h"

#include "Connection.h"
#include "DayLedger.h"
#include "StockBook.h"
#include "grid/GridModel.h"
#include "routines/Dates.h"
#include "routines/Numbers.h"

namespace statutory {

using namespace reports;

namespace {
const QString kPlantBox = QStringLiteral("cmbPcode");

QString range(const PassRange& p)
{
    return p.count > 0 ? QString::number(p.first) + QStringLiteral(" To ") + QString::number(p.last) : QString();
}
} // namespace

bool buildPlantStock(const ReportRun& run, ReportRows& out, QString* error)
{
    Connection& cn = *run.cn;
    const qint64 plant = run.key(kPlantBox);
    bool ok = false;
    const QVariant opening = cn.scalar(QStringLiteral("SELECT OpeningStock FROM PlantOpStk WHERE PlantMid = ? AND YearId = ?")
                                           + cn.dialect().limit(1),
                                       {plant, run.yearCode}, &ok);
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    const LedgerSpec spec{QStringLiteral("RoyaltyPass"), QStringLiteral("PassTon"), QStringLiteral("PassNo"),
                          QStringLiteral("1 = 1"), QStringLiteral("IO = 'I'"), QStringLiteral("IO = 'O'"), QString(),
                          {QStringLiteral("IO = 'I'"), QStringLiteral("IO = 'O'")}};
    const LedgerRun lr{run.from, run.to, SqlCond(QStringLiteral("YearId = ? AND PlantMid = ?"), {run.yearCode, plant}),
                       Decimal::fromVariant(opening)};
    qint64 inCount = 0, outCount = 0;
    int lastRow = -1;
    LedgerTotals t;
    if (!runLedger(cn, spec, lr, [&](const LedgerDay& d) {
            const PassRange& in = d.passes[0];
            const PassRange& sent = d.passes[1];
            inCount += in.count;
            outCount += sent.count;
            lastRow = out.plain({FormatDate(d.date), tons(d.opening), range(in), QString::number(in.count), QString(),
                                 tons(d.in), tons(d.opening + d.in), range(sent), Format(sent.count, u"####"), QString(),
                                 tons(d.out), tons(d.closing())});
        }, &t, error))
        return false;
    if (t.days >= 2 && !(Decimal::fromInt(inCount) + t.in).isZero()) {
        out.model().setBold(lastRow, 11, true);
        const int r = out.total({0, QStringLiteral("Total"),
                                 {{3, Format(inCount, u"######")}, {5, tons(t.in)}, {8, Format(outCount, u"#####")},
                                  {10, tons(t.out)}},
                                 QColor(192, 0, 192), true});
        (void)r;
    }
    return true;
}

ReportDescription plantStockSpec()
{
    const int G = GridAlign::General, R = GridAlign::RightCentre;
    ReportDescription s;
    s.key = QStringLiteral("rptPlantStockStatement");
    s.caption = QStringLiteral("Royalti Patrak");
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
    s.filters = {{kPlantBox, QStringLiteral("Plant Name :"), {}, QStringLiteral("id"), [](const FillScope&) {
                      return SqlCond(QStringLiteral("SELECT Name, Id FROM PartyMaster WHERE IsPlant = 1 ORDER BY Name"));
                  }}};
    s.internetCheck = false;
    s.gridKeys = false;
    s.headings = [](const ReportRun& run) {
        return Headings{QStringLiteral("Stock Statement of ") + run.text(kPlantBox) + QStringLiteral(" From ")
                            + FormatDate(run.from) + QStringLiteral(" To ") + FormatDate(run.to),
                        {}};
    };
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

rptPlantStockStatement::rptPlantStockStatement(QWidget* parent) : ReportWindow(statutory::plantStockSpec(), parent) {}
