// The JSON file itself, read back, against the rules of the public e-invoice
// schema 1.1 that the portal applies, written here apart from the program's
// own checks: GSTIN pattern, state codes, PIN, lengths of names and
// addresses, HSN code, unit, document number and date forms, code lists, and
// the sums (item values against ValDtls, the invoice value against its
// parts). A file made for a fixture company, parties and items with complete
// masters passes; each rule broken in the file read back is caught.
#include "EInvoiceFixture.h"
#include "einvoice/EInvoiceRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace einvoice;
using fixture::group;

using JsonMutation = std::function<void(QJsonObject&)>;
Q_DECLARE_METATYPE(JsonMutation)

namespace {

bool matches(const QJsonValue& v, const char* pattern)
{
    return v.isString() && QRegularExpression(QLatin1String(pattern)).match(v.toString()).hasMatch();
}

bool lengthIn(const QJsonValue& v, int low, int high, bool nullable = false)
{
    if (v.isNull() || v.isUndefined())
        return nullable;
    return v.isString() && v.toString().size() >= low && v.toString().size() <= high;
}

bool stateCode(const QJsonValue& v)
{
    if (!matches(v, "^[0-9]{1,2}$"))
        return false;
    const int n = v.toString().toInt();
    return (n >= 1 && n <= 38) || n == 97;
}

bool near(double a, double b) { return std::abs(a - b) <= 1.0; }

// The fields of one invoice that break a rule of the schema.
QStringList brokenFields(const QJsonObject& inv)
{
    QStringList out;
    const auto need = [&out](bool ok, const QString& field) {
        if (!ok)
            out << field;
    };
    need(inv["Version"] == QJsonValue("1.1"), "Version");
    const QJsonObject tran = inv["TranDtls"].toObject();
    need(tran["TaxSch"] == QJsonValue("GST"), "TranDtls.TaxSch");
    need(QStringList({"B2B", "SEZWP", "SEZWOP", "EXPWP", "EXPWOP", "DEXP"}).contains(tran["SupTyp"].toString()),
         "TranDtls.SupTyp");
    need(tran["RegRev"].isNull() || matches(tran["RegRev"], "^[YN]$"), "TranDtls.RegRev");
    need(matches(tran["IgstOnIntra"], "^[YN]$"), "TranDtls.IgstOnIntra");

    const QJsonObject doc = inv["DocDtls"].toObject();
    need(QStringList({"INV", "CRN", "DBN"}).contains(doc["Typ"].toString()), "DocDtls.Typ");
    need(matches(doc["No"], "^[a-zA-Z1-9][a-zA-Z0-9/-]{0,15}$"), "DocDtls.No");
    need(matches(doc["Dt"], "^[0-3][0-9]/[0-1][0-9]/20[1-2][0-9]$"), "DocDtls.Dt");

    for (const char* party : {"SellerDtls", "BuyerDtls"}) {
        const QJsonObject p = inv[party].toObject();
        const QString f = QLatin1String(party) + ".";
        need(matches(p["Gstin"], "^[0-9]{2}[0-9A-Z]{13}$"), f + "Gstin");
        need(lengthIn(p["LglNm"], 3, 100), f + "LglNm");
        need(lengthIn(p["TrdNm"], 3, 100, true), f + "TrdNm");
        need(lengthIn(p["Addr1"], 1, 100), f + "Addr1");
        need(lengthIn(p["Addr2"], 3, 100, true), f + "Addr2");
        need(lengthIn(p["Loc"], 3, 50), f + "Loc");
        need(p["Pin"].isDouble() && p["Pin"].toInt() >= 100000 && p["Pin"].toInt() <= 999999, f + "Pin");
        need(stateCode(p["Stcd"]), f + "Stcd");
        need(p["Ph"].isNull() || matches(p["Ph"], "^[0-9]{6,12}$"), f + "Ph");
        need(p["Em"].isNull() || (lengthIn(p["Em"], 6, 100) && p["Em"].toString().contains('@')), f + "Em");
    }
    need(stateCode(inv["BuyerDtls"].toObject()["Pos"]), "BuyerDtls.Pos");

    double ass = 0, cgst = 0, sgst = 0, igst = 0;
    const QJsonArray items = inv["ItemList"].toArray();
    need(!items.isEmpty(), "ItemList");
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject it = items[i].toObject();
        const QString f = QStringLiteral("ItemList.%1.").arg(i + 1);
        need(lengthIn(it["SlNo"], 1, 6), f + "SlNo");
        need(lengthIn(it["PrdDesc"], 3, 300, true), f + "PrdDesc");
        need(matches(it["IsServc"], "^[YN]$"), f + "IsServc");
        need(matches(it["HsnCd"], "^([0-9]{4}|[0-9]{6}|[0-9]{8})$"), f + "HsnCd");
        need(QStringList({"BAG", "BOX", "CBM", "KGS", "MTS", "NOS", "OTH", "QTL", "SQF", "SQM", "TON"})
                 .contains(it["Unit"].toString()),
             f + "Unit");
        need(QList<double>({0, 0.1, 0.25, 1, 1.5, 3, 5, 6, 7.5, 12, 18, 28, 40}).contains(it["GstRt"].toDouble()),
             f + "GstRt");
        need(near(it["TotAmt"].toDouble(), it["Qty"].toDouble() * it["UnitPrice"].toDouble()), f + "TotAmt");
        need(near(it["AssAmt"].toDouble(), it["TotAmt"].toDouble() - it["Discount"].toDouble()), f + "AssAmt");
        const double taxes = it["IgstAmt"].toDouble() + it["CgstAmt"].toDouble() + it["SgstAmt"].toDouble();
        need(near(it["AssAmt"].toDouble() * it["GstRt"].toDouble() / 100, taxes), f + "GstRt");
        need(near(it["TotItemVal"].toDouble(), it["AssAmt"].toDouble() + taxes + it["CesAmt"].toDouble() +
                                                    it["StateCesAmt"].toDouble() + it["OthChrg"].toDouble()),
             f + "TotItemVal");
        ass += it["AssAmt"].toDouble();
        cgst += it["CgstAmt"].toDouble();
        sgst += it["SgstAmt"].toDouble();
        igst += it["IgstAmt"].toDouble();
    }
    const QJsonObject val = inv["ValDtls"].toObject();
    need(near(val["AssVal"].toDouble(), ass), "ValDtls.AssVal");
    need(near(val["CgstVal"].toDouble(), cgst), "ValDtls.CgstVal");
    need(near(val["SgstVal"].toDouble(), sgst), "ValDtls.SgstVal");
    need(near(val["IgstVal"].toDouble(), igst), "ValDtls.IgstVal");
    need(near(val["TotInvVal"].toDouble(),
              val["AssVal"].toDouble() + val["CgstVal"].toDouble() + val["SgstVal"].toDouble() +
                  val["IgstVal"].toDouble() + val["CesVal"].toDouble() + val["StCesVal"].toDouble() +
                  val["OthChrg"].toDouble() + val["RndOffAmt"].toDouble() - val["Discount"].toDouble()),
         "ValDtls.TotInvVal");
    return out;
}

// The file of three bills with complete masters: in the seller's state, in
// another state with TCS, and one of two materials.
QJsonArray completeFile(QByteArray* errors = nullptr)
{
    const QDate d(2024, 4, 20);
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
    if (errors)
        *errors = run.errorText;
    return QJsonDocument::fromJson(run.json).array();
}

} // namespace

class TestEInvoiceSchema : public QObject {
    Q_OBJECT

private slots:
    void completeMastersPass();
    void brokenRulesAreCaught_data();
    void brokenRulesAreCaught();
};

void TestEInvoiceSchema::completeMastersPass()
{
    QByteArray errors;
    const QJsonArray file = completeFile(&errors);
    QCOMPARE(errors, QByteArray("Errors\r\n"));
    QCOMPARE(file.size(), 3);
    for (const QJsonValue& inv : file)
        QVERIFY2(brokenFields(inv.toObject()).isEmpty(), qPrintable(brokenFields(inv.toObject()).join(' ')));
}

void TestEInvoiceSchema::brokenRulesAreCaught_data()
{
    QTest::addColumn<JsonMutation>("mutation");
    QTest::addColumn<QStringList>("fields");
    const auto row = [](const char* name, JsonMutation m, const QStringList& fields) {
        QTest::newRow(name) << m << fields;
    };
    const auto set = [](const char* part, const char* key, const QJsonValue& v) {
        return [part, key, v](QJsonObject& inv) {
            QJsonObject o = inv[part].toObject();
            o[key] = v;
            inv[part] = o;
        };
    };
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
    row("PIN as a text", set("SellerDtls", "Pin", "383001"), {"SellerDtls.Pin"});
    row("legal name of 2", set("SellerDtls", "LglNm", "AB"), {"SellerDtls.LglNm"});
    row("address of 101", set("BuyerDtls", "Addr1", QString(101, 'a')), {"BuyerDtls.Addr1"});
    row("empty second line", set("SellerDtls", "Addr2", ""), {"SellerDtls.Addr2"});
    row("location of 51", set("BuyerDtls", "Loc", QString(51, 'x')), {"BuyerDtls.Loc"});
    row("HSN of 7", setItem("HsnCd", "2517101"), {"ItemList.1.HsnCd"});
    row("unit as typed", setItem("Unit", "Ton"), {"ItemList.1.Unit"});
    row("number beginning with 0", set("DocDtls", "No", "00012/24-25"), {"DocDtls.No"});
    row("number of 17", set("DocDtls", "No", "ABC/00012/2024-25"), {"DocDtls.No"});
    row("date the other way", set("DocDtls", "Dt", "2024-04-20"), {"DocDtls.Dt"});
    row("document type", set("DocDtls", "Typ", "BIL"), {"DocDtls.Typ"});
    row("item value against ValDtls", setItem("AssAmt", 100.0),
        {"ItemList.1.AssAmt", "ItemList.1.GstRt", "ItemList.1.TotItemVal", "ValDtls.AssVal"});
    row("invoice value off", set("ValDtls", "TotInvVal", 99.0), {"ValDtls.TotInvVal"});
}

void TestEInvoiceSchema::brokenRulesAreCaught()
{
    QFETCH(JsonMutation, mutation);
    QFETCH(QStringList, fields);
    QJsonObject inv = completeFile().at(0).toObject();
    mutation(inv);
    QCOMPARE(brokenFields(inv), fields);
}

QTEST_GUILESS_MAIN(TestEInvoiceSchema)
#include "tst_einvoice_schema.moc"
