// ClsEntry: navigation by single-row queries in key order, and the delete of
// the shown record with a neighbour shown afterwards.
#include "ClsEntry.h"

#include "DbErrors.h"
#include "EntryKeys.h"
#include "EntryWindow.h"
#include "Questions.h"
#include "WaitCursor.h"
#include "core/routines/Numbers.h"
#include "platform/Connection.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// None stands for an unknown move text; both move methods then return an empty Recordset and leave
// the window untouched.
enum class Step { First, Last, Prev, Next, None };

Step stepOf(const QString& moveStr)
{
    if (moveStr == QLatin1String("F"))
        return Step::First;
    if (moveStr == QLatin1String("L"))
        return Step::Last;
    if (moveStr == QLatin1String("P"))
        return Step::Prev;
    if (moveStr == QLatin1String("N"))
        return Step::Next;
    return Step::None;
}

// The value a MoveRecordN key text is compared with: a number as a number,
// anything else as text (quotes around it dropped).
QVariant objValue(const QString& obj)
{
    // Quotes are tested before numbers, so '12' in quotes stays the text 12, while a bare 12 goes
    // through keyValue. 12A is not a number as a whole and stays text.
    QString t = obj.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        return t.mid(1, t.size() - 2);
    if (leadingNumberText(t) == t && !t.isEmpty())
        return entry::keyValue(t, false);
    return t;
}

// The shared body of MoveRecord and MoveRecordN: "P" and "N" compare the key
// with keyValue by op (" <" or " >").
Recordset moveRecord(const ClsEntry& e, Step step, const SqlCond& Fltr, const QString& tbl, const QString& IdFld,
                     EntryWindow& frm, Connection& cn, const QString& op, const QVariant& keyValue)
{
    const Dialect& d = cn.dialect();
    const QString table = d.ident(tbl);
    const QString key = d.ident(IdFld);
    // Last and Prev read in reverse key order, so that the single row fetched is the one nearest
    // the end or nearest the shown key.
    const bool back = step == Step::Last || step == Step::Prev;
    SqlCond where = Fltr;
    // With keys 1, 3, 5 and 9 and 5 shown, Prev matches 1 and 3 and the reversed order puts 3
    // first; Next matches 9. First and Last use the filter alone and ignore keyValue.
    if (step == Step::Prev || step == Step::Next)
        where = Fltr && SqlCond(key + op + QStringLiteral(" ?"), {keyValue});
    Recordset rs;
    if (!rs.open(cn, SqlCond(QStringLiteral("SELECT * FROM ") + table + where.where() + entry::orderTop1(cn, key, back),
                             where.values)))
        e.GenerateErr(cn);
    // First and Last set all four buttons by the step alone. Prev and Next learn that they are at
    // an end only when a query finds nothing: a move onto the first record leaves Prev enabled,
    // and the next press disables it.
    switch (step) {
    case Step::First:
        frm.cmdFirst->setEnabled(false);
        frm.cmdPrev->setEnabled(false);
        frm.cmdLast->setEnabled(true);
        frm.cmdNext->setEnabled(true);
        break;
    case Step::Last:
        frm.cmdLast->setEnabled(false);
        frm.cmdNext->setEnabled(false);
        frm.cmdFirst->setEnabled(true);
        frm.cmdPrev->setEnabled(true);
        break;
    case Step::Prev:
        frm.cmdNext->setEnabled(true);
        frm.cmdLast->setEnabled(true);
        if (rs.eof()) {
            frm.cmdPrev->setEnabled(false);
            frm.cmdFirst->setEnabled(false);
            return rs; // the shown record stays
        }
        break;
    case Step::Next:
        frm.cmdPrev->setEnabled(true);
        frm.cmdFirst->setEnabled(true);
        if (rs.eof()) {
            frm.cmdNext->setEnabled(false);
            frm.cmdLast->setEnabled(false);
            return rs;
        }
        break;
    case Step::None:
        break;
    }
    // An empty result gets here only from First or Last, as Prev and Next have returned above. The
    // key label is cleared too, so that no later action works on a record that is no longer shown.
    if (rs.eof()) {
        e.IniText(frm);
        frm.lblID->clear();
    } else {
        frm.showRecord(rs);
    }
    return rs;
}

} // namespace

// Moves from the key in lblID. The returned set can be at its end while the window still shows the
// former record, so a caller must test eof before it uses the set.
Recordset ClsEntry::MoveRecord(const QString& MoveStr, const SqlCond& Fltr, const QString& tbl, const QString& IdFld,
                               EntryWindow& frm, bool IdIsDate, Connection* Cn) const
{
    const Step step = stepOf(MoveStr);
    if (step == Step::None)
        return {};
    // First and Last get " >" as well, but moveRecord does not use it for them.
    const QString op = step == Step::Prev ? QStringLiteral(" <") : QStringLiteral(" >");
    return moveRecord(*this, step, Fltr, tbl, IdFld, frm, entry::connOrYear(Cn), op,
                             entry::keyValue(frm.lblID->text(), IdIsDate));
}

// Moves by a key other than the one in lblID: the text in Obj or the number box of the window.
// IdFld must be the column which that value belongs to.
Recordset ClsEntry::MoveRecordN(const QString& MoveStr, const SqlCond& Fltr, const QString& tbl,
                                const QString& IdFld, EntryWindow& frm, bool IdIsDate, Connection* Cn,
                                const QString& Obj) const
{
    const Step step = stepOf(MoveStr);
    if (step == Step::None)
        return {};
    // A date key is taken from lblID by MoveRecord; Obj and the number box are then ignored.
    if (IdIsDate)
        return MoveRecord(MoveStr, Fltr, tbl, IdFld, frm, true, Cn);
    // Without a key text the document number box is compared as text.
    QVariant key;
    if (!Obj.isEmpty()) {
        key = objValue(Obj);
    } else {
        auto* inv = frm.findChild<QLineEdit*>(QStringLiteral("txtInvNo"));
        // The box text does not pass through objValue, so 12 stays text here, though the same 12
        // in Obj is treated as a number. A window without the box compares with an empty text.
        key = inv ? inv->text() : QString();
    }
    const QString op = step == Step::Prev ? QStringLiteral(" <") : QStringLiteral(" >");
    return moveRecord(*this, step, Fltr, tbl, IdFld, frm, entry::connOrYear(Cn), op, key);
}

// Runs the guard, the two extra statements and the delete in one transaction. With CommitAfterProc
// false, true means that the transaction is still open and the window unchanged: the caller must
// commit or roll back, and show a neighbour itself. Fltr plays no part in the delete; it only
// limits which neighbour is shown.
bool ClsEntry::DelRecord(EntryWindow& frm, const QString& tblNm, const QString& IdFl, const SqlCond& Fltr,
                         Connection* Cn, const SqlCond& Qry1, const SqlCond& Qry2, bool CommitAfterProc,
                         const std::function<bool(Connection&)>& Guard) const
{
    Connection& cn = entry::connOrYear(Cn);
    // The question comes before BeginTrans, so no transaction stays open while the user decides.
    if (!questions::confirmed(questions::deleteRecord()))
        return false;
    WaitCursor wait;
    // Kept from the start, because AfterDelete needs the old key and then replaces what the label
    // shows.
    const QString oldId = frm.lblID->text();
    if (!cn.BeginTrans()) {
        GenerateErr(cn);
        return false;
    }
    auto fail = [&] {
        // The error is read before the rollback, which is itself a call on the connection and
        // could replace it. The message comes last, so no lock is held while it waits for the
        // user.
        const entry::ErrNumDesc err = entry::errNumFor(cn);
        cn.RollbackTrans();
        GenerateErr(err.num, err.desc);
        return false;
    };
    const Dialect& d = cn.dialect();
    // The record's row is locked first, as a save of it locks it first
    // (PostgreSQL): a delete and a save of one record never each hold what
    // the other waits for.
    bool locked = true;
    if (d.isPg())
        cn.scalar(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?").arg(d.ident(tblNm), d.ident(IdFl)) + d.forUpdate(),
                  {entry::keyValue(oldId, frm.KeyIsDate)}, &locked);
    if (!locked)
        return fail();
    // The guard runs inside the transaction and after the lock, so what it reads belongs to the
    // same unit of work. If it refuses without a database error, nothing is shown here and the
    // guard itself must tell the user why.
    if (Guard && !Guard(cn)) {
        const bool dbError = !cn.errorCode().isEmpty() || !cn.errorText().isEmpty();
        const entry::ErrNumDesc err = entry::errNumFor(cn);
        cn.RollbackTrans();
        if (dbError)
            GenerateErr(err.num, err.desc);
        return false;
    }
    // Both run before the record itself goes, so they can remove rows that refer to it. Empty ones
    // are skipped, and a failure undoes everything done so far.
    for (const SqlCond* q : {&Qry1, &Qry2})
        if (!q->isEmpty() && !cn.exec(q->sql, q->values))
            return fail();
    if (!cn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d.ident(tblNm), d.ident(IdFl)),
                 {entry::keyValue(oldId, frm.KeyIsDate)}))
        return fail();
    if (CommitAfterProc) {
        if (!cn.CommitTrans()) {
            GenerateErr(cn); // a failed commit has rolled back
            return false;
        }
        // The delete is already committed here, so a failure to read the neighbour shows a message
        // but the result stays true.
        frm.rs = AfterDelete(Fltr, tblNm, IdFl, frm, oldId, Cn);
    }
    return true;
}

// The old key serves only as a point of comparison, so its row need not exist any more. With 5
// deleted from 3, 5 and 9, the record 9 is shown; with 9 deleted, nothing is greater and the
// second pass shows 5.
Recordset ClsEntry::AfterDelete(const SqlCond& Fltr, const QString& tbl, const QString& IdFld, EntryWindow& frm,
                                const QString& OldId, Connection* Cn) const
{
    Connection& cn = entry::connOrYear(Cn);
    const Dialect& d = cn.dialect();
    const QString key = d.ident(IdFld);
    const QVariant old = entry::keyValue(OldId, frm.KeyIsDate);
    Recordset rs;
    // The next greater key, else the next smaller one.
    for (const bool greater : {true, false}) {
        const SqlCond where = Fltr && SqlCond(key + (greater ? QStringLiteral(" > ?") : QStringLiteral(" < ?")), {old});
        // The smaller keys are read in reverse order; otherwise the smallest key of all would come
        // back instead of the nearest one.
        if (!rs.open(cn, SqlCond(QStringLiteral("SELECT * FROM ") + d.ident(tbl) + where.where() +
                                     entry::orderTop1(cn, key, !greater),
                                 where.values)))
            GenerateErr(cn);
        if (!rs.eof()) {
            frm.showRecord(rs);
            return rs;
        }
    }
    // Nothing left to show: no key stays behind for Edit or Delete to act on.
    IniText(frm);
    frm.lblID->clear();
    frm.cmdEdit->setEnabled(false);
    frm.cmdDelete->setEnabled(false);
    return rs;
}
