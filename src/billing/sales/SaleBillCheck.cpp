/*
 * Decides whether a sales bill may be written, and if not, which field of the entry window is to
 * blame. CheckSaleBill stops at the first check that fails: those on the values in hand come
 * first, those that read the database after them. It writes nothing, so its answer on the number
 * holds only for the moment; UpdateBill looks a changed number up again inside its transaction.
 */
#include "SaleBillCheck.h"

#include "billing/tax/SupplyState.h"
#include "billing/tax/SupplyStateLoader.h"
#include "core/routines/Validation.h"

namespace sales {

namespace {

BillCheck refusedOn(BillField field, const QString& message, const QString& title, Ui::Icon icon)
{
    return {BillChange::refusal(message, title, icon), field};
}

// A failed read is no field's fault, so none is named.
BillCheck notRead() { return {BillChange::failed(), BillField::None}; }

} // namespace

BillCheck CheckSaleBill(Connection& cn, const SaleBillRow& bill, const BillCheckInput& in)
{
    using Ui::Icon;
    if (in.partyName.trimmed().isEmpty())
        return refusedOn(BillField::Party, NotChosenMessage(QStringLiteral("Party Name")),
                         InvalidFieldTitle(QStringLiteral("Party Name")), Icon::Information);
    if (bill.invoiceNo.trimmed().isEmpty())
        return refusedOn(BillField::Number, BlankTextMessage(QStringLiteral("Invoice No")),
                         InvalidFieldTitle(QStringLiteral("Invoice No")), Icon::Information);
    if (!bill.date.isValid())
        return refusedOn(BillField::Date, QStringLiteral("Enter Valid Date"), QStringLiteral("Error"),
                         Icon::Exclamation);
    if (bill.date < in.yearFrom || bill.date > in.yearTo)
        return refusedOn(BillField::Date, OutOfYearMessage(in.yearFrom, in.yearTo), QStringLiteral("Invalid Date"),
                         Icon::Exclamation);
    if (bill.lines.empty())
        return refusedOn(BillField::Lines, QStringLiteral("At least one item should be entered to save this bill"),
                         QStringLiteral("Invalid Item"), Icon::Information);
    if (!in.tax.ok())
        return refusedOn(BillField::TaxType, in.tax.refusal, QStringLiteral("Invalid Tax Type"), Icon::Critical);
    // Its kind must agree with the party's state, unless it is a stored bill
    // saved again with the party and type it is stored with.
    bool kept = false;
    // For a new bill the left side is already false: the stored choice is not read, kept stays
    // false and the state check below runs.
    if (!in.isNew && !billtax::ChoiceUnchanged(cn, billtax::SaleBillChoice, bill.id, bill.pmid, bill.tmid, &kept))
        return notRead();
    QString atOdds;
    // The return value tells only whether the check could be made; a disagreement with the party's
    // state comes back as text in atOdds.
    if (!kept && !billtax::SupplyRefusals(cn, billtax::PartyBook::Current, {{bill.pmid}}, in.tax, &atOdds))
        return notRead();
    if (!atOdds.isEmpty())
        return refusedOn(BillField::TaxType, atOdds, billtax::SupplyRefusalTitle(), Icon::Critical);
    // A new bill is numbered as it is written.
    if (in.isNew)
        return {BillChange::ok(), BillField::None};
    bool ok = false;
    // The bill's own id is left out, or a stored bill would clash with itself.
    const bool taken = NumberTaken(cn, bill.invoiceNo, bill.yearId, bill.id, &ok);
    if (!ok)
        return notRead();
    if (taken)
        return refusedOn(BillField::Number, DuplicateNumberMessage(), QStringLiteral("Stop !!!"), Icon::Critical);
    return {BillChange::ok(), BillField::None};
}

} // namespace sales
