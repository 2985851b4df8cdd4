#pragma once
// The rules of an inward royalty pass (document code ROYL, direction I) that
// need no window: the row filter of the year, the serial, royalty pass and
// SSP numbers, what a truck's and a party's earlier passes bring back, the
// filter handed to the slip dialog and the design list of vehicle types.
#include "core/contracts/SlipPrintRequest.h"
#include "core/routines/Decimal.h"
#include "core/routines/SqlCond.h"
#include "weighbridge/common/PassHistory.h"
#include "weighbridge/common/PassNumbering.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Connection;

namespace inward {

inline constexpr const char* Table = "RoyaltyPass";
inline constexpr const char* Key = "Id";
inline constexpr const char* Dbc = "ROYL";
inline constexpr const char* Direction = "I";

// The year's inward passes: dbc = 'ROYL' and YearId = the year code.
SqlCond yearFilter(const QString& yearCode);

class InwardNumbering {
public:
    explicit InwardNumbering(Connection& cn) : m_numbers(cn, QLatin1String(Dbc)) {}

    // The next serial of the year: 000001 for the first pass of the year,
    // then the greatest serial + 1 in the width of that serial. "" with *ok
    // false when the database cannot be read.
    QString nextSerial(const QString& yearCode, bool* ok = nullptr) const;
    // The royalty pass number after that of the newest pass (greatest Id)
    // from the mine, of any year, without leading zeros; "" when the mine has
    // no pass yet, "" with *ok false when the database cannot be read.
    QString nextPassNo(int mineKey, bool* ok = nullptr) const;
    // The SSP number after the greatest one of the newest date of the range
    // among the inward passes, zero-filled to its width; "" when there is
    // none or it is blank, "" with *ok false when the database cannot be
    // read.
    QString nextSspNo(const QString& sspRange, bool* ok = nullptr) const;

private:
    passes::PassNumbering m_numbers;
};

// What the truck's newest inward pass of any year brings to a new pass.
using TruckHistory = passes::TruckHistory;
// Names of the party and material come from the server masters; empty when
// their rows are gone. `ok` is set false when the read failed.
std::optional<TruckHistory> lastPassOfTruck(Connection& cn, const QString& truck, bool* ok);

// The trip distance of the party's newest inward pass (by date); `ok` as above.
std::optional<Decimal> lastKmOfParty(Connection& cn, int partyKey, bool* ok);

// The passes handed to the slip dialog: the year's inward passes from three
// days before the pass date to that date; outside supervisor mode only those
// not printed yet.
SlipFilter slipFilter(const QString& yearCode, const QDate& passDate, bool supervisor);

// The vehicle types of the window's design, each with its portal code.
const QStringList& vehicleTypes();

} // namespace inward
