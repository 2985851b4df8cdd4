#pragma once
// What the challan tests share: a small set of masters on the server and in
// the local copy, and earlier weighings written straight into RoyaltyPass.
#include "WindowDriver.h"
#include "core/LoginState.h"
#include "core/handover/PassHandOver.h"
#include "platform/Connection.h"
#include "platform/Ui.h"
#include "weighbridge/challan/ChallanSave.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QSqlRecord>
#include <QTest>

namespace qotest {

// Server keys: plant 10 ("OWN PLANT"), parties 11 ("SHREE BUILDERS") and
// 12 ("RAM TRADERS", no mobile), materials 21 ("20 MM") and 22 ("DUST");
// the local copies carry the same keys. Truck GJ01AB1234 (local key 31),
// place SITE ONE (local key 41).
inline bool seedMasters()
{
    Connection& y = CnYear();
    Connection& l = CnLocal();
    bool ok = y.exec("INSERT INTO PartyMaster (Id, Name, isPlant, MobileNo) VALUES (10, 'OWN PLANT', 1, '')") &&
              y.exec("INSERT INTO PartyMaster (Id, Name, isPlant, MobileNo) VALUES (11, 'SHREE BUILDERS', 0, "
                     "'9800000001')") &&
              y.exec("INSERT INTO PartyMaster (Id, Name, isPlant) VALUES (12, 'RAM TRADERS', 0)") &&
              y.exec("INSERT INTO ItemMaster (Id, Name) VALUES (21, '20 MM')") &&
              y.exec("INSERT INTO ItemMaster (Id, Name) VALUES (22, 'DUST')");
    ok = ok && l.exec("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES ('OWN PLANT', 10, 1)") &&
         l.exec("INSERT INTO PartyMaster (Pname, Pcode, AcType, MobileNo) VALUES ('SHREE BUILDERS', 11, 1, "
                "'9800000001')") &&
         l.exec("INSERT INTO PartyMaster (Pname, Pcode, AcType) VALUES ('RAM TRADERS', 12, 1)") &&
         l.exec("INSERT INTO ItemMaster (Iname, Icode) VALUES ('20 MM', 21)") &&
         l.exec("INSERT INTO ItemMaster (Iname, Icode) VALUES ('DUST', 22)") &&
         l.exec("INSERT INTO VehicalMasterC (Name, Id, TareWeight) VALUES ('GJ01AB1234', 31, 9000)") &&
         l.exec("INSERT INTO VehicalMasterC (Name, Id, TareWeight) VALUES ('GJ05ZZ0001', 32, 7000)") &&
         l.exec("INSERT INTO PlaceMaster (Name, Id) VALUES ('SITE ONE', 41)");
    return ok;
}

// An earlier weighing with the given values; the rest as a plain challan.
struct PastRow {
    int id;
    QString srno;
    QDate date;
    QString yearId = QStringLiteral("2425");
    QString truck = QStringLiteral("GJ01AB1234");
    int party = 11, plant = 10, item = 21;
    QString passNo{}, challanType = QStringLiteral("Online"), sspRange{}, sspNo{};
    double tare = 9000, rate = 0, wrate = 0;
    QString dbc = QStringLiteral("RCHL");
    QString invoiceNo = QStringLiteral("-");
};

inline bool insertPast(const PastRow& p)
{
    return CnYear().exec(
        "INSERT INTO RoyaltyPass (Id, srno, Date, VehicalNo, PartyMid, PlantMid, Imid, PassNo, challantype, "
        "SSPRANGE, SSPNo, GrossWeight, TareWeight, NetWeight, NetWeightTon, PassTon, RatePerTon, WRatePerTon, "
        "InvoiceNo, DriverName, licNo, transname, VhlType, Place, DelAddress, DelVillage, DelDist, DelTaluka, "
        "YearId, dbc, IO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 30000, ?, 21000, 21, 21, ?, ?, ?, 'RAMESH', "
        "'LIC-77', 'FAST CARRIERS', 'Dumper (HGV) - 38', 'SITE ONE', 'NEAR BRIDGE', 'KHARADI', 'SURAT', "
        "'CHORASI', ?, ?, 'O')",
        {p.id, p.srno, p.date, p.truck, p.party, p.plant, p.item, p.passNo, p.challanType, p.sspRange, p.sspNo,
         p.tare, p.rate, p.wrate, p.invoiceNo, p.yearId, p.dbc});
}

// The truck chosen in the lookup that the first key typed into the truck
// box opens; choosing moves on, as a person leaves the box.
inline void chooseTruck(Ui::ScriptedUi& ui, QWidget* window, const char* truck)
{
    ui.onModal([truck](QWidget*) {
        ls().HelpSelectedValue = QString::fromLatin1(truck);
        return int(QDialog::Accepted);
    });
    auto* box = window->findChild<QComboBox*>(QStringLiteral("cmbTruckNo"));
    QVERIFY(WindowDriver::clickInto(box));
    WindowDriver::type(QStringLiteral("G"));
    QCOMPARE(box->currentText(), QString::fromLatin1(truck));
    QVERIFY(QApplication::focusWidget() != box);
}

// A click into the box and Tab out of it, as a person passes through it.
inline void passThrough(QWidget* window, const char* name)
{
    auto* box = window->findChild<QWidget*>(QLatin1String(name));
    QVERIFY(WindowDriver::clickInto(box));
    WindowDriver::key(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != box);
}

// The slip buttons behind the window's edge sit in a hidden panel no click
// reaches; they are pressed as the window's own code presses them.
inline bool pressOutOfSight(QWidget* window, const char* name)
{
    auto* b = window->findChild<QAbstractButton*>(QLatin1String(name));
    if (!b || b->isVisible())
        return false;
    b->click();
    return true;
}

// Every row of WeightEntry in the hand-over file, each as its 22 texts.
inline QList<QStringList> weightEntryRows()
{
    QList<QStringList> rows;
    Connection c;
    ConnectionParams p;
    p.database = handover::royaltyDbPath();
    if (!c.open(p))
        return rows;
    QSqlQuery q = c.query(QStringLiteral("SELECT * FROM WeightEntry"));
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        rows << row;
    }
    return rows;
}

} // namespace qotest
