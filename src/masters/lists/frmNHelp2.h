#pragma once
// A grid lookup on the year database with a truck-number mode over the older
// truck table: in that mode every change of the search text lists the trucks
// whose number contains it.
#include "LookupWindow.h"

class Dialect;

class frmNHelp2 : public LookupWindow {
    Q_OBJECT

public:
    explicit frmNHelp2(QWidget* parent = nullptr);

    bool IsItemViewHelp = false; // the truck mode

    // The truck mode's query for a typed text.
    static SqlCond truckQuery(const QString& text, const Dialect& d);

protected:
    bool beforeRowSearch(const QString& text) override;
};
