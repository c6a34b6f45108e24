#pragma once
// The login as a user meets it: the real program (orvane) on an X server of the bench's own, against the real
// server program (qfl-server) on the grown database as a process of its own on loopback. From a click on "登录系统"
// (through the X server, after the account and password were typed the same way) until the main window's first
// frame is painted, and until the dashboard's first frame with the company's figures is: the first login after a
// start of the server, and warm ones. The program tells those moments itself (app/TimingProbe.h).
//
// Beside them their floors, timed in turn with the warm logins: a bare program on the same screen that, at the same
// click, makes the login's calls plainly (the login, the company, the rights, the news) and shows a bare window of
// the main window's size; for the figures, that and one pass over the workshop's live order lines joined to their
// orders on the same database.

#include "bench/scale/ScaleTools.h"

#include <QString>

#include <functional>
#include <optional>

namespace testsupport {
class ServerFixture;
}

namespace scalebench {

struct LoginTimes {
    Spread mainFirst, figuresFirst;  // the first login after a start of the server
    Spread mainWarm, figuresWarm;    // later ones
    Spread mainFloor, figuresFloor;
};

// `linesFloor` is the pass over the live order lines on the bench's connection, run while the fixture's server
// still runs. The fixture's own server is stopped meanwhile and started again afterwards. Empty, with the reason in
// `why`, where no X server can be started.
std::optional<LoginTimes> measureLogin(testsupport::ServerFixture& srv, int runs,
                                       const std::function<void()>& linesFloor, QString* why);

} // namespace scalebench
