#pragma once
// The report windows over the older sales and purchase bills: the sales
// register with its month summary and sales returns, the sales summary by
// quantity class with the uplak rows, and the GST purchase register. No menu
// opens them; they are registered by name.
#include "OlderSalesRegister.h"
#include "reports/framework/ReportWindow.h"

#include <memory>

class Grid;
class QPushButton;

namespace older_reports {

// What the sales register's window and its description share: the run's
// summary and hidden columns, and which view the run is for.
struct SalesRegisterState {
    SalesRegisterExtra extra;
    bool summaryView = false;
    int runs = 0; // runs built so far
};

reports::ReportDescription salesRegisterDef(std::shared_ptr<SalesRegisterState> state);
reports::ReportDescription salesSummaryDef();
reports::ReportDescription purchaseRegisterDef();
} // namespace older_reports

// The sales register: Detail shows the bills, Summary the month totals in a
// grid of their own; the output buttons take the grid shown.
class rptSalesRegister : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptSalesRegister(QWidget* parent = nullptr);
    // Summary: the register built again, its month totals shown once it
    // has been read.
    void showSummary();
    Grid* summaryGrid() const { return grdSummary; }

protected:
    Grid* shownGrid() const override;
    QString designKey() const override;
    void reportShown() override;

private:
    rptSalesRegister(std::shared_ptr<older_reports::SalesRegisterState> state, QWidget* parent);
    // After a run: the summary grid filled, the bills without a tax type named.
    void afterRun(bool summary);

    std::shared_ptr<older_reports::SalesRegisterState> m_state;
    int m_seenRuns = 0;
    Grid* grdSummary = nullptr;
    QPushButton* cmdSummary = nullptr;
};

class rptSalesSummary : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptSalesSummary(QWidget* parent = nullptr);
};

class rptPurcTaxRegisterGST : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptPurcTaxRegisterGST(QWidget* parent = nullptr);
};

void registerOlderSalesWindows();
