#pragma once
// The sales report windows. The two statements let a user with the rate
// right correct a summary rate in the grid.
#include "reports/framework/ReportWindow.h"

#include <memory>

namespace reports {
struct SummaryRows;
}

class rptDailySalesWithTax : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptDailySalesWithTax(QWidget* parent = nullptr);
};

class rptSalesTaxRegisterGST : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptSalesTaxRegisterGST(QWidget* parent = nullptr);
};

class rptPartyItemWiseSumm : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptPartyItemWiseSumm(QWidget* parent = nullptr);
};

namespace reports {

// A statement window: its summary rate cells are edited in place; a
// confirmed rate is written through RateCorrection and the statement built
// again, the edited cell selected at the top.
class RateEditingWindow : public ReportWindow {
    Q_OBJECT
public:
    using Def = ReportDescription (*)(std::shared_ptr<SummaryRows>);
    RateEditingWindow(Def def, QWidget* parent);

private:
    RateEditingWindow(std::shared_ptr<SummaryRows> lines, Def def, QWidget* parent);
    void beforeEdit(int row, int col, bool& cancel);
    void validateEdit(int row, int col, bool& cancel);
    void afterEdit(int row, int col);

    std::shared_ptr<SummaryRows> m_lines;
};

} // namespace reports

class rptSalesStatement : public reports::RateEditingWindow {
    Q_OBJECT
public:
    explicit rptSalesStatement(QWidget* parent = nullptr);
};

class rptSalesStatementHorizantal : public reports::RateEditingWindow {
    Q_OBJECT
public:
    explicit rptSalesStatementHorizantal(QWidget* parent = nullptr);
};

void registerSalesReportWindows();
