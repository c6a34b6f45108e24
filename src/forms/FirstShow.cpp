#include "forms/FirstShow.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace forms {

FirstShow::FirstShow(QWidget& form, std::function<void()> load) : QObject(&form), m_load(std::move(load))
{
    form.installEventFilter(this);
}

bool FirstShow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == parent()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, m_load);
    }
    return false;
}

}  // namespace forms
