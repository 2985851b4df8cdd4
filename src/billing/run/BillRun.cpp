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
        if (m_columns.isEmpty()) {
            m_columns = row.columns();
            m_perStatement = std::max(1, kMaxBinds / int(m_columns.size()));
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

// Marks the documents with the number; false when one is no longer unbilled
// (*taken) or on a database error.
bool markDocuments(Connection& cn, const Target& t, const PlannedBill& bill, const QString& number, bool* taken)
{
    *taken = false;
    QStringList sets{cn.dialect().ident(t.docMarkColumn) + QStringLiteral(" = ?")};
    QVariantList setValues{number};
    for (const auto& [col, value] : bill.markAlso.pairs()) {
        sets << cn.dialect().ident(col) + QStringLiteral(" = ?");
        setValues << value;
    }
    for (qsizetype at = 0; at < bill.documents.size(); at += kMarkChunk) {
        const QVariantList keys = bill.documents.mid(at, kMarkChunk);
        if (!cn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE (%3) AND %4 IN %5")
                         .arg(cn.dialect().ident(t.docTable), sets.join(QStringLiteral(", ")), t.docUnbilled,
                              cn.dialect().ident(t.docKey), placeholders(int(keys.size()))),
                     setValues + keys))
            return false;
        if (cn.rowsAffected() != keys.size()) {
            *taken = true;
            return false;
        }
    }
    return true;
}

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
    BatchInsert lines(cn, t.lineTable);
    QSqlQuery header;
    QStringList headerColumns;
    for (int i = 0; i < int(plan.bills.size()); ++i) {
        const PlannedBill& bill = plan.bills[size_t(i)];
        Number number;
        Refusal refusal;
        if (!numbering(cn, i, &number, &refusal))
            return failed(r, refusal);
        RowValues row{{t.billKey, nextKey}, {t.numberColumn, number.number}};
        row.add(number.columns).add(bill.header);
        if (row.columns() != headerColumns) {
            headerColumns = row.columns();
            header = cn.prepare(RowWriter::insertSql(cn.dialect(), t.billTable, headerColumns), &ok);
            if (!ok)
                return failed(r);
        }
        if (!cn.run(header, row.values()))
            return failed(r);
        for (const RowValues& line : bill.lines) {
            RowValues l{{t.lineBillColumn, nextKey}};
            if (!t.lineNumberColumn.isEmpty())
                l.add(t.lineNumberColumn, number.number);
            if (!lines.add(l.add(line)))
                return failed(r);
        }
        bool taken = false;
        if (!markDocuments(cn, t, bill, number.number, &taken))
            return failed(r, taken ? Refusal{QStringLiteral("Another station billed documents of this period "
                                                            "meanwhile. Nothing was generated; list them again."),
                                             QStringLiteral("Stop !!!")}
                                   : Refusal{});
        r.bills.push_back({nextKey, number.number, bill.who, bill.rateProblem});
        ++nextKey;
        if (progress)
            progress(i + 1);
    }
    if (!lines.flush())
        return failed(r);
    if (!t.postingDbc.isEmpty()) {
        const clsLedgerPosting posting;
        for (const AppliedBill& b : r.bills) {
            QString error;
            if (!posting.LedgerPosting(t.postingDbc, t.billTable, b.id, true, &cn, &error)) {
                Result f = failed(r, {QStringLiteral("Bill No %1 could not be posted to the ledger: %2. "
                                                     "Nothing was generated.")
                                          .arg(b.number, error),
                                      QStringLiteral("Stop !!!")});
                f.postingError = error;
                return f;
            }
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
