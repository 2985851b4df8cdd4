#pragma once
// What the record list window (frmView, registered by the masters) takes from
// the window that opens it. The list window implements this interface; the
// entry machinery finds it with dynamic_cast after creating the window by name
// through the window registry.
//
// The chosen row's key comes back in ls().ViewSelectedId (empty: nothing
// chosen).
#include "core/routines/SqlCond.h"

#include <QString>

class Connection;

struct RecordListRequest {
    SqlCond Qry;            // the list: column 0 is the key, the others are shown
    Connection* Cn = nullptr; // not set: CnYear
    QString ReturnField;    // name of the key column
    bool ShowReturnField = false;
    int IntSortKey = 1;
    QString Caption;        // empty: "View"
};

class RecordListWindow {
public:
    virtual ~RecordListWindow() = default;
    // Set before the window is shown.
    virtual void setRecordList(const RecordListRequest& request) = 0;
};

// The registry name of the record list window.
inline QString recordListWindowName() { return QStringLiteral("frmView"); }
