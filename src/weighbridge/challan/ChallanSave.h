#pragma once
// The row a challan save writes into RoyaltyPass: every column in its order,
// the keys of a new row read inside the caller's transaction, and the edit of
// a shown row. No widgets; the window gathers the values.
#include "core/routines/Decimal.h"
#include "weighbridge/common/PassFigures.h"
#include "weighbridge/common/PassRowWriter.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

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

// The row the save writes for that key, column by column (Id first); texts
// trimmed where the save trims them, the place upper-cased and cut, the
// difference tons computed.
RowValues challanValues(int id, const ChallanRow& row);
// Its columns, in their order.
const QStringList& challanColumns();

using SaveOutcome = passes::PassSaveOutcome;

// Inside the caller's transaction. A new row takes the greatest Id + 1 and
// the next serial of the year, both read here again, and is written again
// with fresh numbers when another station took them first; `also` holds
// columns written beside the challan's own. The outcome holds the row as
// stored.
SaveOutcome insertChallan(Connection& cn, ChallanRow row, const RowValues& also = {});
// Rewrites the challan with that key (every column but Id); missing when it
// is no longer there. With Billing::Guarded (the server's challans) the bill
// number belongs to bill generation alone: it is never written, and inside
// the caller's transaction the stored one is read first (the row locked on
// PostgreSQL), so that a challan billed meanwhile is refused with the billed
// message and left as it is. Billing::None (the offline challans, which
// nothing bills) writes the row's "-" like any other column.
enum class Billing { Guarded, None };
SaveOutcome updateChallan(Connection& cn, int id, const ChallanRow& row, Billing billing = Billing::Guarded);

// The bill number stored now for the challan with that key (the row locked
// until the transaction ends, when one is open on PostgreSQL); nullopt when
// the row is gone or the read fails (*ok false then).
std::optional<QString> storedInvoiceNo(Connection& cn, int id, bool* ok = nullptr);

} // namespace challan
