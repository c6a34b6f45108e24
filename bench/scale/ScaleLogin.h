#pragma once
// The login as a user meets it: from the click on "登录系统" in the real login form, offscreen, until the main window
// is on the screen, and until the dashboard it opens shows the company's figures, against the grown server. Beside
// them their floors, timed in turn in the same run: the login's own calls made plainly (the login, the company,
// the rights and the news) and a bare main window shown; for the figures, that and the plainest SQL for them.

#include "bench/scale/ScaleTools.h"

#include <QString>

namespace testsupport {
class ServerFixture;
}

namespace scalebench {

struct LoginTimes {
    Spread mainShown, mainFloor;
    Spread figuresShown, figuresFloor;
};

// `figuresFloor` runs the plainest SQL for the dashboard's figures on the bench's connection.
LoginTimes measureLogin(testsupport::ServerFixture& srv, int runs, const std::function<void()>& figuresFloor);

} // namespace scalebench
