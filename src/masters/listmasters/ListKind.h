#pragma once
// What tells one list master from another: its window, table, column, grid,
// heading, entry length and save message. The windows and the rules are
// written once over these descriptions.
#include <QString>

struct ListKind {
    const char* window;    // class and object name
    const char* caption;
    const char* table;
    const char* column;
    const char* gridName;
    const char* heading;   // the grid's heading row
    int widthTwips;        // of the grid's one column
    int maxLength;         // characters per entry
    const char* savedText; // the confirmation after a save
    // The terms window keeps its lines in the order typed and takes any
    // line; the list windows keep their entries by name, each only once.
    bool ordered;
};

namespace listkinds {
const ListKind& district();
const ListKind& taluka();
const ListKind& dcSspRange();
const ListKind& minesSspRange();
const ListKind& terms();
} // namespace listkinds
