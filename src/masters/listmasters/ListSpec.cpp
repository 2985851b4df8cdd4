/*
 * Keeps five constant descriptions and returns each by reference through its own function. The
 * rows are filled by position, in the order the comment over the array gives, so a field added in
 * the middle of ListSpec needs its value at the same place in each row.
 */
#include "ListSpec.h"

namespace listspecs {

namespace {
// window, caption, table, column, grid, heading, width, length, message, ordered
const ListSpec kSpecs[] = {
    {"frmDistMast", "District Master", "DistMast", "Name", "grdPlace", "Districe Master", 3495, 50,
     "District saved successfully", false},
    {"frmTalukaMast", "Taluka Master", "TalukaMast", "Name", "grdPlace", "Taluka Master", 3495, 50,
     "Taluka saved successfully", false},
    {"frmDcAppMast", "DC SSP Range Master", "DCAppNo", "Name", "grdPlace", "DC SSP Range", 3495, 50,
     "DC Application No saved successfully", false},
    {"frmSSPMast", "DC Application Master", "SSPRange", "Name", "grdPlace", "SSP RANGE", 3495, 50,
     "SSP Range saved successfully", false},
    {"frmTerms", "Terms & Condition Master", "termss", "Term", "grdTerms", "TERMS & CONDITIONS", 7005, 100,
     "Terms saved successfully", true},
};
} // namespace

// Each index is a row's place in kSpecs: a row inserted further up would make the functions after
// it return a neighbour's description.
const ListSpec& district() { return kSpecs[0]; }
const ListSpec& taluka() { return kSpecs[1]; }
const ListSpec& dcSspRange() { return kSpecs[2]; }
const ListSpec& minesSspRange() { return kSpecs[3]; }
const ListSpec& terms() { return kSpecs[4]; }

} // namespace listspecs
