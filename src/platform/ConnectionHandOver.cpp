// A connection handed from one thread to another: a server session kept
// from one long work for the next (work::KeptSessions) belongs to no thread
// while it is kept, and is looked at before it is used again.
#include "Connection.h"

#include "ServerCalls.h"

#include <QSqlDriver>
#include <QThread>
#include <libpq-fe.h>
#include <poll.h>

using platform::ServerDoing;

void Connection::leaveThread()
{
    const QSqlDatabase d = db();
    if (!d.isValid() || !d.driver())
        return;
    m_leftDriver = d.driver();
    m_leftDriver->moveToThread(nullptr);
}

void Connection::takeToThisThread()
{
    // A driver no thread holds may be taken by any thread.
    if (m_leftDriver)
        m_leftDriver->moveToThread(QThread::currentThread());
    m_leftDriver = nullptr;
}

bool Connection::soundWhileIdle() const
{
    auto* pg = static_cast<PGconn*>(m_pg);
    if (!m_dialect.isPg() || !pg || !isOpen() || m_transDepth > 0 || PQstatus(pg) != CONNECTION_OK
        || PQtransactionStatus(pg) != PQTRANS_IDLE)
        return false;
    pollfd look{PQsocket(pg), POLLIN, 0};
    return look.fd >= 0 && ::poll(&look, 1, 0) == 0;
}

void Connection::letKeptStatementsGo()
{
    // Refused (a call is out), they stay kept, and go with the connection's close.
    if (m_reads.empty())
        tidyOnServer(ServerDoing::Closing, [&] {
            m_letGo.clear();
            m_kept.clear();
            m_schemaProbe.reset();
        });
}

bool Connection::resetSession()
{
    if (!m_dialect.isPg() || !m_reads.empty() || m_transDepth > 0 || !m_kept.empty())
        return false;
    // DISCARD ALL runs alone: outside a transaction and as a statement of
    // its own.
    if (!exec(QStringLiteral("DISCARD ALL")))
        return false;
    QStringList parts;
    QVariantList values;
    for (const auto& [name, value] : m_sessionValues) {
        parts << QStringLiteral("set_config(?, ?, false)");
        values << name << value;
    }
    return parts.isEmpty() || runSessionSettings(QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")), values);
}
