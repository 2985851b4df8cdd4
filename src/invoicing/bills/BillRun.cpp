/*
 * Prints or previews the bills of a list of numbers, one job for each copy label. runBills reads
 * the records once, before a job starts, and gives the same list to runJob for each copy. A failed
 * job ends the run, and the outcome still counts the jobs finished before it.
 */
#include "BillRun.h"

#include "SlipBlocks.h"
#include "TaxInvoiceLayout.h"
#include "print/PageSink.h"

using namespace report_output;

namespace invoices {

namespace {

// One job of every bill of the plan with the given copy label.
bool runJob(const BillRunPlan& plan, const QList<InvoiceRecord>& bills, CopyLabel copy, BillRunOutcome& out)
{
    InvoiceOptions options = plan.options;
    options.copy = copy;
    PrintRun run;
    run.to = plan.to;
    run.docName = QStringLiteral("Tax Invoice ") + bills.first().invoiceNo;
    run.preview.opener = plan.opener;
    run.failureText = QStringLiteral("The bill could not be printed.");
    int drawn = 0;
    const auto draw = [&](PageSink& sink, QString*) {
        slips::SlipJob job(sink);
        for (const InvoiceRecord& bill : bills) {
            // The page turn stands before each bill but the first, so no blank page follows the
            // last.
            if (drawn > 0 && !sink.newPage())
                return false;
            if (!drawTaxInvoice(job, bill, options))
                return false;
            ++drawn;
        }
        return true;
    };
    if (runPrint(run, draw) != PrintRunResult::Done)
        return false;
    out.drawn += drawn;
    ++out.jobs;
    return true;
}

} // namespace

BillRunOutcome runBills(const BillRunPlan& plan)
{
    BillRunOutcome out;
    if (!plan.read)
        return out;
    QList<InvoiceRecord> bills;
    for (const QString& number : plan.numbers)
        if (auto bill = plan.read(number))
            bills << *bill;
    if (bills.isEmpty())
        return out;
    QList<CopyLabel> copies{plan.options.copy};
    // Three bills with Both on the printer give two jobs and six drawn; elsewhere Both stays one
    // job under that label.
    if (plan.to == PrintRun::To::Printer && plan.options.copy == CopyLabel::Both)
        copies = {CopyLabel::Original, CopyLabel::Duplicate};
    for (CopyLabel copy : copies) {
        if (!runJob(plan, bills, copy, out)) {
            out.failed = true;
            break;
        }
    }
    return out;
}

} // namespace invoices
