#pragma once
// The workbook of results the e-invoice side returns, stored on the bills:
// on its first sheet the heading row is the first row with a cell (of the
// first 16) starting with "IRN"; the columns are found by their headings'
// first characters ("IRN", "ACK", "DOC", "ACK NO", "ACK DATE", "SIGNED", the
// leftmost counting). A row counts when its acknowledgement number is above 0
// or its IRN is longer than one character. Its bill is the one of exactly its
// document number in the year; a row that matches none is counted and named,
// never stored on another bill; a bill that already holds another IRN keeps
// it and is named. All rows are stored in one transaction. No widgets.
#include <QString>
#include <QStringList>

class Connection;

namespace xlsx {
struct SheetValues;
}

namespace einvoice {

struct ImportOutcome {
    QString refusal;       // the workbook was not read or lacks a heading: nothing was stored
    int stored = 0;        // bills that got their results
    QStringList unmatched; // document numbers of no bill of the year
    QStringList kept;      // bills that already held another IRN
    QStringList badDates;  // document numbers whose acknowledgement date is no date
    QString dbError;       // the database failed: nothing was stored
};

ImportOutcome ImportResults(Connection& cn, const QString& yearCode, const xlsx::SheetValues& sheet);
// Reads the workbook first.
ImportOutcome ImportResultFile(Connection& cn, const QString& yearCode, const QString& path);

// The closing message: "Imported Sucessesfully" and the count when some bill
// got its results, then the rows left aside.
QString ImportMessage(const ImportOutcome& o);

} // namespace einvoice
