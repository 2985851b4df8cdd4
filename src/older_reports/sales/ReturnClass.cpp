/*
 * Offers the return classes as a frame of options, reads the chosen one back and turns it into an
 * SQL condition. The frame and the reading share one order list, because the run knows the choice
 * only by its position.
 */
#include "ReturnClass.h"

namespace older_reports {

namespace {

// The largest bill to an unregistered party that the return takes into B2CS.
const QVariant kLargeBill = 250000;

QList<ReturnClass> classOrder(bool allFirst)
{
    if (allFirst)
        return {ReturnClass::All, ReturnClass::B2B, ReturnClass::B2CL, ReturnClass::B2CS};
    return {ReturnClass::B2B, ReturnClass::B2CL, ReturnClass::B2CS, ReturnClass::All};
}

} // namespace

reports::ControlDef returnClassFrame(bool allFirst)
{
    reports::ControlDef f;
    f.kind = reports::ControlDef::Kind::Options;
    f.name = QStringLiteral("fraClass");
    const QList<ReturnClass> order = classOrder(allFirst);
    for (ReturnClass c : order) {
        switch (c) {
        case ReturnClass::All: f.choices << std::pair{QStringLiteral("optAll"), QStringLiteral("All")}; break;
        case ReturnClass::B2B: f.choices << std::pair{QStringLiteral("optB2B"), QStringLiteral("B2B")}; break;
        case ReturnClass::B2CL: f.choices << std::pair{QStringLiteral("optB2CL"), QStringLiteral("B2CL")}; break;
        case ReturnClass::B2CS: f.choices << std::pair{QStringLiteral("optB2CS"), QStringLiteral("B2CS")}; break;
        }
    }
    // B2B stands at position 1 when All comes first, else at 0.
    f.initial = int(order.indexOf(ReturnClass::B2B));
    return f;
}

ReturnClass returnClassOf(const reports::ReportRun& run, bool allFirst)
{
    // `allFirst` must be the value the frame was made with. Otherwise position 0 would be read as
    // All instead of B2B, or the reverse.
    const QList<ReturnClass> order = classOrder(allFirst);
    const int i = run.choice(QStringLiteral("fraClass"), int(order.indexOf(ReturnClass::B2B)));
    return i >= 0 && i < order.size() ? order[i] : ReturnClass::B2B;
}

SqlCond returnClassCondition(ReturnClass c, const QString& partyKey, const QString& amount)
{
    // Asked of the master beside the documents (a semi-join), so that their
    // read carries none of the party's columns.
    const QString registered =
        QStringLiteral("EXISTS (SELECT 1 FROM pmast g WHERE g.pcode = %1 AND COALESCE(TRIM(g.GSTNo), '') <> '')")
            .arg(partyKey);
    // Also true for a party missing from the master, and for one whose number is null or blank.
    const QString unregistered = QStringLiteral("NOT ") + registered;
    switch (c) {
    case ReturnClass::All: return {};
    case ReturnClass::B2B: return SqlCond(registered);
    // A bill of exactly 250000 falls to B2CS and one of 250000.01 to B2CL. A null amount meets
    // neither comparison, so such a bill appears in neither class.
    case ReturnClass::B2CL: return SqlCond(unregistered + QStringLiteral(" AND ") + amount + QStringLiteral(" > ?"), {kLargeBill});
    case ReturnClass::B2CS: return SqlCond(unregistered + QStringLiteral(" AND ") + amount + QStringLiteral(" <= ?"), {kLargeBill});
    }
    return {};
}

} // namespace older_reports
