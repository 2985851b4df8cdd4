#pragma once
// The two vehicle masters, alike but for their table: frmVehicleMast keeps
// the trucks of outward delivery challans (VehicalMasterC), frmVehicleMastIn
// those of inward royalty passes (VehicalMasterI), each with its tare weight
// in kilograms. A saved vehicle is written into the local masters at once,
// where the weighbridge windows list the trucks and take their tare.
#include "masters/place/NameMasterWindow.h"

class QLineEdit;

class VehicleMasterWindow : public NameMasterWindow {
    Q_OBJECT

public:
    void Display(Recordset& rs) override;

    QLineEdit* txtTare;

protected:
    VehicleMasterWindow(const char* name, const QString& table, QWidget* parent);

    ColumnValues columnValues() const override;
    std::optional<LocalRow> localRow(int key) const override;
};

class frmVehicleMast : public VehicleMasterWindow {
    Q_OBJECT

public:
    explicit frmVehicleMast(QWidget* parent = nullptr);
};

class frmVehicleMastIn : public VehicleMasterWindow {
    Q_OBJECT

public:
    explicit frmVehicleMastIn(QWidget* parent = nullptr);
};
