#pragma once
// What the e-invoice window reads and writes in the year's database: the
// bills of a period whose party has a GST number (pending, uploaded or all),
// a ticked bill with its party and item groups as the JSON file takes it,
// the seller's contact and state code, and the party data corrected in the
// list. Every value is bound; the list runs by year and date, a bill by its
// year and number, each served by an index. No widgets.
#include "EInvoiceMapper.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class Connection;
struct LoginState;

namespace einvoice {

enum class ListStatus { Pending, Uploaded, All };

// One row of the bill list.
struct ListRow {
    QString invoiceNo;
    QDate date;
    int pmid = 0;
    QString party, gstNo, phone, pinCode, stateName, city, add1, add2;
    Decimal taxable, igst, sgst, cgst, tcsAndRound, billAmt;
};

// Bills of the year in the period whose party has a GST number, in the
// numbers' order (typednumber::Order) then by date, handed over one at a time as they are read. Pending: IRN is the
// empty text; Uploaded: IRN is not empty; a null IRN is listed only by All.
// `row` answers false to stop the reading (true is then given back).
// False with the database's message.
bool ForEachListedBill(Connection& cn, const QString& yearCode, const QDate& from, const QDate& to,
                       ListStatus status, const std::function<bool(const ListRow&)>& row, QString* error);

// The bill of that number in the year, with its party and item groups; none
// when there is no such bill. *error is set when the database failed.
std::optional<BillSource> ReadBill(Connection& cn, const QString& yearCode, const QString& invoiceNo, QString* error);

// The seller: the login state's company values, Phone and Email of its
// CompanyMast row and the StateNo of its State in StateMast.
SellerSource ReadSeller(Connection& main, const LoginState& s);

// The five party columns the list edits.
struct PartyEdit {
    QString gstNo, phone, pinCode, stateName, city;
    bool operator==(const PartyEdit&) const = default;
};
// Writes them to the party row, bound, the state as the state master lists
// it with its GST code, as the party master stores them. False with the
// reason when the state is not in the list or the GST number is of another
// state (nothing is written), or with the database's message.
bool SavePartyEdit(Connection& cn, int pmid, const PartyEdit& e, QString* error);
// The five columns as the party row holds them now, as the list shows them;
// nullopt when the party is gone or the read fails.
std::optional<PartyEdit> ReadPartyEdit(Connection& cn, int pmid);

} // namespace einvoice
