#pragma once
// Renumbering of voucher books (ReNumVoucher): the documents of a book get
// consecutive numbers in date order from a start number (a day's documents
// in the numbers' order of their old numbers), and every row that
// belongs to a document follows it: the ledger lines (gl_led), item lines
// (iled), settled bills (bills) and the book's further detail table by the
// document's key (mastid; a further table without one by the old number,
// where a single document had it), and the passes and carting trips that
// carry a bill's number (royal.BILLNO, Carting.BILLNO). Where several
// documents shared an old number, each pass or trip follows the one that
// covers it (its pass, or its account, place, customer and period). Every
// row keeps its old number in DummyInv.
//
// The documents are read first, their new numbers worked out, and each
// table is then written by a statement or two for the whole book. Only the
// book's own rows (its document code) are renumbered. A book's table and
// further table must be tables of the year database with the columns the
// renumbering uses; a book that names anything else is refused before
// anything is changed. Everything runs in one transaction, in turn with the
// other writers of the books' tables (the bill runs, the carting entry and
// re-processing wait for it, and it for them).
#include <QList>
#include <QString>

#include <functional>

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
    QString dbc, start, mltFile{};
    bool ledger = false, stock = false, billwise = false;
};

// The number after `previous` in the width of the start: its value plus one,
// zero-padded on the left to that width.
QString NextVoucherNumber(const QString& previous, int width);

struct RenumberResult {
    bool ok = false;
    QString error; // a refusal or the database's message
};

// Where a renumbering is: the book (its place among the books; the count
// of books when every book is done and the work is saved), the step within
// the book, the book's count of steps and what the step writes.
struct RenumberStep {
    int book = 0;
    int step = 0, steps = 1;
    QString what;
};

RenumberResult RenumberBooks(Connection& cn, const QList<RenumberBook>& books,
                             const std::function<void(const RenumberStep&)>& told = {});

} // namespace olderbills
