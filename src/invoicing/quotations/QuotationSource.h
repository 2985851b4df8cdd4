#pragma once
// Quotations as the quotation page prints them, from the header and line
// tables the caller names (only plain table names are taken), with their
// party and material names from pmast and imast. Every value is bound.
#include "invoicing/bills/QuotationLayout.h"

#include <optional>

class Connection;

namespace invoices {

struct QuotationTables {
    QString dbc, header, lines;
    // True when both names are plain table names.
    bool valid() const;
};

// The quotation numbers of the document code, in number order.
QStringList quotationNumbers(Connection& cn, const QuotationTables& t);
// The quotations with their party names (those whose party is in pmast).
struct QuotationListRow {
    QString number;
    QDate date;
    QString party;
};
std::vector<QuotationListRow> quotationList(Connection& cn, const QuotationTables& t);
// One quotation's number, date and party name (empty when the party is not
// in pmast); none when there is no such quotation.
std::optional<QuotationListRow> quotationHead(Connection& cn, const QuotationTables& t, const QString& number);
// The quotation of that number; none when there is none, and none with
// *error set when it could not be read whole.
std::optional<QuotationRecord> readQuotation(Connection& cn, const QuotationTables& t, const QString& number,
                                             QString* error = nullptr);

} // namespace invoices
