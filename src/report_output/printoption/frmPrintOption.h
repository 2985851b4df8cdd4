#pragma once
// The print dialog of a report grid. The report window hands over its grid,
// its key and heading lines (the grid output request) and shows the dialog
// modally. The user picks printer, paper, orientation, body font and size,
// copies, a page range and the layout options; the dialog keeps them per
// report in the report's settings row (the top margin once for all reports).
// Print composes the pages on the printer, or writes draft text for a
// dot-matrix printer; Preview composes them into the preview window. While
// the pages are laid out the dialog shows the page and how far the rows
// have come, and goes on answering; Cancel then gives the job up (nothing
// printed, no preview). The options kept are read while the dialog
// answers (entry::BoxFeed): Print and Preview wait for them, a box the
// clerk changed meanwhile keeps his choice, and a dialog closed before they
// are in keeps them as they were.
#include "core/contracts/GridOutput.h"
#include "report_output/request/GridReportRequest.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class Grid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace entry {
class BoxFeed;
}
namespace report_output {
struct ReportSettings;
}
namespace work {
class LongWork;
}

class frmPrintOption : public QDialog, public contracts::Takes<contracts::GridOutputRequest> {
    Q_OBJECT

public:
    explicit frmPrintOption(QWidget* parent = nullptr);
    ~frmPrintOption() override;

    void take(const contracts::GridOutputRequest& request) override;
    const contracts::GridOutputRequest& request() const { return m_req; }

    // The request the boxes make for graphic printing, draft text or the
    // preview (preview: the foot space of continuous printing differs).
    report_output::GridReportRequest printRequest(bool preview) const;
    // The ledger index of the last continuous print.
    Grid* ledgerIndex() const { return grdIndex; }

    void done(int r) override;
    // While pages are laid out Cancel (and Escape) stops them; the dialog stays.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void firstShow();
    void loadSettings();
    void applySettings(const report_output::ReportSettings& row);
    void saveSettings();
    // What the option boxes show, to tell which the clerk changed while
    // the options kept were read.
    struct Shown {
        int printer = -1, paper = -1;
        bool landscape = false, draft = false, companyAddress = false, coNameSecondPage = false;
        bool rowSaperate = false, colSaperate = false;
        QString pwidth, fontSize, lMargin, fontName;
        bool operator==(const Shown&) const = default;
    };
    Shown shownNow() const;
    void applyDraftMode();
    // The pitches that fit the draft paper's width, measured over every
    // row of the grid: the grid read a part at a time, the dialog
    // answering, its lines measured on the work's thread; `measured` once
    // the pitches are in the box, `notMeasured` when they are not (Cancel,
    // or a work of the dialog's under way).
    void applyPageWidth(std::function<void()> measured = {}, std::function<void()> notMeasured = {});
    // `then` once the kept draft mode's pitches are in (at once when none
    // are coming, or draft mode was left); nothing when their measuring is
    // cancelled. A later call takes the place of one waiting.
    void afterPitches(std::function<void()> then);
    // The kept draft mode's pitches measured (once, queued as the options
    // kept come in, or at once by a press that waits for them).
    void measureKeptPitches();
    void printClicked();
    // What follows a print that was made: the ledger index, and the dialog
    // closed.
    void printed();
    void previewClicked();
    bool checkPageRange();
    // The draft text written and handed to the print command: the grid read
    // a part at a time, the dialog answering, the text composed on the
    // work's thread (entry after entry on the dialog's thread in continuous
    // printing, where each entry's rows come from its window's Detail);
    // `made` once it was printed, a failure or Cancel told.
    void printDraft(std::function<void()> made);
    bool printGraphic();
    void printLedgerIndex();
    void tellCancelled();

    contracts::GridOutputRequest m_req;
    bool m_loaded = false;
    bool m_shown = false;
    bool m_printFromPreview = false;
    bool m_settingsComing = false; // the options kept not read yet
    bool m_pitchesComing = false;  // the kept draft mode's pitches not measured yet
    bool m_pitchesQueued = false;  // ... nor their measuring begun
    std::function<void()> m_keepSize; // the kept size shown once they are measured
    std::function<void()> m_afterPitches; // Print or Preview pressed meanwhile
    // The boxes as the read of the options kept began: a box changed since
    // keeps the clerk's choice.
    std::optional<Shown> m_shownAtRead;
    entry::BoxFeed* m_boxes = nullptr;

    QGroupBox* fraPrint;
    QComboBox* cmbPrinter;
    QComboBox* cmbPaper;
    QRadioButton* optPotrait;
    QRadioButton* optLandscape;
    QComboBox* cmbFontName;
    QGroupBox* Frame2;
    QLabel* Label6;
    QComboBox* cmbFontSize;
    QComboBox* cmbPWidth;
    QCheckBox* chkInd;
    QGroupBox* fraOption;
    QCheckBox* chkPrintCoAddress;
    QCheckBox* chkPrintCoNameOnSecond;
    QCheckBox* chkRepDt;
    QCheckBox* chkRowSaperate;
    QCheckBox* chkContinious;
    QCheckBox* chkSaperate;
    QCheckBox* chkNewPage;
    QCheckBox* chkCmpHead;
    QGroupBox* fraPageRange;
    QRadioButton* optAllPages;
    QRadioButton* optRange;
    QLineEdit* txtFromPage;
    QLineEdit* txtToPage;
    QLineEdit* txtNoOfCopies;
    QCheckBox* chkBlackPrint;
    QCheckBox* chkDraftMode;
    QCheckBox* chkPrintManual;
    QLineEdit* txtLMargin;
    QLineEdit* txtTMargin;
    QPushButton* cmdPrint;
    QPushButton* cmdPreview;
    QPushButton* cmdCancel;
    QLabel* lblProgress;
    QProgressBar* pb;
    Grid* grdIndex;
    work::LongWork* m_work = nullptr; // printing and the preview, on the dialog's thread
};

void registerPrintOptionWindow();
