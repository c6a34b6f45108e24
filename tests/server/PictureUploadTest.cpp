// Uploads of pictures on the real server: a file uploaded as a picture of a document is stored only when it
// decodes as the JPEG picture the client makes of every picture; anything else is refused with the reason and
// nothing is stored. The chat's kind of picture also carries the files sent in a conversation and takes any bytes.

#include "platform/core/FileGroups.h"
#include "chat/kqPanelGrid.kqPublic.h"
#include "tests/support/RegistrationSamples.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

const QString puNotJpeg = u"上传的图片不是JPG格式的图片。"_s;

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
    };
    for (const QString& kind : filegroups::all()) {
        for (const auto& c : refused) {
            const rpc::Record r = upload(kind, c.bytes);
            EXPECT_FALSE(r.boolean(u"Result")) << c.name;
            EXPECT_EQ(r.text(u"Message"), puNotJpeg) << c.name;
            EXPECT_FALSE(r.contains(u"FileID")) << c.name;
        }
        const rpc::Record stored = upload(kind, testsupport::registration::sampleJpeg());
        EXPECT_TRUE(stored.boolean(u"Result")) << stored.text(u"Message").toStdString();
        EXPECT_EQ(srv.count(u"Files"_s, u"FileID = ? AND KindID = ?"_s, {stored.text(u"FileID"), kind}), 1);
    }
    EXPECT_EQ(srv.count(u"Files"_s), int(filegroups::all().size()));
}

TEST_F(PictureUploadTest, AFileSentInAConversationIsStoredWhateverItHolds)
{
    const rpc::Record r = upload(chat::kFgChatPicture, QByteArray("<html>报价单</html>"));
    EXPECT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    EXPECT_EQ(srv.count(u"Files"_s, u"FileID = ?"_s, {r.text(u"FileID")}), 1);
}

} // namespace
