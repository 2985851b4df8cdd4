#pragma once
// The bills of the older column set of Sale (document code in dbc, such as
// "SALE") and their lines in iled. Sale shares its key Id with the bills of
// the current column set: a new row takes the highest Id of the whole table
// plus one. Rows of the current set leave dbc empty and are never read here.
#include "OlderFields.h"

namespace older {

struct OlderSale {
    int id = 0; // 0: not stored yet
    QString dbc = QStringLiteral("SALE");
    QString invType; // "T" tax invoice, "R" retail
    QString invno;
    QDate date;
    int pcode = 0, pcodeC = 0, type = 0;
    QDate fDate, tDate;
    QString chlno, trNo, place;
    int trips = 0;
    QString ent, nt;
    int billBookNo = 0, terms = 0;
    QString rmk, rmk1, rmk2;
    int smsYn = 0, cashBill = 0, cashCode = 0;
    Decimal bamt, rgstP, rgstA, dmfP, dmfA, disP, disA, excP, excA, frtA;
    QString othD;
    Decimal othA, stP, stA, astP, astA, cstP, cstA, vatOn, igstA, sgstA, cgstA, amount, round;
    QString transport, vehNo;
    std::vector<TaxSlot> taxSlots; // five
};

struct IledLine {
    int mastId = 0;
    QString dbc = QStringLiteral("SALE");
    QString invno;
    QDate date;
    int srno = 0, pcode = 0, icode = 0;
    QString statNo;
    Decimal qty, rate1, rate, iamt, taxP, tax1P, tax2P, taxA, grossAmt;
    QString io, site, ratePer, spsmi, hsnCode, dummyInv;
};

const TableOf<OlderSale>& olderSaleTable();
const TableOf<IledLine>& iledTable();
// Tax summary slots of an older Sale row.
constexpr int SaleSlots = 5;

// By Id, a row of the older set (dbc not empty) only.
std::optional<OlderSale> olderSale(Connection& cn, int id, bool* ok = nullptr);
// The bills of a document code carrying the number, in Id order.
bool olderSalesNumbered(Connection& cn, const QString& dbc, const QString& invno, QList<OlderSale>* out);
// The lines of a bill in srno order.
bool iledLines(Connection& cn, const QString& dbc, int mastId, QList<IledLine>* out);

// Writes a new bill in the caller's transaction with the next Id of the
// table, and sets bill.id. False on a database error.
bool insertOlderSale(Connection& cn, OlderSale& bill);
bool insertIledLine(Connection& cn, const IledLine& line);

} // namespace older
