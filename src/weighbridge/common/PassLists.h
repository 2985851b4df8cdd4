#pragma once
// The lists and boxes the pass windows fill alike: the taluka and district
// names of the year database, the material, party and place names of the
// local master copies, and what a truck's newest pass brings to a new one.
#include "core/entry/BoxFeed.h"
#include "core/routines/SqlCond.h"

#include <QList>
#include <QString>
#include <utility>

class Connection;
class QComboBox;
class QLineEdit;


namespace passes {

// " ORDER BY" the column's names without regard to case ("Ram" before "RAM
// TRADERS"), the order its completion compares (Dialect::caselessOrder), on
// that connection's engine.
QString caselessOrder(const Connection* cn, const QString& column);

// TalukaMast and DistMast names, as a year database lists them.
QList<entry::BoxFeed::List> talukaAndDistrict(QComboBox* taluka, QComboBox* district, const Connection& year);
// ItemMaster and PartyMaster names with their local keys, PlaceMaster names;
// as the local copy lists them.
QList<entry::BoxFeed::List> localMasters(QComboBox* item, QComboBox* party, QComboBox* place, const Connection& local);

// The names written in a RoyaltyPass column (DriverName, transname) of every
// year and document code, each once, in the one order of texts
// (Dialect::textOrder: a Null first); read through the column's index one
// name after another, so that the list costs a look-up per name, not a pass
// over every weighing.
SqlCond distinctNames(const Dialect& d, const QString& column);
// Each box's list of the names of its column: a box keeps the text it
// shows meanwhile (a pass shown, a name typed), its entry chosen once the
// list has it.
QList<entry::BoxFeed::List> nameLists(const QList<std::pair<QComboBox*, QString>>& boxes, const Connection& year);

struct TruckHistory;
// The boxes a truck's newest pass fills besides its transporter and place,
// which the windows keep in boxes of their own kinds.
struct TruckHistoryBoxes {
    QComboBox *party, *material, *driver;
    QLineEdit *licNo, *tare;
    QComboBox* vhlType;
};
void showTruckHistory(const TruckHistory& h, const TruckHistoryBoxes& boxes);

} // namespace passes
