// Pictures crafted to hold the server's picture check, uploaded before login by eight clients at once to two server
// processes on one database, on SQLite and on PostgreSQL, while users log in through both: every upload is refused
// (as no picture, or as beyond the bounds) and counted once against the address, nothing is stored, and every login
// is answered as usual. The check holds no transaction, so on SQLite no write waits on it. A burst of genuine
// pictures from one address over both processes stores no more than the address may upload, and checks none that
// it may not.

#include "server/JpegCheck.h"
#include "tests/support/CraftedJpegs.h"
#include "tests/support/PhotoJpegs.h"
#include "tests/support/RaceClients.h"
#include "tests/support/RegistrationSamples.h"
#include "tests/support/ServerFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::RaceCall;

namespace {

class PictureUploadRaces : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        srv.options().database = GetParam();
        // The uploads an address may make before login, as the second process has them.
        srv.options().registrationUploadsPerAddress = server::ServerOptions{}.registrationUploadsPerAddress;
        ASSERT_TRUE(srv.start());
        for (int i = 0; i < 2; ++i)
            accounts.push_back(srv.addAccount(u"3100000061"_s, u"clerk%1"_s.arg(i), u"Pw-61-%1"_s.arg(i)));
        ASSERT_TRUE(second.start(QStringLiteral(ORVANE_BINARY_DIR "/qfl-server"), srv.dbLocation(), files.path()));
    }

    testsupport::ServerFixture srv;
    QTemporaryDir files;
    testsupport::ServerProcess second;
    std::vector<testsupport::ServerFixture::Account> accounts;
};

ORVANE_ON_BOTH_DATABASES(PictureUploadRaces);

TEST_P(PictureUploadRaces, LoginsAnswerAsUsualWhileCraftedPicturesAreUploadedBeforeLogin)
{
    namespace j = testsupport::jpegs;
    const QByteArray crafted[] = {
        j::progressiveClaim(20000, 20000, 1),      j::progressiveClaim(20000, 20000, 3),
        j::progressiveClaim(20000, 20000, 4),      j::oneScanPerComponent(20000, 20000, 3),
        j::manyScans(20000, 20000, 1, 1000, false), j::manyScans(2304, 2304, 3, 1000),
        j::refinementScans(3968, 3968, 1, 60),     j::refinementScans(3968, 3968, 1, 60),
    };
    std::vector<RaceCall> calls;
    int n = 0;
    for (const QByteArray& bytes : crafted) {
        const rpc::Record params = testsupport::registration::uploadParams(srv.appKey(), u"营业执照图片"_s, bytes);
        calls.push_back({n++ % 2 ? second.baseUrl() : srv.baseUrl(),
                         rpc::Request{rpc::Value(u"upload-"_s + QString::number(n)), u"Upload"_s, params},
                         u"/$System"_s, {}});
    }
    const size_t uploads = calls.size();
    for (int round = 0; round < 2; ++round) {
        for (const auto& a : accounts) {
            const rpc::Record params{{u"corp"_s, a.corpAccount}, {u"user"_s, a.userAccount}, {u"pass"_s, a.password},
                                     {u"appkey"_s, srv.appKey()}, {u"code"_s, u"KH"_s}};
            calls.push_back({round ? srv.baseUrl() : second.baseUrl(),
                             rpc::Request{rpc::Value(u"login-"_s + QString::number(n++)), u"Login"_s, params},
                             u"/$System"_s, {}});
        }
    }

    const std::vector<testsupport::RawResult> answers = testsupport::raceCalls(calls);
    for (size_t i = 0; i < answers.size(); ++i) {
        const testsupport::RawResult& r = answers[i];
        ASSERT_TRUE(r.reply && !r.reply->isError()) << "call " << i << ": " << testsupport::answerText(r).toStdString()
                                                     << " (second process: " << second.state() << ")";
        const rpc::Record answer = r.reply->result.record();
        if (i < uploads) {
            EXPECT_FALSE(answer.boolean(u"Result")) << "upload " << i;
            EXPECT_TRUE(answer.text(u"Message") == server::notJpegRefusal()
                        || answer.text(u"Message") == server::jpegTooLargeRefusal())
                << "upload " << i << ": " << answer.text(u"Message").toStdString();
        } else {
            EXPECT_TRUE(answer.boolean(u"Result")) << "login " << i << ": " << answer.text(u"Message").toStdString();
            EXPECT_FALSE(answer.text(u"SessionKey").isEmpty()) << "login " << i;
        }
    }
    EXPECT_EQ(srv.scalar(u"SELECT Calls FROM AddressLimits WHERE Kind = 'Upload'"_s).toInt(), int(uploads));
    EXPECT_EQ(srv.count(u"Files"_s), 0);

    // The address may go on uploading a real picture.
    const rpc::Reply real = srv.call(u"/$System"_s, u"Upload"_s,
                                     testsupport::registration::uploadParams(srv.appKey(), u"营业执照图片"_s,
                                                                             testsupport::registration::sampleJpeg()));
    EXPECT_TRUE(real.result.record().boolean(u"Result")) << real.result.record().text(u"Message").toStdString();
}

// Forty uploads of a photograph at once from one address, half to each process, where the address may upload 30
// in its window: each takes its place before its picture is checked, so exactly 30 are stored and counted, the
// other ten are told at once that the address sends too often, and the first process checks only the pictures of
// its uploads that had a place.
TEST_P(PictureUploadRaces, ABurstFromOneAddressStoresNoMoreThanItsUploads)
{
    ASSERT_EQ(srv.options().registrationUploadsPerAddress, 30);
    const QByteArray photo = testsupport::jpegs::photo(1600, 1200, testsupport::jpegs::Sampling::S420, true);
    std::vector<RaceCall> calls;
    for (int i = 0; i < 40; ++i)
        calls.push_back({i % 2 ? second.baseUrl() : srv.baseUrl(),
                         rpc::Request{rpc::Value(u"burst-"_s + QString::number(i)), u"Upload"_s,
                                      testsupport::registration::uploadParams(srv.appKey(), u"营业执照图片"_s, photo)},
                         u"/$System"_s, {}});
    server::resetJpegCheckCounts();
    const std::vector<testsupport::RawResult> answers = testsupport::raceCalls(calls);
    int stored = 0, tooOften = 0, placedInFirst = 0;
    for (size_t i = 0; i < answers.size(); ++i) {
        const testsupport::RawResult& r = answers[i];
        ASSERT_TRUE(r.reply && !r.reply->isError()) << "call " << i << ": " << testsupport::answerText(r).toStdString()
                                                     << " (second process: " << second.state() << ")";
        const rpc::Record answer = r.reply->result.record();
        if (answer.boolean(u"Result"))
            ++stored;
        else if (answer.text(u"Message") == u"提交过于频繁，请稍后再试。"_s)
            ++tooOften;
        else
            ADD_FAILURE() << "call " << i << ": " << answer.text(u"Message").toStdString();
        if (i % 2 == 0 && answer.text(u"Message") != u"提交过于频繁，请稍后再试。"_s)
            ++placedInFirst;
    }
    EXPECT_EQ(stored, 30);
    EXPECT_EQ(tooOften, 10);
    EXPECT_EQ(srv.count(u"Files"_s), 30);
    EXPECT_EQ(srv.scalar(u"SELECT Calls FROM AddressLimits WHERE Kind = 'Upload'"_s).toInt(), 30);
    EXPECT_EQ(server::jpegCheckCounts().checks, placedInFirst);
}

} // namespace
