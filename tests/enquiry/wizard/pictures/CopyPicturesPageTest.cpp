// The wizard's picture-copy page. On the scripted server: the exact lines of every request it sends, the line
// pictures of other parties left out, an unticked picture left out of the copy, a line picture with no target
// left out. Against the real server with the demo enquiry that has pictures: whether there is anything to offer,
// both lists ticked, one vehicle picture unticked and the copies stored under the new enquiry and under the lines'
// ObjectIDs, the question when nothing is ticked, the detail dialog, and a screenshot of the page.

#include "enquiry/pictures/uImageDetail.h"
#include "enquiry/wizard/CopyPicturesPage.h"
#include "platform/core/MemTable.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/enquiry/pictures/PicturesTestSupport.h"
#include "platform/core/Vocabulary.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <array>

using namespace Qt::StringLiterals;
using namespace picturestest;

namespace {

// These are references to the domain codes, compared with the Status of stored rows and of display
// lines.
const QString& kRecLive = domain::codes::recLive;
const QString& kRecDeleted = domain::codes::recDeleted;
// The two file groups: the FilGrpID of a picture request decides whether vehicle or line pictures
// are meant, and the scripted server answers by it.
const QString kCarGroup = filegroups::fgCarModel;
const QString kPartGroup = filegroups::fgEnquiryPart;

// The demo enquiry with pictures, its lines, and the copy the wizard saved from it.
const QString kSource = u"E1A70000-0000-4000-8000-000000000031"_s;
// The source lines' ids, used as the display lines' DocEntry; in the end-to-end fixture their
// ObjectIDs are the copy's lines.
const QString kSourceLine1 = u"E1A70001-0000-4000-8000-000000310001"_s;
const QString kSourceLine2 = u"E1A70001-0000-4000-8000-000000310002"_s;
const QString kCopy = u"E1A70000-0000-4000-8000-0000000000C1"_s;
const QString kCopyLine1 = u"E1A70001-0000-4000-8000-0000000000C1"_s;
const QString kCopyLine2 = u"E1A70001-0000-4000-8000-0000000000C2"_s;

// This builds a GUID-shaped id from an eight-character prefix and n, zero-padded to 12 digits;
// demoId("AA000001", 1) gives "AA000001-0000-4000-8000-000000000001".
QString demoId(const char* kind, int n)
{
    return u"%1-0000-4000-8000-%2"_s.arg(QString::fromLatin1(kind)).arg(n, 12, 10, QChar(u'0'));
}

// The wizard's display lines: id, ObjectID and status per line, in tile order.
void fillLines(MemTable& t, const QList<std::array<QString, 3>>& lines)
{
    // The fields are rebuilt on each call, so a test can refill the same table after the page
    // holds a pointer to it. SerialNo counts from 1; l[0] goes to DocEntry, l[1] to ObjectID and
    // l[2] to Status.
    t.clearFields();
    for (const char16_t* f : {u"DocEntry", u"SerialNo", u"KQPartID", u"Name", u"Status", u"DocNum", u"ObjectID"})
        t.addField(QString::fromUtf16(f), FieldType::String, 50);
    t.createTable();
    int serial = 0;
    for (const auto& l : lines)
        t.appendRecord({l[0], ++serial, QString(), u"配件"_s, l[2], QString(), l[1]});
}

// Gives one "x" or "-" per item, in list order, so all ticks of a list compare in one EXPECT.
QStringList checked(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << (list->item(i)->checkState() == Qt::Checked ? u"x"_s : u"-"_s);
    return out;
}

// ---- the scripted server -------------------------------------------------------------------------------------------

const QString kSrc = u"5E000000-0000-4000-8000-000000000001"_s;
// kSrc is the source enquiry and kNew the copy. Only kL1 gets an ObjectID (kObj1); kL2 has none.
const QString kNew = u"5E000000-0000-4000-8000-000000000002"_s;
const QString kL1 = u"5E000001-0000-4000-8000-000000000001"_s, kL2 = u"5E000001-0000-4000-8000-000000000002"_s;
const QString kObj1 = u"5E000002-0000-4000-8000-000000000001"_s;

// One scripted picture: its link number, its small and large file ids, the document it belongs to,
// its name, and corpKind, which is non-zero only for the supplier's picture.
struct Pic {
    QString link, small, large, doc, name;
    qint64 corpKind = 0;
};

// This returns two tables: small rows (DocEntry and FileID both the small id, plus CorpKind for
// line pictures) and large rows with fixed details. Rows keep the order of pics.
remote::RpcOutcome pictureRows(const QList<Pic>& pics, bool lines)
{
    QList<QList<rpc::Value>> small, large;
    for (const Pic& p : pics) {
        QList<rpc::Value> row{p.small, p.name, p.link, p.doc, p.small};
        if (lines)
            row.append(p.corpKind);
        small.append(row);
        large.append({p.link, p.large, p.large, rpc::Value(QDateTime(QDate(2026, 12, 1), QTime(9, 30))), p.name, u"李华"_s,
                      qint64(20480), u"备注"_s, u"8800000001-corp"_s});
    }
    QStringList smallFields{u"DocEntry"_s, u"Name"_s, u"LinkNum"_s, u"DocID"_s, u"FileID"_s};
    if (lines)
        smallFields << u"CorpKind:i"_s;
    return ScriptedTransport::withTables(
        {ScriptedTransport::table(smallFields, small),
         ScriptedTransport::table({u"LinkNum"_s, u"FileID"_s, u"DocEntry"_s, u"Credate"_s, u"name"_s, u"CreManName"_s,
                                   u"FileSize:i"_s, u"Remark"_s, u"CorpID"_s},
                                  large)});
}

class CopyPicturesScripted : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        // Each Download is recorded by FileID and answered with a 100×100 JPEG; every other call
        // falls through to defaultAnswer, which serves the on() scripts below.
        client.net->onCall = [this](const remote::RpcCall& call) {
            if (call.method == u"Download") {
                downloads << call.params.text(u"FileID");
                return remote::RpcOutcome::answered(
                    rpc::Record{{u"Result"_s, true}, {u"FileStream"_s, jpegBytes(twoColours(100, 100))}});
            }
            return client.net->defaultAnswer(call);
        };
        const Pic car1{demoId("AA000001", 1), demoId("AA000002", 1), demoId("AA000003", 1), kSrc, u"车头"_s};
        const Pic car2{demoId("AA000001", 2), demoId("AA000002", 2), demoId("AA000003", 2), kSrc, u"铭牌"_s};
        const Pic line1{demoId("BB000001", 1), demoId("BB000002", 1), demoId("BB000003", 1), kL1, u"旧件"_s};
        const Pic supplier{demoId("BB000001", 2), demoId("BB000002", 2), demoId("BB000003", 2), kL1, u"报价图"_s, 1};
        const Pic line2{demoId("BB000001", 3), demoId("BB000002", 3), demoId("BB000003", 3), kL2, u"位置"_s};
        // Action 1 returns the vehicle links and action 3 the line links. Action 2 is answered by
        // FilGrpID: the vehicle group gets both car pictures without CorpKind, and any other group
        // gets all three line pictures, the supplier's among them.
        client.net->on(u"GetCopyInquiryDoc"_s, 1, ScriptedTransport::withTables({linkTable({car1.link, car2.link})}));
        client.net->on(u"GetCopyInquiryDoc"_s, 3,
                       ScriptedTransport::withTables({linkTable({line1.link, supplier.link, line2.link})}));
        client.net->on(u"GetCopyInquiryDoc"_s, 2, [=](const remote::RpcCall& call) {
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            return p.value(u"FilGrpID") == kCarGroup ? pictureRows({car1, car2}, false)
                                                     : pictureRows({line1, supplier, line2}, true);
        });
        // kL2 has no ObjectID, so its picture has no target when copied.
        fillLines(lines, {{{kL1, kObj1, kRecLive}}, {{kL2, QString(), kRecLive}}});
        page = std::make_unique<CopyPicturesPage>(client.context);
        // The page keeps a pointer to lines; since page is declared after lines, it is destroyed
        // first.
        page->setDocuments(kSrc, kNew);
        page->setVehiclePictures(kCarGroup, false);
        page->setDisplayLines(&lines);
    }

    AppFolders folders;
    testsupport::ScriptedClient client;
    MemTable lines;
    std::unique_ptr<CopyPicturesPage> page;
    QStringList downloads;
};

}  // namespace

// This checks each request builder's exact text: the key order, which DocIDs are quoted lists and
// which are bare, and the copy items numbered from 0.
TEST(CopyPicturesRequests, LinesOfEveryRequestInOrder)
{
    using namespace copypictures;
    const QString a = u"A0000000-0000-4000-8000-000000000001"_s, b = u"B0000000-0000-4000-8000-000000000002"_s;
    struct Case {
        const char* name;
        ParamText params;
        QString text;
    };
    const Case cases[] = {
        {"lines with pictures", hasPicturesParams({a, b}),
         u"DataAction=23\r\nDocID='%1','%2'\r\nCorpKind=0\r\nResultDataset=1\r\n"_s.arg(a, b)},
        {"vehicle links, the source bare", carLinksParams(a, kCarGroup),
         u"DataAction=1\r\nDocID=%1\r\nFilGrpID=%2\r\nResultDataset=1\r\n"_s.arg(a, kCarGroup)},
        {"vehicle pictures, the source quoted", carPicturesParams(kCarGroup, a, {b, a}),
         u"FilGrpID=%1\r\nDocID='%2'\r\nDocEntry1=%3\r\nDocEntry2=%2\r\nDocEntryCount=2\r\nDataAction=2\r\nResultDataset=1\r\n"_s
             .arg(kCarGroup, a, b)},
        {"line links", partLinksParams({b, a}),
         u"DataAction=3\r\nDocID='%1','%2'\r\nFilGrpID=%3\r\nResultDataset=1\r\n"_s.arg(b, a, kPartGroup)},
        {"line pictures", partPicturesParams({a}, {b, a}),
         u"FilGrpID=%1\r\nDocEntry1=%2\r\nDocID='%3','%2'\r\nDocEntryCount=1\r\nDataAction=2\r\nResultDataset=1\r\n"_s
             .arg(kPartGroup, a, b)},
        {"copy, numbered from 0", copyParams({{a, b, a}, {b, a, b}}, kPartGroup),
         u"DocID0=%1\r\nSmallID0=%2\r\nLargeID0=%1\r\nDocID1=%2\r\nSmallID1=%1\r\nLargeID1=%2\r\nDataAction=4\r\n"
         u"ItemCount=2\r\nFilGrpID=%3\r\n"_s.arg(a, b, kPartGroup)},
    };
    // The case name goes into the failure message, so a mismatch names its request.
    for (const Case& c : cases)
        EXPECT_EQ(c.params.text(), c.text) << c.name;
}

TEST_F(CopyPicturesScripted, ListsTheCustomersPicturesAndCopiesOnlyTheTickedOnesWithATarget)
{
    // start() sends its requests before it returns; the recorded params are read right after.
    page->start();
    const QList<ParamText> carLinks = client.net->paramsOf(u"GetCopyInquiryDoc"_s, 1);
    ASSERT_EQ(carLinks.size(), 1);
    EXPECT_EQ(carLinks[0].text(), u"DataAction=1\r\nDocID=%1\r\nFilGrpID=%2\r\nResultDataset=1\r\n"_s.arg(kSrc, kCarGroup));
    const QList<ParamText> partLinks = client.net->paramsOf(u"GetCopyInquiryDoc"_s, 3);
    ASSERT_EQ(partLinks.size(), 1);
    // The line ids go out in reverse tile order.
    EXPECT_EQ(partLinks[0].value(u"DocID"), u"'%1','%2'"_s.arg(kL2, kL1)) << "the last tile first";
    const QList<ParamText> pics = client.net->paramsOf(u"GetCopyInquiryDoc"_s, 2);
    ASSERT_EQ(pics.size(), 2);
    // The vehicle picture request quotes the source and counts its two links in DocEntryCount.
    EXPECT_EQ(pics[0].value(u"DocID"), u"'"_s + kSrc + u"'"_s);
    EXPECT_EQ(pics[0].value(u"DocEntryCount"), u"2"_s);
    // The line picture request asks for all three links, the supplier's included; it is left out
    // only from the answer.
    EXPECT_EQ(pics[1].value(u"DocEntry2"), demoId("BB000001", 2));

    ASSERT_EQ(page->LvCar->count(), 2);
    ASSERT_EQ(page->LvPart->count(), 2) << "the supplier's picture is not the customer's to copy";
    EXPECT_EQ(page->LvPart->item(1)->text(), u"位置"_s);
    // Five downloads: two vehicle pictures and three line pictures.
    EXPECT_EQ(downloads.size(), 5) << "every small picture is fetched, the supplier's too";
    EXPECT_EQ(page->LvCar->iconSize(), QSize(100, 100));
    EXPECT_EQ(checked(page->LvCar), (QStringList{u"x"_s, u"x"_s}));
    EXPECT_EQ(checked(page->LvPart), (QStringList{u"x"_s, u"x"_s}));
    EXPECT_TRUE(page->chkCar1->isChecked());
    EXPECT_FALSE(page->chkCar2->isVisibleTo(page.get()));

    // A click on an item toggles its tick: the second vehicle picture stays behind.
    emit page->LvCar->itemClicked(page->LvCar->item(1));
    EXPECT_EQ(checked(page->LvCar), (QStringList{u"x"_s, u"-"_s}));

    QSignalSpy finished(page.get(), &CopyPicturesPage::finished);
    page->btnCopyImage->click();
    // One action-4 request per group: the vehicle one goes to kNew with only the ticked picture,
    // and the line one goes to kObj1.
    const QList<ParamText> copies = client.net->paramsOf(u"GetCopyInquiryDoc"_s, 4);
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(copies[0].text(), u"DocID0=%1\r\nSmallID0=%2\r\nLargeID0=%3\r\nDataAction=4\r\nItemCount=1\r\nFilGrpID=%4\r\n"
                                u"ResultDataset=0\r\n"_s.arg(kNew, demoId("AA000002", 1), demoId("AA000003", 1), kCarGroup));
    // The second line has no ObjectID: its picture has nowhere to go and is left out.
    EXPECT_EQ(copies[1].text(), u"DocID0=%1\r\nSmallID0=%2\r\nLargeID0=%3\r\nDataAction=4\r\nItemCount=1\r\nFilGrpID=%4\r\n"
                                u"ResultDataset=0\r\n"_s.arg(kObj1, demoId("BB000002", 1), demoId("BB000003", 1), kPartGroup));
    // finished comes once and no message box is shown.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << client.ui.lastText().toStdString();
}

TEST_F(CopyPicturesScripted, RefusedCopyShowsItsBoxAndTheWizardGoesOn)
{
    page->start();
    // The refusal is scripted after start(), so only the copy fails; a box is shown, yet finished
    // still comes.
    client.net->on(u"GetCopyInquiryDoc"_s, 4, ScriptedTransport::refused(u"参数格式错误：DocID0"_s));
    QSignalSpy finished(page.get(), &CopyPicturesPage::finished);
    page->btnCopyImage->click();
    ASSERT_FALSE(client.ui.messages.isEmpty());
    EXPECT_EQ(client.ui.messages.first().text, u"复制图片失败，请联系青枫鹿：400-613-2870"_s);
    EXPECT_EQ(finished.count(), 1);

    QSignalSpy cancelled(page.get(), &CopyPicturesPage::cancelled);
    page->btnCancel->click();
    EXPECT_EQ(cancelled.count(), 1);
}

// ---- the real server -----------------------------------------------------------------------------------------------

namespace {

class CopyPicturesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy is inserted directly, under the logged-in workshop's CorpGUID, as live and
        // pending, with two live lines.
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        // The copy the wizard saved: a new enquiry of the workshop with two lines.
        client.srv.exec(u"INSERT INTO OIDD (DocEntry, CorpGUID, Status, InqStats) VALUES (?, ?, ?, ?)"_s,
                        {kCopy, client.context.remote().CorpGUID(), kRecLive,
                         domain::codes::pstPending});
        for (const QString& line : {kCopyLine1, kCopyLine2})
            client.srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, Status) VALUES (?, ?, ?, ?)"_s,
                            {line, client.context.remote().CorpGUID(), kCopy, kRecLive});
        // The source's lines as the wizard shows them after the copy was saved.
        fillLines(lines, {{{kSourceLine1, kCopyLine1, kRecLive}}, {{kSourceLine2, kCopyLine2, kRecLive}}});
        page = std::make_unique<CopyPicturesPage>(client.context);
        // This fixed size is the one the screenshot is taken at.
        page->resize(974, 470);
        page->setDocuments(kSource, kCopy);
        page->setVehiclePictures(kCarGroup, false);
        page->setDisplayLines(&lines);
    }

    // Counts stored picture pairs of one document in one file group.
    int stored(const QString& doc, const QString& group)
    {
        return client.srv.count(u"ImagePairs"_s, u"DocID = ? AND FilGrpID = ?"_s, {doc, group});
    }

    AppFolders folders;
    testsupport::LoggedInClient client;
    MemTable lines;
    std::unique_ptr<CopyPicturesPage> page;
};

}  // namespace

TEST_F(CopyPicturesEndToEnd, OneUntickedVehiclePictureStaysBehindAndTheLinePicturesGoToTheObjectIds)
{
    // hasPictures() already answers before start().
    ASSERT_TRUE(page->hasPictures()) << "the source's lines have pictures";
    page->start();
    ASSERT_EQ(page->LvCar->count(), 2) << client.ui.lastText().toStdString();
    ASSERT_EQ(page->LvPart->count(), 2);
    EXPECT_EQ(page->LvCar->item(0)->text(), u"车头正面"_s);
    EXPECT_EQ(checked(page->LvCar), (QStringList{u"x"_s, u"x"_s}));
    EXPECT_EQ(checked(page->LvPart), (QStringList{u"x"_s, u"x"_s}));
    page->show();
    EXPECT_TRUE(testsupport::saveScreenshot(page.get(), u"enquiry-wizard-copy-pictures"_s));

    // Unticks the second vehicle picture, so one vehicle picture is copied.
    emit page->LvCar->itemClicked(page->LvCar->item(1));
    QSignalSpy finished(page.get(), &CopyPicturesPage::finished);
    page->btnCopyImage->click();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(client.ui.messages.isEmpty()) << client.ui.lastText().toStdString();

    ASSERT_EQ(stored(kCopy, kCarGroup), 1) << "ItemCount=1: only the ticked picture";
    EXPECT_EQ(client.srv.scalar(u"SELECT Name FROM ImagePairs WHERE DocID = ?"_s, {kCopy}).toString(), u"车头正面"_s);
    EXPECT_EQ(stored(kCopyLine1, kPartGroup), 1);
    EXPECT_EQ(stored(kCopyLine2, kPartGroup), 1);
    EXPECT_EQ(client.srv.scalar(u"SELECT Name FROM ImagePairs WHERE DocID = ?"_s, {kCopyLine1}).toString(), u"旧刹车片"_s);
    // Copying adds pairs only under the copy; the source still has its two.
    EXPECT_EQ(stored(kSource, kCarGroup), 2) << "the source keeps its pictures";
}

TEST_F(CopyPicturesEndToEnd, NothingTickedAsksAndNoKeepsThePage)
{
    page->start();
    // Each checkbox unticks every item of its list, as the all-"-" vehicle list shows.
    page->chkCar1->click();
    page->chkPart1->click();
    EXPECT_EQ(checked(page->LvCar), (QStringList{u"-"_s, u"-"_s}));
    QSignalSpy finished(page.get(), &CopyPicturesPage::finished);

    // No to the question keeps the page: finished does not come and nothing is sent.
    client.ui.answers = {ui::No};
    page->btnCopyImage->click();
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"您未选中任何图片，确定不复制图片吗？"_s);
    EXPECT_EQ(client.ui.messages[0].caption, u"信息"_s);
    EXPECT_EQ(finished.count(), 0);

    // Yes finishes the page without storing any picture.
    client.ui.answers = {ui::Yes};
    page->btnCopyImage->click();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(stored(kCopy, kCarGroup), 0);
    EXPECT_EQ(stored(kCopyLine1, kPartGroup), 0);
}

TEST_F(CopyPicturesEndToEnd, OfferDependsOnVehiclePicturesOrPicturesOfTheLiveLines)
{
    EXPECT_TRUE(page->hasPictures());
    // Lines without pictures (the demo draft's), the removed line with pictures does not count.
    fillLines(lines, {{{u"E1A70001-0000-4000-8000-000000010001"_s, kCopyLine1, kRecLive}},
                      {{kSourceLine1, kCopyLine2, kRecDeleted}}});
    EXPECT_FALSE(page->hasPictures());
    // With vehicle pictures set to true, there is something to offer again.
    page->setVehiclePictures(kCarGroup, true);
    EXPECT_TRUE(page->hasPictures());
    EXPECT_TRUE(client.ui.messages.isEmpty()) << client.ui.lastText().toStdString();
}

TEST_F(CopyPicturesEndToEnd, DoubleClickShowsTheLargePictureAndKeepsTheRemarkOnThePage)
{
    page->start();
    ASSERT_GT(page->LvCar->count(), 0);
    QString shownId, shownRemark;
    // Only the detail dialog is handled, and it is answered 1; the handler edits the remark to
    // show where that edit ends up.
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* detail = qobject_cast<TFrmImageDetail*>(d);
        if (!detail)
            return 0;
        shownId = detail->imageID;
        shownRemark = detail->memRemark->toPlainText();
        detail->memRemark->setPlainText(u"只在本页修改"_s);
        return 1;
    };
    emit page->LvCar->itemDoubleClicked(page->LvCar->item(0));
    EXPECT_EQ(shownId, demoId("F1C70001", 1));
    EXPECT_EQ(shownRemark, u"前保险杠左侧有刮痕"_s);
    // The edited remark stays with the page's own copy of the picture; the stored remark is
    // unchanged.
    EXPECT_EQ(page->carPictures().at(0).remark, u"只在本页修改"_s);
    EXPECT_EQ(client.srv.scalar(u"SELECT Remark FROM ImagePairs WHERE LargeID = ?"_s, {demoId("F1C70001", 1)}).toString(),
              u"前保险杠左侧有刮痕"_s)
        << "nothing is sent";
}
