#pragma once
// The workbook of results the e-invoice side returns, stored on the bills:
// on its first sheet the heading row is the first row with a cell (of the
// first 16) starting with "IRN"; the columns are found by their headings'
// first characters ("IRN", "ACK", "DOC", "DOC DATE", "ACK NO", "ACK DATE",
// "SIGNED", the leftmost counting; the document number's column is the
// leftmost "DOC" heading that is not its date or type). A row counts when
// its acknowledgement number is above 0 or its IRN is longer than one
// character. Its values must have the e-invoice system's forms
// (EInvoiceResultForms), its document date must lie in the bills' year, and
// its bill is the one of the year with its number (in any case) and its
// date; a number the spreadsheet shortened (00012/24-25 written as 12) is
// rebuilt after the year's newest bill (RebuiltDocumentNumber). A bill that
// already holds another IRN keeps it; an IRN another bill holds is refused;
// a bill that holds these results already is left as it is and counted.
// Every row left aside is named. All rows are stored in one transaction,
// queued behind the other stations' bill writers. No widgets.
#include <QDate>
#include <QString>
#include <QStringList>

class Connection;

namespace xlsx {
struct SheetValues;
}

namespace einvoice {

// The year whose bills the import may touch.
struct BillYear {
    QString code;   // the bills' YearId
    QDate from, to; // its first and last day; invalid: the bills' own dates decide alone
};
// The year of the login.
BillYear CurrentBillYear();

struct ImportOutcome {
    QString refusal;       // the workbook was not read or lacks a heading: nothing was stored
    int stored = 0;        // bills that got their results
    int unchanged = 0;     // bills that held these results already
    QStringList unmatched; // document numbers (with their dates) of no bill of the year
    QStringList otherYear; // document numbers dated outside the year
    QStringList kept;      // bills that already held another IRN
    QStringList refused;   // "Row N (number): why", values of another form or an IRN of another bill
    QString dbError;       // the database failed: nothing was stored
};

// A document number rebuilt after the number of the year's newest bill: padded
// on the left with "0" to the length of the newest number's part before its
// first "/" (or of the whole number), then that number's part from its "/" on
// appended. 12 and 00057/23-24 give 00012/23-24; 12 and 00057 give 00012.
// Empty when there is no newest bill.
QString RebuiltDocumentNumber(const QString& doc, const QString& newest);

ImportOutcome ImportResults(Connection& cn, const BillYear& year, const xlsx::SheetValues& sheet);
// Reads the workbook's first sheet first (its first 16 columns).
ImportOutcome ImportResultFile(Connection& cn, const BillYear& year, const QString& path);

// The closing message: "Imported Sucessesfully" and the count when some bill
// got its results, "Nothing changed" when every bill held them already, then
// the rows left aside.
QString ImportMessage(const ImportOutcome& o);

} // namespace einvoice
