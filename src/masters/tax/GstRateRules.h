#pragma once
// The rules of the GST master's rate list (GstTax), without the window: the
// rows as the grid shows them, the name and IGST a row takes after its SGST
// or CGST changes, the serial number check, and the save that replaces the
// table by the rows in one transaction.
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

namespace gstmaster {

// The grid's columns.
enum Column { SrNo = 0, TaxName = 1, Sgst = 2, Cgst = 3, Igst = 4, ColumnCount = 5 };

// One grid row: five cell texts.
using Row = QStringList;

// The stored rates in SrNo order as grid rows: SrNo "#", the name, the three
// percents "##.##". False when the query fails.
bool LoadRates(Connection& cn, QList<Row>* rows);

// After the SGST or CGST cell of the row was edited: a value above 0 names
// the row "B.GST <SGST + CGST>%" and puts the sum into IGST ("######0.00");
// otherwise the row is named "Tax Free" and IGST is left as it was.
void AfterRateEdit(Row& row, int editedColumn);

// True when a row other than `row` already holds the serial number.
bool SerialTaken(const QList<Row>& rows, int row, const QString& serial);

// Gives every row that holds a name or a percent but no serial number above
// 0 the next serial: the highest of the rows plus one, in the rows' order.
// The rows changed, in their order.
QList<int> NumberUnnumbered(QList<Row>& rows);

// The rows that are saved: those whose serial cell is a number above 0, in
// their order (an empty row is dropped).
QList<Row> RowsToSave(const QList<Row>& rows);

// Replaces every stored rate by the rows (RowsToSave) in one transaction.
// False when it failed; the table then keeps its rows and the connection
// holds the error.
bool SaveRates(Connection& cn, const QList<Row>& rows);

} // namespace gstmaster
