/*
 * Builds the module and keeps a reference to the application context.
 */
#include "remote/uAppData.h"

TdmApplicationData::TdmApplicationData(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
}
