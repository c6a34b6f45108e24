#pragma once
// One register function per business area; Areas.cpp calls them all at server construction.

#include <QSqlDatabase>

namespace server {

class Registry;

void registerCoreArea(Registry& r);
void registerSessionArea(Registry& r);
void registerChatArea(Registry& r);
void registerRegistrationArea(Registry& r);

// Fills the district table (China's regions, the ids of the client's region tables) when it is still empty.
void ensureDistricts(QSqlDatabase db);

} // namespace server
