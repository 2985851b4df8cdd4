#pragma once
// The write of a master's row, without its window: a new row with the key
// "highest plus one", or the edited row by its key, in the caller's
// transaction. The names that no other row of the table may read as
// (SameName) are looked for again inside it, once the station's turn for
// the table's keys has come: two stations saving one new name at the same
// moment both pass the window's look before the save, and the second to
// write finds the first's row here and writes nothing.
#include "platform/RowWriter.h"

#include <QList>
#include <QString>

class Connection;

namespace masters {

struct MasterName {
    QString column;
    QString name; // as typed
};

struct MasterRow {
    QString table;
    QString keyField;
    bool adding = false;
    int key = 0;             // the edited row's key
    RowValues row;           // every column written, the key excluded
    QList<MasterName> names; // names another row may not hold
};

struct MasterRowWrite {
    bool ok = false;
    int key = 0;           // the row written
    int nameTaken = -1;    // the index in names of one another row holds (nothing written)
    bool vanished = false; // the edited row was deleted meanwhile (nothing written)
};

// Inside the caller's transaction. Not ok without nameTaken or vanished: a
// database error, which the connection holds.
MasterRowWrite writeMasterRow(Connection& cn, const MasterRow& r);

} // namespace masters
