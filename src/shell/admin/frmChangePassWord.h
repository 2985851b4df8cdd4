#pragma once
// "Change Password": the logged-in user changes his own login password after
// proving the old one. Three failed attempts are allowed in a run of the
// program; the fourth ends it.
#include <QDialog>

class QLineEdit;
class QPushButton;

class frmChangePassWord : public QDialog {
    Q_OBJECT
public:
    explicit frmChangePassWord(QWidget* parent = nullptr);

    void cmdOk_Click();

    // Set false by tests: ending the program then only sets programEnded().
    bool quitOnEnd = true;
    bool programEnded() const { return m_ended; }

private:
    // A failed attempt: the message, and the end of the program after the
    // allowed number.
    void failedAttempt(const QString& message, const QString& lastMessage);
    void endProgram();

    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QLineEdit* txtNewPassword;
    QLineEdit* txtConfirmPassword;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    bool m_ended = false;
};
