#pragma once
// Helpers to find the modal dialog a form opened and to click its buttons.

#include "tests/support/TimeScale.h"

#include <QAbstractButton>
#include <QLabel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <QWidget>
#include <functional>

namespace testsupport {

// Polls until the condition holds or the time is up, processing events meanwhile. The deadline only matters when
// the condition never holds, so it is generous: tests share a busy machine (and it is scaled, see TimeScale.h).
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(scaledMs(timeoutMs));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

// Runs `action` on the active modal widget once one appears (queued, so the caller can start the modal loop).
inline void whenModalShown(const std::function<void(QWidget*)>& action, int timeoutMs = 5000)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto deadline = std::make_shared<QDeadlineTimer>(scaledMs(timeoutMs));
    QObject::connect(timer, &QTimer::timeout, [timer, action, deadline] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(w);
        } else if (deadline->hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Finds a child by object name, or a button by its text.
template <typename T = QWidget>
T* findChild(QWidget* parent, const QString& objectName)
{
    return parent ? parent->findChild<T*>(objectName) : nullptr;
}

inline QAbstractButton* findButtonByText(QWidget* parent, const QString& text)
{
    if (!parent)
        return nullptr;
    const auto buttons = parent->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons)
        if (b->text() == text)
            return b;
    return nullptr;
}

// Whether the label draws its text as written, markup included: a text that merely looks like HTML ("<b>x</b>")
// takes the room of its every character, not that of a bold "x".
inline bool drawnAsWritten(QLabel* label)
{
    if (!label)
        return false;
    label->ensurePolished();
    return label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(label->text());
}

// Saves a picture of the widget under build/screenshots for a human look.
bool saveScreenshot(QWidget* widget, const QString& name);

// The texts a user reads in the widget as it stands: every label (markup drawn as its plain text), button, line
// edit, text box, group box and tab caption that is shown inside it, in creation order. A screenshot test asserts
// these besides saving its picture.
QStringList shownTexts(QWidget* root);

}  // namespace testsupport
