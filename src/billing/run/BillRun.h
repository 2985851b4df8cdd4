#pragma once
// One bill run for every kind of generated bill: the documents of a period
// (challans, royalty passes, carting trips) are planned into bills, one per
// party, customer or place, and the plan is applied in one transaction on the
// caller's connection, a slice of bills at a time as it grows: each bill
// numbered once the other stations' bills are in, its header written with
// its key taken here, its lines written in batches, the documents it covers
// marked with its number (only those still unbilled: a document another
// station billed meanwhile stops the run), and the slice's bills posted to
// the ledger when their kind is posted. Any failure or refusal rolls the
// whole run back.
//
// A kind of bill is a Target (where it goes) and a Numbering (how its bills
// are numbered); a window adds the planner that reads its documents and
// works out each bill's figures. Every value is bound; table and column
// names come from the targets' code constants.
#include "RowWriter.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

class Connection;

namespace billrun {

struct Target {
    QString billTable;        // Sale, CSAL
    QString billKey;          // highest + 1, taken by the run
    QString numberColumn;     // the bill's number
    QString lineTable;        // SaleIled, iled, ciled
    QString lineBillColumn;   // the line's column holding the bill's key
    QString lineNumberColumn; // the line's copy of the bill number; "" none
    QString docTable;         // the documents billed
    QString docKey;
    QString docMarkColumn;    // takes the bill number
    QString docUnbilled;      // condition of a document still unbilled
    QString postingDbc;       // "" posts nothing
};

struct Refusal {
    QString message;
    QString title;       // "" the program's own
    bool notice = false; // told with the information icon, not as an error
    bool isEmpty() const { return message.isEmpty(); }
};

// A bill's number and the columns that go with it (a serial, a book).
struct Number {
    QString number;
    RowValues columns;
};

// Gives the number of the index-th bill of the run (0 first), inside the
// transaction once the other stations' bills are in. The run's own bills
// are written in batches, so a numbering does not find them in the table:
// it counts on from the number it gave before. False with a refusal,
// or with an empty refusal on a database error.
using Numbering = std::function<bool(Connection& cn, int index, Number* out, Refusal* refusal)>;

struct PlannedBill {
    QString who;                  // the party, customer or place, for messages
    RowValues header;             // without the key and the number
    std::vector<RowValues> lines; // without the bill's key and number; one column set
    QVariantList documents;       // keys of the documents the bill covers
    RowValues markAlso;           // further columns set on those documents
    bool rateProblem = false;     // a line without a rate: told after the run
};

// A slice ends at so many bills or so many documents, whichever comes
// first. A planner that reads its documents in chunks reads a slice's worth
// at a time: their pages are still at hand when the slice marks them.
constexpr size_t kSliceBills = 256;
constexpr qsizetype kSliceDocuments = 256;

struct Plan {
    // Plans a bill. The run applies its plan a slice of bills at a time as
    // the plan grows, so a run over a year's documents never holds all its
    // bills at once. False when applying a slice failed: the planner then
    // returns false at once, and the run tells why.
    bool add(PlannedBill bill);

    // Parties, customers or places that get no bill, each with the reason
    // (told after the run; the others are billed all the same).
    QStringList skipped;
    // Messages told each in a box of its own after the run, before its end
    // (parties left out that the window names so).
    std::vector<Refusal> notices;
    Refusal refusal; // not empty: nothing is written (what was applied is rolled back)

    // The bills planned and not applied yet, and how the run applies them.
    std::vector<PlannedBill> pending;
    qsizetype pendingDocuments = 0;
    std::function<bool(std::vector<PlannedBill>& slice)> apply;
};

// Reads the documents and plans the bills, inside the transaction; false on
// a database error, or at once when Plan::add answers false.
using Planner = std::function<bool(Connection& cn, Plan* plan)>;

struct AppliedBill {
    int id = 0;
    QString number;
    QString who;
    bool rateProblem = false;
};

struct Result {
    bool ok = false;
    bool dbError = false; // the connection holds the error
    Refusal refusal;
    QString postingError; // a posting failed: its reason (the run is rolled back)
    std::vector<AppliedBill> bills;
    QStringList skipped;
    std::vector<Refusal> notices;
};

// The run. progress, when given, is told the number of bills written so far.
Result Run(Connection& cn, const Target& target, const Planner& planner, const Numbering& numbering,
           const std::function<void(int done)>& progress = {});

// The run's messages afterwards: the bills written, then the skipped ones.
QString RunReport(const Result& result, const QString& done = QStringLiteral("Generate Successfully"));

} // namespace billrun
