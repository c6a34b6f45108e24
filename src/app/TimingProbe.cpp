/*
 * Implements the timing probe. afterPaint installs an application-wide event filter that waits for
 * the first paint of a widget its predicate accepts, then removes itself and queues the moment
 * behind that paint. watchLogin and watchMain build predicates for the login page, the main window
 * and the dashboard figures, and report prints each moment with the monotonic clock. Each watcher
 * fires at most once and is parented to its owner, so it ends with it.
 */
#include "app/TimingProbe.h"

#include "dashboard/uMenu.h"
#include "frame/uLogin.h"
#include "platform/core/MemTable.h"
#include "remote/AppContext.h"
#include "remote/uApplicationDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>

namespace app::probe {

namespace {

class AfterPaint : public QObject {
public:
    AfterPaint(QObject* owner, std::function<bool(QWidget*)> when, std::function<void()> moment)
        : QObject(owner), m_when(std::move(when)), m_moment(std::move(moment))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event is never consumed; the paint goes on as usual.
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || !m_when(static_cast<QWidget*>(watched)))
            return false;
        // Removed at once, so another paint before the queued call cannot schedule a second
        // report.
        qApp->removeEventFilter(this);
        // Queued with this as context and deleted afterwards, so the moment runs once, after the
        // paint has returned.
        QTimer::singleShot(0, this, [this] {
            m_moment();
            deleteLater();
        });
        return false;
    }

private:
    std::function<bool(QWidget*)> m_when;
    std::function<void()> m_moment;
};

} // namespace

void afterPaint(QObject* owner, std::function<bool(QWidget*)> when, std::function<void()> moment)
{
    new AfterPaint(owner, std::move(when), std::move(moment));
}

QString centre(const char* name, const QWidget* w)
{
    // Global coordinates of the centre. For example, a widget at screen 100,200 sized 80x20 has
    // rect().center() at 39,9, which gives " name 139 209".
    const QPoint p = w->mapToGlobal(w->rect().center());
    return QStringLiteral(" %1 %2 %3").arg(QLatin1String(name)).arg(p.x()).arg(p.y());
}

bool enabled()
{
    return qEnvironmentVariable("ORVANE_TIMING_PROBE") == QLatin1String("1");
}

void report(const char* event, const QString& rest)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Flushed at once, so a reader on a pipe sees each line when it happens.
    std::printf("orvane-probe %s %lld%s\n", event, static_cast<long long>(ns.count()), qPrintable(rest));
    std::fflush(stdout);
}

void watchLogin(QDialog& dialog)
{
    auto* login = qobject_cast<TFrmLogin*>(&dialog);
    if (!login)
        return;
    afterPaint(
        login,
        [login](QWidget* w) {
            // tsLogin must exist and be the stacked widget's current page; paints while another
            // page is showing do not count.
            return w->window() == login && login->tsLogin && login->pcMain->currentWidget() == login->tsLogin;
        },
        [login] {
            report("login-ready", centre("corp", login->edtCorpAccount) + centre("user", login->edtUserAccount)
                                      + centre("password", login->edtPassword) + centre("login", login->btnLogin));
        });
}

void watchMain(AppContext& context, QWidget& main)
{
    afterPaint(&main, [&main](QWidget* w) { return w->window() == &main; }, [] { report("main-shown"); });
    // The figures are shown when a part of a dashboard that no longer waits for them paints with them in the
    // session's table.
    const TdmApplicationDatabase* db = &context.database();
    afterPaint(
        &main,
        [&main, db](QWidget* w) {
            // Waits until the values table holds exactly one record, then climbs the painted
            // widget's parents to a TFrmMenu and requires that it is not loading.
            if (w->window() != &main || db->kbmtblValues->recordCount() != 1)
                return false;
            for (; w; w = w->parentWidget())
                if (const auto* menu = qobject_cast<const TFrmMenu*>(w))
                    return !menu->isLoading();
            return false;
        },
        [] { report("figures-shown"); });
}

} // namespace app::probe
