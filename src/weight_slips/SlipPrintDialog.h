#pragma once
// The slip print dialog: one class for the whole family, each member a
// profile (SlipProfile.h). Opening restores the member's saved settings and
// lists the documents the opener's filter offers, with the opener's number
// preselected; Print (after the internet check, where the member has it) and
// Pre&View make the member's checks, save its settings, choose the printer
// and paper, and run the slips from From to To through its layout; Cancel and
// closing the window any other way save the settings again. "Selected Bill" shows
// the grid of the documents offered (where the member lists them) and makes
// a run print the ticked ones instead of the range. The documents are listed
// while the dialog answers (entry::BoxFeed): a run asked meanwhile waits for
// them, saying so, and a number typed into From or To meanwhile stays. While a
// run goes on the dialog names the slip being printed and how far the run has
// come, goes on answering, and Cancel stops the run after the slip being
// printed.
#include "SlipOptions.h"
#include "SlipProfile.h"
#include "core/contracts/SlipPrintRequest.h"

#include <QDialog>
#include <QHash>
#include <optional>

class Grid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace entry {
class BoxFeed;
}

namespace work {
class LongWork;
}

namespace slips {

class SlipPrintDialog : public QDialog, public SlipPrintWindow {
    Q_OBJECT
public:
    explicit SlipPrintDialog(const SlipProfile& profile, QWidget* parent = nullptr);

    // Sets the opener's request and loads the dialog.
    void setSlipPrint(const SlipPrintRequest& request) override;
    const SlipPrintRequest& request() const { return m_request; }

    // The options a run reads, as the boxes hold them now.
    SlipOptions options() const;
    // The numbers a run prints: from the From entry to the To entry, or to
    // the end of the list.
    QStringList range() const;
    // The numbers of the ticked grid rows, top to bottom.
    QStringList ticked() const;

    QComboBox* cmbFromBill = nullptr;
    QComboBox* cmbToBill = nullptr;
    QCheckBox* chkSelect = nullptr;
    Grid* grdBill = nullptr;
    QLabel* LBLNAME = nullptr; // the From slip's date and party, where the member shows it
    QCheckBox* chkDos = nullptr;
    QCheckBox* chkCashMemo = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblProgress = nullptr; // the slip being printed, while a run goes on
    QProgressBar* pb = nullptr;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void load();
    void restore(const QVariantMap& row);
    // The From and To lists and the grid of the documents, read while the
    // dialog answers; From and To then show the opener's number (or the
    // last), unless the clerk typed there meanwhile.
    void readLists();
    struct Listed;
    void showLists(Listed& listed, const QString& fromTyped, const QString& toTyped);
    void showGrid(bool on);
    // A run with no number to print tells why (none ticked, From empty or
    // naming no slip of its list).
    void sayNothingToPrint(bool selected);
    void showFromSlip();
    void run(bool print);
    bool passes(const SlipCheck& check);
    void save(SaveAt moment);
    void cancel();
    QString settingsName() const;

    QWidget* boxWidget(const char* name) const { return m_boxes.value(QLatin1String(name)); }
    QString boxText(const SlipBox& b) const;
    void setBoxText(const SlipBox& b, const QString& text);
    QComboBox* combo(const char* name) const;
    QLineEdit* edit(const char* name) const;

    const SlipProfile& m_profile;
    SlipPrintRequest m_request;
    QHash<QString, QWidget*> m_boxes;
    bool m_printing = false; // the print flag
    bool m_left = false;     // the settings were saved for closing
    work::LongWork* m_work = nullptr; // a run of slips, on the dialog's thread
    entry::BoxFeed* m_lists = nullptr; // the documents listed while the dialog answers
    int m_listsAsked = 0;              // the reads of the documents begun
};

} // namespace slips
