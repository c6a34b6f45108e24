/*
 * Points TZ at the system zone file unless TZ is set, then reloads.
 */
#include "platform/core/LocalZone.h"

#include <cstdlib>
#include <ctime>

namespace platform {

void keepLocalZoneLoaded()
{
    if (std::getenv("TZ"))
        return;
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
}

} // namespace platform
