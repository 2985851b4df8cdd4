#pragma once
// The one report window: a child window of the main window that takes a
// period and filters, runs its report's builder into the grid (Detail), and
// hands the grid to the print dialog, the export, the grid format and direct
// grid printing. A data row opens its document (Enter or a double-click).
// The window keeps its period in the report's settings row: loaded when it
// opens, saved when it closes. Each report is a ReportDescription; a report window
// class is that description and nothing more.
#include "ReportDescription.h"
#include "core/contracts/ReportBook.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class Grid;
class GridModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace entry {
class BoxFeed;
}

namespace work {
class LongWork;
}

namespace reports {

class ReportControls;
struct DetailRead;

class ReportWindow : public QWidget, public contracts::Takes<contracts::ReportBookRequest> {
    Q_OBJECT

public:
    ReportWindow(ReportDescription desc, QWidget* parent = nullptr);
    ~ReportWindow() override;

    // The book the opener asks for (the weighbridge statements' PRBook).
    void take(const contracts::ReportBookRequest& request) override;

    const ReportDescription& description() const { return m_desc; }
    QString book() const { return m_book; }
    Grid* grid() const { return grdReport; }
    QComboBox* filter(const QString& name) const { return m_filters.value(name); }

    // The window's load: the period, the filter lists, the options. Runs on
    // the first show, or earlier when called.
    void load();
    // The filter and tick lists read as the window opens (after its period).
    void fillOpeningLists();
    // Detail: the period checked, the report built into the grid on the
    // window's long work (once the tick lists being read have every entry
    // in: the run reads their ticks). Returns at once; `then` is told, once
    // the Detail has ended, whether it made the report (false: it stopped,
    // a message having been shown, or it was cancelled).
    void showReport(std::function<void(bool made)> then = {});
    // What Detail would hand the builder now.
    ReportRun currentRun() const;
    // The long work of the window's own exports and direct prints: the bar
    // shows how far it has come, and Exit is Cancel meanwhile.
    work::LongWork& longWork();

protected:
    // The grid the output buttons hand over and the key of its column
    // design; a window with a second view of its report gives its own.
    virtual Grid* shownGrid() const { return grdReport; }
    virtual QString designKey() const { return layoutKey(); }
    QLabel* headLabel() const { return lblHead; }
    // Puts a panel of the window's own at the right of the grid, as high as
    // the grid (a list beside the report), and `overGrid` (when given) above
    // the panel, beside the headings.
    void setSidePanel(QWidget* panel, int gridStretch = 3, int panelStretch = 1, QWidget* overGrid = nullptr);
    // What a window shows beside the report and reads with it: asked on the
    // window's thread as Detail starts (taking the values of its own
    // controls it needs), it answers the reading, which runs after the
    // report's builder on the Detail's thread and connection and keeps what
    // it read for reportShown. Empty: nothing is read beside the report.
    virtual std::function<void(Connection& cn)> besideReport(const ReportRun&) { return {}; }
    // Called after each Detail that made the report, before control returns
    // to the user: a window fills what it shows beside the report here.
    virtual void reportShown() {}

    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setupGrid();
    // The grid's captions, widths and alignments.
    void applyColumns(const QList<Column>& columns);
    Connection& dataConnection() const;
    // Both period boxes hold dates (of the financial year, when there is
    // one); the first that does not is told and gets the focus. A box that
    // has just told about the date it holds, as it was left (the focus kept
    // in it), is not told again by the click that left it.
    bool periodOk();
    // A period box left: its date checked and told about; false when wrong.
    bool dateLeftOk(QLineEdit* box);
    // The filters `which` filled for the period and the party, read while
    // the window answers (entry::BoxFeed): once a list is in, its box
    // chooses again as it chose before (filterFilled).
    void fillFilters(const std::function<bool(const FilterDef&)>& which, qint64 party);
    // A filter's list is in: the choice kept by the report's rules; a box
    // typed into or chosen from while its list was read keeps what the
    // clerk left there, completed against the list as typing completes it.
    void filterFilled(const FilterDef& f, const QString& before, int beforeIndex);
    // The lists the window reads while it answers (the filters' and the
    // tick lists) are still coming.
    bool listsComing() const;
    // A list's last read failed (it is read again before a run).
    bool listsFailed() const;
    // `then` at once, or once every list being read is in, a list whose
    // read failed read again first (saying "Reading the lists" meanwhile);
    // when they cannot be read, `notDone` instead (the clerk told); false
    // when something waits already.
    bool afterLists(std::function<void()> then, std::function<void()> notDone = {});
    // What waits for the lists goes on once they all are in.
    void waitForLists();
    qint64 keyOf(const QComboBox* combo) const;
    // Leaving the to-date box (party 0) or the party box: the filters that
    // refill are filled again for the period, narrowed to the party's
    // entries; a changed period fills every list again.
    void refillFilters(qint64 party, bool partyLeft);
    // What the refill asks first (ReportDescription::partyLeave, periodChecks).
    bool refillChecked(bool partyLeft);
    // The party the party box names when it is left (-1: a name of none);
    // none once a name typed could not be looked for (the clerk told).
    std::optional<qint64> partyOfBox(const QComboBox* party) const;
    // A tick list was left: its ticked entries become the filter's list.
    void takeEntries(const QString& filter, const QStringList& texts, const QVariantList& keys, const QString& cleared);
    // Detail; the saved column design is applied when `applyDesign`.
    // `then` as for showReport.
    void runReport(bool applyDesign, std::function<void(bool made)> then = {});
    // The rows a Detail read put in the grid with the column design it read,
    // and sized; false when the report could not be made (told).
    bool showRows(DetailRead& read, GridModel& rows, const ReportRun& run);
    // The key of the column design a Detail puts on the grid.
    QString layoutKey() const { return m_desc.designKey.isEmpty() ? m_desc.key : m_desc.designKey; }
    // Detail for an entry of continuous printing, from inside the print.
    void runReportForPrint(bool applyDesign);
    // The headings bold, a point above the grid's font, at the left (where
    // the report asks for it).
    void applyHeadingLook();
    void outputRequest(int which);
    // The output window `which` over the grid as it is.
    void showOutput(int which);
    void gridKey(int key, Qt::KeyboardModifiers mods, bool& handled);
    // Releasing P prints the grid itself, where the report asks for it.
    void drillDown();
    // The period kept (SettingWrites); a failure told when `tell`.
    void savePeriod(bool tell);

    // What the refilling lists were last filled for.
    struct FilledFor {
        QDate from, to;
        qint64 party = 0;
        bool operator==(const FilledFor&) const = default;
    };
    FilledFor m_filledFor;
    bool m_partyEntered = false; // the party box had the focus
    // The period box that was told about its date as it was left, and the
    // text it held then.
    QLineEdit* m_toldBox = nullptr;
    QString m_toldText;

    ReportDescription m_desc;
    QString m_book;
    bool m_loaded = false;
    bool m_periodSaved = false;
    bool m_periodComing = false; // the kept period is being read as the window opens
    std::function<void()> m_afterLists; // waits for the lists being read
    std::function<void()> m_listsNotRead; // told instead when they cannot be read
    // What each filter's box showed as its list began to be read (kept until
    // the list is in).
    QHash<QString, std::pair<QString, int>> m_shownAsRead;
    QSet<QString> m_openingLists; // the filters whose opening list is still to come
    entry::BoxFeed* m_boxes = nullptr;
    QHash<QString, QComboBox*> m_filters;
    QHash<QString, QLabel*> m_labels;

    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    ReportControls* m_controls = nullptr;
    QLabel* lblHead = nullptr;
    QLabel* lblName = nullptr;
    Grid* grdReport = nullptr;
    QWidget* fraControls = nullptr;
    QPushButton* cmdDetail = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdGrdFormat = nullptr;
    QPushButton* cmdExit = nullptr;
    QProgressBar* pb = nullptr;
    QLabel* lblProgress = nullptr;
    work::LongWork* m_work = nullptr;
};

// The texts of a report's period in the window's boxes.
QString periodText(const QDate& from, const QDate& to);

} // namespace reports
