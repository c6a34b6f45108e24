// The session data module against the real server on a loopback port: what a demo user gets at login (company,
// rights, districts, dashboard figures, news), and the self-update of a client one version behind the server.

#include "platform/core/MemTable.h"
#include "remote/AppContext.h"
#include "remote/Rights.h"
#include "remote/SelfUpdate.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "remote/uTools.h"
#include "tests/remote/session/FakeSecretStore.h"
#include "tests/support/FakeUiServices.h"
#include "tests/support/ServerFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Corporate account that login() passes for every user. SetUp switches on the server's demo
// option, and the demo users' logins below rely on it.
const QString kDemoCorp = QStringLiteral("3100000001");

// Each test gets its own server on a loopback port, a fake UI that records messages and the exit
// code, and a new temporary home folder. It also gets a context wired to the remote access and the
// application database.
class SessionServerTest : public ::testing::Test {
protected:
    testsupport::ServerFixture server;
    // Collects every message the code under test shows, plus any requested exit code. The tests
    // read them instead of a real dialog.
    testsupport::FakeUiServices uiFake;
    QTemporaryDir home;
    AppContext context;
    // Declared after context, so it is destroyed before the context it was built with.
    std::unique_ptr<TdmRemoteAccess> remoteAccess;
    // Declared last, so it is destroyed first, while the remote access and the context it was
    // built on still exist.
    std::unique_ptr<TdmApplicationDatabase> db;

    void SetUp() override
    {
        // Set before start(), so the server comes up with the demo company and users that the
        // login tests use.
        server.options().demo = true;
        ASSERT_TRUE(server.start());
        remote::RemoteSettings settings;
        settings.host = server.host();
        // The fixture hands out the port as a wider integer; the settings hold it as a 16-bit port
        // number.
        settings.port = quint16(server.port());
        // The RPC transport and the connectivity probe both point at the same host and port from
        // the started server.
        remoteAccess = std::make_unique<TdmRemoteAccess>(
            context, std::make_unique<remote::HttpRpcTransport>(settings),
            std::make_unique<remote::TcpConnectivityProbe>(settings.host, settings.port), settings);
        context.setServices(uiFake);
        // Services and remote are set on the context before the database is built from it.
        context.setRemote(*remoteAccess);
        db = std::make_unique<TdmApplicationDatabase>(context);
        context.setDatabase(*db);
        // The login store file sits in the per-test temporary folder, and secrets go to a fake
        // store. Each test therefore starts with an empty store.
        db->useLoginStore(home.filePath(QStringLiteral("kqClient.ini")), std::make_unique<sessiontest::FakeSecretStore>());
    }

    bool login(const QString& user, const QString& password)
    {
        // The corporate account is always kDemoCorp. Tests with other companies call
        // UserLoginOperate directly.
        return remoteAccess->UserLoginOperate(kDemoCorp, user, password);
    }
};

TEST_F(SessionServerTest, OrdinaryUserLoadsTheSessionData)
{
    // The loaders run one after another. Each must return true before the tables they fill are
    // checked below.
    ASSERT_TRUE(login(QStringLiteral("lihua"), QStringLiteral("Lihua2026")));
    ASSERT_TRUE(db->GetCompany());
    ASSERT_TRUE(db->GetCurrentUserRights());
    ASSERT_TRUE(db->GetDistrict2());
    ASSERT_TRUE(db->GetSelfArea());
    ASSERT_TRUE(db->GetMainUIValues());
    ASSERT_TRUE(db->GetMainUINews());
    // A loader that failed may still have reported through the UI. lastText() shows the last such
    // message in the failure output.
    EXPECT_TRUE(uiFake.messages.isEmpty()) << qPrintable(uiFake.lastText());

    MemTable& company = *db->kbmtblCompany;
    // The company table holds exactly one row, and the field reads below take it from that row.
    EXPECT_EQ(company.recordCount(), 1);
    EXPECT_EQ(company.fieldByName(u"Name").asString(), QStringLiteral("青枫示范汽车维修有限公司"));
    EXPECT_EQ(company.fieldByName(u"District3").asString(), QStringLiteral("广州市"));
    EXPECT_EQ(company.fieldByName(u"CorpKind").asInteger(), 0);
    EXPECT_EQ(company.fieldByName(u"BlHisID").asString(), QString());  // no invoice data yet
    // Only the presence of these columns is checked, not their values.
    for (const char16_t* column : {u"ShortName", u"DocNum", u"District2", u"District4", u"LinkMan", u"Telephone",
                                   u"AreaCode", u"ExtsNum", u"Mobile", u"NatinTax", u"LandTax", u"Source", u"OthSourc",
                                   u"CreDate"})
        EXPECT_TRUE(company.hasField(QStringView(column))) << QString::fromUtf16(column).toStdString();

    // The demo user may enquire, buy, receive and keep vehicles, nothing else.
    for (const QString& id : rights::all()) {
        // Exactly these four ids count as granted. Every other id from rights::all() must be
        // refused.
        const bool granted = id == rights::enquiryPrices || id == rights::purchase || id == rights::delivery || id == rights::vehicles;
        EXPECT_EQ(db->CheckOperateRights(id), granted) << id.toStdString();
    }

    // 34 top-level districts. After first(), the name read is that of the first record.
    EXPECT_EQ(db->kbmtblDistrict2->recordCount(), 34);
    db->kbmtblDistrict2->first();
    EXPECT_EQ(db->kbmtblDistrict2->fieldByName(u"name").asString(), QStringLiteral("北京市"));
    ASSERT_EQ(db->kbmtblSelfArea->recordCount(), 1);
    const QString guangdong = db->kbmtblSelfArea->fieldByName(u"AreaID").asString();
    // The user's own area id must match the DocEntry of one District2 row. findRow returns a row
    // index, so a result of 0 or more means it was found.
    EXPECT_GE(db->kbmtblDistrict2->findRow({QStringLiteral("DocEntry")}, {guangdong}), 0);

    MemTable& values = *db->kbmtblValues;
    EXPECT_EQ(values.recordCount(), 1);
    // Besides the two figures read below, the dashboard record must have exactly 23 columns.
    EXPECT_EQ(values.fieldCount(), 23);
    EXPECT_EQ(values.fieldByName(u"TotalEnqCarNum").asInteger(), 2);  // the demo enquiries raised today
    EXPECT_EQ(values.fieldByName(u"Balance").asString(), QStringLiteral("500"));  // the demo company's balance

    EXPECT_EQ(db->kbmtblNews->recordCount(), 3);
    db->kbmtblNews->first();
    EXPECT_EQ(db->kbmtblNews->fieldByName(u"Title").asString(), QStringLiteral("青枫鹿平台系统升级通知"));
    EXPECT_EQ(db->kbmtblNews->fieldByName(u"AutoShowW").asString(), u"x0");
    ASSERT_TRUE(db->ServerDate.isValid());
    // Server and test run on the same machine, so the server date must be within a minute of the
    // local clock.
    EXPECT_LT(qAbs(db->ServerDate.secsTo(QDateTime::currentDateTime())), 60);
    // The last entry date is expected to be exactly one day before the server date.
    EXPECT_EQ(db->LastEnterDate, db->ServerDate.addDays(-1));
}

TEST_F(SessionServerTest, AdministratorListsEveryRight)
{
    ASSERT_TRUE(login(QStringLiteral("KEEPR"), QStringLiteral("Keepr2026")));
    ASSERT_TRUE(db->GetCurrentUserRights());
    // The administrator gets 16 custom-right rows. The loop below reads the same 16 rows and each
    // must be enabled.
    EXPECT_EQ(db->mtCustomRight->recordCount(), 16);
    for (int row = 0; row < 16; ++row)
        EXPECT_TRUE(db->mtCustomRight->value(row, u"Enabled").toBool());
}

TEST_F(SessionServerTest, RightsComeFromTheUsersOwnRows)
{
    // A company and user created at run time with only the companyInfo right. This shows the
    // rights come from this user's rows and not from demo defaults.
    const auto account = server.addAccount(QStringLiteral("3100000009"), QStringLiteral("wang"), QStringLiteral("pw-Wang1"),
                                           {rights::companyInfo});
    // This uses the new account's own corporate account, so the login() helper, which is fixed to
    // kDemoCorp, does not fit here.
    ASSERT_TRUE(remoteAccess->UserLoginOperate(account.corpAccount, account.userAccount, account.password));
    ASSERT_TRUE(db->GetCurrentUserRights());
    EXPECT_TRUE(db->CheckOperateRights(rights::companyInfo));
    EXPECT_FALSE(db->CheckOperateRights(rights::purchase));
    // The company record of a company without registration data still names it.
    ASSERT_TRUE(db->GetCompany());
    EXPECT_EQ(db->kbmtblCompany->recordCount(), 1);
    EXPECT_FALSE(db->kbmtblCompany->fieldByName(u"Name").asString().isEmpty());
}

TEST_F(SessionServerTest, CitiesAndDistrictsFollowTheirParent)
{
    ASSERT_TRUE(login(QStringLiteral("lihua"), QStringLiteral("Lihua2026")));
    ASSERT_TRUE(db->GetSelfArea());
    const QString guangdong = db->kbmtblSelfArea->fieldByName(u"AreaID").asString();
    rpc::Value reply;
    // The names are separated by semicolons and pair up in order with the two values. Params is
    // CRLF-separated key=value text: DataAction=2 with parentid asks for the children of that
    // area. The result comes back as the table Dataset0 of the reply record.
    ASSERT_TRUE(remoteAccess->GetData(QStringLiteral("BusinessName;Params"),
                                      {QStringLiteral("GetDistrict"),
                                       QStringLiteral("DataAction=2\r\nparentid=") + guangdong + QStringLiteral("\r\nResultDataset=1\r\n")},
                                      reply));
    const rpc::Table cities = reply.record().find(u"Dataset0")->table();
    // The area the demo user belongs to has 21 child rows.
    EXPECT_EQ(cities.rows.size(), 21);
}

TEST_F(SessionServerTest, ClientOneVersionBehindUpdatesItselfFromTheServer)
{
    // The server announces the next minor version with the new executable in its update folder.
    const selfupdate::VersionNumber running = selfupdate::runningVersion();
    // One minor version ahead of the running client, for example 2016.1 becomes 2016.2.
    const selfupdate::VersionNumber next{running.major, running.minor + 1};
    // The new executable is a tiny shell script. Its SHA-256 goes into the manifest's H0 line so
    // that the entry has a hash.
    const QByteArray exe = "#!/bin/sh\necho new orvane\n";
    // The manifest and the file are put under the server's files folder at update/KH.
    // settings.manifestUrl below must reach the Update.inf written there.
    const QString updateDir = server.filesDir() + QStringLiteral("/update/KH/");
    ASSERT_TRUE(QDir().mkpath(updateDir + QStringLiteral("files")));
    {
        QFile f(updateDir + QStringLiteral("files/orvane"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(exe);
    }
    const QString base = server.baseUrl();
    // The manifest uses CRLF lines. It has one message and one URL entry, where U0 is the absolute
    // file URL, F0 the file name and H0 the lower-case hex hash of exe.
    const QString manifest =
        QStringLiteral("[Base]\r\nVersion=%1\r\n[Message]\r\nCount=1\r\nM0=修复若干问题\r\n[Url]\r\nCount=1\r\n"
                       "U0=%2/update/KH/files/orvane\r\nF0=orvane\r\nH0=%3\r\n")
            .arg(next.text(), base,
                 QString::fromLatin1(QCryptographicHash::hash(exe, QCryptographicHash::Sha256).toHex()));
    {
        QFile f(updateDir + QStringLiteral("Update.inf"));
        // Truncate replaces any older manifest at the same path.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(manifest.toUtf8());
    }

    QTemporaryDir app;
    selfupdate::UpdateController::Settings settings;
    settings.manifestUrl = QUrl(base + selfupdate::kManifestPath);
    // Every folder the controller writes lies inside this temporary directory. The app folder path
    // ends with a slash.
    settings.appFolder = app.path() + QLatin1Char('/');
    settings.updateFolder = app.filePath(QStringLiteral("Update/"));
    settings.tempFolder = app.filePath(QStringLiteral("Temp/"));
    settings.running = running;
    selfupdate::HttpUpdateDownloader downloader(15000);
    int versionChecks = 0;
    // The callback counts how often the server version is asked for. It passes on only the info
    // text and the result of CheckVersion and discards the version and date.
    selfupdate::UpdateController controller(settings, downloader, [&](QString& info) {
        ++versionChecks;
        double version = 0;
        QDateTime date;
        return remoteAccess->CheckVersion(version, date, info);
    }, uiFake);
    QStringList launched;
    // Records the program and its arguments instead of starting anything. Returning true tells the
    // controller the launch worked.
    controller.setLauncher([&](const QString& program, const QStringList& args, const QString&) {
        launched << program << args;
        return true;
    });
    QList<int> totals;
    // Every value of the total bar is kept in order, for the check below.
    QObject::connect(&controller, &selfupdate::UpdateController::totalBarChanged, [&](int v) { totals << v; });

    EXPECT_EQ(controller.UpdateCheck(), selfupdate::UpdateController::Outcome::Exited);
    // The manifest already offers a newer version, so the controller exits without asking the
    // server for its version.
    EXPECT_EQ(versionChecks, 0);  // the manifest's update acts first
    // With a single file, 80 matches bars::totalAfterEntry(0, 1).
    EXPECT_EQ(totals, (QList<int>{70, 80, 80, 100}));

    QFile downloaded(app.filePath(QStringLiteral("Update/orvane")));
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    // The downloaded file lands in the app's Update folder with the same bytes as on the server.
    EXPECT_EQ(downloaded.readAll(), exe);
    QFile script(app.filePath(selfupdate::kUpdateScriptName));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    // The update script written to the app folder copies the downloaded file. The path is quoted
    // in single quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("cp -f '") + app.filePath(QStringLiteral("Update/orvane")) + u'\''));
    // The launcher was handed the script itself.
    EXPECT_TRUE(launched.contains(app.filePath(selfupdate::kUpdateScriptName)));
    // The controller asked the UI to end the program with exit code 1.
    EXPECT_EQ(uiFake.exitCode, std::optional<int>(1));
    EXPECT_EQ(uiFake.lastText(), QStringLiteral("您好，青枫鹿系统已经完成新版本软件的下载。\r\r点击【确认】按钮后将自动关闭当前软件并自动重新运行。\r\r谢谢您对青枫鹿系统服务的支持和使用。"));
}

TEST_F(SessionServerTest, SameVersionOnTheServerLeadsToTheLoginPage)
{
    QTemporaryDir app;
    selfupdate::UpdateController::Settings settings;
    // This test writes no Update.inf of its own, so whatever the server offers at this path must
    // not lead to an update.
    settings.manifestUrl = QUrl(server.baseUrl() + selfupdate::kManifestPath);
    settings.appFolder = app.path() + QLatin1Char('/');
    settings.updateFolder = app.filePath(QStringLiteral("Update/"));
    settings.tempFolder = app.filePath(QStringLiteral("Temp/"));
    settings.running = selfupdate::runningVersion();
    selfupdate::HttpUpdateDownloader downloader(15000);
    selfupdate::UpdateController controller(settings, downloader, [&](QString& info) {
        double version = 0;
        QDateTime date;
        return remoteAccess->CheckVersion(version, date, info);
    }, uiFake);
    // ShowLogin means no download happened and the login page should follow. No message and no
    // exit request are expected.
    EXPECT_EQ(controller.UpdateCheck(), selfupdate::UpdateController::Outcome::ShowLogin);
    EXPECT_TRUE(uiFake.messages.isEmpty());
    EXPECT_FALSE(uiFake.exitCode.has_value());
    // Even without an update, the Update folder is created.
    EXPECT_TRUE(QFileInfo(app.filePath(QStringLiteral("Update"))).isDir());
}

TEST(SessionServerFigures, TodaysEnquiriesAndTheVehiclesOfTheCompanyAreCounted)
{
    testsupport::ServerFixture server;
    // Runs while the server registers its tables. It adds OIDD and MCOI only if no area registered
    // them, with just the key, company and date columns that the figures read.
    server.options().registerAreas = [&](server::Registry& r) {
        // A stand-in for each area this server does not have yet, with the columns the figures read.
        if (!r.table(u"OIDD"))
            r.addTable({QStringLiteral("OIDD"),
                        {{QStringLiteral("DocEntry"), FieldType::Guid, 36},
                         {QStringLiteral("CorpGUID"), FieldType::Guid, 36},
                         {QStringLiteral("CreDate"), FieldType::DateTime, 0}},
                        QStringLiteral("DocEntry"),
                        QStringLiteral("CorpGUID"),
                        {}});
        if (!r.table(u"MCOI"))
            r.addTable({QStringLiteral("MCOI"),
                        {{QStringLiteral("DocEntry"), FieldType::Guid, 36},
                         {QStringLiteral("CorpGUID"), FieldType::Guid, 36}},
                        QStringLiteral("DocEntry"),
                        QStringLiteral("CorpGUID"),
                        {}});
    };
    ASSERT_TRUE(server.start());
    // Two companies: the figures must count only rows of the one that logs in.
    const auto mine = server.addAccount(QStringLiteral("3100000011"), QStringLiteral("zhou"), QStringLiteral("pw-Zhou1"));
    const auto other = server.addAccount(QStringLiteral("3100000012"), QStringLiteral("wu"), QStringLiteral("pw-Wu1"));
    // The dates are turned into the server's wire text, as the INSERT statements store them.
    const QString today = rpc::dateTimeToWire(QDateTime::currentDateTime());
    const QString yesterday = rpc::dateTimeToWire(QDateTime::currentDateTime().addDays(-1));
    // The company column as the owning area named it.
    auto companyOf = [&](QStringView table) { return server.server().registry().table(table)->companyColumn; };
    // Numbers the enquiry keys. The first call gives E0000000-0000-4000-8000-000000000001, because
    // ++n is padded to 12 digits with zeros.
    int n = 0;
    auto enquiry = [&](const QString& corp, const QString& date) {
        server.exec(QStringLiteral("INSERT INTO OIDD (DocEntry, ") + companyOf(u"OIDD") + QStringLiteral(", CreDate) VALUES (?, ?, ?)"),
                    {QStringLiteral("E0000000-0000-4000-8000-%1").arg(++n, 12, 10, QLatin1Char('0')), corp, date});
    };
    // Three enquiries for this company, of which two are from today, and one from today for the
    // other company. Only two must be counted.
    enquiry(mine.corpGuid, today);
    enquiry(mine.corpGuid, today);
    enquiry(mine.corpGuid, yesterday);
    enquiry(other.corpGuid, today);
    // One MCOI row for this company is what InputCar is expected to count.
    server.exec(QStringLiteral("INSERT INTO MCOI (DocEntry, ") + companyOf(u"MCOI") + QStringLiteral(") VALUES (?, ?)"),
                {QStringLiteral("C0000000-0000-4000-8000-000000000001"), mine.corpGuid});

    // The session key from the login goes into the raw call's record.
    const QString key = server.login(mine);
    // A direct RPC call to the business endpoint, skipping the client's data module.
    // VersionCode=KH goes with the other parameters.
    const rpc::Reply reply = server.call(
        QStringLiteral("/$Business"), QStringLiteral("GetData"),
        rpc::Record{{QStringLiteral("BusinessName"), QStringLiteral("GetDataForMainUI")},
                    {QStringLiteral("Params"), QStringLiteral("DataAction=0\r\nResultDataset=1\r\nVersionCode=KH\r\n")},
                    {QStringLiteral("SessionKey"), key}});
    ASSERT_FALSE(reply.isError());
    const rpc::Table figures = reply.result.record().find(u"Dataset0")->table();
    ASSERT_EQ(figures.rows.size(), 1);
    auto figure = [&](QStringView name) { return figures.rows[0].at(figures.fieldIndex(name)).toInteger(); };
    EXPECT_EQ(figure(u"TotalEnqCarNum"), 2);
    EXPECT_EQ(figure(u"InputCar"), 1);
    // No purchase rows were inserted, so this figure stays 0.
    EXPECT_EQ(figure(u"TotalPurCarNum"), 0);
}

}  // namespace
