#pragma once
// The registers of the challans and of the inward passes, by date and pass
// number and date-wise.
#include "reports/framework/ReportWindow.h"

class rptChlnRegDetail : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptChlnRegDetail(QWidget* parent = nullptr);
};

class rptChlnRegDetailM : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptChlnRegDetailM(QWidget* parent = nullptr);
};

class rptRpGeneralRegister : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptRpGeneralRegister(QWidget* parent = nullptr);
};

class rptRpGeneralRegisterM : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit rptRpGeneralRegisterM(QWidget* parent = nullptr);
};
