#pragma once
// Filter lists built from their masters: the entries of a master that a
// weighing of the window's book uses in the period. Each master row is
// probed for one such weighing on the weighings' index of its key column,
// so a list costs about one index look-up per master row, however many
// weighings the period holds.
//
//   f.fill = usedEntries({"PartyMaster", "PartyMid", "PartyMid"});
#include "ReportDescription.h"

namespace reports {

struct UsedEntries {
    QString master;                   // the master table: "PartyMaster"
    QString usedBy;                   // the weighings' column holding its key: "PartyMid"
    QString keyAs;                    // the key's name in the list (the filter's keyColumn)
    QString nameColumn = QStringLiteral("Name");
    QString masterKey = QStringLiteral("Id");
    QString weighings = QStringLiteral("RoyaltyPass");
    // The weighings' column a chosen party narrows (FillScope::party).
    QString partyColumn = QStringLiteral("PartyMid");
    bool ofBook = true; // false: the weighings of every book
};

// The list's query for a scope: names (and keys as keyAs) of the master rows
// used by a weighing (of scope.book) dated in the period, by name.
std::function<SqlCond(const FillScope&)> usedEntries(const UsedEntries& u);

} // namespace reports
