/*
 * Turns finished documents into the bytes of the JSON file, without checking or computing any
 * figure. InvoiceFileJson calls InvoiceObjectJson for each document in order, and that gathers the
 * invoice in a Lines buffer of its own, so no state is shared between invoices. Values become
 * ready JSON first, through JsonString, JsonNumber or JsonAmount; the pair functions set them
 * beside their keys in file order; Lines then adds indents, commas and CR LF. Since Lines copies a
 * value as it stands, a raw text put into a Pair without escaping would break the file.
 */
#include "EInvoiceJson.h"

#include <utility>

namespace einvoice {

namespace {

constexpr int kNested = 15; // keys of the nested objects, the invoice's closing line
constexpr int kList = 25;   // the "ItemList" line
constexpr int kItem = 30;   // every line of an item

void appendHex4(QByteArray& out, char16_t u)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(u >> shift) & 0xF];
}

// A JSON value already written out, or one of the lines a key opens.
using Value = QByteArray;
using Pair = std::pair<const char*, Value>;

Value text(const QString& s) { return JsonString(s); }
// Only nullopt becomes the bare word null; a present but empty text is still written as "".
Value optText(const OptText& s) { return s ? JsonString(*s) : QByteArray("null"); }
Value number(const Decimal& v) { return JsonNumber(v); }
Value amount(const Decimal& v) { return JsonAmount(v); }

// Collects the lines of one invoice object; keys and nested both write through line, so the indent
// and the CR LF are set in one place.
class Lines {
public:
    void line(int indent, const QByteArray& body)
    {
        m_out += QByteArray(indent, ' ');
        m_out += body;
        m_out += "\r\n";
    }
    // Key lines of one object: a comma after every key but the last.
    void keys(int indent, const std::vector<Pair>& pairs)
    {
        // The comma test adds 1 to i instead of subtracting 1 from the size, which would wrap
        // round for an empty list. No pairs means no lines, as for a missing buyer.
        for (size_t i = 0; i < pairs.size(); ++i) {
            QByteArray body = QByteArray("\"") + pairs[i].first + "\":" + pairs[i].second;
            if (i + 1 < pairs.size())
                body += ',';
            line(indent, body);
        }
    }
    // A nested object of the invoice: its key line opens it, the unindented
    // "}," closes it (every nested object is followed by another key).
    void nested(const char* key, const std::vector<Pair>& pairs)
    {
        line(0, QByteArray("\"") + key + "\":{");
        keys(kNested, pairs);
        line(0, "},");
    }
    // Moves the buffer out, so it has to be the last call on the object.
    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
};

// The order here is the order in the file, and buyerPairs counts on the first three keys being
// Gstin, LglNm and TrdNm.
std::vector<Pair> partyPairs(const PartyDtls& p)
{
    return {{"Gstin", text(p.gstin)}, {"LglNm", text(p.lglNm)}, {"TrdNm", optText(p.trdNm)},
            {"Addr1", text(p.addr1)}, {"Addr2", optText(p.addr2)}, {"Loc", text(p.loc)},
            {"Pin", number(p.pin)},   {"Stcd", text(p.stcd)},      {"Ph", optText(p.ph)},
            {"Em", optText(p.em)}};
}

std::vector<Pair> buyerPairs(const std::optional<BuyerDtls>& b)
{
    // An empty list leaves just the opening and closing lines of "BuyerDtls", an empty object
    // instead of null.
    if (!b)
        return {};
    std::vector<Pair> pairs = partyPairs(*b);
    // Position 3 is right behind TrdNm and before Addr1; a key added or moved among the first
    // three of partyPairs must change this number too.
    pairs.insert(pairs.begin() + 3, {"Pos", text(b->pos)});
    return pairs;
}

// The choice of amount or number fixes the look of each figure: 1234.5 is written 1234.50 as
// AssVal but 1234.5 as CesVal.
std::vector<Pair> valPairs(const ValDtls& v)
{
    return {{"AssVal", amount(v.assVal)},       {"IgstVal", amount(v.igstVal)},   {"CgstVal", amount(v.cgstVal)},
            {"SgstVal", amount(v.sgstVal)},     {"CesVal", number(v.cesVal)},     {"StCesVal", number(v.stCesVal)},
            {"Discount", number(v.discount)},   {"OthChrg", number(v.othChrg)},   {"RndOffAmt", amount(v.rndOffAmt)},
            {"TotInvVal", number(v.totInvVal)}};
}

// Item figures all go through number, so none is padded or rounded here: 100 stays 100 and a unit
// price keeps all its decimals.
std::vector<Pair> itemPairs(const Item& it)
{
    return {{"SlNo", text(it.slNo)},
            {"PrdDesc", text(it.prdDesc)},
            {"IsServc", text(it.isServc)},
            {"HsnCd", text(it.hsnCd)},
            {"Qty", number(it.qty)},
            {"Unit", text(it.unit)},
            {"UnitPrice", number(it.unitPrice)},
            {"TotAmt", number(it.totAmt)},
            {"Discount", number(it.discount)},
            {"PreTaxVal", number(it.preTaxVal)},
            {"AssAmt", number(it.assAmt)},
            {"GstRt", number(it.gstRt)},
            {"IgstAmt", number(it.igstAmt)},
            {"CgstAmt", number(it.cgstAmt)},
            {"SgstAmt", number(it.sgstAmt)},
            {"CesRt", number(it.cesRt)},
            {"CesAmt", number(it.cesAmt)},
            {"CesNonAdvlAmt", number(it.cesNonAdvlAmt)},
            {"StateCesRt", number(it.stateCesRt)},
            {"StateCesAmt", number(it.stateCesAmt)},
            {"StateCesNonAdvlAmt", number(it.stateCesNonAdvlAmt)},
            {"OthChrg", number(it.othChrg)},
            {"TotItemVal", number(it.totItemVal)}};
}

} // namespace

QByteArray JsonString(const QString& s)
{
    QByteArray out;
    out.reserve(s.size() + 2);
    out += '"';
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        // The escaped cases use continue to go on with the next character, so the range tests
        // below see only what has no short escape.
        switch (c) {
        case u'"': out += "\\\""; continue;
        case u'\\': out += "\\\\"; continue;
        case u'\b': out += "\\b"; continue;
        case u'\f': out += "\\f"; continue;
        case u'\n': out += "\\n"; continue;
        case u'\r': out += "\\r"; continue;
        case u'\t': out += "\\t"; continue;
        default: break;
        }
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
            appendHex4(out, c);
            appendHex4(out, s.at(++i).unicode());
        } else if (QChar::isSurrogate(c)) {
            appendHex4(out, 0xFFFD);
        } else {
            appendHex4(out, c);
        }
    }
    out += '"';
    return out;
}

QByteArray JsonNumber(const Decimal& v) { return v.toString().toLatin1(); }

QByteArray JsonAmount(const Decimal& v) { return v.toString(2).toLatin1(); }

QByteArray InvoiceObjectJson(const Document& d, bool followed)
{
    Lines out;
    out.line(0, "{");
    out.line(0, "\"Version\":" + text(d.version) + ",");
    out.nested("TranDtls", {{"TaxSch", text(d.tran.taxSch)},
                            {"SupTyp", text(d.tran.supTyp)},
                            {"IgstOnIntra", text(d.tran.igstOnIntra)},
                            {"RegRev", optText(d.tran.regRev)},
                            {"EcmGstin", optText(d.tran.ecmGstin)}});
    // MM must be upper case, since Qt reads mm as minutes. An invalid date is written as an empty
    // text, so the key is there in every invoice.
    out.nested("DocDtls", {{"Typ", text(d.doc.typ)},
                           {"No", text(d.doc.no)},
                           {"Dt", text(d.doc.dt.isValid() ? d.doc.dt.toString(QStringLiteral("dd/MM/yyyy"))
                                                          : QString())}});
    out.nested("SellerDtls", partyPairs(d.seller));
    out.nested("BuyerDtls", buyerPairs(d.buyer));
    out.nested("ValDtls", valPairs(d.val));
    if (d.items.empty()) {
        out.line(kList, "\"ItemList\":[");
    } else {
        out.line(kList, "\"ItemList\":[{");
        // The first item's brace already stands on the "ItemList" line, so only later items open
        // their own. Two items give [{, keys, "},", then {, keys, "}".
        for (size_t i = 0; i < d.items.size(); ++i) {
            if (i > 0)
                out.line(kItem, "{");
            out.keys(kItem, itemPairs(d.items[i]));
            out.line(kItem, i + 1 < d.items.size() ? "}," : "}");
        }
    }
    out.line(kItem, "]");
    out.line(kNested, followed ? "}," : "}");
    return out.take();
}

QByteArray InvoiceFileJson(const std::vector<Document>& docs)
{
    QByteArray out = "[\r\n";
    // The flag is false for the last document only, which keeps a trailing comma out of the array.
    // No documents give "[" and "]" on two lines, still valid JSON.
    for (size_t i = 0; i < docs.size(); ++i)
        out += InvoiceObjectJson(docs[i], i + 1 < docs.size());
    out += "]\r\n";
    return out;
}

} // namespace einvoice
