#pragma once
// "Export Royalti Form Sheets": the monthly return of one quarry as a
// workbook of three sheets: the royalty register, the "FORM - H" return and
// the date-wise list of outward passes (part 2 of Form H). The two lists are
// built in working grids of the window and laid onto the sheets; the file is
// written whole, replacing an existing one only after asking, and the window
// says where it went or why it could not. The return is read and the workbook
// written on a thread of their own while the bar moves; Cancel then stops
// them and no file is written.
#include <QWidget>

class Grid;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace work {
class LongWork;
}

class frmExportSheet : public QWidget {
    Q_OBJECT

public:
    explicit frmExportSheet(QWidget* parent = nullptr);

    QString ReportName = QStringLiteral("Royalti Form Sheets"); // the default file name

    // Export: the return read, then the workbook written, each on the
    // window's long work; the window closes once it is written (a stop is
    // told in a message).
    void exportSheets();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    void browse();
    // The register and the pass list read into the working grids, then
    // `filled`; a check or a query that stopped them is told.
    void fillGrids(qint64 quarry, bool listed, std::function<void()> filled);
    // The three sheets laid out from the working grids and written at `path`.
    void writeSheets(const QString& path, bool listed);
    QString targetPath() const;

    bool m_loaded = false;
    QString m_confirmed; // the file the save dialog has already asked about
    QComboBox* cmbFormat = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QComboBox* cmbMcode = nullptr;
    QLineEdit* txtBookNoF = nullptr;
    QLineEdit* txtBookNoT = nullptr;
    QLineEdit* txtRoyalTi = nullptr;
    QRadioButton* optParty = nullptr;
    QRadioButton* optItem = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCancel = nullptr;
    QProgressBar* pb = nullptr;
    QLabel* lblHead = nullptr;
    QLabel* lblName = nullptr;
    Grid* grdReport = nullptr;
    Grid* grdJavak = nullptr;
    work::LongWork* m_work = nullptr; // the return read and written, on a thread of its own
};
