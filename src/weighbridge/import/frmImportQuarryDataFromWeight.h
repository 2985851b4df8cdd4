#pragma once
// The window the login opens when Master.db holds offline weighings: it lists
// them and copies them to the server ("&Save To Online Server"). The list is
// read-only; print, export and grid format hand it to the report windows.
//
// The list is read while the window answers (lists::ListReading): the window
// shows at once, its first screen follows and the rest fills in, the word
// under the list telling how far the reading has come. A weighing the import
// leaves in Master.db (another company's, or dated outside the year) says
// why in the column "Remark", shown once such a weighing is listed. Print,
// Export and Grid Format hand over the whole list: they are offered once it
// is read. The copy to the server reads Master.db itself, not the list, so
// it copies the same weighings; Save To Online Server waits for the list
// as Print does. Closing the window stops the read.
//
// The copy is long work (work::LongWork) on a thread of its own, a part of
// the weighings at a time (offlineimport::kPartRows): the bar and the step
// show how far it has come and the window answers. Save To Online Server
// reads "&Cancel" meanwhile; it, Escape and the window's close stop the copy
// (the window closes once it has stopped), as the program's end does: the
// parts saved stay saved and leave Master.db, the rest stay there for the
// next copy, each weighing saved once.
#include "core/contracts/GridOutput.h"
#include "core/work/LongWork.h"

#include <QWidget>

class Grid;
class QCloseEvent;
class QFrame;
class QLabel;
class QProgressBar;
class XPButton;
namespace lists {
class ListReading;
}
namespace offlineimport {
struct ImportResult;
struct ImportTarget;
}

class frmImportQuarryDataFromWeight : public QWidget {
    Q_OBJECT

public:
    explicit frmImportQuarryDataFromWeight(QWidget* parent = nullptr);

    Grid* grid() const { return grdReport; }
    // Starts reading the local weighings into the grid (the window's load).
    void LoadLocalData();
    // The list is still being read.
    bool reading() const;
    // The copy to the server runs.
    bool importing() const;

    // The window's name: the report key of print, export and grid format.
    static QString windowName() { return QStringLiteral("frmImportQuarryDataFromWeight"); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The heading row, as the list stands before its rows are read.
    void showHeadings();
    // The remark column shown once a weighing with a remark has come.
    void showRemarks();
    void readEnded(bool ok, const QString& code, const QString& text);
    // Print, Export and Grid Format once the list is whole.
    void enableOutput();
    void cmdDetailClick();
    // What follows the copy: the messages, and the list of what stayed.
    void importEnded(work::LongWork::Outcome outcome, const offlineimport::ImportResult& result,
                     const offlineimport::ImportTarget& target);
    void cmdPrintClick();
    void cmdExportClick();
    void cmdGrdFormatClick();
    // Opens a report window by name with the grid and the given texts.
    bool openReportWindow(contracts::GridOutput which, const QString& title);

    QLabel* lblHeading = nullptr;
    Grid* grdReport = nullptr;
    QFrame* fraControls = nullptr;
    XPButton* cmdPrint = nullptr;
    XPButton* cmdExport = nullptr;
    XPButton* cmdGrdFormat = nullptr;
    XPButton* cmdExit = nullptr;
    XPButton* cmdDetail = nullptr;
    QProgressBar* pbImport = nullptr;
    QLabel* lblProgress = nullptr; // the copy's step
    QLabel* lblRead = nullptr;
    lists::ListReading* m_reading = nullptr;
    work::LongWork* m_work = nullptr;
    bool m_shown = false;
};

// Registers the window by name.
void registerImportWindows();
