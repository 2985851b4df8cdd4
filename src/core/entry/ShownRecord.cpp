/*
 * Detects that a save would undo what another station stored after the record was shown. take()
 * keeps a snapshot of the row and its lines as text. save() opens a transaction, reads the stored
 * state with locking, runs the caller's write, reads again and lets overwrites() compare the three
 * states; it commits only when the outcome is Saved. write() makes the same check without a
 * transaction of its own and leaves the snapshot as it was.
 */
#include "ShownRecord.h"

#include "ClsEntry.h"
#include "core/routines/DataAccess.h"
#include "platform/Connection.h"
#include "platform/Ui.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

// A stored value as text, Null apart from every text.
QString shownValueText(const QVariant& v)
{
    // A real value starts with "=", so an empty text gives "=" and can't be taken for the Null
    // mark.
    return v.isNull() || !v.isValid() ? QStringLiteral("\x01") : QLatin1Char('=') + ValueText(v);
}

} // namespace

void ShownRecord::setShape(const RecordShape& shape)
{
    m_shape = shape;
    clear();
}

void ShownRecord::clear()
{
    m_taken = false;
    m_key = QVariant();
    m_shown = State();
}

bool ShownRecord::take(Connection& cn, const QVariant& key)
{
    clear();
    // read() selects by m_key, so it is set first and taken back on failure. A row that isn't
    // there is no failure: take() then returns true with found false in the snapshot.
    m_key = key;
    State s;
    if (!read(cn, false, &s)) {
        m_key = QVariant();
        return false;
    }
    m_shown = std::move(s);
    m_taken = true;
    return true;
}

bool ShownRecord::read(Connection& cn, bool lock, State* out) const
{
    const Dialect& d = cn.dialect();
    *out = State();
    if (m_shape.table.isEmpty()) {
        out->found = true;
    } else {
        bool ok = false;
        QSqlQuery q = cn.query(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(d.ident(m_shape.table), d.ident(m_shape.keyColumn))
                + (lock ? d.forUpdate() : QString()),
            {m_key}, &ok);
        if (!ok)
            return false;
        if (q.next()) {
            out->found = true;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                out->row.insert(r.fieldName(i).toLower(), shownValueText(q.value(i)));
        }
    }
    for (const RecordShape::Lines& l : m_shape.lines) {
        // A list kept whole has no row to lock: the table is held against
        // other writers instead (SQLite's write transaction holds it already).
        if (lock && m_shape.table.isEmpty() && d.isPg()
            && !cn.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(d.ident(l.table))))
            return false;
        SqlCond which = l.filter;
        if (!l.parentColumn.isEmpty())
            which = SqlCond(d.ident(l.parentColumn) + QStringLiteral(" = ?"), {m_key}) && which;
        bool ok = false;
        QSqlQuery q = cn.query(QStringLiteral("SELECT * FROM ") + d.ident(l.table) + which.where(), which.values, &ok);
        if (!ok)
            return false;
        QStringList rows;
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList values;
            // The key and othersColumns are left out, so lines deleted and written again under new
            // keys with the same values count as unchanged.
            for (int i = 0; i < r.count(); ++i)
                if (r.fieldName(i).compare(l.keyColumn, Qt::CaseInsensitive) != 0
                    && !l.othersColumns.contains(r.fieldName(i), Qt::CaseInsensitive))
                    values << shownValueText(q.value(i));
            rows << values.join(QChar(0x1f));
        }
        // The query sets no order, so the rows are sorted to compare equal in whatever order they
        // arrive.
        std::sort(rows.begin(), rows.end());
        out->lines.push_back(std::move(rows));
    }
    return true;
}

bool ShownRecord::overwrites(const State& shown, const State& before, const State& after)
{
    if (!shown.found || !before.found || !after.found)
        return false;
    for (auto it = before.row.cbegin(); it != before.row.cend(); ++it) {
        const auto was = shown.row.constFind(it.key());
        const auto now = after.row.constFind(it.key());
        // A clash needs both: another station changed the column, and the write changed it again.
        // Shown 10, stored 12 and written 10 or 15 is a clash; left at 12 it is not.
        if (was != shown.row.cend() && now != after.row.cend() && *was != *it && *now != *it)
            return true;
    }
    // A list is compared as a whole, so changes to different lines of it clash too.
    for (size_t i = 0; i < before.lines.size() && i < shown.lines.size() && i < after.lines.size(); ++i)
        if (shown.lines[i] != before.lines[i] && after.lines[i] != before.lines[i])
            return true;
    return false;
}

// run() begins no transaction, so the caller must hold one and roll it back on any outcome but
// Saved: at ChangedMeanwhile the write has been done already.
ShownRecord::Outcome ShownRecord::write(Connection& cn, const std::function<bool(Connection&)>& write) const
{
    return run(cn, write, nullptr);
}

ShownRecord::Outcome ShownRecord::run(Connection& cn, const std::function<bool(Connection&)>& write,
                                      State* stored) const
{
    State before;
    if (!read(cn, true, &before))
        return Outcome::DbError;
    if (!write(cn))
        return Outcome::WriteFailed;
    // Unchanged since it was shown: nothing of another station's to lose.
    const bool unchanged = !m_taken || !before.found || (before.row == m_shown.row && before.lines == m_shown.lines);
    // With no clash to look for and no state to hand back, the second read is spared.
    if (unchanged && !stored)
        return Outcome::Saved;
    State after;
    if (!read(cn, false, &after))
        return Outcome::DbError;
    if (!unchanged && overwrites(m_shown, before, after))
        return Outcome::ChangedMeanwhile;
    if (stored)
        *stored = std::move(after);
    return Outcome::Saved;
}

ShownRecord::Outcome ShownRecord::save(Connection& cn, const std::function<bool(Connection&)>& write)
{
    if (!cn.BeginTrans())
        return Outcome::DbError;
    State stored;
    const Outcome out = run(cn, write, &stored);
    if (out != Outcome::Saved) {
        // A write that failed inside a transaction of its own has rolled
        // the whole one back already.
        if (cn.inTransaction())
            cn.RollbackTrans();
        return out;
    }
    if (!cn.CommitTrans())
        return Outcome::DbError;
    // The snapshot moves on to what was just stored; otherwise the next save would take these
    // changes for another station's.
    if (m_taken)
        m_shown = std::move(stored);
    return Outcome::Saved;
}

bool ShownRecord::saveOrTell(Connection& cn, const std::function<bool(Connection&, entry::ErrNumDesc*)>& write,
                             const std::function<void()>& showAgain)
{
    entry::ErrNumDesc error;
    const Outcome out = save(cn, [&](Connection& c) { return write(c, &error); });
    if (out == Outcome::Saved)
        return true;
    if (out == Outcome::ChangedMeanwhile) {
        tellChanged();
        showAgain();
        return false;
    }
    // A DbError comes from the reads or transaction calls of this class, so the connection's error
    // is used and not the callback's.
    if (out == Outcome::DbError || error.desc.isEmpty())
        error = entry::errNumFor(cn);
    ClsEntry().GenerateErr(error.num, error.desc);
    return false;
}

QString ShownRecord::changedMessage()
{
    return QStringLiteral("Some one has changed this Record at another station since it was shown. It is shown "
                          "again as it is saved now: make your changes again.");
}

QString ShownRecord::changedTitle() { return QStringLiteral("Record Changed"); }

void ShownRecord::tellChanged()
{
    Ui::MsgBox(changedMessage(), Ui::Icon::Information, Ui::Buttons::Ok, changedTitle());
}
