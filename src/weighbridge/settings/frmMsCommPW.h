#pragma once
// The access window of the serial settings: the right code opens
// frmMSCommSetting.
#include <QDialog>

class QLineEdit;
class QAbstractButton;

class frmMsCommPW : public QDialog {
    Q_OBJECT
public:
    explicit frmMsCommPW(QWidget* owner = nullptr);

    // The access code: the setting Serial/SettingsAccessCode, "QZV" by default.
    static QString accessCode();
    // The typed text, in upper case, against the access code.
    static bool accessGranted(const QString& typed);

private:
    void cmdOkClick();

    QLineEdit* m_txtPassWord;
    QAbstractButton* m_cmdOk;
};
