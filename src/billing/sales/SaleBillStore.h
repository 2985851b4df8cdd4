#pragma once
// The stored GST sales bill of material: one Sale header of the current
// column set and its SaleIled lines. Both writers (the bill generation and
// the sales bill entry) number, check, write, read and delete bills here,
// on the connection and inside the transaction they give. Every value is
// bound; no widget is touched.
#include "RowWriter.h"
#include "routines/Decimal.h"
#include "tax/SaleBill.h"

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
    // The e-invoice reference as the entry window keeps it; the generation
    // writes an empty IRN only.
    bool writesEInvoice = false;
    QString ackNo, irn, signedQr;
    QDate ackDate;
    std::vector<SaleLineRow> lines;
};

// The next serial of the year: the highest InvId of the year's bills + 1.
int NextSerial(Connection& cn, const QString& yearCode, bool* ok = nullptr);
// The bill number of a serial: the prefix and the serial padded to five digits.
QString BillNumber(const QString& prefix, int serial);
// The serial a bill number carries: the digits after the prefix (letter
// case ignored); 0 when the number is not the prefix followed by digits.
int SerialOfNumber(const QString& prefix, const QString& number);

// True when another bill of the year (not exceptId) has the number, letter
// case and surrounding blanks ignored. *ok false on a database error.
bool NumberTaken(Connection& cn, const QString& number, const QString& yearCode, int exceptId, bool* ok = nullptr);
// The message of a taken number.
QString DuplicateNumberMessage();

// Inside the caller's transaction: waits for any other station writing bills
// and keeps them waiting until the transaction ends, so numbers and challan
// marks read afterwards are final.
bool QueueForBills(Connection& cn);

// The header as ordered (column, value) pairs, the key excluded.
RowValues HeaderValues(const SaleBillRow& bill);

// Writes a new bill: the Id is the highest of the whole table + 1, taken
// here; the lines follow in their order. Sets bill.id. False on a database
// error (the connection holds it); the caller rolls back.
bool InsertBill(Connection& cn, SaleBillRow& bill);
// Rewrites a stored bill: its lines are replaced and its header rewritten
// with its Id and InvId kept. A changed number is carried to the challans
// the bill marked. *gone true (and false returned) when the bill is no
// longer there.
bool UpdateBill(Connection& cn, const SaleBillRow& bill, bool* gone);
// Deletes a bill with its lines and puts the challans that carry its number
// back to unbilled ("-"), all in the caller's transaction. *gone as above.
bool DeleteBill(Connection& cn, int id, bool* gone);
// Reads a bill with its lines (in the order written). False when missing
// or on a database error (*found tells which).
bool ReadBill(Connection& cn, int id, SaleBillRow* out, bool* found = nullptr);

// Marks the challans as billed by the number; false when one of them is no
// longer unbilled (another run took it) or on a database error.
bool MarkChallans(Connection& cn, const std::vector<int>& challanIds, const QString& invoiceNo, bool* takenMeanwhile);

} // namespace sales
