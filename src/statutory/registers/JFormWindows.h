#pragma once
// The J-Form register windows: inward royalty passes of a quarry and outward
// delivery challans of a plant.
#include "reports/framework/ReportWindow.h"

class rptOutwardProduction : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptOutwardProduction(QWidget* parent = nullptr);
};

class rptOutwardChallan : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptOutwardChallan(QWidget* parent = nullptr);
};
