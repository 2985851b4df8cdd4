#include "InvoiceRun.h"

#include "QrPicture.h"
#include "TaxInvoiceLayout.h"
#include "platform/Ui.h"
#include "report_output/print/DocumentRun.h"
#include "report_output/print/PagePen.h"
#include "report_output/print/PageSink.h"

using namespace report_output;

namespace invoices {

namespace {

// One job of every bill of the plan with the given copy label.
bool runJob(const BillRunPlan& plan, const QList<PrintableBill>& bills, CopyLabel copy, BillRunOutcome& out)
{
    InvoiceOptions options = plan.options;
    options.copy = copy;
    PrintRun run;
    run.to = plan.to;
    run.docName = QStringLiteral("Tax Invoice ") + bills.first().invoiceNo;
    run.preview.opener = plan.opener;
    run.failureText = QStringLiteral("The bill could not be printed.");
    int drawn = 0;
    DocumentRun steps(plan.progress, QStringLiteral("Bill"), bills.size());
    const auto draw = [&](PageSink& sink, QString*) {
        report_output::PageJob job(sink);
        for (const PrintableBill& bill : bills) {
            // Cancel ends the job with the bills drawn so far.
            if (!steps.next(drawn, bill.invoiceNo))
                return drawn > 0;
            if (drawn > 0 && !sink.newPage())
                return false;
            if (!bill.draw(job, options))
                return false;
            ++drawn;
        }
        return true;
    };
    const PrintRunResult result = runPrint(run, draw);
    if (steps.cancelled()) {
        out.cancelled = true;
        out.printedBeforeCancel = result == PrintRunResult::Done ? drawn : 0;
    }
    if (result != PrintRunResult::Done)
        return false;
    out.drawn += drawn;
    ++out.jobs;
    return !out.cancelled;
}

// Before anything is printed: a bill whose signed QR text is too long for a
// QR picture would come out without it; the clerk decides whether to print
// such bills so. False when they are not to be printed.
bool acceptMissingQr(const QList<PrintableBill>& bills)
{
    QStringList numbers;
    for (const PrintableBill& bill : bills)
        if (bill.signedQrCode.size() > 4 && qrImage(bill.signedQrCode).isNull())
            numbers << bill.invoiceNo;
    if (numbers.isEmpty())
        return true;
    const bool one = numbers.size() == 1;
    const QString text =
        (one ? QStringLiteral("The signed QR text of bill %1 is too long to be printed as a QR code; the bill "
                              "would be printed without its QR code.")
             : QStringLiteral("The signed QR texts of bills %1 are too long to be printed as QR codes; these "
                              "bills would be printed without their QR codes."))
            .arg(numbers.join(QStringLiteral(", "))) +
        QStringLiteral("\n\nPrint anyway?");
    return Ui::MsgBox(text, Ui::Icon::Exclamation, Ui::Buttons::YesNo, QString(), Ui::Answer::No) ==
           Ui::Answer::Yes;
}

} // namespace

PrintableBill printableInvoice(const InvoiceRecord& bill)
{
    return {bill.invoiceNo, bill.signedQrCode,
            [bill](report_output::PageJob& job, const InvoiceOptions& o) { return drawTaxInvoice(job, bill, o); }};
}

BillRunOutcome runBills(const BillRunPlan& plan)
{
    BillRunOutcome out;
    if (!plan.read && !plan.readAny)
        return out;
    QList<PrintableBill> bills;
    for (qsizetype i = 0; i < plan.numbers.size(); ++i) {
        const QString& number = plan.numbers.at(i);
        QString error;
        std::optional<PrintableBill> bill;
        if (plan.read) {
            if (auto record = plan.read(number, &error))
                bill = printableInvoice(*record);
        } else {
            bill = plan.readAny(number, &error);
        }
        // A bill that could not be read is never left out of the run
        // unsaid: nothing is printed.
        if (!error.isEmpty()) {
            Ui::MsgBox(QStringLiteral("The bill %1 could not be read, so nothing was printed.\n")
                               .arg(plan.names.value(i, number)) +
                           error,
                       Ui::Icon::Critical);
            out.failed = true;
            return out;
        }
        if (bill)
            bills << *bill;
    }
    out.bills = int(bills.size());
    if (bills.isEmpty() || !acceptMissingQr(bills))
        return out;
    QList<CopyLabel> copies{plan.options.copy};
    if (plan.to == PrintRun::To::Printer && plan.options.copy == CopyLabel::Both && plan.bothAsTwoJobs)
        copies = {CopyLabel::Original, CopyLabel::Duplicate};
    for (CopyLabel copy : copies) {
        if (!runJob(plan, bills, copy, out)) {
            out.failed = !out.cancelled;
            break;
        }
    }
    return out;
}

} // namespace invoices
