#include "PassLists.h"

#include "PassHistory.h"
#include "base/MasterFields.h"
#include "entry/ClsEntry.h"
#include "routines/Numbers.h"

#include <QLineEdit>

namespace passes {

void fillTalukaAndDistrict(const ClsEntry& e, QComboBox* taluka, QComboBox* district, Connection* year)
{
    e.FillCombo(taluka, SqlCond(QStringLiteral("SELECT Name FROM TalukaMast ORDER BY Name")), false, {}, nullptr,
                year);
    e.FillCombo(district, SqlCond(QStringLiteral("SELECT Name FROM DistMast ORDER BY Name")), false, {}, nullptr,
                year);
}

void fillLocalMasters(const ClsEntry& e, QComboBox* item, QComboBox* party, QComboBox* place, Connection* local)
{
    e.FillCombo(item, SqlCond(QStringLiteral("SELECT Iname, Icode FROM ItemMaster ORDER BY Iname")), true,
                QStringLiteral("Icode"), nullptr, local);
    e.FillCombo(party, SqlCond(QStringLiteral("SELECT Pname, Pcode FROM PartyMaster ORDER BY Pname")), true,
                QStringLiteral("Pcode"), nullptr, local);
    e.FillCombo(place, SqlCond(QStringLiteral("SELECT Name FROM PlaceMaster ORDER BY Name")), false, {}, nullptr,
                local);
}

void showTruckHistory(const TruckHistory& h, const TruckHistoryBoxes& b)
{
    masters::showInCombo(b.party, h.party);
    masters::showInCombo(b.material, h.material);
    masters::showInCombo(b.driver, h.driver);
    b.licNo->setText(h.licNo);
    b.tare->setText(Format(h.tare, u"#####0"));
    masters::showInCombo(b.vhlType, h.vhlType);
}

} // namespace passes
