#pragma once
// What the slip tests share: the heading texts of the login, a few masters on
// the server and in the local copy, and weighings written straight into
// RoyaltyPass.
#include "Connection.h"
#include "LoginState.h"

#include <QDate>
#include <QString>

namespace slipfix {

inline void setHeading()
{
    LoginState& s = ls();
    s.SlipAdd3 = QStringLiteral("SUBJECT TO SURAT JURISDICTION");
    s.CompanyName = QStringLiteral("TEST STONE CRUSHER");
    s.CompanyAdd1 = QStringLiteral("NH 48");
    s.CompanyAdd2 = QStringLiteral("KAMREJ");
    s.CompanyGstNo = QStringLiteral("24AAAAA0000A1Z5");
    s.CompanyPanNo = QStringLiteral("AAAAA0000A");
    s.CompanyPhoneLine = QStringLiteral("Phone No.: 9800000000");
}

// Server: plant 10 (a plant), party 11 with its address, party 12 with a
// null plant flag, material 21. Local copies of the names, and mine 7.
inline bool seedMasters()
{
    Connection& y = CnYear();
    Connection& l = CnLocal();
    return y.exec("INSERT INTO PartyMaster (Id, Name, isPlant) VALUES (10, 'OWN PLANT', 1)") &&
           y.exec("INSERT INTO PartyMaster (Id, Name, Add1, City, Gsttinno, PanNo, PhoneNo, isPlant) VALUES "
                  "(11, 'SHREE BUILDERS', '12 MARKET ROAD', 'SURAT', '24BBBBB1111B1Z5', 'BBBBB1111B', '0261 22', 0)") &&
           y.exec("INSERT INTO PartyMaster (Id, Name) VALUES (12, 'RAM TRADERS')") &&
           y.exec("UPDATE PartyMaster SET isPlant = NULL WHERE Id = 12") &&
           y.exec("INSERT INTO ItemMaster (Id, Name) VALUES (21, '20 MM')") &&
           l.exec("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES ('OWN PLANT', 10, 1)") &&
           l.exec("INSERT INTO PartyMaster (Pname, Pcode, AcType, Gsttinno) VALUES ('SHREE BUILDERS', 11, 1, "
                  "'24BBBBB1111B1Z5')") &&
           l.exec("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES ('RAM TRADERS', 12, 1)") &&
           l.exec("INSERT INTO ItemMaster (Iname, Icode) VALUES ('20 MM', 21)") &&
           l.exec("INSERT INTO MinesMaster (Name, Id) VALUES ('HILL MINE', 7)");
}

struct Weighing {
    int id;
    QString srno;
    QDate date = QDate(2024, 5, 2);
    QString dbc = QStringLiteral("RCHL");
    QString yearId = QStringLiteral("2425");
    int party = 11;
    int printed = 0;
};

// A weighing of 30120 - 9000 = 21120 kg in truck GJ05XY4321.
inline bool insertWeighing(Connection& c, const Weighing& w)
{
    return c.exec("INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, PlantMid, MMid, PartyMid, Imid, PassNo, SSPNo, "
                  "Place, DriverName, DelAddress, GrossWeight, TareWeight, NetWeight, NetWeightTon, gwdate, Gwtime, "
                  "twDate, twtime, YearId, dbc, PrintStatus, challantype, PassTon, RatePerTon, WRatePerTon, InvoiceNo, "
                  "licNo, transname, VhlType, DelVillage, DelDist, DelTaluka, IO) VALUES (?, ?, ?, 'GJ05XY4321', 10, "
                  "7, ?, 21, '46', '00100', 'SITE ONE', 'RAMESH', 'NEAR BRIDGE', 30120, 9000, 21120, 21.12, ?, "
                  "'10:05', ?, '9:40', ?, ?, ?, 'Online', 21, 0, 0, '-', 'LIC-77', 'FAST CARRIERS', "
                  "'Dumper (HGV) - 38', 'KHARADI', 'SURAT', 'CHORASI', 'O')",
                  {w.id, w.srno, w.date, w.party, w.date, w.date, w.yearId, w.dbc, w.printed});
}

inline int printStatus(Connection& c, int id)
{
    return c.scalar(QStringLiteral("SELECT PrintStatus FROM RoyaltyPass WHERE Id = ?"), {id}).toInt();
}

} // namespace slipfix
