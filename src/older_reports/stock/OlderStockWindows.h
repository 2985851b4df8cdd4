#pragma once
// The report windows of the mines stock statement and the carting reports.
// No menu opens them; the registry does (the window gallery, the tests).
#include "MinesStock.h"
#include "reports/framework/ReportWindow.h"

#include <memory>

class Grid;
class QPushButton;

class rptMinesStockStatement : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptMinesStockStatement(QWidget* parent = nullptr);
    // What the last Detail found (the Form G-1 reads it).
    const olderstock::MinesStockTotals& totals() const { return *m_totals; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rptMinesStockStatement(std::shared_ptr<olderstock::MinesStockTotals> totals, QWidget* parent);
    std::shared_ptr<olderstock::MinesStockTotals> m_totals;
};

class rptCartingSalesRep : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptCartingSalesRep(QWidget* parent = nullptr);
    Grid* summaryGrid() const { return grdSummary; }
    // The summary of the older sales bills in place of the bills (Summary),
    // shown once it has been read.
    void showSummary();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fillCompanies();
    void output(int which);
    void afterDrillDown();

    bool m_companies = false;
    Grid* grdSummary = nullptr;
    QPushButton* cmdSummary = nullptr;
};

class rptCartingStatment : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptCartingStatment(QWidget* parent = nullptr);
};

class frmPartyCartingStatment : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmPartyCartingStatment(QWidget* parent = nullptr);
};

void registerOlderStockWindows();
