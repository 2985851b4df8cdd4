#pragma once
// The station's time zone, read once per run.

namespace LocalZone {

// Called once at start, before any thread: with no TZ set, the C library
// looks the system's zone file (/etc/localtime) up again at every time made
// local (Qt asks it for every QDateTime in local time: a date shown, a
// day's bounds, a record's time), a read of the disk each time the system's
// cache of names has let it go. TZ naming that file, it is read once and
// the zone kept for the run (a zone the system changes to meanwhile counts
// from the next start). A TZ given by the user is left as it is.
void readOnce();

} // namespace LocalZone
