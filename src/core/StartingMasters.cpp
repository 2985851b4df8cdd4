/*
 * Holds the state and GST rate lists as constant tables and writes them, with what is derived from
 * them, into a new database. The tax types are not listed by hand: GstTypesOfRates() builds them
 * from the rates, so a changed rate reaches both GstTax and GstType. WriteStartingMasters() stops
 * at its first failed insert and leaves the rollback to its caller.
 */
#include "StartingMasters.h"

#include "platform/Connection.h"

const std::vector<StateRow>& IndianStates()
{
    // The codes are text because of their leading zero: "04" as a number would become 4.
    static const std::vector<StateRow> states = {
        {"Andaman and Nicobar Islands", "35"}, {"Andhra Pradesh", "37"}, {"Arunachal Pradesh", "12"},
        {"Assam", "18"}, {"Bihar", "10"}, {"Chandigarh", "04"}, {"Chattisgarh", "22"},
        {"Dadra and Nagar Haveli", "26"}, {"Daman And  Diu", "25"}, {"Delhi", "07"}, {"Goa", "30"},
        {"Gujarat", "24"}, {"Haryana", "06"}, {"Himachal Pradesh", "02"}, {"Jammu And Kashmir", "01"},
        {"Jharkand", "20"}, {"Karnataka", "29"}, {"Kerala", "32"}, {"Lakshadweep", "31"},
        {"Madhya Pradesh", "23"}, {"Maharastra", "27"}, {"Manipur", "14"}, {"Meghalaya", "17"},
        {"Mizoram", "15"}, {"Nagaland", "13"}, {"Orissa", "21"}, {"Pondichery", "34"}, {"Punjab", "03"},
        {"Rajasthan", "08"}, {"Sikkim", "11"}, {"Tamil Nadu", "33"}, {"Tripura", "16"},
        {"Uttar Pradesh", "09"}, {"Uttaranchal", "05"}, {"West Bengal", "19"},
    };
    return states;
}

const std::vector<GstRateRow>& GstRatesInForce()
{
    static const std::vector<GstRateRow> rates = {
        {1, "Tax Free", "0", "0", "0"},
        {2, "B.GST 5.00%", "2.5", "2.5", "5"},
        {3, "B.GST 12.00%", "6", "6", "12"},
        {4, "B.GST 18.00%", "9", "9", "18"},
        {5, "B.GST 28.00%", "14", "14", "28"},
    };
    return rates;
}

// Numbers run on through the rates: Tax Free is 1, 5% gives 2 and 3, 12% gives 4 and 5, and 28%
// ends at 8 and 9. A rate put in the middle therefore shifts the types after it, which matters
// because bills store them.
std::vector<GstTypeRow> GstTypesOfRates()
{
    std::vector<GstTypeRow> types;
    int type = 0;
    for (const GstRateRow& r : GstRatesInForce()) {
        const QString gst = QString::fromUtf8(r.gst);
        if (gst.toDouble() == 0) {
            types.push_back({++type, QStringLiteral("Tax Free"), r.gst, false, false});
            continue;
        }
        types.push_back({++type, QStringLiteral("GST %1%").arg(gst), r.gst, true, false});
        types.push_back({++type, QStringLiteral("IGST %1%").arg(gst), r.gst, false, true});
    }
    return types;
}

bool WriteStartingMasters(Connection& c, const QString& companyName, QString* error)
{
    // Runs one insert and, on failure, copies the connection's error text at once; `error` may be
    // null.
    auto run = [&](const QString& sql, const QVariantList& values) {
        if (c.exec(sql, values))
            return true;
        if (error)
            *error = c.errorText();
        return false;
    };
    for (const GstRateRow& r : GstRatesInForce()) {
        if (!run(QStringLiteral("INSERT INTO GstTax (SrNo, TaxName, Tax_P, Tax_P1, GST_P) VALUES (?, ?, ?, ?, ?)"),
                 {r.srNo, QString::fromUtf8(r.taxName), QString::fromUtf8(r.sgst).toDouble(),
                  QString::fromUtf8(r.cgst).toDouble(), QString::fromUtf8(r.gst).toDouble()}))
            return false;
    }
    for (const GstTypeRow& t : GstTypesOfRates()) {
        const double gst = QString::fromUtf8(t.gst).toDouble();
        // IGST 18%, for example, is written as type 7 with stp 0, Cstp 18, vatyn 0 and cstyn 1.
        // Tax Free gets 0 in all four.
        if (!run(QStringLiteral("INSERT INTO GstType (ID, %1, Tname, stp, Cstp, vatyn, cstyn) VALUES (?, ?, ?, ?, ?, ?, ?)")
                     .arg(c.dialect().ident(QStringLiteral("Type"))),
                 {t.type, t.type, t.name, t.intraState ? gst : 0.0, t.interState ? gst : 0.0, t.intraState ? 1 : 0,
                  t.interState ? 1 : 0}))
            return false;
    }
    // Ids follow the list's order from 1 and are not looked up, so the table is expected to be
    // empty.
    int id = 0;
    for (const StateRow& s : IndianStates()) {
        if (!run(QStringLiteral("INSERT INTO StateMast (Id, Name, StateNo) VALUES (?, ?, ?)"),
                 {++id, QString::fromUtf8(s.name).toUpper(), QString::fromUtf8(s.gstCode)}))
            return false;
    }
    // The party master keeps names in capitals, at most 40 characters.
    return run(QStringLiteral("INSERT INTO PartyMaster (Id, AcType, Name, isPlant, OpeningStock, PanNo, invtype) "
                              "VALUES (1, 1, ?, 1, 0, '.', 'TX')"),
               {companyName.trimmed().toUpper().left(40)});
}
