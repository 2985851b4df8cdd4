#pragma once
// The login window driven as a person drives it: the program's start (the
// login state empty), the window's load, then the site password, the user and
// the password typed into the focused box and Login clicked.
#include <QString>
#include <memory>

class frmLogin;
class frmMain;

namespace qotest {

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
    frmLogin& window() { return *m_login; }
    frmMain& mainWindow() { return *m_main; }

private:
    std::unique_ptr<frmMain> m_main;
    std::unique_ptr<frmLogin> m_login;
};

} // namespace qotest
