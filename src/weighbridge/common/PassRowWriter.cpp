#include "PassRowWriter.h"

#include "PassNumbering.h"
#include "core/routines/NextNumber.h"
#include "platform/Connection.h"

namespace {
// Tries of one insert before it gives up.
constexpr int kAttempts = 20;
} // namespace

namespace passes {

PassSaveOutcome PassRowWriter::insert(const QString& yearId, const Values& values) const
{
    PassSaveOutcome out;
    const PassNumbering numbers(m_cn, m_dbc);
    const RowWriter writer(m_cn, QLatin1String(Table));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bool ok = false;
        // Stations saving weighings wait for each other at the serial's
        // read, so that it includes the rows of the one before (on
        // PostgreSQL the read that waited may not: its insert meets the
        // serial and the next attempt reads it).
        const QString srno = numbers.nextSerialQueued(yearId, &ok);
        const int id = ok ? writer.insertNextKey(QStringLiteral("Id"), values(0, srno).without(QStringLiteral("Id")), &ok,
                                                 &out.stored)
                          : 0;
        if (!ok)
            return out;
        if (id > 0) {
            out.ok = true;
            out.id = id;
            out.srno = srno;
            return out;
        }
        // A writer that does not queue, or the one waited for, took the key
        // or the serial: both are read again.
    }
    return out;
}

PassSaveOutcome PassRowWriter::update(int id, const RowValues& row, const QString& srno) const
{
    PassSaveOutcome out;
    bool ok = false;
    const QVariant there =
        m_cn.scalar(QStringLiteral("SELECT Id FROM RoyaltyPass WHERE dbc = ? AND Id = ?"), {m_dbc, id}, &ok);
    if (!ok)
        return out;
    if (!there.isValid()) {
        out.missing = true;
        return out;
    }
    out.ok = RowWriter(m_cn, QLatin1String(Table))
                 .update(row.without(QStringLiteral("Id")), QStringLiteral("dbc = ? AND Id = ?"), {m_dbc, id})
                 .ok;
    out.id = id;
    out.srno = srno;
    return out;
}

} // namespace passes
