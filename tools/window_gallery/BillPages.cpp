/*
 * Draws invoicing pages from records written out in the code, so that they do not depend on which
 * bills a database holds; only the company is taken from the login. Each entry of the returned
 * list carries a draw function, and the sample record and options are built afresh whenever that
 * function runs. A shared wrapper opens a page job on the given sink and hands it to the entry's
 * drawer. The bill and quotation drawers take the job and report success themselves, while the
 * voucher and the note are drawn straight on the sink's page. The figures in the samples agree
 * with each other and have to be changed together.
 */
#include "BillPages.h"

#include "invoicing/bills/CartingBillLayout.h"
#include "invoicing/bills/MemoBillLayout.h"
#include "invoicing/bills/QuotationLayout.h"
#include "invoicing/vouchers/VoucherPages.h"
#include "report_output/print/PagePen.h"
#include "report_output/print/PageSink.h"

namespace gallery {

namespace {

// A4 in twips, 210 by 297 mm at 1440 to the inch; family() gives this sheet to every page made
// here.
const QSizeF kA4(11906, 16838);

invoices::InvoiceOptions sampleOptions()
{
    invoices::InvoiceOptions o;
    // In centimetres, so the 19 by 20 area fits the 21 by 29.7 of the sheet. The quotation sets
    // its own size.
    o.widthCm = 19;
    o.heightCm = 20;
    o.company = invoices::InvoiceCompany::fromLogin();
    // Without a company name in the login, the heading would have no name to show. Only the name
    // is replaced; the other company fields stay as the login gave them.
    if (o.company.name.isEmpty())
        o.company.name = QStringLiteral("SHREE STONE CRUSHER");
    return o;
}

invoices::CartingBillRecord sampleCarting()
{
    invoices::CartingBillRecord b;
    b.invoiceNo = QStringLiteral("00012/2425");
    b.date = QDate(2024, 5, 31);
    b.fromDate = QDate(2024, 5, 1);
    b.toDate = QDate(2024, 5, 31);
    b.place = QStringLiteral("Ring Road Bridge");
    b.party = invoices::CartingParty{QStringLiteral("Patel Builders"), QStringLiteral("12 Main Street"),
                                     QStringLiteral("Opp. Bus Stand"), QStringLiteral("Rajkot"), QStringLiteral("Gujarat"),
                                     QStringLiteral("24"), QStringLiteral("24BBBBB1111B1Z5"), QStringLiteral("BBBBB1111B")};
    b.taxTypeFound = true;
    b.taxTypeName = QStringLiteral("GST 18%");
    b.hsnCode = QStringLiteral("996511");
    // The totals below are fixed numbers that rest on these 34 equal lines: 24.5 * 100 = 2450
    // each, and 34 * 2450 = 83300. A change to the count, quantity or rate means working them out
    // again. Fewer lines may also no longer fill the second page.
    for (int i = 1; i <= 34; ++i) {
        invoices::CartingLine l;
        l.item = QStringLiteral("Metal 20mm");
        l.site = i == 2 ? QStringLiteral("Quarry at Khambha village TO the Ring Road Bridge site")
                        : QStringLiteral("Quarry to Ring Road %1").arg(i);
        l.trips = 2;
        l.qty = Decimal::fromText(QStringLiteral("24.500"));
        l.ratePer = QStringLiteral("T");
        l.rate = 100;
        l.amount = 2450;
        l.sgstP = 9;
        l.cgstP = 9;
        b.lines.push_back(l);
    }
    // 9 percent of 83300 is 7497, taken once for each of the two taxes: 83300 + 7497 + 7497 =
    // 98294.
    b.bamt = 83300;
    b.sgstAmt = Decimal::fromText(QStringLiteral("7497"));
    b.cgstAmt = Decimal::fromText(QStringLiteral("7497"));
    b.amount = 98294;
    // Has to come after the amounts above, as it copies them. One slot is enough because all lines
    // share the same pair of 9 percent rates.
    b.taxSlots[0] = {b.bamt, 9, b.sgstAmt, 9, b.cgstAmt};
    b.terms = {QStringLiteral("Payment within 15 days."), QStringLiteral("Subject to local jurisdiction.")};
    return b;
}

invoices::MemoRecord sampleMemo()
{
    invoices::MemoRecord m;
    m.invoiceNo = QStringLiteral("W0042");
    m.invType = QStringLiteral("T");
    m.bookNo = QStringLiteral("7");
    m.date = QDate(2024, 6, 3);
    m.fromDate = QDate(2024, 6, 1);
    m.toDate = QDate(2024, 6, 3);
    m.taxTypeName = QStringLiteral("VAT Sale");
    m.party = invoices::MemoParty{QStringLiteral("Mehta Infra"), QStringLiteral("Plot 4"), QStringLiteral("GIDC"),
                                  QStringLiteral("Phase 2"), QStringLiteral("Rajkot"), QStringLiteral("24100200300"),
                                  {}, QDate(2010, 4, 1), false};
    // 12.5 * 600 = 7500 and 2 * 900 = 1800, together the 9300 below. On that, 372 is 4 percent and
    // 93 is 1 percent, which makes the final 9765.
    m.lines = {{QStringLiteral("Metal 40mm"), QStringLiteral("Bridge Site"), {}, QStringLiteral("T"),
                Decimal::fromText(QStringLiteral("12.5")), 600, 7500},
               {QStringLiteral("Sand"), QStringLiteral("Bridge Site"), {}, QStringLiteral("B"), 2, 900, 1800}};
    m.bamt = 9300;
    m.vatAmt = 372;
    m.addVatP = 1;
    m.addVatAmt = 93;
    m.amount = 9765;
    m.terms = {QStringLiteral("Goods once sold will not be taken back.")};
    return m;
}

invoices::QuotationRecord sampleQuotation()
{
    invoices::QuotationRecord q;
    q.number = QStringLiteral("Q-15");
    q.date = QDate(2024, 7, 9);
    q.name = QStringLiteral("Executive Engineer, Roads");
    q.place = QStringLiteral("Dam Road");
    q.kindly = QStringLiteral("Sub : Rates of aggregates");
    q.dearSir = QStringLiteral("Dear Sir,\nWe are pleased to quote our lowest rates for the materials below.");
    q.terms1 = QStringLiteral("Rates are per ton at site.\nPayment within 30 days.");
    q.terms2 = QStringLiteral("Rates valid for one month.");
    const char* items[] = {"Metal 40mm", "Metal 20mm", "Metal 10mm", "Grit", "Dust"};
    int n = 0;
    for (const char* item : items)
        q.lines.push_back({QString::number(++n), QLatin1String(item), 150, 400 - 20 * n, 5,
                           Decimal(550 - 20 * n) * Decimal::fromText(QStringLiteral("1.05"))});
    return q;
}

// Turns a drawer that knows only a page job into a PageFamily. The drawer is copied into the
// function, which outlives this call, and a new job is made for each drawing. The error text is
// left untouched, so a failure shows only as false.
PageFamily family(const QString& name, std::function<bool(report_output::PageJob&)> draw)
{
    return {name, kA4, [draw](report_output::PageSink& sink, QString*) {
                report_output::PageJob job(sink);
                return draw(job);
            }};
}

} // namespace

std::vector<PageFamily> billPageFamilies()
{
    using namespace invoices;
    return {
        family(QStringLiteral("carting bill"),
               [](report_output::PageJob& job) { return drawCartingBill(job, sampleCarting(), sampleOptions()); }),
        family(QStringLiteral("memo bill"), [](report_output::PageJob& job) { return drawMemoBill(job, sampleMemo(), sampleOptions()); }),
        family(QStringLiteral("quotation"),
               [](report_output::PageJob& job) {
                   // A copy of its own, so the smaller font and the narrower, taller area affect
                   // the quotation alone.
                   InvoiceOptions o = sampleOptions();
                   o.fontSize = 8;
                   o.widthCm = 18;
                   o.heightCm = 25;
                   return drawQuotation(job, sampleQuotation(), o);
               }),
        family(QStringLiteral("bank payment voucher"),
               [](report_output::PageJob& job) {
                   VoucherRecord v{QStringLiteral("BNKP"), QStringLiteral("17"), QStringLiteral("BP-204"),
                                   QDate(2024, 8, 2), QStringLiteral("Patel Builders"), QStringLiteral("State Bank"),
                                   12500, QStringLiteral("Bills of July"), {}, {}};
                   // Four bills of 3125, dated 1 to 4 July, settle exactly the 12500 of the
                   // voucher.
                   for (int i = 1; i <= 4; ++i)
                       v.settled.push_back({QStringLiteral("B00%1").arg(i), QDate(2024, 7, i), 3125, {}});
                   // This drawer is given the page itself and not the job, so the function
                   // supplies the true that family() expects.
                   drawCashBankVoucher(*job.sink.page(), 500, v, sampleOptions().company);
                   return true;
               }),
        family(QStringLiteral("credit note"),
               [](report_output::PageJob& job) {
                   NoteRecord n;
                   n.book = QStringLiteral("CRNT");
                   n.key = QStringLiteral("5");
                   n.partyName = QStringLiteral("Mehta Infra");
                   n.number = QStringLiteral("CN-12");
                   n.date = QDate(2024, 9, 1);
                   n.party = NoteParty{QStringLiteral("Plot 4"), QStringLiteral("GIDC"), QStringLiteral("Phase 2"),
                                       QStringLiteral("24100200300"), {}};
                   // 20 at a rate of 25 make the 500 of the item; with the 20 below, the net
                   // amount is 520.
                   n.items = {{QStringLiteral("Rate change 40 MM"), QStringLiteral("20.000"), 25, 500}};
                   n.stA = 20;
                   n.netAmt = 520;
                   drawDebitCreditNote(*job.sink.page(), 500, n, sampleOptions().company);
                   return true;
               }),
    };
}

} // namespace gallery
