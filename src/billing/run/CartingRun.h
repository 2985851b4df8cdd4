#pragma once
// Carting bills generated from the unbilled carting trips of a period: one
// bill per chosen party in CSAL, one ciled line per run of trips of the same
// truck, place and rate unit, the trips marked with the bill's number, the
// bill posted to the ledger, all in one bill run. Bills are numbered in two
// series, "T" (tax invoices) and "R" (retail invoices), each counted apart.
#include "billing/run/BillRun.h"
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <vector>

class Connection;

namespace billrun {

struct CartingParty {
    int pcode = 0;
    QString name;
    QString tinNo;
    QString invType; // "TX" or "RT"
    QString city;
};

// Parties with an unbilled trip in the period, by name; invType "TX" or
// "RT" lists those parties only, "" every party.
std::vector<CartingParty> CartingParties(Connection& cn, const QDate& from, const QDate& to, const QString& invType,
                                         bool* ok = nullptr);

// The next number of a series ('T' or 'R'): T00001 for the first bill.
QString NextCartingNumber(Connection& cn, QChar series, bool* ok = nullptr);

// One run of trips of a truck, place and rate unit.
struct CartingLine {
    QString truck, place, ratePer;
    int trips = 0;
    Decimal qty, amount;
    Decimal rate() const; // amount / quantity, three decimals
};

// The trips in the order of truck, place and rate unit, gathered into runs.
struct CartingTrip {
    QVariant id;
    QString truck, place, ratePer;
    Decimal qty, amount;
};
std::vector<CartingLine> CartingLines(const std::vector<CartingTrip>& trips);

struct CartingRequest {
    QChar series = QLatin1Char('R');
    QDate from, to, billDate;
    int salesAccount = 0;
    QString firstNumber;
    bool numberProposed = true; // the number box holds what the window proposed
    struct Party {
        int pcode = 0;
        QString name;
        QString tinNo; // written back to the party
    };
    std::vector<Party> parties; // the ticked ones, in list order
    std::function<void(int done)> progress;
};

Result GenerateCartingBills(Connection& cn, const CartingRequest& rq);

} // namespace billrun
