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
// The id of the region of this name at this level (1 province, 2 city, 3 district), under `parentId` when given;
// empty when there is none.
QString districtId(QSqlDatabase db, const QString& name, int level, const QString& parentId = {});

} // namespace server
