/*
 * Cuts every connection made to owner, from owner itself and from each descendant it has when
 * called.
 */
#include "platform/widgets/Teardown.h"

#include <QObject>

namespace ui {

void disconnectChildrenFrom(QObject* owner)
{
    QObject::disconnect(owner, nullptr, owner, nullptr);
    const QList<QObject*> descendants = owner->findChildren<QObject*>();
    for (QObject* child : descendants)
        QObject::disconnect(child, nullptr, owner, nullptr);
}

}  // namespace ui
