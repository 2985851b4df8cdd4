/*
 * Describes a quarry's royalty register, builds it over the shared stock book, and lists the pass
 * numbers missing from it. The build leaves its result and quarry code in a RegisterMemory that
 * the window also holds, and the Missing List button takes its range of numbers from there, not
 * from the filter box. The list is read on a worker thread into a separate model and swapped into
 * the grid when it is done. Enter on a production figure opens that day's entry and fills the
 * register again.
 */
#include "RoyaltyRegister.h"

#include "core/LoginState.h"
#include "core/contracts/DrillDown.h"
#include "core/older/OlderMasters.h"
#include "core/routines/Dates.h"
#include "core/work/LongWork.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridModel.h"
#include "reports/framework/ReportRender.h"

#include <QComboBox>
#include <QPushButton>
#include <QSqlQuery>

#include <limits>
#include <optional>

namespace statutory {

using namespace reports;

namespace {
const QString kRegisterQuarry = QStringLiteral("cmbMcode");

// Enter on a day's production: the production entry of that day of the
// quarry the box names (of any quarry while the box is empty) opens as a
// document does and the register is filled again; a day without one is
// told. Other cells, the difference-ton row and the total row do nothing.
void openDayProduction(ReportWindow& w)
{
    const Grid* g = w.grid();
    const int r = g->row();
    // Column 2 is the production quantity, the one column whose cells lead to an entry.
    if (g->col() != 2 || !g->isDataRow(r))
        return;
    const QString dayText = g->textMatrix(r, 0);
    const QDate day = ParseDate(dayText);
    // The text must read as a date, which a heading such as that of a total does not, and a zero
    // quantity has no entry to open.
    if (!day.isValid() || Decimal::fromText(g->textMatrix(r, 2)).isZero())
        return;
    Connection& cn = CnYear();
    const QString quarry = w.filter(kRegisterQuarry)->currentText();
    // Starts true because ok is tested after both branches, whichever of them ran.
    bool ok = true;
    QVariant id;
    if (quarry.isEmpty()) {
        // Of several entries on a day the one with the highest Id is opened. MAX over no rows is
        // NULL, which is how a day without an entry shows below.
        id = cn.scalar(QStringLiteral("SELECT MAX(Id) FROM royal WHERE dbc = 'PROD' AND Date = ?"), {DateToDb(day)}, &ok);
    } else if (const std::optional<older::Mine> mine = older::mineNamed(cn, quarry, &ok); ok && mine) {
        id = cn.scalar(QStringLiteral("SELECT MAX(Id) FROM royal WHERE dbc = 'PROD' AND Mcode = ? AND Date = ?"),
                       {mine->mcode, DateToDb(day)}, &ok);
    }
    if (!ok) {
        Ui::MsgBox(cn.errorText(), Ui::Icon::Critical);
        return;
    }
    if (id.isNull()) {
        Ui::MsgBox(QStringLiteral("No Production Entry On ") + dayText, Ui::Icon::None, Ui::Buttons::Ok,
                   QStringLiteral("Quarry"));
        return;
    }
    contracts::OpenVoucher({QStringLiteral("PROD"), id.toLongLong()});
    // The entry may have been changed while it was open, so the stocks are worked out anew.
    w.showReport();
}
} // namespace

// Walks the found numbers in ascending order and lists the gaps between them. For 1 to 6 with 2, 3
// and 5 found: 2 lists 1, 3 lists nothing, 5 lists 4, and the end lists 6. The list is emptied
// first; a first above last gives an empty list.
bool missingPasses(Connection& cn, qint64 quarry, qint64 first, qint64 last, QList<qint64>* out, QString* error)
{
    out->clear();
    const QString num = cn.dialect().numCast(QStringLiteral("rpno"));
    // Numbers holding a slash are left out. The percent signs round it are no place markers, as no
    // digit follows them, so arg fills just the two %1. DISTINCT drops a number entered twice.
    QString sql = QStringLiteral("SELECT DISTINCT %1 FROM royal WHERE dbc = 'PROD' AND rpno NOT LIKE '%/%' AND %1 BETWEEN ? AND ?")
                      .arg(num);
    QVariantList values{first, last};
    // Quarry 0 searches the production entries of all quarries.
    if (quarry != 0) {
        sql += QStringLiteral(" AND Mcode = ?");
        values << quarry;
    }
    // The next number not yet found; none once the greatest whole number
    // is found or listed.
    std::optional<qint64> next = first;
    // Lists from next up to but not including n, and leaves next at n; it does nothing once next
    // is empty.
    const auto listUpTo = [&](qint64 n) {
        for (; next && *next < n; ++*next)
            out->push_back(*next);
    };
    const bool ok = cn.forEachRow(sql + QStringLiteral(" ORDER BY 1"), values, [&](const QSqlQuery& q) {
        const qint64 n = q.value(0).toLongLong();
        listUpTo(n);
        // n + 1 would overflow at the greatest qint64, so the walk ends there instead.
        next = n < std::numeric_limits<qint64>::max() ? std::optional<qint64>(n + 1) : std::nullopt;
        return true;
    });
    if (!ok) {
        if (error)
            *error = cn.errorText();
        return false;
    }
    // The numbers after the last one found. The final one is added by itself because asking for
    // everything below last + 1 could overflow.
    if (next && *next <= last) {
        listUpTo(last);
        out->push_back(last);
    }
    return true;
}

// The build function holds its own share of the memory, so a build may still run to its end and
// hand over its result whatever becomes of the window's share.
ReportDescription royaltyRegisterDef(const std::shared_ptr<RegisterMemory>& memory)
{
    const int G = GridAlign::General, R = GridAlign::RightCentre;
    ReportDescription s;
    s.key = QStringLiteral("rptRoyaltiPatrak");
    s.caption = QStringLiteral("Royalti Patrak");
    s.columns = {{QStringLiteral("Date"), 1305, G},
                 {QStringLiteral("Opening\nStock"), 1290, R},
                 {QStringLiteral("Production\nQuantity"), 1305, R},
                 {QStringLiteral("Total\nQuantity"), 1305, R},
                 {QStringLiteral("Sales\nQuantity"), 1305, R},
                 {QStringLiteral("Closing\nStock"), 1245, R},
                 {QStringLiteral("Royalti Pass No"), 2460, R}};
    FilterDef quarry{kRegisterQuarry, QStringLiteral("Quarry"), {}, QStringLiteral("mcode"), [](const FillScope& f) {
                         return SqlCond(QStringLiteral("SELECT mname, mcode FROM mmast ORDER BY %1, mcode")
                                            .arg(f.dialect().textOrder(QStringLiteral("mname"))));
                     }};
    quarry.textColour = QColor(0, 0, 192);
    quarry.emptyNote = QStringLiteral("Empty Quarry Name not Allowed !!!");
    quarry.emptyNoteTitle = QStringLiteral("Enter Quarry Name");
    quarry.leaveHeading = QStringLiteral("Royalti Patrak of ");
    s.filters = {quarry};
    s.internetCheck = false;
    s.headingLabels = true;
    s.headLookWhenEmpty = true;
    s.keyPrint = {QStringLiteral("Date,Party and Material Wise Summary"), 10, 10};
    s.enterAction = openDayProduction;
    s.headings = [](const ReportRun& run) {
        return Headings{QStringLiteral("Royalti Patrak of ") + run.text(kRegisterQuarry) + QStringLiteral(" From ") + FormatDate(run.from)
                            + QStringLiteral(" To ") + FormatDate(run.to),
                        {}};
    };
    // An empty box is let through and builds with code 0; a text that matches no quarry also has
    // key 0 but is refused, so that a mistyped name is not taken for an empty box.
    s.refuse = [](const ReportRun& run) -> std::optional<ReportDescription::Refusal> {
        if (run.text(kRegisterQuarry).isEmpty() || run.key(kRegisterQuarry) != 0)
            return std::nullopt;
        return ReportDescription::Refusal{QStringLiteral("Select valid party"), Ui::Icon::Exclamation,
                                          QStringLiteral("Validation"), kRegisterQuarry};
    };
    s.build = [memory](const ReportRun& run, ReportTable& out, QString* error) {
        Connection& cn = *run.cn;
        const qint64 code = run.key(kRegisterQuarry);
        StockRun sr{run.from, run.to, code, {}};
        if (code != 0) {
            bool ok = false;
            const std::optional<older::Mine> mine = older::mine(cn, int(code), &ok);
            if (!ok) {
                if (error)
                    *error = cn.errorText();
                return false;
            }
            // A code without a mine starts from zero stock; only a failed read stops the build.
            sr.openingStock = mine ? mine->opStk : Decimal();
        }
        // Filled apart from the shown memory, so a build that fails leaves the pass range of the
        // earlier register in place.
        auto made = std::make_shared<RegisterMemory>();
        if (!buildStockBook(cn, royaltyRegisterBook(cn.dialect()), sr, out, &made->result, error))
            return false;
        made->quarry = code;
        out.keepWhenShown(memory, made); // the Missing List reads it
        return true;
    };
    return s;
}

} // namespace statutory

// The memory must exist before the base class is built, since the description passed to the base
// captures it; hence the step through a second constructor.
rptRoyaltiPatrak::rptRoyaltiPatrak(QWidget* parent)
    : rptRoyaltiPatrak(std::make_shared<statutory::RegisterMemory>(), parent)
{
}

// The base is initialised before the member, so the description has taken its copy of the pointer
// by the time the parameter is moved from.
rptRoyaltiPatrak::rptRoyaltiPatrak(std::shared_ptr<statutory::RegisterMemory> memory, QWidget* parent)
    : ReportWindow(statutory::royaltyRegisterDef(memory), parent), m_memory(std::move(memory))
{
    cmdMiss = new QPushButton(QStringLiteral("Missing List"), this);
    cmdMiss->setObjectName(QStringLiteral("cmdMiss"));
    grdMiss = new Grid(this);
    grdMiss->setObjectName(QStringLiteral("grdMiss"));
    grdMiss->setCols(1);
    grdMiss->setFixedRows(1);
    grdMiss->setTextMatrix(0, 0, QStringLiteral("Missing RP No"));
    grdMiss->setColWidthTwips(0, 1170);
    grdMiss->widenToContents(0, 0); // the heading whole on screen
    grdMiss->setMaximumWidth(160);
    // the missing list stands at the right of the register, its button over it
    setSidePanel(grdMiss, 1, 0, cmdMiss);
    connect(cmdMiss, &QPushButton::clicked, this, &rptRoyaltiPatrak::showMissing);
}

void rptRoyaltiPatrak::showMissing()
{
    const statutory::StockResult& r = m_memory->result;
    // The bound keeps a single odd pass number from asking for a list of many millions. A
    // difference of exactly 1000000 is still listed.
    if (r.lastPass - r.firstPass > 1000000) {
        Ui::MsgBox(QStringLiteral("The pass numbers from %1 to %2 are too many to list.").arg(r.firstPass).arg(r.lastPass),
                   Ui::Icon::Exclamation);
        return;
    }
    // Read and listed on the long work's thread, into a list apart that
    // takes the shown one's place.
    const qint64 quarry = m_memory->quarry, first = r.firstPass, last = r.lastPass;
    struct Listed {
        GridModel rows;
        QString error;
        bool ok = false;
    };
    // Shared by both functions below, so it lives until the later of them is finished. The work
    // fills it and the completion reads it afterwards.
    auto listed = std::make_shared<Listed>();
    // The grid's shape is taken here, before the start, so that the worker touches no widget.
    listed->rows.copyShape(*grdMiss->gridModel());
    longWork().start(
        [listed, quarry, first, last](work::Progress& p) {
            p.step(QStringLiteral("Finding the missing passes"));
            QList<qint64> missing;
            listed->ok = statutory::missingPasses(CnYear(), quarry, first, last, &missing, &listed->error);
            // A failed read leaves its message in listed for the completion to show.
            if (!listed->ok || p.cancelled())
                return;
            reports::ReportTable out(1);
            for (qint64 n : missing)
                out.add().cells[0] = reports::Cell::of(QString::number(n));
            // "OK" tells a search that found nothing missing from a list not yet asked for.
            if (missing.isEmpty())
                out.add().cells[0] = reports::Cell::of(QStringLiteral("OK"));
            reports::renderTable(out, listed->rows);
        },
        [this, listed](work::LongWork::Outcome outcome) {
            // After a cancel the list shown before stays as it was.
            if (outcome == work::LongWork::Outcome::Cancelled)
                return;
            // Without a connection ok keeps its initial false, so the message set here is shown by
            // the branch below.
            if (outcome == work::LongWork::Outcome::NoConnection)
                listed->error = longWork().error().desc;
            if (!listed->ok) {
                // The old numbers are cleared so that they are not read as the answer to the
                // failed search.
                grdMiss->gridModel()->clearData();
                Ui::MsgBox(listed->error, Ui::Icon::Critical);
                return;
            }
            grdMiss->gridModel()->swapContents(listed->rows);
        });
}
