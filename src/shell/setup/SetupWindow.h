#pragma once
#include <QDialog>

class QLineEdit;

// Asked once, when the data folder holds no main database: company, financial
// year, site password and the first user.
class frmSetup : public QDialog {
    Q_OBJECT
public:
    explicit frmSetup(QWidget* parent = nullptr);

private:
    void onCreate();

    QLineEdit* m_company;
    QLineEdit* m_year;
    QLineEdit* m_site;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
};
