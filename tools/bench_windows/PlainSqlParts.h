#pragma once
// The plain SQL of the report windows, written by hand from the tables,
// one file per kind of window: what each is written from, and the table
// each file adds its windows to.
#include "WindowBench.h"
#include "platform/Dialect.h"

#include <functional>

namespace bench {

// The year, the period's dates as the database keeps them, and what the
// window was given (PlainInputs::chosen).
struct Period {
    QString yearCode;
    QVariant from, to;
    QHash<QString, QVariant> chosen;
};

using Plain = std::function<PlainSql(const Dialect& d, const Period& p)>;
using PlainTable = QHash<QString, Plain>;

// The quarry an older window's box names by its text (letter case aside),
// as SQL with one value bound; 0 for none (PlainOlder.cpp).
QString quarryNamed();

// The registers of the weighings and the bills (PlainSql.cpp).
void addRegisterPlains(PlainTable& table);
// The summaries and statements of the weighings (PlainSummaries.cpp).
void addSummaryPlains(PlainTable& table);
// The windows over the older tables (PlainOlder.cpp).
void addOlderPlains(PlainTable& table);

} // namespace bench
