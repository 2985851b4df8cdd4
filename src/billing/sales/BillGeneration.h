#pragma once
// Bill generation from delivery challans, without widgets: the parties with
// unbilled challans in a period, and one run that makes one bill per chosen
// party from its unbilled challans, marks those challans with the bill's
// number and numbers every bill, all in one transaction on the connection.
//
// Every bill of a run is worked out by the bill arithmetic the entry window
// uses (billtax::SaleBillOf), so the same challans cost the same whichever
// window bills them, and every bill amount is whole rupees.
#include "SaleBillStore.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class Connection;

namespace sales {

struct BillingParty {
    int id = 0;
    QString name;
    QString gstNo;
};

// Parties with a challan still marked "-" in the period, by name.
std::vector<BillingParty> BillingParties(Connection& cn, const QString& yearCode, const QDate& from, const QDate& to,
                                         bool* ok = nullptr);

struct GenerationRequest {
    QString yearCode;
    QString prefix;              // CompanyPrefix
    QDate from, to, billDate;
    QString taxTypeName;         // the tax type combo's text
    bool totalTons = false;      // quantity NetWeightTon instead of PassTon
    QString firstNumber;         // the number box: the first bill's number
    // The number box holds the number the window proposed, not one the
    // clerk typed: the run takes the next free number when it starts.
    bool numberProposed = false;
    Decimal royaltyPerTon;       // CompanyUperT
    std::vector<int> parties;    // the ticked parties, in list order
    // Told after each party, with the number of parties done (a progress bar).
    std::function<void(int done)> progress;
};

struct GeneratedBill {
    int id = 0;
    int pmid = 0;
    QString invoiceNo;
    bool rateProblem = false;
    billtax::SaleTotals totals;
    billtax::TaxPercents tax;
};

struct GenerationResult {
    bool ok = false;
    // Not ok: what to tell the user. dbError: a database error the caller
    // reports through GenerateErr (the connection holds it).
    QString refusal;
    QString refusalTitle;
    bool dbError = false;
    std::vector<GeneratedBill> bills;
};

// The run. Before anything is written: the tax type must exist, its GST
// be known and its kind agree with each party's state, the first number
// must be the prefix and a serial, and a typed one must be free (a proposed
// one taken meanwhile gives way to the next free number). Inside the transaction every later number is checked the same way
// (a taken number is passed over), InvId is always the serial of InvoiceNo,
// and a challan another run billed meanwhile stops the run. Any failure
// rolls the whole run back.
GenerationResult GenerateBills(Connection& cn, const GenerationRequest& rq);

// The message at the end of a run: "Generate Successfully" with the numbers
// the run used, and the proposed number that was taken meanwhile.
QString GenerationReport(const GenerationRequest& rq, const GenerationResult& result);

// The message for a first number that carries no serial.
QString NumberWithoutSerialMessage(const QString& prefix);

} // namespace sales
