/*
 * Sets the rules for inward passes by narrowing the shared passes code to this kind of pass. The
 * year filter, the truck history, the party's last kilometres and the slip filter all hand on the
 * same Dbc value, which lastKmOfParty matches against the dbc column of RoyaltyPass. Numbering
 * goes through m_numbers, and the ok flags are passed down for the called code to set. The vehicle
 * type list stands apart and reads no database.
 */
#include "InwardRules.h"

#include "platform/Connection.h"

namespace inward {

SqlCond yearFilter(const QString& yearCode) { return passes::yearFilter(QLatin1String(Dbc), yearCode); }

QString InwardNumbering::nextSerial(const QString& yearCode, bool* ok) const
{
    return m_numbers.nextSerial(yearCode, ok);
}

QString InwardNumbering::nextPassNo(int mineKey, bool* ok) const
{
    // The condition limits the numbering to one mine: mineKey 7 gives MMid = 7, so passes of other
    // mines do not count towards the result.
    return m_numbers.nextPassNo(SqlCond(QStringLiteral("MMid = ?"), {mineKey}), ok);
}

QString InwardNumbering::nextSspNo(const QString& sspRange, bool* ok) const
{
    return m_numbers.nextSspNo(sspRange, ok);
}

std::optional<TruckHistory> lastPassOfTruck(Connection& cn, const QString& truck, bool* ok)
{
    return passes::lastPassOfTruck(cn, QLatin1String(Dbc), passes::MasterJoin::server(), truck, ok);
}

std::optional<Decimal> lastKmOfParty(Connection& cn, int partyKey, bool* ok)
{
    // The values bind to the question marks in order, the party key first and then Dbc; swapping
    // them would compare each with the wrong column. newestRow decides which of the matching rows
    // counts as the newest.
    const auto v = passes::newestRow(cn, QStringLiteral("SELECT totalkm FROM RoyaltyPass"),
                                     SqlCond(QStringLiteral("PartyMid = ? AND dbc = ?"), {partyKey, QLatin1String(Dbc)}),
                                     ok);
    // Without a row the result is nullopt rather than zero, so a caller can tell "no earlier pass"
    // from a reading of 0 km.
    if (!v)
        return std::nullopt;
    return Decimal::fromVariant(v->at(0));
}

SlipFilter slipFilter(const QString& yearCode, const QDate& passDate, bool supervisor)
{
    SlipFilter f = passes::slipDateFilter(yearCode, QLatin1String(Dbc), passDate);
    // Starts from the year and date conditions and adds one by role: with supervisor false,
    // unprintedOnly is true and printed slips drop out; with supervisor true they stay in.
    f.unprintedOnly = !supervisor;
    return f;
}

const QStringList& vehicleTypes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and later calls cost nothing. The number ending each text is not its position:
    // the first entry, index 0, ends in 59. The spacing before that number varies, as in "Bus
    // (MPV) - 63" and "Bus -75", and some names hold a hyphen of their own, as
    // "e-Rickshaw(P)(3WT)-87" does, so only the last hyphen marks where the number begins.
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
