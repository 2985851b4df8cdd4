/*
 * Turns the one list window into five classes that differ only in the description passed to the
 * base constructor. A class of its own lets each list be registered by type, while the behaviour
 * stays in ListMasterWindow. The base keeps a reference, which holds because the listkinds
 * functions return static rows.
 */
#pragma once
// The list masters and the bill terms, each a ListMasterWindow over its own
// description.
#include "ListMasterWindow.h"
#include "ListKind.h"

class frmDistMast : public ListMasterWindow {
    Q_OBJECT
public:
    explicit frmDistMast(QWidget* parent = nullptr) : ListMasterWindow(listkinds::district(), parent) {}
};

class frmTalukaMast : public ListMasterWindow {
    Q_OBJECT
public:
    explicit frmTalukaMast(QWidget* parent = nullptr) : ListMasterWindow(listkinds::taluka(), parent) {}
};

class frmDcAppMast : public ListMasterWindow {
    Q_OBJECT
public:
    explicit frmDcAppMast(QWidget* parent = nullptr) : ListMasterWindow(listkinds::dcSspRange(), parent) {}
};

class frmSSPMast : public ListMasterWindow {
    Q_OBJECT
public:
    explicit frmSSPMast(QWidget* parent = nullptr) : ListMasterWindow(listkinds::minesSspRange(), parent) {}
};

class frmTerms : public ListMasterWindow {
    Q_OBJECT
public:
    explicit frmTerms(QWidget* parent = nullptr) : ListMasterWindow(listkinds::terms(), parent) {}
};
