#pragma once
// One register function per business area; Areas.cpp calls them all at server construction.

namespace server {

class Registry;

void registerCoreArea(Registry& r);
void registerSessionArea(Registry& r);
void registerChatArea(Registry& r);

} // namespace server
