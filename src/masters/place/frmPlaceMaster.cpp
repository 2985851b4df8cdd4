/*
 * Gives a one-name master its place parts: the list query, the filling of the form, the saved
 * column and the row for the local masters. The base class blocks a save when the name is blank or
 * the server connection is closed, so the values built here rest on those checks.
 */
#include "frmPlaceMaster.h"

#include "platform/Connection.h"

#include <QLabel>
#include <QLineEdit>

frmPlaceMaster::frmPlaceMaster(QWidget* parent)
    : NameMasterWindow("frmPlaceMaster", QStringLiteral("PlaceMaster"), QStringLiteral("Place Master"),
                       QStringLiteral("Place :"), QStringLiteral("Place"), parent)
{
    ViewQuery = SqlCond(QStringLiteral("SELECT Id, Name FROM PlaceMaster ORDER BY ")
                        + connection().dialect().textOrder(QStringLiteral("Name")) + QStringLiteral(", Id"));
}

void frmPlaceMaster::Display(Recordset& r)
{
    lblID->setText(r.text(QStringLiteral("Id")));
    txtName->setText(r.text(QStringLiteral("Name")));
}

MasterWindow::ColumnValues frmPlaceMaster::columnValues() const { return {{QStringLiteral("Name"), txtName->text()}}; }

std::optional<MasterWindow::LocalRow> frmPlaceMaster::localRow(int key) const
{
    return LocalRow{QStringLiteral("PlaceMaster"), QStringLiteral("Id"), {txtName->text(), key}};
}
