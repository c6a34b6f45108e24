// "GetCopyInquiryDoc" on the real server with the demo enquiry that has vehicle and line pictures: the links and
// pictures of the source as the wizard asks for them (quoted and bare ids), the copy onto a new enquiry and its
// lines (new files, the source untouched, a resent request copying nothing twice), and the forged or foreign
// requests that store nothing at all.

#include "EnquiryLookupsSupport.h"

#include "platform/core/FileGroups.h"

#include <QDir>
#include <QFile>

#include <array>

using namespace Qt::StringLiterals;
using namespace lookupstest;

namespace {

// The wizard's copy, written in SetUp as a new unsubmitted workshop enquiry with two live lines.
// These are the targets of the copy requests.
const QString kCopy = u"E1A70000-0000-4000-8000-0000000000C1"_s;
const QString kCopyLine1 = u"E1A70001-0000-4000-8000-0000000000C1"_s;
const QString kCopyLine2 = u"E1A70001-0000-4000-8000-0000000000C2"_s;
const QString kBusiness = u"GetCopyInquiryDoc"_s;

// Builds an id from a prefix and n padded to 12 digits, e.g. fixedId("F1C70003", 3) gives
// "F1C70003-0000-4000-8000-000000000003".
QString fixedId(const char* kind, int n)
{
    return u"%1-0000-4000-8000-%2"_s.arg(QString::fromLatin1(kind)).arg(n, 12, 10, QChar(u'0'));
}
// The demo pictures: 1 and 2 of the vehicle, 3 of the first line, 4 of the second.
QString largeOf(int n) { return fixedId("F1C70001", n); }
// The three helpers share n, so one n names a single demo picture's large file, small file and
// link row.
QString smallOf(int n) { return fixedId("F1C70002", n); }
QString linkOf(int n) { return fixedId("F1C70003", n); }

// Adds the copy enquiry to LookupsFixture's demo data.
class CopyPicturesAreaTest : public LookupsFixture {
protected:
    void SetUp() override
    {
        LookupsFixture::SetUp();
        // If the base setup failed fatally, nothing more is inserted.
        if (HasFatalFailure())
            return;
        // The copy the wizard saved: a new enquiry of the workshop with two lines.
        srv.exec(u"INSERT INTO OIDD (DocEntry, CorpGUID, Status, InqStats, KQOwnID) VALUES (?, ?, ?, ?, ?)"_s,
                 {kCopy, kWorkshopGuid, server::enquiry::codes::recNew, server::enquiry::codes::pstNotSubmitted, kVehicle1});
        for (const QString& line : {kCopyLine1, kCopyLine2})
            srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, Status) VALUES (?, ?, ?, ?)"_s,
                     {line, kWorkshopGuid, kCopy, server::enquiry::codes::recLive});
    }

    // The FileID column of Dataset0 in row order. Order matters, because the tests compare whole
    // lists.
    QStringList linksOf(const rpc::Record& r)
    {
        QStringList out;
        const rpc::Table t = dataset(r, 0);
        for (int i = 0; i < t.rows.size(); ++i)
            out << cell(t, i, u"FileID");
        return out;
    }

    // Reads an uploaded file's bytes. A missing file gives an empty array, so two missing files
    // would compare equal; the copy test therefore also checks that the bytes are not empty.
    QByteArray stored(const QString& fileId)
    {
        QFile f(srv.filesDir() + u"/uploads/"_s + fileId);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Counts pairs on every target that any copy case names, so 0 means no case stored anything.
    int copiesStored()
    {
        return srv.count(u"ImagePairs"_s, u"DocID IN (?, ?, ?, ?)"_s, {kCopy, kCopyLine1, kCopyLine2, kOtherEnquiry});
    }

    // The items are numbered from 0 as DocID, SmallID and LargeID. count overrides ItemCount: one
    // item with count 2 makes the server look for DocID1 and refuse.
    rpc::Record copy(const QList<std::array<QString, 3>>& items, const QString& group, const QString& sessionKey = {},
                     int count = -1)
    {
        QStringList lines;
        for (int k = 0; k < items.size(); ++k)
            lines << u"DocID%1=%2"_s.arg(k).arg(items[k][0]) << u"SmallID%1=%2"_s.arg(k).arg(items[k][1])
                  << u"LargeID%1=%2"_s.arg(k).arg(items[k][2]);
        lines << u"DataAction=4"_s << u"ItemCount="_s + QString::number(count < 0 ? items.size() : count)
              << u"FilGrpID="_s + group;
        return update(kBusiness, lines, sessionKey);
    }
};

}  // namespace

TEST_P(CopyPicturesAreaTest, SourceLinksAndPicturesAnsweredForQuotedAndBareIds)
{
    const QStringList vehicleLinks{linkOf(1), linkOf(2)};
    // The same links must come back whether the source id is bare or wrapped in single quotes.
    for (const QString& doc : QStringList{kSent, u"'"_s + kSent + u"'"_s})
        EXPECT_EQ(linksOf(getData(kBusiness, {u"DataAction=1"_s, u"DocID="_s + doc, u"FilGrpID="_s + filegroups::fgCarModel,
                                              u"ResultDataset=1"_s})),
                  vehicleLinks)
            << doc.toStdString();
    // Another company asking for the source gets an empty list, not a refusal.
    EXPECT_TRUE(linksOf(getData(kBusiness, {u"DataAction=1"_s, u"DocID="_s + kSent, u"FilGrpID="_s + filegroups::fgCarModel,
                                            u"ResultDataset=1"_s},
                                otherKey))
                    .isEmpty())
        << "another company's enquiry";

    // The vehicle pictures, as the wizard asks: the source quoted, the links numbered from 1, one link of a line
    // picture slipped in (left out: it is not a vehicle picture of the source).
    const rpc::Record r = getData(kBusiness, {u"FilGrpID="_s + filegroups::fgCarModel, u"DocID='"_s + kSent + u"'"_s,
                                              u"DocEntry1="_s + linkOf(1), u"DocEntry2="_s + linkOf(2),
                                              u"DocEntry3="_s + linkOf(3), u"DocEntryCount=3"_s, u"DataAction=2"_s,
                                              u"ResultDataset=1"_s});
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    const rpc::Table small = dataset(r, 0), large = dataset(r, 1);
    ASSERT_EQ(small.rows.size(), 2);
    // In the small-picture rows DocEntry and FileID are both the small file. The large rows carry
    // the large file plus its remark, company, creator and size.
    EXPECT_EQ(cell(small, 0, u"DocEntry"), smallOf(1));
    EXPECT_EQ(cell(small, 0, u"FileID"), smallOf(1));
    EXPECT_EQ(cell(small, 0, u"LinkNum"), linkOf(1));
    EXPECT_EQ(cell(small, 0, u"DocID"), kSent);
    EXPECT_EQ(cell(small, 0, u"Name"), u"车头正面"_s);
    EXPECT_EQ(cell(small, 0, u"CorpKind"), u"0"_s);
    ASSERT_EQ(large.rows.size(), 2);
    EXPECT_EQ(cell(large, 0, u"LinkNum"), linkOf(1));
    EXPECT_EQ(cell(large, 0, u"FileID"), largeOf(1));
    EXPECT_EQ(cell(large, 0, u"DocEntry"), largeOf(1));
    EXPECT_EQ(cell(large, 0, u"name"), u"车头正面"_s);
    EXPECT_EQ(cell(large, 0, u"Remark"), u"前保险杠左侧有刮痕"_s);
    EXPECT_EQ(cell(large, 0, u"CorpID"), kWorkshopGuid);
    EXPECT_EQ(cell(large, 0, u"CreManName").isEmpty(), false);
    // FileSize matches the bytes actually stored for that file.
    EXPECT_EQ(cell(large, 0, u"FileSize").toLongLong(), stored(largeOf(1)).size());
    EXPECT_GE(large.fieldIndex(u"Credate"), 0);

    // The lines' links, the last tile first, and their pictures.
    const QString lines = u"'%1','%2'"_s.arg(kSentLine2, kSentLine1);
    const QStringList lineLinks = linksOf(getData(kBusiness, {u"DataAction=3"_s, u"DocID="_s + lines,
                                                              u"FilGrpID="_s + filegroups::fgEnquiryPart, u"ResultDataset=1"_s}));
    // The links still come back as link 3 and then link 4, whatever order the lines were given in.
    ASSERT_EQ(lineLinks, (QStringList{linkOf(3), linkOf(4)}));
    const rpc::Record lr = getData(kBusiness, {u"FilGrpID="_s + filegroups::fgEnquiryPart, u"DocEntry1="_s + lineLinks[0],
                                               u"DocEntry2="_s + lineLinks[1], u"DocID="_s + lines, u"DocEntryCount=2"_s,
                                               u"DataAction=2"_s, u"ResultDataset=1"_s});
    EXPECT_EQ(lr.value(u"ResultCount").toInteger(), 2);
    ASSERT_EQ(dataset(lr, 0).rows.size(), 2);
    // The picture rows come back in line order, first line first.
    EXPECT_EQ(cell(dataset(lr, 0), 0, u"DocID"), kSentLine1);
    EXPECT_EQ(cell(dataset(lr, 0), 1, u"DocID"), kSentLine2);

    // An unknown group, an id list broken out of its quotes, and a path in place of a link id are
    // each refused.
    for (const QStringList& bad :
         {QStringList{u"DataAction=1"_s, u"DocID="_s + kSent, u"FilGrpID=0000"_s},
          QStringList{u"DataAction=3"_s, u"DocID='"_s + kSentLine1 + u"') OR ('1'='1"_s, u"FilGrpID="_s + filegroups::fgEnquiryPart},
          QStringList{u"DataAction=2"_s, u"DocID="_s + kSent, u"FilGrpID="_s + filegroups::fgCarModel, u"DocEntryCount=1"_s,
                      u"DocEntry1=../../etc"_s}}) {
        QStringList linesOfBad = bad;
        linesOfBad << u"ResultDataset=1"_s;
        EXPECT_FALSE(getData(kBusiness, linesOfBad).boolean(u"Result")) << bad.join(u" "_s).toStdString();
    }
}

TEST_P(CopyPicturesAreaTest, TickedPicturesBecomeNewPicturesOfTheCopyAndItsLinesOnce)
{
    // Counted before copying, so the growth can be checked against it.
    const int sourcePairs = srv.count(u"ImagePairs"_s);
    const rpc::Record vehicle = copy({{kCopy, smallOf(2), largeOf(2)}}, filegroups::fgCarModel);
    ASSERT_TRUE(vehicle.boolean(u"Result")) << vehicle.text(u"Message").toStdString();
    const rpc::Record lines =
        copy({{kCopyLine1, smallOf(3), largeOf(3)}, {kCopyLine2, smallOf(4), largeOf(4)}}, filegroups::fgEnquiryPart);
    ASSERT_TRUE(lines.boolean(u"Result")) << lines.text(u"Message").toStdString();

    struct Expected {
        QString doc;
        QString group;
        int source;
    };
    // Each target should hold exactly one pair: picture 2 on the copy, picture 3 on the first
    // line, picture 4 on the second.
    for (const Expected& e : {Expected{kCopy, filegroups::fgCarModel, 2}, Expected{kCopyLine1, filegroups::fgEnquiryPart, 3},
                              Expected{kCopyLine2, filegroups::fgEnquiryPart, 4}}) {
        QSqlQuery q(srv.db());
        q.prepare(u"SELECT LargeID, SmallID, Name, Remark, CorpGUID FROM ImagePairs WHERE DocID = ? AND FilGrpID = ?"_s);
        q.addBindValue(e.doc);
        q.addBindValue(e.group);
        ASSERT_TRUE(q.exec());
        ASSERT_TRUE(q.next()) << e.doc.toStdString();
        const QString large = q.value(0).toString(), small = q.value(1).toString();
        // A copy gets new file ids whose bytes match the source's, and its name comes from the
        // source's link row.
        EXPECT_NE(large, largeOf(e.source)) << "a copy has files of its own";
        EXPECT_NE(small, smallOf(e.source));
        EXPECT_EQ(stored(large), stored(largeOf(e.source)));
        EXPECT_EQ(stored(small), stored(smallOf(e.source)));
        EXPECT_FALSE(stored(large).isEmpty());
        EXPECT_EQ(q.value(2).toString(),
                  srv.scalar(u"SELECT Name FROM ImagePairs WHERE LinkNum = ?"_s, {linkOf(e.source)}).toString());
        EXPECT_EQ(q.value(4).toString(), kWorkshopGuid);
        // Both new files are recorded under the workshop.
        EXPECT_EQ(srv.count(u"Files"_s, u"FileID IN (?, ?) AND CorpGUID = ?"_s, {large, small, kWorkshopGuid}), 2);
        EXPECT_FALSE(q.next()) << "one copy per picture";
    }
    // Three pairs were added: one vehicle picture and two line pictures.
    EXPECT_EQ(srv.count(u"ImagePairs"_s), sourcePairs + 3);

    // A resent request (its answer lost) copies nothing again; the source keeps its pictures.
    ASSERT_TRUE(copy({{kCopy, smallOf(2), largeOf(2)}}, filegroups::fgCarModel).boolean(u"Result"));
    EXPECT_EQ(srv.count(u"ImagePairs"_s), sourcePairs + 3);
    EXPECT_EQ(srv.count(u"ImagePairs"_s, u"DocID = ?"_s, {kSent}), 2);

    // The copies are pictures of the copy: the gallery lists them.
    const rpc::Record gallery = getData(u"GetImageList"_s, {u"DataAction=1"_s, u"DocID="_s + kCopy, u"DocID2="_s, u"DocID3="_s,
                                                            u"FilGrpID="_s + filegroups::fgCarModel, u"FilGrpID2="_s,
                                                            u"FilGrpID3="_s, u"ResultDataset=1"_s});
    // The gallery of the copy lists exactly the one copied vehicle picture.
    EXPECT_EQ(dataset(gallery, 0).rows.size(), 1);
}

TEST_P(CopyPicturesAreaTest, ForgedOrForeignCopyRequestsStoreNothing)
{
    // The uploads on disk before any case runs, compared again at the end.
    const int files = int(QDir(srv.filesDir() + u"/uploads"_s).entryList(QDir::Files).size());
    struct Case {
        const char* name;
        QList<std::array<QString, 3>> items;
        QString group;
        QString message;
        int count = -1;
        bool other = false;
    };
    const QString car = filegroups::fgCarModel, part = filegroups::fgEnquiryPart;
    // Each case's message names the first field the server refuses. "a good item with a bad one"
    // fails at DocID1 and leaves item 0 unstored too.
    const Case cases[] = {
        {"a target of another company", {{kOtherEnquiry, smallOf(1), largeOf(1)}}, car, u"参数格式错误：DocID0"_s},
        {"the picture's own document", {{kSent, smallOf(1), largeOf(1)}}, car, u"参数格式错误：DocID0"_s},
        {"files of two different pictures", {{kCopy, smallOf(1), largeOf(2)}}, car, u"参数格式错误：SmallID0"_s},
        {"a vehicle picture copied as a line picture", {{kCopyLine1, smallOf(1), largeOf(1)}}, part,
         u"参数格式错误：SmallID0"_s},
        {"a line as the target of a vehicle picture", {{kCopyLine1, smallOf(1), largeOf(1)}}, car, u"参数格式错误：DocID0"_s},
        {"an id list as target", {{u"'"_s + kCopy + u"' OR 1=1"_s, smallOf(1), largeOf(1)}}, car, u"参数格式错误：DocID0"_s},
        {"a file id that is a path", {{kCopy, u"../../x"_s, largeOf(1)}}, car, u"参数格式错误：SmallID0"_s},
        {"fewer items than counted", {{kCopy, smallOf(1), largeOf(1)}}, car, u"参数格式错误：DocID1"_s, 2},
        {"a good item with a bad one: all or nothing", {{kCopy, smallOf(1), largeOf(1)}, {kOtherEnquiry, smallOf(2), largeOf(2)}},
         car, u"参数格式错误：DocID1"_s},
        {"another group", {{kCopy, smallOf(1), largeOf(1)}}, u"0000"_s, u"参数格式错误：FilGrpID"_s},
        {"another company copying the workshop's picture", {{kOtherEnquiry, smallOf(1), largeOf(1)}}, car,
         u"参数格式错误：SmallID0"_s, -1, true},
    };
    // The other company gets an enquiry of its own as the target.
    srv.exec(u"UPDATE OIDD SET CorpGUID = ? WHERE DocEntry = ?"_s, {otherCorp, kOtherEnquiry});
    // Every case runs after the UPDATE above moved kOtherEnquiry to the other company, which both
    // the "another company" cases rely on.
    for (const Case& c : cases) {
        const rpc::Record r = copy(c.items, c.group, c.other ? otherKey : QString(), c.count);
        EXPECT_FALSE(r.boolean(u"Result")) << c.name;
        EXPECT_EQ(r.text(u"Message"), c.message) << c.name;
    }
    // No pair, no copy record and no new upload file, so every refused case left nothing behind.
    EXPECT_EQ(copiesStored(), 0);
    EXPECT_EQ(srv.count(u"ImageCopies"_s), 0);
    EXPECT_EQ(QDir(srv.filesDir() + u"/uploads"_s).entryList(QDir::Files).size(), files);
}

ORVANE_ON_BOTH_DATABASES(CopyPicturesAreaTest);
