#pragma once
// The report windows of the quarry registers.
#include "reports/framework/ReportWindow.h"

class Grid;
class QLineEdit;
class QRadioButton;
class QPushButton;

class rptFormHPatrak : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptFormHPatrak(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};

class rptAvakRegister : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptAvakRegister(QWidget* parent = nullptr);
    Grid* summaryGrid() const { return grdMiss; }

protected:
    void showEvent(QShowEvent* e) override;
    // Detail fills the summary beside the register.
    void reportShown() override { fillSummary(); }

private:
    bool m_shown = false;
    void fillSummary();
    void printSummary();

    QRadioButton* Opt1 = nullptr;
    QRadioButton* opt2 = nullptr;
    QLineEdit* txtRate = nullptr;
    Grid* grdMiss = nullptr;
    QPushButton* cmdSummPrint = nullptr;
};

void registerQuarryBookWindows();
