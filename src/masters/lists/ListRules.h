#pragma once
// The rules of the record list and lookup windows that need no window: the
// password columns kept out of the printed copy, the narrowing query of the
// lookups, the typed text a lookup replays, and the export file place.
#include "core/routines/SqlCond.h"

#include <QSet>
#include <QString>
#include <QStringList>

class Dialect;

namespace lists {

// A column whose name holds "pw", "pass" or "passward" (case ignored) carries
// a password; its cells never go into the comma-separated copy.
bool isSecretColumn(const QString& heading);
QSet<int> secretColumns(const QStringList& headings);

// The first column of a lookup query "Select <first>,<others> From <table>":
// the text after "Select" up to the first comma (or up to " From "), trimmed.
QString firstColumnOf(const QString& query);

// The lookup query narrowed to the rows whose first column contains the text
// (case ignored, the text matched literally), and the extra filter, ordered by
// the first column with case ignored. An empty text narrows by the filter
// only.
SqlCond containmentQuery(const SqlCond& query, const QString& text, const SqlCond& filter, const Dialect& d);

// A LIKE pattern that finds the text anywhere, its own % _ and \ taken
// literally (the query says ESCAPE '\').
QString containsPattern(const QString& text);

// The last search typed into a list window's search box. Enter in the box
// chooses the entry the search made current; after a text that matched no
// entry it chooses nothing (the window closes as with Escape), so that an
// entry that happened to be current is never chosen unseen. The lookups,
// the list-view lookup and the record lists keep one each.
class LastSearch {
public:
    // A search ran: the text typed, and whether an entry matched it.
    void ran(const QString& text, bool matched) { m_missed = !text.trimmed().isEmpty() && !matched; }
    bool matchedNothing() const { return m_missed; }

private:
    bool m_missed = false;
};

// The item lookup replays the typed text only up to its first "(", ")" or "*".
QString cutAtBracket(const QString& keyString);

// "Error Running Query and Error is " + code + a line break + text, critical
// icon, title "Error Running Query".
void showQueryError(const QString& code, const QString& text);
// "Search Value Not Found", critical icon, title "Orvex".
void showNotFound();

// Where an export goes unless the user names a folder: the user's desktop
// folder when it exists, else the documents folder when it exists, else the
// home folder.
QString exportFolder();

// The spreadsheet file of an export named as typed: a name without a folder
// goes into the folder, "~/" stands for the home folder, and the ".xlsx"
// ending is added unless typed. Empty when nothing is typed.
QString exportFilePath(const QString& typed, const QString& folder);

} // namespace lists
