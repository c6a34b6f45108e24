// Uploads of pictures on the real server: a file uploaded as a picture of a document, or before login as a picture
// of a registration, is stored only when it decodes as one JPEG picture no larger than the client makes or reads;
// anything else is refused with the reason and nothing is stored: a JPEG picture beyond the bounds is told so, never
// that it is no JPEG. Photographs as cameras write them are taken, progressive ones in full colour resolution too.
// Files crafted to make the check expensive (a header that claims 20000 × 20000 pixels, a thousand scans) are
// refused without the memory or the time, and checks at the same moment share one budget. What follows a picture's
// end marker is not stored. Kinds are ids: blanks and letter case do not make another kind. The
// chat's kind of picture also carries the files sent in a conversation and takes any bytes.

#include "platform/core/FileGroups.h"
#include "chat/kqPanelGrid.kqPublic.h"
#include "server/JpegCheck.h"
#include "tests/support/CraftedJpegs.h"
#include "tests/support/PhotoJpegs.h"
#include "tests/support/RaceClients.h"
#include "tests/support/RegistrationSamples.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

const QString puNotJpeg = u"上传的图片不是JPG格式的图片。"_s;
const QString puTooLarge = u"上传的图片过大或过于复杂，请缩小图片后重新上传。"_s;

// The processor time this process has used.
double cpuSecondsNow()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class PictureUploadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(srv.start());
        key = srv.login(srv.addAccount(u"3100000051"_s, u"keepr"_s, u"Pw-51a"_s));
        ASSERT_FALSE(key.isEmpty());
    }

    rpc::Record upload(const QString& kind, const QByteArray& bytes)
    {
        const rpc::Reply r = srv.call(u"/$System"_s, u"Upload"_s,
                                      {{u"KindID"_s, kind},
                                       {u"Title"_s, u"左前大灯"_s},
                                       {u"FileName"_s, u"X.jpg"_s},
                                       {u"PostContent"_s, QString()},
                                       {u"FileStream"_s, bytes},
                                       {u"SessionKey"_s, key}});
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    // A registration picture, before login.
    rpc::Record uploadBeforeLogin(const QByteArray& bytes, const QString& kind = testsupport::registration::kKind)
    {
        rpc::Record p = testsupport::registration::uploadParams(srv.appKey(), u"营业执照图片"_s, bytes);
        p.set(u"KindID"_s, kind);
        const rpc::Reply r = srv.call(u"/$System"_s, u"Upload"_s, p);
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    QByteArray storedBytes(const QString& fileId)
    {
        QFile f(srv.filesDir() + u"/uploads/"_s + fileId);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ServerFixture srv;
    QString key;
};

TEST_F(PictureUploadTest, APictureOfADocumentIsStoredOnlyWhenItDecodesAsAJpeg)
{
    QByteArray cutShort = testsupport::registration::sampleJpeg();
    cutShort.chop(cutShort.size() / 2);
    const struct {
        const char* name;
        QByteArray bytes;
        const QString& refusal;
    } refused[] = {
        {"a PNG picture", testsupport::registration::samplePng(), puNotJpeg},
        {"a web page", QByteArray("<html><body><script>alert(1)</script></body></html>"), puNotJpeg},
        {"a program", QByteArrayLiteral("\x7f" "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00"), puNotJpeg},
        {"a JPEG signature in front of text", QByteArrayLiteral("\xFF\xD8\xFF\xE0 not a picture"), puNotJpeg},
        {"half a JPEG picture", cutShort, puNotJpeg},
        {"a JPEG picture wider than the client makes", testsupport::registration::sampleJpeg(1001, 40), puTooLarge},
        {"a JPEG picture higher than the client makes", testsupport::registration::sampleJpeg(40, 1001), puTooLarge},
        {"a progressive JPEG picture of 66 scans", testsupport::jpegs::progressiveOfScans(200, 200, 66), puTooLarge},
    };
    for (const QString& kind : filegroups::all()) {
        for (const auto& c : refused) {
            const rpc::Record r = upload(kind, c.bytes);
            EXPECT_FALSE(r.boolean(u"Result")) << c.name;
            EXPECT_EQ(r.text(u"Message"), c.refusal) << c.name;
            EXPECT_FALSE(r.contains(u"FileID")) << c.name;
        }
        const rpc::Record stored = upload(kind, testsupport::registration::sampleJpeg(1000, 1000));
        EXPECT_TRUE(stored.boolean(u"Result")) << stored.text(u"Message").toStdString();
        EXPECT_EQ(srv.count(u"Files"_s, u"FileID = ? AND KindID = ?"_s, {stored.text(u"FileID"), kind}), 1);
    }
    EXPECT_EQ(srv.count(u"Files"_s), int(filegroups::all().size()));
}

// The kind of a picture is an id: sent in lower case or with blanks around it, it is the same kind, checked as such
// and stored under its own spelling.
TEST_F(PictureUploadTest, AKindIsComparedAsAnId)
{
    const QString group = filegroups::fgPurchaseOrder;
    for (const QString& spelt : QStringList{group.toLower(), u" "_s + group, group + u" "_s, u" "_s + group.toLower() + u" "_s}) {
        const rpc::Record page = upload(spelt, QByteArray("<html><body>订单</body></html>"));
        EXPECT_FALSE(page.boolean(u"Result")) << spelt.toStdString();
        EXPECT_EQ(page.text(u"Message"), puNotJpeg) << spelt.toStdString();
        const rpc::Record picture = upload(spelt, testsupport::registration::sampleJpeg());
        ASSERT_TRUE(picture.boolean(u"Result")) << spelt.toStdString();
        EXPECT_EQ(srv.scalar(u"SELECT KindID FROM Files WHERE FileID = ?"_s, {picture.text(u"FileID")}).toString(),
                  group);
    }
    const QString registration = testsupport::registration::kKind;
    for (const QString& spelt : QStringList{registration.toLower(), u" "_s + registration}) {
        const rpc::Record page = uploadBeforeLogin(QByteArray("<html>执照</html>"), spelt);
        EXPECT_FALSE(page.boolean(u"Result")) << spelt.toStdString();
        EXPECT_EQ(page.text(u"Message"), puNotJpeg) << spelt.toStdString();
    }
    EXPECT_EQ(srv.count(u"Files"_s), 4);
}

// A picture followed by something else (a web page, here 1 MB of it) is stored as the picture alone, before login as
// after it.
TEST_F(PictureUploadTest, WhatFollowsThePicturesEndIsNotStored)
{
    const QByteArray picture = testsupport::registration::sampleJpeg(200, 100);
    QByteArray page("<html><body><script>document.location='http://example.invalid/'</script>");
    page.append(QByteArray(1024 * 1024, ' ')).append("</body></html>");
    const rpc::Record afterLogin = upload(filegroups::fgEnquiryPart, picture + page);
    const rpc::Record beforeLogin = uploadBeforeLogin(picture + page);
    for (const rpc::Record& r : {afterLogin, beforeLogin}) {
        ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
        EXPECT_EQ(storedBytes(r.text(u"FileID")), picture);
        EXPECT_EQ(srv.scalar(u"SELECT FileSize FROM Files WHERE FileID = ?"_s, {r.text(u"FileID")}).toLongLong(),
                  picture.size());
    }
    const rpc::Reply download = srv.call(u"/$System"_s, u"Download"_s,
                                         {{u"FileID"_s, afterLogin.text(u"FileID")}, {u"SessionKey"_s, key}});
    EXPECT_EQ(download.result.record().value(u"FileStream").bytes(), picture);
}

// Photographs as cameras and editors write them are JPEG pictures, whatever their scans: before login a
// registration's, baseline or progressive, in 4:2:0 or in full colour resolution; after login a document's of many
// small scans. Each is stored byte for byte.
TEST_F(PictureUploadTest, PhotographsAreTakenWhateverTheirScans)
{
    namespace j = testsupport::jpegs;
    const struct {
        const char* name;
        QByteArray bytes;
        bool beforeLogin;
    } photos[] = {
        {"4000 x 3000, baseline 4:2:0", j::photo(4000, 3000, j::Sampling::S420, false), true},
        {"4000 x 3000, progressive 4:2:0", j::photo(4000, 3000, j::Sampling::S420, true), true},
        {"4032 x 3024, progressive 4:4:4", j::photo(4032, 3024, j::Sampling::S444, true), true},
        {"1000 x 1000, progressive 4:4:4", j::photo(1000, 1000, j::Sampling::S444, true), false},
        {"1000 x 1000, progressive, 62 scans", j::progressiveOfScans(1000, 1000, 62), false},
        {"1000 x 1000, progressive, 64 scans", j::progressiveOfScans(1000, 1000, 64), false},
    };
    for (const auto& p : photos) {
        const rpc::Record r = p.beforeLogin ? uploadBeforeLogin(p.bytes) : upload(filegroups::fgPurchasePart, p.bytes);
        ASSERT_TRUE(r.boolean(u"Result")) << p.name << ": " << r.text(u"Message").toStdString();
        EXPECT_EQ(storedBytes(r.text(u"FileID")), p.bytes) << p.name;
    }
}

// Files written to make the check hold memory and time: progressive (or one scan per component) headers that claim
// 20000 × 20000 pixels in one, three and four components, a thousand scans without data, a thousand scans with
// data, scans that refine every coefficient. Each is refused (the one that is a complete picture within a
// document's bounds is taken), sent as a document's picture and before login, each with less than a second of
// processor time and its decoder asking for less than 8 MB: the coefficients of a picture held whole are kept as
// a bit each.
TEST_F(PictureUploadTest, FilesCraftedToHoldTheCheckAreRefusedWithinItsBounds)
{
    namespace j = testsupport::jpegs;
    const QString taken;
    const struct {
        const char* name;
        QByteArray bytes;
        const QString& asDocument;
        const QString& asRegistration;
    } crafted[] = {
        {"progressive, 20000 x 20000, one component", j::progressiveClaim(20000, 20000, 1), puTooLarge, puTooLarge},
        {"progressive, 20000 x 20000, three components", j::progressiveClaim(20000, 20000, 3), puTooLarge, puTooLarge},
        {"progressive, 20000 x 20000, four components", j::progressiveClaim(20000, 20000, 4), puTooLarge, puTooLarge},
        {"one scan per component, 20000 x 20000", j::oneScanPerComponent(20000, 20000, 3), puTooLarge, puTooLarge},
        {"1000 scans without data, 20000 x 20000", j::manyScans(20000, 20000, 1, 1000, false), puTooLarge, puTooLarge},
        {"1000 scans without data, 1000 x 1000", j::manyScans(1000, 1000, 1, 1000, false), puNotJpeg, puNotJpeg},
        {"1000 scans, 1000 x 1000", j::manyScans(1000, 1000, 3, 1000), puTooLarge, puTooLarge},
        {"refinements, 1000 x 1000", j::refinementScans(1000, 1000, 4, 60), taken, taken},
        {"refinements, 3968 x 3968", j::refinementScans(3968, 3968, 1, 60), puTooLarge, puTooLarge},
        {"1000 scans, 2304 x 2304", j::manyScans(2304, 2304, 3, 1000), puTooLarge, puTooLarge},
    };
    server::resetJpegCheckCounts();
    for (const auto& c : crafted) {
        const double start = cpuSecondsNow();
        const rpc::Record asDocument = upload(filegroups::fgPurchasePart, c.bytes);
        const rpc::Record asRegistration = uploadBeforeLogin(c.bytes);
        EXPECT_EQ(asDocument.boolean(u"Result"), c.asDocument.isEmpty()) << c.name;
        EXPECT_EQ(asDocument.text(u"Message"), c.asDocument) << c.name;
        EXPECT_EQ(asRegistration.boolean(u"Result"), c.asRegistration.isEmpty()) << c.name;
        EXPECT_EQ(asRegistration.text(u"Message"), c.asRegistration) << c.name;
        EXPECT_LT(cpuSecondsNow() - start, 2.0 * testsupport::timeScale()) << c.name;
    }
    EXPECT_EQ(server::jpegCheckCounts().checks, 2 * qint64(std::size(crafted)));
    EXPECT_LT(server::jpegCheckCounts().mostHeldByOne, 8 * 1024 * 1024);
    EXPECT_EQ(srv.count(u"Files"_s), 2);
    // The pictures the client makes are taken, progressive ones too.
    const rpc::Record plain = upload(filegroups::fgPurchasePart, j::baseline(1000, 1000, 3));
    const rpc::Record progressive = upload(filegroups::fgPurchasePart, j::manyScans(1000, 1000, 3, 10));
    EXPECT_TRUE(plain.boolean(u"Result")) << plain.text(u"Message").toStdString();
    EXPECT_TRUE(progressive.boolean(u"Result")) << progressive.text(u"Message").toStdString();
}

// Sixteen uploads at once before login, of a photograph in full colour resolution and of a file crafted to hold
// the most memory: the checks take their turns within one budget of the process (the photographs' decoders together
// would ask for about 75 MB), and every photograph is stored.
TEST_F(PictureUploadTest, ChecksAtTheSameMomentShareOneBudget)
{
    namespace j = testsupport::jpegs;
    const QByteArray files[] = {j::photo(4032, 3024, j::Sampling::S444, true), j::manyScans(2304, 2304, 3, 1000)};
    for (const QByteArray& bytes : files) {
        std::vector<testsupport::RaceCall> calls;
        for (int i = 0; i < 16; ++i)
            calls.push_back({srv.baseUrl(),
                             rpc::Request{rpc::Value(u"budget-%1-%2"_s.arg(&bytes - files).arg(i)), u"Upload"_s,
                                          testsupport::registration::uploadParams(srv.appKey(), u"营业执照图片"_s, bytes)},
                             u"/$System"_s, {}});
        srv.exec(u"DELETE FROM AddressLimits"_s);
        server::resetJpegCheckCounts();
        const std::vector<testsupport::RawResult> answers = testsupport::raceCalls(calls);
        for (const testsupport::RawResult& r : answers) {
            ASSERT_TRUE(r.reply && !r.reply->isError()) << testsupport::answerText(r).toStdString();
            const rpc::Record answer = r.reply->result.record();
            if (&bytes == &files[0])
                EXPECT_TRUE(answer.boolean(u"Result")) << answer.text(u"Message").toStdString();
            else
                EXPECT_EQ(answer.text(u"Message"), puTooLarge);
        }
        const server::JpegCheckCounts counts = server::jpegCheckCounts();
        EXPECT_EQ(counts.checks, 16);
        // Each check reads its header before it takes its part, with at most 64 KiB.
        EXPECT_LE(counts.mostHeldByAll, server::kJpegDecodeMemory + 16 * 64 * 1024);
        EXPECT_GT(counts.mostHeldByAll, counts.mostHeldByOne) << "the checks ran one after the other";
    }
    EXPECT_EQ(srv.count(u"Files"_s), 16);
}

// An upload before login takes its place among its address's when it begins. One refused for its bytes keeps it;
// one that stored nothing because the server could not store it gives it back; one stored keeps it.
TEST_F(PictureUploadTest, AnUploadBeforeLoginKeepsItsPlaceOnlyWhereItWasRefusedOrStored)
{
    const auto places = [&] { return srv.scalar(u"SELECT COALESCE(SUM(Calls), 0) FROM AddressLimits"_s).toInt(); };
    const rpc::Record refused = uploadBeforeLogin(QByteArray("<html>执照</html>"));
    EXPECT_EQ(refused.text(u"Message"), puNotJpeg);
    EXPECT_EQ(places(), 1);
    // The folder of uploads is in the way: the file cannot be stored.
    const QString uploads = srv.filesDir() + u"/uploads"_s;
    ASSERT_TRUE(QDir(uploads).removeRecursively());
    QFile blocker(uploads);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const rpc::Record failed = uploadBeforeLogin(testsupport::registration::sampleJpeg());
    EXPECT_FALSE(failed.boolean(u"Result"));
    EXPECT_EQ(places(), 1);
    EXPECT_EQ(srv.count(u"Files"_s), 0);
    ASSERT_TRUE(QFile::remove(uploads));
    ASSERT_TRUE(QDir().mkpath(uploads));
    const rpc::Record stored = uploadBeforeLogin(testsupport::registration::sampleJpeg());
    EXPECT_TRUE(stored.boolean(u"Result")) << stored.text(u"Message").toStdString();
    EXPECT_EQ(places(), 2);
}

TEST_F(PictureUploadTest, AFileSentInAConversationIsStoredWhateverItHolds)
{
    const rpc::Record r = upload(chat::kFgChatPicture, QByteArray("<html>报价单</html>"));
    EXPECT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    EXPECT_EQ(srv.count(u"Files"_s, u"FileID = ?"_s, {r.text(u"FileID")}), 1);
}

} // namespace
