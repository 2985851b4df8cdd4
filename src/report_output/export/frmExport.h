#pragma once
// The export window: copies a report window's grid into a spreadsheet
// workbook named after the report in the data folder, or as chosen in the
// save dialog. The caller hands over its grid and headings (the grid output
// request) and shows the window modally; after an export the window closes
// itself.
#include "core/contracts/GridOutput.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Grid;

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

protected:
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void browse();
    void exportGrid();

    QPointer<Grid> m_grid;
    bool m_loaded = false;
    QComboBox* cmbFormat = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QComboBox* cmbFileType = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCancel = nullptr;
    QProgressBar* pb = nullptr;
};

void registerExportWindows();
