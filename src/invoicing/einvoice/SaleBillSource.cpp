/*
 * Turns a stored sales bill into the mapper's BillSource. LoadSaleBillSource reads the record by
 * its id and passes it to BillSourceOf, which copies the figures and the party and folds the lines
 * into groups. BillSourceOf needs no connection, so a record already read can be converted
 * directly.
 */
#include "SaleBillSource.h"

#include "invoicing/bills/SalesBillReader.h"
#include "platform/Connection.h"
#include <algorithm>

namespace einvoice {

BillSource BillSourceOf(const invoices::InvoiceRecord& bill)
{
    BillSource b;
    b.invoiceNo = bill.invoiceNo;
    b.date = bill.date;
    b.taxableAmt = bill.taxableAmt;
    b.totalAmt = bill.totalAmt;
    b.igstAmt = bill.igstAmt;
    b.cgstAmt = bill.cgstAmt;
    b.sgstAmt = bill.sgstAmt;
    b.tcsAmt = bill.tcsAmt;
    b.roundOffAmt = bill.roundOff;
    b.billAmt = bill.billAmt;
    b.sgstP = bill.sgstRate;
    b.cgstP = bill.cgstRate;
    b.igstP = bill.igstRate;
    if (bill.party) {
        const invoices::InvoiceParty& p = *bill.party;
        // Filled by position: the order must stay that of PartySource's fields, or texts land in
        // the wrong ones unnoticed.
        b.party = PartySource{p.gstNo, p.name, p.stateNo, p.add1, p.add2, p.city, p.pinCode, p.phoneNo, p.email,
                              p.stateName};
    }
    // The lines grouped by material, HSN code, unit, GST % and rate, in the
    // order of each group's first line.
    for (const invoices::InvoiceLine& l : bill.lines) {
        const auto same = [&l](const ItemGroupSource& g) {
            return g.name == l.item && g.hsnCode == l.hsnCode && g.unit == l.unit && g.gstP == l.gstP
                   && g.rate == l.rateWithoutTax;
        };
        auto g = std::find_if(b.groups.begin(), b.groups.end(), same);
        if (g == b.groups.end()) {
            // Quantity and amount start blank because the sums below add the first line too: lines
            // of 10 and 5 alike in the five fields give one group of 15.
            b.groups.push_back({l.item, l.hsnCode, l.unit, {}, {}, l.gstP, l.rateWithoutTax});
            // push_back may move the elements, so the iterator is taken anew.
            g = b.groups.end() - 1;
        }
        g->qty += l.qty;
        g->amount += l.amount;
    }
    return b;
}

std::optional<BillSource> LoadSaleBillSource(Connection& cn, int saleId, QString* error)
{
    const std::optional<invoices::InvoiceRecord> bill = invoices::SalesBillReader(cn, QString()).readId(saleId, error);
    if (!bill)
        return std::nullopt;
    return BillSourceOf(*bill);
}

} // namespace einvoice
