#pragma once
// The rules of the group code help window, without the window: the group
// lists, the rows of GRHELP, the checks before a delete and a save, and the
// save that rewrites GRHELP and the parties' groups.
#include "core/entry/DbErrors.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Connection;

namespace grouphelp {

// One row of the window: the texts of its cells and its three flags.
struct GroupRow {
    QString acType; // the list number as typed; blank counts as 0
    QString description;
    QString debitGroup;  // group names, blank for none
    QString creditGroup;
    bool displayAddress = false;
    bool sumLed = false;
    bool sumBl = false;
    QString schNo;
};

// The drop-down items of a side: "name\tcode" by code, then " ".
bool groupItems(Connection& cn, bool debitSide, QStringList* out);

// The rows of GRHELP by account type, groups by name, SchNo as a number.
bool loadRows(Connection& cn, std::vector<GroupRow>* out);

// The first row with a group on both sides; -1 when none.
int firstRowWithBothSides(const std::vector<GroupRow>& rows);

// The code of a group named so on a side ("" when no group has the name;
// nothing when it could not be read).
std::optional<QString> groupCode(Connection& cn, bool debitSide, const QString& name);

// True when a party has the row's account type, or has as its debit or
// credit group the group the row names. *ok false when a query failed.
bool usedByParty(Connection& cn, const GroupRow& row, bool* ok);

// Rewrites GRHELP from the rows that have a list number and a description,
// and gives every party of each such account type the row's groups, in one
// transaction. False with the error (nothing changed) when a step fails.
bool saveRows(Connection& cn, const std::vector<GroupRow>& rows, entry::ErrNumDesc* error);

} // namespace grouphelp
