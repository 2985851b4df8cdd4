#pragma once
// The print windows of the monthly returns.
#include "ReturnPrintWindow.h"

namespace statutory {

ReturnWindowSpec formF2Spec();
ReturnWindowSpec formJSpec();
ReturnWindowSpec formJLinkedSpec();
ReturnWindowSpec formHSpec();

} // namespace statutory

class frmFormGPrint : public statutory::ReturnPrintWindow {
    Q_OBJECT
public:
    explicit frmFormGPrint(QWidget* parent = nullptr) : ReturnPrintWindow(statutory::formF2Spec(), parent) {}
};

class frmFormHPrint : public statutory::ReturnPrintWindow {
    Q_OBJECT
public:
    explicit frmFormHPrint(QWidget* parent = nullptr) : ReturnPrintWindow(statutory::formJSpec(), parent) {}
};

class frmFormHPrintAvak : public statutory::ReturnPrintWindow {
    Q_OBJECT
public:
    explicit frmFormHPrintAvak(QWidget* parent = nullptr) : ReturnPrintWindow(statutory::formJLinkedSpec(), parent) {}
};

class frmFormHPrintCommon : public statutory::ReturnPrintWindow {
    Q_OBJECT
public:
    explicit frmFormHPrintCommon(QWidget* parent = nullptr) : ReturnPrintWindow(statutory::formHSpec(), parent) {}
};

void registerReturnWindows();
