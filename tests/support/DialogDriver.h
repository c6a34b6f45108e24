#pragma once
// Helpers to find the modal dialog a form opened and to click its buttons.

#include "tests/support/TimeScale.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QLabel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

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

// Delivers what is queued by now: posted events, deferred deletions, timers already due. A test that checks that
// something did not happen in answer to an input calls it before it looks, instead of waiting for a while.
inline void deliverQueued()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ends a modal window unanswered.
inline void endModal(QWidget* modal)
{
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
    else
        modal->close();
}

// Runs `action` on the active modal widget once one appears (queued, so the caller can start the modal loop). When
// none has appeared within the time, the test fails at once and says so; one that appears later in the same test is
// ended unanswered, so that the modal loop waiting for the action ends instead of waiting for ever.
inline void whenModalShown(const std::function<void(QWidget*)>& action, int timeoutMs = 5000)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    const int limitMs = scaledMs(timeoutMs);
    auto deadline = std::make_shared<QDeadlineTimer>(limitMs);
    auto late = std::make_shared<bool>(false);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QObject::connect(timer, &QTimer::timeout, [timer, action, deadline, late, limitMs, test] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool sameTest = ::testing::UnitTest::GetInstance()->current_test_info() == test;
        if (modal || !sameTest) {
            timer->stop();
            timer->deleteLater();
            if (modal && *late && sameTest)
                endModal(modal);
            else if (modal && sameTest)
                action(modal);
            return;
        }
        if (!*late && deadline->hasExpired()) {
            *late = true;
            ADD_FAILURE() << "no modal window showed within " << limitMs << " ms";
        }
    });
    timer->start();
}

// Runs the dialog's modal loop, and `action` on the dialog once it is the active modal window in that loop. A dialog
// still open when the time is up (never shown as the active modal window, or not ended by the action) fails the test
// at once, saying which, and is ended unanswered: the test goes on instead of waiting for keys that never come.
inline int execDriven(QDialog* dialog, const std::function<void(QDialog*)>& action, int timeoutMs = 20000)
{
    const int limitMs = scaledMs(timeoutMs);
    const QDeadlineTimer deadline(limitMs);
    const QString name = dialog->objectName().isEmpty() ? QString::fromLatin1(dialog->metaObject()->className())
                                                        : dialog->objectName();
    QPointer<QDialog> guard(dialog);
    bool acted = false;
    bool failed = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!guard)
            return;
        if (!acted && guard->isVisible() && QApplication::activeModalWidget() == guard) {
            acted = true;
            action(guard);
        } else if (deadline.hasExpired()) {
            if (!failed)
                ADD_FAILURE() << qPrintable(name)
                              << (acted ? " was still open " : " never became the active modal window within ")
                              << limitMs << " ms" << (acted ? " after it was driven" : "");
            failed = true;
            guard->done(QDialog::Rejected);
        }
    });
    watch.start();
    return dialog->exec();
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
