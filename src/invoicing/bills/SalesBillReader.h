#pragma once
// Reads the GST sales bills of a year (Sale with PartyMaster, SaleIled with
// ItemMaster, termss) for the invoice and e-invoice windows: the numbers and
// the list of a period, and one bill as every output of a bill takes it. Every value is bound;
// the queries run by the bill's year and number, its date or its id, each
// served by an index.
#include "InvoiceRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class Connection;

namespace invoices {

// A bill as the selection window lists it.
struct BillListRow {
    int id = 0;
    QString invoiceNo;
    QDate date;
    QString party;
    Decimal billAmt, totalTon;
    QDate fromDate, toDate;
};

class SalesBillReader {
public:
    SalesBillReader(Connection& cn, QString yearId);

    // The bill numbers of the period, highest number first (the numbers'
    // order, typednumber::Order).
    QStringList numbers(const QDate& from, const QDate& to, QString* error = nullptr) const;
    // The bills of the period with their party names, highest number first.
    std::vector<BillListRow> list(const QDate& from, const QDate& to, QString* error = nullptr) const;
    // The same bills handed over one at a time as they are read (a year's
    // list is never held twice). False with the database's message.
    bool forEachListed(const QDate& from, const QDate& to, const std::function<void(const BillListRow&)>& row,
                       QString* error = nullptr) const;
    // The bill of that number with its party, lines, material summary and
    // terms; none when there is no such bill (or the database failed).
    std::optional<InvoiceRecord> read(const QString& invoiceNo, QString* error = nullptr) const;
    // The bill of that Id, of whatever year.
    std::optional<InvoiceRecord> readId(int id, QString* error = nullptr) const;

private:
    std::optional<InvoiceRecord> readWhere(const QString& where, const QVariantList& values, QString* error) const;
    bool readLines(InvoiceRecord& bill, QString* error) const;

    Connection& m_cn;
    QString m_yearId;
};

} // namespace invoices
