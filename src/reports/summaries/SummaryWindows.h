#pragma once
// The cross-table summary windows: passes by date and truck, challans by
// date and material, and by party and material.
#include "reports/framework/ReportWindow.h"

class rptDateAndVhlWisePurc : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptDateAndVhlWisePurc(QWidget* parent = nullptr);
};

class rptDateAndItemWiseSales : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptDateAndItemWiseSales(QWidget* parent = nullptr);
};

class rptPartyAndItemWiseSummary : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptPartyAndItemWiseSummary(QWidget* parent = nullptr);
};
