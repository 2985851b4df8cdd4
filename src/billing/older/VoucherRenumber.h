#pragma once
// Renumbering of voucher books (ReNumVoucher): the documents of a book get
// consecutive numbers in date order from a start number, and every row that
// refers to a document by its number follows: the ledger lines (gl_led),
// item lines (iled), settled bills (bills) and the book's further detail
// table, by the old number kept in DummyInv, and the passes and carting
// trips that carry a bill's number (royal.BILLNO, Carting.BILLNO).
//
// Only the book's own rows (its document code) are renumbered. A book's
// table and further table must be tables of the year database with the
// columns the renumbering uses; a book that names anything else is refused
// before anything is changed. Everything runs in one transaction.
#include <QList>
#include <QString>

class Connection;

namespace olderbills {

struct VoucherBook {
    QString name, dbc, fromNo, mltFile;
    bool ledger = false, stock = false, billwise = false;
    int documents = 0; // the book's documents; -1 when its table cannot be read
};

// The books in the order the table returns them, each with its count.
bool LoadVoucherBooks(Connection& cn, QList<VoucherBook>* out, QString* error);

struct RenumberBook {
    QString dbc, start, mltFile;
    bool ledger = false, stock = false, billwise = false;
};

// The number after `previous` in the width of the start: its value plus one,
// zero-padded on the left to that width.
QString NextVoucherNumber(const QString& previous, int width);

struct RenumberResult {
    bool ok = false;
    QString error; // a refusal or the database's message
};

RenumberResult RenumberBooks(Connection& cn, const QList<RenumberBook>& books);

} // namespace olderbills
