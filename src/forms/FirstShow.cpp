#include "forms/FirstShow.h"

#include "remote/BusinessCall.h"

#include <QEvent>
#include <QPointer>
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
        QTimer::singleShot(0, this, &FirstShow::load);
    }
    return false;
}

void FirstShow::load()
{
    // The load may wait in a loop of its own, where the form can be closed: it runs from a copy, and nothing is
    // told when the form went meanwhile.
    const std::function<void()> load = m_load;
    const QPointer<QObject> form(parent());
    const QPointer<FirstShow> self(this);
    bool refused = false;
    {
        const remote::RightRefusals refusals;
        load();
        refused = form && refusals.refused(form);
    }
    if (refused && self)
        emit refusedForRight();
}

}  // namespace forms
