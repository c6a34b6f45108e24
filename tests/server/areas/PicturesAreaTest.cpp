// "GetImageList" on the real server: pairs registered from the company's own uploads, listed by document to the
// companies that may see them, remarks changed only by the owner.

#include "chat/kqPanelGrid.kqPublic.h"
#include "platform/core/FileGroups.h"
#include "platform/core/ParamText.h"
#include "server/Registry.h"
#include "server/Store.h"
#include "tests/support/RegistrationSamples.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// kDoc is the only document the link rule below lets any company share. kOtherDoc is never shared,
// so it lists nothing.
const QString kDoc = u"D0C00000-0000-4000-8000-000000000001"_s;
const QString kOtherDoc = u"D0C00000-0000-4000-8000-000000000002"_s;
const QString& kPlatformCorp = domain::codes::corpPlatform;

// Runs on the fixture's default database with a buyer and a seller account. The seller starts out
// unable to share anything.
class PicturesAreaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Purchase orders are shared by the buyer and the seller named in this test's table.
        srv.options().registerAreas = [this](server::Registry& r) {
            // For purchase-order files, a company may use kDoc only if it is the buyer, the
            // company in sharedWith, or the platform. The lambda captures this, so buyer and
            // sharedWith are read at each check, not when the rule is registered. That is why
            // setting buyer after start(), and changing sharedWith in the middle of a test, both
            // take effect.
            r.addFileLinkKind(filegroups::fgPurchaseOrder, [this](QSqlDatabase&, const QString& doc, const QString& corp) {
                return doc == kDoc && (corp == buyer.corpGuid || corp == sharedWith || corp == kPlatformCorp);
            });
        };
        ASSERT_TRUE(srv.start());
        buyer = srv.addAccount(u"3100000011"_s, u"keepr"_s, u"Pw-11"_s);
        seller = srv.addAccount(u"3100000012"_s, u"keepr"_s, u"Pw-12"_s);
        buyerKey = srv.login(buyer);
        sellerKey = srv.login(seller);
        ASSERT_FALSE(buyerKey.isEmpty());
        ASSERT_FALSE(sellerKey.isEmpty());
    }
    // A download counts only when the reply is not an error and Result is true. The tests use it
    // as the access check.
    bool downloads(const QString& key, const QString& fileId)
    {
        const rpc::Reply r = srv.call(u"/$System"_s, u"Download"_s, {{u"FileID"_s, fileId}, {u"SessionKey"_s, key}});
        return !r.isError() && r.result.record().boolean(u"Result");
    }

    // A JPEG picture `side` pixels wide.
    QString upload(const QString& key, const QString& title, const QString& content, int side)
    {
        // Uploads a square sample JPEG under the purchase-order kind. PostContent becomes the
        // picture's Remark, which shows up later in the gallery's large table. The returned FileID
        // is the one the pair registration takes.
        const rpc::Reply r = srv.call(u"/$System"_s, u"Upload"_s,
                                      {{u"KindID"_s, filegroups::fgPurchaseOrder},
                                       {u"Title"_s, title},
                                       {u"FileName"_s, u"X.jpg"_s},
                                       {u"PostContent"_s, content},
                                       {u"FileStream"_s, testsupport::registration::sampleJpeg(side, side)},
                                       {u"SessionKey"_s, key}});
        EXPECT_TRUE(r.result.record().boolean(u"Result"));
        return r.result.record().text(u"FileID");
    }

    // Any bytes under any kind; the answer.
    rpc::Record uploadAs(const QString& key, const QString& kind, const QByteArray& bytes)
    {
        // Unlike upload, this checks nothing, so a test can inspect a refusal's Result and
        // Message.
        return srv.call(u"/$System"_s, u"Upload"_s,
                        {{u"KindID"_s, kind}, {u"Title"_s, u"订单图片"_s}, {u"FileName"_s, u"X.jpg"_s},
                         {u"PostContent"_s, QString()}, {u"FileStream"_s, bytes}, {u"SessionKey"_s, key}})
            .result.record();
    }

    rpc::Record getData(const QString& key, const ParamText& p)
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, u"GetImageList"_s}, {u"Params"_s, p.text()}, {u"SessionKey"_s, key}});
        EXPECT_FALSE(r.isError());
        return r.result.record();
    }

    // DataAction 4 registers a large and small picture as one pair under a link number, for a
    // document and a file group. The group defaults to purchase orders.
    static ParamText pair(const QString& large, const QString& small, const QString& link, const QString& doc,
                          const QString& group = filegroups::fgPurchaseOrder)
    {
        ParamText p;
        p.add(u"LargeID"_s, large).add(u"SmallID"_s, small).add(u"LinkNum"_s, link).add(u"DocID"_s, doc)
            .add(u"FilGrpID"_s, group).add(u"DataAction"_s, 4).add(u"ResultDataset"_s, 0);
        return p;
    }

    // The links of a document, then its pairs (small table, large table), as the gallery asks for them.
    std::pair<rpc::Table, rpc::Table> gallery(const QString& key, const QString& doc)
    {
        // The gallery takes two calls. DataAction 1 lists the document's links, with the link
        // number in the first column of Dataset0. DataAction 2 then asks for their pairs as
        // DocEntry1..N with DocEntryCount; one link, for example, gives DocEntry1=link and
        // DocEntryCount=1. With no links the count is 0, and the answer still carries two tables.
        ParamText links;
        links.add(u"DataAction"_s, 1).add(u"DocID"_s, doc).add(u"DocID2"_s, QString()).add(u"DocID3"_s, QString())
            .add(u"FilGrpID"_s, filegroups::fgPurchaseOrder).add(u"FilGrpID2"_s, QString()).add(u"FilGrpID3"_s, QString())
            .add(u"ResultDataset"_s, 1);
        const rpc::Table d0 = getData(key, links).value(u"Dataset0").table();
        ParamText pairs;
        pairs.add(u"FilGrpID"_s, filegroups::fgPurchaseOrder).add(u"FilGrpID2"_s, QString()).add(u"FilGrpID3"_s, QString());
        for (int i = 0; i < d0.rows.size(); ++i)
            pairs.add(u"DocEntry"_s + QString::number(i + 1), d0.rows[i][0].toText());
        pairs.add(u"DocEntryCount"_s, qint64(d0.rows.size())).add(u"DataAction"_s, 2).add(u"ResultDataset"_s, 1);
        const rpc::Record r = getData(key, pairs);
        EXPECT_EQ(r.value(u"ResultCount").toInteger(), 2);
        return {r.value(u"Dataset0").table(), r.value(u"Dataset1").table()};
    }

    static QString cell(const rpc::Table& t, int row, const char16_t* field)
    {
        // Reads a cell by field name, so these checks do not depend on column order.
        return t.rows.at(row).at(t.fieldIndex(QStringView(field))).toText();
    }

    ServerFixture srv;
    ServerFixture::Account buyer, seller;
    QString buyerKey, sellerKey;
    QString sharedWith;  // the seller's company once the test lets it share the document
    // A fixed link number shared by most tests. A second pair under the same number is refused.
    const QString link = u"1111AAAA-0000-4000-8000-000000000001"_s;
};

}  // namespace

TEST_F(PicturesAreaTest, RegisteredPairIsListedWithItsUploadsNameRemarkAndOwner)
{
    // The remark uses character 11 for a line break. The large table answers it as "\n".
    const QString large = upload(buyerKey, u"左前大灯"_s, u"灯罩有裂纹\u000b请核对"_s, 300);
    const QString small = upload(buyerKey, u"左前大灯"_s, QString(), 100);
    EXPECT_TRUE(getData(buyerKey, pair(large, small, link, kDoc)).boolean(u"Result"));
    EXPECT_EQ(srv.count(u"ImagePairs"_s, u"LinkNum = ? AND CorpGUID = ?"_s, {link, buyer.corpGuid}), 1);

    const auto [smallT, largeT] = gallery(buyerKey, kDoc);
    ASSERT_EQ(smallT.rows.size(), 1);
    EXPECT_EQ(cell(smallT, 0, u"DocEntry"), small);
    EXPECT_EQ(cell(smallT, 0, u"LinkNum"), link);
    EXPECT_EQ(cell(smallT, 0, u"Name"), u"左前大灯"_s);
    // CorpKind 0 marks the document's customer, here the buyer's own pair.
    EXPECT_EQ(cell(smallT, 0, u"CorpKind"), u"0"_s);
    EXPECT_EQ(cell(smallT, 0, u"FilGrpID"), filegroups::fgPurchaseOrder);
    ASSERT_EQ(largeT.rows.size(), 1);
    EXPECT_EQ(cell(largeT, 0, u"DocEntry"), large);
    EXPECT_EQ(cell(largeT, 0, u"Remark"), u"灯罩有裂纹\n请核对"_s);
    // FileSize is the stored byte count of the large picture, the same 300 by 300 sample that was
    // uploaded.
    EXPECT_EQ(cell(largeT, 0, u"FileSize"), QString::number(testsupport::registration::sampleJpeg(300, 300).size()));
    EXPECT_EQ(cell(largeT, 0, u"CreManName"), u"keepr"_s);
    EXPECT_EQ(cell(largeT, 0, u"CorpID"), buyer.corpGuid);

    // Another document, and a document without pictures, list nothing; the count is answered all the same.
    EXPECT_TRUE(gallery(buyerKey, kOtherDoc).first.rows.isEmpty());
}

// Every refused case leaves ImagePairs empty. The valid pair is then accepted once: reusing its
// files, or its link number with fresh files, is refused.
TEST_F(PicturesAreaTest, RegistrationTakesOnlyTheCallersUnusedUploadsOnce)
{
    const QString large = upload(buyerKey, u"a"_s, QString(), 10);
    const QString small = upload(buyerKey, u"a"_s, QString(), 10);
    const QString foreign = upload(sellerKey, u"b"_s, QString(), 10);
    struct Case {
        const char* name;
        ParamText params;
    };
    const Case refused[] = {
        {"another company's file", pair(large, foreign, link, kDoc)},
        {"same file twice", pair(large, large, link, kDoc)},
        {"link not a GUID", pair(large, small, u"../x"_s, kDoc)},
        {"document not a GUID", pair(large, small, link, u"'; DROP TABLE ImagePairs; --"_s)},
        {"unknown group", pair(large, small, link, kDoc, u"0000"_s)},
        {"file that does not exist", pair(large, u"99999999-0000-4000-8000-000000000000"_s, link, kDoc)},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(getData(buyerKey, c.params).boolean(u"Result")) << c.name;
    EXPECT_EQ(srv.count(u"ImagePairs"_s), 0);

    EXPECT_TRUE(getData(buyerKey, pair(large, small, link, kDoc)).boolean(u"Result"));
    const QString again = u"1111AAAA-0000-4000-8000-000000000002"_s;
    // A new link number, but files that an existing pair already uses.
    EXPECT_FALSE(getData(buyerKey, pair(large, small, again, kDoc)).boolean(u"Result")) << "files already used";
    const QString l2 = upload(buyerKey, u"c"_s, QString(), 10), s2 = upload(buyerKey, u"c"_s, QString(), 10);
    // Fresh files, but a link number that is already taken.
    EXPECT_FALSE(getData(buyerKey, pair(l2, s2, link, kDoc)).boolean(u"Result")) << "link number taken";
    EXPECT_EQ(srv.count(u"ImagePairs"_s), 1);
}

// A file becomes a picture of a document only when its bytes are such a picture, whatever kind it was uploaded
// under: a web page or a program sent as a conversation's file or under any other text, a picture with a web page
// behind it, a picture larger than the client makes are refused as the pair's large or small picture (the last as too
// large, not as no picture), and none of them reaches the companies that share the document. A real picture sent
// under another kind is taken.
TEST_F(PicturesAreaTest, AFileBecomesADocumentPictureOnlyWhenItsBytesAreOne)
{
    const QString notJpeg = u"上传的图片不是JPG格式的图片。"_s;
    const QString tooLarge = u"上传的图片过大或过于复杂，请缩小图片后重新上传。"_s;
    // The seller shares the document here, so the download checks below show that refused files
    // stay out of its reach.
    sharedWith = seller.corpGuid;
    const QByteArray picture = testsupport::registration::sampleJpeg(300, 300);
    const QByteArray page("<html><body><script>alert(document.cookie)</script></body></html>");
    // The header bytes of a program. sizeof elf - 1 drops the string's terminating zero.
    static const char elf[] = "\x7f" "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00";
    const struct {
        const char* name;
        QString kind;
        QByteArray bytes;
        const QString& refusal;
    } refused[] = {
        {"a web page sent in a conversation", chat::kFgChatPicture, page, notJpeg},
        {"a program under any text", u"说明书"_s, QByteArray(elf, sizeof elf - 1), notJpeg},
        {"a picture with a web page behind it", chat::kFgChatPicture, picture + page, notJpeg},
        {"a picture larger than the client makes", chat::kFgChatPicture,
         testsupport::registration::sampleJpeg(1200, 1200), tooLarge},
    };
    // The upload itself succeeds under these kinds. Each file is then tried as the large picture,
    // with a 100 px thumbnail, and as the small one, with a 1000 px large picture. Both attempts
    // must be refused with that case's message.
    for (const auto& c : refused) {
        const rpc::Record file = uploadAs(buyerKey, c.kind, c.bytes);
        ASSERT_TRUE(file.boolean(u"Result")) << c.name;
        const QString stored = file.text(u"FileID");
        const QString thumb = upload(buyerKey, u"a"_s, QString(), 100);
        const QString big = upload(buyerKey, u"a"_s, QString(), 1000);
        // A fresh link number for each attempt, so a taken link number can never be the reason for
        // the refusal.
        for (const ParamText& p : {pair(stored, thumb, server::newGuid(), kDoc), pair(big, stored, server::newGuid(), kDoc)}) {
            const rpc::Record r = getData(buyerKey, p);
            EXPECT_FALSE(r.boolean(u"Result")) << c.name;
            EXPECT_EQ(r.text(u"Message"), c.refusal) << c.name;
        }
        EXPECT_FALSE(downloads(sellerKey, stored)) << c.name;
    }
    // Neither a pair nor a file link is left behind by any refusal.
    EXPECT_EQ(srv.count(u"ImagePairs"_s), 0);
    EXPECT_EQ(srv.count(u"FileLinks"_s), 0);

    // Sent under the group's id in lower case or with a blank before it, such a file is not stored at all.
    for (const QString& kind : QStringList{filegroups::fgPurchaseOrder.toLower(), u" "_s + filegroups::fgPurchaseOrder}) {
        const rpc::Record r = uploadAs(buyerKey, kind, page);
        EXPECT_FALSE(r.boolean(u"Result"));
        EXPECT_EQ(r.text(u"Message"), notJpeg);
    }

    const rpc::Record real = uploadAs(buyerKey, chat::kFgChatPicture, picture);
    ASSERT_TRUE(real.boolean(u"Result"));
    const QString thumb = upload(buyerKey, u"a"_s, QString(), 100);
    // A real JPEG uploaded under the chat kind becomes the large picture of a pair. The sharing
    // seller can then download it.
    const rpc::Record taken = getData(buyerKey, pair(real.text(u"FileID"), thumb, link, kDoc));
    EXPECT_TRUE(taken.boolean(u"Result")) << taken.text(u"Message").toStdString();
    EXPECT_TRUE(downloads(sellerKey, real.text(u"FileID")));
}

TEST_F(PicturesAreaTest, OtherCompaniesSeeAndChangeNothingWithoutAPartInTheDocument)
{
    const QString large = upload(buyerKey, u"a"_s, u"原备注"_s, 10);
    const QString small = upload(buyerKey, u"a"_s, QString(), 10);
    ASSERT_TRUE(getData(buyerKey, pair(large, small, link, kDoc)).boolean(u"Result"));

    // Without a share, the seller's gallery is empty. So is asking for the link directly through
    // DataAction 7.
    EXPECT_TRUE(gallery(sellerKey, kDoc).first.rows.isEmpty());
    ParamText direct;  // asking for the link directly does not help either
    direct.add(u"DocEntry1"_s, link).add(u"DocEntryCount"_s, 1).add(u"DataAction"_s, 7).add(u"ResultDataset"_s, 1);
    EXPECT_TRUE(getData(sellerKey, direct).value(u"Dataset0").table().rows.isEmpty());

    ParamText remark;
    remark.add(u"DataAction"_s, 3).add(u"DocEntry"_s, large).add(u"Remark"_s, u"改掉"_s).add(u"ResultDataset"_s, 0);
    // DataAction 3 changes a picture's remark. Only the owning company may do it, so the stored
    // remark stays as uploaded.
    EXPECT_FALSE(getData(sellerKey, remark).boolean(u"Result"));
    EXPECT_EQ(srv.scalar(u"SELECT Remark FROM ImagePairs WHERE LinkNum = ?"_s, {link}).toString(), u"原备注"_s);

    // The owner changes it; line breaks sent as character 11 are stored as line breaks.
    remark.setValue(u"Remark"_s, u"  第一行\u000b第二行  "_s);
    EXPECT_TRUE(getData(buyerKey, remark).boolean(u"Result"));
    EXPECT_EQ(srv.scalar(u"SELECT Remark FROM ImagePairs WHERE LinkNum = ?"_s, {link}).toString(), u"第一行\n第二行"_s);

    EXPECT_TRUE(downloads(buyerKey, small));
    EXPECT_FALSE(downloads(sellerKey, small));
}

TEST_F(PicturesAreaTest, ACompanySharingTheDocumentSeesAndDownloadsItsPicturesSortedByParty)
{
    // The buyer's purchase order: the buyer is its customer, the seller that shares it its supplier, the
    // platform's own company the platform.
    sharedWith = seller.corpGuid;
    // The OPOR row makes the buyer the order's company. The Corps row, given kPlatformCorp and
    // that account number, is what the account added next under the same number is expected to
    // join, so its pair falls under the platform part of the link rule.
    srv.exec(u"INSERT INTO OPOR (DocEntry, CorpGUID, DocNum) VALUES (?, ?, 'PO000001')"_s, {kDoc, buyer.corpGuid});
    srv.exec(u"INSERT INTO Corps (CorpGUID, CorpAccount, CorpName, CorpShortName, Enabled, Credate) "
             u"VALUES (?, '3100000000', '平台', '平台', 1, '2026-12-01T00:00:00.000')"_s,
             {kPlatformCorp});
    const QString platformKey = srv.login(srv.addAccount(u"3100000000"_s, u"keepr"_s, u"Pw-10"_s));
    const QString pl = upload(platformKey, u"平台"_s, QString(), 10), ps = upload(platformKey, u"平台"_s, QString(), 10);
    const QString bl = upload(buyerKey, u"买方"_s, QString(), 10), bs = upload(buyerKey, u"买方"_s, QString(), 10);
    const QString sl = upload(sellerKey, u"卖方"_s, QString(), 10), ss = upload(sellerKey, u"卖方"_s, QString(), 10);
    ASSERT_TRUE(getData(buyerKey, pair(bl, bs, link, kDoc)).boolean(u"Result"));
    ASSERT_TRUE(getData(sellerKey, pair(sl, ss, u"1111AAAA-0000-4000-8000-000000000009"_s, kDoc)).boolean(u"Result"));

    // A company that does not share the document can attach nothing to it, and sees and downloads nothing.
    auto outsider = srv.addAccount(u"3100000013"_s, u"keepr"_s, u"Pw-13"_s);
    const QString outsiderKey = srv.login(outsider);
    const QString ol = upload(outsiderKey, u"x"_s, QString(), 10), os = upload(outsiderKey, u"x"_s, QString(), 10);
    // The outsider's registration is refused, and no FileLinks row for its file remains.
    EXPECT_FALSE(getData(outsiderKey, pair(ol, os, u"1111AAAA-0000-4000-8000-00000000000A"_s, kDoc)).boolean(u"Result"));
    EXPECT_EQ(srv.count(u"FileLinks"_s, u"FileID = ?"_s, {ol}), 0) << "nothing half-registered";
    EXPECT_TRUE(gallery(outsiderKey, kDoc).first.rows.isEmpty());
    EXPECT_FALSE(downloads(outsiderKey, bs));

    ASSERT_TRUE(getData(platformKey, pair(pl, ps, u"1111AAAA-0000-4000-8000-00000000000B"_s, kDoc)).boolean(u"Result"));

    // Both sharing companies see the same three pairs, sorted by party: the buyer's (CorpKind 0),
    // then the seller's (1), then the platform's (2).
    for (const QString& key : {buyerKey, sellerKey}) {
        const rpc::Table small = gallery(key, kDoc).first;
        ASSERT_EQ(small.rows.size(), 3);
        EXPECT_EQ(cell(small, 0, u"Name"), u"买方"_s);
        EXPECT_EQ(cell(small, 0, u"CorpKind"), u"0"_s);
        EXPECT_EQ(cell(small, 1, u"Name"), u"卖方"_s);
        EXPECT_EQ(cell(small, 1, u"CorpKind"), u"1"_s);
        EXPECT_EQ(cell(small, 2, u"Name"), u"平台"_s);
        EXPECT_EQ(cell(small, 2, u"CorpKind"), u"2"_s);
    }
    EXPECT_TRUE(downloads(sellerKey, bs));
    EXPECT_TRUE(downloads(sellerKey, bl));
    EXPECT_TRUE(downloads(buyerKey, ss));

    // Once the seller no longer shares the document, it sees and downloads none of the buyer's pictures.
    sharedWith.clear();
    EXPECT_EQ(gallery(sellerKey, kDoc).first.rows.size(), 1) << "its own only";
    EXPECT_FALSE(downloads(sellerKey, bs));
}

TEST_F(PicturesAreaTest, APurchaseLinesGalleryListsTheVehiclePicturesOfTheEnquiryItWasBoughtFrom)
{
    const QString enquiry = u"E0000000-0000-4000-8000-000000000001"_s;
    const QString enquiryLine = u"E0000000-0000-4000-8000-000000000002"_s;
    const QString purchaseLine = u"F0000000-0000-4000-8000-000000000003"_s;
    // The OIPD row ties the enquiry line to the enquiry through InquiryID. The vehicle pair is
    // registered on the enquiry itself, under the car-model group.
    srv.exec(u"INSERT INTO OIDD (DocEntry, CorpGUID, DocNum) VALUES (?, ?, 'XJ000001')"_s, {enquiry, buyer.corpGuid});
    srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, PartName) VALUES (?, ?, ?, '大灯')"_s,
             {enquiryLine, buyer.corpGuid, enquiry});
    const QString vehicleLink = u"1111AAAA-0000-4000-8000-00000000000C"_s;
    const QString vl = upload(buyerKey, u"车头"_s, QString(), 10), vs = upload(buyerKey, u"车头"_s, QString(), 10);
    ASSERT_TRUE(getData(buyerKey, pair(vl, vs, vehicleLink, enquiry, filegroups::fgCarModel)).boolean(u"Result"));

    auto links = [&](const QString& key, const QString& line) {
        ParamText p;
        // The purchase line goes in as DocID under the purchase-part group. The enquiry line it
        // was bought from goes in as DocID2 under the enquiry-part group. The vehicle links come
        // back in Dataset1.
        p.add(u"DataAction"_s, 1).add(u"DocID"_s, purchaseLine).add(u"DocID2"_s, line).add(u"DocID3"_s, QString())
            .add(u"FilGrpID"_s, filegroups::fgPurchasePart).add(u"FilGrpID2"_s, filegroups::fgEnquiryPart)
            .add(u"FilGrpID3"_s, QString()).add(u"ResultDataset"_s, 1);
        return getData(key, p).value(u"Dataset1").table();
    };
    const rpc::Table vehicle = links(buyerKey, enquiryLine);
    ASSERT_EQ(vehicle.rows.size(), 1);
    EXPECT_EQ(vehicle.rows[0][0].toText(), vehicleLink);

    ParamText pairs;
    // Asking for the vehicle link directly with DataAction 7 answers its pair in Dataset0.
    pairs.add(u"DocEntry1"_s, vehicleLink).add(u"DocEntryCount"_s, 1).add(u"DataAction"_s, 7).add(u"ResultDataset"_s, 1);
    const rpc::Table small = getData(buyerKey, pairs).value(u"Dataset0").table();
    ASSERT_EQ(small.rows.size(), 1);
    EXPECT_EQ(cell(small, 0, u"Name"), u"车头"_s);
    EXPECT_EQ(cell(small, 0, u"CorpKind"), u"0"_s) << "the enquiring company is the enquiry's customer";

    // Another company naming the same enquiry line sees none of the buyer's vehicle pictures; an unknown line
    // lists none.
    EXPECT_TRUE(links(sellerKey, enquiryLine).rows.isEmpty());
    EXPECT_TRUE(links(buyerKey, u"E0000000-0000-4000-8000-0000000000FF"_s).rows.isEmpty());
}
