// main() of every test program: a QApplication on the offscreen platform, a pinned locale and a private HOME
// and config folder, so tests never read or write the developer's own settings. Every item model that a view or a
// combo box shows runs under Qt's model tester, which stops the test at the first broken promise of the model.
// Qt's warnings that an object was used or destroyed outside its thread fail the test that printed them.

#include "platform/core/LocalZone.h"
#include "platform/core/Sanitizers.h"
#include "platform/widgets/DesktopKeys.h"
#include "platform/widgets/ComboPopups.h"
#include "platform/widgets/PlainLabels.h"

#include <QAbstractItemModelTester>
#include <QAtomicInt>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#if defined(ORVANE_THREAD_SANITIZER)
#include <sched.h>

#include <cstdarg>

extern "C" int __interceptor_clone(int (*fn)(void*), void* stack, int flags, void* arg, int* parentTid, void* tls,
                                   int* childTid);

// QProcess starts its child with clone(CLONE_VM | CLONE_VFORK): the child borrows the parent's memory until it
// execs. ThreadSanitizer's clone (clang 14's runtime) treats every clone as a fork, so the child's bookkeeping for
// the new process lands in the parent's own, and the parent then stops on a failed check of the runtime, with the
// exit status of a clean run: the rest of its tests never run, and the child it started (a server) is left behind.
// Here such a clone becomes the plain fork the runtime knows, with a memory of its own and the parent not held
// until the exec, which is how QProcess starts a child where the system has no process descriptors anyway.
// Defined in this file because every test program links it (main); the runtime's clone gives way to it.
extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...)
{
    va_list rest;
    va_start(rest, arg);
    int* parentTid = va_arg(rest, int*);
    void* tls = va_arg(rest, void*);
    int* childTid = va_arg(rest, int*);
    va_end(rest);
    if (flags & CLONE_VFORK)
        flags &= ~(CLONE_VM | CLONE_VFORK);
    return __interceptor_clone(fn, stack, flags, arg, parentTid, tls, childTid);
}
#endif

namespace {

// Puts the model of each view or combo box under the tester when the widget is first shown (and again if it shows
// a model of its own later). The tester lives as the model's child, so it goes with the model. Only our own models
// are watched: Qt's convenience models (the item widgets', the combo box's) are Qt's to test, and some of them
// announce a reset from inside their own destructor, where the tester would ask a half-destroyed model.
class ModelTesters : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* view = qobject_cast<QAbstractItemView*>(watched))
                watch(view->model());
            else if (auto* combo = qobject_cast<QComboBox*>(watched))
                watch(combo->model());
        }
        return false;
    }

private:
    // The dynamic type's mangled name: Qt's classes live in the global namespace and start with 'Q' ("11QTreeModel");
    // ours are in a namespace or named otherwise.
    static bool isOurs(const QAbstractItemModel& model)
    {
        const char* name = typeid(model).name();
        while (*name >= '0' && *name <= '9')
            ++name;
        return *name != 'Q';
    }

    static void watch(QAbstractItemModel* model)
    {
        if (!model || !isOurs(*model) || model->findChild<QAbstractItemModelTester*>(QString(), Qt::FindDirectChildrenOnly))
            return;
        auto* tester = new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        tester->setParent(model);
    }
};

// Qt only warns when an object is touched from a thread that is not its own (a timer stopped, a child made, a
// parent set, a notifier switched): the program goes on, and such a fault shows as a line in a log at exit. Here the
// warning fails the test it came in; one printed outside any test (as the program's statics go) fails the run.
QtMessageHandler g_qtHandler = nullptr;
QAtomicInt g_threadWarningsOutsideTests;

bool isThreadAffinityWarning(const QString& message)
{
    static const char* const kMarks[] = {"from another thread", "in a different thread",
                                         "is not the object's thread", "different from the current thread"};
    for (const char* mark : kMarks)
        if (message.contains(QLatin1StringView(mark)))
            return true;
    return false;
}

void failOnThreadAffinityWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_qtHandler)
        g_qtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type != QtWarningMsg || !isThreadAffinityWarning(message))
        return;
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << "Qt: " << message.toStdString();
    else
        g_threadWarningsOutsideTests.fetchAndAddRelaxed(1);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QByteArray homePath = home.path().toLocal8Bit();
    setenv("HOME", homePath.constData(), 1);
    setenv("XDG_CONFIG_HOME", QByteArray(homePath + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", QByteArray(homePath + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", QByteArray(homePath + "/.cache").constData(), 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // As the programs do.
    platform::keepLocalZoneLoaded();

    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QApplication app(argc, argv);
    platform::showLabelsAsPlainText(app); // as the client does
    platform::clickFocusedButtonsOnEnter(app);
    platform::passTabOutOfMemos(app);
    platform::passTabOutOfDates(app);
    platform::giveListsTheKeysOfAList(app);
    platform::skipReadOnlyFieldsOnTab(app);
    platform::openListsUnderFields(app);  // likewise
    ModelTesters modelTesters;
    app.installEventFilter(&modelTesters);
    QApplication::setApplicationName(QStringLiteral("orvane-tests"));

    g_qtHandler = qInstallMessageHandler(failOnThreadAffinityWarnings);

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (g_threadWarningsOutsideTests.loadRelaxed() > 0) {
        std::fprintf(stderr, "Qt warned of an object used outside its thread between the tests\n");
        return 1;
    }
    return result;
}
