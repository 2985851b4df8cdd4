#include "PassLists.h"

#include "PassDisplay.h"
#include "PassHistory.h"
#include "core/LoginState.h"
#include "core/entry/BoxFeed.h"
#include "core/entry/ClsEntry.h"
#include "core/routines/Numbers.h"
#include "masters/base/MasterFields.h"
#include "platform/Connection.h"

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

SqlCond distinctNames(const QString& column)
{
    // A Null name is one entry too, first on both engines as Nulls sort
    // everywhere in the program (Dialect::nullsFirst).
    return SqlCond(QStringLiteral("WITH RECURSIVE n(v, k) AS (SELECT MIN(%1), 0 FROM RoyaltyPass UNION ALL "
                                  "SELECT (SELECT MIN(%1) FROM RoyaltyPass WHERE %1 > n.v), n.k + 1 FROM n "
                                  "WHERE n.v IS NOT NULL) "
                                  "SELECT v FROM (SELECT v, k FROM n WHERE v IS NOT NULL UNION ALL "
                                  "SELECT NULL, -1 WHERE EXISTS (SELECT 1 FROM RoyaltyPass WHERE %1 IS NULL)) x "
                                  "ORDER BY k")
                       .arg(column));
}

void readNames(QWidget* window, const QList<std::pair<QComboBox*, QString>>& boxes, Connection& year)
{
    auto* feed = window->findChild<entry::BoxFeed*>(QString(), Qt::FindDirectChildrenOnly);
    if (!feed)
        feed = new entry::BoxFeed(window);
    QList<entry::BoxFeed::List> lists;
    for (const auto& [box, column] : boxes)
        lists.push_back({box, distinctNames(column)});
    if (year.isOpen())
        feed->start(year, lists);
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
