#pragma once
// One document as the slip layouts print it, whatever table it came from:
// a weighing of RoyaltyPass with the names of its masters, and the party's
// address row for the challan. Sources (SlipSource.h) fill it; layouts only
// read it.
#include "routines/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace slips {

// The party's row as a challan addresses it.
struct PartyAddress {
    QString name, add1, add2, add3, city, gstNo, panNo, phoneNo;
    bool isPlant = false; // one of the company's own plants
};

struct SlipRecord {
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
};

// "HH:MM" of a stored time ("9:05", "09:05:33"); a text that is no time as it is.
QString hoursMinutes(const QString& stored);

} // namespace slips
