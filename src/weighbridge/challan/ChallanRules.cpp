/*
 * Holds the calculations, yes/no checks, message texts and fixed choice lists behind a challan.
 * The window asks the checks before it saves, edits or deletes, while the save takes the stored
 * place and the difference tons from here. isBilled serves both sides, so the window and the
 * database write agree on what counts as billed. The checks show nothing themselves: the caller
 * picks the message and decides whether to stop.
 */
#include "ChallanRules.h"

#include "core/routines/Numbers.h"
#include "weighbridge/common/PassFilters.h"

namespace challan {

Amounts amountsOf(const Decimal& rate, const Decimal& diffRate, const Decimal& passTons, const Decimal& netTons)
{
    // Nothing is rounded here; the window rounds both amounts to 2 places before saving. Rate 100,
    // difference rate 40, pass 10 and net 12.5 tons give 1000 and 40 x 2.5 = 100. A net below the
    // pass makes the second amount negative: net 9 gives -40.
    return {rate * passTons, diffRate * differenceTons(netTons, passTons)};
}

// Upper-cased before the cut, so the limit holds for the text as stored even where a letter grows,
// as ß becomes SS. Spaces are not trimmed and count towards the 15.
QString placeToStore(const QString& typed) { return typed.toUpper().left(PlaceLength); }

bool grossBelowTare(const Decimal& gross, const Decimal& tare)
{
    // Equal weights pass, since the comparison is strict: gross 8000 with tare 12000 is refused,
    // 12000 with 12000 is not. A weight of 0 or less on either side counts as not taken.
    return gross > Decimal(0) && tare > Decimal(0) && gross < tare;
}

QString grossBelowTareMessage()
{
    return QStringLiteral("Gross Weight is less than Tare Weight. Take the gross weight of the loaded truck again.");
}

// Exactly 50 raises no question; 50.01 does.
bool tonsNeedCheck(const Decimal& netTons) { return netTons > Decimal(50); }

QString tonsCheckMessage(const Decimal& netTons)
{
    return QStringLiteral("Please Check Royalty Ton is : ") + netTons.toString();
}

bool isBilled(const QString& invoiceNo)
{
    // Trimmed first, so that " - " or a text of spaces still counts as unbilled.
    const QString t = invoiceNo.trimmed();
    return !t.isEmpty() && t != QLatin1String("-");
}

// Shared by the window's check before an edit and the refusal inside updateChallan, so both give
// the user the same words.
QString billedEditMessage() { return QStringLiteral("This D.C. No Bill Alredy Generateed..."); }

QString billedDeleteMessage(const QString& invoiceNo)
{
    return QStringLiteral("You Cant't Delete This Entry Effected In BillNo : ") + invoiceNo.trimmed();
}

SlipFilter printFilter(const QString& yearCode, const QDate& challanDate)
{
    // The same document code that challanValues writes to dbc; the two must stay equal for the
    // slips to find the challans.
    return passes::slipDateFilter(yearCode, QStringLiteral("RCHL"), challanDate);
}

const QStringList& vehicleTypes()
{
    // Built on the first call and kept, so the returned reference stays valid while the program
    // runs. The chosen text is saved whole in VhlType. The code follows the last dash, not the
    // first, and the spaces around that dash vary: "e-Rickshaw(P)(3WT)-87" ends in 87.
    static const QStringList list = {
        QStringLiteral("Agricultural Tractor(LGV) - 59"),
        QStringLiteral("Agricultural Tractor(LMV) - 37"),
        QStringLiteral("Agricultural Tractor(MMV) - 92"),
        QStringLiteral("Ambulance (LPV) - 82"),
        QStringLiteral("Articulated VEHICLE(HGV) - 33"),
        QStringLiteral("Auxiliary Trailer(LGV) - 91"),
        QStringLiteral("Barge -30"),
        QStringLiteral("Camper Van / Trailer(HGV) - 80"),
        QStringLiteral("Construction Equipment Vehicle(HMV)-66"),
        QStringLiteral("Construction Equipment Vehicle(LGV)-64"),
        QStringLiteral("Construction Equipment Vehicle(LMV)-54"),
        QStringLiteral("Construction Equipment Vehicle(MGV)-65"),
        QStringLiteral("Construction Equipment Vehicle-73"),
        QStringLiteral("Conveyor Belt - 31"),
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
        QStringLiteral("GIPCL_Other -21"),
        QStringLiteral("GMDC_Other -18"),
        QStringLiteral("Goods Carrier(HGV) - 35"),
        QStringLiteral("Goods Carrier(HMV) - 55"),
        QStringLiteral("Goods Carrier(LGV) - 42"),
        QStringLiteral("Goods Carrier(MGV) - 43"),
        QStringLiteral("LIGHT GOODS VEHICLE(LGV)-85"),
        QStringLiteral("MEDIUM GOODS VEHICLE(MGV)-58"),
        QStringLiteral("Moped(2WN)-90"),
        QStringLiteral("Omni Bus - 84"),
        QStringLiteral("Three Wheeler (Goods)(3WT)-67"),
        QStringLiteral("Three Wheeler(Goods) - 47"),
        QStringLiteral("Three Wheeler(Goods)(LGV) - 86"),
        QStringLiteral("Tractor (AGRICULTURE) - 50"),
        QStringLiteral("Tractor (Commercial)(HGV)-88"),
        QStringLiteral("Tractor (Commercial)(LGV) - 36"),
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

const QStringList& challanTypes()
{
    // The first letters matter: the handover to the online pass accepts a type starting with a
    // capital O, and a new challan is preset to "Online".
    static const QStringList list = {QStringLiteral("Manual"), QStringLiteral("Online")};
    return list;
}

const QStringList& districtNames()
{
    // In alphabetical order, with OTHER in its place among the names and not at the end.
    static const QStringList list = {
        QStringLiteral("AHMADABAD"),   QStringLiteral("AMRELI"),        QStringLiteral("ANAND"),
        QStringLiteral("ARVALLI"),     QStringLiteral("BANASKANTHA"),   QStringLiteral("BHARUCH"),
        QStringLiteral("BHAVNAGAR"),   QStringLiteral("BOTAD"),         QStringLiteral("CHHOTAUDEPUR"),
        QStringLiteral("DAHOD"),       QStringLiteral("DANG"),          QStringLiteral("DEVBHUMIDWARKA"),
        QStringLiteral("GANDHINAGAR"), QStringLiteral("GIRSOMNATH"),    QStringLiteral("JAMNAGAR"),
        QStringLiteral("JUNAGADH"),    QStringLiteral("KACHCHH"),       QStringLiteral("KHEDA"),
        QStringLiteral("MAHESANA"),    QStringLiteral("MAHISAGAR"),     QStringLiteral("MORBI"),
        QStringLiteral("NARMADA"),     QStringLiteral("NAVSARI"),       QStringLiteral("OTHER"),
        QStringLiteral("PANCHMAHALS"), QStringLiteral("PATAN"),         QStringLiteral("PORBANDAR"),
        QStringLiteral("RAJKOT"),      QStringLiteral("SABARKANTHA"),   QStringLiteral("SURAT"),
        QStringLiteral("SURENDRANAGAR"), QStringLiteral("TAPI"),        QStringLiteral("VADODARA"),
        QStringLiteral("VALSAD"),
    };
    return list;
}

} // namespace challan
