#pragma once
// The arithmetic of a delivery challan: net weight and tons from the two
// weights, the amounts from the rates, the tons beyond the pass, the place as
// it is stored, and the texts of the checks that go with them. No widgets.
#include "core/contracts/SlipPrintRequest.h"
#include "core/routines/Decimal.h"
#include "weighbridge/common/PassFigures.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace challan {

using passes::tonsOf;
using passes::WeightFigures;
using passes::weightFigures;

// Amount = rate x pass tons; difference amount = difference rate x (net
// tons - pass tons).
struct Amounts {
    Decimal amount;
    Decimal diffAmount;
};
Amounts amountsOf(const Decimal& rate, const Decimal& diffRate, const Decimal& passTons, const Decimal& netTons);

// The tons beyond the pass, written at the save.
inline Decimal differenceTons(const Decimal& netTons, const Decimal& passTons) { return netTons - passTons; }

// The site or place as stored: upper case, its first 15 characters.
QString placeToStore(const QString& typed);
constexpr int PlaceLength = 15;

// Both weights present and the gross below the tare: refused at the save.
// A tare alone (gross 0) is the first weighing of two and passes.
bool grossBelowTare(const Decimal& gross, const Decimal& tare);
QString grossBelowTareMessage();

// Net tons above 50 are questioned (the save goes on).
bool tonsNeedCheck(const Decimal& netTons);
QString tonsCheckMessage(const Decimal& netTons);

// A challan taken into a bill: its bill number is neither "-" nor empty.
bool isBilled(const QString& invoiceNo);
QString billedEditMessage();
QString billedDeleteMessage(const QString& invoiceNo);

// The challans handed to a slip dialog: the year's challans from three days
// before the challan date to that date.
SlipFilter printFilter(const QString& yearCode, const QDate& challanDate);

// The design lists of the window.
const QStringList& vehicleTypes();  // 51 entries, portal code after the dash
const QStringList& challanTypes();  // "Manual", "Online"
const QStringList& districtNames(); // the 34 names the offline window keeps

} // namespace challan
