/*
 * Keeps a report's period, print options, printer and heading fonts in its row of tbReportDate.
 * Most writes first go through ensure, which adds a missing row with the values of the window that
 * asks, and then update the columns they own; the print options need the row to be there already.
 * The store's methods share one connection and one error text, which load clears so that an empty
 * text after no result means no row. The free functions at the end wrap the store for windows,
 * passing results between threads or delayed jobs through shared pointers.
 */
#include "ReportSettings.h"

#include "core/Upgrades.h"
#include "core/LoginState.h"
#include "core/routines/Dates.h"
#include "platform/Connection.h"
#include "platform/RowWriter.h"
#include "platform/SettingWrites.h"
#include "platform/Ui.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace report_output {

namespace {

// The order must match HeadingPart, because the same index picks the column prefix here and the
// entry in ReportSettings::heading. Part 3 with "Size" gives TitleSize, for example.
const char* const kPartNames[kHeadingParts] = {"Company", "Address", "Year", "Title", "Parameter"};

QString col(int part, const char* suffix)
{
    return QLatin1String(kPartNames[part]) + QLatin1String(suffix);
}

// The Null still carries the text type, so the value is bound as a Null string and not as an
// untyped one.
QVariant nullIfEmpty(const QString& s)
{
    return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

QVariant nullIfInvalid(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

// Null counts as off, and any number other than 0 as on.
bool flag(const QVariant& v)
{
    return !v.isNull() && v.toInt() != 0;
}

// The fifteen style flags, each false, with CompanyBold as given.
void styleFlags(RowValues& row, bool companyBold)
{
    for (int p = 0; p < kHeadingParts; ++p)
        for (const char* s : {"Bold", "Italic", "Underline"})
            row.add(col(p, s), (p == 0 && qstrcmp(s, "Bold") == 0 && companyBold) ? 1 : 0);
}

} // namespace

// A name of blanks alone falls back as an empty one does; any other name is returned as stored,
// untrimmed.
QString HeadingFont::effectiveFont() const
{
    return font.trimmed().isEmpty() ? QStringLiteral("Tahoma") : font;
}

// A stored size of 12 wins over a dialog size of 10; a stored 0 gives 10, and 0 for both gives 8.
double HeadingFont::effectiveSize(double dialogSize) const
{
    if (size > 0)
        return size;
    return dialogSize > 0 ? dialogSize : 8;
}

// Returns false so that a caller can record the failure and leave in one statement. It must be
// called before another statement runs on the connection, since it takes the connection's latest
// error text.
bool ReportSettingsStore::fail(const QString& what)
{
    m_error = what + QStringLiteral(": ") + m_cn.errorText();
    return false;
}

// Clearing the error first is what lets readPeriod and keptSettingsRead tell a report without a
// row from a failed read, both of which come back as nullopt.
std::optional<ReportSettings> ReportSettingsStore::load(const QString& report)
{
    m_error.clear();
    bool ok = false;
    QSqlQuery q = m_cn.query(QStringLiteral("SELECT * FROM tbReportDate WHERE ") + m_cn.dialect().ciEquals(QStringLiteral("Report"))
                                 + QLatin1Char(' ') + m_cn.dialect().limit(1),
                             {report}, &ok);
    if (!ok) {
        fail(QStringLiteral("The report settings could not be read"));
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    // The record finds fields by name whatever their case, and a name it lacks gives an invalid
    // value that converts to 0, an empty text or false.
    auto v = [&](const QString& name) { return r.value(name); };
    ReportSettings s;
    s.report = v(QStringLiteral("Report")).toString();
    s.fromDate = DateFromDb(v(QStringLiteral("FromDate")));
    s.toDate = DateFromDb(v(QStringLiteral("ToDate")));
    PrintOptions& p = s.print;
    p.printer = v(QStringLiteral("Printer")).toInt();
    if (r.contains(QStringLiteral("PrinterName"))) // a table of an older version has none
        p.printerName = v(QStringLiteral("PrinterName")).toString().trimmed();
    p.paperSize = v(QStringLiteral("PaperSize")).toInt();
    p.orien = v(QStringLiteral("orien")).toString();
    // Null becomes an empty text and not "0", so an unset size stays apart from a number. A stored
    // 8.0 reads as "8" and 8.5 as "8.5".
    const QVariant fs = v(QStringLiteral("FontSize"));
    p.fontSize = fs.isNull() ? QString() : QString::number(fs.toDouble());
    p.draft = flag(v(QStringLiteral("Draft")));
    p.companyAddress = flag(v(QStringLiteral("companyaddress")));
    p.coNameSecondPage = flag(v(QStringLiteral("conamesecondpage")));
    p.printDate = flag(v(QStringLiteral("printdate")));
    p.pwidth = v(QStringLiteral("pwidth")).toInt();
    p.rowSaperate = flag(v(QStringLiteral("rowsaperate")));
    p.colSaperate = flag(v(QStringLiteral("colsaperate")));
    p.lMargin = v(QStringLiteral("LMargin")).toString();
    p.fontName = v(QStringLiteral("FontName")).toString();
    s.reportDate = v(QStringLiteral("reportdate")).toDateTime();
    s.coCode = v(QStringLiteral("CoCode")).toInt();
    s.yearId = v(QStringLiteral("YearId")).toInt();
    // A Null size turns into 0 here, which effectiveSize takes as leave to use the dialog's size.
    for (int i = 0; i < kHeadingParts; ++i) {
        HeadingFont& f = s.heading[size_t(i)];
        f.font = v(col(i, "Font")).toString();
        f.size = v(col(i, "Size")).toDouble();
        f.bold = flag(v(col(i, "Bold")));
        f.italic = flag(v(col(i, "Italic")));
        f.underline = flag(v(col(i, "Underline")));
    }
    return s;
}

// A failed count also returns false, so a false result means "no row" only when ok is true.
bool ReportSettingsStore::exists(const QString& report, bool* ok)
{
    const QVariant n = m_cn.scalar(QStringLiteral("SELECT COUNT(*) FROM tbReportDate WHERE ")
                                       + m_cn.dialect().ciEquals(QStringLiteral("Report")),
                                   {report}, ok);
    return n.toInt() > 0;
}

// Columns that a creator does not name are left out of the insert and get whatever the table gives
// them. The caller must have found the row missing, as nothing is checked here.
bool ReportSettingsStore::insertRow(const QString& report, SettingsCreator creator, const CreationValues& v)
{
    RowValues row{{QStringLiteral("Report"), report}};
    auto add = [&](const char* name, const QVariant& value) { row.add(QLatin1String(name), value); };
    switch (creator) {
    case SettingsCreator::ReportWindow:
        add("FromDate", nullIfInvalid(v.fromDate));
        add("ToDate", nullIfInvalid(v.toDate));
        for (const char* f : {"Draft", "companyaddress", "conamesecondpage", "printdate", "rowsaperate", "colsaperate"})
            add(f, 0);
        // Without headingSizes the two columns stay out of the statement altogether, instead of
        // being written as 0.
        if (v.headingSizes) {
            add("CompanySize", 0);
            add("TitleSize", 0);
        }
        styleFlags(row, false);
        break;
    case SettingsCreator::PrintDialog:
        add("Printer", 0);
        add("PaperSize", 0);
        add("FontSize", 8);
        add("Draft", 1);
        add("companyaddress", 1);
        add("conamesecondpage", 1);
        add("reportdate", QDateTime::currentDateTime());
        // The creation moment stands in the flag as "on".
        add("printdate", 1);
        add("pwidth", 80);
        add("rowsaperate", v.print.rowSaperate ? 1 : 0);
        add("colsaperate", v.print.colSaperate ? 1 : 0);
        add("LMargin", nullIfEmpty(v.print.lMargin));
        add("FontName", nullIfEmpty(v.print.fontName));
        add("CoCode", v.coCode);
        add("YearId", v.yearId);
        // Sets CompanyBold to 1 and the other fourteen style flags to 0.
        styleFlags(row, true);
        break;
    // The fonts are not needed here, because saveHeadingFonts updates the row with all five
    // straight after ensure.
    case SettingsCreator::HeadingFontWindow:
        add("CoCode", v.coCode);
        break;
    }
    return RowWriter(m_cn, QStringLiteral("tbReportDate")).insert(row).ok;
}

// Looks for the row, inserts it, and looks again if the insert fails. When the second look finds a
// row, created stays false, so savePeriod knows that its own dates are not in it yet and still
// updates.
bool ReportSettingsStore::ensure(const QString& report, SettingsCreator creator, const CreationValues& values,
                                 bool* created)
{
    m_error.clear();
    if (created)
        *created = false;
    bool ok = false;
    if (exists(report, &ok))
        return true;
    // A count that failed says nothing about the row, so no insert is tried on the strength of it.
    if (!ok)
        return fail(QStringLiteral("The report settings could not be read"));
    if (insertRow(report, creator, values)) {
        if (created)
            *created = true;
        return true;
    }
    // Another station may have added the row in the meantime.
    const QString insertError = m_cn.errorText();
    // The insert's message was copied beforehand because this query may replace the connection's
    // error text, and the insert's failure is the one to report.
    if (exists(report, &ok))
        return true;
    m_error = QStringLiteral("The report settings could not be saved: ") + insertError;
    return false;
}

// Makes sure of the row and then reads it back, so the result is what the table holds, even if
// another station created the row with other dates.
std::optional<ReportSettingsStore::Period> ReportSettingsStore::loadPeriod(const QString& report, const QDate& yearFrom,
                                                                          const QDate& yearTo, bool headingSizes)
{
    CreationValues v;
    v.fromDate = yearFrom;
    v.toDate = yearTo;
    v.headingSizes = headingSizes;
    if (!ensure(report, SettingsCreator::ReportWindow, v))
        return std::nullopt;
    std::optional<ReportSettings> row = load(report);
    if (!row)
        return std::nullopt;
    // FromDate alone decides. A row with no FromDate but a ToDate has both replaced by the year's
    // dates, while a row with a FromDate and no ToDate is returned as it is, with an invalid end.
    if (!row->fromDate.isValid()) {
        if (!m_cn.exec(QStringLiteral("UPDATE tbReportDate SET FromDate = ?, ToDate = ? WHERE ")
                           + m_cn.dialect().ciEquals(QStringLiteral("Report")),
                       {nullIfInvalid(yearFrom), nullIfInvalid(yearTo), report})) {
            fail(QStringLiteral("The report period could not be saved"));
            return std::nullopt;
        }
        return Period{yearFrom, yearTo};
    }
    return Period{row->fromDate, row->toDate};
}

std::optional<ReportSettingsStore::Period> ReportSettingsStore::readPeriod(const QString& report)
{
    const std::optional<ReportSettings> row = load(report);
    // An empty error means that the read worked and found no row, which is answered with two
    // invalid dates; a failed read gives nullopt.
    if (!row)
        return m_error.isEmpty() ? std::optional<Period>(Period{}) : std::nullopt;
    return Period{row->fromDate, row->toDate};
}

bool ReportSettingsStore::savePeriod(const QString& report, const QDate& from, const QDate& to)
{
    CreationValues v;
    v.fromDate = from;
    v.toDate = to;
    bool created = false;
    if (!ensure(report, SettingsCreator::ReportWindow, v, &created))
        return false;
    // A row added by this call was inserted with these very dates, so the update would write them
    // a second time.
    if (created)
        return true;
    if (!m_cn.exec(QStringLiteral("UPDATE tbReportDate SET FromDate = ?, ToDate = ? WHERE ")
                       + m_cn.dialect().ciEquals(QStringLiteral("Report")),
                   {nullIfInvalid(from), nullIfInvalid(to), report}))
        return fail(QStringLiteral("The report period could not be saved"));
    return true;
}

// Asked before each write of the printer's name, so that the statement does not name a column the
// table lacks. What a failure means is left to the caller: savePrintOptions goes on without the
// name, savePrinter stops.
bool ReportSettingsStore::ensurePrinterNameColumn()
{
    if (AddColumnIfMissing(m_cn, {"tbReportDate", "PrinterName", ColType::Text, 200, QVariant()}))
        return true;
    return fail(QStringLiteral("The printer could not be kept"));
}

bool ReportSettingsStore::savePrintOptions(const QString& report, const PrintOptions& o)
{
    // Without the printer's column (a database made before it, which this
    // server login may not give it) the other options are kept.
    const bool named = ensurePrinterNameColumn();
    // Drops the message that a failed column step left behind, since the save goes on and may well
    // succeed.
    m_error.clear();
    // A blank size is stored as Null, which load turns back into an empty text. Text that is not a
    // number becomes 0.
    const QVariant fontSize = o.fontSize.trimmed().isEmpty() ? QVariant(QMetaType::fromType<double>())
                                                             : QVariant(o.fontSize.trimmed().toDouble());
    // The values are bound by position, so their order must follow the placeholders in the
    // statement below. The printer's name and its "PrinterName = ?" are both governed by named:
    // with it there are sixteen values, without it fifteen, the report key last in either case. A
    // new option needs its place in both lists.
    QVariantList values{o.printer};
    if (named)
        values << nullIfEmpty(o.printerName);
    values << o.paperSize << nullIfEmpty(o.orien) << fontSize << int(o.draft) << int(o.companyAddress)
           << int(o.coNameSecondPage) << QDateTime::currentDateTime() << int(o.printDate) << o.pwidth
           << int(o.rowSaperate) << int(o.colSaperate) << nullIfEmpty(o.lMargin) << nullIfEmpty(o.fontName) << report;
    const bool ok =
        m_cn.exec(QStringLiteral("UPDATE tbReportDate SET Printer = ?, %1PaperSize = ?, orien = ?, FontSize = ?, "
                                 "Draft = ?, companyaddress = ?, conamesecondpage = ?, reportdate = ?, printdate = ?, "
                                 "pwidth = ?, rowsaperate = ?, colsaperate = ?, LMargin = ?, FontName = ? WHERE ")
                          .arg(named ? QStringLiteral("PrinterName = ?, ") : QString())
                      + m_cn.dialect().ciEquals(QStringLiteral("Report")),
                  values);
    if (!ok)
        return fail(QStringLiteral("The print options could not be saved"));
    // An update that matches no row is still a successful statement, so the row count is what
    // shows that the report has no row.
    if (m_cn.rowsAffected() == 0) {
        m_error = QStringLiteral("There is no settings row for the report ") + report + QLatin1Char('.');
        return false;
    }
    return true;
}

bool ReportSettingsStore::savePrinter(const QString& report, const QString& printerName, const QDate& yearFrom,
                                      const QDate& yearTo)
{
    m_error.clear();
    CreationValues v;
    v.fromDate = yearFrom;
    v.toDate = yearTo;
    // The column comes first because the update below names it, and here its absence ends the
    // save, as there is nothing else to keep. The period passed in matters only if ensure has to
    // create the row; an existing one keeps its own dates.
    if (!ensurePrinterNameColumn() || !ensure(report, SettingsCreator::ReportWindow, v))
        return false;
    if (!m_cn.exec(QStringLiteral("UPDATE tbReportDate SET PrinterName = ? WHERE ")
                       + m_cn.dialect().ciEquals(QStringLiteral("Report")),
                   {nullIfEmpty(printerName), report}))
        return fail(QStringLiteral("The printer could not be kept"));
    return true;
}

// Every part's font, size and styles are written on each save, so the array must hold the full set
// and not just the changed parts. An empty font name goes in as Null, and a size of 0 stays 0;
// both mean the fallbacks of HeadingFont.
bool ReportSettingsStore::saveHeadingFonts(const QString& report, int coCode,
                                           const std::array<HeadingFont, kHeadingParts>& fonts)
{
    CreationValues v;
    v.coCode = coCode;
    if (!ensure(report, SettingsCreator::HeadingFontWindow, v))
        return false;
    RowValues row{{QStringLiteral("CoCode"), coCode}};
    for (int p = 0; p < kHeadingParts; ++p) {
        const HeadingFont& f = fonts[size_t(p)];
        row.add(col(p, "Font"), nullIfEmpty(f.font))
            .add(col(p, "Size"), f.size)
            .add(col(p, "Bold"), int(f.bold))
            .add(col(p, "Italic"), int(f.italic))
            .add(col(p, "Underline"), int(f.underline));
    }
    if (!RowWriter(m_cn, QStringLiteral("tbReportDate"))
             .update(row, m_cn.dialect().ciEquals(QStringLiteral("Report")), {report}))
        return fail(QStringLiteral("The heading fonts could not be saved"));
    return true;
}

bool savePeriodAsWindowCloses(Connection& cn, const QString& report, const QDate& from, const QDate& to, QString* error)
{
    // Held by a shared pointer since a write put off runs after this function has returned. The
    // job also makes its own store on the connection it is given, so nothing in it refers to this
    // call's variables.
    auto why = std::make_shared<QString>();
    const bool saved = platform::writeSetting(cn, [report, from, to, why](Connection& c) {
        ReportSettingsStore store(c);
        if (store.savePeriod(report, from, to))
            return true;
        *why = store.error();
        return false;
    });
    if (!saved && error)
        *error = *why;
    return saved;
}

// The two functions returned run one after the other: the first reads and fills kept, the second
// passes it to shown. Sharing kept between them carries the period from the reading connection to
// the window. A failed read leaves kept untouched and returns false.
entry::BoxFeed::Read keptPeriodRead(const QString& report,
                                    std::function<void(const ReportSettingsStore::Period& kept)> shown)
{
    auto kept = std::make_shared<ReportSettingsStore::Period>();
    return {[report, kept](Connection& cn) {
                const auto period = ReportSettingsStore(cn).readPeriod(report);
                if (period)
                    *kept = *period;
                return period.has_value();
            },
            [kept, shown = std::move(shown)] { shown(*kept); }};
}

entry::BoxFeed::Read keptSettingsRead(const QString& report,
                                      std::function<void(const std::optional<ReportSettings>& row)> shown)
{
    auto kept = std::make_shared<std::optional<ReportSettings>>();
    return {[report, kept](Connection& cn) {
                ReportSettingsStore store(cn);
                *kept = store.load(report);
                // A report without a row is a successful read with an empty result; only an error
                // text makes it a failure.
                return kept->has_value() || store.error().isEmpty();
            },
            [kept, shown = std::move(shown)] { shown(*kept); }};
}

void keepYearAsPeriod(const QString& report, const QDate& yearFrom, const QDate& yearTo, bool headingSizes)
{
    auto why = std::make_shared<QString>();
    // The period that loadPeriod returns is dropped, as only its writing is wanted. It looks at
    // the row afresh, so a period that was stored since the window's read is left alone and not
    // overwritten with the year.
    if (!platform::writeSetting(CnYear(), [report, yearFrom, yearTo, headingSizes, why](Connection& c) {
            ReportSettingsStore store(c);
            if (store.loadPeriod(report, yearFrom, yearTo, headingSizes))
                return true;
            *why = store.error();
            return false;
        }))
        Ui::MsgBox(*why, Ui::Icon::Critical);
}

void readPeriodAsWindowOpens(entry::BoxFeed& boxes, const QString& report, const QDate& yearFrom, const QDate& yearTo,
                             std::function<void(const QDate& from, const QDate& to)> shown, bool headingSizes)
{
    // The callback runs after this function has returned, so it holds copies of the report key and
    // the dates.
    boxes.start(CnYear(), {},
                {keptPeriodRead(report, [report, yearFrom, yearTo, headingSizes,
                                         shown = std::move(shown)](const ReportSettingsStore::Period& kept) {
                    // Only the start date is tested, as in loadPeriod, so a kept period with no
                    // end date is still shown as kept. Otherwise the window gets the year's dates
                    // before the write is asked for, and so does not depend on its success.
                    if (kept.from.isValid()) {
                        shown(kept.from, kept.to);
                        return;
                    }
                    // The row (or its period) made now, as the first opening made it.
                    shown(yearFrom, yearTo);
                    keepYearAsPeriod(report, yearFrom, yearTo, headingSizes);
                })});
}

} // namespace report_output
