#pragma once
// The settings row of one report in tbReportDate (year database), found by
// the report key, the report window's own name: the last period, the print
// options and the fonts of the five heading lines. The report window, the
// grid report print dialog and the heading font window each create the row
// with their own values when it is missing; a row is never deleted here.
#include "core/entry/BoxFeed.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class Connection;

namespace report_output {

// The five heading lines of a printed report page.
enum class HeadingPart { Company, Address, Year, Title, Parameter };
constexpr int kHeadingParts = 5;

struct HeadingFont {
    QString font;    // empty (Null): "Tahoma"
    double size = 0; // Null or not above 0: the dialog's size
    bool bold = false;
    bool italic = false;
    bool underline = false;

    QString effectiveFont() const;
    // The size to draw with: this size when above 0, else the dialog's size
    // when above 0, else 8.
    double effectiveSize(double dialogSize) const;
};

// What the grid report print dialog keeps on its save.
struct PrintOptions {
    int printer = 0;   // position in the printer list (kept for older versions; printerName decides)
    QString printerName; // the printer chosen, by its name (PrinterName); empty: none kept
    int paperSize = 0; // position in the paper list, not the paper code
    QString orien;     // "L" landscape, "P" portrait
    QString fontSize = QStringLiteral("8");
    bool draft = true;
    bool companyAddress = true;
    bool coNameSecondPage = true;
    bool printDate = false;
    int pwidth = 80;   // draft page width, 80 or 132
    bool rowSaperate = false;
    bool colSaperate = false;
    QString lMargin;   // inches, as typed
    QString fontName;
};

struct ReportSettings {
    QString report;
    QDate fromDate, toDate; // invalid: Null
    PrintOptions print;
    QDateTime reportDate;   // last save of the print options
    int coCode = 0;
    int yearId = 0;
    std::array<HeadingFont, kHeadingParts> heading;

    const HeadingFont& font(HeadingPart p) const { return heading[size_t(p)]; }
    HeadingFont& font(HeadingPart p) { return heading[size_t(p)]; }
    // Portrait unless the row says "L".
    bool landscape() const { return print.orien.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0; }
};

// Who first creates a missing row, and so with which values.
enum class SettingsCreator {
    ReportWindow,      // the report-period routines: the period, every option and style false
    PrintDialog,       // the print dialog: draft, address and second-page name on, no period
    HeadingFontWindow, // the heading font window: its fonts, nothing else
};

// Values a creator puts into a new row.
struct CreationValues {
    QDate fromDate, toDate;    // ReportWindow
    bool headingSizes = true;  // ReportWindow: TitleSize and CompanySize 0 (else left empty)
    PrintOptions print{};      // PrintDialog: the boxes' states (row and column rules, margin, font)
    int coCode = 0;            // PrintDialog, HeadingFontWindow
    int yearId = 0;            // PrintDialog
};

class ReportSettingsStore {
public:
    explicit ReportSettingsStore(Connection& cn) : m_cn(cn) {}

    // The first row of the report key; nullopt when there is none or the
    // read failed (error() tells which: empty when there is no row).
    std::optional<ReportSettings> load(const QString& report);

    // Adds the row of a report key with the creator's values when it is
    // missing; created tells whether this call added it. A row that another
    // station added meanwhile counts as there.
    bool ensure(const QString& report, SettingsCreator creator, const CreationValues& values,
                bool* created = nullptr);

    // The report window's last period. A missing row is created with the
    // given period (the financial year), and a row whose FromDate is empty
    // is given it again. nullopt when the row could not be read or made.
    struct Period {
        QDate from, to;
    };
    std::optional<Period> loadPeriod(const QString& report, const QDate& yearFrom, const QDate& yearTo,
                                     bool headingSizes = true);
    // The period as the row holds it, nothing written: both invalid when
    // there is no row. nullopt when the read failed.
    std::optional<Period> readPeriod(const QString& report);
    // The report window keeps its period (creating the row when missing).
    bool savePeriod(const QString& report, const QDate& from, const QDate& to);
    // The print dialog keeps its options and the moment of the save; the row
    // must exist (the dialog creates it on opening).
    bool savePrintOptions(const QString& report, const PrintOptions& options);
    // A print window keeps the printer chosen, by its name, in the report's
    // row (creating it with the window's period when missing).
    bool savePrinter(const QString& report, const QString& printerName, const QDate& yearFrom, const QDate& yearTo);
    // The heading font window keeps the five fonts and the company code
    // (creating the row when missing).
    bool saveHeadingFonts(const QString& report, int coCode, const std::array<HeadingFont, kHeadingParts>& fonts);

    QString error() const { return m_error; }

private:
    bool exists(const QString& report, bool* ok);
    // The printer's name has a column of its own, added to the tables of
    // older versions when first written (where the server login may).
    bool ensurePrinterNameColumn();
    bool insertRow(const QString& report, SettingsCreator creator, const CreationValues& v);
    bool fail(const QString& what);

    Connection& m_cn;
    QString m_error;
};

// A window keeps its period as it closes, on the year's connection `cn`:
// at once, or put off while the connection waits on another window's call
// or this program's own long work holds the data file
// (platform::writeSetting). False, with the store's error in
// `error`, when it was made at once and failed.
bool savePeriodAsWindowCloses(Connection& cn, const QString& report, const QDate& from, const QDate& to,
                              QString* error = nullptr);

// The read of a window's kept period as it opens, one of the window's
// opening reads (BoxFeed, on its own connection): `shown` is told on the
// window's thread with the period as the row holds it (both dates invalid
// when there is no row).
entry::BoxFeed::Read keptPeriodRead(const QString& report,
                                    std::function<void(const ReportSettingsStore::Period& kept)> shown);

// The read of a report's whole row as its window opens (BoxFeed, as
// keptPeriodRead): `shown` is told on the window's thread with the row, or
// nullopt when there is none.
entry::BoxFeed::Read keptSettingsRead(const QString& report,
                                      std::function<void(const std::optional<ReportSettings>& row)> shown);

// The row of a report window that had none made with the financial year as
// its period, or a row without a period given it (as loadPeriod does), on
// the window's thread as a setting's write (SettingWrites); a failure told.
void keepYearAsPeriod(const QString& report, const QDate& yearFrom, const QDate& yearTo, bool headingSizes = true);

// A window's kept period read as it opens, on the read of `boxes` (its own
// connection to the year's database, the window answering meanwhile):
// `shown` is told on the window's thread with the period kept, or with the
// financial year when the row or its period is missing, in which case the
// row is made as loadPeriod makes it (a setting's write: SettingWrites).
// A read that failed is told by `boxes` and read again by its next start
// or by what waits for it (BoxFeed::whenRead); `shown` waits for it.
void readPeriodAsWindowOpens(entry::BoxFeed& boxes, const QString& report, const QDate& yearFrom, const QDate& yearTo,
                             std::function<void(const QDate& from, const QDate& to)> shown,
                             bool headingSizes = true);

} // namespace report_output
