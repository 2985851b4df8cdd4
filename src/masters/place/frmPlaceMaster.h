#pragma once
// The place master: the places named on weighings, delivery places of
// challans and places of inward passes (PlaceMaster). A saved place is
// written into the local masters at once, where the weighbridge windows list
// the places and find their keys.
#include "NameMasterWindow.h"

class frmPlaceMaster : public NameMasterWindow {
    Q_OBJECT

public:
    explicit frmPlaceMaster(QWidget* parent = nullptr);

    void Display(Recordset& rs) override;

protected:
    ColumnValues columnValues() const override;
    std::optional<LocalRow> localRow(int key) const override;
};
