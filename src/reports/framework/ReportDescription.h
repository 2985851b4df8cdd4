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
//   s.build = [](const ReportRun& r, ReportRows& out, QString* e) { ... };
//   s.drillCode = "RCHL";
#include "ReportRows.h"
#include "entry/SqlCond.h"
#include "grid/GridAlign.h"
#include "Ui.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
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
};

// A filter combo: its name, label, whether its entries carry keys, and the
// query that fills it (its first column the texts, keyColumn the keys).
struct FilterSpec {
    QString name;       // objectName: "cmbParty"
    QString label;      // "Party :"
    QString labelName;  // the label's objectName, when it has one ("lblMcode")
    QString keyColumn;  // empty: texts only
    std::function<SqlCond(const FillScope&)> fill;
    bool refills = false;     // refilled on leaving the to-date box and the party box
    bool trimmed = false;     // the text is read trimmed (typed texts)
    QString hiddenForBook;    // the filter is hidden, and unused, for this book
    QColor textColour;        // invalid: the default
};

struct Column {
    QString caption; // may hold a line break
    int width;       // twips, as designed
    int align = GridAlign::LeftCentre;
};

// What Detail hands the builder: the period, the filters as chosen, the
// options, and the window's connection.
struct ReportRun {
    Connection* cn = nullptr;
    QString yearCode;
    QString book;
    QDate from, to;
    QHash<QString, qint64> keys;   // keyed filters: the chosen entry's key, 0: none
    QHash<QString, QString> texts; // text filters: the text ("" none)
    QuantityOption quantity = QuantityOption::PassQty;
    bool partySummary = false;
    bool materialSummary = true;
    QHash<QString, bool> ticked; // the description's own check boxes by name

    bool isTicked(const QString& box) const { return ticked.value(box); }

    qint64 key(const QString& filter) const { return keys.value(filter); }
    QString text(const QString& filter) const { return texts.value(filter); }
    // first day + " to " + last day, both "dd-MM-yyyy"
    QString periodText() const;
};

struct Headings {
    QString head; // lblHead: the title handed to the output windows
    QString name; // lblName: a second line (the parameter of the statements)
};

using Builder = std::function<bool(const ReportRun& run, ReportRows& out, QString* error)>;

struct ReportDescription {
    QString key;     // the window's name: the report key
    QString caption; // the window's caption
    QString book;    // document code; the opener's book takes its place when given
    QColor backColor; // invalid: the default
    QList<Column> columns;
    QList<FilterSpec> filters;

    bool quantityOptions = false; // "Both" / "R.P Qty" / "Diff.Qty", shown in supervisor mode
    QuantityOption quantityDefault = QuantityOption::PassQty;
    bool summaryBoxes = false;    // "Party && Material Summary", "Material Summary"
    bool truckList = false;       // "Select Truck No." with its pop-up list
    bool localData = false;       // reads the local database (its lists and its report)
    // Check boxes of the report's own (objectName, caption), handed to the
    // builder as ReportRun::ticked.
    QList<std::pair<QString, QString>> checks;

    // The saved period: the row a new window creates gets the heading sizes
    // 0 (LoadReportDates) or leaves them empty (LoadReportDates2).
    bool periodHeadingSizes = false;
    bool internetCheck = true;   // Detail and the refills first test the connection
    bool sizeColumns = true;     // Detail ends with every column sized to its contents
    bool headingLabels = false;  // lblHead and lblName take the grid's width, bold, a point larger
    bool gridKeys = true;        // Enter / double-click drill down, Ctrl-P prints directly
    QString drillCode;           // document code of the drill-down; empty: none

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
    // Export: this instead of the common export window (a workbook of the
    // report's own).
    std::function<void(ReportWindow&)> exportAction;
};

} // namespace reports
