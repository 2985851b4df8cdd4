#pragma once
// What a window writes of the clerk's settings to the data as it closes or
// as its work ends (its period, its printer, its column design): a setting,
// never a record. Such a write waits for nothing of this program's. While
// the connection waits on another window's call (ServerCalls), or while
// this program's own long work holds the SQLite data file (FileBusy), it is
// put off: made on the window's thread once they have let go, or at the
// program's end once its works have stopped (makeSettingWritesPutOff). A
// write put off tells nothing when it fails: its window may have gone.
#include <functional>

class Connection;

namespace platform {

// `write` made on `cn` now (its answer returned), or put off (true).
bool writeSetting(Connection& cn, std::function<bool(Connection& cn)> write);
// The writes put off, made now: the program ends and its works have
// stopped. A write whose connection has been opened on other values
// meanwhile (another company or year) is let go.
void makeSettingWritesPutOff();
// Writes put off and not made yet.
int settingWritesPutOff();
// The writes put off on `cn` let go: the connection goes (a change of
// company or year frees the station's connections).
void forgetSettingWrites(const Connection* cn);

} // namespace platform
