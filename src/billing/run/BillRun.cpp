#include "BillRun.h"

#include "billing/ledger/clsLedgerPosting.h"
#include "core/routines/NextNumber.h"
#include "platform/Connection.h"
#include "platform/RowBatch.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <map>
#include <optional>

namespace billrun {

namespace {

// Documents marked per statement: those of one bill, in a list.
constexpr int kMarkChunk = 400;
// Bills are applied a slice at a time (kSliceBills, kSliceDocuments):
// planned, written, marked and posted while the documents they cover were
// just read.
// Documents of bills of a few documents marked per statement, each taking
// its bill's number through a CASE the engine reads top down for every
// row: a short one.
constexpr int kCaseChunk = 48;

QString placeholders(int n)
{
    return QStringLiteral("(") + QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The document marks of the bills; only documents still unbilled are
// marked, so a count short of the documents means another station billed
// one meanwhile. Bills of a few documents are marked some dozens of
// documents to a statement, each taking its own bill's number; a bill of many
// documents has statements of its own, its documents in a list. Statement
// texts recur (lists padded to a few sizes), so each is prepared once.
class Marks {
public:
    Marks(Connection& cn, const Target& t) : m_cn(cn), m_t(t) {}

    bool add(const PlannedBill& bill, const QString& number, bool* taken)
    {
        *taken = false;
        if (bill.markAlso.pairs() != m_also.pairs() && !flush(taken))
            return false;
        m_also = bill.markAlso;
        if (bill.documents.size() >= kOwnStatement) {
            for (qsizetype at = 0; at < bill.documents.size(); at += kMarkChunk)
                if (!markList(bill.documents.mid(at, kMarkChunk), number, taken))
                    return false;
            return true;
        }
        for (const QVariant& key : bill.documents) {
            m_keys << key;
            m_numbers << number;
            if (m_keys.size() >= kCaseChunk && !flush(taken))
                return false;
        }
        return true;
    }

    bool flush(bool* taken)
    {
        *taken = false;
        if (m_keys.isEmpty())
            return true;
        const QString key = m_cn.dialect().ident(m_t.docKey);
        QString cases;
        QVariantList values;
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            cases += QStringLiteral(" WHEN ? THEN ?");
            values << m_keys[i] << m_numbers[i];
        }
        const int count = int(m_keys.size());
        const QVariantList keys = m_keys;
        m_keys.clear();
        m_numbers.clear();
        return update(QStringLiteral("CASE %1%2 END").arg(key, cases), values, keys, count, taken);
    }

private:
    // A bill's documents, at most a chunk of them.
    bool markList(QVariantList keys, const QString& number, bool* taken)
    {
        const int count = int(keys.size());
        int padded = kMarkChunk;
        for (int size : {1, 8, 64})
            if (count <= size) {
                padded = size;
                break;
            }
        while (keys.size() < padded)
            keys << keys.last();
        return update(QStringLiteral("?"), {number}, keys, count, taken);
    }

    bool update(const QString& markValue, QVariantList values, const QVariantList& keys, int count, bool* taken)
    {
        const Dialect& d = m_cn.dialect();
        QStringList sets{d.ident(m_t.docMarkColumn) + QStringLiteral(" = ") + markValue};
        for (const auto& [col, value] : m_also.pairs()) {
            sets << d.ident(col) + QStringLiteral(" = ?");
            values << value;
        }
        const bool ok = m_cn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE (%3) AND %4 IN %5")
                                      .arg(d.ident(m_t.docTable), sets.join(QStringLiteral(", ")), m_t.docUnbilled,
                                           d.ident(m_t.docKey), placeholders(int(keys.size()))),
                                  values + keys);
        if (!ok)
            return false;
        *taken = m_cn.rowsAffected() != count;
        return !*taken;
    }

    static constexpr int kOwnStatement = 16;

    Connection& m_cn;
    const Target& m_t;
    RowValues m_also;
    QVariantList m_keys, m_numbers;
};

Result failed(Result r, const Refusal& why = {})
{
    r.ok = false;
    r.bills.clear();
    if (why.isEmpty())
        r.dbError = true;
    else
        r.refusal = why;
    return r;
}

// Applies the slices of a plan: numbers, headers, lines, marks and the
// posting, the bills kept in the result as they are applied. A failure is
// kept for the run to tell.
class Applier {
public:
    Applier(Connection& cn, const Target& t, const Numbering& numbering, const std::function<void(int)>& progress,
            Result* r)
        : m_cn(cn), m_t(t), m_numbering(numbering), m_progress(progress), m_r(r), m_headers(cn, t.billTable),
          m_lines(cn, t.lineTable), m_marks(cn, t)
    {
        if (!t.postingDbc.isEmpty())
            m_posting.emplace(cn, t.postingDbc, t.billTable, true);
    }

    bool apply(std::vector<PlannedBill>& slice)
    {
        if (slice.empty())
            return true;
        if (m_nextKey == 0) {
            bool ok = false;
            m_nextKey = GetNextNumber(m_cn, m_t.billTable, m_t.billKey, &ok);
            if (!ok)
                return fail();
        }
        const size_t first = m_r->bills.size();
        for (const PlannedBill& bill : slice) {
            const int index = int(m_r->bills.size());
            Number number;
            Refusal refusal;
            if (!m_numbering(m_cn, index, &number, &refusal))
                return fail(refusal);
            const RowValues key{{m_t.billKey, m_nextKey}, {m_t.numberColumn, number.number}};
            if (!m_headers.add({&key, &number.columns, &bill.header}))
                return fail();
            RowValues lineKey{{m_t.lineBillColumn, m_nextKey}};
            if (!m_t.lineNumberColumn.isEmpty())
                lineKey.add(m_t.lineNumberColumn, number.number);
            for (const RowValues& line : bill.lines)
                if (!m_lines.add({&lineKey, &line}))
                    return fail();
            bool taken = false;
            if (!m_marks.add(bill, number.number, &taken))
                return fail(taken ? takenMeanwhile() : Refusal{});
            m_r->bills.push_back({m_nextKey, number.number, bill.who, bill.rateProblem});
            ++m_nextKey;
            if (m_progress)
                m_progress(index + 1);
        }
        bool taken = false;
        if (!m_headers.flush() || !m_lines.flush() || !m_marks.flush(&taken))
            return fail(taken ? takenMeanwhile() : Refusal{});
        return post(first);
    }

    // The failure of a slice: a refusal, or none for a database error.
    const std::optional<Refusal>& failure() const { return m_failure; }
    const QString& postingError() const { return m_postingError; }

private:
    static Refusal takenMeanwhile()
    {
        return {QStringLiteral("Another station billed documents of this period meanwhile. "
                               "Nothing was generated; list them again."),
                QStringLiteral("Stop !!!")};
    }

    bool fail(const Refusal& why = {})
    {
        m_failure = why;
        return false;
    }

    // The bills of the slice, from the first, posted to the ledger.
    bool post(size_t first)
    {
        if (!m_posting)
            return true;
        QList<int> ids;
        for (size_t i = first; i < m_r->bills.size(); ++i)
            ids << m_r->bills[i].id;
        if (m_posting->post(ids, &m_postingError))
            return true;
        return fail({QStringLiteral("The bills could not be posted to the ledger: %1. Nothing was generated.")
                         .arg(m_postingError),
                     QStringLiteral("Stop !!!")});
    }

    Connection& m_cn;
    const Target& m_t;
    const Numbering& m_numbering;
    const std::function<void(int)>& m_progress;
    Result* m_r;
    RowBatch m_headers, m_lines;
    Marks m_marks;
    std::optional<clsLedgerPosting::Batch> m_posting;
    int m_nextKey = 0;
    std::optional<Refusal> m_failure;
    QString m_postingError;
};

} // namespace

bool Plan::add(PlannedBill bill)
{
    pendingDocuments += bill.documents.size();
    pending.push_back(std::move(bill));
    if (!apply || (pending.size() < kSliceBills && pendingDocuments < kSliceDocuments))
        return true;
    const bool ok = apply(pending);
    pending.clear();
    pendingDocuments = 0;
    return ok;
}

Result Run(Connection& cn, const Target& t, const Planner& planner, const Numbering& numbering,
           const std::function<void(int done)>& progress)
{
    Result r;
    TransactionGuard tx(cn);
    // Once the other stations' bills are in, numbers, keys and document marks
    // read here are final until this run commits.
    if (!tx.ok() || !QueueForKeys(cn, t.billTable, t.billKey))
        return failed(r);
    Applier applier(cn, t, numbering, progress, &r);
    Plan plan;
    plan.apply = [&](std::vector<PlannedBill>& slice) { return applier.apply(slice); };
    const bool planned = planner(cn, &plan) && plan.refusal.isEmpty() && applier.apply(plan.pending);
    r.skipped = plan.skipped;
    r.notices = plan.notices;
    if (!planned) {
        if (!plan.refusal.isEmpty())
            return failed(r, plan.refusal);
        Result f = failed(r, applier.failure().value_or(Refusal{}));
        f.postingError = applier.postingError();
        return f;
    }
    if (!tx.commit())
        return failed(r);
    r.ok = true;
    return r;
}

QString RunReport(const Result& result, const QString& done)
{
    QStringList text{done};
    if (!result.bills.empty()) {
        QStringList numbers;
        for (const AppliedBill& b : result.bills)
            numbers << b.number;
        text << (result.bills.size() == 1 ? QStringLiteral("Bill No : ") : QStringLiteral("Bill Nos : "))
                    + numbers.join(QStringLiteral(", "));
    }
    text << result.skipped;
    return text.join(QLatin1Char('\n'));
}

} // namespace billrun
