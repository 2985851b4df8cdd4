#pragma once
// Writing this station's settings (Registry.ini in the data folder, read
// through AppEnv::registry()) so that no setting is taken for kept that is
// not: a change the file does not take is undone in the program as well,
// which goes on with the values the file holds, and the clerk is told once
// per run which file it is and why. The settings files the program only
// reads are looked at too: Server.ini holds the server's password, and a
// settings file of another user that others can read cannot be made the
// clerk's alone.
#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

namespace StationSettings {

// Writes the values into Registry.ini (an invalid QVariant removes its
// key). True when the file holds them; else nothing is changed, the reason
// is told once (on the window's thread) and problem() gives it.
bool save(const QList<std::pair<QString, QVariant>>& values);
bool save(const QString& key, const QVariant& value);
bool remove(const QString& key);

// What keeps the station's settings files from being its own, each named
// with the reason; "" when nothing does: a file of another user that others
// can read (it cannot be made readable by the clerk alone) or that the
// clerk may not write, and the last save Registry.ini did not take.
QString problem();

// Tells problem() once per run, when there is one (the start calls it; a
// save the file does not take calls it too).
void tellProblemOnce();

// Tests: the next problem is told again.
void forgetTold();

} // namespace StationSettings
