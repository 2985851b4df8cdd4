#pragma once
// One document as the slip layouts print it, whatever table it came from:
// a weighing of RoyaltyPass with the names of its masters, and the party's
// address row for the challan. Sources (SlipSource.h) fill it; layouts only
// read it.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace slips {

// The party's row as a challan addresses it.
struct PartyAddress {
    QString name, add1{}, add2{}, add3{}, city{}, gstNo{}, panNo{}, phoneNo{};
    bool isPlant = false; // one of the company's own plants
    int acType = 0;       // the account type; 10 is the cash account
};

// The table a document was read from, for its printed mark.
enum class SlipTable { Weighings, Royal, Loader };

struct SlipRecord {
    SlipTable table = SlipTable::Weighings;
    int id = 0;
    QString number; // the slip number of the lists (SrNo)
    QString dbc;
    QDate date;
    QString vehicle;
    QString plantName, mineName, materialName, partyName; // from the local master copies
    QString passNo, sspNo, place, driver, delAddress;
    Decimal gross, tare, net; // kilograms
    Decimal netTons;          // as stored with the weighing
    QDate grossDate, tareDate;
    QString grossTime, tareTime; // as stored ("HH:mm")
    std::optional<PartyAddress> party; // none: the party has no row

    // The older pass table's further columns (the challans of the weighings
    // fill those they have; see SlipSource.cpp).
    QString chlno;        // printed instead of the number when not empty
    QString cashName;     // the cash customer's name (cashcode), empty for an account party
    QString rmk, rmk1, rmk2;
    Decimal passTons;     // tQty: the tons the pass covers
    Decimal brass;        // Bras
    Decimal qty;          // Qty: the quantity billed
    Decimal royaltyTons;  // BTQty
    QString ratePer;      // "B": rated per brass
    QString hsnCode;
    QString loaderName;   // loader slips: the loader
    std::optional<Decimal> rate; // estimate: the party's rate of the material; none without a rate row

    // The number a challan prints: the challan number, else the slip number.
    QString printedNumber() const { return chlno.trimmed().isEmpty() ? number : chlno; }
};

// "HH:MM" of a stored time ("9:05", "09:05:33"); a text that is no time as it is.
QString hoursMinutes(const QString& stored);

} // namespace slips
