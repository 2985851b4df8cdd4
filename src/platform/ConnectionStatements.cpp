// The statements and reads of a connection: kept statements, streamed
// reads, bulk writes (see Connection.h). Every call that reaches the server
// goes through onServer.
#include "Connection.h"

#include "ConnectionRows.h"
#include "ServerCalls.h"
#include "ServerWait.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <cstring>
#include <deque>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>

using connection_rows::HeldResult;
using connection_rows::HeldRow;
using connection_rows::rowValues;
using platform::ServerDoing;
using platform::ServerWait;

namespace {
// Statements that change the schema: the kept statements are prepared again
// after them.
bool changesSchema(QStringView sql)
{
    const QStringView t = sql.trimmed();
    for (const char* w : {"CREATE", "ALTER", "DROP"})
        if (t.startsWith(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

// Whether a statement is kept prepared: queries and the writes of rows
// (SELECT, WITH, INSERT, UPDATE, DELETE). Transaction, cursor, session and
// schema statements run once each. A statement without values is kept only
// when no quote, place holder or second statement can be in its text.
bool keepable(QStringView sql, bool hasValues)
{
    const QStringView t = sql.trimmed();
    bool row = false;
    for (const char* w : {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"})
        row = row
              || (t.startsWith(QLatin1String(w), Qt::CaseInsensitive) && t.size() > qsizetype(qstrlen(w))
                  && !t.at(qsizetype(qstrlen(w))).isLetterOrNumber());
    if (!row)
        return false;
    if (hasValues)
        return true;
    return !t.contains(QLatin1Char('\'')) && !t.contains(QLatin1Char('?')) && !t.contains(QLatin1Char(';'));
}

// A statement whose columns follow the table's ("SELECT *"): after another
// station adds a column, SQLite prepares it again with more columns than the
// driver made room for, so on SQLite such a statement is not kept. A '*' not
// closed by ')' (as in COUNT(*)) counts.
bool takesEveryColumn(QStringView sql)
{
    for (qsizetype i = sql.indexOf(u'*'); i >= 0; i = sql.indexOf(u'*', i + 1)) {
        qsizetype k = i + 1;
        while (k < sql.size() && sql.at(k).isSpace())
            ++k;
        if (k >= sql.size() || sql.at(k) != u')')
            return true;
    }
    return false;
}

// Two values the driver binds alike: numbers, texts and dates of the same
// type, equal, and both null or neither (a null text is bound as NULL, an
// empty one as ''). Other types are bound again.
bool sameBinding(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType() || a.isNull() != b.isNull())
        return false;
    switch (a.metaType().id()) {
    case QMetaType::QString: {
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::Double: // bit for bit: -0.0 is not 0.0
        return std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::QDate: return a == b;
    default: return false;
    }
}

// Prepares the statement when it has values, binds them and runs it; false
// on failure (the error in the query).
bool runWithValues(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    if (values.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec();
}

// The statement with its '?' place holders numbered as the server numbers
// its parameters ($1, $2 ...); a '?' inside quotes or a comment is text.
QByteArray serverPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (ch == u'\'' || ch == u'"') {
            const qsizetype end = sql.indexOf(ch, i + 1); // a doubled quote reads as two quoted parts
            const qsizetype last = end < 0 ? sql.size() - 1 : end;
            out += QStringView(sql).mid(i, last - i + 1);
            i = last;
        } else if (ch == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype last = end < 0 ? sql.size() - 1 : end;
            out += QStringView(sql).mid(i, last - i + 1);
            i = last;
        } else if (ch == u'?') {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += ch;
        }
    }
    return out.toUtf8();
}

// A bound value as the server reads a parameter's text; null for NULL.
std::optional<QByteArray> parameterText(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime: return v.toTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::Float:
    case QMetaType::Double: return QByteArray::number(v.toDouble(), 'g', 17);
    default: return v.toString().toUtf8();
    }
}
} // namespace

void Connection::letGo(std::unique_ptr<QSqlQuery> q)
{
    if (!q)
        return;
    if (handsOffHere())
        m_letGo.push_back(std::move(q));
}

bool Connection::tidyOnServer(ServerDoing doing, const std::function<void()>& call)
{
    const QString code = m_errorCode, text = m_errorText;
    if (onServer(doing, call))
        return true;
    m_errorCode = code;
    m_errorText = text;
    return false;
}

void Connection::dropKept()
{
    // A statement in use (a row handler that runs another query) finishes
    // first; it is let go by its runner.
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (it->second.busy) {
            ++it;
        } else {
            letGo(std::move(it->second.query));
            it = m_kept.erase(it);
        }
    }
    m_schemaCheckedIn = 0; // read again before the next statement that takes every column
}
bool Connection::checkKeptSchema()
{
    if (m_schemaCheckedIn == m_transSerial)
        return m_keptSchema >= 0;
    if (!m_schemaProbe) {
        m_schemaProbe = std::make_unique<QSqlQuery>(db());
        m_schemaProbe->setForwardOnly(true);
        m_schemaProbe->prepare(QStringLiteral("PRAGMA schema_version"));
    }
    qint64 version = -1;
    if (m_schemaProbe->exec() && m_schemaProbe->next())
        version = m_schemaProbe->value(0).toLongLong();
    m_schemaProbe->finish();
    if (version < 0 || version != m_keptSchema) {
        // Another station changed the schema: the statements are prepared
        // again, after a read that makes this connection take the new one.
        for (auto it = m_kept.begin(); it != m_kept.end();) {
            if (!it->second.busy && it->second.schema >= 0)
                it = m_kept.erase(it);
            else
                ++it;
        }
        QSqlQuery probe(db());
        probe.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE 0"));
        m_keptSchema = version;
    }
    m_schemaCheckedIn = m_transSerial;
    return m_keptSchema >= 0;
}

void Connection::freshSchemaFor(const QString& sql)
{
    // SQLite prepares with the schema this connection read last; when another
    // station has since added a column, the statement is prepared again while
    // it runs, with more columns than the driver made room for. A statement
    // that reads a table first makes the connection read the schema anew.
    if (!m_dialect.isPg() && m_transDepth == 0 && takesEveryColumn(sql)) {
        QSqlQuery probe(db());
        probe.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE 0"));
    }
}

bool Connection::beforeStatement(const QString& sql, const QVariantList& values)
{
    if (!isOpen())
        return failClosed();
    if (refuseStatement(values))
        return false;
    if (m_observer)
        m_observer(sql, values);
    freshSchemaFor(sql);
    return true;
}

bool Connection::settleReads()
{
    if (!m_dialect.isPg())
        return true;
    for (OpenRead* r : m_reads) {
        if (r->settled)
            continue;
        r->settled = true;
        if (!r->batched && r->query->isValid())
            r->row->hold(rowValues(*r->query, r->columns));
        if (workStopped()) {
            // The rest is not taken in: the read ends here, cut short.
            r->stopped = true;
            cutStoppedRead();
            continue;
        }
        if (!onServer(ServerDoing::Reading, [&] {
                while (r->query->next()) {
                    r->rest.push_back(rowValues(*r->query, r->columns));
                    if (m_wait)
                        m_wait->heard();
                }
                r->error = r->query->lastError();
            })) {
            // A call is out: the read goes on as it stood, its rest not
            // taken in, and the statement that asked is refused.
            r->settled = false;
            return false;
        }
    }
    return true;
}

bool Connection::runKept(const QString& sql, const QVariantList& values, const std::function<void(QSqlQuery&)>& use,
                         bool useHere, const std::function<bool(QSqlQuery&)>& first)
{
    if (changesAlone(sql))
        return inItsOwnTransaction([&] { return runKept(sql, values, use, useHere, first); });
    const InCall in(*this);
    if (refuseWhileWaiting() || !settleReads())
        return false;
    clearError();
    m_rowsAffected = 0;
    const ServerDoing doing = doingFor(sql);
    // A row handler runs on this thread while the statement's calls are
    // handed off; elsewhere it runs where the statement does.
    const bool here = useHere && handsOffHere();
    // On SQLite a statement that takes every column of a table is kept
    // inside a transaction only: BEGIN IMMEDIATE holds off every other
    // station's change of the schema until it ends, and the schema version
    // read once a transaction tells whether it changed since the statement
    // was prepared (a save's insert returning the row it wrote stays
    // prepared from one save to the next).
    const bool everyColumn = !m_dialect.isPg() && takesEveryColumn(sql);
    const bool keep = keepable(sql, !values.isEmpty()) && m_keptLimit > 0;
    if (!keep || (everyColumn && (m_transDepth == 0 || !isOpen() || !checkKeptSchema()))) {
        if (!beforeStatement(sql, values))
            return false;
        auto q = std::make_unique<QSqlQuery>(db());
        q->setForwardOnly(true);
        bool ok = false, ended = false;
        QSqlError error;
        if (!onServer(doing, [&] {
                ok = runWithValues(*q, sql, values);
                if (!ok)
                    error = q->lastError();
                else if (!here)
                    use(*q);
                else if (first)
                    ended = first(*q);
                if (!ok || !here)
                    q.reset(); // finished here: it holds no read lock nor rows
                else if (ended)
                    q->finish();
            }))
            return false;
        if (!ok)
            return fail(error);
        if (here) {
            use(*q);
            if (!ended)
                tidyOnServer(doing, [&] { q.reset(); });
            letGo(std::move(q)); // where it could not be let go now
        }
        if (changesSchema(sql))
            dropKept();
        return true;
    }
    if (!beforeStatement(sql, values))
        return false;

    auto it = m_kept.find(sql);
    if (everyColumn && it != m_kept.end() && it->second.schema != m_keptSchema && !it->second.busy) {
        letGo(std::move(it->second.query));
        m_kept.erase(it);
        it = m_kept.end();
    }
    const bool reused = it != m_kept.end() && !it->second.busy && (!everyColumn || it->second.schema == m_keptSchema);
    // Made here, on the connection's thread; prepared where it runs.
    std::unique_ptr<QSqlQuery> fresh;
    if (reused) {
        ++m_reuses;
    } else {
        fresh = std::make_unique<QSqlQuery>(db());
        fresh->setForwardOnly(true);
    }
    QSqlQuery* q = reused ? it->second.query.get() : fresh.get();
    // PostgreSQL refuses a kept statement that takes every column of a table
    // another station has changed since ("cached plan must not change result
    // type"), and inside a transaction the refusal would spoil the whole
    // transaction. Its first run in a transaction goes behind a savepoint
    // (one round trip more; the transaction's end lets it go); once it has
    // run, the lock it took holds such a change off until the transaction
    // ends.
    const bool guarded =
        reused && m_dialect.isPg() && inTransaction() && takesEveryColumn(sql) && it->second.ranIn != m_transSerial;
    std::unique_ptr<QSqlQuery> savepoint;
    if (guarded)
        savepoint = std::make_unique<QSqlQuery>(db());
    bool prepared = true, guardTaken = true, ok = false, settled = true, ended = false;
    int affected = 0;
    QSqlError error, settleError;
    // The busy mark (a row handler running the same text prepares its own)
    // is set once the statement is placed, before its handler runs.
    const auto place = [&] {
        if (fresh && !(prepared = fresh->prepare(sql))) {
            error = fresh->lastError();
            return;
        }
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values.at(i));
        if (guarded && !(guardTaken = savepoint->exec(QStringLiteral("SAVEPOINT qo_kept")))) {
            error = savepoint->lastError();
            return;
        }
        ok = q->exec();
        if (ok) {
            affected = q->numRowsAffected();
            if (!here)
                use(*q);
            else if (first)
                ended = first(*q);
        } else {
            error = q->lastError();
        }
        // Back at the savepoint before the refused statement is let go (its
        // freeing is refused too while the transaction stands spoilt).
        if (guarded && !ok && error.nativeErrorCode() == QLatin1String("0A000")) {
            settled = savepoint->exec(QStringLiteral("ROLLBACK TO SAVEPOINT qo_kept"));
            if (!settled)
                settleError = savepoint->lastError();
        }
        // Finished, so that it holds no read lock or result rows between runs.
        if (!ok || !here || ended)
            q->finish();
        savepoint.reset();
    };
    if (!onServer(doing, place))
        return false; // nothing ran: the kept statement stays as it was
    if (!prepared) {
        letGo(std::move(fresh));
        return fail(error);
    }
    if (!guardTaken)
        return fail(error);
    std::unique_ptr<QSqlQuery> own; // a statement of this run only
    if (fresh) {
        if (it != m_kept.end()) {
            own = std::move(fresh); // the kept one is busy: the same text runs inside its row handler
        } else {
            if (m_kept.size() >= size_t(m_keptLimit)) {
                auto oldest = m_kept.end();
                for (auto k = m_kept.begin(); k != m_kept.end(); ++k)
                    if (!k->second.busy && (oldest == m_kept.end() || k->second.lastUse < oldest->second.lastUse))
                        oldest = k;
                if (oldest != m_kept.end()) {
                    letGo(std::move(oldest->second.query));
                    m_kept.erase(oldest);
                }
            }
            it = m_kept.emplace(sql, Kept{std::move(fresh), 0, false, everyColumn ? m_keptSchema : -1}).first;
        }
    }
    if (!own)
        it->second.busy = true;
    bool finished = true; // it holds no rows now
    if (ok) {
        m_rowsAffected = affected;
        if (here) {
            use(*q);
            if (!ended)
                finished = tidyOnServer(doing, [&] { q->finish(); }); // else let go below
        }
    } else {
        fail(error);
    }
    const bool changedTable = !ok && reused && m_dialect.isPg() && m_errorCode == QLatin1String("0A000");
    if (!settled)
        fail(settleError);
    if (!own) {
        it = m_kept.find(sql); // the row handler may have changed the cache
        if (it != m_kept.end()) {
            it->second.busy = false;
            it->second.lastUse = ++m_useCounter;
            it->second.ranIn = m_transSerial;
            if (!ok || !finished) {
                letGo(std::move(it->second.query)); // prepared again next time
                m_kept.erase(it);
            }
        }
    }
    letGo(std::move(own));
    if (!settled)
        return false;
    // Refused for a changed table, the statement is prepared again at once.
    if (changedTable && (guarded || !inTransaction()))
        return runKept(sql, values, use, useHere, first);
    return ok;
}

bool Connection::exec(const QString& sql, const QVariantList& values)
{
    return runKept(sql, values, [](QSqlQuery&) {});
}

bool Connection::forEachRow(const QString& sql, const QVariantList& values,
                            const std::function<bool(const QSqlQuery&)>& row, QSqlRecord* fields)
{
    bool readOk = true;
    // Where the calls are handed off, the rows come in batches (from a few
    // dozen up to a thousand at a time), the first with the statement itself
    // (a read of a few rows is one call), and are handed on from memory.
    OpenRead read;
    QSqlRecord columns;
    bool more = true;
    int batch = 64;
    const auto fetchBatch = [&](QSqlQuery& q) {
        for (int n = 0; n < batch && (more = q.next()); ++n) {
            read.rest.push_back(rowValues(q, read.columns));
            if (m_wait)
                m_wait->heard();
        }
        if (!more)
            read.error = q.lastError();
        batch = std::min(batch * 2, 1024);
    };
    const auto first = [&](QSqlQuery& q) {
        columns = q.record();
        read.columns = columns.count();
        read.batched = true;
        fetchBatch(q);
        return !more;
    };
    const bool ok = runKept(
        sql, values,
        [&](QSqlQuery& q) {
            if (!read.batched)
                columns = q.record();
            if (fields)
                *fields = columns;
            if (!m_dialect.isPg()) {
                while (q.next())
                    if (!row(q))
                        return;
                if (q.lastError().isValid())
                    readOk = fail(q.lastError());
                return;
            }
            // The handler reads the streamed row until it runs another
            // statement: settleReads then holds that row and takes the rest
            // in.
            auto* held = new HeldRow(db().driver(), q, columns);
            const QSqlQuery heldQuery(held);
            read.query = &q;
            read.row = held;
            read.columns = columns.count();
            read.settled = read.batched && !more; // read to its end already
            m_reads.push_back(&read);
            // Where the statement's call is out around the loop (its calls
            // not handed off), the handler's time is the caller's, not the
            // server's silence.
            ServerWait* aside = handsOffHere() ? nullptr : m_wait.get();
            bool cutShort = false; // the read ended before its last row
            bool refused = false;
            for (;;) {
                if (!read.settled && !read.batched) {
                    if (!q.next())
                        break;
                    if (m_wait)
                        m_wait->heard();
                    held->follow();
                } else if (!read.rest.empty()) {
                    held->hold(std::move(read.rest.front()));
                    read.rest.pop_front();
                } else if (read.batched && !read.settled && more) {
                    if (onServer(ServerDoing::Reading, [&] { fetchBatch(q); }))
                        continue;
                    refused = true; // a call is out: the read ends here, refused
                    break;
                } else {
                    break;
                }
                bool goOn = false;
                {
                    const ServerWait::Aside callers(aside);
                    goOn = row(heldQuery);
                }
                // A work stopped meanwhile reads no further row, whatever
                // its handler answers.
                if (!goOn || workStopped()) {
                    cutShort = true;
                    break;
                }
            }
            m_reads.erase(std::find(m_reads.begin(), m_reads.end(), &read));
            if (refused) {
                readOk = false;
                return;
            }
            if (read.stopped || (cutShort && workStopped())) {
                // Rows still streaming in place are not taken in as the
                // statement ends.
                if (cutShort && !read.settled && !read.batched)
                    cutStoppedRead();
                readOk = !stopAsked();
                return;
            }
            const QSqlError error = read.settled || read.batched ? read.error : q.lastError();
            if (error.isValid())
                readOk = fail(error);
        },
        true, first);
    return ok && readOk;
}

bool Connection::forEachRowOfEngine(const QString& sql, const QVariantList& values,
                                    const std::function<bool(const QSqlQuery& q, sqlite3_stmt* statement)>& row)
{
    if (m_dialect.isPg())
        return forEachRow(sql, values, [&](const QSqlQuery& q) { return row(q, nullptr); });
    bool readOk = true;
    const bool ok = forEachRow(sql, values, [&](const QSqlQuery& q) {
        // The driver has stepped onto the first row (its values taken in
        // already); from there the engine steps on alone.
        const QVariant handle = q.result() ? q.result()->handle() : QVariant();
        auto* statement = qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0
                              ? *static_cast<sqlite3_stmt* const*>(handle.constData())
                              : nullptr;
        if (!statement)
            return row(q, nullptr);
        for (;;) {
            if (!row(q, statement))
                return false;
            int rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW)
                continue;
            if (rc != SQLITE_DONE) {
                // Told as the driver tells a row it could not fetch.
                const QString said = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
                if (rc == SQLITE_ERROR || rc == SQLITE_MISUSE)
                    rc = sqlite3_reset(statement);
                readOk = fail(QSqlError(QStringLiteral("Unable to fetch row"), said, QSqlError::ConnectionError,
                                        QString::number(rc)));
            }
            return false;
        }
    });
    return ok && readOk;
}

QSqlQuery Connection::query(const QString& sql, const QVariantList& values, bool* okOut)
{
    const InCall in(*this);
    if (refuseWhileWaiting() || !settleReads()) {
        if (okOut)
            *okOut = false;
        return QSqlQuery();
    }
    clearError();
    // SQLite steps through the rows as they are read; PostgreSQL hands over
    // the whole result, which another statement then cannot cut short.
    // Where its calls are handed off, the result is taken into memory there
    // and the driver's statement let go with it.
    const bool taken = handsOffHere();
    auto q = std::make_unique<QSqlQuery>(db());
    q->setForwardOnly(!m_dialect.isPg());
    bool ok = beforeStatement(sql, values);
    if (ok) {
        QSqlError error;
        QSqlResult* result = nullptr;
        const QSqlDriver* driver = db().driver();
        if (!onServer(doingFor(sql), [&] {
                ok = runWithValues(*q, sql, values);
                if (!ok)
                    error = q->lastError();
                if (taken) {
                    result = new HeldResult(driver, *q);
                    q.reset();
                }
            })) {
            if (okOut)
                *okOut = false;
            return QSqlQuery(); // nothing ran
        }
        if (!ok)
            fail(error);
        if (taken) {
            if (okOut)
                *okOut = ok;
            return QSqlQuery(result);
        }
    }
    if (okOut)
        *okOut = ok;
    return std::move(*q);
}

QSqlQuery Connection::prepare(const QString& sql, bool* okOut)
{
    const InCall in(*this);
    if (refuseWhileWaiting() || !settleReads()) {
        if (okOut)
            *okOut = false;
        return QSqlQuery();
    }
    clearError();
    QSqlQuery q(db());
    bool ok = false;
    if (!isOpen()) {
        failClosed();
    } else {
        QSqlError error;
        const bool ran = onServer(doingFor(sql), [&] {
            ok = q.prepare(sql);
            if (!ok)
                error = q.lastError();
        });
        if (ran && !ok) // else refused (a call is out): the refusal is the error
            fail(error);
    }
    if (okOut)
        *okOut = ok;
    return q;
}

bool Connection::beforeRun(const QSqlQuery& q, const QVariantList& values)
{
    if (refuseWhileWaiting() || !settleReads())
        return false;
    clearError();
    if (!isOpen())
        return failClosed();
    if (refuseStatement(values))
        return false;
    if (m_observer)
        m_observer(q.lastQuery(), values);
    return true;
}

bool Connection::execPrepared(QSqlQuery& q)
{
    if (changesAlone(q.lastQuery()))
        return inItsOwnTransaction([&] { return execPrepared(q); });
    bool ok = false;
    int affected = 0;
    QSqlError error;
    if (!onServer(doingFor(q.lastQuery()), [&] {
            ok = q.exec();
            if (ok)
                affected = q.numRowsAffected();
            else
                error = q.lastError();
        }))
        return false;
    if (!ok)
        return fail(error);
    m_rowsAffected = affected;
    return true;
}
bool Connection::run(QSqlQuery& q, const QVariantList& values)
{
    const InCall in(*this);
    if (!beforeRun(q, values))
        return false;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    return execPrepared(q);
}

bool Connection::runChanged(QSqlQuery& q, const QVariantList& values, const QVariantList& last)
{
    const InCall in(*this);
    if (!beforeRun(q, values))
        return false;
    const bool all = last.size() != values.size();
    const bool dateAsText = !m_dialect.isPg();
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        if (!all && sameBinding(last.at(i), v))
            continue;
        if (dateAsText && v.typeId() == QMetaType::QDate && v.toDate().isValid())
            q.bindValue(i, v.toDate().toString(Qt::ISODate));
        else
            q.bindValue(i, v);
    }
    return execPrepared(q);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& values, bool* okOut)
{
    QVariant v;
    const bool ok = runKept(sql, values, [&](QSqlQuery& q) {
        if (q.next())
            v = q.value(0);
    });
    if (okOut)
        *okOut = ok;
    return ok ? v : QVariant();
}

bool Connection::openCursor(const QString& name, const QString& sql, const QVariantList& values)
{
    const InCall in(*this);
    if (refuseWhileWaiting() || !settleReads())
        return false;
    clearError();
    auto* c = static_cast<PGconn*>(m_dialect.isPg() ? m_pg : nullptr);
    if (!c)
        return failClosed();
    if (!beforeStatement(sql, values))
        return false;
    std::vector<std::optional<QByteArray>> texts;
    std::vector<const char*> parameters;
    texts.reserve(size_t(values.size()));
    for (const QVariant& v : values) {
        texts.push_back(parameterText(v));
        parameters.push_back(texts.back() ? texts.back()->constData() : nullptr);
    }
    const QByteArray declare = "DECLARE " + name.toLatin1() + " NO SCROLL CURSOR FOR " + serverPlaceholders(sql);
    bool ok = false;
    QString code, text;
    if (!onServer(ServerDoing::Reading, [&] {
            PGresult* r = PQexecParams(c, declare.constData(), int(parameters.size()), nullptr, parameters.data(),
                                       nullptr, nullptr, 0);
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok) {
                code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
                // No result at all: the connection's own message says why.
                text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
            }
            PQclear(r);
        }))
        return false;
    // A connection lost or cut meanwhile is told as every call tells it.
    return ok || fail(QSqlError(QString(), text, QSqlError::StatementError, code));
}
