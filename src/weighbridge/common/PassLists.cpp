#include "PassLists.h"

#include "PassDisplay.h"
#include "PassHistory.h"
#include "base/MasterFields.h"
#include "entry/ClsEntry.h"
#include "routines/Numbers.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace passes {

void fillTalukaAndDistrict(const ClsEntry& e, QComboBox* taluka, QComboBox* district, Connection* year)
{
    e.FillCombo(taluka, SqlCond(QStringLiteral("SELECT Name FROM TalukaMast ORDER BY Name")), false, {}, nullptr,
                year);
    e.FillCombo(district, SqlCond(QStringLiteral("SELECT Name FROM DistMast ORDER BY Name")), false, {}, nullptr,
                year);
}

QString caselessOrder(const QString& column)
{
    return QStringLiteral(" ORDER BY UPPER(%1), %1").arg(column);
}

void fillLocalMasters(const ClsEntry& e, QComboBox* item, QComboBox* party, QComboBox* place, Connection* local)
{
    e.FillCombo(item, SqlCond(QStringLiteral("SELECT Iname, Icode FROM ItemMaster") + caselessOrder(u"Iname"_s)), true,
                QStringLiteral("Icode"), nullptr, local);
    e.FillCombo(party, SqlCond(QStringLiteral("SELECT Pname, Pcode FROM PartyMaster") + caselessOrder(u"Pname"_s)),
                true, QStringLiteral("Pcode"), nullptr, local);
    e.FillCombo(place, SqlCond(QStringLiteral("SELECT Name FROM PlaceMaster") + caselessOrder(u"Name"_s)), false, {},
                nullptr, local);
}

void showTruckHistory(const TruckHistory& h, const TruckHistoryBoxes& b)
{
    showStoredText(b.party, h.party);
    showStoredText(b.material, h.material);
    showStoredText(b.driver, h.driver);
    b.licNo->setText(h.licNo);
    b.tare->setText(Format(h.tare, u"#####0"));
    showStoredText(b.vhlType, h.vhlType);
}

} // namespace passes
