#pragma once
// What the report tests share: a few masters and the weighings of May 2024
// in both books, with the pass numbers a register has to tell apart (null,
// "0", "" and real ones), a weighing of another year and one outside the
// period; and the offline weighings of the local database.
#include "core/LoginState.h"
#include "platform/Connection.h"
#include "platform/grid/GridModel.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace qotest {

struct Weighing {
    int id;
    QDate date;
    QVariant passNo; // invalid: Null
    int party, item;
    double net, pass, diff; // tons
    QString dbc = QStringLiteral("RCHL");
    QString yearId = QStringLiteral("2425");
    QString place = QStringLiteral("SITE ONE");
    QString truck = QStringLiteral("GJ01AB1234");
    int plant = 10, mine = 0;
};

// Parties 10 ("OWN PLANT", the plant), 11 "SHREE BUILDERS", 12 "RAM TRADERS";
// materials 21 "20 MM" and 22 "DUST" (unit TON); mine 31 "QUARRY ONE".
// Challans 1 to 6 on 1, 2 and 3 May (pass numbers 00125, 00126, Null, "0",
// "" and 00127), challan 10 on 4 May with no weight (pass 00128), an inward
// pass (7), a challan of another year (8) and one in June (9).
inline QList<Weighing> mayWeighings()
{
    const QDate d1(2024, 5, 1), d2(2024, 5, 2), d3(2024, 5, 3), d4(2024, 5, 4);
    QList<Weighing> w{
        {1, d1, QStringLiteral("00125"), 11, 21, 10.0, 9.5, 0.5},
        {2, d1, QStringLiteral("00126"), 12, 22, 12.0, 12.0, 0.0},
        {3, d2, QVariant(), 11, 21, 8.0, 0.0, 8.0},
        {4, d2, QStringLiteral("0"), 12, 21, 5.0, 0.0, 5.0},
        {5, d3, QStringLiteral(""), 11, 22, 6.0, 0.0, 6.0},
        {6, d3, QStringLiteral("00127"), 11, 21, 7.0, 7.0, 0.0},
        {10, d4, QStringLiteral("00128"), 12, 22, 0.0, 0.0, 0.0},
        {7, d1, QStringLiteral("00300"), 12, 21, 15.0, 14.0, 1.0, QStringLiteral("ROYL")},
        {8, d2, QStringLiteral("00999"), 11, 21, 3.0, 3.0, 0.0, QStringLiteral("RCHL"), QStringLiteral("2324")},
        {9, QDate(2024, 6, 10), QStringLiteral("00130"), 11, 21, 4.0, 4.0, 0.0},
    };
    w[1].place = QStringLiteral("SITE TWO");
    w[1].truck = QStringLiteral("GJ05ZZ0001");
    w[7].mine = 31;
    w[7].plant = 0;
    return w;
}

inline bool insertWeighing(Connection& c, const Weighing& w)
{
    const double tare = 9000;
    return c.exec(QStringLiteral("INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, PartyMid, PlantMid, MMid, Imid, "
                                 "PassNo, SSPNo, GrossWeight, TareWeight, NetWeight, NetWeightTon, PassTon, DifferenceTon, "
                                 "twDate, twtime, gwdate, Gwtime, Place, YearId, dbc, IO, InvoiceNo) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {w.id, QStringLiteral("%1").arg(w.id, 6, 10, QLatin1Char('0')), w.date, w.truck, w.party, w.plant,
                   w.mine, w.item, w.passNo.isValid() ? w.passNo : QVariant(QMetaType::fromType<QString>()),
                   QStringLiteral("S%1").arg(w.id), tare + w.net * 1000, tare, w.net * 1000, w.net, w.pass, w.diff, w.date,
                   QStringLiteral("09:%1").arg(w.id, 2, 10, QLatin1Char('0')), w.date,
                   QStringLiteral("10:%1").arg(w.id, 2, 10, QLatin1Char('0')), w.place, w.yearId, w.dbc,
                   w.dbc == QLatin1String("ROYL") ? QStringLiteral("I") : QStringLiteral("O"), QStringLiteral("-")});
}

inline bool seedReports()
{
    Connection& y = CnYear();
    bool ok = y.exec("INSERT INTO PartyMaster (Id, Name, isPlant) VALUES (10, 'OWN PLANT', 1)")
              && y.exec("INSERT INTO PartyMaster (Id, Name, isPlant) VALUES (11, 'SHREE BUILDERS', 0)")
              && y.exec("INSERT INTO PartyMaster (Id, Name, isPlant) VALUES (12, 'RAM TRADERS', 0)")
              && y.exec("INSERT INTO ItemMaster (Id, Name, Unit) VALUES (21, '20 MM', 'TON')")
              && y.exec("INSERT INTO ItemMaster (Id, Name, Unit) VALUES (22, 'DUST', 'TON')")
              && y.exec("INSERT INTO MinesMaster (Id, Name) VALUES (31, 'QUARRY ONE')");
    for (const Weighing& w : mayWeighings())
        ok = ok && insertWeighing(y, w);
    return ok;
}

// The local database: master copies keyed Pcode and Icode, two offline
// challans of May (no year), one of another year and one inward pass.
inline bool seedLocal()
{
    Connection& l = CnLocal();
    bool ok = l.exec("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES ('SHREE BUILDERS', 11, 1)")
              && l.exec("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES ('RAM TRADERS', 12, 1)")
              && l.exec("INSERT INTO ItemMaster (Iname, Icode) VALUES ('20 MM', 21)")
              && l.exec("INSERT INTO ItemMaster (Iname, Icode) VALUES ('DUST', 22)")
              && l.exec("INSERT INTO MinesMaster (Name, Id) VALUES ('QUARRY ONE', 31)");
    const QDate d(2024, 5, 6);
    Weighing a{101, d, QStringLiteral("501"), 11, 21, 11.0, 11.0, 0.0};
    a.yearId.clear();
    Weighing b{102, d.addDays(1), QStringLiteral("502"), 12, 22, 9.0, 9.0, 0.0};
    b.yearId.clear();
    Weighing other{103, d, QStringLiteral("503"), 11, 21, 5.0, 5.0, 0.0, QStringLiteral("RCHL"), QStringLiteral("2324")};
    Weighing inward{104, d, QStringLiteral("504"), 11, 21, 6.0, 6.0, 0.0, QStringLiteral("ROYL"), QString()};
    for (const Weighing& w : {a, b, other, inward})
        ok = ok && insertWeighing(l, w);
    return ok;
}

// The rows of a grid as lists of texts, data rows only.
inline QList<QStringList> dataRows(const GridModel& m)
{
    QList<QStringList> out;
    for (int r = m.fixedRows(); r < m.rows(); ++r)
        out << m.rowTexts(r);
    return out;
}

} // namespace qotest
