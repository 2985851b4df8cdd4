#pragma once
// The row a challan save writes into RoyaltyPass: every column in its order,
// the keys of a new row read inside the caller's transaction, and the edit of
// a shown row. No widgets; the window gathers the values.
#include "common/PassFigures.h"
#include "common/PassRowWriter.h"
#include "routines/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Connection;

namespace challan {

// The values of one challan as the window shows them.
struct ChallanRow : passes::PassWeights {
    QString srno; // the serial box; a new row takes the next serial of the year
    QDate date;
    QString vehicalNo;
    int vmCid = 0, placeMid = 0;
    int partyMid = 0;
    QString partyName;
    int plantMid = 0;
    int imid = 0;
    QString itemName;
    QString passNo, challanType;
    QString invoiceNo = QStringLiteral("-");
    Decimal rate, amount, diffRate, diffAmount;
    QString driver, licNo, transName, vhlType;
    QString delAddress, delDist, delVillage, delTaluka;
    QString sspRange, sspNo, place;
    Decimal totalKm;
    QString yearId;
};

// The columns the save writes, in their order (Id first).
const QStringList& challanColumns();
// Their values for the row with that key; texts trimmed where the save trims
// them, the place upper-cased and cut, the difference tons computed.
QVariantList challanValues(int id, const ChallanRow& row);

using SaveOutcome = passes::PassSaveOutcome;

// Inside the caller's transaction. A new row takes the greatest Id + 1 and
// the next serial of the year, both read here again, and is written again
// with fresh numbers when another station took them first.
SaveOutcome insertChallan(Connection& cn, ChallanRow row);
// Rewrites every column but Id of the challan with that key; missing when it
// is no longer there.
SaveOutcome updateChallan(Connection& cn, int id, const ChallanRow& row);

} // namespace challan
