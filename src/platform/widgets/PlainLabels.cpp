#include "platform/widgets/PlainLabels.h"

#include "platform/widgets/EventWatch.h"

#include <QCoreApplication>
#include <QLabel>

namespace platform {

void showLabelsAsPlainText(QCoreApplication& app)
{
    // Polish comes once, before a widget is first shown, laid out or grabbed.
    ui::watchEvents(app, QEvent::Polish, [](QObject* watched) {
        if (auto* label = qobject_cast<QLabel*>(watched); label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    });
}

} // namespace platform
