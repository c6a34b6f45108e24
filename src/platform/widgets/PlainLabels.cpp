#include "platform/widgets/PlainLabels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace platform {

namespace {

class PlainLabelFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Polish comes once, before a widget is first shown, laid out or grabbed.
        if (event->type() == QEvent::Polish)
            if (auto* label = qobject_cast<QLabel*>(watched); label && label->textFormat() == Qt::AutoText)
                label->setTextFormat(Qt::PlainText);
        return false;
    }
};

} // namespace

void showLabelsAsPlainText(QCoreApplication& app)
{
    app.installEventFilter(new PlainLabelFilter(&app));
}

} // namespace platform
