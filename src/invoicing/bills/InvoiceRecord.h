#pragma once
// One GST sales bill as it is read once for every output (the tax invoice,
// the e-invoice file): the bill's header figures and e-invoice reference, its
// party (none when the party row is missing), its lines in order, the summary
// of its materials, and the terms. The reader (SalesBillReader.h) fills it
// from Sale and its masters; outputs only read it.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace invoices {

struct InvoiceParty {
    QString name, add1, add2, add3;
    QString gstNo, stateName, stateNo, panNo;
    QString city{}, pinCode{}, phoneNo{}, email{};
};

struct InvoiceLine {
    QString dcDate; // the challan date as stored with the line
    QString dcNo;
    QString item, hsnCode;
    Decimal qty;
    QString unit;
    Decimal rateWithoutTax;
    Decimal amount;
    Decimal gstP; // the material's GST %
};

// The lines summed per material and unit, in the materials' order.
struct MaterialSum {
    QString item;
    Decimal qty;
    QString unit;
};

struct InvoiceRecord {
    int id = 0;
    QString invoiceNo;
    QDate date, fromDate, toDate;
    QString remark1; // shown in place of the party when the bill has none

    // The e-invoice reference: empty until the bill is registered.
    QString irn, ackNo;
    QString ackDate; // as text, with its time when it has one
    QString signedQrCode;

    Decimal totalTon, totalAmt;
    Decimal royaltyRate, royaltyAmt, taxableAmt;
    Decimal sgstRate, sgstAmt; // VATTaxRate, VatTaxAmt
    Decimal cgstRate, cgstAmt; // AddiVATTaxRate, addiVatTaxAmt
    Decimal igstRate, igstAmt; // CSTTaxRate, CSTTaxAmt
    Decimal tcsRate, tcsAmt;
    Decimal roundOff, billAmt;
    QString billAmtInWords;

    std::optional<InvoiceParty> party;
    std::vector<InvoiceLine> lines;
    std::vector<MaterialSum> materials;
    QStringList terms;
};

} // namespace invoices
