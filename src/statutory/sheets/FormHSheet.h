#pragma once
// The "FORM - H" monthly return of one quarry on a sheet: title, the
// instructions to the lease holder, the quarry's particulars, the stock table
// of the black trap (production, opening stock, outward, difference ton,
// closing stock), the pass-book and pass-number ranges and the signature
// lines. The figures are one query over `royal`; the opening stock counts
// every row before the period the way the period counts its own, so one
// month's closing stock is the next month's opening.
#include "core/routines/Decimal.h"

#include <QDate>
#include <QString>

class Connection;
namespace older {
struct Mine;
}
namespace xlsx {
class SheetCanvas;
}

namespace statutory {

struct FormHInput {
    QString quarry;      // mmast.mname as chosen
    bool listed = true;  // the name is an entry of the list (else every quarry's rows)
    QDate from, to;
    QString paidRoyalty; // as typed
    QString bookFrom, bookTo;
};

struct FormHFigures {
    Decimal opening, production, outward, difference;
    QString firstPass, lastPass;
    Decimal closing() const { return opening + production - (outward + difference); }
};

// The month's figures of the quarry.
bool readFormHFigures(Connection& cn, const FormHInput& in, const older::Mine& quarry, FormHFigures* out, QString* error);

// Writes the sheet; a quarry without a master row leaves it empty. False with
// the database's message when a query fails.
bool writeFormHSheet(Connection& cn, const FormHInput& in, xlsx::SheetCanvas& sheet, QString* error);

} // namespace statutory
