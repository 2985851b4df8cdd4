#pragma once
// Graphic printing of a report grid: the pages of the grid report print
// dialog laid out on any drawing target (printer, preview page, recording).
// Each page gets the report heading, the caption row, the rows with their
// colours and styles, the rules the rows' markers ask for and a "Continue to
// Page " note at its foot. Pages outside the chosen range are laid out all
// the same on an invisible page, so the page numbers and breaks stay right.
#include "settings/ReportSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class DrawTarget;
class Grid;

namespace report_output {

// The report grid as the composition reads it. Alignment codes are the
// grid's: 0 to 2 and 9 left, 3 to 5 centred, 6 to 8 right.
struct ComposeSource {
    struct Cell {
        QString text;
        QString data;          // row markers: "Line", "Eject", "LineFCol", column numbers
        quint32 foreColor = 0; // 0: the grid's
        double fontSize = 0;   // 0: the grid's
        bool bold = false, italic = false, underline = false;
        int align = 0;
    };
    struct Column {
        double width = 0; // twips
        bool hidden = false;
        int align = 0;
        bool merge = false;
    };
    QList<Column> columns;
    QList<QList<Cell>> rows;   // row 0: captions
    QList<bool> rowHidden;     // one per row; missing entries are shown
    quint32 foreColor = 0;
    quint32 lineColor = 0x00C0C0C0;
    QString fontName = QStringLiteral("Tahoma");
    double fontSize = 8;

    static ComposeSource fromGrid(const Grid& grid);
    const Cell& cell(int r, int c) const;
    bool hiddenRow(int r) const { return r < rowHidden.size() && rowHidden[r]; }
};

// The dialog's choices that the pages follow.
struct ComposeOptions {
    QString report;              // report key; also picks the "rptLedger" and sales-statement rules
    QString reportTitle, parameter;
    QStringList parameters;      // Parameter1 to Parameter6, blank ones skipped
    int secondPageHeadLine = 0;
    double leftMargin = 0.5;     // inches
    double topMargin = 1;        // inches
    QString fontSizeText;        // cmbFontSize text; blank or 0 gives 8
    QString fontName;            // cmbFontName's chosen entry; empty gives Tahoma
    bool companyHeading = true, companyAddress = true, companyOnSecondPage = false;
    bool reportDateTime = false, separateRows = false, separateColumns = false;
    bool allPages = true;
    int fromPage = 1, toPage = 1;
    std::optional<ReportSettings> settings; // the report's tbReportDate row, if any
};

// The login values the heading shows.
struct HeadingLogin {
    QString companyName, companyAdd1, companyAdd2, finYear;
};

// Continuous printing: one listing per entry of the caller's entry list.
struct ContinuousEntries {
    QStringList entries;
    // Selects entry i; returns the grid as the calling window then shows it.
    std::function<ComposeSource(int)> select;
    bool eachOnNewPage = false;
    double ejectRow = 2100; // space kept free at the page foot, twips
};

// One line of the ledger index: the entry and the page its listing begins on.
struct LedgerIndexRow {
    int srNo = 0;
    QString partyName;
    int pageNo = 0;
};

// Lays out one report. next(current) hands the target of the following page
// (the printer itself after newPage, a preview's next page); it is asked only
// when both the closing and the following page are in the range.
class GridComposer {
public:
    using NextPage = std::function<DrawTarget*(DrawTarget* current)>;
    GridComposer(const ComposeSource& src, const ComposeOptions& opt, const HeadingLogin& login);
    ~GridComposer();

    // Composes the whole report; returns the number of pages composed.
    int PrintReport(DrawTarget* target, double pageHeight, const NextPage& next = {});

    // One listing per entry, each numbered on from the last or (each on a new
    // page) from 1; the ledger index collects each entry once.
    int PrintContinuous(DrawTarget* target, double pageHeight, const ContinuousEntries& cmb,
                        QList<LedgerIndexRow>* index, const NextPage& next = {});

    bool IsPageInRange(int n) const;
    // One text with its top at y, placed by the alignment code in the width from x.
    static void PrintTextAt(DrawTarget* page, const QString& text, int align, double width, double x, double y,
                            const QString& fontName, double fontSize, bool bold, bool italic, bool underline);

private:
    void PrintPageHeading(int mode, DrawTarget* page);
    void NewPrintPage(DrawTarget* page);
    void DrawColumnSeparators(DrawTarget* page);
    void PrintColumnHeadings(DrawTarget* page, double& y);
    void continuousRows(DrawTarget*& page, double pageHeight, double ejectRow);
    void fillWidths();
    // The run of a "LineFCol" row's rules, from the left of its first column.
    bool lineSpan(int r, bool visibleOnly, double& start, double& end) const;
    void start(DrawTarget* target, const NextPage& next);
    void applyFont(DrawTarget* page, HeadingPart part) const;
    double dialogSize() const;
    DrawTarget* pageObject();
    // Closes the page, takes the next page's drawing object and heads it.
    void turnPage(DrawTarget*& page, int headingMode);
    void ruleAcross(DrawTarget* page, double y);

    ComposeSource m_src;
    ComposeOptions m_opt;
    HeadingLogin m_login;
    DrawTarget* m_target = nullptr;
    DrawTarget* m_temp = nullptr;
    std::unique_ptr<DrawTarget> m_tempPage;
    NextPage m_next;
    QList<double> m_widths;
    double m_leftX = 0, m_tableWidth = 0, m_tableTop = 0;
    int m_pageNo = 1;
    struct {
        QString name;
        double size = 8;
        bool bold = false, italic = false, underline = false;
    } m_entryTitleFont;
};

} // namespace report_output
