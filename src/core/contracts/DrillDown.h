#pragma once
// The drill-down from a report row: the entry window of the row's document
// code opens on the row's record, modeless, with the logged-in user's own
// rights for that window (rightsOfWindow).
#include "Contract.h"
#include "core/routines/Rights.h"

#include <QString>

namespace contracts {

// What a report row hands over: its document code and record key.
struct DrillDownRequest {
    QString dbc;
    qint64 id = 0;
};

// What the entry window is given: the record to show (it closes after a
// save), and the rights it opens with.
struct OpenRecordRequest {
    QString id;
    UserRights rights;
    int moduleId = 0;
};

// What an entry window opened by another window's button is given: the
// rights it opens with, on its usual records (not one record).
struct EntryRightsRequest {
    UserRights rights;
    int moduleId = 0;
};

// Sets ViewSelectedId to the id, then opens the entry window registered for
// the document code on that record. A code without an entry window opens
// nothing; the result is the window opened, or nullptr.
QWidget* OpenVoucher(const DrillDownRequest& request);

// The entry window of that name on one record, for a list that waits for
// it (a bill of the bill selection window, a party of the e-invoice list):
// shown modal over `parent`, with the rights of a window another window
// opens (rightsOfWindow), and deleted once closed. False when it could not
// be opened.
bool OpenRecordModal(const QString& windowName, qint64 id, QWidget* parent);

} // namespace contracts
