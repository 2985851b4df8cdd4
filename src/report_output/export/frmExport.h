#pragma once
// The export window: copies a report window's grid into a spreadsheet
// workbook named after the report in the data folder, or as chosen in the
// save dialog. The caller hands over its grid and headings (the grid output
// request) and shows the window modally; after an export the window closes
// itself. The workbook is written on a thread of its own while the bar
// shows how far it has come; Cancel (or Escape) then stops it, leaving no
// file (an earlier one of the name as it was), and the window stays.
#include "core/contracts/GridOutput.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Grid;

namespace work {
class LongWork;
}

class frmExport : public QDialog, public contracts::Takes<contracts::GridOutputRequest> {
    Q_OBJECT

public:
    explicit frmExport(QWidget* parent = nullptr);

    // The grid, ReportName (the report key), ReportTitle, Parameter, the
    // further parameter lines and xDbc.
    void take(const contracts::GridOutputRequest& request) override;

    QString ReportName;
    QString ReportTitle;
    QString Parameter;
    QStringList Parameters; // Parameter1 onwards
    QString xDbc;

    Grid* grid() const { return m_grid; }

    // Hands a written workbook to the spreadsheet program (the desktop's
    // handler of the file); false when nothing took it. Tests put their own
    // in its place.
    static std::function<bool(const QString& path)>& openWorkbook();

    // Cancel while a workbook is written stops it; the window stays open.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void browse();
    void exportGrid();
    void tellCancelled();

    QPointer<Grid> m_grid;
    bool m_loaded = false;
    QComboBox* cmbFormat = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QComboBox* cmbFileType = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblProgress = nullptr; // the step of the export, while it runs
    QProgressBar* pb = nullptr;
    work::LongWork* m_work = nullptr;
};

void registerExportWindows();
