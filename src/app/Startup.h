#pragma once
// The start-up routine: folders, the three data modules in order, the login form, then the main window or the end.

#include <QDialog>
#include <QMainWindow>

#include <functional>
#include <memory>

struct AppContext;

namespace app {

// What the routine creates, replaceable so tests can watch the order without real forms.
struct StartupHooks {
    // The login form; shown modally through the UI services and freed before anything else happens.
    std::function<std::unique_ptr<QDialog>(AppContext&)> createLogin;
    // The main window, made only after a login.
    std::function<std::unique_ptr<QMainWindow>(AppContext&)> createMain;
    // Whether a user is logged in once the login form is gone (default: the session's UserLogin).
    std::function<bool(AppContext&)> loggedIn;
    // Runs the message loop of the main window (default: QApplication::exec).
    std::function<int()> runLoop;
};

// Runs the client from an existing QApplication to the end and returns the process's exit code. The exit paths
// that end the process at once (maintenance, update folder, reconnect "退出系统") go through the UI services'
// exitProcess instead of returning here.
int RunClient(const StartupHooks& hooks = {});

} // namespace app
