#pragma once
// The numbers a delivery challan is given: the serial of the year (six
// digits, per document code and year), the next pass (D.C.) number of a
// plant and challan type, and the next SSP number of an SSP range. The pass
// and SSP numbers run on across financial years.
#include "weighbridge/common/PassNumbering.h"

#include <QString>

class Connection;

namespace challan {

inline constexpr const char* Table = "RoyaltyPass";
inline constexpr const char* Dbc = "RCHL";

class ChallanNumbering {
public:
    // The connection the challans are kept on.
    explicit ChallanNumbering(Connection& cn) : m_cn(cn), m_numbers(cn, QLatin1String(Dbc)) {}

    // The next serial of the year: 000001 for the first challan, then the
    // greatest serial + 1 in the width of that serial. "" with *ok false when
    // the database cannot be read.
    QString nextSerial(const QString& yearCode, bool* ok = nullptr) const;
    // The pass number after the newest challan (greatest Id) of the plant and
    // challan type; "" when there is none, "" with *ok false when the
    // database cannot be read.
    QString nextPassNo(int plantKey, const QString& challanType, bool* ok = nullptr) const;
    // The SSP number after the greatest one of the newest date of the range;
    // "" when there is none or it is blank, "" with *ok false when the
    // database cannot be read.
    QString nextSspNo(const QString& sspRange, bool* ok = nullptr) const;

    // Numeric value + 1, without padding ("0045" gives "46").
    static QString passAfter(const QString& lastPassNo) { return passes::PassNumbering::passAfter(lastPassNo); }
    // Numeric value + 1, zero-filled to the old length when shorter ("00099"
    // gives "00100", "0999" gives "1000"); "" for a blank text.
    static QString sspAfter(const QString& lastSspNo) { return passes::PassNumbering::sspAfter(lastSspNo); }

private:
    Connection& m_cn;
    passes::PassNumbering m_numbers;
};

} // namespace challan
