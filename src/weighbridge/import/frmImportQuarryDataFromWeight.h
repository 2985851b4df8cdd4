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
// it copies the same weighings whether or not the list has been read whole.
// Closing the window stops the read.
#include "core/contracts/GridOutput.h"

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

class frmImportQuarryDataFromWeight : public QWidget {
    Q_OBJECT

public:
    explicit frmImportQuarryDataFromWeight(QWidget* parent = nullptr);

    Grid* grid() const { return grdReport; }
    // Starts reading the local weighings into the grid (the window's load).
    void LoadLocalData();
    // The list is still being read.
    bool reading() const;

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
    QLabel* lblRead = nullptr;
    lists::ListReading* m_reading = nullptr;
    bool m_shown = false;
};

// Registers the window by name.
void registerImportWindows();
