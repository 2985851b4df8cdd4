/*
 * Holds the main window's menus, submenus and toolbar as three constant tables and derives from
 * them the list of windows they open. Windows are named by text, and a main menu entry finds its
 * submenu only through equal text in the entry's `target` and the submenu's `array`, so the
 * compiler notices no misspelling. The list of window names is gathered by walking the three
 * tables, which means that a window added to one of them appears there without further work.
 */
#include "MenuMap.h"

#include <set>

using A = MenuAction;

// Entries are filled by position: caption, array, index, action, target, then modal, checked,
// shortcut and rightsWindow, which may be left off from the end. To give a late field the earlier
// ones must be written out, as Calculator does with false, false before "Ctrl+C".
const std::vector<TopMenu>& mainMenus()
{
    // The index is a number of its own and not the place in the list: the Utility entries run 3,
    // 4, 8, 10, 12, 16, 17. Inserting or removing an entry must therefore not renumber the others.
    // The last top-level item has no entries and carries an action itself; the others leave theirs
    // at None and only drop their menu.
    static const std::vector<TopMenu> m = {
        {"&0Company", 0,
         {{"Company Master", "mnuComp", 0, A::OpenRights, "frmCMast", true, true},
          {"User Master", "mnuComp", 1, A::OpenRights, "frmUserMasterAllCmp", false, true},
          {"Bill Terms && Conditions Master", "mnuComp", 2, A::Open, "frmTerms", true},
          {"-", "mnuComp", 3, A::None, nullptr},
          {"Change Company or Accounting Year", "mnuComp", 4, A::Open, "frmChangeYear", true},
          {"New Year Process", "mnuComp", 5, A::Open, "frmNewYear", true}}},
        {"&1-Master", 1,
         {{"Party Master", "mnuMasterMenu", 0, A::OpenRights, "frmPMast", true, true},
          {"Item Master", "mnuMasterMenu", 1, A::OpenRights, "frmIMast", true, true},
          {"Tax Master", "mnuMasterMenu", 2, A::Submenu, "mnuTax"},
          {"-", "mnuMasterMenu", 3, A::None, nullptr},
          {"State Master", "mnuMasterMenu", 4, A::OpenRights, "frmStateMast", true, true},
          {"Vehicle  Master (Challan Entry)", "mnuMasterMenu", 5, A::OpenRights, "frmVehicleMast", true, true},
          {"Vehicle  Master (Inward Entry)", "mnuMasterMenu", 6, A::OpenRights, "frmVehicleMastIn", true, true},
          {"Place Master", "mnuMasterMenu", 7, A::OpenRights, "frmPlaceMaster", true, true},
          {"Mines Master", "mnuMasterMenu", 8, A::OpenRights, "frmQMast", true, true},
          {"-", "mnuMasterMenu", 9, A::None, nullptr},
          {"District Master", "mnuMasterMenu", 10, A::Open, "frmDistMast"},
          {"Taluka Master", "mnuMasterMenu", 11, A::Open, "frmTalukaMast"},
          {"SSP Range (D.C.)", "mnuMasterMenu", 12, A::Open, "frmDcAppMast"},
          {"SSP Range (Mines)", "mnuMasterMenu", 13, A::Open, "frmSSPMast"},
          {"-", "mnuMasterMenu", 14, A::None, nullptr},
          {"Plant Opening Stock", "mnuMasterMenu", 15, A::OpenRights, "frmPlanOpStk", true, true}}},
        {"&2-Royalty-Mines ", 2,
         {{"Royalti Pass Entry (Inward)", "mnuQuarryMenu", 0, A::OpenRights, "frmNewProduction", false, true},
          {"-", "mnuQuarryMenu", 1, A::None, nullptr},
          {"Purchase Report", "mnuQuarryMenu", 2, A::Submenu, "mnuPurc"},
          {"-", "mnuQuarryMenu", 3, A::None, nullptr},
          {"J-Forn  Avak Register", "mnuQuarryMenu", 4, A::Open, "rptOutwardProduction"}}},
        {"&3-Royalty-DC", 3,
         {{"Challan Entry (D.C)", "mnuDCMenu", 0, A::OpenRights, "frmChallanEntryTerminal", false, true},
          {"-", "mnuDCMenu", 1, A::None, nullptr},
          {"Challan Register", "mnuDCMenu", 2, A::Submenu, "mnuChallanReg"},
          {"Sales Statment", "mnuDCMenu", 3, A::Submenu, "mnuSalesStat"},
          {"Sales Summary", "mnuDCMenu", 4, A::Submenu, "mnuMMenu"},
          {"-", "mnuDCMenu", 5, A::None, nullptr},
          {"Bill Generation From D.C Challan", "mnuDCMenu", 6, A::Open, "frmBillGeneration"},
          {"Cash Bill Generation", "mnuDCMenu", 7, A::Open, "frmCashBillGen"},
          {"-", "mnuDCMenu", 8, A::None, nullptr},
          {"J-Forn  Javak Register", "mnuDCMenu", 9, A::Open, "rptOutwardChallan"},
          {"Plant Wise Stock Statement", "mnuDCMenu", 10, A::Open, "rptPlantStockStatement"}}},
        {"&4-Sales-Invoice", 4,
         {{"Sales Bill Entry", "mnuAc", 0, A::OpenRights, "frmSales", false, true},
          {"-", "mnuAc", 1, A::None, nullptr},
          {"Sales Report With Item Details", "mnuAc", 2, A::Open, "rptDailySalesWithTax"},
          {"Sales Register-GST ", "mnuAc", 3, A::Open, "rptSalesTaxRegisterGST"}}},
        {"&5-Utility", 5,
         {{"Calculator", "mnuUtilityMenu", 3, A::Calculator, nullptr, false, false, "Ctrl+C"},
          {"Change User Password", "mnuUtilityMenu", 4, A::Open, "frmChangePassWord", true},
          {"-", "mnuUtilityMenu", 8, A::None, nullptr},
          {"Backup Scheduler", "mnuUtilityMenu", 10, A::Open, "frmAutoBackup"},
          {"Delete Report Design", "mnuUtilityMenu", 12, A::DeleteReportDesign, nullptr},
          {"Re-Process Sales Bill ", "mnuUtilityMenu", 16, A::Open, "frmReProcessSales", true},
          {"Remove A/c Year", "mnuUtilityMenu", 17, A::Open, "frmRemoveYear"}}},
        {"&6-Support", 6, {{"TeamViewer", "mnuSupport", 0, A::TeamViewer, nullptr}}},
        {"Start Connection", 7, {}, A::StartConnection},
    };
    // The table is built at the first call and lives until the program ends, so references to its
    // entries stay valid.
    return m;
}

// Each `array` here is the target of one Submenu entry in mainMenus(), and the entries below it
// repeat the same name as their own array. Renaming a submenu means changing all of these
// together.
const std::vector<Submenu>& subMenus()
{
    // The carting tax entry opens frmTaxC but records its rights under frmcTax; the nullptr before
    // that name only fills the shortcut's place.
    static const std::vector<Submenu> s = {
        {"mnuTax",
         {{"Type of Taxes (Material)", "mnuTax", 0, A::OpenRights, "frmTax", false, true},
          {"Type of Taxes (Carting)", "mnuTax", 1, A::OpenRights, "frmTaxC", false, true, nullptr, "frmcTax"},
          {"Define GST", "mnuTax", 2, A::Open, "frmVatTax", true}}},
        {"mnuPurc",
         {{"Date Wise Trip Report (Mines)", "mnuPurc", 0, A::Open, "rptRpGeneralRegisterM"},
          {"Date && Pass No Wise (Mines)", "mnuPurc", 1, A::Open, "rptChlnRegDetailM"},
          {"Date && Vehicle Wise Summary", "mnuPurc", 2, A::Open, "rptDateAndVhlWisePurc"}}},
        {"mnuChallanReg",
         {{"Date Wise Trip Report (D.C)", "mnuChallanReg", 0, A::Open, "rptRpGeneralRegister"},
          {"Date && Pass No Wise (D.C)", "mnuChallanReg", 1, A::Open, "rptChlnRegDetail"}}},
        {"mnuSalesStat",
         {{"Sales Statement (Horizantal)", "mnuSalesStat", 0, A::Open, "rptSalesStatementHorizantal"},
          {"Sales Statement (Vartical)", "mnuSalesStat", 1, A::Open, "rptSalesStatement"}}},
        {"mnuMMenu",
         {{"Party && Item Wise Sales Summary", "mnuMMenu", 0, A::Open, "rptPartyAndItemWiseSummary"},
          {"Date && Item Wise Sales Report", "mnuMMenu", 1, A::Open, "rptDateAndItemWiseSales"},
          {"Sales Summary (Item)", "mnuMMenu", 2, A::Open, "rptPartyItemWiseSumm"}}},
    };
    return s;
}

// `click` is what the button itself does and `menu` is its drop-down. The first four buttons have
// both, and their click opens the same window as one of their drop-down entries; the last four
// have an empty list and act by click alone.
const std::vector<ToolButton>& toolButtons()
{
    // Entries opened with rights name a menu array and index; the others open without rights and
    // leave these at "" and 0. So an entry switched from Open to OpenRights needs both filled in
    // as well.
    static const std::vector<ToolButton> t = {
        {"Voucher Entry",
         {"Voucher Entry", "mnuQuarryMenu", 1, A::OpenRights, "frmChallanEntryTerminal", false, false, nullptr,
          "frmChallanEntryTerminal"},
         {{"D. C. Entry", "mnuQuarryMenu", 1, A::OpenRights, "frmChallanEntryTerminal", false, false, nullptr,
           "frmChallanEntryTerminal"},
          {"Royalty Pass Entry", "mnuQuarryMenu", 0, A::OpenRights, "frmNewProduction"},
          {"-", "", 0, A::None, nullptr},
          {"Sales Invoice Entry", "mnuAc", 0, A::OpenRights, "frmSales"}}},
        {"Sales",
         {"Sales", "", 0, A::Open, "rptSalesStatement"},
         {{"Horizantal Statement", "", 0, A::Open, "rptSalesStatementHorizantal"},
          {"Vartical Statement", "", 0, A::Open, "rptSalesStatement"},
          {"-", "", 0, A::None, nullptr},
          {"Date Wise Trip Report (D.C)", "", 0, A::Open, "rptRpGeneralRegister"},
          {"Date && Pass No Wise (D.C)", "", 0, A::Open, "rptChlnRegDetail"},
          {"-", "", 0, A::None, nullptr},
          {"Party && Item Wise Sales Summary (Item)", "", 0, A::Open, "rptPartyAndItemWiseSummary"},
          {"Date && Item Wise Sales Report (Item)", "", 0, A::Open, "rptDateAndItemWiseSales"},
          {"Sales Summary (Item)", "", 0, A::Open, "rptPartyItemWiseSumm"}}},
        {"Purchase",
         {"Purchase", "", 0, A::Open, "rptRpGeneralRegisterM"},
         {{"Date Wise Trip Report (Mines)", "", 0, A::Open, "rptRpGeneralRegisterM"},
          {"Date && Pass No Wise (Mines)", "", 0, A::Open, "rptChlnRegDetailM"},
          {"Date && Vehicle Wise Summary", "", 0, A::Open, "rptDateAndVhlWisePurc"}}},
        {"Bill Generation",
         {"Bill Generation", "", 0, A::Open, "frmBillGeneration"},
         {{"Party Wise Bill (Material)", "", 0, A::Open, "frmBillGeneration"},
          {"Cash Bill (Date Wise)", "", 0, A::Open, "frmCashBillGen"}}},
        {"Invoice Print", {"Invoice Print", "", 0, A::InvoicePrint, "frmBillPrintingSelect", true}, {}},
        {"E-Invoice", {"E-Invoice", "", 0, A::Open, "frmEInvoice"}, {}},
        {"Hyper Seting", {"Hyper Seting", "", 0, A::Open, "frmMsCommPW"}, {}},
        {"Exit", {"Exit", "", 0, A::Exit, nullptr}, {}},
    };
    return t;
}

// Walks the three tables in turn and returns each name once, however many entries open it:
// frmBillGeneration stands in a main menu, on a button and in that button's drop-down, yet comes
// out a single time.
std::vector<QString> menuTargets()
{
    // The set both drops duplicates and sorts. Comparison is by character code, with capitals
    // before small letters, so frmCMast comes before frmCashBillGen.
    std::set<QString> names;
    auto add = [&](const MenuEntry& e) {
        // The action has to be tested because a Submenu entry also has a target, such as mnuTax,
        // which is no window. A new action that opens a window must be added to this condition, or
        // its target stays out of the list. rightsWindow is not gathered: frmTaxC is listed,
        // frmcTax is not.
        if (e.target && (e.action == A::Open || e.action == A::OpenRights || e.action == A::InvoicePrint))
            names.insert(QLatin1String(e.target));
    };
    for (const TopMenu& t : mainMenus())
        for (const MenuEntry& e : t.entries)
            add(e);
    // mainMenus() holds only the names of the submenus, so the windows behind them are collected
    // from their own table.
    for (const Submenu& s : subMenus())
        for (const MenuEntry& e : s.entries)
            add(e);
    for (const ToolButton& b : toolButtons()) {
        // The click entry is not part of the drop-down list. Without this call frmEInvoice,
        // frmMsCommPW and frmBillPrintingSelect would be lost, since they occur nowhere else in
        // the tables.
        add(b.click);
        for (const MenuEntry& e : b.menu)
            add(e);
    }
    // No entry of the three tables opens this window, so its name is added by hand.
    names.insert(QStringLiteral("frmReNumVoucher"));
    return {names.begin(), names.end()};
}
