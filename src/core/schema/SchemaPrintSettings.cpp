// The saved settings of the print dialogs, declared once for the main
// database and for the local Master.db (the offline slip dialog keeps its row
// there).
#include "Schema.h"

namespace schema {

using T = ColType;

// One row per document code and settings key: the slip dialogs find theirs by
// dbc and Name, the invoice dialogs by dbc and PrintingName. Id numbers the
// rows; the key columns stay as they are, so a dialog never depends on it.
const Table& defaultSettingTable()
{
    static const Table t = {
        "DefaultSetting",
        {
            {"Id", T::Int, 0, nullptr, true, true},
            {"dbc", T::Text, 10},          {"Name", T::Text, 60},         {"PrintingName", T::Text, 80},
            {"printerName", T::Text, 200}, {"PaperSize", T::Text, 100},   {"FontName", T::Text, 100},
            {"FontSize", T::Double},       {"Top", T::Double},            {"Left", T::Double},
            {"Width", T::Double},          {"Height", T::Double},         {"PrintLR", T::Flag},
            {"PrintWTB", T::Flag},         {"PrintHeading", T::Flag},     {"WCopy", T::Int},
            {"ForeColor", T::Text, 5},     {"LineColor", T::Text, 5},     {"PrintOnlyMaterial", T::Flag},
            {"PrintKgs", T::Flag},         {"PrintLine", T::Flag},        {"PrintSite", T::Flag},
        },
        {"Id"},
        {{{"dbc", "Name"}}, {{"dbc", "PrintingName"}}},
    };
    return t;
}

} // namespace schema
