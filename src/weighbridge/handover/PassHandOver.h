#pragma once
// The hand-over of a weighing to the separate online pass program: one row of
// 22 texts in WeightEntry of Royalty.db (the table emptied first), then the
// program started without waiting for it. The portal password travels
// encrypted. No widgets.
#include <QString>
#include <QStringList>

namespace handover {

// The portal login of the company (or of the quarry, inward).
struct PortalLogin {
    QString link;
    QString login;
    QString password; // as stored: encrypted, or plain from an older version
    QString mobile;
};

// The pass data of the weighing shown.
struct PassData {
    QString passTons, truck, vhlType, km, driver, licNo, transporter;
    QString sspRange, sspNo, district, taluka, village;
    QString cashParty, party, material;
    QString partyMobile;
};

// Value 18: the cash party when given, else the party; "-" and the village
// when there is one; "-" and the material.
QString consignee(const PassData& p);

// The 22 values of the row, in column order; kind "D" (delivery challan) or
// "R" (inward royalty pass).
QStringList rowValues(const PortalLogin& login, const PassData& p, const QString& kind);

// The first missing portal value's message, "" when all are there. The
// inward window names the mobile number differently.
QString portalCheck(const PortalLogin& login, bool inward = false);

// The hand-over file of the data folder.
QString royaltyDbPath();
bool royaltyDbExists();
QString royaltyDbMissingMessage(); // "Royalty.mdb Not Found...", naming the real file

// Empties WeightEntry and writes the one row, in one transaction; the table
// is made when the file lacks it. False with the reason in *error.
bool writeWeightEntry(const QStringList& values, QString* error);

// Starts the online pass program (setting Programs/OnlinePass, run in the
// data folder) without waiting. False with a message text when none is set
// up or it does not start.
bool startPassProgram(QString* error);

} // namespace handover
