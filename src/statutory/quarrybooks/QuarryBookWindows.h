#pragma once
// The report windows of the quarry registers.
#include "framework/ReportWindow.h"

class Grid;
class QLineEdit;
class QRadioButton;
class QPushButton;

class rptFormHPatrak : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptFormHPatrak(QWidget* parent = nullptr);
};

class rptAvakRegister : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptAvakRegister(QWidget* parent = nullptr);
    Grid* summaryGrid() const { return grdMiss; }

private:
    void detail();
    void fillSummary();
    void printSummary();

    QRadioButton* Opt1 = nullptr;
    QRadioButton* opt2 = nullptr;
    QLineEdit* txtRate = nullptr;
    Grid* grdMiss = nullptr;
    QPushButton* cmdSummPrint = nullptr;
};

void registerQuarryBookWindows();
