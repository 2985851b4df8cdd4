// ClsEntry: duplicate and use checks, single values and formulas, the
// message of a database error, the numeric key filter, the monthly chart and
// the internet check.
#include "ClsEntry.h"

#include "BarChart.h"
#include "DbErrors.h"
#include "EntryKeys.h"
#include "WaitCursor.h"
#include "core/routines/DataAccess.h"
#include "core/routines/DataChecks.h"
#include "core/routines/Numbers.h"
#include "core/routines/SameNames.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

namespace {

// Whether a row matches. A query that fails counts as a match after the
// database's message: the save or delete that asked must not go on.
bool rowFound(const ClsEntry& e, Connection& cn, const QString& tbl, const SqlCond& cond, bool* failed)
{
    // One row is enough, as only existence is asked. The values of the condition travel beside the
    // SQL text and are not pasted into it.
    const QString sql = QStringLiteral("SELECT 1 FROM ") + cn.dialect().ident(tbl) + cond.where() + cn.dialect().limit(1);
    bool ok = false;
    // An invalid value alone could mean either no row or a failed query; ok tells the two apart.
    const bool found = cn.scalar(sql, cond.values, &ok).isValid();
    *failed = !ok;
    if (!ok)
        e.GenerateErr(cn);
    return found || !ok;
}

// Applies ValidText to each typed character before the box sees it. The box is the filter's
// parent, so Qt deletes the filter together with it and no other owner is needed.
class ValidTextFilter : public QObject {
public:
    ValidTextFilter(QLineEdit* tb, int type) : QObject(tb), m_tb(tb), m_type(type) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (obj != m_tb || e->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent*>(e)->text();
        // Keys that type nothing, and control keys (Enter, Tab, copy and
        // paste), are not characters typed into the box.
        if (text.isEmpty() || text.at(0).unicode() < 32)
            return false;
        // ValidText reports a refusal by setting its argument to 0, so it gets a copy. With type
        // 1, "a" (97) comes back as 0 and the key press is swallowed; "5" (53) comes back
        // unchanged and goes on to the box.
        int code = text.at(0).unicode();
        ClsEntry().ValidText(m_tb, m_type, code);
        return code == 0;
    }

private:
    QLineEdit* m_tb;
    // 1 admits digits, 2 digits and one decimal point; another value lets every character through.
    int m_type;
};

} // namespace

// True tells the caller not to save: either a matching row exists or the query failed.
bool ClsEntry::CheckDuplicate(const QString& tbl, const SqlCond& FindStr, const QString& FieldErr, QWidget* Obj,
                              Connection* Cn) const
{
    bool failed = false;
    if (!rowFound(*this, entry::connOrYear(Cn), tbl, FindStr, &failed))
        return false;
    // After a failed query rowFound has already shown the database's message, so the duplicate
    // message is skipped and the focus stays where it is.
    return failed || TellDuplicate(FieldErr, Obj);
}

// Follows the same convention as CheckDuplicate, but leaves the comparison of names to
// FindSameName, with Others as a further condition on the rows. It has to show the database error
// itself, since it does not go through rowFound.
bool ClsEntry::CheckDuplicateName(const QString& tbl, const QString& Column, const QString& Typed,
                                  const SqlCond& Others, const QString& FieldErr, QWidget* Obj, Connection* Cn) const
{
    Connection& cn = entry::connOrYear(Cn);
    bool ok = false;
    const bool found = FindSameName(cn, tbl, Column, Typed, Others, &ok);
    if (!ok) {
        GenerateErr(cn);
        return true;
    }
    return found && TellDuplicate(FieldErr, Obj);
}

// Returns true in every case, so that the checks can chain it behind their own result. FieldErr
// appears twice in the text: "Code" gives "This Code Already Exists. Enter Some Other value for
// Code".
bool ClsEntry::TellDuplicate(const QString& FieldErr, QWidget* Obj) const
{
    Ui::MsgBox(QStringLiteral("This ") + FieldErr + QStringLiteral(" Already Exists. Enter Some Other value for ")
                   + FieldErr,
               Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
    if (Obj)
        Obj->setFocus();
    return true;
}

// A failed query also returns true, so a delete that asks is held back. RaiseErr silences the
// in-use message only; a database error is shown regardless.
bool ClsEntry::IsUsed(const QString& tbl, const SqlCond& Qry, bool RaiseErr, Connection* Cn) const
{
    bool failed = false;
    const bool found = rowFound(*this, entry::connOrYear(Cn), tbl, Qry, &failed);
    if (found && !failed && RaiseErr)
        Ui::MsgBox(UsedInTransactionMessage(), Ui::Icon::Information, Ui::Buttons::Ok, QStringLiteral("Error"));
    return found;
}

std::optional<QString> ClsEntry::GetRelatedValue(const QString& tbl, const QString& rtnFld, const SqlCond& strCriteria,
                                  Connection* Cn) const
{
    return LookupValue(entry::connOrYear(Cn), tbl, rtnFld, strCriteria.sql, strCriteria.values);
}

// Computes Formula with the fields of one matching row as its names. There is no ORDER BY, so
// Criteria should single out one row where the choice matters. A failed query gives the error
// text; no matching row is a success with the result's value left at its default.
entry::FormulaResult ClsEntry::ReturnValue(const QString& Formula, const QString& TblName, const SqlCond& Criteria,
                                           Connection* Cn) const
{
    Connection& cn = entry::connOrYear(Cn);
    Recordset row;
    entry::FormulaResult r;
    if (!row.open(cn, SqlCond(QStringLiteral("SELECT * FROM ") + cn.dialect().ident(TblName) + Criteria.where() +
                                  cn.dialect().limit(1),
                              Criteria.values))) {
        r.error = row.errorText();
        return r;
    }
    if (row.eof()) {
        r.ok = true;
        return r;
    }
    return entry::evaluateFormula(Formula, [&row](const QString& name) -> std::optional<QVariant> {
        const int i = row.fieldIndex(name);
        // An empty optional means that the row has no such field, which is different from a field
        // that holds NULL.
        if (i < 0)
            return std::nullopt;
        return row.value(i);
    });
}

QString ClsEntry::GenerateErr(double ErrNum, const QString& ErrDesc) const
{
    const QString msg = entry::errorMessage(ErrNum, ErrDesc);
    // The wait cursors are taken off before the message, or the user would face a busy pointer
    // while it waits for an answer.
    WaitCursor::restoreAll();
    Ui::MsgBox(msg, Ui::Icon::Critical, Ui::Buttons::Ok, QStringLiteral("Stop !!!"));
    return msg;
}

QString ClsEntry::GenerateErr(const Connection& cn) const
{
    const entry::ErrNumDesc e = entry::errNumFor(cn);
    return GenerateErr(e.num, e.desc);
}

// KAsc is both input and answer: 0 on return means the character is refused. With type 2 and
// "12.5" in the box, a second "." (46) becomes 0, while "7" stays 55. Without a box the test for a
// second point is left out.
void ClsEntry::ValidText(const QLineEdit* tb, int TType, int& KAsc) const
{
    if (KAsc == 8) // backspace
        return;
    const bool digit = KAsc >= '0' && KAsc <= '9';
    if (TType == 1) {
        if (!digit)
            KAsc = 0;
    } else if (TType == 2) {
        if (KAsc == '.') {
            if (tb && tb->text().contains(QLatin1Char('.')))
                KAsc = 0;
        } else if (!digit) {
            KAsc = 0;
        }
    }
}

// Call it once for each box: another call adds a further filter and leaves the earlier one in
// place.
void ClsEntry::installValidText(QLineEdit* tb, int TType)
{
    if (tb)
        tb->installEventFilter(new ValidTextFilter(tb, TType));
}

// The query must deliver the columns mnth, Yr and Amt, in the order in which the bars are to
// appear, as nothing is sorted here.
void ClsEntry::ShowGraph(const SqlCond& Qry, BarChart* XChart, Connection* Cn) const
{
    Connection& cn = entry::connOrYear(Cn);
    Recordset rows;
    if (!rows.open(cn, Qry)) {
        GenerateErr(cn);
        return;
    }
    QStringList labels;
    QList<Decimal> values;
    // The C locale keeps the month names English whatever the user's regional settings are.
    const QLocale c = QLocale::c();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int month = int(ValInt(rows.text(QStringLiteral("mnth"))));
        const Decimal amount = Decimal::fromVariant(rows.value(QStringLiteral("Amt")));
        // Month 4 of year 2023 gives a label that starts with "Apr-23 Rs". A month outside 1 to 12
        // is clamped, so 0 reads as Jan and 13 as Dec.
        labels << c.monthName(qBound(1, month, 12), QLocale::LongFormat).left(3) + QLatin1Char('-') +
                      rows.text(QStringLiteral("Yr")).right(2) + QStringLiteral(" Rs") + FormatAmount(amount);
        values << amount;
    }
    // With no rows the chart is left as it was, not cleared.
    if (values.isEmpty() || !XChart)
        return;
    XChart->setShowValues(true);
    XChart->setData(labels, values);
}

void ClsEntry::Online_Connection(int waitMs) const
{
    // The nested loop goes on delivering events, so other handlers can run before this call
    // returns. With a wait of 0 or less the check runs at once.
    if (waitMs > 0) {
        // The window stays alive meanwhile.
        QEventLoop loop;
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    CheckInternetConnection();
}
