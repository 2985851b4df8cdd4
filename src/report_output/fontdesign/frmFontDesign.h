#pragma once
// The heading font window: the five heading lines of a printed report (company
// name, address, financial year, report title, parameter line) in their
// current fonts. The user changes a line's font through the font dialog
// (Ctrl+O or the pop-up menu's "Font") or its bold, italic and underline
// through the pop-up menu (right mouse button); Ok stores the five fonts in
// the report's settings row. The preview hands over the report key and its
// heading texts and shows the window modally. The fonts kept are read while
// the window answers (entry::BoxFeed): a line whose font was changed
// meanwhile keeps it, and Ok waits for them.
#include "core/contracts/Contract.h"
#include "report_output/settings/ReportSettings.h"

#include <QDialog>
#include <array>

class QAction;
namespace entry {
class BoxFeed;
}
class QFontDialog;
class QLineEdit;
class QMenu;
class QPushButton;

namespace report_output {
// What the preview of a report hands to the heading font window.
struct FontDesignRequest {
    QString report;      // the report key
    QString reportTitle; // the title line
    QString parameter;   // the parameter line of the print dialog
};
} // namespace report_output

class frmFontDesign : public QDialog, public contracts::Takes<report_output::FontDesignRequest> {
    Q_OBJECT

public:
    explicit frmFontDesign(QWidget* parent = nullptr);

    void take(const report_output::FontDesignRequest& request) override
    {
        Report = request.report;
        ReportTitle = request.reportTitle;
        Parameter = request.parameter;
    }

    QString Report;
    QString ReportTitle;
    QString Parameter;

    // Fills the boxes and reads the report's row, its fonts given to the
    // boxes once it is in; done by the first show, or called directly (a
    // window that is not shown).
    void load();
    // The box of a heading part.
    QLineEdit* box(report_output::HeadingPart p) const { return m_boxes[size_t(p)]; }
    // The box the pop-up menu acts on (the one with the focus).
    int focusedBox() const { return m_focused; }
    // Shows the pop-up menu for a box as a right-click on it does.
    void popupFor(int box, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void chooseFont(int box);
    void setStyle(int which, bool on);
    void restack();
    void fitHeight(QLineEdit* box);
    void okClicked();
    int indexOf(QObject* o) const;
    int px(double twips) const;

    bool m_loaded = false;
    entry::BoxFeed* m_read = nullptr; // the fonts kept, read while the window answers
    int m_focused = 0;
    std::array<QLineEdit*, report_output::kHeadingParts> m_boxes{};

    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QFontDialog* Cd;
    QMenu* mnuFont;
    QAction* mnuFontName;
    QAction* mnuBold;
    QAction* mnuItalic;
    QAction* mnuUnderline;
};
