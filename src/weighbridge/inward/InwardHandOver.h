#pragma once
// "&Create Online Royalty Pass": the shown inward pass handed to the online
// pass program through the hand-over file, with the quarry's own portal
// login. The checks show their messages and leave the hand-over table as it
// was.
#include "core/handover/PassHandOver.h"

#include <QString>

class Connection;

namespace inward {

// The quarry's portal login by its name (WebLink, WebLogin, WebPw and, as the
// mobile number, Gam); all empty without a name or a row.
handover::PortalLogin mineLogin(Connection& year, const QString& mineName);

// The pass number first, then the hand-over file, then the portal values;
// then the row is written and the program started. True when the row was
// written (a program that does not start is reported but the row stays).
bool handOverInwardPass(Connection& year, const QString& passNo, const QString& mineName,
                        handover::PassData pass);

} // namespace inward
