#pragma once
// What a truck's earlier RoyaltyPass rows of one document code bring to a new
// one: its vehicle type, tare, driver, transporter, party, material and
// place. No widgets.
#include "core/routines/Decimal.h"
#include "core/routines/SqlCond.h"

#include <QString>
#include <QVariantList>
#include <optional>

class Connection;

namespace passes {

// Where the names of the party and material keys of a row are found: the
// server masters online, the local copies offline.
struct MasterJoin {
    QString partyTable, partyKey, partyName;
    QString itemTable, itemKey, itemName;

    static MasterJoin server(); // PartyMaster/ItemMaster by Id, Name
    static MasterJoin local();  // PartyMaster by Pcode, Pname; ItemMaster by Icode, Iname
};

// The newest row of a query "SELECT ... FROM ..." under a condition: the
// newest date first, then the greatest key; a row without a date only when
// no row has one. Asked as two single-row queries in (date, key) order, so
// that an index ending in those columns serves them however large the year.
// The row's values; nullopt when there is none. `ok` is set false when a
// query failed (nullopt then too): a failed read is not "no row".
std::optional<QVariantList> newestRow(Connection& cn, const QString& selectFrom, const SqlCond& where, bool* ok,
                                      const QString& dateCol = QStringLiteral("Date"),
                                      const QString& keyCol = QStringLiteral("Id"));

// The key of a name in a local master copy (names compared without regard
// to case); 0 when it is not there; nothing when it could not be read.
std::optional<int> localKeyOf(Connection& local, const QString& table, const QString& nameCol, const QString& keyCol,
               const QString& name);

struct TruckHistory {
    QString vhlType, driver, licNo, transName, party, material, place;
    Decimal tare;
};
// The truck's newest row of the document code, of any year; the party and
// material names are empty when their master rows are gone. `ok` as newestRow.
std::optional<TruckHistory> lastPassOfTruck(Connection& cn, const QString& dbc, const MasterJoin& join,
                                            const QString& truck, bool* ok);

} // namespace passes
