/*
 * Declares the return windows as thin classes: each passes its own description to
 * ReturnPrintWindow, which does the work, and is a type of its own so that it can be registered by
 * name.
 */
#pragma once
// The print windows of the monthly returns.
#include "ReturnPrintWindow.h"

namespace statutory {

ReturnWindowDef formF2Def();
ReturnWindowDef formJDef();
ReturnWindowDef formJLinkedDef();
ReturnWindowDef formHDef();

} // namespace statutory

// Prints Form-F-2, whatever the class name suggests.
class frmFormGPrint : public statutory::ReturnPrintWindow {
    Q_OBJECT
public:
    explicit frmFormGPrint(QWidget* parent = nullptr) : ReturnPrintWindow(statutory::formF2Def(), parent) {}
};

// Prints Form-J from the quarry's own figures, with linked false.
class frmFormHPrint : public statutory::ReturnPrintWindow {
    Q_OBJECT
public:
    explicit frmFormHPrint(QWidget* parent = nullptr) : ReturnPrintWindow(statutory::formJDef(), parent) {}
};

// Takes the linked Form J path, though its caption reads Form-H.
class frmFormHPrintAvak : public statutory::ReturnPrintWindow {
    Q_OBJECT
public:
    explicit frmFormHPrintAvak(QWidget* parent = nullptr) : ReturnPrintWindow(statutory::formJLinkedDef(), parent) {}
};

class frmFormHPrintCommon : public statutory::ReturnPrintWindow {
    Q_OBJECT
public:
    explicit frmFormHPrintCommon(QWidget* parent = nullptr) : ReturnPrintWindow(statutory::formHDef(), parent) {}
};

void registerReturnWindows();
