#pragma once
// The hand-over of a weighing to the separate online pass program: one row of
// 22 texts in WeightEntry of Royalty.db (the table emptied first), written
// just before the program is started without waiting for it. The program
// reads the portal password as it is, so the file is kept readable by its
// owner only and the password is left in it no longer than the hand-over
// needs: it is emptied once the program has had time to read it (setting
// Programs/OnlinePassClearSeconds, 60 by default), at the next hand-over, when
// this program ends, and at its next start after a crash. No widgets.
#include <QString>
#include <QStringList>
#include <functional>

class Connection;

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
// inward window names the mobile number differently. A password stored but
// not readable at this login is told as such.
QString portalCheck(const PortalLogin& login, bool inward = false);

// The hand-over file of the data folder.
QString royaltyDbPath();
bool royaltyDbExists();
QString royaltyDbMissingMessage(); // "Royalty.mdb Not Found...", naming the real file

// Empties WeightEntry and writes the one row, in one transaction; the table
// is made when the file lacks it, the file is made owner-only, and the
// password is emptied again after the set time. False with the reason in
// *error.
bool writeWeightEntry(const QStringList& values, QString* error);

// Empties the password of the row handed over, when the file holds one.
bool clearHandedPassword(QString* error = nullptr);
// Seconds the online pass program is given to read the password.
int handOverSeconds();

// A hand-over file of the data folder (SQLite), opened owner-only, its
// journal removed after each write and freed space overwritten.
bool openHandOverFile(Connection& cn, const QString& path, QString* error);
// Runs `clear` once after the given seconds (the timer of that name started
// again by each call), or when the program ends, whichever comes first.
void clearLater(const QString& name, int seconds, std::function<void()> clear);

// Starts the online pass program (setting Programs/OnlinePass, run in the
// data folder) without waiting. False with a message text when none is set
// up or it does not start.
bool startPassProgram(QString* error);

} // namespace handover
