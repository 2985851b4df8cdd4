/*
 * Builds SQL conditions for one alias of the pass table: the days go in as bound values, the
 * carting test as plain text.
 */
#include "OlderSummaryParts.h"

#include "core/routines/Dates.h"
#include "platform/Connection.h"

namespace reports::oldersum {

SqlCond periodOf(const ReportRun& run, const QString& alias)
{
    return SqlCond(alias + QStringLiteral(".Date BETWEEN ? AND ?"), {DateToDb(run.from), DateToDb(run.to)});
}

QString salesOnly(const ReportRun& run, const QString& alias)
{
    if (run.businessType.trimmed().compare(QLatin1String("B"), Qt::CaseInsensitive) != 0)
        return {};
    // A pass whose OnlyCarting is NULL counts as 0 and so stays among the sales.
    return QStringLiteral(" AND COALESCE(%1.OnlyCarting, 0) = 0").arg(alias);
}

QString partyKey() { return QStringLiteral("pcode"); }

bool readFailed(const Connection& cn, QString* error)
{
    if (error)
        *error = cn.errorText();
    // Always false, so a caller can return this call directly.
    return false;
}

} // namespace reports::oldersum
