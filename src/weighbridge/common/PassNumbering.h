#pragma once
// The numbers of a RoyaltyPass row of one document code (RCHL for delivery
// challans, ROYL for inward passes): the serial of the year, the next pass
// number after the newest row of a plant or mine, and the next SSP number of
// an SSP range. Pass and SSP numbers run on across financial years. No
// widgets.
#include "PassFilters.h"

#include <QString>

class Connection;

namespace passes {

class PassNumbering {
public:
    PassNumbering(Connection& cn, QString dbc) : m_cn(cn), m_dbc(std::move(dbc)) {}

    // The next serial of the year: 000001 for the first row, then the
    // greatest serial + 1 in the width of that serial. "" with *ok false
    // when the database cannot be read.
    QString nextSerial(const QString& yearCode, bool* ok = nullptr) const;
    // The same inside the transaction that writes the row: the read first
    // waits for the other stations numbering the weighings (the queue of
    // QueueForKeys), on PostgreSQL within the read's own statement. Such a
    // read that waited may miss the row of the station it waited for: the
    // insert then meets that serial in the unique index and reads again.
    QString nextSerialQueued(const QString& yearCode, bool* ok = nullptr) const;
    // The pass number after that of the newest row (greatest Id) meeting the
    // condition (a plant and challan type, a mine); "" when there is none,
    // "" with *ok false when the database cannot be read.
    QString nextPassNo(const SqlCond& of, bool* ok = nullptr) const;
    // The SSP number after the greatest one of the newest date of the range;
    // "" when there is none or it is blank, "" with *ok false when the
    // database cannot be read.
    QString nextSspNo(const QString& sspRange, bool* ok = nullptr) const;

    // Numeric value + 1, without padding ("0045" gives "46").
    static QString passAfter(const QString& lastPassNo);
    // Numeric value + 1, zero-filled to the old length when shorter ("00099"
    // gives "00100", "0999" gives "1000"); "" for a blank text.
    static QString sspAfter(const QString& lastSspNo);

private:
    QString serialAfterGreatest(const QString& yearCode, bool queued, bool* ok) const;

    Connection& m_cn;
    QString m_dbc;
};

} // namespace passes
