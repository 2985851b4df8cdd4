#pragma once
// The summary windows over the older pass table. No menu opens them; they
// are registered by name.
#include "reports/framework/ReportWindow.h"

class rptSalesItemHori : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptSalesItemHori(QWidget* parent = nullptr);
};

class rptMonthlyItemSummary : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptMonthlyItemSummary(QWidget* parent = nullptr);
};

class rptPMonthlyItemSummary : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptPMonthlyItemSummary(QWidget* parent = nullptr);
};

class rptDatePartyMaterialSum : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptDatePartyMaterialSum(QWidget* parent = nullptr);
};

void registerOlderSummaryWindows();
