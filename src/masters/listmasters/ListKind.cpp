/*
 * Holds one constant row of texts and sizes per list window and hands each out by reference
 * through a function of its own. The functions pick rows by position, so the order of the table
 * and the indexes below must change together. The rows last for the whole run, which lets a window
 * keep the reference it was given.
 */
#include "ListKind.h"

namespace listkinds {

namespace {
// window, caption, table, column, grid, heading, width, length, message, ordered
const ListKind kKinds[] = {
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

const ListKind& district() { return kKinds[0]; }
const ListKind& taluka() { return kKinds[1]; }
const ListKind& dcSspRange() { return kKinds[2]; }
const ListKind& minesSspRange() { return kKinds[3]; }
// The row marked ordered: its lines are read without ORDER BY and may repeat.
const ListKind& terms() { return kKinds[4]; }

} // namespace listkinds
