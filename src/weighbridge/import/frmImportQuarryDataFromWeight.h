#pragma once
// The window the login opens when Master.db holds offline weighings: it lists
// them and copies them to the server ("&Save To Online Server"). The list is
// read-only; print, export and grid format hand it to the report windows.
#include "core/contracts/GridOutput.h"

#include <QWidget>

class Grid;
class QFrame;
class QLabel;
class QProgressBar;
class XPButton;

class frmImportQuarryDataFromWeight : public QWidget {
    Q_OBJECT

public:
    explicit frmImportQuarryDataFromWeight(QWidget* parent = nullptr);

    Grid* grid() const { return grdReport; }
    // Reads the local weighings into the grid (the window's load).
    void LoadLocalData();

    // The window's name: the report key of print, export and grid format.
    static QString windowName() { return QStringLiteral("frmImportQuarryDataFromWeight"); }

protected:
    void showEvent(QShowEvent* e) override;

private:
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
    bool m_shown = false;
};

// Registers the window by name.
void registerImportWindows();
