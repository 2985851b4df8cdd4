#pragma once
// One memo bill (retail or tax invoice as a debit or cash memo) as its layout
// prints it, whatever it was read from: the memo row, the party (none when
// the party row is missing), its lines with their material and unit, the
// tax type's name and the terms.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace invoices {

struct MemoParty {
    QString name, add1, add2, add3, city;
    QString tinNo, ctinNo;
    QDate tinDate;
    bool cashAccount = false; // the account type of a cash account (10)
};

struct MemoLine {
    QString item, site;
    QString unit; // the material's own unit; empty: the unit code's text
    std::optional<QString> ratePer;
    Decimal qty, rate, amount;
};

struct MemoRecord {
    QString invoiceNo;
    QString invType; // "T": a tax invoice, else retail
    QString rmk, rmk1, rmk2; // a cash customer's name and address lines
    QString bookNo;
    QDate date, fromDate, toDate;
    QString truckNo, passNo;
    QString taxTypeName;
    Decimal bamt, vatAmt, addVatP, addVatAmt, otherAmt;
    QString otherDesc;
    Decimal roundOff, amount;
    std::optional<MemoParty> party;
    std::vector<MemoLine> lines;
    QStringList terms;

    // A cash memo: the party is a cash account, or there is no party row
    // (the memo row then carries the name).
    bool cashMemo() const { return !party || party->cashAccount; }
};

} // namespace invoices
