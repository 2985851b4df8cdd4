#pragma once
// What a new database starts with besides its company and year, so that the
// first material, party and challan can be saved at once: the GST rates in
// force with their tax types, the states with their GST codes, and the
// site's own plant.
#include <QString>
#include <vector>

class Connection;

struct StateRow {
    const char* name;    // as the company master lists it
    const char* gstCode; // the two-digit GST state code
};
// The states of the company master's list, in its order.
const std::vector<StateRow>& IndianStates();

struct GstRateRow {
    int srNo;
    const char* taxName;
    const char* sgst;
    const char* cgst;
    const char* gst;
};
// The GST rates in force: 0, 5, 12, 18 and 28 %, each half state, half central.
const std::vector<GstRateRow>& GstRatesInForce();

struct GstTypeRow {
    int type;          // ID and Type; Type is what a bill stores
    QString name;      // Tname
    const char* gst;   // the GST percentage: stp within the state, Cstp between states
    bool intraState;   // vatyn: SGST and CGST
    bool interState;   // cstyn: IGST
};
// The tax types of the rates in force, in list order: "Tax Free" first
// (type 1, the tax master's fixed row, which a bill without a type names),
// then for each rate "GST n%" within the state and "IGST n%" between states.
// Bill generation opens on the list's second entry, "GST 5%".
std::vector<GstTypeRow> GstTypesOfRates();

// Writes the rates into GstTax and their tax types into GstType, the states into StateMast (names in capitals,
// as the state master keeps them) and one party marked as plant named after
// the company. Runs inside the caller's transaction; false with the database
// error.
bool WriteStartingMasters(Connection& c, const QString& companyName, QString* error);
