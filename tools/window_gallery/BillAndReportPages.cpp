// The printed page families besides the slips: the tax invoice of the
// newest sample bill (the one of many lines) in both its forms, and a report
// page composed from a grid with data rows and a total row.
#include "Pages.h"

#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "invoicing/bills/SalesBillReader.h"
#include "invoicing/bills/TaxInvoiceLayout.h"
#include "platform/Connection.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridSnapshot.h"
#include "report_output/compose/GridCompose.h"
#include "report_output/print/PagePen.h"
#include "report_output/print/PageSink.h"

#include <QSqlQuery>

namespace gallery {
namespace {

// Width and height in twips, 1440 to the inch: 210 mm / 25.4 * 1440 rounds to 11906, and 297 mm to
// 16838.
const QSizeF kA4(11906, 16838);

PageFamily taxInvoice(const QString& name, invoices::InvoiceForm form)
{
    PageFamily f;
    f.name = name;
    f.sheet = kA4;
    // Nothing is read when the family is made; the queries run each time the page is drawn, so the
    // login and the year's database must be ready by then. The form is captured by value because
    // the function outlives this call.
    f.draw = [form](report_output::PageSink& sink, QString* error) {
        const invoices::SalesBillReader reader(CnYear(), ls().YearCode);
        // The newest bill is the one with the highest Id in the login's year, whatever its date.
        const QString number =
            CnYear().scalar(QStringLiteral("SELECT InvoiceNo FROM Sale WHERE YearId = ? ORDER BY Id DESC LIMIT 1"),
                            {ls().YearCode}).toString();
        const std::optional<invoices::InvoiceRecord> bill = reader.read(number, error);
        if (!bill) {
            // The reader's own message is kept; this text fills in only when it found no bill and
            // gave no reason.
            if (error->isEmpty())
                *error = QStringLiteral("no sample bill");
            return false;
        }
        invoices::InvoiceOptions o;
        o.form = form;
        o.lineInBill = true;
        o.company = invoices::InvoiceCompany::fromLogin();
        report_output::PageJob job(sink);
        if (!invoices::drawTaxInvoice(job, *bill, o)) {
            *error = sink.error();
            return false;
        }
        return true;
    };
    return f;
}

// A register as a report window fills it: dated rows of parties and
// figures, then a total row with its rules.
GridSnapshot sampleRegister()
{
    Grid g;
    g.setCols(5);
    // Row 0 takes the headings, so the rows added below begin at 1, in step with r.
    g.setRows(1);
    const QStringList heads{QStringLiteral("Date"), QStringLiteral("Party Name"), QStringLiteral("City"),
                            QStringLiteral("Net\nTon"), QStringLiteral("Amount")};
    // The widths add up to 9000 twips, which is less than the 11906 of the sheet.
    const int widths[] = {1100, 3600, 1800, 1100, 1400};
    for (int c = 0; c < heads.size(); ++c) {
        g.setTextMatrix(0, c, heads[c]);
        g.setColWidthTwips(c, widths[c]);
    }
    double tons = 0, amount = 0;
    QSqlQuery q = CnYear().query(QStringLiteral("SELECT Name, City FROM PartyMaster ORDER BY Id LIMIT 40"));
    for (int r = 1; q.next(); ++r) {
        // Made-up figures that vary by row but are the same in every run, from 10.0 to 24.9 tons.
        // Row 1 has 10 + 37 / 10.0 = 13.7 tons and an amount of 6165.00; row 5 wraps round, 185 %
        // 150 = 35, to 13.5 tons.
        const double t = 10 + (r * 37 % 150) / 10.0, a = t * 450;
        tons += t;
        amount += a;
        g.addRow({FormatDate(ls().FinYearFrom.addDays(r)), q.value(0).toString(), q.value(1).toString(),
                  QString::number(t, 'f', 3), QString::number(a, 'f', 2)});
    }
    // With no parties in the table, this row stands alone under the headings with totals of 0.000
    // and 0.00.
    const int total = g.addRow({QString(), QStringLiteral("Total"), QString(), QString::number(tons, 'f', 3),
                                QString::number(amount, 'f', 2)});
    g.gridModel()->setCellData(total, 0, QStringLiteral("Line"));
    for (int c = 0; c < 5; ++c)
        g.gridModel()->setBold(total, c, true);
    // The snapshot has to be taken here, as the grid itself is destroyed on return.
    return GridSnapshot::of(g);
}

PageFamily reportPage()
{
    PageFamily f;
    f.name = QStringLiteral("report page");
    f.sheet = kA4;
    f.draw = [](report_output::PageSink& sink, QString* error) {
        report_output::GridReportRequest r;
        r.heading = report_output::ReportHeading::fromLogin(
            QStringLiteral("Sale Register"),
            QStringLiteral("From %1 To %2").arg(FormatDate(ls().FinYearFrom), FormatDate(ls().FinYearTo)));
        report_output::GridComposer composer(sampleRegister(), r);
        // Both tests are needed: a run may give no page at all, or give pages and still have
        // failed.
        if (composer.PrintReport(sink) < 1 || composer.failed()) {
            *error = sink.error();
            return false;
        }
        return true;
    };
    return f;
}

} // namespace

std::vector<PageFamily> billAndReportPageFamilies()
{
    // Both invoice families look up the same bill, so their pages differ only by the form.
    return {taxInvoice(QStringLiteral("tax invoice"), invoices::InvoiceForm::Dialog),
            taxInvoice(QStringLiteral("tax invoice of the bill selection"), invoices::InvoiceForm::Selection),
            reportPage()};
}

} // namespace gallery
