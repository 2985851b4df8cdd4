// An e-invoice document from a bill and its masters: the values it carries,
// the findings on the seller's and buyer's data, and the rules of the
// e-invoice schema the portal applies, each broken in turn on a document made
// from complete masters.
#include "EInvoiceFixture.h"
#include "invoicing/einvoice/EInvoiceChecks.h"
#include "invoicing/einvoice/EInvoiceTexts.h"

#include <QTest>
#include <functional>

using namespace einvoice;
using fixture::dec;
using fixture::group;

using Mutation = std::function<void(Document&)>;
using SourceMutation = std::function<void(SellerSource&, PartySource&)>;
// A std::function is unknown to Qt's meta-type system until it is declared. The declaration lets
// addColumn and QFETCH store and fetch one by its type, so a test row can carry the change it
// makes as code.
Q_DECLARE_METATYPE(Mutation)
Q_DECLARE_METATYPE(SourceMutation)

namespace {

// Each call maps the bill afresh, so a change one row makes cannot reach the next row. The
// mapping's own findings are dropped here; documentOfABill and sellerAndBuyerFindings look at
// those.
Document completeDocument() { return MapBill(fixture::seller(), fixture::completeBill()).doc; }

QString fieldsOf(const std::vector<Finding>& findings)
{
    QStringList out;
    for (const Finding& f : findings)
        out << f.fields.join('+') + (f.leftOut ? "!" : "");
    return out.join(' ');
}

} // namespace

// Qt Test runs the slots in the order declared and pairs X_data() with X() by name: the first
// fills the rows, the second runs once for each row. Renaming one of a pair without the other cuts
// the test off from its data.
class TestEInvoiceChecks : public QObject {
    Q_OBJECT

private slots:
    void documentOfABill();
    void sellerAndBuyerFindings_data();
    void sellerAndBuyerFindings();
    void phonesAsWritten_data();
    void phonesAsWritten();
    void schemaRules_data();
    void schemaRules();
    void codes();
};

// Follows one bill through MapBill with awkward but acceptable input, and works out its amounts by
// hand. A second, local bill then shows how GST is split within one state.
void TestEInvoiceChecks::documentOfABill()
{
    SellerSource s = fixture::seller();
    // The slash and the full stop each turn into a blank and the ends are trimmed. The inner
    // blanks are not merged, which is why two of them stand before "Vuzaz" in the expected name.
    s.name = "  M/s. Vuzaz Ovuzo ";
    s.pin = "380 001";
    PartySource p = fixture::partyOtherState();
    // Blanks alone must count as no second address line, just like an empty text.
    p.add2 = "   ";
    BillSource b = fixture::bill("AB/00013", QDate(2024, 4, 20), p,
                                 {group("Metal 20 mm", "10.000", "5000.00"), group("Grit", "4.000", "1600.00", "Ton")},
                                 {true, "0", "0"});
    // The items must share out the taxable amount, not the line total: each line amount is
    // multiplied by taxableAmt / totalAmt, here 1.1. The tax below is worked out from this new
    // amount, so the two lines must stay in this order.
    b.taxableAmt = b.totalAmt * dec("1.1"); // royalty billed on top of the line amounts
    b.igstAmt = b.taxableAmt * dec("0.05");
    b.tcsAmt = dec("12.5");
    // Set apart from the other amounts on purpose: the invoice value expected below is this amount
    // rounded to the rupee, 10450, and not a sum of the items.
    b.billAmt = dec("10450.4");
    const MappedBill m = MapBill(s, b);
    const Document& d = m.doc;
    // The slash in the name, the blank in the pin and the buyer's missing phone and e-mail are put
    // right or left out without a finding.
    QVERIFY(m.findings.empty());
    QCOMPARE(d.doc.no, QString("AB/00013"));
    QCOMPARE(d.seller.lglNm, QString("M s  Vuzaz Ovuzo"));
    QCOMPARE(d.seller.trdNm.value_or("?"), QString("M s  Vuzaz Ovuzo"));
    QCOMPARE(d.seller.pin.toString(), QString("380001"));
    QVERIFY(!d.seller.addr2); // empty: absent, not ""
    // The check that the buyer exists comes first, since the buyer is optional and the rest of the
    // expression reads through it.
    QVERIFY(d.buyer && !d.buyer->addr2 && !d.buyer->ph && !d.buyer->em && !d.buyer->trdNm);
    QCOMPARE(d.val.othChrg.toString(), QString("12")); // 12.5 to the even rupee
    QCOMPARE(d.val.totInvVal.toString(), QString("10450"));
    QCOMPARE(d.items.size(), size_t(2));
    // Serial numbers are texts counted from 1 in the order of the bill's groups.
    QCOMPARE(d.items[0].slNo, QString("1"));
    QCOMPARE(d.items[1].slNo, QString("2"));
    QCOMPARE(d.items[0].totAmt.toString(2), QString("5500.00")); // 1.1 x the line amount
    QCOMPARE(d.items[0].assAmt.toString(2), QString("5500.00"));
    // The unit price is derived from the raised amount: 5500.00 / 10.000 = 550, not the 500 the
    // line amount alone would give.
    QCOMPARE(d.items[0].unitPrice.toString(), QString("550"));
    // The first group was given no unit, and such an item is written as TON.
    QCOMPARE(d.items[0].unit, QString("TON"));
    QCOMPARE(d.items[1].unit, QString("TON")); // the unit code of "Ton" as stored
    // 5 % of the item's 5500.00. The whole tax is IGST for a buyer in another state, so CGST and
    // SGST stay zero.
    QCOMPARE(d.items[0].igstAmt.toString(), QString("275"));
    QVERIFY(d.items[0].cgstAmt.isZero() && d.items[0].sgstAmt.isZero());
    // 1600.00 x 1.1 = 1760, plus 5 % IGST of 88, makes 1848.
    QCOMPARE(d.items[1].totItemVal.toString(), QString("1848"));

    // Within one state each item carries half its GST as CGST and half as SGST.
    const Document local = completeDocument();
    QVERIFY(local.items[0].igstAmt.isZero());
    QCOMPARE(local.items[0].cgstAmt, local.items[0].sgstAmt);
    // The items' shares together must give the bill's own CGST. The sum is compared at two
    // decimals, as the bill holds it.
    QCOMPARE((local.items[0].cgstAmt + local.items[1].cgstAmt).toString(2), QString("323.44"));
    // The schemaRules rows rest on this: if the unchanged document gave a finding, it would turn
    // up in the rows as well.
    QVERIFY(CheckDocument(local).empty());
}

// Each row changes complete masters in one respect and lists the exact texts MapBill must return.
// Several texts end in "at present it is " with a trailing blank, because the empty value is
// printed after it; trimming the expected text would break the row.
void TestEInvoiceChecks::sellerAndBuyerFindings_data()
{
    QTest::addColumn<SourceMutation>("mutation");
    QTest::addColumn<QStringList>("lines");
    // The typed parameter turns each lambda into a SourceMutation before it is streamed. A bare
    // lambda has a type of its own and would not match the column.
    const auto row = [](const char* name, SourceMutation m, QStringList lines) {
        QTest::newRow(name) << m << lines;
    };
    row("complete masters", [](SellerSource&, PartySource&) {}, {});
    row("seller without GST No.", [](SellerSource& s, PartySource&) { s.gstNo.clear(); },
        {"Seller GST No. is not available at present it is "});
    row("seller without location", [](SellerSource& s, PartySource&) { s.loc.clear(); },
        {"Seller Location is not available at present it is "});
    row("seller pin of letters", [](SellerSource& s, PartySource&) { s.pin = "ABC"; },
        {"Seller Pin Code Should be Numeric and in 6 digit At present it is ABC"});
    // The blank is dropped before the digits are counted, so "383 001" is the six-digit 383001.
    row("seller pin with a blank passes", [](SellerSource& s, PartySource&) { s.pin = "383 001"; }, {});
    row("seller without state", [](SellerSource& s, PartySource&) { s.state.clear(); },
        {"Seller State is not available."});
    row("seller state without code", [](SellerSource& s, PartySource&) { s.stateCode.clear(); },
        {"Seller State Code is not available at present it is "});
    row("seller phone with a dash passes", [](SellerSource& s, PartySource&) { s.phone = "02772-24101"; }, {});
    // The text is ten characters long, within 6 to 12, so the row fails if characters are counted
    // instead of digits.
    row("seller phone of 10 letters", [](SellerSource& s, PartySource&) { s.phone = "not listed"; },
        {"Seller Phone No Should be 6 to 12 digits At present it is not listed (left out of the file)"});
    row("short seller phone passes", [](SellerSource& s, PartySource&) { s.phone = "241012"; }, {});
    // Six characters but five digits: the dash does not help the number reach the minimum.
    row("seller phone of 5 digits", [](SellerSource& s, PartySource&) { s.phone = "24-101"; },
        {"Seller Phone No Should be 6 to 12 digits At present it is 24-101 (left out of the file)"});
    row("buyer without GST No.", [](SellerSource&, PartySource& p) { p.gstin.clear(); },
        {"Buyer : Rudra Infra Projects's GST No. is not available"});
    row("buyer pin missing", [](SellerSource&, PartySource& p) { p.pinCode.clear(); },
        {"Buyer : Rudra Infra Projects's Pin Code Should be Numeric and in 6 digit"});
    row("buyer without state name", [](SellerSource&, PartySource& p) { p.stateName.clear(); },
        {"Buyer : Rudra Infra Projects's State Name is not available"});
    // A lone dash counts as no state code, the same as an empty one.
    row("buyer without state code", [](SellerSource&, PartySource& p) { p.stateNo = "-"; },
        {"Buyer : Rudra Infra Projects's State Code is not available"});
    // Thirteen characters with the plus sign, but twelve digits, the most a phone may have.
    row("buyer phone of 12 with its sign passes", [](SellerSource&, PartySource& p) { p.phoneNo = "+919825012345"; },
        {});
    row("buyer phone of 13 digits", [](SellerSource&, PartySource& p) { p.phoneNo = "+91 98250 123456"; },
        {"Buyer : Rudra Infra Projects's Phone No Should be 6 to 12 digits At present it is +91 98250 123456 "
         "(left out of the file)"});
    // The mutation spoils the pin first and the GST No. last, yet the findings come out in a fixed
    // order: the seller's before the buyer's, and the buyer's GST No. before the pin.
    row("seller and buyer in order",
        [](SellerSource& s, PartySource& p) {
            p.pinCode = "x";
            s.loc.clear();
            p.gstin.clear();
        },
        {"Seller Location is not available at present it is ", "Buyer : Rudra Infra Projects's GST No. is not available",
         "Buyer : Rudra Infra Projects's Pin Code Should be Numeric and in 6 digit"});
}

// Applies the row's change to fresh masters, maps the bill and compares the whole list of texts,
// so an extra finding or another order fails too. CheckDocument is not called; these are the
// mapping's findings alone.
void TestEInvoiceChecks::sellerAndBuyerFindings()
{
    QFETCH(SourceMutation, mutation);
    QFETCH(QStringList, lines);
    SellerSource s = fixture::seller();
    PartySource p = fixture::partyInState();
    mutation(s, p);
    BillSource b = fixture::completeBill();
    // The changed buyer is put into a bill already made, so the bill's amounts stay those of the
    // complete bill.
    b.party = p;
    QStringList got;
    for (const Finding& f : MapBill(s, b).findings)
        got << f.text;
    QCOMPARE(got, lines);
}

// A phone is written with its digits only; one of fewer than 6 or more than
// 12 digits is left out (and named among the findings), so what the file
// holds is always a phone the e-invoice system takes.
void TestEInvoiceChecks::phonesAsWritten_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("written"); // "" : null
    QTest::newRow("landline with its code") << "02752-240111" << "02752240111";
    QTest::newRow("mobile with blanks") << "98250 12345" << "9825012345";
    QTest::newRow("with the country's sign") << "+91 (98250) 12345" << "919825012345";
    QTest::newRow("six digits") << "24-10-12" << "241012";
    QTest::newRow("five digits") << "24101" << "";
    QTest::newRow("thirteen digits") << "0091-98250-12345" << "";
    // A text without digits is treated as a wrong phone and named, whereas the empty text of the
    // next row is just no phone and gives no finding.
    QTest::newRow("no digit") << "N.A." << "";
    QTest::newRow("none") << "" << "";
}

// The same phone goes to the seller and the buyer, so both sides are held to one rule and a
// refused phone is named exactly twice.
void TestEInvoiceChecks::phonesAsWritten()
{
    QFETCH(QString, phone);
    QFETCH(QString, written);
    SellerSource s = fixture::seller();
    s.phone = phone;
    PartySource p = fixture::partyInState();
    p.phoneNo = phone;
    BillSource b = fixture::completeBill();
    b.party = p;
    const MappedBill m = MapBill(s, b);
    // An absent phone reads as an empty text here, which is how the rows write "left out".
    QCOMPARE(m.doc.seller.ph.value_or(QString()), written);
    QVERIFY(m.doc.buyer);
    QCOMPARE(m.doc.buyer->ph.value_or(QString()), written);
    // CheckDocument has a phone rule of its own. Whatever MapBill lets through must satisfy it, or
    // one phone would be reported by both.
    for (const Finding& f : CheckDocument(m.doc))
        QVERIFY2(!f.fields.join(' ').contains(QLatin1String(".Ph")), qPrintable(f.text));
    // A finding is due when a phone was given but not written: "24101" gives one for the seller
    // and one for the buyer, an empty phone none.
    const bool named = written.isEmpty() && !phone.isEmpty();
    QCOMPARE(int(m.findings.size()), named ? 2 : 0);
}

// Each row breaks a complete document and states, in the notation of fieldsOf, the findings
// CheckDocument must give. An empty text means the change is still within the rules, which pins
// the limits from the inside.
void TestEInvoiceChecks::schemaRules_data()
{
    QTest::addColumn<Mutation>("mutation");
    QTest::addColumn<QString>("fields"); // "!" marks a rule whose bill is left out of the file
    const auto row = [](const char* name, Mutation m, const char* fields) {
        QTest::newRow(name) << m << QString(fields);
    };
    // The Item& return type matters: without it the lambda would return a copy and the row would
    // change nothing in the document. Rows capture it, and long101, by value because they run
    // after this function has returned.
    const auto item = [](Document& d) -> Item& { return d.items[0]; };
    const QString long101(101, QLatin1Char('a'));

    row("complete masters", [](Document&) {}, "");
    // Header
    row("version", [](Document& d) { d.version = "1.0"; }, "Version");
    row("supply type", [](Document& d) { d.tran.supTyp = "B2C"; }, "TranDtls.SupTyp");
    row("reverse charge", [](Document& d) { d.tran.regRev = "X"; }, "TranDtls.RegRev");
    row("document type", [](Document& d) { d.doc.typ = "BIL"; }, "DocDtls.Typ");
    row("number begins with 0", [](Document& d) { d.doc.no = "00012"; }, "DocDtls.No");
    row("number begins with /", [](Document& d) { d.doc.no = "/12"; }, "DocDtls.No");
    row("number of 17", [](Document& d) { d.doc.no = "AB/00012/2023-245"; }, "DocDtls.No");
    row("number with a blank", [](Document& d) { d.doc.no = "AB 12"; }, "DocDtls.No");
    // Exactly 16 characters, the longest number allowed, and in small letters, which the rule
    // accepts.
    row("number of 16 with / and -", [](Document& d) { d.doc.no = "ab/00012/2023-24"; }, "");
    row("no date", [](Document& d) { d.doc.dt = QDate(); }, "DocDtls.Dt");
    row("date beyond 2029", [](Document& d) { d.doc.dt = QDate(2031, 1, 5); }, "DocDtls.Dt");
    // Seller and buyer
    row("GSTIN of 14", [](Document& d) { d.seller.gstin.chop(1); }, "SellerDtls.Gstin");
    row("GSTIN check character", [](Document& d) { d.seller.gstin = "24AAFCS1234K1ZJ"; }, "SellerDtls.Gstin");
    row("GSTIN in lower case", [](Document& d) { d.buyer->gstin = d.buyer->gstin.toLower(); }, "BuyerDtls.Gstin");
    // The first two digits are the state. They no longer match the buyer's state code either, but
    // a GSTIN already refused gives no second finding on Stcd.
    row("GSTIN of no state", [](Document& d) { d.buyer->gstin = "99AABCR5678M1ZV"; }, "BuyerDtls.Gstin");
    // The new GSTIN is valid in itself, so the finding falls on the state code that disagrees with
    // it.
    row("seller state not its GSTIN's", [](Document& d) { d.seller.gstin = "27AADCP4321L1ZD"; }, "SellerDtls.Stcd");
    // The place of supply is left alone and the taxes give no finding. The row "buyer moved to
    // another state" changes it as well, and there the taxes do.
    row("buyer state not its GSTIN's", [](Document& d) { d.buyer->stcd = "27"; }, "BuyerDtls.Stcd");
    row("state code 40", [](Document& d) { d.seller.stcd = "40"; }, "SellerDtls.Stcd");
    row("place of supply 0", [](Document& d) { d.buyer->pos = "0"; }, "BuyerDtls.Pos");
    row("pin of 5 digits", [](Document& d) { d.seller.pin = 38300; }, "SellerDtls.Pin");
    row("pin of 7 digits", [](Document& d) { d.buyer->pin = 3800540; }, "BuyerDtls.Pin");
    row("legal name of 2", [](Document& d) { d.seller.lglNm = "AB"; }, "SellerDtls.LglNm");
    row("legal name of 101", [long101](Document& d) { d.buyer->lglNm = long101; }, "BuyerDtls.LglNm");
    row("trade name of 2", [](Document& d) { d.seller.trdNm = "AB"; }, "SellerDtls.TrdNm");
    row("no first address line", [](Document& d) { d.seller.addr1.clear(); }, "SellerDtls.Addr1");
    row("first address line of 101", [long101](Document& d) { d.buyer->addr1 = long101; }, "BuyerDtls.Addr1");
    row("second address line of 2", [](Document& d) { d.buyer->addr2 = "B2"; }, "BuyerDtls.Addr2");
    row("seller location of 51", [](Document& d) { d.seller.loc = QString(51, 'x'); }, "SellerDtls.Loc");
    row("buyer location of 2", [](Document& d) { d.buyer->loc = "Ab"; }, "BuyerDtls.Loc");
    row("phone of 5", [](Document& d) { d.seller.ph = "24101"; }, "SellerDtls.Ph");
    row("phone with a dash", [](Document& d) { d.buyer->ph = "98250-12345"; }, "BuyerDtls.Ph");
    row("e-mail without @", [](Document& d) { d.buyer->em = "accounts.rudra.in"; }, "BuyerDtls.Em");
    // MapBill takes such characters out of a name, so the rule is reached here by writing into the
    // document directly.
    row("double quote in a name", [](Document& d) { d.buyer->lglNm = "Om \"Sai\" Traders"; }, "BuyerDtls.LglNm");
    row("backslash in an address", [](Document& d) { d.seller.addr1 = "Plot 4\\B"; }, "SellerDtls.Addr1");
    // Without a buyer there is a single finding; the rules on the buyer's fields must not go on to
    // read the missing object.
    row("no party", [](Document& d) { d.buyer.reset(); }, "BuyerDtls");
    // Items
    row("HSN of 7", [item](Document& d) { item(d).hsnCd = "2517101"; }, "ItemList.1.HsnCd");
    row("HSN with a letter", [item](Document& d) { item(d).hsnCd = "25A7"; }, "ItemList.1.HsnCd");
    row("no HSN", [item](Document& d) { item(d).hsnCd.clear(); }, "ItemList.1.HsnCd");
    row("unit as typed", [item](Document& d) { item(d).unit = "Ton"; }, "ItemList.1.Unit");
    row("unit of no code", [item](Document& d) { item(d).unit = "BRASS"; }, "ItemList.1.Unit");
    row("description of 2", [item](Document& d) { item(d).prdDesc = "M2"; }, "ItemList.1.PrdDesc");
    // The finding is on the second of the two alike, and the field path counts the item's place in
    // the list from 1, not its serial number.
    row("serial twice", [](Document& d) { d.items[1].slNo = "1"; }, "ItemList.2.SlNo");
    row("quantity of 4 decimals", [item](Document& d) { item(d).qty = dec("18.4505"); }, "ItemList.1.Qty");
    // One change breaks two rules: 4 is no GST rate, and it no longer agrees with the item's tax
    // amounts, which were left as they were. Only the second finding leaves the bill out.
    row("GST rate of no slab", [item](Document& d) { item(d).gstRt = 4; }, "ItemList.1.GstRt ItemList.1.GstRt!");
    // With no items the sums are 0 and disagree with the bill's values. IgstVal is not named, as a
    // bill within one state has no IGST, nor is TotInvVal, which is checked against the other bill
    // values.
    row("no items", [](Document& d) { d.items.clear(); },
        "ItemList ValDtls.AssVal! ValDtls.CgstVal! ValDtls.SgstVal!");
    // Values
    row("round-off of 100", [](Document& d) { d.val.rndOffAmt = 100; }, "ValDtls.RndOffAmt ValDtls.TotInvVal!");
    row("invoice value 2 rupees off", [](Document& d) { d.val.totInvVal += 2; }, "ValDtls.TotInvVal!");
    row("invoice value within a rupee", [](Document& d) { d.val.totInvVal += 1; }, "");
    // The assessable value is compared with the items and is also a part of the invoice value,
    // hence two findings.
    row("assessable value off", [](Document& d) { d.val.assVal += 5; }, "ValDtls.AssVal! ValDtls.TotInvVal!");
    row("item value off", [item](Document& d) { item(d).totItemVal += 2; }, "ItemList.1.TotItemVal!");
    // The assessable amount must be the total amount less the discount, and only the discount was
    // changed.
    row("discount not taken off", [item](Document& d) { item(d).discount = 5; }, "ItemList.1.AssAmt!");
    // The rate is changed on the bill's groups and the bill mapped again, so each item agrees with
    // itself at 18 %. The bill's own CGST and SGST are still those of 5 %, and the sums disagree.
    row("material at 18 % on a 5 % bill",
        [](Document& d) {
            BillSource b = fixture::completeBill();
            for (auto& g : b.groups)
                g.gstP = 18;
            d = MapBill(fixture::seller(), b).doc;
        },
        "ValDtls.CgstVal! ValDtls.SgstVal!");
    // GSTIN, state code and place of supply move together so that they agree with one another;
    // what is left wrong is CGST charged across states. SGST gets no finding of its own.
    row("buyer moved to another state",
        [](Document& d) {
            const PartySource p = fixture::partyOtherState();
            d.buyer->gstin = p.gstin;
            d.buyer->pos = d.buyer->stcd = p.stateNo;
        },
        "ItemList.1.CgstAmt! ItemList.2.CgstAmt!");
    // The reverse case: the bill is made again from its own number, date, party and groups, but
    // with IGST charged to a buyer in the seller's state.
    row("IGST within one state",
        [](Document& d) {
            BillSource b = fixture::completeBill();
            b = fixture::bill(b.invoiceNo, b.date, b.party, b.groups, {true});
            d = MapBill(fixture::seller(), b).doc;
        },
        "ItemList.1.IgstAmt! ItemList.2.IgstAmt!");
}

// Breaks a fresh document and compares the packed findings. QVERIFY2 is used so that a failing row
// prints the full texts, which say more than the field names.
void TestEInvoiceChecks::schemaRules()
{
    QFETCH(Mutation, mutation);
    QFETCH(QString, fields);
    Document d = completeDocument();
    mutation(d);
    const std::vector<Finding> findings = CheckDocument(d);
    QStringList texts;
    for (const Finding& f : findings)
        texts << f.text;
    QVERIFY2(fieldsOf(findings) == fields, qPrintable(texts.join(" | ")));
}

// The code lists and small checks the rules are built on, called directly at their limits.
void TestEInvoiceChecks::codes()
{
    QVERIFY(IsValidGstin("24AAFCS1234K1ZI"));
    QVERIFY(IsValidGstin("27AADCP4321L1ZD"));
    // The first number again with another last character, so the check character alone makes the
    // difference.
    QVERIFY(!IsValidGstin("24AAFCS1234K1ZV"));
    // A state code may be written with one digit or two; "007" is refused for its length although
    // its value is 7.
    QVERIFY(IsStateCode("7") && IsStateCode("07") && IsStateCode("38") && IsStateCode("97"));
    QVERIFY(!IsStateCode("0") && !IsStateCode("39") && !IsStateCode("007") && !IsStateCode("2A"));
    // IsUnitCode is strict about letter case, as it judges what the file will hold. UnitCodeOf
    // below takes what a user stored, ignoring case and outer blanks.
    QVERIFY(IsUnitCode("TON") && IsUnitCode("MTS") && IsUnitCode("CBM") && !IsUnitCode("ton"));
    // Units as the masters hold them: the code whatever the letter case.
    QCOMPARE(UnitCodeOf("Ton"), QString("TON"));
    QCOMPARE(UnitCodeOf(" ton "), QString("TON"));
    QCOMPARE(UnitCodeOf("mts"), QString("MTS"));
    // A unit without a code gives an empty text, not the unit itself, so a caller can tell the two
    // apart.
    QCOMPARE(UnitCodeOf("Brass"), QString());
    QCOMPARE(UnitCodeOf(""), QString());
    // Rates are compared by value, so 5.00 is the rate 5. The 2.5 % that CGST or SGST takes of a 5
    // % rate is not a rate itself.
    QVERIFY(IsGstRate(dec("5.00")) && IsGstRate(dec("0.25")) && IsGstRate(dec("0")) && !IsGstRate(dec("2.5")));
    // The tolerance of one rupee includes its limit: a difference of 1.00 passes, 1.01 does not.
    QVERIFY(WithinTolerance(dec("100"), dec("101")) && !WithinTolerance(dec("100"), dec("101.01")));
}

QTEST_GUILESS_MAIN(TestEInvoiceChecks)
#include "tst_einvoice_checks.moc"
