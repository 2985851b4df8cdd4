#pragma once
// "Compact & Repair Database": picks a database file and repairs it in its
// place, keeping the damaged file beside it. The start-up opens it with the
// file it could not use. The check and the copy run in a thread of their
// own while the window shows the file, the step and how far it has come;
// Cancel (its click, its key or Escape) stops them, and the file is
// replaced only once the repaired copy has passed its check and the clerk
// has not cancelled.
#include "RepairDatabase.h"

#include <QDialog>
#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

class frmRepairData : public QDialog {
    Q_OBJECT
public:
    explicit frmRepairData(QWidget* parent = nullptr);
    ~frmRepairData() override;

    void setFileName(const QString& file);
    void cmdBrowseClick();
    void cmdRepairClick();
    // Closing while a repair runs cancels it; the window closes when it
    // has stopped.
    void reject() override;

    bool repairing() const { return m_worker != nullptr; }

signals:
    // A repair has ended (repaired, failed or cancelled), its message shown.
    void repairEnded();

protected:
    // Escape while a repair runs is Cancel's click: the window stays.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showStep(RepairStep step, int percent);
    void workerDone();

    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblProgress = nullptr;
    QProgressBar* prgRepair = nullptr;

    QThread* m_worker = nullptr;
    std::atomic_bool m_cancel{false};
    bool m_closeWhenStopped = false;
    QString m_file, m_copy;
    RepairResult m_result;
};
