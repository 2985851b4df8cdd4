#pragma once
// The GST rates of GstTax as the material master and the carting tax master
// offer them: a list of total percents, and the split of a chosen total into
// the state (SGST) and central (CGST) percents.
#include "core/entry/BoxFeed.h"
#include "core/routines/Decimal.h"
#include "platform/WindowHandlers.h"

#include <QString>

class Connection;
class QComboBox;
class QLineEdit;

namespace gst {

// GST_P of every GstTax row in SrNo order, formatted "######0.00", no item
// data. False when the query fails (the list is then empty).
bool FillGstList(QComboBox* combo, Connection& cn);
// The same list read with a window's opening (EntryWindow::readAtOpening):
// the rates read on the read's thread, the box filled on the window's,
// keeping the text it shows.
entry::BoxFeed::Read GstListRead(QComboBox* combo);

// Tax_P and Tax_P1 of the GstTax row whose GST_P is the text's number; false
// when there is none.
bool GstSplit(Connection& cn, const QString& total, Decimal* sgst, Decimal* cgst);

// A connection left out (nullptr) means CnYear.
// The rate choice: a list entry chosen with the mouse, or leaving the box
// while it can be changed, fills the two boxes from the split of its text
// (formatted "######0.00"); without a row both boxes stay as they are.
void LinkGstChoice(const handlers::Owner& window, QComboBox* combo, QLineEdit* sgst, QLineEdit* cgst, Connection* cn);
// Fills the two boxes from the split of the combo's text now.
void FillSplit(QComboBox* combo, QLineEdit* sgst, QLineEdit* cgst, Connection* cn);
// The add-mode default: the first entry of the list chosen, its split shown.
void ChooseFirstRate(QComboBox* combo, QLineEdit* sgst, QLineEdit* cgst, Connection* cn);

} // namespace gst
