#pragma once
// A login form on a scripted server: the session modules with a fake transport, a private store of remembered
// logins with an in-memory secret store, and an update check that finds no manifest.

#include "forms/FormRegistry.h"
#include "frame/LoginUserList.h"
#include "frame/uLogin.h"
#include "remote/AppContext.h"
#include "remote/LoginStore.h"
#include "remote/ProcessState.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "remote/uConst.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeUiServices.h"
#include "tests/remote/FakeRemote.h"
#include "tests/remote/session/FakeSecretStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace logintest {

inline const QString kCorp = QStringLiteral("8800000001");

// Finds no manifest and no service status file; remembers what was asked.
class NoManifestDownloader : public selfupdate::IUpdateDownloader {
public:
    QList<QUrl> fetched;
    bool fetch(const QUrl& url, QByteArray&, const Progress&) override
    {
        fetched << url;
        return false;
    }
};

class LoginFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetTerminateRequest();
        ASSERT_TRUE(appDir.isValid());
        InitAppFolders(appDir.path());
        context.setServices(ui);
        context.setForms(registry);
        auto transport = std::make_unique<remotetest::FakeTransport>();
        net = transport.get();
        remoteAccess = std::make_unique<TdmRemoteAccess>(context, std::move(transport),
                                                         std::make_unique<remotetest::FakeProbe>(),
                                                         remote::RemoteSettings{});
        context.setRemote(*remoteAccess);
        database = std::make_unique<TdmApplicationDatabase>(context);
        context.setDatabase(*database);
        auto secretStore = std::make_unique<sessiontest::FakeSecretStore>();
        secrets = secretStore.get();
        database->useLoginStore(appDir.filePath(QStringLiteral("logins.ini")), std::move(secretStore));
    }

    void TearDown() override
    {
        form.reset();
        ResetTerminateRequest();
    }

    // Remembers logins of a company account as earlier runs would have left them.
    void remember(const QString& corp, const TLoginAccountList& list, int lastIndex)
    {
        LoginStore& store = database->loginStore();
        store.LoginAccountList = list;
        store.SaveRegistry(corp, lastIndex);
        store.LoginAccountList.clear();
    }

    // What a fresh start finds in the store for a company account.
    TLoginAccountList storedLogins(const QString& corp, int* lastIndex = nullptr)
    {
        sessiontest::FakeSecretStore copy = *secrets;
        LoginStore fresh(appDir.filePath(QStringLiteral("logins.ini")), &copy);
        fresh.LoadUserList(corp);
        if (lastIndex)
            *lastIndex = fresh.LastUserIndex;
        return fresh.LoginAccountList;
    }

    selfupdate::UpdateController::Settings updateSettings() const
    {
        selfupdate::UpdateController::Settings s;
        s.manifestUrl = QUrl(QStringLiteral("http://127.0.0.1:9/update/KH/Update.inf"));
        s.appFolder = AppPath();
        s.updateFolder = AppUpdatePath();
        s.tempFolder = AppTempPath();
        s.running = selfupdate::runningVersion();
        return s;
    }

    TFrmLogin& makeForm()
    {
        form = std::make_unique<TFrmLogin>(context);
        form->setUpdateDownloader(&downloader);
        form->setUpdateSettings(updateSettings());
        form->setChatFacadeFactory([this] { return &chat; });
        form->tmrCheck->setInterval(0);
        return *form;
    }

    // Shows the form and waits until the update check has handed over to the login page.
    TFrmLogin& showForm()
    {
        TFrmLogin& f = form ? *form : makeForm();
        f.show();
        f.activateWindow();
        EXPECT_TRUE(testsupport::waitFor([&] { return f.pcMain->currentWidget() == f.tsLogin; }));
        return f;
    }

    void typeCorp(const QString& text)
    {
        form->edtCorpAccount->setFocus();
        QTest::keyClicks(form->edtCorpAccount, text);
    }

    int loginsSent() const { return int(net->sentOf(QStringLiteral("Login")).size()); }

    QTemporaryDir appDir;
    testsupport::FakeUiServices ui;
    forms::FormRegistry registry;  // nothing registered: the login runs without a chat client
    AppContext context;
    remotetest::FakeTransport* net = nullptr;
    sessiontest::FakeSecretStore* secrets = nullptr;
    std::unique_ptr<TdmRemoteAccess> remoteAccess;
    std::unique_ptr<TdmApplicationDatabase> database;
    remotetest::FakeChat chat;
    NoManifestDownloader downloader;
    std::unique_ptr<TFrmLogin> form;
};

}  // namespace logintest
