#pragma once
// The export window: copies a report window's grid into a spreadsheet
// workbook named after the report in the data folder, or as chosen in the
// save dialog. The caller sets the members (as properties: "grd" holds the
// Grid as a QObject*) and shows the window modally; after an export the
// window closes itself.
#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Grid;

class frmExport : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QObject* grd READ grdObject WRITE setGrdObject)
    Q_PROPERTY(QString ReportName MEMBER ReportName)
    Q_PROPERTY(QString ReportTitle MEMBER ReportTitle)
    Q_PROPERTY(QString Parameter MEMBER Parameter)
    Q_PROPERTY(QString Parameter1 MEMBER Parameter1)
    Q_PROPERTY(QString Parameter2 MEMBER Parameter2)
    Q_PROPERTY(QString Parameter3 MEMBER Parameter3)
    Q_PROPERTY(QString Parameter4 MEMBER Parameter4)
    Q_PROPERTY(QString Parameter5 MEMBER Parameter5)
    Q_PROPERTY(QString xDbc MEMBER xDbc)

public:
    explicit frmExport(QWidget* parent = nullptr);

    QString ReportName;
    QString ReportTitle;
    QString Parameter;
    QString Parameter1, Parameter2, Parameter3, Parameter4, Parameter5;
    QString xDbc;

    QObject* grdObject() const { return m_grdObject; }
    void setGrdObject(QObject* g) { m_grdObject = g; }
    Grid* grid() const;

    // Hands a written workbook to the spreadsheet program (the desktop's
    // handler of the file); tests put their own in its place.
    static std::function<void(const QString& path)>& openWorkbook();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void browse();
    void exportGrid();

    QPointer<QObject> m_grdObject;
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
