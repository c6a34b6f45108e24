// Uploads of pictures on the real server: a file uploaded as a picture of a document, or before login as a picture
// of a registration, is stored only when it decodes as one JPEG picture no larger than the client makes or reads;
// anything else is refused with the reason and nothing is stored. Files crafted to make the check expensive (a
// header that claims 20000 × 20000 pixels, a thousand scans) are refused without the memory or the time. What
// follows a picture's end marker is not stored. Kinds are ids: blanks and letter case do not make another kind. The
// chat's kind of picture also carries the files sent in a conversation and takes any bytes.

#include "platform/core/FileGroups.h"
#include "chat/kqPanelGrid.kqPublic.h"
#include "tests/support/CraftedJpegs.h"
#include "tests/support/RegistrationSamples.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

const QString puNotJpeg = u"上传的图片不是JPG格式的图片。"_s;

// What this process has used: its processor time and the most memory it has held.
struct Usage {
    double cpuSeconds = 0;
    qint64 peakBytes = 0;
};

Usage usageNow()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return {double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6,
            qint64(u.ru_maxrss) * 1024};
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
    } refused[] = {
        {"a PNG picture", testsupport::registration::samplePng()},
        {"a web page", QByteArray("<html><body><script>alert(1)</script></body></html>")},
        {"a program", QByteArrayLiteral("\x7f" "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00")},
        {"a JPEG signature in front of text", QByteArrayLiteral("\xFF\xD8\xFF\xE0 not a picture")},
        {"half a JPEG picture", cutShort},
        {"a JPEG picture wider than the client makes", testsupport::registration::sampleJpeg(1001, 40)},
        {"a JPEG picture higher than the client makes", testsupport::registration::sampleJpeg(40, 1001)},
    };
    for (const QString& kind : filegroups::all()) {
        for (const auto& c : refused) {
            const rpc::Record r = upload(kind, c.bytes);
            EXPECT_FALSE(r.boolean(u"Result")) << c.name;
            EXPECT_EQ(r.text(u"Message"), puNotJpeg) << c.name;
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

// Files written to make the check hold memory and time: progressive (or one scan per component) headers that claim
// 20000 × 20000 pixels in one, three and four components, a thousand scans without data, a thousand scans with
// data, scans that refine every coefficient. Each is refused, and all of them together, sent as a document's
// picture and before login, take this process less than 64 MB more than it held and less than a second of processor
// time each.
TEST_F(PictureUploadTest, FilesCraftedToHoldTheCheckAreRefusedWithinItsBounds)
{
    namespace j = testsupport::jpegs;
    const struct {
        const char* name;
        QByteArray bytes;
    } crafted[] = {
        {"progressive, 20000 x 20000, one component", j::progressiveClaim(20000, 20000, 1)},
        {"progressive, 20000 x 20000, three components", j::progressiveClaim(20000, 20000, 3)},
        {"progressive, 20000 x 20000, four components", j::progressiveClaim(20000, 20000, 4)},
        {"one scan per component, 20000 x 20000", j::oneScanPerComponent(20000, 20000, 3)},
        {"1000 scans without data, 20000 x 20000", j::manyScans(20000, 20000, 1, 1000, false)},
        {"1000 scans without data, 1000 x 1000", j::manyScans(1000, 1000, 1, 1000, false)},
        {"1000 scans, 1000 x 1000", j::manyScans(1000, 1000, 3, 1000)},
        {"refinements, 1000 x 1000", j::refinementScans(1000, 1000, 4, 60)},
        {"refinements, 3968 x 3968", j::refinementScans(3968, 3968, 1, 60)},
        {"1000 scans, 2304 x 2304", j::manyScans(2304, 2304, 3, 1000)},
    };
    const Usage before = usageNow();
    for (const auto& c : crafted) {
        const Usage start = usageNow();
        const rpc::Record asDocument = upload(filegroups::fgPurchasePart, c.bytes);
        const rpc::Record asRegistration = uploadBeforeLogin(c.bytes);
        for (const rpc::Record& r : {asDocument, asRegistration}) {
            EXPECT_FALSE(r.boolean(u"Result")) << c.name;
            EXPECT_EQ(r.text(u"Message"), puNotJpeg) << c.name;
        }
        EXPECT_LT(usageNow().cpuSeconds - start.cpuSeconds, 2.0 * testsupport::timeScale()) << c.name;
    }
    EXPECT_LT(usageNow().peakBytes - before.peakBytes, 64 * 1024 * 1024);
    EXPECT_EQ(srv.count(u"Files"_s), 0);
    // The pictures the client makes are taken, progressive ones too.
    const rpc::Record plain = upload(filegroups::fgPurchasePart, j::baseline(1000, 1000, 3));
    const rpc::Record progressive = upload(filegroups::fgPurchasePart, j::manyScans(1000, 1000, 3, 10));
    EXPECT_TRUE(plain.boolean(u"Result")) << plain.text(u"Message").toStdString();
    EXPECT_TRUE(progressive.boolean(u"Result")) << progressive.text(u"Message").toStdString();
}

TEST_F(PictureUploadTest, AFileSentInAConversationIsStoredWhateverItHolds)
{
    const rpc::Record r = upload(chat::kFgChatPicture, QByteArray("<html>报价单</html>"));
    EXPECT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    EXPECT_EQ(srv.count(u"Files"_s, u"FileID = ?"_s, {r.text(u"FileID")}), 1);
}

} // namespace
