// Year database: the report settings.
#include "SchemaParts.h"

namespace schema::parts {

using T = ColType;

// Declares the year database's tables for report and grid layout, plus two small stores of named
// values. The function keeps no state: a call builds the list afresh and returns it by value.
// tbReportDate and gridformat hold one row per report, with Report as their key, while
// tbReportDesign holds one row per column of a report.
std::vector<Table> reportSettingTables()
{
    // An entry reads as table name, columns, key columns, indexes; a column as name, type, length,
    // default and a flag set here on the key columns alone. Empty braces count by position: in
    // tbReportDesign the first pair means no key, and the list after it gives the index on Report.
    // ModuleRmks has only a look-up index, so two rows with the same ModuleName and FieldName are
    // accepted.
    return {
        {"tbReportDate",
         std::vector<Col>{
             {"Report", T::Text, 100, nullptr, true}, {"FromDate", T::Date}, {"ToDate", T::Date},
             {"Printer", T::Int}, {"PrinterName", T::Text, 200}, {"PaperSize", T::Int}, {"orien", T::Text, 5},
             {"FontSize", T::Double},
             {"Draft", T::Flag}, {"companyaddress", T::Flag}, {"conamesecondpage", T::Flag},
             {"reportdate", T::DateTime}, {"printdate", T::Flag}, {"pwidth", T::Int},
             {"rowsaperate", T::Flag}, {"colsaperate", T::Flag}, {"LMargin", T::Text, 20},
             {"FontName", T::Text, 100}, {"CoCode", T::Int}, {"YearId", T::Int},
             {"CompanyFont", T::Text, 100}, {"AddressFont", T::Text, 100}, {"YearFont", T::Text, 100},
             {"TitleFont", T::Text, 100}, {"ParameterFont", T::Text, 100},
             {"CompanySize", T::Double}, {"AddressSize", T::Double}, {"YearSize", T::Double},
             {"TitleSize", T::Double}, {"ParameterSize", T::Double},
             {"CompanyBold", T::Flag}, {"CompanyItalic", T::Flag}, {"CompanyUnderline", T::Flag},
             {"AddressBold", T::Flag}, {"AddressItalic", T::Flag}, {"AddressUnderline", T::Flag},
             {"YearBold", T::Flag}, {"YearItalic", T::Flag}, {"YearUnderline", T::Flag},
             {"TitleBold", T::Flag}, {"TitleItalic", T::Flag}, {"TitleUnderline", T::Flag},
             {"ParameterBold", T::Flag}, {"ParameterItalic", T::Flag}, {"ParameterUnderline", T::Flag}},
         {"Report"},
         {}},
        // Rows added by the column-design save carry no srno: not a key.
        {"tbReportDesign",
         {{"Report", T::Text, 100}, {"srno", T::Int}, {"Field", T::Text, 100}, {"Width", T::Int},
          {"Show", T::Flag}, {"colno", T::Int}},
         {},
         {{{"Report"}}}},
        {"gridformat",
         {{"Report", T::Text, 100, nullptr, true}, {"alt_clr", T::Flag}, {"grd_line", T::Flag},
          {"Gridlines", T::Int}, {"FontName", T::Text, 100}, {"FontSize", T::Double}, {"ForColor", T::Int},
          {"BackColor", T::Int}},
         {"Report"},
         {}},
        {"ModuleRmks",
         {{"ModuleName", T::Text, 100}, {"FieldName", T::Text, 100}, {"Value", T::Text, 200}},
         {},
         {{{"ModuleName", "FieldName"}}}},
        {"Masters",
         {{"MasterName", T::Text, 100}, {"FieldName", T::Text, 100}, {"Value", T::Text, 200}},
         {},
         {}},
    };
}

} // namespace schema::parts
