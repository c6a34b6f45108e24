#include "app/Startup.h"

#include "app/FormRegistration.h"
#include "app/TimingProbe.h"
#include "forms/FormRegistry.h"

#include "frame/uLogin.h"
#include "frame/uMain.h"
#include "platform/widgets/StandardTranslations.h"
#include "platform/widgets/TitleBarHints.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/WindowSystemPosition.h"
#include "remote/AppContext.h"
#include "remote/IChatFacade.h"
#include "remote/ProcessState.h"
#include "remote/RpcTransport.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uAppData.h"
#include "remote/uApplicationDatabase.h"
#include "remote/uConst.h"
#include "remote/uTools.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>

namespace app {

namespace {

// The data modules live until the routine returns; they are destroyed in the reverse order of creation.
struct DataModules {
    std::unique_ptr<TdmApplicationData> applicationData;
    std::unique_ptr<TdmApplicationDatabase> applicationDatabase;
    std::unique_ptr<TdmRemoteAccess> remoteAccess;

    // A load of the database still under way on its own thread calls through the session: it ends first.
    ~DataModules()
    {
        if (applicationDatabase)
            applicationDatabase->stopLoads();
    }
};

// ORVANE_AUTOCLOSE_LOGIN=1 lets the start-up check of the packaged program (and its test) close the login form
// as soon as it is on screen, as a user choosing "退出系统" would.
void armAutoClose(QDialog* login)
{
    if (qEnvironmentVariable("ORVANE_AUTOCLOSE_LOGIN") != QLatin1String("1"))
        return;
    // The login is the timer's context: a login gone before the timer fires takes the call along.
    QTimer::singleShot(0, login, [login] {
        DebugLog(QStringLiteral("login form %1: %2")
                     .arg(login->isVisible() ? QStringLiteral("shown") : QStringLiteral("not shown"),
                          login->windowTitle()));
        login->reject();
    });
}

} // namespace

int RunClient(const StartupHooks& hooks)
{
    InitAppFolders();
    // Qt's own dialogs speak Chinese from the first window on (the login's message boxes and pickers included).
    ui::installStandardTranslations();
    // Borderless windows (the registration form, the chat windows) open where the window manager puts them; what
    // Qt places from them (drop-down lists, completers) follows that place.
    ui::keepBorderlessWindowsPlaced();
    // A window whose title bar has no button (the login, the reconnect notice) says so to the window manager.
    ui::keepButtonlessTitleBars();

    AppContext context;
    context.setServices(ui::services());
    // The subsystems make their forms known before anything can open one.
    forms::FormRegistry registry;
    app::registerProgramForms(registry);
    context.setForms(registry);

    DataModules modules;
    modules.applicationData = std::make_unique<TdmApplicationData>(context, nullptr);
    context.setApplicationData(*modules.applicationData);
    modules.applicationDatabase = std::make_unique<TdmApplicationDatabase>(context, nullptr);
    context.setDatabase(*modules.applicationDatabase);
    modules.remoteAccess = std::make_unique<TdmRemoteAccess>(context, nullptr);
    context.setRemote(*modules.remoteAccess);
    modules.applicationDatabase->setConnectionMaker(
        [settings = modules.remoteAccess->settings()] { return std::make_unique<remote::HttpRpcTransport>(settings); });
    // The chat facade the login makes works on the session with threads of its own: it ends before the data
    // modules do, on every way out.
    const auto endChat = qScopeGuard([&context] {
        delete context.takeChat();
    });

    {
        std::unique_ptr<QDialog> login = hooks.createLogin ? hooks.createLogin(context)
                                                           : std::make_unique<TFrmLogin>(context);
        armAutoClose(login.get());
        if (probe::enabled())
            probe::watchLogin(*login);
        context.services().execDialog(login.get());
    } // the login form is freed here on every way out, exceptions included

    // A terminate asked for while the login form was open (E9999 during its steps) arrives here: Qt drops a quit
    // requested before the main loop runs.
    if (TerminateRequested())
        return ui::exitcode::Normal;
    const bool loggedIn = hooks.loggedIn ? hooks.loggedIn(context) : context.remote().UserLogin();
    if (!loggedIn)
        return ui::exitcode::Normal;

    std::unique_ptr<QMainWindow> mainWindow = hooks.createMain ? hooks.createMain(context)
                                                               : std::make_unique<TFrmMain>(context);
    if (probe::enabled())
        probe::watchMain(context, *mainWindow);
    mainWindow->show();
    // The window's first activation starts its delayed start-up step; ask for it rather than wait for a click
    // where no window manager hands the focus over.
    mainWindow->raise();
    mainWindow->activateWindow();
    // The same holds for a terminate asked for while the main window was being made: no loop would see the quit.
    if (TerminateRequested())
        return ui::exitcode::Normal;
    const int code = hooks.runLoop ? hooks.runLoop() : QApplication::exec();
    mainWindow.reset();
    return code;
}

} // namespace app
