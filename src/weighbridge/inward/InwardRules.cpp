#include "InwardRules.h"

#include "Connection.h"
#include "challan/ChallanNumbering.h"
#include "entry/ClsEntry.h"

namespace inward {

namespace {

// Newest first; a row without a date counts as the oldest on both engines.
QString newestFirst(const QString& dateCol, const QString& keyCol)
{
    return QStringLiteral(" ORDER BY CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, %1 DESC, %2 DESC").arg(dateCol, keyCol);
}

} // namespace

SqlCond yearFilter(const QString& yearCode)
{
    return SqlCond(QStringLiteral("dbc = ? AND YearId = ?"), {QLatin1String(Dbc), yearCode});
}

QString InwardNumbering::nextSerial(const QString& yearCode, bool* ok) const
{
    return ClsEntry().GetNextCode(QLatin1String(Table), QStringLiteral("srno"), yearFilter(yearCode), QString(), 6,
                                  QString(), &m_cn, ok);
}

QString InwardNumbering::nextPassNo(int mineKey) const
{
    const QVariant last = m_cn.scalar(
        QStringLiteral("SELECT PassNo FROM RoyaltyPass WHERE MMid = ? AND dbc = ? ORDER BY Id DESC") +
            m_cn.dialect().limit(1),
        {mineKey, QLatin1String(Dbc)});
    if (!last.isValid())
        return {};
    return challan::ChallanNumbering::passAfter(last.toString());
}

QString InwardNumbering::nextSspNo(const QString& sspRange) const
{
    const Dialect& d = m_cn.dialect();
    // Within the newest date the numbers are compared as numbers, the longer
    // text first among equals, so that 999 and 1000 of one day give 1001.
    const QVariant last = m_cn.scalar(QStringLiteral("SELECT SSPNo FROM RoyaltyPass WHERE ") +
                                          d.ciEquals(QStringLiteral("SSPRANGE")) +
                                          QStringLiteral(" AND dbc = ? AND Date IS NOT NULL ORDER BY Date DESC, ") +
                                          d.numCast(QStringLiteral("SSPNo")) +
                                          QStringLiteral(" DESC, LENGTH(SSPNo) DESC") + d.limit(1),
                                      {sspRange, QLatin1String(Dbc)});
    if (!last.isValid())
        return {};
    return challan::ChallanNumbering::sspAfter(last.toString());
}

std::optional<TruckHistory> lastPassOfTruck(Connection& cn, const QString& truck)
{
    const Dialect& d = cn.dialect();
    bool ok = false;
    QSqlQuery q = cn.query(
        QStringLiteral("SELECT r.VhlType, r.TareWeight, r.DriverName, r.licNo, r.transname, p.Name AS Pname, "
                       "i.Name AS Iname, r.Place FROM RoyaltyPass r "
                       "LEFT JOIN PartyMaster p ON p.Id = r.PartyMid "
                       "LEFT JOIN ItemMaster i ON i.Id = r.Imid WHERE ") +
            d.ciEquals(QStringLiteral("r.VehicalNo")) + QStringLiteral(" AND r.dbc = ?") +
            newestFirst(QStringLiteral("r.Date"), QStringLiteral("r.Id")) + d.limit(1),
        {truck.trimmed(), QLatin1String(Dbc)}, &ok);
    if (!ok || !q.next())
        return std::nullopt;
    TruckHistory h;
    h.vhlType = q.value(0).toString();
    h.tare = Decimal::fromVariant(q.value(1));
    h.driver = q.value(2).toString();
    h.licNo = q.value(3).toString();
    h.transName = q.value(4).toString();
    h.party = q.value(5).toString();
    h.material = q.value(6).toString();
    h.place = q.value(7).toString();
    return h;
}

std::optional<Decimal> lastKmOfParty(Connection& cn, int partyKey)
{
    bool ok = false;
    QSqlQuery q = cn.query(QStringLiteral("SELECT totalkm FROM RoyaltyPass WHERE PartyMid = ? AND dbc = ?") +
                               newestFirst(QStringLiteral("Date"), QStringLiteral("Id")) + cn.dialect().limit(1),
                           {partyKey, QLatin1String(Dbc)}, &ok);
    if (!ok || !q.next())
        return std::nullopt;
    return Decimal::fromVariant(q.value(0));
}

QString slipFilter(const QString& yearCode, const QDate& passDate, bool supervisor)
{
    // Only digits of the year code reach the text.
    QString year;
    for (QChar c : yearCode)
        if (c.isDigit())
            year += c;
    const QString from = passDate.addDays(-3).toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = passDate.toString(QStringLiteral("yyyy-MM-dd"));
    QString f = QStringLiteral("Yearid='") + year + QStringLiteral("' And dbc='") + QLatin1String(Dbc) +
                QStringLiteral("' And date between ('") + from + QStringLiteral("') and ('") + to + QStringLiteral("')");
    if (!supervisor)
        f += QStringLiteral(" And COALESCE(PrintStatus, 0) = 0");
    return f;
}

const QStringList& vehicleTypes()
{
    static const QStringList list = {
        QStringLiteral("Agricultural Tractor(LGV) - 59"),
        QStringLiteral("Agricultural Tractor(LMV) - 37"),
        QStringLiteral("Ambulance (LPV) - 82"),
        QStringLiteral("Articulated VEHICLE(HGV) - 33"),
        QStringLiteral("Barge -30"),
        QStringLiteral("Bus (HPV) - 48"),
        QStringLiteral("Bus (LPV) - 74"),
        QStringLiteral("Bus (MPV) - 63"),
        QStringLiteral("Bus -75"),
        QStringLiteral("Camper Van / Trailer(HGV) - 80"),
        QStringLiteral("Construction Equipment Vehicle(HMV)-66"),
        QStringLiteral("Construction Equipment Vehicle(LGV)-64"),
        QStringLiteral("Construction Equipment Vehicle(LMV)-54"),
        QStringLiteral("Construction Equipment Vehicle(MGV)-65"),
        QStringLiteral("Construction Equipment Vehicle-73"),
        QStringLiteral("Crane Mounted Vehicle(HMV)-78"),
        QStringLiteral("Crane Mounted Vehicle(MMV)-79"),
        QStringLiteral("Dumper (HGV) - 38"),
        QStringLiteral("Dumper (HMV) - 76"),
        QStringLiteral("Dumper (LGV) - 49"),
        QStringLiteral("Dumper (MGV) - 62"),
        QStringLiteral("Earth Moving Equipment-71"),
        QStringLiteral("e-Rickshaw(P)(3WT)-87"),
        QStringLiteral("Excavator (Commercial)(LGV)-53"),
        QStringLiteral("Excavator (Commercial)(MGV)-77"),
        QStringLiteral("Fork Lift(LMV) - 57"),
        QStringLiteral("GIPCL_Other -21"),
        QStringLiteral("GMDC_Other -18"),
        QStringLiteral("GOODS Carrier(HGV) - 35"),
        QStringLiteral("GOODS Carrier(HMV) - 55"),
        QStringLiteral("GOODS Carrier(LGV) - 42"),
        QStringLiteral("GOODS Carrier(MGV) - 43"),
        QStringLiteral("LIGHT GOODS VEHICLE(LGV)-85"),
        QStringLiteral("Maxi Cab(LPV) - 51"),
        QStringLiteral("M-Cycle/Scooter(2WN)-46"),
        QStringLiteral("MEDIUM GOODS VEHICLE(MGV)-58"),
        QStringLiteral("Motor Cab(LPV) - 68"),
        QStringLiteral("Motor Car(LMV) - 34"),
        QStringLiteral("Motorised Cycle (CC &gt; 25cc)(2WN)-70"),
        QStringLiteral("Omni Bus - 84"),
        QStringLiteral("Three Wheeler (Goods)(3WT)-67"),
        QStringLiteral("Three Wheeler (Passenger)(3WT)-56"),
        QStringLiteral("Three Wheeler(GOODS) - 47"),
        QStringLiteral("Three Wheeler(GOODS)(LGV) - 86"),
        QStringLiteral("Three Wheeler(Passenger) - 69"),
        QStringLiteral("Tractor (AGRICULTURE) - 50"),
        QStringLiteral("Tractor (Commercial)(HGV)-88"),
        QStringLiteral("Tractor (Commercial)(LGV)-36"),
        QStringLiteral("Tractor -Trolley(Commercial)(LGV) - 60"),
        QStringLiteral("Trailer (Agricultural)(HMV)-83"),
        QStringLiteral("Trailer (Agricultural)(LGV)-45"),
        QStringLiteral("Trailer (Agricultural)(LMV)-52"),
        QStringLiteral("Trailer (Agricultural)(MGV)-40"),
        QStringLiteral("Trailer (Agricultural)(MMV)-41"),
        QStringLiteral("Trailer (Commercial)(HGV)-81"),
        QStringLiteral("Trailer (Commercial)(LGV)-39"),
        QStringLiteral("Trailer (Commercial)(MGV)-44"),
        QStringLiteral("TRAILER(COMMERCIAL)(HGV)-61"),
        QStringLiteral("Vehicle Fitted With Compressor(LGV)-72"),
    };
    return list;
}

} // namespace inward
