#pragma once
// What the inward pass tests share: quarries, parties, materials and trucks
// on the server and in the local copy, and earlier passes written straight
// into RoyaltyPass.
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/Secrets.h"

#include <QDate>
#include <QTest>

namespace qotest {

// Server keys: parties 11 ("SHREE BUILDERS", mobile 9800000001) and 12
// ("RAM TRADERS"), materials 21 ("20 MM") and 22 ("DUST"), quarries 51
// ("KHAN QUARRY", with a portal login) and 52 ("HILL MINE", none); the local
// copies carry the same keys. Inward truck GJ05XY7777 (local key 61), place
// SITE ONE (local key 41); SSP ranges SSP-A and SSP-B.
inline bool seedInwardMasters()
{
    Connection& y = CnYear();
    Connection& l = CnLocal();
    return y.exec("INSERT INTO PartyMaster (Id, Name, MobileNo) VALUES (11, 'SHREE BUILDERS', '9800000001')") &&
           y.exec("INSERT INTO PartyMaster (Id, Name) VALUES (12, 'RAM TRADERS')") &&
           y.exec("INSERT INTO ItemMaster (Id, Name) VALUES (21, '20 MM')") &&
           y.exec("INSERT INTO ItemMaster (Id, Name) VALUES (22, 'DUST')") &&
           y.exec("INSERT INTO MinesMaster (Id, Name, WebLink, WebLogin, WebPw, Gam) "
                  "VALUES (51, 'KHAN QUARRY', 'https://portal.example/login', 'khan', ?, '9811111111')",
                  {Secrets::encrypt(QStringLiteral("pw'1"))}) &&
           y.exec("INSERT INTO MinesMaster (Id, Name) VALUES (52, 'HILL MINE')") &&
           y.exec("INSERT INTO SSPRange (Name) VALUES ('SSP-A')") && y.exec("INSERT INTO SSPRange (Name) VALUES ('SSP-B')") &&
           y.exec("INSERT INTO DistMast (Name) VALUES ('SURAT')") &&
           y.exec("INSERT INTO TalukaMast (Name) VALUES ('KAMREJ')") &&
           l.exec("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES ('SHREE BUILDERS', 11, 1)") &&
           l.exec("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES ('RAM TRADERS', 12, 1)") &&
           l.exec("INSERT INTO ItemMaster (Iname, Icode) VALUES ('20 MM', 21)") &&
           l.exec("INSERT INTO ItemMaster (Iname, Icode) VALUES ('DUST', 22)") &&
           l.exec("INSERT INTO MinesMaster (Name, Id) VALUES ('KHAN QUARRY', 51)") &&
           l.exec("INSERT INTO MinesMaster (Name, Id) VALUES ('HILL MINE', 52)") &&
           l.exec("INSERT INTO VehicalMasterI (Name, Id, TareWeight) VALUES ('GJ05XY7777', 61, 8000)") &&
           l.exec("INSERT INTO PlaceMaster (Name, Id) VALUES ('SITE ONE', 41)");
}

// An earlier pass with the given values; the rest as a plain inward pass.
struct PastPass {
    int id;
    QString srno;
    QDate date;
    QString yearId = QStringLiteral("2425");
    QString dbc = QStringLiteral("ROYL");
    int mine = 51;
    QString passNo{};
    QString sspRange{}, sspNo{};
    QString truck = QStringLiteral("GJ05XY7777");
    int party = 11, item = 21;
    double tare = 8000, km = 12;
    int printed = 0;
};

inline bool insertPass(const PastPass& p)
{
    return CnYear().exec(
        "INSERT INTO RoyaltyPass (Id, srno, WeightID, Date, VehicalNo, MMid, PartyMid, PlantMid, Imid, PassNo, "
        "challantype, SSPRANGE, SSPNo, GrossWeight, TareWeight, NetWeight, NetWeightTon, PassTon, DriverName, licNo, "
        "transname, VhlType, Place, totalkm, YearId, dbc, IO, PrintStatus) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Online', ?, ?, 30000, ?, 22000, 22, 22, 'RAMESH', 'LIC-77', "
        "'FAST CARRIERS', 'Dumper (HGV) - 38', 'SITE ONE', ?, ?, ?, ?, ?)",
        {p.id, p.srno, p.srno, p.date, p.truck, p.mine, p.party, p.party, p.item, p.passNo, p.sspRange, p.sspNo, p.tare,
         p.km, p.yearId, p.dbc, p.dbc == QLatin1String("ROYL") ? QStringLiteral("I") : QStringLiteral("O"),
         p.printed});
}

} // namespace qotest
