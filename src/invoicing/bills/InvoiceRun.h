#pragma once
// A run of tax invoices, free of widgets: the bills of the list, in its
// order, are read and drawn one after another in one print job (each bill
// from a new page), or in one preview; the job ends after the last bill of
// the list. A number with no bill is passed over. On paper "Both" is two
// jobs, the first labelled "Original" and the second "Duplicate"; the preview
// shows one copy with both labels. A failing printer or drawing is reported
// (the run's message box) and the run stops there. A bill whose signed QR
// text is too long for a QR code is named before anything is printed, and
// the run goes on only when the clerk chooses to print it without. A run in
// long work tells it each bill and stops at its Cancel: the job ends with the
// bills drawn before the one being printed (nothing drawn: the job is given
// up), and the jobs ended before stay printed.
#include "InvoiceOptions.h"
#include "InvoiceRecord.h"
#include "report_output/print/PrintRun.h"

#include <QStringList>

namespace report_output {
struct PageJob;
}
namespace work {
class Progress;
}
#include <functional>
#include <optional>

class QWidget;

namespace invoices {

// A bill's reader: none when there is no such bill, and none with *error set
// when it could not be read.
using BillReader = std::function<std::optional<InvoiceRecord>(const QString& invoiceNo, QString* error)>;

// A bill of any layout, read and ready to draw on a job from its current
// page on.
struct PrintableBill {
    QString invoiceNo;
    QString signedQrCode; // tax invoices: checked before anything is printed
    std::function<bool(report_output::PageJob& job, const InvoiceOptions& options)> draw;
};
using PrintableReader = std::function<std::optional<PrintableBill>(const QString& invoiceNo, QString* error)>;
// The tax invoice of a bill as a printable bill.
PrintableBill printableInvoice(const InvoiceRecord& bill);

struct BillRunPlan {
    report_output::PrintRun::To to = report_output::PrintRun::To::Printer;
    QWidget* opener = nullptr; // owns the preview
    QStringList numbers;       // in the order they are printed
    QStringList names;         // the bills' numbers where numbers holds their keys (empty: numbers)
    BillReader read;          // tax invoices
    PrintableReader readAny;  // any other layout (read when read is not set)
    // "Both" on paper: an "Original" and a "Duplicate" job (tax invoices),
    // or one job whose label has the two boxes.
    bool bothAsTwoJobs = true;
    InvoiceOptions options;
    work::Progress* progress = nullptr; // the long work the run is part of, if any
};

struct BillRunOutcome {
    int drawn = 0;       // bills drawn, every copy counted
    int jobs = 0;        // jobs ended or previews shown
    bool failed = false; // a job failed or a bill could not be read (its message was shown)
    bool cancelled = false; // the work's Cancel stopped the run
    int bills = 0;          // bills of the run (read)
    int printedBeforeCancel = 0; // bills the cancelled job holds
};

BillRunOutcome runBills(const BillRunPlan& plan);

} // namespace invoices
