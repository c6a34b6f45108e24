#pragma once
// The time limits of the tests. A limit only matters when the awaited thing never happens, so it is generous; it
// grows with a build that runs slower (the sanitizers) and with ORVANE_TEST_TIME_SCALE (a slow machine: 3 makes
// every limit three times as long).

#include "platform/core/Sanitizers.h"

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

// How much slower than the plain build this build runs, at most.
constexpr int kBuildTimeFactor =
#if defined(ORVANE_THREAD_SANITIZER)
    10;
#elif defined(ORVANE_ADDRESS_SANITIZER)
    4;
#else
    1;
#endif

inline int timeScale()
{
    bool ok = false;
    const int machine = qEnvironmentVariableIntValue("ORVANE_TEST_TIME_SCALE", &ok);
    return kBuildTimeFactor * (ok && machine > 0 ? machine : 1);
}

// A time limit in milliseconds, scaled for this build and machine.
inline int scaledMs(int ms)
{
    return ms * timeScale();
}

} // namespace testsupport
