#pragma once
// The stored GST sales bill of material: one Sale header of the current
// column set and its SaleIled lines. Both writers (the bill generation and
// the sales bill entry) number, check, write and delete bills here,
// on the connection and inside the transaction they give. Every value is
// bound; no widget is touched.
#include "billing/run/BillRun.h"
#include "billing/tax/SaleBill.h"
#include "core/routines/Decimal.h"
#include "platform/RowWriter.h"
#include "platform/Ui.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <vector>

class Connection;

namespace sales {

struct SaleLineRow {
    int imid = 0;
    Decimal qty;
    QString unit;
    Decimal rateWithTax;
    Decimal rateWithoutTax;
    Decimal amt;
    QString rpDate; // challan date as text, "dd-MM-yyyy"
    QString rpno;   // challan number
    Decimal vat;    // Vat and AddiVat: half of the type's GST percentage
};

struct SaleBillRow {
    int id = 0; // 0: not stored yet
    QString yearId;
    int invId = 0;
    QString invoiceNo;
    QDate date;
    int pmid = 0;
    QDate fromDate, toDate; // invalid: Null
    int tmid = 1;
    Decimal royaltyRate;
    Decimal sgstP, cgstP, igstP, tcsP;
    billtax::SaleTotals totals;
    // The e-invoice reference as read. Only the result import writes it: a
    // new bill starts with an empty IRN and a rewrite leaves these columns.
    QString ackNo, irn, signedQr;
    QDate ackDate;
    std::vector<SaleLineRow> lines;
};

// What a change of a stored bill came to. A refusal carries what to tell
// the user, with the icon it is told with; a database error leaves its text
// on the connection.
struct BillChange {
    enum Outcome { Done, Refused, DbError };
    Outcome outcome = DbError;
    QString message, title;
    QString notice; // done: what the user is told besides
    Ui::Icon icon = Ui::Icon::Critical;
    bool done() const { return outcome == Done; }
    bool refused() const { return outcome == Refused; }
    static BillChange ok() { return {Done, {}, {}, {}}; }
    static BillChange failed() { return {}; }
    static BillChange refusal(const QString& message, const QString& title, Ui::Icon icon = Ui::Icon::Critical)
    {
        return {Refused, message, title, {}, icon};
    }
};

// The refusal of a bill registered with the e-invoice system.
QString RegisteredBillMessage(const QString& ackNo);
// The refusal of a bill another station deleted.
QString GoneBillMessage();
BillChange GoneBillRefusal();

// The next serial of the year: the highest InvId of the year's bills + 1.
int NextSerial(Connection& cn, const QString& yearCode, bool* ok = nullptr);
// The bill number of a serial: the prefix and the serial padded to five digits.
QString BillNumber(const QString& prefix, int serial);
// The serial a bill number carries: the digits after the prefix (letter
// case and invisible marks ignored); 0 when the number is not the prefix
// followed by digits, or its serial is past what a book holds.
int SerialOfNumber(const QString& prefix, const QString& number);

// True when another bill of the year (not exceptId) has the number: by its
// prefix, serial and what follows (P2 is P00002), letter case, surrounding
// blanks and invisible marks ignored. *ok false on a database error.
bool NumberTaken(Connection& cn, const QString& number, const QString& yearCode, int exceptId, bool* ok = nullptr);
// The first number of the year from the next serial on that no bill of
// the year carries; its serial and number agree.
bool FreeNumber(Connection& cn, const QString& prefix, const QString& yearCode, int* serial, QString* number);
// The message of a taken number.
QString DuplicateNumberMessage();

// Inside the caller's transaction: waits for any other station writing bills
// and keeps them waiting until the transaction ends, so numbers and challan
// marks read afterwards are final.
bool QueueForBills(Connection& cn);

// The header as ordered (column, value) pairs, the key and the e-invoice
// columns excluded.
RowValues HeaderValues(const SaleBillRow& bill);

// A line as ordered (column, value) pairs, without its bill's key.
RowValues LineValues(const SaleLineRow& line);
// Where the bill run writes generated bills of this kind: Sale and SaleIled,
// the challans of RoyaltyPass marked by their InvoiceNo.
billrun::Target SaleBillTarget();

// Writes a new bill: the Id is the highest of the whole table + 1, taken
// here; the lines follow in their order. Sets bill.id. False on a database
// error (the connection holds it); the caller rolls back.
bool InsertBill(Connection& cn, SaleBillRow& bill);
// A bill typed in the entry window, in the caller's transaction: once the
// other stations' bills are in, it takes the next free number, is written,
// and marks the challans its lines name (ChallanTies.h).
BillChange AddEnteredBill(Connection& cn, SaleBillRow& bill, const QString& prefix);
// Rewrites a stored bill in the caller's transaction: refused when another
// station deleted it or registered it with the e-invoice system since it
// was shown (read again here, the row locked), or when its new number is
// another bill's of the year (looked for again in this turn). Its lines are replaced, its
// header rewritten with Id, InvId and the e-invoice columns kept, and the
// challan marks follow the lines and the number.
BillChange UpdateBill(Connection& cn, const SaleBillRow& bill);
// Deletes a bill with its lines and puts the challans that carry its number
// back to unbilled ("-"), in the caller's transaction; refused as UpdateBill.
BillChange DeleteBill(Connection& cn, int id);

// Marks the challans as billed by the number; false when one of them is no
// longer unbilled (another run took it) or on a database error.
bool MarkChallans(Connection& cn, const std::vector<int>& challanIds, const QString& invoiceNo, bool* takenMeanwhile);

} // namespace sales
