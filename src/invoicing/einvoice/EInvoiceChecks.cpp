/*
 * Checks an e-invoice document before it is sent and lists what is wrong with it. CheckDocument
 * runs header, seller, buyer, bill values, items and sums in that order through one Checker, which
 * gathers the findings instead of stopping at the first. The first groups test each field alone
 * for form, length and range; checkSums then holds the figures against one another. The public
 * Is... functions and WithinTolerance are the single rules behind these checks and can be called
 * on their own.
 */
#include "EInvoiceChecks.h"

#include <QRegularExpression>
#include <QSet>

namespace einvoice {

namespace {

// A character's place here is its value in the GSTIN check sum: 0 is 0, A is 10 and Z is 35. The
// order must not change.
const QString kAlnum36 = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Counts whole Unicode characters; a character that takes two UTF-16 units counts as one, where
// size() would give two.
int lengthOf(const QString& s) { return int(s.toUcs4().size()); }

// Decimals a value is written with (its shortest form).
int placesOf(const Decimal& v)
{
    // Rests on toString dropping trailing zeros: 12.50 is written 12.5 and has 1 decimal, 18 has
    // none.
    const QString s = v.toString();
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(s.size() - dot - 1);
}

bool allDigits(const QString& s)
{
    // Only the digits 0 to 9 pass, not those of other scripts. An empty text passes too, so
    // callers that need a digit test the length themselves.
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

QString money(const Decimal& v) { return v.toString(2); }

// Gathers the findings of one document. Format rules leave leftOut false; the value rules, in
// agrees and checkSums, set it to true. The methods that return a bool tell the caller whether a
// further test on the same value makes sense.
class Checker {
public:
    std::vector<Finding> out;

    void add(const QString& field, const QString& text, bool leftOut = false)
    {
        out.push_back({{field}, text, leftOut});
    }

    // A text the document must carry, of min to max characters, without the
    // two characters the e-invoice system refuses in any text.
    bool text(const QString& field, const QString& label, const QString& v, int min, int max)
    {
        const int n = lengthOf(v);
        // The length comes first and ends the check, so a text gives at most one finding here.
        if (n < min || n > max) {
            // The label and the value are joined on outside arg(), so a percent sign typed in them
            // is not taken for a placeholder.
            add(field, label + QStringLiteral(" must have %1 to %2 characters, at present it is ").arg(min).arg(max) +
                           v);
            return false;
        }
        if (v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\\'))) {
            add(field, label + " must not hold a double quote or a backslash, at present it is " + v);
            return false;
        }
        return true;
    }
    void optText(const QString& field, const QString& label, const OptText& v, int min, int max)
    {
        // A missing optional text is fine, but one that is present and empty is measured like any
        // other and fails a minimum of 1 or more.
        if (v)
            text(field, label, *v, min, max);
    }

    void oneOf(const QString& field, const QString& label, const QString& v, const QStringList& allowed)
    {
        // The comparison is exact, capitals included: INV passes as a document type, inv does not.
        if (!allowed.contains(v))
            add(field, label + " must be one of " + allowed.join(", ") + ", at present it is " + v);
    }

    bool gstin(const QString& field, const QString& label, const QString& v)
    {
        if (IsValidGstin(v))
            return true;
        add(field, label + " is not a valid GSTIN (15 characters: state code, PAN, entity, Z, check character), "
                           "at present it is " + v);
        return false;
    }

    bool stateCode(const QString& field, const QString& label, const QString& v)
    {
        if (IsStateCode(v))
            return true;
        add(field, label + " must be a state code of the e-invoice system (1 to 38, or 97), at present it is " + v);
        return false;
    }

    // The state code of an address must be the state of its GSTIN.
    void stateOfGstin(const QString& field, const QString& who, const QString& stcd, const QString& gstin)
    {
        // Says nothing when either value is invalid in itself, as there is no state to compare.
        // The codes are compared as numbers, so state code 7 agrees with a GSTIN beginning 07.
        if (!IsValidGstin(gstin) || !IsStateCode(stcd) || stcd.toInt() == gstin.left(2).toInt())
            return;
        add(field, QStringLiteral("%1 State Code %2 is not the state of its GST No. %3").arg(who, stcd, gstin));
    }

    void pin(const QString& field, const QString& label, const Decimal& v)
    {
        // The pin code is held as a number, so a leading zero is lost: 012345 is 12345 and falls
        // below the lower limit.
        if (placesOf(v) != 0 || v < Decimal(100000) || v > Decimal(999999))
            add(field, label + " must be a number of 6 digits, at present it is " + v.toString());
    }

    void phone(const QString& field, const QString& label, const OptText& v)
    {
        // Digits only, so a number typed with a plus sign, blanks or dashes is refused; a missing
        // one passes.
        if (v && (!allDigits(*v) || v->size() < 6 || v->size() > 12))
            add(field, label + " must be 6 to 12 digits, at present it is " + *v);
    }

    void email(const QString& field, const QString& label, const OptText& v)
    {
        static const QRegularExpression form(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
        // The pattern is tried only on a text that passed the length and character test, so an
        // e-mail gives one finding, not two. The pattern asks for one @ with a dot somewhere after
        // it and no blanks.
        if (v && text(field, label, *v, 6, 100) && !form.match(*v).hasMatch())
            add(field, label + " is not an e-mail address, at present it is " + *v);
    }

    // A figure of at most `places` decimals between min and max.
    void figure(const QString& field, const QString& label, const Decimal& v, int places, const Decimal& min,
                const Decimal& max)
    {
        // Decimals are tested before the range, so a figure gives one finding at most. With 2
        // places, 12.345 is refused for its decimals even if it lies in the range.
        if (placesOf(v) > places)
            add(field, label + QStringLiteral(" may have at most %1 decimals, at present it is %2")
                                   .arg(QString::number(places), v.toString()));
        else if (v < min || v > max)
            add(field, label + QStringLiteral(" must lie between %1 and %2, at present it is %3")
                                   .arg(min.toString(), max.toString(), v.toString()));
    }
    void amount(const QString& field, const QString& label, const Decimal& v)
    {
        // Zero is allowed, a negative amount is not.
        figure(field, label, v, 2, Decimal(0), Decimal::fromText(QStringLiteral("999999999999.99")));
    }

    // A value rule: the figure must equal what it is made of, within a rupee.
    // The body holds %1 (the figure) and %2 (what it should be).
    void agrees(const QString& field, const QString& prefix, const QString& body, const Decimal& stated,
                const Decimal& expected)
    {
        // Only the body goes through arg(), and both numbers are put in at once; the prefix, which
        // may hold an item's description, is added untouched.
        if (!WithinTolerance(stated, expected))
            add(field, prefix + body.arg(money(stated), money(expected)), true);
    }
};

void checkHeader(Checker& c, const Document& d)
{
    c.oneOf(QStringLiteral("Version"), QStringLiteral("Version"), d.version, {QStringLiteral("1.1")});
    c.oneOf(QStringLiteral("TranDtls.TaxSch"), QStringLiteral("Tax Scheme"), d.tran.taxSch, {QStringLiteral("GST")});
    c.oneOf(QStringLiteral("TranDtls.SupTyp"), QStringLiteral("Supply Type"), d.tran.supTyp,
            {"B2B", "SEZWP", "SEZWOP", "EXPWP", "EXPWOP", "DEXP"});
    c.oneOf(QStringLiteral("TranDtls.IgstOnIntra"), QStringLiteral("IGST on intra-state supply"), d.tran.igstOnIntra,
            {"Y", "N"});
    // Reverse charge and the e-commerce GST number are optional and tested only when the document
    // carries them.
    if (d.tran.regRev)
        c.oneOf(QStringLiteral("TranDtls.RegRev"), QStringLiteral("Reverse Charge"), *d.tran.regRev, {"Y", "N"});
    if (d.tran.ecmGstin)
        c.gstin(QStringLiteral("TranDtls.EcmGstin"), QStringLiteral("E-commerce GST No."), *d.tran.ecmGstin);
    c.oneOf(QStringLiteral("DocDtls.Typ"), QStringLiteral("Document Type"), d.doc.typ, {"INV", "CRN", "DBN"});
    if (!IsDocumentNumber(d.doc.no))
        c.add(QStringLiteral("DocDtls.No"),
              "Document No. " + d.doc.no +
                  " is refused by the e-invoice system: 1 to 16 letters, digits, / and -, not beginning with 0, / "
                  "or -");
    // The validity test stands first, as an invalid date has no year to compare; such a date is
    // shown as an empty text in the message.
    if (!d.doc.dt.isValid() || d.doc.dt.year() < 2010 || d.doc.dt.year() > 2029)
        c.add(QStringLiteral("DocDtls.Dt"),
              "Document Date must be a date of the years 2010 to 2029, at present it is " +
                  (d.doc.dt.isValid() ? d.doc.dt.toString(QStringLiteral("dd/MM/yyyy")) : QString()));
}

// The seller's or buyer's details under `key` ("SellerDtls"), named as `who`.
void checkParty(Checker& c, const QString& key, const QString& who, const PartyDtls& p, int locMax)
{
    // The two prefixes let one function serve both parties: with SellerDtls and Seller, the pin
    // code is reported under SellerDtls.Pin as Seller Pin Code.
    const QString k = key + QLatin1Char('.');
    const QString w = who + QLatin1Char(' ');
    c.gstin(k + "Gstin", w + "GST No.", p.gstin);
    c.text(k + "LglNm", w + "Legal Name", p.lglNm, 3, 100);
    c.optText(k + "TrdNm", w + "Trade Name", p.trdNm, 3, 100);
    c.text(k + "Addr1", w + "Address-1", p.addr1, 1, 100);
    c.optText(k + "Addr2", w + "Address-2", p.addr2, 3, 100);
    c.text(k + "Loc", w + "Location", p.loc, 3, locMax);
    c.pin(k + "Pin", w + "Pin Code", p.pin);
    // Compared with the GSTIN only once the code itself is valid, so a wrong code is reported
    // once.
    if (c.stateCode(k + "Stcd", w + "State Code", p.stcd))
        c.stateOfGstin(k + "Stcd", who, p.stcd, p.gstin);
    c.phone(k + "Ph", w + "Phone No", p.ph);
    c.email(k + "Em", w + "E-mail", p.em);
}

void checkBuyer(Checker& c, const std::optional<BuyerDtls>& buyer)
{
    // Without a buyer there is one finding for the whole block; the return keeps the empty
    // optional from being read below.
    if (!buyer) {
        c.add(QStringLiteral("BuyerDtls"), QStringLiteral("The bill's party is missing, so the buyer's details are "
                                                          "empty"));
        return;
    }
    checkParty(c, QStringLiteral("BuyerDtls"), QStringLiteral("Buyer"), *buyer, 100);
    // The place of supply must be a state code but is not compared with the buyer's GSTIN, since
    // goods may be supplied in another state than that of the registration.
    c.stateCode(QStringLiteral("BuyerDtls.Pos"), QStringLiteral("Buyer Place of Supply"), buyer->pos);
}

void checkValues(Checker& c, const ValDtls& v)
{
    const Decimal top = Decimal::fromText(QStringLiteral("99999999999999.99"));
    // Rounded to 2 decimals before the test, so 1234.567 is judged as 1234.57 and only the range
    // can fail. The two cess values, discount, other charges and the invoice total are tested as
    // they stand, so a third decimal in them is reported.
    c.figure(QStringLiteral("ValDtls.AssVal"), QStringLiteral("Assessable Value"), v.assVal.round(2), 2, 0, top);
    c.amount(QStringLiteral("ValDtls.IgstVal"), QStringLiteral("IGST Value"), v.igstVal.round(2));
    c.amount(QStringLiteral("ValDtls.CgstVal"), QStringLiteral("CGST Value"), v.cgstVal.round(2));
    c.amount(QStringLiteral("ValDtls.SgstVal"), QStringLiteral("SGST Value"), v.sgstVal.round(2));
    c.amount(QStringLiteral("ValDtls.CesVal"), QStringLiteral("Cess Value"), v.cesVal);
    c.amount(QStringLiteral("ValDtls.StCesVal"), QStringLiteral("State Cess Value"), v.stCesVal);
    c.amount(QStringLiteral("ValDtls.Discount"), QStringLiteral("Discount"), v.discount);
    c.amount(QStringLiteral("ValDtls.OthChrg"), QStringLiteral("Other Charges"), v.othChrg);
    const Decimal roundOffLimit = Decimal::fromText(QStringLiteral("99.99"));
    // The round-off may be negative, so its range runs from -99.99 to 99.99.
    c.figure(QStringLiteral("ValDtls.RndOffAmt"), QStringLiteral("Round-off"), v.rndOffAmt.round(2), 2,
             -roundOffLimit, roundOffLimit);
    c.figure(QStringLiteral("ValDtls.TotInvVal"), QStringLiteral("Total Invoice Value"), v.totInvVal, 2, 0, top);
}

QString itemLabel(size_t i, const Item& it)
{
    return "Item " + QString::number(i + 1) + " (" + it.prdDesc + ")";
}

void checkItems(Checker& c, const std::vector<Item>& items)
{
    // An empty list is reported here and the loop below then does nothing.
    if (items.empty() || items.size() > 1000)
        c.add(QStringLiteral("ItemList"),
              QStringLiteral("The bill must have 1 to 1000 items, at present it has %1").arg(items.size()));
    const Decimal qtyTop = Decimal::fromText(QStringLiteral("9999999999.999"));
    const Decimal priceTop = Decimal::fromText(QStringLiteral("999999999999.999"));
    QSet<QString> serials;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        // Items are counted from 1 in the field path, as they are in the message: the first one's
        // unit is ItemList.1.Unit.
        const QString f = QStringLiteral("ItemList.%1.").arg(i + 1);
        const QString l = itemLabel(i, it) + QLatin1Char(' ');
        // The form is tested before the repeat, so a malformed serial number that occurs twice is
        // reported for its form each time and not as a duplicate.
        if (it.slNo.isEmpty() || it.slNo.size() > 6 || !allDigits(it.slNo))
            c.add(f + "SlNo", l + "Serial No. must be 1 to 6 digits, at present it is " + it.slNo);
        else if (serials.contains(it.slNo))
            c.add(f + "SlNo", l + "Serial No. " + it.slNo + " is used twice");
        serials.insert(it.slNo);
        c.text(f + "PrdDesc", l + "Description", it.prdDesc, 3, 300);
        c.oneOf(f + "IsServc", l + "Service flag", it.isServc, {"Y", "N"});
        const int hsnLength = int(it.hsnCd.size());
        // The length must be tested as well, because allDigits lets an empty code through.
        if (!allDigits(it.hsnCd) || (hsnLength != 4 && hsnLength != 6 && hsnLength != 8))
            c.add(f + "HsnCd", l + "HSN Code must be 4, 6 or 8 digits, at present it is " + it.hsnCd);
        // Quantity and unit price may have 3 decimals, while the amounts may have 2.
        c.figure(f + "Qty", l + "Quantity", it.qty, 3, 0, qtyTop);
        if (!IsUnitCode(it.unit))
            c.add(f + "Unit", l + "Unit must be a unit code of the e-invoice system (such as TON, MTS or CBM), "
                                  "at present it is " + it.unit);
        c.figure(f + "UnitPrice", l + "Unit Price", it.unitPrice, 3, 0, priceTop);
        c.amount(f + "TotAmt", l + "Total Amount", it.totAmt);
        c.amount(f + "AssAmt", l + "Assessable Amount", it.assAmt);
        if (!IsGstRate(it.gstRt))
            c.add(f + "GstRt", l + "GST Rate is not a rate the e-invoice system takes, at present it is " +
                                   it.gstRt.toString());
        c.amount(f + "IgstAmt", l + "IGST Amount", it.igstAmt);
        c.amount(f + "CgstAmt", l + "CGST Amount", it.cgstAmt);
        c.amount(f + "SgstAmt", l + "SGST Amount", it.sgstAmt);
        c.amount(f + "TotItemVal", l + "Total Item Value", it.totItemVal);
    }
}

// Item taxes against their rate and the supply's states, item values against
// the bill's totals, and the invoice value against its parts.
void checkSums(Checker& c, const Document& d)
{
    // Stays unset when the buyer is missing or a state code is invalid, so that the kind of tax is
    // not judged on a guess. Seller 27 and place of supply 24 are inter-state; 27 and 27 are not,
    // unless IgstOnIntra is Y.
    std::optional<bool> interState;
    if (d.buyer && IsStateCode(d.seller.stcd) && IsStateCode(d.buyer->pos))
        interState = d.tran.igstOnIntra == QLatin1String("Y") || d.seller.stcd.toInt() != d.buyer->pos.toInt();
    Decimal ass, igst, cgst, sgst, ces, stCes;
    for (size_t i = 0; i < d.items.size(); ++i) {
        const Item& it = d.items[i];
        const QString f = QStringLiteral("ItemList.%1.").arg(i + 1);
        const QString l = itemLabel(i, it) + QLatin1Char(' ');
        // The tax the rate calls for: 1000 at 18 gives 180. It is not rounded, as the comparison
        // allows a rupee either way.
        const Decimal tax = it.assAmt * it.gstRt / Decimal(100);
        c.agrees(f + "AssAmt", l, "Assessable Amount %1 is not its Total Amount less Discount (%2)", it.assAmt,
                 it.totAmt - it.discount);
        // A tax of the wrong kind is reported instead of a wrong amount, so one mistake does not
        // give two findings. Otherwise the three taxes are added before comparing: CGST 90 and
        // SGST 90 meet the 180 due on 1000 at 18 %, just as IGST 180 does.
        if (interState && *interState && !(it.cgstAmt.isZero() && it.sgstAmt.isZero()))
            c.add(f + "CgstAmt", l + "carries CGST and SGST although seller and buyer are in different states",
                  true);
        else if (interState && !*interState && !it.igstAmt.isZero())
            c.add(f + "IgstAmt", l + "carries IGST although seller and buyer are in one state", true);
        else
            c.agrees(f + "GstRt", l, "GST %1 is not " + it.gstRt.toString() + " % of its Assessable Amount (%2)",
                     it.igstAmt + it.cgstAmt + it.sgstAmt, tax);
        c.agrees(f + "TotItemVal", l, "Total Item Value %1 is not its Assessable Amount with its taxes (%2)",
                 it.totItemVal,
                 it.assAmt + it.igstAmt + it.cgstAmt + it.sgstAmt + it.cesAmt + it.cesNonAdvlAmt + it.stateCesAmt +
                     it.stateCesNonAdvlAmt + it.othChrg);
        // The items' own figures are added up even when they were reported above, so the bill is
        // compared with what its items really state.
        ass += it.assAmt;
        igst += it.igstAmt;
        cgst += it.cgstAmt;
        sgst += it.sgstAmt;
        // The items split each cess into two amounts, the bill has a single figure for it, so both
        // go into one sum.
        ces += it.cesAmt + it.cesNonAdvlAmt;
        stCes += it.stateCesAmt + it.stateCesNonAdvlAmt;
    }
    const ValDtls& v = d.val;
    const QString sums = QStringLiteral(" %1 is not the sum of its items' (%2)");
    const QString bill = QStringLiteral("The bill's ");
    // The bill's value is rounded to 2 decimals as in checkValues, the sum of the items is not;
    // the tolerance covers the small difference.
    c.agrees(QStringLiteral("ValDtls.AssVal"), bill + "Assessable Value", sums, v.assVal.round(2), ass);
    c.agrees(QStringLiteral("ValDtls.IgstVal"), bill + "IGST Value", sums, v.igstVal.round(2), igst);
    c.agrees(QStringLiteral("ValDtls.CgstVal"), bill + "CGST Value", sums, v.cgstVal.round(2), cgst);
    c.agrees(QStringLiteral("ValDtls.SgstVal"), bill + "SGST Value", sums, v.sgstVal.round(2), sgst);
    c.agrees(QStringLiteral("ValDtls.CesVal"), bill + "Cess Value", sums, v.cesVal, ces);
    c.agrees(QStringLiteral("ValDtls.StCesVal"), bill + "State Cess Value", sums, v.stCesVal, stCes);
    // The discount is the one part taken off; the round-off is added with its own sign. Assessable
    // 1000.40 with CGST 90.04, SGST 90.04 and round-off -0.48 gives 1180.
    c.agrees(QStringLiteral("ValDtls.TotInvVal"), bill + "Total Invoice Value",
             QStringLiteral(" %1 is not its assessable value with taxes, other charges and round-off (%2)"),
             v.totInvVal,
             v.assVal.round(2) + v.igstVal.round(2) + v.cgstVal.round(2) + v.sgstVal.round(2) + v.cesVal +
                 v.stCesVal + v.othChrg + v.rndOffAmt.round(2) - v.discount);
}

} // namespace

// The limit itself still passes: 100 and 101 agree, 100 and 101.01 do not.
bool WithinTolerance(const Decimal& a, const Decimal& b) { return (a - b).abs() <= Decimal(1); }

bool IsValidGstin(const QString& g)
{
    static const QRegularExpression form(QStringLiteral("^[0-9]{2}[0-9A-Z]{13}$"));
    // The pattern must hold before the sum is worked out: it ensures that the 15 characters can be
    // read by position and that each is found in kAlnum36.
    if (!form.match(g).hasMatch() || !IsStateCode(g.left(2)))
        return false;
    // The first 14 characters are weighted 1, 2, 1, 2 and so on, and each product adds its two
    // base-36 digits. Z in second place gives 35 * 2 = 70, which is 1 * 36 + 34 and so adds 35.
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        const int product = int(kAlnum36.indexOf(g.at(i))) * (i % 2 == 0 ? 1 : 2);
        sum += product / 36 + product % 36;
    }
    // The check character brings the sum up to a multiple of 36: a sum of 100 leaves 28, so 8 is
    // expected. The outer remainder turns 36 into 0 when the sum is already a multiple.
    return g.at(14) == kAlnum36.at((36 - sum % 36) % 36);
}

bool IsStateCode(const QString& code)
{
    // The empty text is tested apart because allDigits accepts it. One digit is enough, so 7 and
    // 07 are both taken.
    if (code.isEmpty() || code.size() > 2 || !allDigits(code))
        return false;
    const int n = code.toInt();
    return (n >= 1 && n <= 38) || n == 97;
}

bool IsUnitCode(const QString& unit)
{
    // Codes are listed in capitals and matched exactly, so Ton is refused where TON passes.
    static const QSet<QString> codes = {
        "BAG", "BAL", "BDL", "BKL", "BOU", "BOX", "BTL", "BUN", "CAN", "CBM", "CCM", "CMS", "CTN", "DOZ", "DRM",
        "GGK", "GMS", "GRS", "GYD", "KGS", "KLR", "KME", "LTR", "MLT", "MTR", "MTS", "NOS", "OTH", "PAC", "PCS",
        "PRS", "QTL", "ROL", "SET", "SQF", "SQM", "SQY", "TBS", "TGM", "THD", "TON", "TUB", "UGS", "UNT", "YDS"};
    return codes.contains(unit);
}

bool IsGstRate(const Decimal& rate)
{
    // Rates are matched by their shortest text, so 18.00 is found as 18; an entry written with
    // trailing zeros here would not be matched.
    static const QStringList rates = {"0", "0.1", "0.25", "1", "1.5", "3", "5", "6", "7.5", "12", "18", "28", "40"};
    return rates.contains(rate.toString());
}

bool IsDocumentNumber(const QString& no)
{
    // One first character and up to 15 more make the limit of 16. INV/12 passes, 0012 is refused
    // for its leading zero.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z1-9][A-Za-z0-9/-]{0,15}$"));
    return form.match(no).hasMatch();
}

std::vector<Finding> CheckDocument(const Document& doc)
{
    // The order of the calls is the order of the findings. checkSums runs even after earlier
    // findings, which is why it tests the buyer and the state codes again before using them.
    Checker c;
    checkHeader(c, doc);
    checkParty(c, QStringLiteral("SellerDtls"), QStringLiteral("Seller"), doc.seller, 50);
    checkBuyer(c, doc.buyer);
    checkValues(c, doc.val);
    checkItems(c, doc.items);
    checkSums(c, doc);
    // Moved explicitly, since returning a member of a local object would otherwise copy the whole
    // list.
    return std::move(c.out);
}

} // namespace einvoice
