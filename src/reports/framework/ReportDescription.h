#pragma once
// A report window as a description: what the one ReportWindow shows and
// runs for it. A report's own code is its description and its builder (the
// queries and rows); everything else (period, filters and their refills,
// Detail, the output buttons, drill-down, closing) is the window's.
//
//   ReportDescription s;
//   s.key = "rptChlnRegDetail";            // report key: saved period, design, print options
//   s.caption = "Royalti Pass General Register";
//   s.columns = {{"Sr.\nNo.", 555, GridAlign::RightCentre}, ...};
//   s.filters = {partyFilter(), ...};       // combos, their labels and fill queries
//   s.headings = [](const ReportRun& r) { return Headings{"Title " + r.periodText()}; };
//   s.controls = {quantityFrame(QuantityOption::PassQty), checkBox("chkISumm", "Material Summary", true)};
//   s.build = [](const ReportRun& r, ReportTable& out, QString* e) { ... };
//   s.drillCode = "RCHL";
//
// A builder fills a ReportTable (ReportTable.h), reads the filters and the
// controls from the run by name, and may call run.progress as it goes.
#include "ReportColumns.h"
#include "ReportTable.h"

#include "core/routines/SqlCond.h"
#include "platform/Dialect.h"
#include "platform/Ui.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Connection;

namespace reports {

class ReportWindow;

// The quantity options "Both", "R.P Qty" and "Diff.Qty".
enum class QuantityOption { Both, PassQty, DiffQty };

// What a filter list is filled for.
struct FillScope {
    QDate from, to;   // the period boxes (invalid: not read)
    qint64 party = 0; // the chosen party's key (the party change), 0: none
    QString book;     // the window's document code
    QString yearCode; // the financial year's code (YearId)
    bool server = false; // the lists are read from a PostgreSQL server
    bool operator==(const FillScope&) const = default;
    // The engine the lists are read from (a list's order, Dialect::textOrder).
    Dialect dialect() const { return Dialect(server ? Dialect::Engine::PostgreSQL : Dialect::Engine::SQLite); }
};

// A filter combo: its name, label, whether its entries carry keys, and the
// query that fills it (its first column the texts, keyColumn the keys).
struct FilterDef {
    QString name;       // objectName: "cmbParty"
    QString label;      // "Party :"
    QString labelName;  // the label's objectName, when it has one ("lblMcode")
    QString keyColumn;  // empty: texts only
    std::function<SqlCond(const FillScope&)> fill;
    bool refills = false;     // refilled on leaving the to-date box and the party box
    bool trimmed = false;     // the text is read trimmed (typed texts)
    QString hiddenForBook{};  // the filter is hidden, and unused, for this book
    QColor textColour{};      // invalid: the default
    // Shown (critical, with this title) when the user leaves the box empty;
    // the focus still leaves. Empty: no message.
    QString emptyNote{}, emptyNoteTitle{};
    bool firstChosen = false;   // after a fill the first entry is chosen (none: empty)
    // Once the list of the window's opening is in, its first entry is
    // chosen, unless the clerk typed or chose meanwhile.
    bool firstChosenOnOpening = false;
    // Leaving the box puts this and the box's text into the heading (lblHead);
    // empty: leaving it leaves the heading as it is.
    QString leaveHeading{};
    // Choosing an entry from the list runs Detail (a text typed does not).
    bool runsOnChoice = false;
    // Typing completes the text against the list; false: a plain box, the
    // text stays as typed.
    bool completes = true;
    QColor backColour{}; // the box's back colour; invalid: the filters' light blue
    QString toolTip{};
    // A list of the window's own design in place of a fill; none chosen at first.
    QStringList entries{};
    // The box takes a number or code (a truck number, an application
    // number): what is typed keeps no invisible mark.
    bool code = false;
};

// A control of the window besides the period and the filters, as data. Its
// value reaches the builder in ReportRun::options under its name:
//  - Options: a frame of option buttons; the value is the chosen index.
//  - Check:   a check box; the value is a bool.
//  - Ticks:   a check box that shows a list with a tick column ("Sel"),
//             filled for the period; the value is a QVariantList of the
//             ticked entries' keys (texts when the list has no key column).
//             A click on the tick column's heading ticks or clears them all;
//             leaving the list hides it and clears the check box, its ticks
//             kept. The list is filled when its box is first ticked, and
//             again only when the box is ticked for another period. A list
//             that hands its ticks to a filter (takenBy) stands filled for
//             the period instead: filled when the window loads and for each
//             new period, its box only showing and hiding it; one filled
//             once (filledOnce) is filled when the window loads and never
//             again. A list filled again keeps the ticks of the entries
//             still in it. A list's entries are read while the window
//             answers (ReportControls): a run waits for them.
struct ControlDef {
    enum class Kind { Options, Check, Ticks };
    Kind kind = Kind::Check;
    QString name;                         // objectName of the frame or box; the option's name
    QString caption;                      // the check box's caption; the frame's title
    QList<std::pair<QString, QString>> choices; // Options: (objectName, caption)
    QVariant initial;                     // the index chosen or the box ticked at first
    QList<int> hiddenChoices;             // Options: never shown, never chosen
    QColor choiceBack, choiceText;        // Options: the buttons' colours (invalid: the default)
    bool supervisorOnly = false;          // shown in supervisor mode only (the value stays the initial one)
    QString businessType;                 // non-empty: shown only for a company of this business type
    // Ticks: the list drops under its box when the box is ticked, over what
    // lies beneath: its top listTop twips below the box's top, at the box's
    // left, listHeight twips high, as wide as its columns; it keeps that
    // place while the window is resized. A height of 0: the list stands
    // beside the filters.
    int listTop = 0, listHeight = 0;
    // Ticks: the list's objectName, its column captions and widths (twips;
    // the first is the tick column), and its fill (first column the texts,
    // keyColumn the keys).
    QString listName;
    QList<Column> listColumns;
    QString keyColumn;
    std::function<SqlCond(const FillScope&)> fill;
    // The query's field each list column after the tick column shows, by
    // name ("" leaves the column empty); none: the fields in order.
    QStringList listFields;
    QList<int> hiddenListColumns; // list columns kept but not shown
    // Leaving the list puts the ticked entries' texts (with their keys) in
    // this filter's list, the first chosen, and clears the text of
    // `clearedOnTake` when any was ticked.
    QString takenBy;
    QString clearedOnTake;
    // Ticks: filled once, for the period the window opens with.
    bool filledOnce = false;
};

// The controls the built windows share.
ControlDef quantityFrame(QuantityOption initial); // fraDiff: optNet "Both", optRp "R.P Qty", optDif "Diff.Qty"
ControlDef checkBox(const QString& name, const QString& caption, bool initial);
ControlDef tickList(const QString& boxName, const QString& caption, const QString& listName, const QString& heading,
                     int widthTwips, const QString& keyColumn, std::function<SqlCond(const FillScope&)> fill);
// The truck list: chkTruck "Select Truck No." with grdTruck, the vehicles of
// the book's weighings in the period.
ControlDef truckList();

// What Detail hands the builder: the period, the filters as chosen, the
// options, and the window's connection.
struct ReportRun {
    Connection* cn = nullptr;
    QString yearCode;
    // The login's values a builder reads (a builder runs on a thread of its
    // own and reads no login state there).
    int companyCode = 0;
    QString businessType;    // the company's business type ("B": it also carts)
    bool supervisor = false; // supervisor mode
    QString book;
    QDate from, to;
    QHash<QString, qint64> keys;   // keyed filters: the chosen entry's key, 0: none
    QSet<QString> chosen;          // the filters whose text is one of their entries
    QHash<QString, QString> texts; // text filters: the text ("" none)
    QHash<QString, QVariant> options; // the controls' values by name
    // Told how far the run has come, in percent (may be empty).
    std::function<void(int percent)> progress;

    qint64 key(const QString& filter) const { return keys.value(filter); }
    // Whether the filter's text is an entry of its list (a key of 0 may be one).
    bool chose(const QString& filter) const { return chosen.contains(filter); }
    QString text(const QString& filter) const { return texts.value(filter); }
    // A check box's value; `otherwise` when the window has no such box.
    bool flag(const QString& name, bool otherwise = false) const { return options.value(name, otherwise).toBool(); }
    // An option frame's chosen index; `otherwise` when there is none.
    int choice(const QString& name, int otherwise = 0) const { return options.value(name, otherwise).toInt(); }
    // A tick list's ticked entries.
    QVariantList ticked(const QString& name) const { return options.value(name).toList(); }
    // The quantity frame's choice (fraDiff); `otherwise` without the frame.
    QuantityOption quantity(QuantityOption otherwise = QuantityOption::PassQty) const
    {
        return QuantityOption(choice(QStringLiteral("fraDiff"), int(otherwise)));
    }
    // Tells the progress of a run that goes day by day through the period.
    void progressAt(const QDate& day) const;
    // first day + " to " + last day, both "dd-MM-yyyy"
    QString periodText() const;
};

struct Headings {
    QString head; // lblHead: the title handed to the output windows
    QString name{}; // lblName: a second line (the parameter of the statements)
};

using Builder = std::function<bool(const ReportRun& run, ReportTable& out, QString* error)>;

struct ReportDescription {
    QString key;     // the window's name: the report key
    QString caption; // the window's caption
    QString book;    // document code; the opener's book takes its place when given
    QColor backColor; // invalid: the default
    QList<Column> columns;
    QList<FilterDef> filters;

    QList<ControlDef> controls; // in a line under the filters
    bool localData = false;       // reads the local database (its lists and its report)

    // The saved period: the row a new window creates gets the heading sizes
    // 0 (LoadReportDates) or leaves them empty (LoadReportDates2).
    bool periodHeadingSizes = false;
    // The window loads and saves its period; false: the boxes open on the
    // financial year and closing saves nothing.
    bool keepsPeriod = true;
    // The key of the grid's saved column design, where it is not the
    // window's name (the print options and the period keep that).
    QString designKey;
    bool internetCheck = true;   // Detail and the refills first test the connection
    bool sizeColumns = true;     // Detail ends with every column sized to its contents
    bool headingLabels = false;  // lblHead and lblName take the grid's width, bold, a point larger
    QString openingHead;          // lblHead's text from the opening until a run sets it
    QString openingName;          // lblName's, likewise
    bool headLookWhenEmpty = false; // lblHead has that look from the opening on, also while empty
    bool formatKey = false;      // "Grid &Format": Alt-F presses it
    bool gridKeys = true;        // Enter / double-click drill down, Ctrl-P prints directly
    bool datesCheckedOnLeave = false; // leaving a period box checks its date; the focus stays when it fails
    // The P key in the grid (alone, with Shift or with Ctrl) prints the grid
    // as it stands after the printer dialog, under this document name and
    // with these margins (twips); no docName: the key does nothing of its own.
    struct KeyPrint {
        QString docName;
        double lrMargin = 0, tbMargin = 0;
    };
    KeyPrint keyPrint;
    QString drillCode;           // document code of the drill-down; empty: none
    // Enter in the grid runs this in place of the drill-down (a double-click
    // still drills down, where the report has one). Empty: the drill-down.
    std::function<void(ReportWindow&)> enterAction;
    // The document code of a row's record, where rows of several books are
    // listed (in place of drillCode); none when it could not be read.
    std::function<std::optional<QString>(Connection& cn, qint64 key)> drillCodeOf;
    bool nameOnPaper = false;    // lblName goes to print and export as the parameter line
    // Continuous printing steps through this filter's entries, the report
    // built again for each; empty: none.
    QString entriesFilter;

    // A check of the report's own before Detail reads anything; false stops
    // Detail (the check has told the user). Empty: none.
    std::function<bool(const ReportRun&)> accepts;
    std::function<Headings(const ReportRun&)> headings;
    // A run refused before the grid is touched: the message shown and the
    // filter that gets the focus.
    struct Refusal {
        QString text;
        Ui::Icon icon = Ui::Icon::Exclamation;
        QString title;
        QString focus;
    };
    std::function<std::optional<Refusal>(const ReportRun&)> refuse;
    Builder build;
    // Columns a run shows (true) or hides (false) over the saved column
    // design, by the run's options. Empty: the design alone decides.
    std::function<QHash<int, bool>(const ReportRun&)> columnsShown;
    // Closing keeps the grid's column design as it stands.
    bool saveDesignOnClose = false;
    // Detail applies the saved column design (the window's own design is
    // applied only after Grid Format otherwise).
    bool designOnDetail = true;
    // What follows the grid format window: the saved design applied to the
    // rows shown, the report run again, or nothing.
    enum class AfterFormat { ApplyDesign, RunAgain, Nothing };
    AfterFormat afterFormat = AfterFormat::ApplyDesign;
    // Print runs Detail first, keeping the grid's column design as it stands,
    // so that the paper shows what the database holds now.
    bool detailBeforePrint = false;
    // Ctrl-P prints the grid directly only from a row whose first cell holds
    // a text.
    bool directPrintFromFilledRow = false;
    // The grid's font after each run (empty family: the grid keeps its own).
    QString runFontFamily;
    double runFontSize = 0;
    // Export: this instead of the common export window (a workbook of the
    // report's own).
    std::function<void(ReportWindow&)> exportAction;
    // Export: the heading line under the title (empty: none, or lblName
    // when nameOnPaper).
    std::function<QString()> exportParameter;
    // Export: lblName is the workbook's title line and lblHead the line
    // under it (the paper keeps lblHead as the title).
    bool exportNameAsTitle = false;
    // Further heading lines under the title on paper (exporting false) and
    // in the workbook, from the run as it stands when the button is pressed.
    std::function<QStringList(const ReportRun&, bool exporting)> outputLines;
    // The window has the second heading line (lblName).
    bool nameLabel = true;
    // Detail's caption (empty: "&Detail"); apart: it stands in the line of
    // the controls, outside the output buttons' frame.
    QString detailCaption;
    bool detailApart = false;
    // Columns from which Enter and a double-click open no document.
    QList<int> noDrillColumns;
    // The printed pages carry "Continue to Page" at the foot of full pages.
    bool continueNote = true;
    // Leaving the to-date box refills the filter lists for the new period;
    // false: they are filled once, when the window loads.
    bool listsFollowPeriod = true;
    // The window is maximised again whenever it is activated.
    bool maximiseOnActivate = false;
    // The period boxes' labels.
    QString fromLabel = QStringLiteral("From Date :"), toLabel = QStringLiteral("To Date :");
    // lblHead's own font (empty family: the pattern's bold 9.75-point
    // Verdana) and alignment (none: the label's own), where the report
    // designs its heading otherwise.
    QString headFontFamily;
    double headFontSize = 0;
    Qt::Alignment headAlignment;
    // lblName's own font (bold) and alignment, kept whatever the runs and
    // the heading look do; empty family: lblName looks as lblHead does.
    QString nameFontFamily;
    double nameFontSize = 0;
    Qt::Alignment nameAlignment;
    // Drill-down: the remembered-row variants. ScrollToTop selects the row
    // again across all columns and scrolls it to the top of the grid;
    // MinimiseFirst minimises the window before the row is looked at (a row
    // without a document only minimises it), then selects the row again and
    // puts the grid's top row back as it was.
    enum class DrillRow { Plain, ScrollToTop, MinimiseFirst };
    // The heading labels are drawn with a border.
    bool headingBorders = false;
    // The output buttons' frame's back colour (invalid: the window's).
    QColor buttonsBack;
    DrillRow drillRow = DrillRow::Plain;
    // Leaving the party box (cmbParty): the lists that refill are narrowed to
    // the chosen party after the connection and both dates are checked
    // (Refill); the same without any check, a typed name narrowing them to
    // the party of that name (RefillUnchecked); or nothing at all.
    enum class PartyLeave { Refill, RefillUnchecked, Nothing };
    PartyLeave partyLeave = PartyLeave::Refill;
    // What leaving the to-date box checks before the lists follow the new
    // period: the connection (where internetCheck) and both dates, the
    // connection and the to-date alone, both dates alone, or nothing.
    enum class PeriodChecks { ConnectionAndDates, ConnectionAndToDate, Dates, None };
    PeriodChecks periodChecks = PeriodChecks::ConnectionAndDates;
    // A refill leaves the filters' texts as they stand; the entry of that
    // text is chosen again when the new list holds it.
    bool refillKeepsTexts = false;
    // Detail shows the new headings before the report's refusal is asked,
    // so that a refused run still shows the period and party asked for.
    bool headingsBeforeRefusal = false;
};

} // namespace reports
