/*
 * Takes the characters found by refused() out of an invoice's texts in place and gathers a finding
 * for each text it changes. StripRefusedCharacters walks the seller, the buyer if there is one,
 * then the items, handing every field with its label to one Stripper, whose list it returns.
 * UnitCodeOf uses the same test on a single unit before looking it up.
 */
#include "EInvoiceTexts.h"

#include <algorithm>

namespace einvoice {

namespace {

bool refused(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\\'); }

class Stripper {
public:
    std::vector<Finding> out;

    void text(const QString& label, QString& v)
    {
        if (std::none_of(v.cbegin(), v.cend(), refused))
            return;
        // Copied before the removal, since the finding quotes both forms.
        const QString stored = v;
        v.removeIf(refused);
        out.push_back({{}, label + " may not hold a double quote or a backslash: " + stored + " is written as " + v});
    }
    // An optional text left blank is absent, as an empty one is.
    void text(const QString& label, OptText& v)
    {
        if (!v)
            return;
        text(label, *v);
        // A text of nothing but a quote is empty by now: its finding stays, the text itself is
        // dropped.
        if (v->trimmed().isEmpty())
            v.reset();
    }
};

void party(Stripper& s, const QString& who, PartyDtls& p)
{
    const QString w = who + QLatin1Char(' ');
    s.text(w + "GST No.", p.gstin);
    s.text(w + "Legal Name", p.lglNm);
    s.text(w + "Trade Name", p.trdNm);
    s.text(w + "Address-1", p.addr1);
    s.text(w + "Address-2", p.addr2);
    s.text(w + "Location", p.loc);
    s.text(w + "State Code", p.stcd);
    s.text(w + "Phone No", p.ph);
    s.text(w + "E-mail", p.em);
}

} // namespace

std::vector<Finding> StripRefusedCharacters(Document& d)
{
    Stripper s;
    party(s, QStringLiteral("Seller"), d.seller);
    if (d.buyer) {
        party(s, QStringLiteral("Buyer"), *d.buyer);
        s.text(QStringLiteral("Buyer Place of Supply"), d.buyer->pos);
    }
    for (size_t i = 0; i < d.items.size(); ++i) {
        Item& it = d.items[i];
        const QString l = "Item " + QString::number(i + 1) + QLatin1Char(' ');
        s.text(l + "Description", it.prdDesc);
        s.text(l + "HSN Code", it.hsnCd);
        s.text(l + "Unit", it.unit);
    }
    return std::move(s.out);
}

QString UnitCodeOf(const QString& unit)
{
    QString code = unit;
    // Quotes go before the trim, so that blanks inside them become outer blanks: a quoted " ton "
    // still gives TON.
    code.removeIf(refused);
    code = code.trimmed().toUpper();
    return IsUnitCode(code) ? code : QString();
}

} // namespace einvoice
