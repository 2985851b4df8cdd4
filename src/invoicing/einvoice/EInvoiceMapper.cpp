/*
 * Builds one e-invoice document from a bill and its seller, and notes what is wrong with the two
 * parties' data on the way. MapBill fills the parties and their findings first, then has the bill
 * arithmetic work out the item figures, and adds the items only when that succeeds. A finding
 * never stops the mapping, whereas a refusal ends it with the items left empty, so a caller has to
 * look at the refusal before using the document. The helpers keep no state, and the findings and
 * the written values use the same phone and number readings, so they agree.
 */
#include "EInvoiceMapper.h"

#include "EInvoiceTexts.h"

#include "billing/tax/EInvoiceFigures.h"
#include "core/routines/Scramble.h"
#include "core/routines/Validation.h"

namespace einvoice {

namespace {

// Names lose the punctuation the e-invoice side stumbles over.
QString cleanName(const QString& name) { return TrimSpaces(ReplaceSpecialChars(name)); }

// An optional text is absent when it holds nothing but blanks: the schema
// refuses an empty text where it allows null.
OptText optional(const QString& s)
{
    // Trimming serves the test only; a text that is kept goes out as stored, with any blanks
    // around it.
    if (s.trimmed().isEmpty())
        return std::nullopt;
    return s;
}

// A phone number as the e-invoice system takes it: its digits only, 6 to
// 12 of them ("02752-240111" is 02752240111). A phone of another length is
// a finding and is left out of the file, which would be refused with it.
bool badPhone(const QString& phone)
{
    // Blank is no finding, but a text without digits is, as its count is 0. A ten-digit number
    // after "+91" counts 12 and passes; after "0091" it counts 14 and fails.
    const qsizetype n = PhoneDigits(phone).size();
    return !phone.trimmed().isEmpty() && (n < 6 || n > 12);
}

OptText phoneOf(const QString& phone)
{
    const QString digits = PhoneDigits(phone);
    // badPhone lets a blank phone through, so the empty digits need their own test to become null
    // instead of "".
    if (badPhone(phone) || digits.isEmpty())
        return std::nullopt;
    return digits;
}

QString badPhoneText(const QString& phone)
{
    return " Should be 6 to 12 digits At present it is " + phone + " (left out of the file)";
}

// The order of the tests is the order in the findings file. Each finding leaves leftOut false, and
// the state name is only tested: the document carries the code alone.
void sellerFindings(const SellerSource& s, std::vector<Finding>& out)
{
    if (s.gstNo.isEmpty())
        out.push_back({{"SellerDtls.Gstin"}, "Seller GST No. is not available at present it is " + s.gstNo});
    if (s.loc.isEmpty())
        out.push_back({{"SellerDtls.Loc"}, "Seller Location is not available at present it is " + s.loc});
    // Tested by value, so "380 001" passes as 380001, while a blank pin or one of letters counts
    // as 0 and is reported.
    if (NumericValue(s.pin).isZero())
        out.push_back({{"SellerDtls.Pin"}, "Seller Pin Code Should be Numeric and in 6 digit At present it is " + s.pin});
    if (s.state.isEmpty())
        out.push_back({{"SellerDtls.Stcd"}, QStringLiteral("Seller State is not available.")});
    if (NumericValue(s.stateCode).isZero())
        out.push_back({{"SellerDtls.Stcd"}, "Seller State Code is not available at present it is " + s.stateCode});
    if (badPhone(s.phone))
        out.push_back({{"SellerDtls.Ph"}, "Seller Phone No" + badPhoneText(s.phone)});
}

void buyerFindings(const PartySource& p, std::vector<Finding>& out)
{
    const QString who = "Buyer : " + p.name;
    if (p.gstin.isEmpty())
        out.push_back({{"BuyerDtls.Gstin"}, who + "'s GST No. is not available"});
    if (NumericValue(p.pinCode).isZero())
        out.push_back({{"BuyerDtls.Pin"}, who + "'s Pin Code Should be Numeric and in 6 digit"});
    if (p.stateName.isEmpty())
        out.push_back({{"BuyerDtls.StateName"}, who + "'s State Name is not available"});
    if (NumericValue(p.stateNo).isZero()) {
        // One finding names both fields because buyerOf fills both from the same state number.
        out.push_back({{"BuyerDtls.Stcd", "BuyerDtls.Pos"}, who + "'s State Code is not available"});
    }
    if (badPhone(p.phoneNo))
        out.push_back({{"BuyerDtls.Ph"}, who + "'s Phone No" + badPhoneText(p.phoneNo)});
}

// The unit code of the lines' unit; a blank unit is tons, and a unit of no
// code is written as stored, for the checks to name.
QString unitOf(const QString& unit)
{
    if (unit.trimmed().isEmpty())
        return QStringLiteral("TON");
    const QString code = UnitCodeOf(unit);
    return code.isEmpty() ? unit : code;
}

SellerDtls sellerOf(const SellerSource& s)
{
    SellerDtls d;
    d.gstin = s.gstNo;
    d.lglNm = cleanName(s.name);
    // Taken from the cleaned legal name, so lglNm has to be set before; a name that cleans to
    // nothing gives null here.
    d.trdNm = optional(d.lglNm);
    d.addr1 = s.add1;
    d.addr2 = optional(s.add2);
    d.loc = s.loc;
    d.pin = NumericValue(s.pin);
    d.stcd = s.stateCode;
    // A phone of zeros only is no phone.
    if (const OptText ph = phoneOf(s.phone); ph && NumericValue(*ph) > Decimal(0))
        d.ph = ph;
    d.em = optional(s.email);
    return d;
}

BuyerDtls buyerOf(const PartySource& p)
{
    BuyerDtls d;
    d.gstin = p.gstin;
    d.lglNm = cleanName(p.name);
    // The place of supply is the buyer's own state, the same value as stcd below.
    d.pos = p.stateNo;
    d.addr1 = p.add1;
    d.addr2 = optional(p.add2);
    d.loc = p.city;
    d.pin = NumericValue(p.pinCode);
    d.stcd = p.stateNo;
    d.ph = phoneOf(p.phoneNo);
    d.em = optional(p.email);
    return d;
}

} // namespace

QString PhoneDigits(const QString& phone)
{
    QString digits;
    // Compares with ASCII 0 to 9 because QChar::isDigit would also accept the digits of other
    // scripts.
    for (QChar c : phone)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

Decimal NumericValue(const QString& text)
{
    QString packed;
    packed.reserve(text.size());
    // Just these four blanks are dropped; any other character, a no-break space included, reaches
    // the decimal reader.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            packed += c;
    return Decimal::fromText(packed);
}

MappedBill MapBill(const SellerSource& seller, const BillSource& bill)
{
    MappedBill m;
    Document& d = m.doc;
    d.doc.no = bill.invoiceNo; // whole: two bills never share a document number
    d.doc.dt = bill.date;
    d.seller = sellerOf(seller);
    sellerFindings(seller, m.findings);
    if (bill.party) {
        d.buyer = buyerOf(*bill.party);
        buyerFindings(*bill.party, m.findings);
    }

    // The amounts are passed by position and share one type, so a swapped pair would compile and
    // give wrong figures.
    const billtax::EInvoiceBill figuresBill{bill.taxableAmt, bill.totalAmt, bill.igstAmt, bill.tcsAmt,
                                            bill.billAmt};
    // Groups keep the bill's order, which the item loop below depends on.
    std::vector<billtax::EInvoiceGroup> groups;
    groups.reserve(bill.groups.size());
    for (const ItemGroupSource& g : bill.groups)
        groups.push_back({g.qty, g.amount, g.gstP});
    const billtax::EInvoiceFigures f = billtax::EInvoiceFiguresOf(figuresBill, groups);

    d.val.assVal = bill.taxableAmt;
    d.val.igstVal = bill.igstAmt;
    d.val.cgstVal = bill.cgstAmt;
    d.val.sgstVal = bill.sgstAmt;
    // Other charges and the invoice value come from the arithmetic, the rest from the bill's
    // columns. They are set before the refusal test, so a refused bill still carries its totals.
    d.val.othChrg = f.othChrg;
    d.val.rndOffAmt = bill.roundOffAmt;
    d.val.totInvVal = f.totInvVal;

    if (!f.ok()) {
        m.refusal = f.refusal;
        return m;
    }
    for (size_t i = 0; i < f.items.size(); ++i) {
        const billtax::EInvoiceItem& fi = f.items[i];
        // Figures and names are matched by index alone: item i must be the result of group i.
        // Leaving out or sorting a group on one side would put figures under another material.
        const ItemGroupSource& g = bill.groups[i];
        Item it;
        // Serial numbers start at 1, so group 0 is written as "1".
        it.slNo = QString::number(i + 1);
        it.prdDesc = g.name;
        it.hsnCd = g.hsnCode;
        it.qty = fi.qty;
        it.unit = unitOf(g.unit);
        it.unitPrice = fi.unitPrice;
        // Total and assessable amount are the same figure, as no item discount is set; discount,
        // cess and the other fields not named here keep their defaults.
        it.totAmt = fi.assAmt;
        it.assAmt = fi.assAmt;
        it.gstRt = fi.gstRt;
        it.igstAmt = fi.igstAmt;
        it.cgstAmt = fi.cgstAmt;
        it.sgstAmt = fi.sgstAmt;
        it.totItemVal = fi.totItemVal;
        d.items.push_back(it);
    }
    return m;
}

} // namespace einvoice
