// The floor of the scale benchmark's login: a bare program on the bench's X server with one button "登录系统"; its
// click makes the login's calls to the server plainly, one after the other (the login, the company, the rights, the
// news), and shows a bare window of the main window's size. It tells its moments as the client does with
// ORVANE_TIMING_PROBE=1 (app/TimingProbe.h).
//
//     bench_bare_login http://127.0.0.1:PORT

#include "app/TimingProbe.h"
#include "server/ServerOptions.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPatienceMs = 600000;

rpc::Record call(const QString& baseUrl, const QString& module, const QString& method, const rpc::Record& params)
{
    const testsupport::RawResult r =
        testsupport::postCall(baseUrl, module, rpc::Request{rpc::Value(u"bare"_s), method, params}, kPatienceMs);
    if (!r.reply || r.reply->isError() || !r.reply->result.record().boolean(u"Result")) {
        std::fprintf(stderr, "bench_bare_login: %s failed %s\n", qPrintable(method), qPrintable(r.transportError));
        std::exit(1);
    }
    return r.reply->result.record();
}

void getData(const QString& baseUrl, const QString& key, const QString& business, const QStringList& lines)
{
    call(baseUrl, u"/$Business"_s, u"GetData"_s,
         {{u"BusinessName"_s, business},
          {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
          {u"SessionKey"_s, key}});
}

void plainLogin(const QString& baseUrl)
{
    namespace demo = testsupport::demo;
    const QString key = call(baseUrl, u"/$System"_s, u"Login"_s,
                             {{u"corp"_s, demo::kCorp},
                              {u"user"_s, demo::kUser},
                              {u"pass"_s, demo::kUserPassword},
                              {u"appkey"_s, server::ServerOptions().appKey},
                              {u"code"_s, u"KH"_s}})
                            .text(u"SessionKey"_s);
    getData(baseUrl, key, u"GetCompanyInfo"_s, {u"DataAction=3"_s, u"ResultDataset=1"_s});
    getData(baseUrl, key, u"GetRightsList"_s, {u"ResultDataset=1"_s});
    getData(baseUrl, key, u"GetDataForMainUI"_s, {u"DataAction=11"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s});
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_bare_login http://127.0.0.1:PORT\n");
        return 2;
    }
    const QString baseUrl = QString::fromLocal8Bit(argv[1]);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* login = new QPushButton(u"登录系统"_s);
    layout->addWidget(login);
    QMainWindow bare;
    bare.setWindowState(Qt::WindowMaximized);
    bare.resize(1280, 800);
    app::probe::afterPaint(
        &dialog, [&dialog](QWidget* w) { return w->window() == &dialog; },
        [login] { app::probe::report("login-ready", app::probe::centre("login", login)); });
    QObject::connect(login, &QPushButton::clicked, &dialog, [&] {
        plainLogin(baseUrl);
        app::probe::afterPaint(
            &bare, [&bare](QWidget* w) { return w->window() == &bare; }, [] { app::probe::report("main-shown"); });
        dialog.accept();
        bare.show();
    });
    dialog.show();
    return app.exec();
}
