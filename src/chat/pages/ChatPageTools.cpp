#include "chat/pages/ChatPageTools.h"

namespace chatpages {

PageTools& tools()
{
    static PageTools current;
    return current;
}

}  // namespace chatpages
