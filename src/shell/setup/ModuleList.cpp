/*
 * Holds the fixed tree of modules that insertRows in Setup.cpp writes into tbModule when a site is
 * set up. Each row names its parent by id: the root is 1, the groups 2 to 7 hang under it, and the
 * entries hang under their group. An entry's menu name and index together are unique in the table,
 * while the root and the groups have no menu. Entries carry either the add, edit and delete nodes
 * or the print and export nodes, and the two utility entries carry neither.
 */
#include "ModuleList.h"

// The table is built once, at the first call. Ids are written out rather than counted, with gaps
// between the groups' blocks (group 3 holds 20 to 29, group 4 starts at 40), so a new entry can
// take a free number in its block without renumbering others. It must not repeat an id or a pair
// of menu and index.
const std::vector<ModuleRow>& defaultModules()
{
    // Parents come before their children (ascending ModuleId).
    static const std::vector<ModuleRow> rows = {
        {1, 0, "Quarry Office", "", 0, false, false},
        {2, 1, "Company", "", 0, false, false},
        {3, 1, "Master", "", 0, false, false},
        {4, 1, "Royalty-Mines", "", 0, false, false},
        {5, 1, "Royalty-DC", "", 0, false, false},
        {6, 1, "Sales-Invoice", "", 0, false, false},
        {7, 1, "Utility", "", 0, false, false},

        {10, 2, "Company Master", "mnuComp", 0, true, false},
        {11, 2, "User Master", "mnuComp", 1, true, false},

        {20, 3, "Party Master", "mnuMasterMenu", 0, true, false},
        {21, 3, "Item Master", "mnuMasterMenu", 1, true, false},
        {22, 3, "Type of Taxes (Material)", "mnuTax", 0, true, false},
        {23, 3, "Type of Taxes (Carting)", "mnuTax", 1, true, false},
        {24, 3, "State Master", "mnuMasterMenu", 4, true, false},
        {25, 3, "Vehicle Master (Challan Entry)", "mnuMasterMenu", 5, true, false},
        {26, 3, "Vehicle Master (Inward Entry)", "mnuMasterMenu", 6, true, false},
        {27, 3, "Place Master", "mnuMasterMenu", 7, true, false},
        {28, 3, "Mines Master", "mnuMasterMenu", 8, true, false},
        {29, 3, "Plant Opening Stock", "mnuMasterMenu", 15, true, false},

        {40, 4, "Royalti Pass Entry (Inward)", "mnuQuarryMenu", 0, true, false},
        {41, 4, "Voucher Entry (D.C)", "mnuQuarryMenu", 1, true, false},
        {42, 4, "Date Wise Trip Report (Mines)", "mnuPurc", 0, false, true},
        {43, 4, "Date & Pass No Wise (Mines)", "mnuPurc", 1, false, true},
        {44, 4, "Date & Vehicle Wise Summary", "mnuPurc", 2, false, true},
        {45, 4, "J-Form Avak Register", "mnuQuarryMenu", 4, false, true},

        {50, 5, "Challan Entry (D.C)", "mnuDCMenu", 0, true, false},
        {51, 5, "Date Wise Trip Report (D.C)", "mnuChallanReg", 0, false, true},
        {52, 5, "Date & Pass No Wise (D.C)", "mnuChallanReg", 1, false, true},
        {53, 5, "Sales Statement (Horizantal)", "mnuSalesStat", 0, false, true},
        {54, 5, "Sales Statement (Vartical)", "mnuSalesStat", 1, false, true},
        {55, 5, "Party & Item Wise Sales Summary", "mnuMMenu", 0, false, true},
        {56, 5, "Date & Item Wise Sales Report", "mnuMMenu", 1, false, true},
        {57, 5, "Sales Summary (Item)", "mnuMMenu", 2, false, true},
        {58, 5, "Bill Generation From D.C Challan", "mnuDCMenu", 6, false, true},
        {59, 5, "Cash Bill Generation", "mnuDCMenu", 7, false, true},
        {60, 5, "J-Form Javak Register", "mnuDCMenu", 9, false, true},
        {61, 5, "Plant Wise Stock Statement", "mnuDCMenu", 10, false, true},

        {70, 6, "Sales Bill Entry", "mnuAc", 0, true, false},
        {71, 6, "Sales Report With Item Details", "mnuAc", 2, false, true},
        {72, 6, "Sales Register-GST", "mnuAc", 3, false, true},

        {80, 7, "Backup Scheduler", "mnuUtilityMenu", 10, false, false},
        {81, 7, "Remove A/c Year", "mnuUtilityMenu", 17, false, false},
    };
    // The reference stays valid until the program ends, since the vector is static.
    return rows;
}
