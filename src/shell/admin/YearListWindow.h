#pragma once
// The company list and the chosen company's year list that the change-year
// and remove-year windows share: companies sorted by name, each with its
// code; a company's years latest first, each with its YearId; a company
// click fills the years and selects the first (the latest).
#include <QDialog>

class QListWidget;
class QPushButton;

class YearListWindow : public QDialog {
    Q_OBJECT
public:
    // The chosen company's code and name, and the chosen year's id and label;
    // false when no year is chosen.
    bool chosen(int* coCode, QString* coName, int* yearId, QString* finYear) const;

    // Fills the companies and selects the first.
    void fillCompanies();

protected:
    // The window's name and caption, and its action button (the default
    // button) beside cmdCancel ("&Cancel") under the two lists.
    YearListWindow(QWidget* parent, const QString& name, const QString& caption, const char* actionName,
                   const QString& actionCaption);
    void fillYears();

    QListWidget* lstCompany;
    QListWidget* lstYear;
    QPushButton* m_action;
    QPushButton* cmdCancel;
};
