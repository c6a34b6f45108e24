#include "remote/kqPublic.Remote.Access.h"

TdmRemoteAccess::TdmRemoteAccess(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
}
