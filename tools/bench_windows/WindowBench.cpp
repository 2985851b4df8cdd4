#include "WindowBench.h"

#include "Connection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace bench {

StatementRecorder::StatementRecorder(Connection& c) : m_c(c)
{
    m_c.setStatementObserver([this](const QString& sql, const QVariantList& values) { m_statements << Statement{sql, values}; });
}

StatementRecorder::~StatementRecorder() { m_c.setStatementObserver({}); }

bool readBare(Connection& c, const QList<Statement>& statements, int times, BareReading* out)
{
    bool ok = true;
    double best = 1e300;
    for (int i = 0; i < times && ok; ++i) {
        qint64 bytes = 0, rows = 0;
        QElapsedTimer t;
        t.start();
        for (const Statement& s : statements)
            ok = ok && c.forEachRow(s.sql, s.values, [&](const QSqlQuery& q) {
                ++rows;
                const int fields = q.record().count();
                for (int f = 0; f < fields; ++f)
                    bytes += q.value(f).toString().size();
                return true;
            });
        best = std::min(best, t.nsecsElapsed() / 1e6);
        out->rawBytes = bytes * qint64(sizeof(QChar));
        out->rows = rows;
    }
    out->ms = best;
    return ok;
}

double timed(const std::function<bool()>& work, bool* ok)
{
    QElapsedTimer t;
    t.start();
    *ok = work();
    return t.nsecsElapsed() / 1e6;
}

namespace {

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace

PeakMemory::PeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5"); // the high-water mark back to the resident size
    m_startMb = statusMb("VmRSS");
}

double PeakMemory::grownMb() const { return std::max(0.0, statusMb("VmHWM") - m_startMb); }

} // namespace bench
