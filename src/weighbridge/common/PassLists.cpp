/*
 * Builds the queries behind the combo box lists and shows a truck's earlier pass in its boxes. The
 * list functions read nothing themselves: they pair each box with its SQL, and the connection
 * passed in only supplies the dialect for the ordering. Names from the masters are plain selects,
 * while names found in the passes go through a recursive query.
 */
#include "PassLists.h"

#include "PassDisplay.h"
#include "PassHistory.h"
#include "core/LoginState.h"
#include "core/routines/Numbers.h"
#include "masters/base/MasterFields.h"
#include "platform/Connection.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace passes {

QList<entry::BoxFeed::List> talukaAndDistrict(QComboBox* taluka, QComboBox* district, const Connection& year)
{
    const Dialect& d = year.dialect();
    return {{taluka, SqlCond(QStringLiteral("SELECT Name FROM TalukaMast ORDER BY ") + d.textOrder(u"Name"_s))},
            {district, SqlCond(QStringLiteral("SELECT Name FROM DistMast ORDER BY ") + d.textOrder(u"Name"_s))}};
}

QString caselessOrder(const Connection* cn, const QString& column)
{
    return QStringLiteral(" ORDER BY ") + cn->dialect().caselessOrder(column);
}

QList<entry::BoxFeed::List> localMasters(QComboBox* item, QComboBox* party, QComboBox* place, const Connection& local)
{
    // The key column is selected beside the name and named again as the third member for items and
    // parties; places have no key. The key also settles the order of entries with equal names.
    return {{item,
             SqlCond(QStringLiteral("SELECT Iname, Icode FROM ItemMaster") + caselessOrder(&local, u"Iname"_s)
                     + QStringLiteral(", Icode")),
             QStringLiteral("Icode")},
            {party,
             SqlCond(QStringLiteral("SELECT Pname, Pcode FROM PartyMaster") + caselessOrder(&local, u"Pname"_s)
                     + QStringLiteral(", Pcode")),
             QStringLiteral("Pcode")},
            {place, SqlCond(QStringLiteral("SELECT Name FROM PlaceMaster") + caselessOrder(&local, u"Name"_s))}};
}

// Each step takes the smallest name greater than the last. For B, A, A and a Null, n holds A, B
// and then Null, which ends the recursion and is filtered out; the Null entry comes from the
// second SELECT. An empty table gives no entries. The column goes into the SQL as text, so it must
// be a column name, not user input.
SqlCond distinctNames(const Dialect& d, const QString& column)
{
    // A Null name is one entry too, first on both engines as Nulls sort
    // everywhere in the program (Dialect::textOrder).
    return SqlCond(QStringLiteral("WITH RECURSIVE n(v, k) AS (SELECT MIN(%1), 0 FROM RoyaltyPass UNION ALL "
                                  "SELECT (SELECT MIN(%1) FROM RoyaltyPass WHERE %1 > n.v), n.k + 1 FROM n "
                                  "WHERE n.v IS NOT NULL) "
                                  "SELECT v FROM (SELECT v, k FROM n WHERE v IS NOT NULL UNION ALL "
                                  "SELECT NULL, -1 WHERE EXISTS (SELECT 1 FROM RoyaltyPass WHERE %1 IS NULL)) x "
                                  "ORDER BY %2")
                       .arg(column, d.textOrder(QStringLiteral("v"))));
}

QList<entry::BoxFeed::List> nameLists(const QList<std::pair<QComboBox*, QString>>& boxes, const Connection& year)
{
    QList<entry::BoxFeed::List> lists;
    for (const auto& [box, column] : boxes)
        lists.push_back({box, distinctNames(year.dialect(), column)});
    return lists;
}

void showTruckHistory(const TruckHistory& h, const TruckHistoryBoxes& b)
{
    // The history brings names without keys, so they are shown as text and ShownKeys gets no
    // record of them here.
    showStoredText(b.party, h.party);
    showStoredText(b.material, h.material);
    showStoredText(b.driver, h.driver);
    b.licNo->setText(h.licNo);
    b.tare->setText(Format(h.tare, u"#####0"));
    showStoredText(b.vhlType, h.vhlType);
}

} // namespace passes
