#pragma once
// The grid format window: edits one report's column design (captions,
// widths, visibility) and grid look (alternate row colour, grid lines, font,
// colours). The report window hands over its grid and report key (the grid
// output request) and shows it modally; Save replaces the report's
// rows in one transaction. When the window closes it applies the report's
// layout to the grid it was given, saved or not.
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <functional>
#include <optional>

#include "GridFormatStore.h"
#include "core/contracts/GridOutput.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class Grid;

class frmGridFormat : public QDialog, public contracts::Takes<contracts::GridOutputRequest> {
    Q_OBJECT

public:
    explicit frmGridFormat(QWidget* parent = nullptr);

    // The grid and Report, the report key.
    void take(const contracts::GridOutputRequest& request) override
    {
        m_grd = request.grid;
        Report = request.report;
    }

    QString Report;

    // The font and colour dialogs; tests put their own in their place. A
    // cancelled dialog answers nullopt.
    using FontChooser = std::function<std::optional<QFont>(QWidget* parent, const QFont& initial)>;
    using ColorChooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;
    static FontChooser& chooseFont();
    static ColorChooser& chooseColor();

    // What the window holds now (the dialogs' values and the boxes).
    report_output::GridFormat format() const;
    QVector<report_output::ColumnDesign> design() const;

    // Loads the tables (done on the first showing).
    bool load();
    // Writes the tables and closes; false (window left open) on failure.
    bool save();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fitColumns();
    void pickFont();
    void pickColor(quint32* target);
    int chosenStyle() const;
    void selectStyle(int style);

    QPointer<Grid> m_grd;
    bool m_loaded = false;
    QString m_fontName = QStringLiteral("Tahoma");
    double m_fontSize = 8;
    quint32 m_foreColor = 0;
    quint32 m_backColor = 0;

    Grid* grdColumns = nullptr;
    QCheckBox* chkAltClr = nullptr;
    QCheckBox* chkGrdLine = nullptr;
    QPushButton* cmdFont = nullptr;
    QPushButton* cmdForColor = nullptr;
    QPushButton* cmdBackClr = nullptr;
    QComboBox* cmbGridLine = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
};

void registerGridFormatWindows();
