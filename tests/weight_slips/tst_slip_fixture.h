/*
 * Prepares the data that the slip tests print, and reads back the mark a print leaves. The heading
 * goes into the shared LoginState; master rows and weighings go through database connections,
 * which must be open first. The rows hang together by fixed codes: the weighings name plant 10,
 * party 11, material 21 and mine 7, so a code changed in one place must change in the others. The
 * functions that write rows return the result of exec, for the test to check before it goes on.
 */
#pragma once
// What the slip tests share: the heading texts of the login, a few masters on
// the server and in the local copy, and weighings written straight into
// RoyaltyPass.
#include "core/LoginState.h"
#include "platform/Connection.h"

#include <QDate>
#include <QString>

namespace slipfix {

// The layout and window tests look for these very texts in what is drawn; the two address lines,
// for one, are expected joined as "NH 48 KAMREJ".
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
    // The chain stops at the first statement that fails and leaves the earlier rows in place.
    // Party 12 is inserted without isPlant and then set to NULL, so its flag is null whatever
    // default the column has.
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

// An aggregate whose id and srno come first, so {1, "000001"} is enough for an ordinary weighing.
// The id has no default and must be given.
struct Weighing {
    int id;
    QString srno;
    QDate date = QDate(2024, 5, 2);
    QString dbc = QStringLiteral("RCHL");
    QString yearId = QStringLiteral("2425");
    // Party 11 is the one seeded with an address; 12 is there for the null plant flag.
    int party = 11;
    int printed = 0;
};

// A weighing of 30120 - 9000 = 21120 kg in truck GJ05XY4321.
inline bool insertWeighing(Connection& c, const Weighing& w)
{
    // The nine values follow the order of the question marks, and the date is bound three times,
    // for Date, gwdate and twDate. The weights are literals, so a new gross weight needs NetWeight
    // and NetWeightTon changed with it.
    return c.exec("INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, PlantMid, MMid, PartyMid, Imid, PassNo, SSPNo, "
                  "Place, DriverName, DelAddress, GrossWeight, TareWeight, NetWeight, NetWeightTon, gwdate, Gwtime, "
                  "twDate, twtime, YearId, dbc, PrintStatus, challantype, PassTon, RatePerTon, WRatePerTon, InvoiceNo, "
                  "licNo, transname, VhlType, DelVillage, DelDist, DelTaluka, IO) VALUES (?, ?, ?, 'GJ05XY4321', 10, "
                  "7, ?, 21, '46', '00100', 'SITE ONE', 'RAMESH', 'NEAR BRIDGE', 30120, 9000, 21120, 21.12, ?, "
                  "'10:05', ?, '9:40', ?, ?, ?, 'Online', 21, 0, 0, '-', 'LIC-77', 'FAST CARRIERS', "
                  "'Dumper (HGV) - 38', 'KHARADI', 'SURAT', 'CHORASI', 'O')",
                  {w.id, w.srno, w.date, w.party, w.date, w.date, w.yearId, w.dbc, w.printed});
}

// The older masters: plant 10, party 11 with its address, material 21 with
// its HSN code, mine 7, cash customer 3, and the party's rate of 450.
inline bool seedOlderMasters(Connection& y)
{
    // The rate is keyed by party 11 and material 21, the pair that insertRoyal and insertLoader
    // write.
    return y.exec("INSERT INTO pmast (pcode, pname, actype, Plant) VALUES (10, 'OWN PLANT', 1, 1)") &&
           y.exec("INSERT INTO pmast (pcode, pname, actype, Add1, Ctname, GSTNo, PanNo) VALUES (11, 'SHREE BUILDERS', "
                  "1, '12 MARKET ROAD', 'SURAT', '24BBBBB1111B1Z5', 'BBBBB1111B')") &&
           y.exec("INSERT INTO imast (icode, iname, HsnCode) VALUES (21, '20 MM', '2517')") &&
           y.exec("INSERT INTO mmast (mcode, mname) VALUES (7, 'HILL MINE')") &&
           y.exec("INSERT INTO CASHmast (ID, name) VALUES (3, 'WALK IN')") &&
           y.exec("INSERT INTO PRRATE1 (PCODE, ICODE, Rate) VALUES (11, 21, 450)");
}

// A pass of the older table: 25500 - 8200 = 17300 kg, 12.5 billed.
inline bool insertRoyal(Connection& c, int id, const QString& invno, const QString& dbc = QStringLiteral("RCHL"),
                        const QDate& date = QDate(2024, 5, 2))
{
    // PartyCode takes the plant's code 10 and Pcode the party's 11. The date is bound three times,
    // for Date, Outdate and InDate.
    return c.exec("INSERT INTO royal (Id, invno, dbc, YearId, Date, TrNo, PartyCode, Pcode, cashcode, Mcode, Icode, "
                  "rpno, SSPNo, gWt, tWT, nwt, tqty, Qty, BTQty, rateper, DName, DelAddress, Place, Outdate, Outtime, "
                  "InDate, Intime, PrintStatus) VALUES (?, ?, ?, '2425', ?, 'GJ01OLD9', 10, 11, 0, 7, 21, '88', "
                  "'00200', 25500, 8200, 17300, 17, 12.5, 12.5, 'T', 'SURESH', 'OLD ROAD', 'SITE TWO', ?, '11:10', "
                  "?, '10:50', 0)",
                  {id, invno, dbc, date, date, date});
}

// A loader weighing of 8200 kg for party 11, loader 1, material 21.
inline bool insertLoader(Connection& c, int id, const QString& invno, const QString& dbc = QStringLiteral("LDR"))
{
    // Just the tare is written; the row gets no gross or net weight.
    return c.exec("INSERT INTO Loader (Id, invno, dbc, YearId, Date, TrNo, Pcode, Lcode, Icode, tWT, InDate, Intime) "
                  "VALUES (?, ?, ?, '2425', ?, 'GJ05AB1', 11, 1, 21, 8200, ?, '8:15')",
                  {id, invno, dbc, QDate(2024, 5, 2), QDate(2024, 5, 2)});
}

// insertRoyal starts the mark at 0, so a 1 comes from a later print.
inline int royalPrinted(Connection& c, int id)
{
    return c.scalar(QStringLiteral("SELECT PrintStatus FROM royal WHERE Id = ?"), {id}).toInt();
}

// The same mark for RoyaltyPass, where Weighing::printed sets the starting value.
inline int printStatus(Connection& c, int id)
{
    return c.scalar(QStringLiteral("SELECT PrintStatus FROM RoyaltyPass WHERE Id = ?"), {id}).toInt();
}

} // namespace slipfix
