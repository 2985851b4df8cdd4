#pragma once
// The quotation page: the "QUOTATION" heading with the company, the page
// frame, the addressee with the quotation's number, date and site, the
// subject and opening text, the rate table (carting, material, GST %, GST
// amount and net rate per ton), the terms, the note and the closing lines.
// A table longer than the page's table goes on on further pages, each with
// the heading and the table heads again; the terms close the last page.
// Drawn from the job's current page on; the quotation is not ended here.
#include "InvoiceOptions.h"
#include "routines/Decimal.h"

#include <QDate>
#include <QStringList>
#include <vector>

namespace report_output {
struct PageJob;
}

namespace invoices {

struct QuotationLine {
    QString serial, item;
    Decimal cartingRate, materialRate, gstP, netRate;
    // What the net rate holds beyond the carting and material rates.
    Decimal gstAmount() const { return netRate - cartingRate - materialRate; }
};

struct QuotationRecord {
    QString number;
    QDate date;
    QString name, place, kindly, dearSir, terms1, terms2;
    std::vector<QuotationLine> lines;
};

// A text broken into the lines a multi-line box of the width (twips) shows
// it in Arial 9: each hard line break starts a line, a longer line wraps at
// its blanks; empty lines are left out.
QStringList textBoxLines(const QString& text, double widthTwips = 9000);

// False when the output failed.
bool drawQuotation(report_output::PageJob& job, const QuotationRecord& q, const InvoiceOptions& options);

} // namespace invoices
