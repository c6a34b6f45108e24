// The decisions of the self-update: which manifests act, which entries are fetched, the bar values, and the
// maintenance text of the service status file.

#include "remote/UpdatePlanner.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace selfupdate;

namespace {

// The running version in most plan cases.
const VersionNumber k2016_1{2016, 1};

// Lower-case hex SHA-256, because toHex() writes lower case. The manifests carry entry hashes in
// this form.
QString plannerSha(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

// One table row: a manifest, the running version, and the plan it must give.
struct PlanCase {
    const char* name;
    VersionNumber running;
    QString manifest;
    bool newer;
    bool download;
    // The names are compared in order, so the entries must be fetched in manifest order.
    QStringList fetched;  // names, in order
    // One reason per skipped entry, in manifest order.
    QList<SkippedEntry::Reason> skipped;
};

// GoogleTest calls this to name a failing case, instead of dumping the struct's bytes.
void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

// The H0 line for the executable. Appended after an F0 line, it completes entry 0 with URL, name
// and hash.
const QString kExe = QStringLiteral("H0=") + plannerSha("exe") + QLatin1Char('\n');

QList<PlanCase> planCases()
{
    using R = SkippedEntry::Reason;
    // Two complete entries: the executable and a data file, each with its hash.
    const QString twoFiles = QStringLiteral(
                                 "[Base]\nVersion=2016.2\n[Url]\nCount=2\nU0=https://upd.example.com/orvane\nF0=orvane\n")
                             + kExe
                             + QStringLiteral("U1=https://upd.example.com/data.pak\nF1=data.pak\nH1=") + plannerSha("data")
                             + QLatin1Char('\n');
    // VersionZero, a missing Base section, an older version and a non-number all give no newer
    // version and nothing to fetch. An entry lacking its URL, using a path in its name, using http
    // to any other host or any non-http scheme, or having a hash shorter than a SHA-256 is
    // skipped. The rest still go ahead. Without a fetchable executable entry, shouldDownload() is
    // false even though other files are listed.
    return {
        {"VersionZero", k2016_1, QStringLiteral("[Base]\nVersion=0\n[Url]\nCount=1\nU0=https://h/o\nF0=orvane\n") + kExe,
         false, false, {}, {}},
        {"MissingBase", k2016_1, QStringLiteral("[Url]\nCount=1\nU0=https://h/o\nF0=orvane\n") + kExe, false, false, {}, {}},
        {"EqualVersion", k2016_1, QStringLiteral("[Base]\nVersion=2016.1\n[Url]\nCount=1\nU0=https://h/o\nF0=orvane\n") + kExe,
         false, false, {}, {}},
        {"OlderVersion", k2016_1, QStringLiteral("[Base]\nVersion=2015.9\n"), false, false, {}, {}},
        {"NotANumber", k2016_1, QStringLiteral("[Base]\nVersion=2016.x\n"), false, false, {}, {}},
        {"TwoFiles", k2016_1, twoFiles, true, true, {QStringLiteral("orvane"), QStringLiteral("data.pak")}, {}},
        // 2016.10 is the tenth minor version, newer than the ninth, not "2016.1".
        {"MinorTenIsNewerThanNine", VersionNumber{2016, 9}, QString(twoFiles).replace(QStringLiteral("2016.2"), QStringLiteral("2016.10")),
         true, true, {QStringLiteral("orvane"), QStringLiteral("data.pak")}, {}},
        {"MinorNineIsOlderThanTen", VersionNumber{2016, 10}, QString(twoFiles).replace(QStringLiteral("2016.2"), QStringLiteral("2016.9")),
         false, false, {}, {}},
        {"SectionsAndKeysInAnyCase", k2016_1,
         QStringLiteral("[BASE]\nversion=2016.2\n[url]\ncount=1\nu0=https://h/o\nf0=orvane\nh0=") + plannerSha("exe"), true, true,
         {QStringLiteral("orvane")}, {}},
        {"SecondEntryWithoutUrl", k2016_1,
         QStringLiteral("[Base]\nVersion=2016.2\n[Url]\nCount=2\nU0=https://h/o\nF0=orvane\n") + kExe
             + QStringLiteral("F1=data.pak\nH1=") + plannerSha("data"),
         true, true, {QStringLiteral("orvane")}, {R::MissingUrlOrName}},
        {"PathInFileName", k2016_1,
         QStringLiteral("[Base]\nVersion=2016.2\n[Url]\nCount=4\nU0=https://h/o\nF0=orvane\n") + kExe
             + QStringLiteral("U1=https://h/x\nF1=../x\nH1=%1\nU2=https://h/y\nF2=lib/y\nH2=%1\nU3=https://h/z\nF3=..\\z\nH3=%1\n")
                   .arg(plannerSha("x")),
         true, true, {QStringLiteral("orvane")}, {R::UnsafeName, R::UnsafeName, R::UnsafeName}},
        {"PlainHttpOnlyToThisMachine", k2016_1,
         QStringLiteral("[Base]\nVersion=2016.2\n[Url]\nCount=3\nU0=http://127.0.0.1:8080/o\nF0=orvane\n") + kExe
             + QStringLiteral("U1=http://upd.example.com/d\nF1=d\nH1=%1\nU2=ftp://127.0.0.1/e\nF2=e\nH2=%1\n").arg(plannerSha("d")),
         true, true, {QStringLiteral("orvane")}, {R::InsecureUrl, R::InsecureUrl}},
        {"FileWithoutHashIsNotFetched", k2016_1,
         QStringLiteral("[Base]\nVersion=2016.2\n[Url]\nCount=2\nU0=https://h/o\nF0=orvane\n") + kExe
             + QStringLiteral("U1=https://h/d\nF1=d\nH1=12ab\n"),
         true, true, {QStringLiteral("orvane")}, {R::MissingHash}},
        {"WithoutExecutableNothingIsInstalled", k2016_1,
         QStringLiteral("[Base]\nVersion=2016.2\n[Url]\nCount=1\nU0=https://h/d\nF0=data.pak\nH0=") + plannerSha("d"), true, false,
         {QStringLiteral("data.pak")}, {}},
        {"ExecutableWithoutHashNothingIsInstalled", k2016_1,
         QStringLiteral("[Base]\nVersion=2016.2\n[Url]\nCount=1\nU0=https://h/o\nF0=orvane\n"), true, false, {},
         {R::MissingHash}},
    };
}

class PlanTable : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTable, Decides)
{
    const PlanCase& c = GetParam();
    // The manifest is passed as UTF-8 bytes. No manifest URL is given here, so all entry URLs are
    // absolute.
    const UpdatePlan plan = UpdatePlanner(c.running).plan(c.manifest.toUtf8());
    EXPECT_EQ(plan.newer, c.newer);
    EXPECT_EQ(plan.shouldDownload(), c.download);
    QStringList fetched;
    for (const UpdateFile& f : plan.files)
        fetched << f.name;
    EXPECT_EQ(fetched, c.fetched);
    QList<SkippedEntry::Reason> skipped;
    for (const SkippedEntry& s : plan.skipped)
        skipped << s.reason;
    EXPECT_EQ(skipped, c.skipped);
}

// Each case is named after its name field, for example Manifests/PlanTable.Decides/TwoFiles.
INSTANTIATE_TEST_SUITE_P(Manifests, PlanTable, ::testing::ValuesIn(planCases()),
                         [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST(UpdatePlanner, MessagesAreTrimmedWithoutBlankLines)
{
    // Count=4 limits the read to M0 to M3, so M4 is never used. M1 is empty and M2 only blanks, so
    // both are dropped. M0 loses its surrounding spaces.
    const UpdatePlan plan = UpdatePlanner(k2016_1).plan(
        QStringLiteral("[Base]\nVersion=2016.2\n[Message]\nCount=4\nM0=  修复了若干问题  \nM1=\nM2=   \nM3=新增报表\nM4=超出的行\n")
            .toUtf8());
    EXPECT_EQ(plan.offered.text(), QStringLiteral("2016.2"));
    EXPECT_EQ(plan.messages, (QStringList{QStringLiteral("修复了若干问题"), QStringLiteral("新增报表")}));
}

TEST(UpdatePlanner, RelativeFileUrlsFollowTheManifest)
{
    // The relative U0 is resolved against the manifest URL. files/orvane next to
    // .../update/KH/Update.inf becomes .../update/KH/files/orvane.
    const UpdatePlan plan = UpdatePlanner(k2016_1).plan(
        (QStringLiteral("[Base]\nVersion=2016.2\n[Url]\nCount=1\nU0=files/orvane\nF0=orvane\n") + kExe).toUtf8(),
        QUrl(QStringLiteral("https://upd.example.com/update/KH/Update.inf")));
    ASSERT_EQ(plan.files.size(), 1);
    EXPECT_EQ(plan.files[0].url, QUrl(QStringLiteral("https://upd.example.com/update/KH/files/orvane")));
}

TEST(UpdatePlanner, Versions)
{
    EXPECT_EQ(VersionNumber::parse(QStringLiteral("2016.10")), (VersionNumber{2016, 10}));
    // Surrounding blanks are allowed, and a missing minor part counts as 0.
    EXPECT_EQ(VersionNumber::parse(QStringLiteral(" 2016 ")), (VersionNumber{2016, 0}));
    EXPECT_FALSE(VersionNumber::parse(QStringLiteral("-1")).has_value());
    // Only one or two parts are accepted, so three parts fail.
    EXPECT_FALSE(VersionNumber::parse(QStringLiteral("1.2.3")).has_value());
    EXPECT_FALSE(VersionNumber::parse(QString()).has_value());
    // The minor part is compared as a number, so 9 is less than 10.
    EXPECT_LT((VersionNumber{2016, 9}), (VersionNumber{2016, 10}));
    EXPECT_LT((VersionNumber{2016, 10}), (VersionNumber{2017, 0}));
}

TEST(UpdatePlanner, TotalBarAfterEachEntry)
{
    // Two files: 50 after the first, 80 after the second; one file: 80; three: 40, 60, 80.
    EXPECT_EQ(bars::totalAfterEntry(0, 2), 50);
    EXPECT_EQ(bars::totalAfterEntry(1, 2), 80);
    EXPECT_EQ(bars::totalAfterEntry(0, 1), 80);
    EXPECT_EQ(bars::totalAfterEntry(0, 3), 40);
    EXPECT_EQ(bars::totalAfterEntry(1, 3), 60);
    EXPECT_EQ(bars::totalAfterEntry(2, 3), 80);
    // A rounded percentage: 1 of 3 is 33.3, which gives 33, and 2 of 3 is 66.7, which gives 67.
    EXPECT_EQ(bars::fileProgress(1, 3), 33);
    EXPECT_EQ(bars::fileProgress(2, 3), 67);
    // A negative total gives no value.
    EXPECT_FALSE(bars::fileProgress(10, -1).has_value());
}

TEST(UpdatePlanner, SafeNamesAndAddresses)
{
    // Empty, dot-only, any slash or backslash, and any ".." inside a name are refused, "x..y"
    // included.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "x..y"})
        EXPECT_FALSE(isSafeFileName(QString::fromLatin1(bad))) << bad;
    // Single dots and hyphens are allowed.
    for (const char* good : {"orvane", "data.pak", "lib-1.2.so"})
        EXPECT_TRUE(isSafeFileName(QString::fromLatin1(good))) << good;
    EXPECT_TRUE(isAllowedUpdateUrl(QUrl(QStringLiteral("https://upd.example.com/x"))));
    // Plain http passes only for this machine, by name or IPv6 loopback. A LAN address over http
    // and the file scheme are refused.
    EXPECT_TRUE(isAllowedUpdateUrl(QUrl(QStringLiteral("http://localhost:9/x"))));
    EXPECT_TRUE(isAllowedUpdateUrl(QUrl(QStringLiteral("http://[::1]:9/x"))));
    EXPECT_FALSE(isAllowedUpdateUrl(QUrl(QStringLiteral("http://192.168.1.5/x"))));
    EXPECT_FALSE(isAllowedUpdateUrl(QUrl(QStringLiteral("file:///etc/passwd"))));
}

TEST(ServiceStatus, MaintenanceMessagesJoinedByAnEmptyLine)
{
    // Service=0 means maintenance. The messages are joined with two CR characters, which gives the
    // empty line between them.
    const ServiceStatus down = readServiceStatus(
        "[Status]\r\nService=0\r\nMessageCount=2\r\nMessage0=\xe7\xb3\xbb\xe7\xbb\x9f\xe7\xbb\xb4\xe6\x8a\xa4\xe4\xb8\xad\r\nMessage1=m1\r\n");
    EXPECT_TRUE(down.maintenance);
    EXPECT_EQ(down.text, QStringLiteral("系统维护中\r\rm1"));

    EXPECT_FALSE(readServiceStatus("[Status]\nService=1\nMessageCount=1\nMessage0=x\n").maintenance);
    // Without a Status section, Service is taken as 1, so not maintenance.
    EXPECT_FALSE(readServiceStatus("").maintenance);  // Service defaults to 1

    // A leading empty message does not start the text with an empty line.
    EXPECT_EQ(readServiceStatus("[Status]\nService=2\nMessageCount=3\nMessage0=\nMessage1=a\nMessage2=b\n").text,
              QStringLiteral("a\r\rb"));
}

}  // namespace
