#pragma once
// The pages of the older voucher books: the cash or bank receipt or payment
// voucher (books CASR, CASP, BNKR, BNKP) with the bills it settles, and the
// debit or credit note (CRNT a credit note, any other book a debit note) with
// its items and totals. Each is one page drawn from what the voucher window
// shows (a record, never its controls), from the top margin down; x runs from
// the page's left edge. The settled bills and the note's party are read with
// bound values.
#include "core/routines/Decimal.h"
#include "invoicing/bills/InvoiceOptions.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Connection;
class DrawTarget;

namespace invoices {

struct SettledBill {
    QString billNo;
    QDate date; // of the sales bill of that number; invalid when there is none
    Decimal amount, kasar;
};

struct VoucherRecord {
    QString book, key; // the voucher's book and key; an empty key draws nothing
    QString number;
    QDate date;
    QString party, bank;
    Decimal amount;
    QString rmk1, rmk2;
    std::vector<SettledBill> settled;
};

struct NoteParty {
    QString add1, add2, add3, tinNo, ctinNo;
};

struct NoteItem {
    QString description, qty;
    Decimal rate, amount;
};

struct NoteRecord {
    QString book, key;
    QString partyName, number;
    QDate date;
    std::optional<NoteParty> party; // none: the party is not in pmast
    std::vector<NoteItem> items;
    Decimal disA, disP, frtA, othA, cstA, cstP, stA, netAmt;
    QString othD;
};

// The bills a voucher settles (bills by its key and book), each with the
// date of the sales bill of its number. False on a database error.
bool readSettledBills(Connection& cn, const QString& key, const QString& book, std::vector<SettledBill>* out);

// One page each; the caller ends the page or the job.
void drawCashBankVoucher(DrawTarget& page, double topTwips, const VoucherRecord& v, const InvoiceCompany& company);
void drawDebitCreditNote(DrawTarget& page, double topTwips, const NoteRecord& n, const InvoiceCompany& company);

} // namespace invoices
