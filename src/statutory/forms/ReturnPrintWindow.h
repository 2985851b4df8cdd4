#pragma once
// The print window of the monthly returns: printer, margins, the place (a
// plant or a quarry, when the return has one), the period and, for Form J,
// the book numbers and the royalty paid; Preview and Print run the shared
// printing procedure. Each return is a ReturnWindowDef; the four windows
// are that description and nothing more. The place list, the period and
// the printer kept are read while the window answers (entry::BoxFeed):
// Preview and Print wait for them, and a window closed before they are in
// keeps what was saved before.
#include "FormPage.h"
#include "ReturnLayouts.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace entry {
class BoxFeed;
}

namespace statutory {

// What a window's boxes hand to its return.
struct ReturnInput {
    qint64 place = 0;  // the chosen entry's key
    QString placeText; // as typed
    ReturnRun run;
    FormJTyped typed;
};

// A prepared page, or the message that stops the run.
struct PreparedPage {
    std::optional<FormPage> page;
    QString message;
    bool failed = false; // a read failed (critical), else nothing to print (exclamation)
};

struct ReturnWindowDef {
    QString name;    // objectName and the key of the saved period
    QString caption;
    QSize size;      // twips
    QString placeName, placeLabel; // "cmbPlant", "Plant Name"; empty name: no place box
    QString placeQuery;            // the list: texts, then keys (in the order of the texts, then the keys)
    QString placeText;             // the texts' column
    QString placeKey;              // the keys' column
    QString invalidPlace;          // "Select valid Plant"
    bool typedBoxes = false;       // book numbers and royalty (Form J)
    int paperCode = 9;
    int orientation = 0;           // the printer's, 2 landscape; 0 as it is
    std::function<PreparedPage(Connection& cn, const ReturnInput& in)> prepare;
};

class ReturnPrintWindow : public QDialog {
    Q_OBJECT

public:
    ReturnPrintWindow(ReturnWindowDef def, QWidget* parent = nullptr);
    ~ReturnPrintWindow() override;

    const ReturnWindowDef& def() const { return m_def; }
    // The boxes as a run would read them.
    ReturnInput input() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void load();
    bool checks(bool printing);
    void run(bool printing);
    // Keeps the period and the printer chosen (once, on closing).
    void savePeriod();
    int px(double twips) const;

    ReturnWindowDef m_def;
    bool m_loaded = false, m_printersFilled = false, m_saved = false;
    bool m_keptComing = false; // the period and printer kept not read yet
    int m_proposedPrinter = -1; // the printer proposed as the window showed
    entry::BoxFeed* m_boxes = nullptr;
    QString m_keptPrinter; // the printer chosen last, by its name
    QComboBox* cmbPrinter = nullptr;
    QGroupBox* fraSetting = nullptr;
    QLineEdit* txtTMargin = nullptr;
    QLineEdit* txtLMargin = nullptr;
    QComboBox* cmbPlace = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QLineEdit* txtBookNoF = nullptr;
    QLineEdit* txtBookNoT = nullptr;
    QLineEdit* txtRoyalTi = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace statutory
