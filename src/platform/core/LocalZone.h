#pragma once
// Local date-times are the program's own (the wire carries wall-clock texts). Qt asks the C library to look at the
// zone again for every local date-time it makes (tzset), and with TZ unset the library then checks the zone file
// on disk each time: a system call per date-time, which dominated reading a list of dated rows.

namespace platform {

// Names the system zone file in TZ when TZ is unset (":/etc/localtime", the file the library reads by default), so
// the zone is read once and kept. The zone stays the same; a change of the machine's zone is seen after a restart.
// Call it first thing in main(), before any thread starts: it changes the environment.
void keepLocalZoneLoaded();

} // namespace platform
