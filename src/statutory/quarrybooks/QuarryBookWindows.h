#pragma once
// The report windows of the quarry registers.
#include "reports/framework/ReportWindow.h"

#include <memory>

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

protected:
    // Detail reads the summary beside the register with it, and shows it.
    std::function<void(Connection& cn)> besideReport(const reports::ReportRun& run) override;
    void reportShown() override { fillSummary(); }

private:
    struct SummaryRead;
    std::shared_ptr<SummaryRead> m_summary; // the last Detail's
    void fillSummary();
    void printSummary();

    QRadioButton* Opt1 = nullptr;
    QRadioButton* opt2 = nullptr;
    QLineEdit* txtRate = nullptr;
    Grid* grdMiss = nullptr;
    QPushButton* cmdSummPrint = nullptr;
};

void registerQuarryBookWindows();
