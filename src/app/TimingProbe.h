#pragma once
// ORVANE_TIMING_PROBE=1: the program writes to its standard output, each on a line with the time of the system's
// monotonic clock (nanoseconds), the moments a benchmark driving it under an X server times a login by: the login
// form ready on its login page (with the screen positions of its fields and of "登录系统"), the main window's first
// frame painted and the dashboard's first frame painted with the company's figures. Off by default; nothing is
// watched then.
//
//     orvane-probe login-ready <ns> corp <x> <y> user <x> <y> password <x> <y> login <x> <y>
//     orvane-probe main-shown <ns>
//     orvane-probe figures-shown <ns>

#include <QString>

#include <functional>

struct AppContext;
class QDialog;
class QObject;
class QWidget;

namespace app::probe {

bool enabled();
// Watches the login form until it is ready on its login page.
void watchLogin(QDialog& login);
// Watches the main window until its first frame is painted and until the dashboard shows the session's figures.
void watchMain(AppContext& context, QWidget& main);
// Calls `moment` once, after the first paint of a widget that `when` accepts (queued behind the paint, so that it
// runs once the painted frame was handed to the window system); ends with `owner`.
void afterPaint(QObject* owner, std::function<bool(QWidget*)> when, std::function<void()> moment);
// " <name> <x> <y>": the centre of `w` on the screen.
QString centre(const char* name, const QWidget* w);
// A line "orvane-probe <event> <ns><rest>" at once; `ns` the monotonic clock now.
void report(const char* event, const QString& rest = {});

} // namespace app::probe
