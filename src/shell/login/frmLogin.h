#pragma once
// The login window: connects to the main database, lets the user choose a
// company and a financial year, checks the site password and the user's
// password, fills the login state, opens the year database and shows the
// main window. Offers the offline weighbridge when the server is unreachable.
#include <QDialog>
#include <QPointer>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class QTimer;
class XPButton;
class frmMain;
class SchemaUpgrade;
struct SitePasswordRow;

class frmLogin : public QWidget {
    Q_OBJECT
public:
    explicit frmLogin(frmMain* mainWindow, QWidget* parent = nullptr);
    ~frmLogin() override;

    // The window load: false when the program is to end.
    bool Load();

    bool loginCompleted() const { return m_completed; }
    bool programEnded() const { return m_ended; }
    // Set false by tests: ending the program then only sets programEnded().
    bool quitOnEnd = true;

    void cmdLogin_Click();
    // Opens the new-year window for the listed company (no control calls it).
    void ShowNewYearForCompany();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void fillCompanies();
    void cmbCompany_Click();
    void txtSoftPw_LostFocus();
    void showSitePasswordWindow(bool wait, const SitePasswordRow& row);
    void endProgram();
    void stopBlinking();
    bool failStep(const QString& message); // reports a server failure; stays
    void readFailed(const QString& what, QWidget* focus); // a failing read before the password is accepted
    bool afterPasswordAccepted();
    void openImportWhenNeeded();
    // What the upgrade of an older database could not add, told once on
    // this station for as long as the same is missing.
    void tellSchemaGaps();

    frmMain* m_main;
    QComboBox* cmbCompany;
    QComboBox* cmbYear;
    QLineEdit* txtSoftPw;
    QLineEdit* txtUser;
    QLineEdit* txtPassword;
    XPButton* cmdLogin;
    XPButton* cmdExit;
    QLabel* lblProcess;
    QLabel* lblUpdate;
    QProgressBar* pb;
    QTimer* Timer1;
    QStatusBar* stbMain;
    bool m_completed = false;
    bool m_blinking = false;
    bool m_ended = false;
    bool m_offline = false;
    QPointer<QWidget> m_sitePasswords; // opened without waiting by a ChangPw password
    std::unique_ptr<SchemaUpgrade> m_upgrade; // of an older database, from the window load on
};
