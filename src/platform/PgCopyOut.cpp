#include "PgCopyOut.h"

#include "platform/Connection.h"
#include "platform/DriverHandle.h"
#include "platform/WorkStop.h"

#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>
#include <poll.h>
#include <utility>

namespace platform {

namespace {

QString serverText(const char* text) { return QString::fromUtf8(text).trimmed(); }

// What the server sent within a tenth of a second, taken in; false when
// the connection failed.
bool waitForServer(PGconn* pg)
{
    pollfd p{PQsocket(pg), POLLIN, 0};
    ::poll(&p, 1, 100);
    return PQconsumeInput(pg) != 0;
}

} // namespace

bool PgCopyOut(Connection& c, const QString& sql, const std::function<bool(const char* row, int size)>& take,
               QString* error, const WorkStop* stop)
{
    PGconn* pg = c.dialect().isPg() ? pgConnection(c.db()) : nullptr;
    if (!pg) {
        *error = QStringLiteral("The connection is not open");
        return false;
    }
    if (!PQsendQuery(pg, sql.toUtf8().constData())) {
        *error = serverText(PQerrorMessage(pg));
        return false;
    }
    bool ok = true, cancelled = false;
    const auto cancel = [&](const QString& why) {
        if (ok)
            *error = why;
        ok = false;
        if (cancelled)
            return;
        cancelled = true;
        // Sent from a thread of its own: a server process that does not take
        // it holds nothing here (the work's stop cuts the connection then).
        if (const std::function<void()> send = c.serverCancel())
            send();
    };
    // The work's stop: the rest is not taken in. A server process waiting
    // to write rows takes no cancel request there, and a slow network would
    // hold the rest on its way for long: the connection is cut, so that the
    // statement ends now and the server's process at once.
    bool cut = false;
    const auto stopped = [&] {
        if (ok)
            *error = QStringLiteral("The work was cancelled.");
        ok = false;
        if (std::exchange(cut, true))
            return;
        if (const std::function<void()> shut = c.serverCut())
            shut();
    };
    // Waits for the server's first answer, looking at the stop meanwhile.
    while (PQisBusy(pg) && waitForServer(pg)) {
        if (stop && stop->asked())
            cancel(QStringLiteral("The work was cancelled."));
    }
    PGresult* r = PQgetResult(pg);
    const bool copying = r && PQresultStatus(r) == PGRES_COPY_OUT;
    if (!copying) {
        ok = false;
        *error = serverText(r ? PQresultErrorMessage(r) : PQerrorMessage(pg));
    }
    PQclear(r);
    while (copying) {
        char* row = nullptr;
        const int n = PQgetCopyData(pg, &row, 1);
        if (n > 0) {
            if (stop && stop->asked())
                stopped();
            else if (ok && !take(row, n))
                cancel(QString());
            PQfreemem(row);
            continue;
        }
        if (n == -1)
            break; // the end of the data
        if (n == -2) {
            if (ok)
                *error = serverText(PQerrorMessage(pg));
            ok = false;
            break;
        }
        // Nothing whole has come: the stop looked at while the server is
        // waited for.
        if (stop && stop->asked())
            stopped();
        if (!waitForServer(pg)) {
            if (ok)
                *error = serverText(PQerrorMessage(pg));
            ok = false;
            break;
        }
    }
    // The statement's end (its error once cancelled).
    while ((r = PQgetResult(pg))) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && ok) {
            ok = false;
            *error = serverText(PQresultErrorMessage(r));
        }
        PQclear(r);
    }
    return ok;
}

} // namespace platform
