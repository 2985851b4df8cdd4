#pragma once
// The workbook of results the e-invoice side returns, stored on the bills:
// on its first sheet the heading row is the first row with a cell (of the
// first 16) starting with "IRN"; the columns are found by their headings'
// first characters ("IRN", "ACK", "DOC", "ACK NO", "ACK DATE", "SIGNED", the
// leftmost counting). A row counts when its acknowledgement number is above 0
// or its IRN is longer than one character. Its bill is the one of exactly its
// document number in the year, else the one of exactly that number rebuilt
// after the year's newest bill (RebuiltDocumentNumber: a spreadsheet writes
// 00012/24-25 as 12); a row that matches neither is counted and named,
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

// A document number rebuilt after the number of the year's newest bill: padded
// on the left with "0" to the length of the newest number's part before its
// first "/" (or of the whole number), then that number's part from its "/" on
// appended. 12 and 00057/23-24 give 00012/23-24; 12 and 00057 give 00012.
// Empty when there is no newest bill.
QString RebuiltDocumentNumber(const QString& doc, const QString& newest);

ImportOutcome ImportResults(Connection& cn, const QString& yearCode, const xlsx::SheetValues& sheet);
// Reads the workbook first.
ImportOutcome ImportResultFile(Connection& cn, const QString& yearCode, const QString& path);

// The closing message: "Imported Sucessesfully" and the count when some bill
// got its results, then the rows left aside.
QString ImportMessage(const ImportOutcome& o);

} // namespace einvoice
