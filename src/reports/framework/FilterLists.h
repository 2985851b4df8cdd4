#pragma once
// Filter lists built from their masters: the entries of a master that a
// weighing of the window's book uses in the period (and the texts of a
// column, stepped through its index). Each master row is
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
    QString keyAs{};                  // the key's name in the list (the filter's keyColumn)
    QString nameColumn = QStringLiteral("Name");
    QString masterKey = QStringLiteral("Id");
    QString weighings = QStringLiteral("RoyaltyPass");
    // The weighings' column a chosen party narrows (FillScope::party).
    QString partyColumn = QStringLiteral("PartyMid");
    bool ofBook = true; // false: the weighings of every book
};

// The list's query for a scope: names (and keys as keyAs) of the master rows
// used by a weighing (of scope.book) dated in the period, by name. The
// entries of every book on a server, with no party chosen, are found by
// stepping the weighings' index on (usedBy, dbc, Date) instead, which that
// index must exist for.
std::function<SqlCond(const FillScope&)> usedEntries(const UsedEntries& u);

// A list of the texts in a column of the weighings (their place, their
// truck) that the book's weighings of the period use, each once, in order.
// The weighings' index on (dbc, column, Date) is stepped from one text to
// the next and each is probed for the period, a seek or two per text; with a
// party chosen, the party's weighings of the period are read instead.
// skipEmpty leaves the empty text out.
std::function<SqlCond(const FillScope&)> usedTexts(const QString& column, bool skipEmpty = false,
                                                   const QString& weighings = QStringLiteral("RoyaltyPass"),
                                                   const QString& partyColumn = QStringLiteral("PartyMid"));
// The texts of a column that the year's weighings of every book use in the
// period, each once, in order, stepped through the index on (YearId, column,
// Date) as above; with a party chosen, the party's weighings of the year
// and period are read instead.
std::function<SqlCond(const FillScope&)> yearTexts(const QString& column, bool skipEmpty = false,
                                                   const QString& weighings = QStringLiteral("RoyaltyPass"));

} // namespace reports
