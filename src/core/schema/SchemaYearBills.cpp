// Year database: the sales bills, the current column set, then the older one.
#include "SchemaParts.h"

namespace schema::parts {

using T = ColType;

std::vector<Table> billTables()
{
    return {
        {"Sale",
         std::vector<Col>{
             {"Id", T::Int, 0, nullptr, true}, {"YearId", T::Text, 10}, {"InvoiceType", T::Text, 30},
             {"InvId", T::Int}, {"InvoiceNo", T::Text, 30}, {"Date", T::Date}, {"Pmid", T::Int},
             {"FromDate", T::Date}, {"ToDate", T::Date}, {"Tmid", T::Int}, {"Remark1", T::Text, 200},
             {"Remark2", T::Text, 200}, {"VehicalNo", T::Text, 50}, {"rpno", T::Text, 100},
             {"totalTrips", T::Int}, {"TotalTon", T::Qty}, {"TotalAmt", T::Money}, {"RoyaltyRate", T::Money},
             {"RoyaltyAmt", T::Money}, {"OtherAmt", T::Money}, {"TaxableAmt", T::Money},
             {"VATTaxRate", T::Rate}, {"AddiVATTaxRate", T::Rate}, {"CSTTaxRate", T::Rate},
             {"VatTaxAmt", T::Money}, {"addiVatTaxAmt", T::Money}, {"CSTTaxAmt", T::Money},
             {"RoundOffAmt", T::Money}, {"BillAmt", T::Money}, {"BillAmtInWords", T::Text, 250},
             {"SmsSent", T::Text, 5}, {"EmailSent", T::Text, 5},
             // e-invoice and TCS columns (added at login to an older table)
             {"EWayBillNo", T::Text, 30}, {"IRN", T::Text, 200}, {"AckNo", T::Text, 50},
             {"SignedQRCode", T::Memo}, {"AckDate", T::DateTime}, {"Tcs_P", T::Rate, 0, "0"},
             {"Tcs_A", T::Money, 0, "0"},
             // older column set (cash bills and the older bill generations)
             {"dbc", T::Text, 10}, {"invtype", T::Text, 5}, {"Invno", T::Text, 30}, {"Pcode", T::Int},
             {"PCodeC", T::Int}, {"Type", T::Int}, {"FDate", T::Date}, {"tDate", T::Date},
             {"Chlno", T::Text, 100}, {"TrNo", T::Text, 50}, {"Place", T::Text, 100}, {"Trips", T::Int},
             {"Ent", T::Text, 5}, {"NT", T::Text, 5}, {"BillBookNo", T::Int}, {"Terms", T::Int},
             {"Rmk", T::Text, 200}, {"RMK1", T::Text, 200}, {"Rmk2", T::Text, 200}, {"SmsYn", T::Int},
             {"CashBill", T::Int}, {"cashcode", T::Int}, {"bamt", T::Money}, {"RGST_P", T::Rate},
             {"RGST_A", T::Money}, {"DMF_P", T::Rate}, {"DMF_A", T::Money}, {"dis_p", T::Rate},
             {"dis_a", T::Money}, {"Exc_P", T::Money}, {"EXC_A", T::Money}, {"Frt_A", T::Money},
             {"Oth_D", T::Text, 100}, {"oth_a", T::Money}, {"st_p", T::Rate}, {"St_a", T::Money},
             {"AST_P", T::Rate}, {"ast_a", T::Money}, {"cst_p", T::Rate}, {"cst_a", T::Money},
             {"VatOn", T::Money}, {"IGST_A", T::Money}, {"SGst_A", T::Money}, {"CGst_A", T::Money},
             {"Amount", T::Money}, {"Round", T::Money}, {"Transport", T::Text, 100}, {"VehNo", T::Text, 50},
             {"DummyInv", T::Text, 30}}
             + taxSlots(5),
         {"Id"},
         // Bills of the current set are numbered per year (the older set
         // leaves YearId empty, which no unique index counts).
         {{{"YearId", "InvId"}, true},
          {{"YearId", "InvoiceNo"}, true},
          // A typed number looked for by series, serial and year, in every
          // width (the entry's and the runs' "Already Exists").
          {{"YearId", {"InvoiceNo", KeyForm::UpperTrim}}},
          {{"dbc", {"Invno", KeyForm::UpperTrim}}},
          // A day's bills; the cash pass list asks for a bill of a day and pass.
          {{"Date", "Chlno"}},
          {{"Pmid"}},
          {{"dbc", "Invno"}}},
         {"ix_sale_date"}},
        // Bill lines, numbered by the database in the order they are written.
        {"SaleIled",
         {{"Id", T::Int, 0, nullptr, true, true}, {"SaleId", T::Int}, {"Imid", T::Int}, {"Qty", T::Qty},
          {"Unit", T::Text, 20}, {"RateWithTax", T::Money}, {"RateWithoutTax", T::Rate}, {"Amt", T::Money},
          {"RpDate", T::Text, 10}, {"rpno", T::Text, 30}, {"Vat", T::Rate}, {"AddiVat", T::Rate}},
         {"Id"},
         {{{"SaleId"}}, {{"Imid"}}}},
    };
}

} // namespace schema::parts
