// The JSON file itself, read back, against the rules of the public e-invoice
// schema 1.1 that the portal applies, written here apart from the program's
// own checks (SchemaRules.h). A file made for a fixture company, parties and
// items with complete masters passes; so does the file of a bill with a
// double quote and a backslash in every text, whose findings name each text
// written without them; each rule broken in the file read back is caught.
#include "EInvoiceFixture.h"
#include "SchemaRules.h"
#include "invoicing/einvoice/EInvoiceRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace einvoice;
using fixture::group;

using JsonMutation = std::function<void(QJsonObject&)>;
// Makes the std::function type known to Qt's meta-type system, so that a test data column can
// carry a function. Each row of the broken rules test hands over its edit of the invoice this way.
Q_DECLARE_METATYPE(JsonMutation)

using schema11::brokenFields;

namespace {

// The file of three bills with complete masters: in the seller's state, in
// another state with TCS, and one of two materials.
QJsonArray completeFile(QByteArray* errors = nullptr)
{
    const QDate d(2024, 4, 20);
    // The order of the three bills matters: brokenRulesAreCaught edits element 0 of the file,
    // which is AB/00012, and setItem edits that bill's first item.
    const RunResult run = MakeSaleJson(
        {fixture::seller(),
         d,
         {{"AB/00012", fixture::completeBill("AB/00012")},
          {"AB/00013", fixture::bill("AB/00013", d, fixture::partyOtherState(),
                                     {group("Metal 20 mm", "25.125", "12562.50", "MTS")}, {true, "50", "1"})},
          {"AB/00014", fixture::bill("AB/00014", d, fixture::partyInState(),
                                     {group("Grit", "10.000", "4000.00", "TON"), group("Stone Dust", "5.000", "750.00",
                                                                                     "TON")},
                                     {false, "0"})}}});
    // The findings text is optional; only completeMastersPass asks for it.
    if (errors)
        *errors = run.errorText;
    // The bytes are parsed again instead of looking at the program's own structures, so the rules
    // meet what a reader of the file would. Text that does not parse gives an empty array, which
    // the size check in completeMastersPass catches.
    return QJsonDocument::fromJson(run.json).array();
}

} // namespace

// Qt Test runs the slots one by one, and fills the table from the slot ending in _data before it
// runs brokenRulesAreCaught once for each row.
class TestEInvoiceSchema : public QObject {
    Q_OBJECT

private slots:
    void completeMastersPass();
    void quotesAndBackslashesLeaveTheTexts();
    void brokenRulesAreCaught_data();
    void brokenRulesAreCaught();
};

void TestEInvoiceSchema::completeMastersPass()
{
    QByteArray errors;
    const QJsonArray file = completeFile(&errors);
    // The heading line alone means that there are no findings.
    QCOMPARE(errors, QByteArray("Errors\r\n"));
    // Checked before the loop, since a loop over an empty array would pass without having tested a
    // bill.
    QCOMPARE(file.size(), 3);
    for (const QJsonValue& inv : file)
        QVERIFY2(brokenFields(inv.toObject()).isEmpty(), qPrintable(brokenFields(inv.toObject()).join(' ')));
}

// A double quote and a backslash in every text of the masters and the unit
// as bill generation stores it: the file passes the schema, each text is
// written without them, and the findings name exactly those texts.
void TestEInvoiceSchema::quotesAndBackslashesLeaveTheTexts()
{
    // The marks are put into values that are valid without them: the GST number here has 16
    // characters and is back at 15 once the quote is gone. So a broken field would point to the
    // removal, not to the fixture.
    SellerSource seller = fixture::seller();
    seller.gstNo = "24AAFCS1234K1ZI\"";
    seller.name = "Shri \"Ganesh\" Granite";
    seller.add1 = "Plot 4\\B, GIDC";
    seller.add2 = "Near \"Old\" Tank";
    seller.loc = "Himmat\\nagar";
    seller.email = "\"office\"@ganesh.in";
    PartySource party = fixture::partyInState();
    party.gstin = "\\24AABCR5678M1ZV";
    party.name = "Rudra \"Infra\" \\ Projects";
    party.add1 = "12 \"Sardar\" Ring Road";
    // The text is a quote, a backslash and a quote, so removal leaves nothing. It covers the case
    // in which the cleaned text is empty.
    party.add2 = "\"\\\"";
    party.city = "Ahme\"dabad";
    party.email = "accounts\\@rudra.in";
    // The quote and the backslash go but the spaces on both sides of the backslash stay, so the
    // expected description has two spaces between 6 and 10.
    ItemGroupSource item = group("Kapchi 6\" \\ 10 mm", "12.000", "6000.00", "\"Ton\"");
    item.hsnCode = "2517\\1010";
    const QDate day(2024, 5, 2);
    const RunResult run = MakeSaleJson({seller, day, {{"TX/7", fixture::bill("TX/7", day, party, {item})}}});
    const QJsonArray file = QJsonDocument::fromJson(run.json).array();
    QCOMPARE(file.size(), 1);
    const QJsonObject inv = file[0].toObject();
    QVERIFY2(brokenFields(inv).isEmpty(), qPrintable(brokenFields(inv).join(' ')));
    QCOMPARE(inv["SellerDtls"].toObject()["LglNm"].toString(), QString("Shri Ganesh Granite"));
    QCOMPARE(inv["BuyerDtls"].toObject()["Gstin"].toString(), QString("24AABCR5678M1ZV"));
    // The emptied address line has to read as null, not as an empty text: the row "empty second
    // line" below shows that an empty Addr2 breaks the schema.
    QVERIFY(inv["BuyerDtls"].toObject()["Addr2"].isNull()); // nothing left of it
    const QJsonObject it = inv["ItemList"].toArray()[0].toObject();
    QCOMPARE(it["PrdDesc"].toString(), QString("Kapchi 6  10 mm"));
    QCOMPARE(it["HsnCd"].toString(), QString("25171010"));
    // The quoted unit comes out as the code TON, and the findings expected below hold no line for
    // it.
    QCOMPARE(it["Unit"].toString(), QString("TON"));

    // %1 is the name of the text, %2 the text as the master holds it and %3 the text as written to
    // the file. For the second address line of the buyer %3 is empty, so its finding ends after
    // "as ".
    const QString w = "Bill TX/7: %1 may not hold a double quote or a backslash: %2 is written as %3";
    // The whole list is compared, so a missing finding, an extra one or another order fails too.
    // SkipEmptyParts drops the empty piece after the last line end. The seller's one name is
    // reported twice, as legal and as trade name.
    QCOMPARE(QString::fromUtf8(run.errorText).split("\r\n", Qt::SkipEmptyParts),
             QStringList({"Errors",
                          w.arg("Seller GST No.", seller.gstNo, "24AAFCS1234K1ZI"),
                          w.arg("Seller Legal Name", seller.name, "Shri Ganesh Granite"),
                          w.arg("Seller Trade Name", seller.name, "Shri Ganesh Granite"),
                          w.arg("Seller Address-1", seller.add1, "Plot 4B, GIDC"),
                          w.arg("Seller Address-2", seller.add2, "Near Old Tank"),
                          w.arg("Seller Location", seller.loc, "Himmatnagar"),
                          w.arg("Seller E-mail", seller.email, "office@ganesh.in"),
                          w.arg("Buyer GST No.", party.gstin, "24AABCR5678M1ZV"),
                          w.arg("Buyer Legal Name", party.name, "Rudra Infra  Projects"),
                          w.arg("Buyer Address-1", party.add1, "12 Sardar Ring Road"),
                          w.arg("Buyer Address-2", party.add2, ""),
                          w.arg("Buyer Location", party.city, "Ahmedabad"),
                          w.arg("Buyer E-mail", party.email, "accounts@rudra.in"),
                          w.arg("Item 1 Description", item.name, "Kapchi 6  10 mm"),
                          w.arg("Item 1 HSN Code", item.hsnCode, "25171010")}));
}

void TestEInvoiceSchema::brokenRulesAreCaught_data()
{
    QTest::addColumn<JsonMutation>("mutation");
    // The names brokenFields must return, complete and in this order, so an edit that upsets
    // another rule by accident fails the row.
    QTest::addColumn<QStringList>("fields");
    // The parameter type turns each lambda into a JsonMutation before it is streamed. Streamed
    // directly, a lambda would have its own closure type, which does not match the column.
    const auto row = [](const char* name, JsonMutation m, const QStringList& fields) {
        QTest::newRow(name) << m << fields;
    };
    // toObject() gives a copy, so the changed part has to be put back into the invoice or the edit
    // would be lost. The lambda keeps bare pointers to part and key, which holds because the
    // callers pass string literals.
    const auto set = [](const char* part, const char* key, const QJsonValue& v) {
        return [part, key, v](QJsonObject& inv) {
            QJsonObject o = inv[part].toObject();
            o[key] = v;
            inv[part] = o;
        };
    };
    // The same for the first item, with two copies to put back: the item into the array and the
    // array into the invoice.
    const auto setItem = [](const char* key, const QJsonValue& v) {
        return [key, v](QJsonObject& inv) {
            QJsonArray items = inv["ItemList"].toArray();
            QJsonObject it = items[0].toObject();
            it[key] = v;
            items[0] = it;
            inv["ItemList"] = items;
        };
    };
    row("GSTIN of 14", set("SellerDtls", "Gstin", "24AAFCS1234K1Z"), {"SellerDtls.Gstin"});
    row("GSTIN in lower case", set("BuyerDtls", "Gstin", "24aabcr5678m1zv"), {"BuyerDtls.Gstin"});
    row("state code 40", set("SellerDtls", "Stcd", "40"), {"SellerDtls.Stcd"});
    row("place of supply 0", set("BuyerDtls", "Pos", "0"), {"BuyerDtls.Pos"});
    row("PIN of 5 digits", set("BuyerDtls", "Pin", 38005), {"BuyerDtls.Pin"});
    // The digits are right here; only the JSON type is wrong, a text where a number is due.
    row("PIN as a text", set("SellerDtls", "Pin", "383001"), {"SellerDtls.Pin"});
    row("legal name of 2", set("SellerDtls", "LglNm", "AB"), {"SellerDtls.LglNm"});
    row("address of 101", set("BuyerDtls", "Addr1", QString(101, 'a')), {"BuyerDtls.Addr1"});
    row("empty second line", set("SellerDtls", "Addr2", ""), {"SellerDtls.Addr2"});
    row("location of 51", set("BuyerDtls", "Loc", QString(51, 'x')), {"BuyerDtls.Loc"});
    row("HSN of 7", setItem("HsnCd", "2517101"), {"ItemList.1.HsnCd"});
    row("unit as typed", setItem("Unit", "Ton"), {"ItemList.1.Unit"});
    // The mark rule is reported as the field name followed by "text", which keeps it apart from
    // the length and form rules of the same field.
    row("quote in a name", set("BuyerDtls", "LglNm", "Rudra \"Infra\""), {"BuyerDtls.LglNm text"});
    row("backslash in an item", setItem("PrdDesc", "Grit \\ fine"), {"ItemList.1.PrdDesc text"});
    row("number beginning with 0", set("DocDtls", "No", "00012/24-25"), {"DocDtls.No"});
    // ABC/ and 00012/ and 2024-25 are 4 + 6 + 7 = 17 characters.
    row("number of 17", set("DocDtls", "No", "ABC/00012/2024-25"), {"DocDtls.No"});
    row("date the other way", set("DocDtls", "Dt", "2024-04-20"), {"DocDtls.Dt"});
    row("document type", set("DocDtls", "Typ", "BIL"), {"DocDtls.Typ"});
    // One changed amount no longer agrees with the item's tax and total, nor with the document's
    // sum of taxable values, so four names are expected from a single edit.
    row("item value against ValDtls", setItem("AssAmt", 100.0),
        {"ItemList.1.AssAmt", "ItemList.1.GstRt", "ItemList.1.TotItemVal", "ValDtls.AssVal"});
    row("invoice value off", set("ValDtls", "TotInvVal", 99.0), {"ValDtls.TotInvVal"});
}

void TestEInvoiceSchema::brokenRulesAreCaught()
{
    QFETCH(JsonMutation, mutation);
    QFETCH(QStringList, fields);
    // Made afresh for each row, so no edit reaches the next one. The unedited file passes in
    // completeMastersPass, hence the names found here come from the edit.
    QJsonObject inv = completeFile().at(0).toObject();
    mutation(inv);
    QCOMPARE(brokenFields(inv), fields);
}

QTEST_GUILESS_MAIN(TestEInvoiceSchema)
#include "tst_einvoice_schema.moc"
