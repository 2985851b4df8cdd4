#pragma once
// Carting bills (CSAL, document code "CSAL") with their lines (ciled), and
// the carting trips (Carting, document code "CART") they bill. CSAL keeps
// four tax summary slots.
#include "OlderFields.h"

namespace older {

struct CartingBill {
    int id = 0; // 0: not stored yet
    QString dbc = QStringLiteral("CSAL");
    QString invno;
    QDate date;
    QString trNo;
    QDate fDate, tDate; // invalid: Null
    QString billBookNo;
    int type = 0, pcode = 0, pcodeC = 0, ccode = 0;
    Decimal bamt;
    QString othD;
    Decimal othA, stP, stA, cstP, cstA, vatOn, igstA, sgstA, cgstA;
    int terms = 0;
    Decimal round;
    QString ent = QStringLiteral("C");
    Decimal amount;
    QString rmk, rmk1, place;
    int smsYn = 0;
    QString invType; // "T" or "R" (generated bills); empty for entered ones
    std::vector<TaxSlot> taxSlots; // four
};

struct CartingLine {
    int mastId = 0;
    QString dbc = QStringLiteral("CSAL");
    QString invno;
    QDate date;
    int srno = 0;
    QString iname, site, trNo;
    int trip = 0;
    Decimal qty;
    QString ratePer;
    Decimal rate1, rate, iamt, taxP, tax1P, tax2P;
    int pcode = 0;
};

struct CartingTrip {
    int id = 0;
    int pcode = 0, icode = 0, mcode = 0;
    QDate date;
    QString trNo, chlno, slipNo, place, ratePer;
    Decimal qty, rate, amount;
    QString dbc, billNo;
};

const TableOf<CartingBill>& cartingBillTable();
const TableOf<CartingLine>& cartingLineTable();
const TableOf<CartingTrip>& cartingTripTable();
constexpr int CartingSlots = 4;

std::optional<CartingBill> cartingBill(Connection& cn, int id, bool* ok = nullptr);
// The carting bills dated from..to (an invalid end leaves that side open) in
// the numbers' order (typednumber::Order), then by Id.
bool cartingBills(Connection& cn, const QDate& from, const QDate& to, QList<CartingBill>* out);
// The lines of a bill in srno order.
bool cartingLines(Connection& cn, int mastId, QList<CartingLine>* out);

// Writes a new bill with the next Id of CSAL (sets bill.id), in the caller's
// transaction.
bool insertCartingBill(Connection& cn, CartingBill& bill);
// Rewrites the stored bill (bill.id); *found false when the row is gone.
bool updateCartingBill(Connection& cn, const CartingBill& bill, bool* found = nullptr);
// Deletes the bill row alone; *found false when it was gone.
bool deleteCartingBill(Connection& cn, int id, bool* found = nullptr);
bool insertCartingLine(Connection& cn, const CartingLine& line);
bool deleteCartingLines(Connection& cn, int mastId);

// The unbilled trips of a party from..to of a document code ("CART"), in
// truck, place and rate-unit order (then date and Id).
bool unbilledTrips(Connection& cn, int pcode, const QDate& from, const QDate& to, const QString& dbc,
                   QList<CartingTrip>* out);

} // namespace older
