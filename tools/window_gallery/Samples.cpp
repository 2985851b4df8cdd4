/*
 * Fills a window with sample values in passes: first the writable properties it declares, matched
 * by name, then the request interfaces it implements, then the list, lookup, help and preview
 * classes. The passes are independent, so one window can be served by several of them. The helpers
 * read the login state and the year's connection, so both must be ready before the call. One
 * report key and title run through the grid, the requests and the preview, which keeps the samples
 * consistent with each other.
 */
#include "Samples.h"

#include "core/LoginState.h"
#include "core/contracts/CompanyRequest.h"
#include "core/contracts/GridOutput.h"
#include "core/contracts/ReportBook.h"
#include "core/entry/RecordList.h"
#include "core/routines/Dates.h"
#include "masters/lists/LookupWindow.h"
#include "masters/lists/frmHelp.h"
#include "masters/lists/frmViewRoyal.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"
#include "report_output/fontdesign/frmFontDesign.h"
#include "report_output/gridformat/GridLayout.h"
#include "report_output/preview/PreviewPage.h"
#include "report_output/preview/frmWinPreview.h"

#include <QDate>
#include <QMetaProperty>
#include <QSqlQuery>
#include <QWidget>

namespace gallery {
namespace {

// Also the key under which sampleGrid applies its column layout, so a window given this report
// name refers to the same layout as the grid.
const QString kReport = QStringLiteral("rptGallerySample");
const QString kReportTitle = QStringLiteral("Sale Register");

// A report grid as a report window would hand it over: a heading row and the
// first parties with their cities and a figure. It goes when the window goes.
Grid* sampleGrid(QWidget* owner)
{
    auto* g = new Grid;
    // Must match the number of headings below, since the heading loop runs over the list and not
    // over the grid's columns.
    g->setCols(6);
    g->setRows(1);
    g->setFixedRows(1);
    const QStringList heads{QStringLiteral("Date"),       QStringLiteral("Party"),   QStringLiteral("City"),
                            QStringLiteral("Vehicle No"), QStringLiteral("Net\nTon"), QStringLiteral("Amount")};
    for (int c = 0; c < heads.size(); ++c)
        g->setTextMatrix(0, c, heads[c]);
    // Ordering by Id keeps the sample the same from run to run on the same data.
    QSqlQuery q = CnYear().query(QStringLiteral("SELECT Name, City FROM PartyMaster ORDER BY Id LIMIT 8"));
    // The grid grows by a row per party, so an empty table leaves just the heading. Figures follow
    // from the row number: row 1 gets GJ09AB1201, 20.250 and 1125.50, row 8 gets GJ09AB1208,
    // 22.000 and 2004.00.
    for (int r = 1; q.next(); ++r) {
        g->setRows(r + 1);
        g->setTextMatrix(r, 0, FormatDate(ls().FinYearFrom.addDays(r)));
        g->setTextMatrix(r, 1, q.value(0).toString());
        g->setTextMatrix(r, 2, q.value(1).toString());
        g->setTextMatrix(r, 3, QStringLiteral("GJ09AB%1").arg(1200 + r));
        g->setTextMatrix(r, 4, QString::number(20 + 0.25 * r, 'f', 3));
        g->setTextMatrix(r, 5, QString::number(1000 + 125.5 * r, 'f', 2));
    }
    // As a report window does after each fill: its column design put on
    // the grid (seeded from it the first time).
    report_output::applyGridLayout(CnYear(), *g, kReport);
    // The grid has no parent, so this connection is what ends its life. With the grid as receiver,
    // the connection also drops by itself if the grid goes first.
    QObject::connect(owner, &QObject::destroyed, g, &QObject::deleteLater);
    return g;
}

QString sampleParameter()
{
    return QStringLiteral("From %1 To %2").arg(FormatDate(ls().FinYearFrom), FormatDate(ls().FinYearTo));
}

// The values the program's openers set, by the property a window declares.
QVariant sampleProperty(QWidget* w, const QByteArray& name)
{
    if (name == "CanAdd" || name == "CanEdit" || name == "CanDelete")
        return true;
    // Each call builds a new grid, so a window that has this property and also takes the grid
    // output request gets two separate ones.
    if (name == "grd")
        return QVariant::fromValue<QObject*>(sampleGrid(w));
    if (name == "Report" || name == "ReportName")
        return kReport;
    if (name == "ReportTitle")
        return kReportTitle;
    if (name == "Parameter")
        return sampleParameter();
    if (name == "CName")
        return ls().CompanyName;
    if (name == "CCode")
        return ls().CompanyCode;
    // The invoice print of the main window's menu.
    if (name == "PrintingName" || name == "FileName" || name == "xDbc")
        return QStringLiteral("SALE");
    if (name == "BillType")
        return QStringLiteral("SALES");
    // The first of the month in which the financial year begins, whatever day FinYearFrom falls
    // on.
    if (name == "BillDate")
        return QDate(ls().FinYearFrom.year(), ls().FinYearFrom.month(), 1);
    // An invalid variant means that no sample exists for the name, and the caller then leaves the
    // property alone.
    return {};
}

// A first page as a report would draw it.
void drawSamplePage(frmWinPreview* preview)
{
    preview->Report = kReport;
    preview->ReportTitle = kReportTitle;
    preview->IsReport = true;
    // In twips, as are the positions below: 720 is a half-inch margin, and the rule ends at 11186,
    // which is 11906 - 720.
    preview->setSheetSize(QSizeF(11906, 16838)); // A4
    // Without a first page the preview keeps its titles and sheet size and nothing is drawn.
    PreviewPage* page = preview->PicPreview(0);
    if (!page)
        return;
    page->setFontSize(14);
    page->setFontBold(true);
    page->setCurrentY(720);
    page->setCurrentX(720);
    page->print(ls().CompanyName);
    page->setFontSize(10);
    // Only X is set again, as the code relies on print having moved down to the next line.
    page->setCurrentX(720);
    page->print(kReportTitle);
    page->setFontBold(false);
    page->line(720, page->currentY() + 60, 11186, page->currentY() + 60);
    page->setCurrentY(page->currentY() + 120);
    // The loop never starts another page, so the limit is what bounds the list.
    QSqlQuery q = CnYear().query(QStringLiteral("SELECT Name, City FROM PartyMaster ORDER BY Id LIMIT 20"));
    while (q.next()) {
        // Y is kept before the name is printed and put back for the city, so both stand on one
        // line. Printing the city then leaves the position ready for the next party.
        const double y = page->currentY();
        page->setCurrentX(720);
        page->print(q.value(0).toString());
        page->setCurrentX(6000);
        page->setCurrentY(y);
        page->print(q.value(1).toString());
    }
}

} // namespace

void giveSampleRequest(QWidget* w)
{
    const QMetaObject* mo = w->metaObject();
    // Starts at 0 and so covers inherited properties too; those with names unknown to
    // sampleProperty are skipped.
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        // Tested before the sample is made, so no grid is built for a property that cannot take
        // it.
        if (!p.isWritable())
            continue;
        const QVariant v = sampleProperty(w, p.name());
        // Writing an invalid variant would reset a resettable property, so only real samples are
        // written.
        if (v.isValid())
            p.write(w, v);
    }

    // The requests the windows take from their openers.
    if (auto* output = dynamic_cast<contracts::Takes<contracts::GridOutputRequest>*>(w)) {
        contracts::GridOutputRequest r;
        r.grid = sampleGrid(w);
        r.report = kReport;
        r.title = kReportTitle;
        r.parameter = sampleParameter();
        output->take(r);
    }
    // Separate tests rather than an else chain, because a window may implement more than one of
    // these interfaces.
    if (auto* font = dynamic_cast<contracts::Takes<report_output::FontDesignRequest>*>(w))
        font->take({kReport, kReportTitle, sampleParameter()});
    if (auto* company = dynamic_cast<contracts::Takes<contracts::CompanyRequest>*>(w))
        company->take({ls().CompanyName, ls().CompanyCode});
    if (auto* book = dynamic_cast<contracts::Takes<contracts::ReportBookRequest>*>(w))
        book->take({QStringLiteral("RCHL")});

    if (auto* list = dynamic_cast<RecordListWindow*>(w)) {
        RecordListRequest r;
        r.Qry = SqlCond(QStringLiteral("SELECT Id, Name, City, MobileNo FROM PartyMaster ORDER BY Name"));
        // Names a column of the query above, so the two must change together.
        r.ReturnField = QStringLiteral("Id");
        r.Caption = QStringLiteral("Party List");
        // The list of the older passes lists those of its document code.
        if (auto* royal = dynamic_cast<frmViewRoyal*>(w)) {
            // Set before the query is built from it, and after the property pass, which gives SALE
            // to a writable xDbc property.
            royal->xDbc = QStringLiteral("ROYL");
            r.Qry = frmViewRoyal::passQuery(ls().FinYearFrom, ls().FinYearTo, royal->xDbc);
            // Drops the party caption, which would not fit a list of passes.
            r.Caption = QString();
        }
        // Handed over last, once the query and caption have their final values.
        list->setRecordList(r);
    }
    if (auto* lookup = qobject_cast<LookupWindow*>(w)) {
        lookup->Qry = SqlCond(QStringLiteral("SELECT Name, City, MobileNo FROM PartyMaster ORDER BY Name"));
        // The window gets a pointer to the shared year connection, not one of its own, so that
        // connection has to outlast its use there.
        lookup->Cn = &CnYear();
        lookup->frmhead = QStringLiteral("Party");
    }
    if (auto* help = qobject_cast<frmHelp*>(w)) {
        help->Qry = SqlCond(QStringLiteral("SELECT Name, City, MobileNo FROM PartyMaster ORDER BY Name"));
        help->frmhead = QStringLiteral("Party");
    }
    if (auto* preview = qobject_cast<frmWinPreview*>(w))
        drawSamplePage(preview);
}

} // namespace gallery
