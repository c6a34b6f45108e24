#include "bench/scale/ScaleLogin.h"

#include "app/FormRegistration.h"
#include "dashboard/uMenu.h"
#include "frame/uLogin.h"
#include "frame/uMain.h"
#include "platform/core/MemTable.h"
#include "remote/ConnectivityProbe.h"
#include "remote/RpcTransport.h"
#include "remote/uApplicationDatabase.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ServerFixture.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace scalebench {

namespace {

// The program's session modules over its own transport to the bench's server, with every form of the program
// registered.
class ProgramClient : public testsupport::ClientBase {
public:
    explicit ProgramClient(int port)
    {
        remote::RemoteSettings settings;
        settings.host = u"127.0.0.1"_s;
        settings.port = quint16(port);
        makeModules(std::make_unique<remote::HttpRpcTransport>(settings),
                    std::make_unique<remote::TcpConnectivityProbe>(settings.host, settings.port), settings);
        app::registerProgramForms(registry);
    }
};

struct OneLogin {
    double mainShown = 0, figuresShown = 0;
};

// One login of the demo user through the real forms: the form is made and its update check done before the clock
// starts, as the user sees it before the click.
OneLogin loginOnce(int port)
{
    ProgramClient client(port);
    TFrmLogin login(client.context);
    login.tmrCheck->setInterval(0);
    login.show();
    if (!testsupport::waitFor([&] { return login.pcMain->currentWidget() == login.tsLogin; }, 30000))
        fail(u"the login form did not come to its login page"_s);
    login.edtCorpAccount->setText(testsupport::demo::kCorp);
    login.edtUserAccount->setText(testsupport::demo::kUser);
    login.edtPassword->setText(testsupport::demo::kUserPassword);

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(login.btnLogin, Qt::LeftButton);
    if (login.result() != QDialog::Accepted)
        fail(u"the login was not accepted: "_s + client.ui.texts().join(u'|'));
    // What the start-up routine does once the login form is gone.
    TFrmMain main(client.context);
    main.show();
    main.raise();
    main.activateWindow();
    if (!QTest::qWaitForWindowExposed(&main))
        fail(u"the main window was not shown"_s);
    QCoreApplication::processEvents();
    OneLogin times;
    times.mainShown = double(clock.nsecsElapsed()) / 1e6;
    TdmApplicationDatabase& db = client.database();
    const bool filled = testsupport::waitFor(
        [&] {
            const TFrmMenu* menu = main.findChild<TFrmMenu*>();
            return menu && !menu->isLoading() && db.kbmtblValues->recordCount() == 1;
        },
        600000);
    if (!filled)
        fail(u"the dashboard did not show its figures"_s);
    QCoreApplication::processEvents();
    times.figuresShown = double(clock.nsecsElapsed()) / 1e6;
    return times;
}

// The least a login to a main window takes: the login's calls made plainly, one after the other, and a bare window
// shown.
double loginFloorOnce(testsupport::ServerFixture& srv)
{
    QElapsedTimer clock;
    clock.start();
    const QString key = srv.loginDemoUser();
    if (key.isEmpty())
        fail(u"the plain login was refused"_s);
    Client client(srv.port(), key);
    client.getData(u"GetCompanyInfo"_s, {u"DataAction=3"_s, u"ResultDataset=1"_s});
    client.getData(u"GetRightsList"_s, {u"ResultDataset=1"_s});
    client.getData(u"GetDataForMainUI"_s, {u"DataAction=11"_s, u"ResultDataset=1"_s, u"VersionCode=KH"_s});
    QMainWindow bare;
    bare.resize(1280, 800);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        fail(u"the bare window was not shown"_s);
    QCoreApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e6;
}

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

} // namespace

LoginTimes measureLogin(testsupport::ServerFixture& srv, int runs, const std::function<void()>& figuresFloor)
{
    // Once each first: the server's connections prepare their statements at their first use.
    loginOnce(srv.port());
    loginFloorOnce(srv);
    std::vector<double> mainShown, figuresShown, mainFloor, figuresFloorTimes;
    for (int i = 0; i < runs; ++i) {
        const OneLogin ours = loginOnce(srv.port());
        mainShown.push_back(ours.mainShown);
        figuresShown.push_back(ours.figuresShown);
        const double plainLogin = loginFloorOnce(srv);
        mainFloor.push_back(plainLogin);
        figuresFloorTimes.push_back(plainLogin + msOf(figuresFloor));
    }
    return {spreadOf(mainShown), spreadOf(mainFloor), spreadOf(figuresShown), spreadOf(figuresFloorTimes)};
}

} // namespace scalebench
