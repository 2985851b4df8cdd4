#pragma once
// Where a slip dialog's documents come from: the numbers its From and To
// lists offer, one document by its number, and the mark that it was printed.
// One source per table and database; every value is bound.
#include "SlipRecord.h"
#include "core/contracts/SlipPrintRequest.h"
#include "platform/NumberList.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

class Connection;

namespace slips {

// A row of the "Selected Bill" grid: a listed document with its date and
// its party's name.
struct SlipListing {
    QString number;
    QDate date;
    QString partyName;
    friend bool operator==(const SlipListing&, const SlipListing&) = default;
};

class SlipSource {
public:
    virtual ~SlipSource() = default;
    // The station's connection the documents are read through (CnYear(),
    // CnLocal()): the dialog's lists are read on that database while it
    // answers.
    virtual Connection& documents() = 0;
    // The numbers of the documents the filter offers, by date and then in
    // the order they were entered (a year's numbers held compactly). False
    // with the database's message.
    virtual bool numbers(const SlipFilter& filter, NumberList* out, QString* error) = 0;
    // The same documents with their date and party, those whose party has
    // no row left out. False with the database's message.
    virtual bool listing(const SlipFilter& filter, QList<SlipListing>* out, QString* error) = 0;
    // The document with that listed number within the filter; none when it is
    // not there (error set when the database failed).
    virtual std::optional<SlipRecord> read(const SlipFilter& filter, const QString& number, QString* error) = 0;
    // Marks the documents printed; false with the database's message.
    virtual bool markPrinted(const QList<SlipRecord>& docs, QString* error) = 0;
};

// The weighings of RoyaltyPass on the server (CnYear), their names from the
// local master copies (CnLocal) and the party's row from the server.
std::unique_ptr<SlipSource> serverWeighings();
// The offline weighings of Master.db (CnLocal), everything read there.
std::unique_ptr<SlipSource> localWeighings();
// The passes of the older pass table royal (CnYear), keyed by invno, with the
// names of the older masters.
std::unique_ptr<SlipSource> royalPasses();
// The page-format challan dialogs' documents: the royal passes, then the
// weighings of RoyaltyPass that the filter offers and royal does not list,
// normalised onto the older pass's fields.
std::unique_ptr<SlipSource> royalPassesAndWeighings();
// The royal passes of one document code, whatever filter the opener passes.
std::unique_ptr<SlipSource> royalPassesOfCode(const QString& dbc);
// The older loader weighings (CnYear), keyed by invno.
std::unique_ptr<SlipSource> loaderWeighings();

} // namespace slips
