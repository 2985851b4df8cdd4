#pragma once
// The documents a slip dialog lists, read the same way from every table:
// every document the filter offers, by date and then as entered (an index on
// the document code, [year,] date and Id serves it without a sort), returned
// oldest first, and the grid rows made of them with the party's name. Every
// one is listed: a range or a preselected slip may be any of them.
#include "SlipSource.h"

#include <QHash>
#include <functional>
#include <optional>

class Connection;

namespace slips {

struct NewestDoc {
    QString number;
    QDate date;
    QVariant party;
};

// SELECT number, date, party FROM table WHERE filter, newest first, then
// turned round. False with the database's message.
bool newestDocs(Connection& cn, const QString& table, const QString& numberColumn, const QString& partyColumn,
                const SlipFilter& filter, QList<NewestDoc>* out, QString* error);

// The numbers alone of the same documents, in the same order.
bool newestNumbers(Connection& cn, const QString& table, const QString& numberColumn, const SlipFilter& filter,
                   NumberList* out, QString* error);

// The grid rows of the documents whose party has a name (partyName gives ""
// when the party has no row), each party looked up once.
// False when a party's name could not be read (nothing is listed then).
bool docListing(const QList<NewestDoc>& docs, const std::function<std::optional<QString>(const QVariant&)>& partyName,
                QList<SlipListing>* out);

} // namespace slips
