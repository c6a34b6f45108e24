#include "remote/uApplicationDatabase.h"

TdmApplicationDatabase::TdmApplicationDatabase(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
}
