// Who gets a file through Download: the uploading company, and companies that share a document the file is linked
// to (asked again at every download); and the caller's address as the functions see it.

#include "tests/server/ServerPaths.h"
#include "server/FileAccess.h"
#include "server/ReplyTables.h"
#include "server/Store.h"
#include "tests/support/RegistrationSamples.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// The same kind is used both to upload the file and as the link kind registered below, so the link
// check applies to this file.
const QString kKind = u"07FA3EE5-7170-4D1C-A531-D5F5F9DC2778"_s; // the pictures of an enquiry line
// Owned by owner and shared with supplier in SetUp.
const QString kSharedDoc = u"E0000000-0000-4000-8000-000000000001"_s;
// Owned by stranger and shared with nobody in SetUp, so owner cannot link files to it.
const QString kForeignDoc = u"E0000000-0000-4000-8000-000000000002"_s;

// Documents owned by one company and shared with another, and a business that links a file to one of them.
void registerSharedDocs(server::Registry& r)
{
    const auto G = FieldType::Guid;
    r.addTable({u"TSHR"_s, {{u"DocEntry"_s, G, 36}, {u"CorpGUID"_s, G, 36}, {u"SharedWith"_s, G, 36}},
                u"DocEntry"_s, u"CorpGUID"_s, {}});
    // A company sees a document when it owns it or when the document is shared with it. This query
    // is what decides both linking and, per the download test, every later download.
    r.addFileLinkKind(kKind, [](QSqlDatabase& db, const QString& doc, const QString& corp) {
        return server::exec(db, u"SELECT 1 FROM TSHR WHERE DocEntry = ? AND (CorpGUID = ? OR SharedWith = ?)"_s,
                            {doc, corp, corp})
            .next();
    });
    // linkFile returns an empty string on success and the refusal message otherwise. commit is
    // reached only after an empty result.
    r.addBusiness(u"TestLinkFile"_s, 1, [](server::CallContext& c) {
        server::WriteTransaction tx(c.db);
        const QString why = server::linkFile(c.db, c.registry, c.session, c.params.value(u"FileID"), kKind,
                                             c.params.value(u"DocID"));
        if (!why.isEmpty())
            return server::failReply(why);
        tx.commit();
        return server::okReply();
    });
    // Registered as PreLogin, so it can be called without a session. It echoes the address the
    // server gives to functions.
    r.addFunction(kSystem, u"TestWhoAmI"_s, [](server::FunctionContext& c) {
        rpc::Record rec;
        rec.set(u"Result"_s, true);
        rec.set(u"Address"_s, c.clientAddress);
        return rpc::Value(rec);
    }, server::Access::PreLogin);
}

class FileAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        srv.options().registerAreas = registerSharedDocs;
        ASSERT_TRUE(srv.start());
        // Three companies with distinct codes: owner uploads the file, supplier shares kSharedDoc
        // with owner, and stranger owns kForeignDoc.
        owner = srv.addAccount(u"3100000001"_s, u"keepr"_s, u"Pw-1a"_s);
        supplier = srv.addAccount(u"3100000002"_s, u"keepr"_s, u"Pw-2a"_s);
        stranger = srv.addAccount(u"3100000003"_s, u"keepr"_s, u"Pw-3a"_s);
        ownerKey = srv.login(owner);
        supplierKey = srv.login(supplier);
        strangerKey = srv.login(stranger);
        srv.exec(u"INSERT INTO TSHR (DocEntry, CorpGUID, SharedWith) VALUES (?, ?, ?)"_s,
                 {kSharedDoc, owner.corpGuid, supplier.corpGuid});
        srv.exec(u"INSERT INTO TSHR (DocEntry, CorpGUID, SharedWith) VALUES (?, ?, NULL)"_s,
                 {kForeignDoc, stranger.corpGuid});
        // The file is uploaded after the documents exist, with owner's session, so owner's company
        // is the uploader in every test.
        fileId = upload(ownerKey);
        ASSERT_FALSE(fileId.isEmpty());
    }

    rpc::Record system(const QString& method, rpc::Record params, const QString& key)
    {
        // An empty key sends no SessionKey at all, which is how the anonymous upload and
        // TestWhoAmI are called.
        if (!key.isEmpty())
            params.set(u"SessionKey"_s, key);
        const rpc::Reply r = srv.call(kSystem, method, params);
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }

    QString upload(const QString& key)
    {
        rpc::Record p{{u"KindID"_s, kKind}, {u"Title"_s, u"配件图片"}, {u"FileName"_s, u"pad.jpg"},
                      {u"PostContent"_s, u""}, {u"FileStream"_s, testsupport::registration::sampleJpeg()}};
        // Without a session the upload names the application key and code instead, which is the
        // before-login path.
        if (key.isEmpty()) {
            p.set(u"appkey"_s, srv.appKey());
            p.set(u"code"_s, u"KH"_s);
        }
        return system(u"Upload"_s, p, key).text(u"FileID");
    }

    // True when the file came back; a refusal must look exactly like a file that does not exist.
    bool download(const QString& key, const QString& id)
    {
        const rpc::Record r = system(u"Download"_s, {{u"FileID"_s, id}}, key);
        if (r.boolean(u"Result"))
            return r.value(u"FileStream").bytes() == testsupport::registration::sampleJpeg();
        EXPECT_EQ(r.text(u"Message"), u"文件不存在。");
        EXPECT_FALSE(r.contains(u"FileStream"));
        return false;
    }

    // The reply's record is returned without an error check, so the cases below can read refusals
    // from Result and Message.
    rpc::Record link(const QString& key, const QString& file, const QString& doc)
    {
        const rpc::Reply r = srv.call(kBusiness, u"GetData"_s,
                                      {{u"BusinessName"_s, u"TestLinkFile"_s},
                                       {u"Params"_s, QString(u"DataAction=1\r\nFileID="_s + file + u"\r\nDocID="_s + doc)},
                                       {u"SessionKey"_s, key}});
        return r.result.record();
    }

    ServerFixture srv;
    ServerFixture::Account owner, supplier, stranger;
    QString ownerKey, supplierKey, strangerKey, fileId;
};

} // namespace

TEST_F(FileAccessTest, FileIsServedToItsCompanyAndToCompaniesSharingItsDocument)
{
    EXPECT_TRUE(download(ownerKey, fileId));
    // Before any link, only the uploading company gets the file.
    EXPECT_FALSE(download(supplierKey, fileId));

    ASSERT_TRUE(link(ownerKey, fileId, kSharedDoc).boolean(u"Result"));
    ASSERT_TRUE(link(ownerKey, fileId, kSharedDoc).boolean(u"Result")); // linking again changes nothing
    EXPECT_EQ(srv.count(u"FileLinks"_s), 1);
    EXPECT_TRUE(download(supplierKey, fileId));
    // Stranger neither owns nor shares kSharedDoc, so the link gives it nothing.
    EXPECT_FALSE(download(strangerKey, fileId));

    // Sharing is asked again at each download: a document no longer shared no longer hands out its files.
    srv.exec(u"UPDATE TSHR SET SharedWith = NULL WHERE DocEntry = ?"_s, {kSharedDoc});
    EXPECT_FALSE(download(supplierKey, fileId));
    // Owner still gets the file as the uploader, whatever the sharing.
    EXPECT_TRUE(download(ownerKey, fileId));
}

TEST_F(FileAccessTest, OnlyTheUploaderLinksAFileAndOnlyToADocumentItSees)
{
    struct Case {
        const char* name;
        QString key;
        QString doc;
        QString message;
    };
    const Case cases[] = {
        // Linking somebody else's file to one's own document would hand it out.
        {"file_of_another_company", supplierKey, kSharedDoc, u"文件不存在。"_s},
        {"document_the_uploader_does_not_see", ownerKey, kForeignDoc, u"文件所属单据不正确。"_s},
        {"no_document", ownerKey, QString(), u"文件所属单据不正确。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rpc::Record r = link(c.key, fileId, c.doc);
        EXPECT_FALSE(r.boolean(u"Result"));
        EXPECT_EQ(r.text(u"Message"), c.message);
    }
    // None of the refused attempts left a row in FileLinks, and the stranger still gets nothing.
    EXPECT_EQ(srv.count(u"FileLinks"_s), 0);
    EXPECT_FALSE(download(strangerKey, fileId));
}

TEST_F(FileAccessTest, FileUploadedBeforeLoginIsServedToNobody)
{
    namespace reg = testsupport::registration;
    const QString anonymous =
        system(u"Upload"_s, reg::uploadParams(srv.appKey(), u"营业执照图片"_s, reg::sampleJpeg()), QString()).text(u"FileID");
    ASSERT_FALSE(anonymous.isEmpty());
    // Even owner's company, which holds the documents, is refused a file that was uploaded without
    // a session.
    for (const QString& key : {ownerKey, supplierKey, strangerKey})
        EXPECT_FALSE(download(key, anonymous));
}

TEST_F(FileAccessTest, FunctionsAreToldTheCallersAddress)
{
    const rpc::Record r = system(u"TestWhoAmI"_s, {}, QString());
    // The fixture's host is the address the test client connects from, so the function must report
    // that address.
    EXPECT_EQ(r.text(u"Address"), srv.host());
}
