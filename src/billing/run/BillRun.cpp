#include "BillRun.h"

#include "Connection.h"
#include "ledger/clsLedgerPosting.h"
#include "routines/NextNumber.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <map>

namespace billrun {

namespace {

// Bound values per statement: below the smallest limit of the engines.
constexpr int kMaxBinds = 900;
// Documents marked per statement.
constexpr int kMarkChunk = 400;

QString placeholders(int n)
{
    return QStringLiteral("(") + QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Rows of one column set written many to a statement; statements of a size
// are prepared once.
class BatchInsert {
public:
    BatchInsert(Connection& cn, QString table) : m_cn(cn), m_table(std::move(table)) {}

    bool add(const RowValues& row)
    {
        const QStringList columns = row.columns();
        if (columns != m_columns) {
            if (!flush())
                return false;
            m_columns = columns;
            m_perStatement = std::max(1, kMaxBinds / int(m_columns.size()));
            m_prepared.clear();
        }
        m_pending << row.values();
        return int(m_pending.size()) < m_perStatement * int(m_columns.size()) || flush();
    }

    bool flush()
    {
        const int cols = int(m_columns.size());
        while (!m_pending.isEmpty()) {
            const int rows = std::min<int>(int(m_pending.size()) / cols, m_perStatement);
            QSqlQuery* q = statement(rows);
            if (!q || !m_cn.run(*q, m_pending.mid(0, rows * cols)))
                return false;
            m_pending.remove(0, rows * cols);
        }
        return true;
    }

private:
    QSqlQuery* statement(int rows)
    {
        auto it = m_prepared.find(rows);
        if (it != m_prepared.end())
            return &it->second;
        QStringList cols;
        for (const QString& c : m_columns)
            cols << m_cn.dialect().ident(c);
        QStringList values(rows, placeholders(int(m_columns.size())));
        bool ok = false;
        QSqlQuery q = m_cn.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                       .arg(m_cn.dialect().ident(m_table), cols.join(QStringLiteral(", ")),
                                            values.join(QStringLiteral(", "))),
                                   &ok);
        if (!ok)
            return nullptr;
        return &m_prepared.emplace(rows, std::move(q)).first->second;
    }

    Connection& m_cn;
    QString m_table;
    QStringList m_columns;
    int m_perStatement = 1;
    QVariantList m_pending;
    std::map<int, QSqlQuery> m_prepared;
};

// The document marks of the bills; only documents still unbilled are
// marked, so a count short of the documents means another station billed
// one meanwhile. Bills of a few documents are marked a few hundred documents
// to a statement, each taking its own bill's number; a bill of many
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
            if (m_keys.size() >= kMarkChunk && !flush(taken))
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

} // namespace

Result Run(Connection& cn, const Target& t, const Planner& planner, const Numbering& numbering,
           const std::function<void(int done)>& progress)
{
    Result r;
    TransactionGuard tx(cn);
    // Once the other stations' bills are in, numbers, keys and document marks
    // read here are final until this run commits.
    if (!tx.ok() || !QueueForKeys(cn, t.billTable, t.billKey))
        return failed(r);
    Plan plan;
    if (!planner(cn, &plan))
        return failed(r);
    r.skipped = plan.skipped;
    if (!plan.refusal.isEmpty())
        return failed(r, plan.refusal);

    bool ok = false;
    int nextKey = GetNextNumber(cn, t.billTable, t.billKey, &ok);
    if (!ok)
        return failed(r);
    BatchInsert headers(cn, t.billTable);
    BatchInsert lines(cn, t.lineTable);
    Marks marks(cn, t);
    const Refusal takenMeanwhile{QStringLiteral("Another station billed documents of this period meanwhile. "
                                                "Nothing was generated; list them again."),
                                 QStringLiteral("Stop !!!")};
    for (int i = 0; i < int(plan.bills.size()); ++i) {
        const PlannedBill& bill = plan.bills[size_t(i)];
        Number number;
        Refusal refusal;
        if (!numbering(cn, i, &number, &refusal))
            return failed(r, refusal);
        RowValues row{{t.billKey, nextKey}, {t.numberColumn, number.number}};
        row.add(number.columns).add(bill.header);
        if (!headers.add(row))
            return failed(r);
        for (const RowValues& line : bill.lines) {
            RowValues l{{t.lineBillColumn, nextKey}};
            if (!t.lineNumberColumn.isEmpty())
                l.add(t.lineNumberColumn, number.number);
            if (!lines.add(l.add(line)))
                return failed(r);
        }
        bool taken = false;
        if (!marks.add(bill, number.number, &taken))
            return failed(r, taken ? takenMeanwhile : Refusal{});
        r.bills.push_back({nextKey, number.number, bill.who, bill.rateProblem});
        ++nextKey;
        if (progress)
            progress(i + 1);
    }
    bool taken = false;
    if (!headers.flush() || !lines.flush() || !marks.flush(&taken))
        return failed(r, taken ? takenMeanwhile : Refusal{});
    if (!t.postingDbc.isEmpty() && !r.bills.empty()) {
        QList<int> ids;
        for (const AppliedBill& b : r.bills)
            ids << b.id;
        QString error;
        if (!clsLedgerPosting().LedgerPostingMany(t.postingDbc, t.billTable, ids, true, &cn, &error)) {
            Result f = failed(r, {QStringLiteral("The bills could not be posted to the ledger: %1. Nothing was generated.")
                                      .arg(error),
                                  QStringLiteral("Stop !!!")});
            f.postingError = error;
            return f;
        }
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
