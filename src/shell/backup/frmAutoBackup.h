#pragma once
// The backup settings window: the backup folder, the daily or weekly
// schedule, the log-on/log-off choice and the mail settings, kept as the one
// row of Backup; "&Email Data" runs the backup now, its copies written on a
// thread of their own while the window shows them, Close cancelling them.
#include "BackupSettings.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

class Connection;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTreeView;
class XPButton;
namespace work {
class LongWork;
}
namespace backup {
class BackupRun;
}

class frmAutoBackup : public QWidget {
    Q_OBJECT
public:
    // The settings are read at once from the connection given (not given:
    // CnMain).
    explicit frmAutoBackup(QWidget* parent = nullptr, Connection* cn = nullptr);

    // The settings as the controls show them.
    backup::BackupSettings settings() const;
    // The files the last "&Email Data" wrote.
    const QStringList& lastWritten() const { return m_written; }

    void cmdSave_Click();
    void cmdEmail_Click();
    void cmdCancel_Click();
    void cmdTBrowse_Click();
    // A drive picked: the folder list shows it.
    void Drive1_Change(const QString& drive);
    // A folder picked in the folder list.
    void Dir1_Change(const QString& folder);

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void buildControls();
    QGroupBox* buildDiskFrame();
    QGroupBox* buildMailFrame();
    Connection& cn() const;
    // The settings as stored now, kept as shown for the save.
    void load();
    void fill(const backup::BackupSettings& s);
    void showFolder(const QString& folder);
    void closeWindow();

    QLineEdit* txtFileName;
    QComboBox* Drive1;
    QTreeView* Dir1;
    QFileSystemModel* m_dirs;
    XPButton* cmdTBrowse;
    QRadioButton* optDaily;
    QRadioButton* optWeekly;
    QGroupBox* fraWeek;
    std::array<QCheckBox*, 7> chkDays{}; // chkMon ... chkSun
    QRadioButton* optETime;
    QRadioButton* optFirstTime;
    QGroupBox* fraDaily;
    QRadioButton* optDaily1;
    QRadioButton* optDaily2;
    QLineEdit* txtEmail;
    QLineEdit* txtPassword;
    QLineEdit* txtMobileNo;
    QLineEdit* txtEmailAfterDays;
    QCheckBox* chkAutoEmail;
    XPButton* cmdEmail;
    XPButton* cmdSave;
    XPButton* cmdCancel;
    QProgressBar* prgBackup;
    QLabel* lblProgress;
    QStringList m_written;
    QString m_passwordKept; // the stored mail password that cannot be opened at this login
    Connection* m_cn;
    ShownRecord m_shown{backup::SettingsShape()}; // the row as shown
    work::LongWork* m_work = nullptr; // "&Email Data"'s copies, on a thread of their own
    std::shared_ptr<backup::BackupRun> m_run; // the last "&Email Data", kept while its copies are made
};
