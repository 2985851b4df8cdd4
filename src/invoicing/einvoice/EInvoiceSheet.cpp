#include "EInvoiceSheet.h"

#include "EInvoiceBills.h"
#include "OlderBillSource.h"
#include "core/routines/Numbers.h"
#include "platform/PrivateFiles.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace einvoice {

namespace sheetcells {

// The value forms of the sheet: a text as it stands, in upper case, a figure
// with two decimals, a figure taken to whole rupees (halves to the even
// rupee) then shown with two decimals, and a number.
class RowBuilder {
public:
    void text(int col, const QString& t)
    {
        if (!t.isEmpty())
            m_row.push_back({col, t, std::nullopt});
    }
    void upper(int col, const QString& t) { text(col, t.toUpper()); }
    void twoDec(int col, const Decimal& d) { text(col, Format(d, u"######0.00")); }
    void whole(int col, const Decimal& d) { twoDec(col, d.round(0, RoundMode::HalfEven)); }
    void number(int col, const Decimal& d) { m_row.push_back({col, QString(), d.toDouble()}); }
    SheetRow take() { return std::move(m_row); }

private:
    SheetRow m_row;
};

// The columns a bill's row and its item rows share: kind of supply and
// document, number and date, and the party twice (the buyer and where the
// goods go).
void billCells(RowBuilder& r, const BillSource& b)
{
    r.text(1, QStringLiteral("B2B"));
    r.text(4, QStringLiteral("No"));
    r.text(5, QStringLiteral("Tax Invoice"));
    // The document number as a figure, as the offline sheet takes it
    // (00012/24-25 gives 12, which the result import rebuilds); a number
    // that does not begin with a digit would give 0 and name no bill, so it
    // goes in as it stands.
    if (!b.invoiceNo.isEmpty() && b.invoiceNo.front().isDigit())
        r.number(6, NumericValue(b.invoiceNo));
    else
        r.text(6, b.invoiceNo);
    r.text(7, b.date.toString(QStringLiteral("dd/MM/yyyy")));
    const PartySource p = b.party.value_or(PartySource{});
    r.text(8, p.gstin);
    r.upper(9, p.name);
    r.upper(10, p.name);
    r.upper(11, p.stateName);
    r.upper(12, p.add1);
    r.upper(13, p.add2);
    r.upper(14, p.city);
    r.text(15, p.pinCode);
    r.upper(16, p.stateName);
    r.text(17, PhoneDigits(p.phoneNo)); // the digits only, as the e-invoice system takes a phone
    r.text(25, p.gstin);
    r.upper(26, p.name);
    r.upper(28, p.add1);
    r.upper(29, p.add2);
    r.upper(30, p.add1);
    r.text(31, p.pinCode);
    r.upper(32, p.stateName);
}

// The transporter and the vehicle (bills of the older column set; the
// current bills carry none), and the kind of supplier.
void closingCells(RowBuilder& r, const BillSource& b)
{
    r.upper(80, b.transport);
    r.upper(84, b.vehicleNo);
    r.text(85, QStringLiteral("Regular"));
}

// The line's share of a bill figure; none when the bill's line amounts add
// up to nothing.
std::optional<Decimal> share(const Decimal& figure, const Decimal& lineAmount, const Decimal& billLines)
{
    if (billLines.isZero())
        return std::nullopt;
    return figure * lineAmount / billLines;
}

} // namespace sheetcells

SheetRow BillWiseRow(const BillSource& b)
{
    sheetcells::RowBuilder r;
    sheetcells::billCells(r, b);
    r.text(33, QStringLiteral("1"));
    if (!b.groups.empty()) {
        const ItemGroupSource& first = b.groups.front();
        r.text(34, first.name);
        r.text(36, first.hsnCode);
        r.twoDec(38, first.qty);
        r.text(40, first.unit);
        Decimal rates;
        for (const ItemGroupSource& g : b.groups)
            rates += g.rate;
        r.twoDec(41, rates / Decimal(int(b.groups.size())));
    }
    r.twoDec(42, b.totalAmt);
    r.twoDec(45, b.totalAmt);
    if (!b.groups.empty())
        r.twoDec(46, b.groups.front().gstP);
    r.whole(47, b.sgstAmt);
    r.whole(48, b.cgstAmt);
    r.whole(49, b.igstAmt);
    r.twoDec(57, b.billAmt - b.tcsAmt);
    r.twoDec(61, b.taxableAmt);
    r.whole(62, b.sgstAmt);
    r.whole(63, b.cgstAmt);
    r.twoDec(64, b.igstAmt);
    r.twoDec(68, b.tcsAmt);
    r.twoDec(69, b.roundOffAmt);
    r.twoDec(70, b.billAmt);
    sheetcells::closingCells(r, b);
    return r.take();
}

std::vector<SheetRow> ItemWiseRows(const BillSource& b)
{
    std::vector<SheetRow> rows;
    int srNo = 0;
    for (const ItemGroupSource& g : b.groups) {
        sheetcells::RowBuilder r;
        sheetcells::billCells(r, b);
        const Decimal a = g.amount;
        const auto tax = [&a](const Decimal& percent) { return (a * percent / Decimal(100)).round(0, RoundMode::HalfEven); };
        const Decimal sp = g.ownRates ? g.sgstP : b.sgstP, cp = g.ownRates ? g.cgstP : b.cgstP;
        const Decimal ip = g.ownRates ? g.igstP : b.igstP;
        const bool split = sp + cp > Decimal(0);
        const Decimal s = split ? tax(sp) : Decimal();
        const Decimal c = split ? tax(cp) : Decimal();
        const Decimal i = split ? Decimal() : tax(ip);
        r.text(33, QString::number(++srNo));
        r.text(34, g.name);
        r.text(36, g.hsnCode);
        r.twoDec(38, g.qty);
        r.text(40, g.unit);
        r.twoDec(41, g.rate);
        r.twoDec(42, a);
        const auto tcs = sheetcells::share(b.tcsAmt, a, b.totalAmt);
        if (tcs)
            r.twoDec(44, *tcs);
        r.twoDec(45, a);
        r.twoDec(46, g.gstP);
        if (split) {
            r.twoDec(47, s);
            r.twoDec(48, c);
        } else {
            r.twoDec(49, i);
        }
        r.twoDec(57, a + s + c + i);
        r.twoDec(61, a);
        if (split) {
            r.twoDec(62, s);
            r.twoDec(63, c);
        } else {
            r.twoDec(64, i);
        }
        if (tcs)
            r.twoDec(68, *tcs);
        if (const auto roundOff = sheetcells::share(b.roundOffAmt, a, b.totalAmt))
            r.twoDec(69, *roundOff);
        if (const auto amount = sheetcells::share(b.billAmt, a, b.totalAmt))
            r.twoDec(70, *amount);
        sheetcells::closingCells(r, b);
        rows.push_back(r.take());
    }
    return rows;
}

QString SheetFileName(SheetKind kind)
{
    return kind == SheetKind::BillWise ? QStringLiteral("EInvoice.xlsx") : QStringLiteral("EInvoice Item wise.xlsx");
}

bool WriteSheetWorkbook(const QString& path, const std::vector<SheetRow>& rows, QString* error, QString* notes)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Made aside first, so a file it replaces is lost only once the new one
    // is whole.
    QTemporaryDir aside;
    if (!aside.isValid())
        return fail(QStringLiteral("No temporary folder for the workbook: ") + aside.errorString());
    const QString made = aside.filePath(QStringLiteral("sheet.xlsx"));
    {
        xlsx::Workbook book(made);
        for (int n = 1; n < kSheetWritten; ++n)
            book.addSheet();
        xlsx::Sheet sheet = book.addSheet();
        int row = kFirstSheetRow - 1;
        for (const SheetRow& cells : rows) {
            for (const SheetCell& c : cells) {
                if (c.number)
                    sheet.number(row, c.col - 1, *c.number);
                else
                    sheet.text(row, c.col - 1, c.text);
            }
            ++row;
        }
        sheet.activate();
        QString why;
        if (!book.close(&why, notes))
            return fail("The workbook could not be written: " + why);
    }
    QFile in(made);
    if (!in.open(QIODevice::ReadOnly))
        return fail("The workbook could not be read back: " + in.errorString());
    const QByteArray bytes = in.readAll();
    PrivateSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail("The file " + QDir::toNativeSeparators(path) + " could not be written: " + out.errorString());
    return true;
}

SheetOutcome ExportSheet(Connection& cn, const QString& yearCode, const QStringList& invoiceNos, SheetKind kind,
                         const QString& path, const BillsProgress& progress)
{
    SheetOutcome o;
    std::vector<SheetRow> rows;
    for (int i = 0; i < invoiceNos.size(); ++i) {
        if (progress && !progress(i, int(invoiceNos.size()))) {
            o.stopped = true;
            return o;
        }
        const QString& no = invoiceNos.at(i);
        QString why;
        // A bill of the older column set by its number; else the bill of
        // the current set.
        std::optional<BillSource> bill = ReadOlderBill(cn, no, &why);
        if (!bill && why.isEmpty())
            bill = ReadBill(cn, yearCode, no, &why);
        if (!why.isEmpty()) {
            o.error = "The bill " + no + " could not be read: " + why + "\nNothing was written.";
            return o;
        }
        if (!bill) {
            o.leftOut << no;
            continue;
        }
        if (kind == SheetKind::BillWise) {
            rows.push_back(BillWiseRow(*bill));
        } else {
            for (SheetRow& r : ItemWiseRows(*bill))
                rows.push_back(std::move(r));
        }
    }
    if (!WriteSheetWorkbook(path, rows, &o.error, &o.notes))
        return o;
    o.rows = int(rows.size());
    return o;
}

QString SheetMessage(const SheetOutcome& o)
{
    if (!o.error.isEmpty())
        return o.error;
    QString text = QStringLiteral("Done Successfully.\n%1 row(s) written.").arg(o.rows);
    if (!o.leftOut.isEmpty())
        text += QStringLiteral("\n%1 ticked bill(s) are no longer among the bills and were left out: %2")
                    .arg(o.leftOut.size())
                    .arg(o.leftOut.join(QStringLiteral(", ")));
    return xlsx::withNotes(text, o.notes);
}

} // namespace einvoice
