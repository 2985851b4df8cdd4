#pragma once
// The login window driven as a person drives it: the program's start (the
// login state empty), the window's load, then the site password, the user and
// the password typed into the focused box and Login clicked.
#include <QString>
#include <memory>

class frmLogin;
class frmMain;
class QWidget;

namespace qotest {

// On the first-run setup window shown: the company typed, then the year
// (empty: the one proposed is left as it is), the site password, the user
// and the password twice, each after Tab; Create clicked.
bool typeSetup(QWidget* setup, const QString& company, const QString& year, const QString& site, const QString& user,
               const QString& password);
// On a login window shown (the program's own): a click into the site
// password, the three texts typed with Tab between them, Login clicked.
// False when a box or the button could not be reached.
bool typeLogin(frmLogin* login, const QString& site, const QString& user, const QString& password);

class LoginDriver {
public:
    LoginDriver();
    ~LoginDriver();
    // The window load; false when the program ended there.
    bool load();
    // Types the site password and leaves its box (as Tab does).
    void typeSitePassword(const QString& site);
    // Types the three texts and clicks Login; true when the login completed.
    bool login(const QString& site, const QString& user = QStringLiteral("admin"),
               const QString& password = QStringLiteral("secret"));
    // The load and the login (site1, admin, secret) with nothing said; false
    // with what was said in `said`.
    bool loadAndLogInQuietly(QString* said);
    frmLogin& window() { return *m_login; }
    frmMain& mainWindow() { return *m_main; }

private:
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<frmLogin> m_login;
};

} // namespace qotest
