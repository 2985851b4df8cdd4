#pragma once
// The plain SQL of the report windows, written by hand from the tables,
// one file per kind of window: what each is written from, and the table
// each file adds its windows to. A list of rows reads its masters' names
// once, in statements of their own after the rows' (a name joined to each
// of a year's rows costs the read more than the window pays for it); a
// grouped read joins them to its groups.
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

// A pass number's leading number, as one writes it by hand for the rows
// the bench makes (digits, or digits, a slash and a part: "1234/2"); null
// for an empty number on PostgreSQL. Never the program's own reading of a
// number (Dialect::numCast), whose cost the plain SQL must not share.
QString passNumber(const Dialect& d, const QString& column);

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
