#pragma once
// The lists and boxes the pass windows fill alike: the taluka and district
// names of the year database, the material, party and place names of the
// local master copies, and what a truck's newest pass brings to a new one.
#include "core/routines/SqlCond.h"

#include <QList>
#include <QString>
#include <utility>

class ClsEntry;
class Connection;
class QComboBox;
class QLineEdit;
class QWidget;


namespace passes {

// " ORDER BY" the column's names without regard to case ("Ram" before "RAM
// TRADERS"), the order its completion compares (Dialect::caselessOrder), on
// that connection's engine.
QString caselessOrder(const Connection* cn, const QString& column);

// TalukaMast and DistMast names from that connection.
void fillTalukaAndDistrict(const ClsEntry& e, QComboBox* taluka, QComboBox* district, Connection* year);
// ItemMaster and PartyMaster names with their local keys, PlaceMaster names;
// from the local copy.
void fillLocalMasters(const ClsEntry& e, QComboBox* item, QComboBox* party, QComboBox* place, Connection* local);

// The names written in a RoyaltyPass column (DriverName, transname) of every
// year and document code, each once, in the one order of texts
// (Dialect::textOrder: a Null first); read through the column's index one
// name after another, so that the list costs a look-up per name, not a pass
// over every weighing.
SqlCond distinctNames(const Dialect& d, const QString& column);
// Fills each box with the names of its column from that connection, read
// while the window answers (entry::BoxFeed, the window's child): a box keeps
// the text it shows meanwhile (a pass shown, a name typed), its entry chosen
// once the list has it.
void readNames(QWidget* window, const QList<std::pair<QComboBox*, QString>>& boxes, Connection& year);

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
