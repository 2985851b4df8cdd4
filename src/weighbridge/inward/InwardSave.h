#pragma once
// The row an inward royalty-pass save writes into RoyaltyPass: the columns
// of an inward pass (no bill number, rates or amounts), the keys of a new row
// read inside the caller's transaction, and the edit of a shown pass. No
// widgets; the window gathers the values.
#include "core/routines/Decimal.h"
#include "weighbridge/common/PassFigures.h"
#include "weighbridge/common/PassRowWriter.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Connection;

namespace inward {

// The values of one inward pass as the window shows them.
struct InwardRow : passes::PassWeights {
    QString srno; // the serial box; a new row takes the next serial of the year
    QDate date;
    QString vehicalNo;
    int vmCid = 0;    // the truck's key in the local inward vehicle list, 0 when not there
    int placeMid = 0; // the place's key in the local place list, 0 when not there
    QString place;
    QString vhlType;
    int partyMid = 0; // the party is the plant too
    QString partyName;
    int imid = 0;
    QString itemName;
    int mmid = 0;
    QString passNo;
    Decimal totalKm;
    QString driver, licNo, transName;
    QString delDist, delVillage, delTaluka, sspRange, sspNo;
    QString yearId;
};

// The row the save writes for that key, column by column (Id first): texts
// trimmed where the save trims them, the place upper-cased (not shortened),
// the difference tons computed, challan type "Online", document code ROYL
// and direction I.
RowValues inwardValues(int id, const InwardRow& row);

using InwardSaveOutcome = passes::PassSaveOutcome;

// Inside the caller's transaction. A new row takes the greatest Id + 1 and
// the next serial of the year, both read here, and is written again with
// fresh numbers when another station took them first.
InwardSaveOutcome insertInward(Connection& cn, InwardRow row);
// Rewrites every column but Id of the inward pass with that key; missing
// when it is no longer there.
InwardSaveOutcome updateInward(Connection& cn, int id, const InwardRow& row);

// The key of a list entry, or when that is 0 or less the key found by name
// in a local master list (0 when not found; nothing when it could not be read).
std::optional<int> keyOrLocal(int entryKey, Connection& local, const QString& table, const QString& nameCol, const QString& keyCol,
               const QString& name);

} // namespace inward
