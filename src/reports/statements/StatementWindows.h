#pragma once
// The weighbridge statements of the year database and of the local database
// of the offline weighbridge; the entry windows open them for their book.
#include "reports/framework/ReportWindow.h"

class rptWeightBridgeStatement : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptWeightBridgeStatement(QWidget* parent = nullptr);
};

class rptWeightBridgeStatementLocal : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptWeightBridgeStatementLocal(QWidget* parent = nullptr);
};
