#pragma once
// The list masters and the bill terms, each a ListMasterWindow over its own
// description.
#include "ListMasterWindow.h"
#include "ListSpec.h"

class frmDistMast : public ListMasterWindow {
    Q_OBJECT
public:
    explicit frmDistMast(QWidget* parent = nullptr) : ListMasterWindow(listspecs::district(), parent) {}
};

class frmTalukaMast : public ListMasterWindow {
    Q_OBJECT
public:
    explicit frmTalukaMast(QWidget* parent = nullptr) : ListMasterWindow(listspecs::taluka(), parent) {}
};

class frmDcAppMast : public ListMasterWindow {
    Q_OBJECT
public:
    explicit frmDcAppMast(QWidget* parent = nullptr) : ListMasterWindow(listspecs::dcSspRange(), parent) {}
};

class frmSSPMast : public ListMasterWindow {
    Q_OBJECT
public:
    explicit frmSSPMast(QWidget* parent = nullptr) : ListMasterWindow(listspecs::minesSspRange(), parent) {}
};

class frmTerms : public ListMasterWindow {
    Q_OBJECT
public:
    explicit frmTerms(QWidget* parent = nullptr) : ListMasterWindow(listspecs::terms(), parent) {}
};
