#pragma once
// "New Year Process": adds the year that follows the current one for the
// logged-in company, on the database of the year before. The company and
// year in use stay as they are.
#include "core/contracts/CompanyRequest.h"
#include "core/contracts/Contract.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmNewYear : public QDialog, public contracts::Takes<contracts::CompanyRequest> {
    Q_OBJECT
public:
    explicit frmNewYear(QWidget* parent = nullptr);

    // The company of the heading, handed over by the main window or the
    // login before the show.
    void take(const contracts::CompanyRequest& r) override
    {
        CName = r.CName;
        CCode = r.CCode;
    }

    QString CName;
    int CCode = 0;

    // Runs once, at the first show (or earlier when called).
    void load();
    // The dates of the year that follows the year in cmbYear.
    void proposeYear();
    void cmdStart_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fromDateLeft();

    QLabel* lblCompany;
    QComboBox* cmbYear;
    QLineEdit* txtFromDate;
    QLineEdit* txtToDate;
    QPushButton* cmdStart;
    QPushButton* cmdExit;
    bool m_loaded = false;
    bool m_fromEdited = false;
    bool m_proposing = false; // its message box must not propose again
};
