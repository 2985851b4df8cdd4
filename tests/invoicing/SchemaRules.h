/*
 * Checks one invoice object and returns the paths of the fields that break a rule, so an empty
 * list means that it passed. brokenFields() first walks the whole tree with refusedTexts(), then
 * goes block by block: head, document, both parties, items and totals. The item loop also adds up
 * the taxable value and the taxes, which are compared with ValDtls at the end. Checking goes on
 * after a broken field, so one call reports all it finds, and one field can be listed more than
 * once.
 */
#pragma once
// The rules of the public e-invoice schema 1.1 that the portal applies to an
// invoice of the JSON file, written apart from the program's own checks:
// GSTIN pattern, state codes, PIN, lengths of names and addresses, the text
// pattern (no double quote or backslash in any text), HSN code, unit,
// document number and date forms, code lists, and the sums (item values
// against ValDtls, the invoice value against its parts).
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace schema11 {

// A number, null or missing key fails whatever the pattern is. The match may lie anywhere in the
// text, so patterns need their own ^ and $ to cover it whole.
inline bool matches(const QJsonValue& v, const char* pattern)
{
    return v.isString() && QRegularExpression(QLatin1String(pattern)).match(v.toString()).hasMatch();
}

// Both ends are included. Null and a missing key are treated alike and pass only if nullable; an
// empty text is a text, so with low = 3 it fails even where null would pass.
inline bool lengthIn(const QJsonValue& v, int low, int high, bool nullable = false)
{
    if (v.isNull() || v.isUndefined())
        return nullable;
    return v.isString() && v.toString().size() >= low && v.toString().size() <= high;
}

inline bool stateCode(const QJsonValue& v)
{
    if (!matches(v, "^[0-9]{1,2}$"))
        return false;
    // The pattern lets one or two digits through, so "7" and "07" both give 7. "00" and "39" are
    // refused here by value.
    const int n = v.toString().toInt();
    return (n >= 1 && n <= 38) || n == 97;
}

// One rupee either way, the limit included, so paise lost in rounding do not count as a broken
// sum.
inline bool near(double a, double b) { return std::abs(a - b) <= 1.0; }

// The text pattern of the schema: no double quote or backslash in any text.
// The paths of the texts of `v` (under `path`) that break it.
inline void refusedTexts(const QJsonValue& v, const QString& path, QStringList& out)
{
    if (v.isString()) {
        if (v.toString().contains(QLatin1Char('"')) || v.toString().contains(QLatin1Char('\\')))
            out << path + QStringLiteral(" text");
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            refusedTexts(it.value(), path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key(), out);
    } else if (v.isArray()) {
        const QJsonArray a = v.toArray();
        // Array places count from 1 in the path, as in brokenFields(): a quote in the first item's
        // description gives "ItemList.1.PrdDesc text".
        for (int i = 0; i < a.size(); ++i)
            refusedTexts(a[i], path + QLatin1Char('.') + QString::number(i + 1), out);
    }
}

// The fields of one invoice that break a rule of the schema.
inline QStringList brokenFields(const QJsonObject& inv)
{
    QStringList out;
    refusedTexts(inv, QString(), out);
    // The order of the calls is the order of the report.
    const auto need = [&out](bool ok, const QString& field) {
        if (!ok)
            out << field;
    };
    need(inv["Version"] == QJsonValue("1.1"), "Version");
    const QJsonObject tran = inv["TranDtls"].toObject();
    need(tran["TaxSch"] == QJsonValue("GST"), "TranDtls.TaxSch");
    need(QStringList({"B2B", "SEZWP", "SEZWOP", "EXPWP", "EXPWOP", "DEXP"}).contains(tran["SupTyp"].toString()),
         "TranDtls.SupTyp");
    // isNull() is true for a written null and not for a key left out, so RegRev has to be present;
    // the same holds for Ph and Em below.
    need(tran["RegRev"].isNull() || matches(tran["RegRev"], "^[YN]$"), "TranDtls.RegRev");
    need(matches(tran["IgstOnIntra"], "^[YN]$"), "TranDtls.IgstOnIntra");

    const QJsonObject doc = inv["DocDtls"].toObject();
    need(QStringList({"INV", "CRN", "DBN"}).contains(doc["Typ"].toString()), "DocDtls.Typ");
    // At most 16 characters, the first of them not 0: "SB00012" passes and "00012" does not.
    need(matches(doc["No"], "^[a-zA-Z1-9][a-zA-Z0-9/-]{0,15}$"), "DocDtls.No");
    // This looks at the shape dd/mm/yyyy with years 2010 to 2029, not at the calendar.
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
        // The PIN has to be a JSON number of six digits; "383001" as text fails at isDouble().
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
        // For example 18.45 x 500 = 9225.
        need(near(it["TotAmt"].toDouble(), it["Qty"].toDouble() * it["UnitPrice"].toDouble()), f + "TotAmt");
        need(near(it["AssAmt"].toDouble(), it["TotAmt"].toDouble() - it["Discount"].toDouble()), f + "AssAmt");
        const double taxes = it["IgstAmt"].toDouble() + it["CgstAmt"].toDouble() + it["SgstAmt"].toDouble();
        // The rate is tested against the taxes charged: 9225 at 5 % wants about 461.25 in IGST,
        // CGST and SGST together. A miss is reported as GstRt, like a rate outside the list above.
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
    // The same tolerance of 1.0 applies to the sum over the items, however many there are.
    need(near(val["AssVal"].toDouble(), ass), "ValDtls.AssVal");
    need(near(val["CgstVal"].toDouble(), cgst), "ValDtls.CgstVal");
    need(near(val["SgstVal"].toDouble(), sgst), "ValDtls.SgstVal");
    need(near(val["IgstVal"].toDouble(), igst), "ValDtls.IgstVal");
    // The parts are added with the round-off under its own sign, and the discount of the whole
    // invoice is taken off.
    need(near(val["TotInvVal"].toDouble(),
              val["AssVal"].toDouble() + val["CgstVal"].toDouble() + val["SgstVal"].toDouble() +
                  val["IgstVal"].toDouble() + val["CesVal"].toDouble() + val["StCesVal"].toDouble() +
                  val["OthChrg"].toDouble() + val["RndOffAmt"].toDouble() - val["Discount"].toDouble()),
         "ValDtls.TotInvVal");
    return out;
}

} // namespace schema11
