#include "VehicleMasters.h"

#include "masters/base/MasterFields.h"

#include "core/routines/Numbers.h"
#include "platform/Connection.h"
#include "platform/TypedText.h"

#include <QLabel>
#include <QLineEdit>

VehicleMasterWindow::VehicleMasterWindow(const char* name, const QString& table, QWidget* parent)
    : NameMasterWindow(name, table, QStringLiteral("Vehicle Master"), QStringLiteral("Vehicle No :"),
                       QStringLiteral("Vehicle No"), parent)
{
    ViewQuery = SqlCond(QStringLiteral("SELECT Id, VehicalNo, TareWeight FROM %1 ORDER BY %2, Id")
                            .arg(table, connection().dialect().textOrder(QStringLiteral("VehicalNo"))));
    keepsNoInvisibleMarks(txtName); // a vehicle number is a code
    // The tare may be typed with its unit ("12000 kg"): its leading number counts.
    txtTare = masters::textBox(form(), "txtTare", 10, true);
    addRow(QStringLiteral("Tare Weight (Kgs) :"), txtTare);
}

void VehicleMasterWindow::Display(Recordset& r)
{
    lblID->setText(r.text(QStringLiteral("Id")));
    txtName->setText(r.text(QStringLiteral("VehicalNo")));
    txtTare->setText(Format(Decimal::fromVariant(r.value(QStringLiteral("TareWeight"))), u"####0"));
}

MasterWindow::ColumnValues VehicleMasterWindow::columnValues() const
{
    return {
        {QStringLiteral("VehicalNo"), txtName->text()},
        {QStringLiteral("TareWeight"), number(txtTare)},
        {QStringLiteral("Pmid"), 0},
        {QStringLiteral("owntruck"), 0},
        {QStringLiteral("OwnerMobileNo"), QStringLiteral("")}, // empty, not Null
    };
}

std::optional<MasterWindow::LocalRow> VehicleMasterWindow::localRow(int key) const
{
    // The tare as the number stored on the server, so that the weighbridge
    // reads the same weight offline.
    return LocalRow{Table, QStringLiteral("Id"), {txtName->text(), key, number(txtTare)}};
}

frmVehicleMast::frmVehicleMast(QWidget* parent)
    : VehicleMasterWindow("frmVehicleMast", QStringLiteral("VehicalMasterC"), parent)
{
}

frmVehicleMastIn::frmVehicleMastIn(QWidget* parent)
    : VehicleMasterWindow("frmVehicleMastIn", QStringLiteral("VehicalMasterI"), parent)
{
}
