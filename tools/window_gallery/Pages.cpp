/*
 * Draws sample slips through the program's own layouts and reports on the result. slipPageFamilies
 * pairs each layout with a closure that can draw it on any page sink. drawPages runs that closure
 * twice, first on a recording that crossingFaults searches, then on a PictureSink whose pages are
 * stacked into one PNG. The PageShot it returns carries the faults and picture name on to
 * pageFindingLines and pagesIndexHtml.
 */
#include "Pages.h"

#include "core/LoginState.h"
#include "core/routines/Numbers.h"
#include "platform/print/PageImageTarget.h"
#include "platform/print/RecordingTarget.h"
#include "report_output/print/PageSink.h"
#include "weight_slips/OlderSlipLayouts.h"
#include "weight_slips/PageFormatLayouts.h"
#include "weight_slips/SlipProfile.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace gallery {
namespace {

// Dots per inch of the pictures. A twip is 1/1440 inch, so 15 twips make a pixel and an A4 sheet
// comes to about 794 by 1123.
constexpr int kDpi = 96;
const QSizeF kA4(11906, 16838);

// The pages as pictures, each kept as it is finished.
class PictureSink : public report_output::PageSink {
public:
    explicit PictureSink(const QSizeF& sheet) : m_target(kDpi), m_sheet(sheet) { m_target.setPageSize(sheet); }
    DrawTarget* page() override { return &m_target; }
    QSizeF pageSize() const override { return m_sheet; }
    bool finish() override
    {
        // The last page has no following page to push it into the list, so it is added here.
        // finish() therefore has to be called once, after drawing and before pages() is read; a
        // second call would add the last page again.
        m_pages << m_target.image().copy();
        return true;
    }
    // Pages are held in memory only, so there is no output to undo.
    void abort() override {}
    const QList<QImage>& pages() const { return m_pages; }

protected:
    bool openNextPage() override
    {
        // One target serves all pages, so the finished page is copied out before the target is set
        // up for the next; copy() gives the kept picture its own pixels.
        m_pages << m_target.image().copy();
        m_target.setPageSize(m_sheet);
        return true;
    }

private:
    PageImageTarget m_target;
    QSizeF m_sheet;
    QList<QImage> m_pages;
};

// A weighing with every field a layout prints filled, names as long as the
// masters give them.
slips::SlipRecord sampleSlip(const QString& dbc)
{
    // The weights are literals that have to agree with each other: 30120 - 9040 = 21080, which is
    // 21.080 in netTons, qty and royaltyTons.
    slips::SlipRecord r;
    r.table = slips::SlipTable::Royal;
    r.id = 1;
    r.number = QStringLiteral("000245");
    r.dbc = dbc;
    r.date = r.grossDate = r.tareDate = QDate(2024, 5, 2);
    r.grossTime = QStringLiteral("10:05");
    r.tareTime = QStringLiteral("09:40");
    r.vehicle = QStringLiteral("GJ05XY4321");
    r.plantName = QStringLiteral("CRUSHER PLANT 2");
    r.mineName = QStringLiteral("NORTH HILL MINE");
    r.materialName = QStringLiteral("AGGREGATE 20 MM");
    r.partyName = QStringLiteral("SHREE GANESH INFRA BUILDERS");
    r.passNo = QStringLiteral("4617");
    r.sspNo = QStringLiteral("00100");
    r.place = QStringLiteral("KAMREJ");
    r.driver = QStringLiteral("RAMESHBHAI");
    r.delAddress = QStringLiteral("NEAR NEW BRIDGE, KAMREJ CHAR RASTA");
    r.gross = Decimal(30120);
    r.tare = Decimal(9040);
    r.net = Decimal(21080);
    r.netTons = ValDec(QStringLiteral("21.080"));
    r.passTons = Decimal(21);
    r.qty = r.royaltyTons = ValDec(QStringLiteral("21.080"));
    r.ratePer = QStringLiteral("T");
    r.rate = Decimal(450);
    r.hsnCode = QStringLiteral("2517");
    r.loaderName = QStringLiteral("JCB 3DX");
    // Filled by position, so the values have to stay in the order of PartyAddress's fields; the
    // empty braces hold the place of one left blank.
    r.party = slips::PartyAddress{QStringLiteral("SHREE GANESH INFRA BUILDERS"), QStringLiteral("12 MARKET ROAD"),
                                  QStringLiteral("STATION AREA"), {}, QStringLiteral("SURAT"),
                                  QStringLiteral("24BBBBB1111B1Z5"), QStringLiteral("BBBBB1111B"),
                                  QStringLiteral("9825000000"), false, 1};
    return r;
}

// A slip layout as its dialog runs it: the dialog's initial boxes, the
// document code it is opened for, a change of the options on top.
PageFamily slipFamily(const QString& name, const slips::SlipProfile& profile, const QString& dbc,
                      const std::function<void(slips::SlipOptions&)>& change = {},
                      slips::SlipLayout layout = {})
{
    PageFamily f;
    f.name = name;
    f.sheet = kA4;
    // An empty layout argument means the profile's own; a given one replaces the drawing but keeps
    // the profile's boxes and slip count.
    const slips::SlipLayout drawn = layout ? layout : profile.layout;
    // The profile is captured by reference and has to outlive the family, while the rest is
    // copied. Options, job and record are made afresh in each run, so the second drawing starts
    // from the same state as the first.
    f.draw = [&profile, dbc, change, drawn](report_output::PageSink& sink, QString* error) {
        slips::SlipOptions o = slips::readOptions(profile, [](const slips::SlipBox& b) { return b.initial; }, dbc);
        // Runs after the initial boxes are read, so its settings win over them.
        if (change)
            change(o);
        report_output::PageJob job(sink);
        // A profile with a count of 0 still draws one slip. All copies share one job, and
        // slipIndex tells the layout which of them it is drawing.
        for (int copy = 0; copy < std::max(1, profile.slipsPerJob); ++copy) {
            if (!drawn(job, sampleSlip(dbc), o)) {
                *error = job.error.isEmpty() ? sink.error() : job.error;
                return false;
            }
            ++job.slipIndex;
        }
        return true;
    };
    return f;
}

// Pictures one below the other with a grey gap, as one picture.
QImage stacked(const QList<QImage>& pages)
{
    constexpr int kGap = 8;
    int w = 0, h = 0;
    for (const QImage& p : pages) {
        w = std::max(w, p.width());
        // The gap is added before each page but the first: two pages of 1123 make 1123 + 8 + 1123
        // = 2254.
        h += p.height() + (h ? kGap : 0);
    }
    // With no pages this is still 1 by 1, because a QImage of zero size is null and could be
    // neither painted nor saved.
    QImage out(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    out.fill(QColor(128, 128, 128));
    QPainter painter(&out);
    int y = 0;
    for (const QImage& p : pages) {
        painter.drawImage(0, y, p);
        y += p.height() + kGap;
    }
    return out;
}

QString pictureName(const QString& family)
{
    // "laser sheet" becomes page-laser_sheet.png. Names that differ only in spaces or punctuation
    // would share a file, the later overwriting the earlier.
    QString base = family;
    for (QChar& c : base)
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    return QStringLiteral("page-") + base + QStringLiteral(".png");
}

} // namespace

std::vector<PageFamily> slipPageFamilies()
{
    using namespace slips;
    // These two fix the page format whatever the dialog's initial box says, so one profile can
    // appear both as a sheet and as a quarter page.
    const auto half = [](SlipOptions& o) { o.halfPageFormat = true; };
    const auto quarter = [](SlipOptions& o) { o.halfPageFormat = false; };
    return {
        slipFamily(QStringLiteral("weighbridge receipt and challan"), frmWtPrintProfile(), QStringLiteral("RCHL")),
        slipFamily(QStringLiteral("inward receipt"), frmWtPrintProfile(), QStringLiteral("ROYL")),
        slipFamily(QStringLiteral("laser sheet"), frmWtPrintFormat2Profile(), QStringLiteral("RCHL"), half),
        slipFamily(QStringLiteral("laser quarter page"), frmWtPrintFormat2Profile(), QStringLiteral("RCHL"), quarter),
        slipFamily(QStringLiteral("thermal sheet"), frmWtPrintFormat3Profile(), QStringLiteral("RCHL"), half),
        slipFamily(QStringLiteral("thermal quarter page"), frmWtPrintFormat3Profile(), QStringLiteral("RCHL"), quarter),
        slipFamily(QStringLiteral("purchase quarter page"), frmWtPrintFormat3Profile(), QStringLiteral("PROD"), quarter),
        slipFamily(QStringLiteral("roll slip"), frmWtPrintTharmelProfile(), QStringLiteral("RCHL")),
        slipFamily(QStringLiteral("continuous slips"), frmWtPrintCountiProfile(), QStringLiteral("RCHL")),
        slipFamily(QStringLiteral("estimate slip"), frmWtPrintChProfile(), QStringLiteral("ROYL")),
        slipFamily(QStringLiteral("loader slip"), frmWtPrintFormat4Profile(), QStringLiteral("LDR")),
        slipFamily(QStringLiteral("loader quarter page"), frmWtPrintFormat4Profile(), QStringLiteral("LDR"), {},
                   quarterPageLoaderSlip),
        slipFamily(QStringLiteral("multi-copy weight slip"), frmWtPrintProfile(), QStringLiteral("RCHL"), {},
                   multiCopySlip("frmWtPrint")),
        slipFamily(QStringLiteral("weight slip with plant and place"), frmWtPrintFormat2Profile(),
                   QStringLiteral("RCHL"), {}, plantAndPlaceSlip("frmWtPrintFormat2")),
    };
}

QStringList crossingFaults(const RecordingTarget& pages)
{
    QStringList out;
    for (const RecordingTarget::Text& t : pages.texts()) {
        if (t.text.trimmed().isEmpty())
            continue;
        const QList<RecordingTarget::Line> through = pages.linesThrough(t.rect(), t.page);
        if (through.isEmpty())
            continue;
        // One finding a text, however many lines run through it; the first line found stands for
        // the rest.
        const RecordingTarget::Line& l = through.front();
        out << QStringLiteral("page %1: the text \"%2\" (at %3,%4, %5x%6) crosses a drawn line from %7,%8 to %9,%10")
                   .arg(t.page + 1)
                   .arg(t.text.simplified())
                   .arg(qRound(t.x))
                   .arg(qRound(t.y))
                   .arg(qRound(t.width))
                   .arg(qRound(t.height))
                   .arg(qRound(l.x1))
                   .arg(qRound(l.y1))
                   .arg(qRound(l.x2))
                   .arg(qRound(l.y2));
    }
    return out;
}

PageShot drawPages(const PageFamily& family, const QString& outDir)
{
    PageShot shot;
    shot.name = family.name;
    QString error;
    RecordingTarget recording;
    report_output::RecordingSink recorded(recording, family.sheet);
    // On failure the shot goes back with no picture and 0 pages, its fault saying why. The picture
    // run is not tried.
    if (!family.draw(recorded, &error)) {
        shot.faults << QStringLiteral("the pages could not be drawn: ") + error;
        return shot;
    }
    recorded.finish();
    shot.faults << crossingFaults(recording);

    PictureSink pictures(family.sheet);
    // Crossing faults already found stay in the shot if this second drawing fails.
    if (!family.draw(pictures, &error)) {
        shot.faults << QStringLiteral("the pages could not be drawn: ") + error;
        return shot;
    }
    // Adds the last page, without which the count and the picture would be one page short.
    pictures.finish();
    shot.pages = int(pictures.pages().size());
    const QImage picture = stacked(pictures.pages());
    shot.size = picture.size();
    const QString file = pictureName(family.name);
    // save() does not create folders, so outDir has to exist. The name is set only once the file
    // is written, which is how the index knows whether there is a picture to show.
    if (picture.save(QDir(outDir).filePath(file)))
        shot.picture = file;
    else
        shot.faults << QStringLiteral("its picture could not be written to %1").arg(QDir(outDir).filePath(file));
    return shot;
}

QStringList pageFindingLines(const std::vector<PageShot>& shots)
{
    QStringList out;
    // A family without faults adds no line, so an empty list means there were no findings.
    for (const PageShot& s : shots)
        for (const QString& f : s.faults)
            out << QStringLiteral("page %1: %2").arg(s.name, f);
    return out;
}

QString pagesIndexHtml(const std::vector<PageShot>& shots)
{
    // Names and faults can hold text taken from the slips, so they are escaped before they go into
    // the markup.
    const auto esc = [](const QString& s) { return s.toHtmlEscaped(); };
    QString html = QStringLiteral("<section id=\"pages\"><h2>Printed pages</h2>\n");
    for (const PageShot& s : shots) {
        html += QStringLiteral("<figure>");
        // The source is a bare file name, so the index page has to lie in the same folder as the
        // pictures. A family that could not be drawn or saved still gets its table of name, page
        // count and findings.
        if (!s.picture.isEmpty())
            html += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\">")
                        .arg(esc(s.picture))
                        .arg(s.size.width())
                        .arg(s.size.height())
                        .arg(esc(s.name));
        html += QStringLiteral("<table><tr><th>Page</th><td>%1</td></tr><tr><th>Pages</th><td>%2</td></tr>")
                    .arg(esc(s.name))
                    .arg(s.pages);
        for (const QString& f : s.faults)
            html += QStringLiteral("<tr><th>Finding</th><td class=\"fault\">%1</td></tr>").arg(esc(f));
        html += QStringLiteral("</table></figure>\n");
    }
    return html + QStringLiteral("</section>\n");
}

} // namespace gallery
