// The gallery and the detail on the scripted server: the lines each DataAction sends, where each picture is
// listed, the remark and owner shown, the detail's remark editing, the cache on a second load, the upload's
// result.

#include "PicturesTestSupport.h"
#include "enquiry/pictures/uImageDetail.h"
#include "enquiry/pictures/uImageManage.h"
#include "enquiry/pictures/PictureFormsRegistration.h"
#include "enquiry/pictures/uLoadImage.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/Pictures.h"
#include "imaging/FaintMark.h"
#include "imaging/ZoomImageView.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using namespace picturestest;

namespace {

// Drives the picture gallery and the picture detail dialog against a scripted transport. SetUp
// answers every Download with a generated JPEG and records the requested id, so tests can tell
// fresh downloads from cached ones. Ids starting with '1' get a 600-pixel image and all others get
// a 100-pixel one. scriptDocument answers GetImageList DataAction 1 with the pictures' link ids,
// and answers DataAction 2 with pictureReply's thumbnail and detail tables. Dialogs the forms open
// go through client.ui.dialogHandler, which can drive the dialog and returns its result code.
const QString kSmallA = u"5A000000-0000-4000-8000-00000000000A"_s, kLargeA = u"1A000000-0000-4000-8000-00000000000A"_s;
const QString kSmallB = u"5B000000-0000-4000-8000-00000000000B"_s, kLargeB = u"1B000000-0000-4000-8000-00000000000B"_s;
const QString kSmallC = u"5C000000-0000-4000-8000-00000000000C"_s, kLargeC = u"1C000000-0000-4000-8000-00000000000C"_s;
const QString kLinkA = u"AAAA0000-0000-4000-8000-000000000001"_s, kLinkB = u"BBBB0000-0000-4000-8000-000000000002"_s;
const QString kLinkC = u"CCCC0000-0000-4000-8000-000000000003"_s;
// Owner of pictures that do not belong to the logged-in company; tests set corp to the client's
// corpGuid when a picture must count as the user's own.
const QString kOtherCorp = u"99999999-0000-4000-8000-000000000000"_s;

// One picture as both reply tables describe it. corpKind 0, 1 and 2 put the picture in the first,
// second and third list, as the listing test shows.
struct Pic {
    QString small, large, link, group, name, remark, corp;
    qint64 corpKind;
};

// Thumbnails are keyed by their small id and carry group, origin, name and link. Details are keyed
// by link and hold the large id in DocEntry, and each gets a FileSize of 153600, which the detail
// shows as 150 KB (153600 / 1024).
remote::RpcOutcome pictureReply(const QList<Pic>& pics)
{
    QList<QList<rpc::Value>> small, large;
    for (const Pic& p : pics) {
        small.append({p.small, p.group, p.corpKind, p.name, p.link});
        large.append({p.link, p.large, p.remark, rpc::Value(QDateTime(QDate(2026, 12, 1), QTime(9, 30))), p.name,
                      u"王五"_s, qint64(153600), p.corp});
    }
    return ScriptedTransport::withTables(
        {ScriptedTransport::table({u"DocEntry"_s, u"FilGrpID"_s, u"CorpKind:i"_s, u"Name"_s, u"LinkNum"_s}, small),
         ScriptedTransport::table({u"LinkNum"_s, u"DocEntry"_s, u"Remark"_s, u"Credate"_s, u"Name"_s, u"CreManName"_s,
                                   u"FileSize:i"_s, u"CorpID"_s},
                                  large)});
}

class GalleryFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        // Only Download is answered here; every other call falls through to the answers scripted
        // with on().
        client.net->onCall = [this](const remote::RpcCall& call) {
            if (call.method == u"Download") {
                downloads << call.params.text(u"FileID");
                const bool large = call.params.text(u"FileID").startsWith(u'1');
                return remote::RpcOutcome::answered(rpc::Record{
                    {u"Result"_s, true}, {u"FileStream"_s, jpegBytes(twoColours(large ? 600 : 100, large ? 600 : 100))}});
            }
            return client.net->defaultAnswer(call);
        };
        // The form is built but not loaded; each test calls refresh or opens it through a
        // contract.
        form = std::make_unique<TFrmImageManage>(client.context);
        form->DocID = kDoc;
        form->ImageGroup = filegroups::fgReturnPart;
    }

    // corp is left empty here; tests copy this picture and set corp when it must be the user's
    // own.
    const Pic mine{kSmallA, kLargeA, kLinkA, filegroups::fgReturnPart, u"外观"_s, u"外壳划痕"_s, {}, 0};
    const Pic supplier{kSmallB, kLargeB, kLinkB, filegroups::fgReturnPart, u"包装"_s, u"供应商补拍"_s, kOtherCorp, 1};
    // The car-model picture has an empty remark and origin 2.
    const Pic platform{kSmallC, kLargeC, kLinkC, filegroups::fgCarModel, u"铭牌"_s, u""_s, kOtherCorp, 2};

    void scriptDocument(const QList<Pic>& pics)
    {
        QStringList ids;
        for (const Pic& p : pics)
            ids << p.link;
        // The second DataAction 1 table is empty, so no DataAction 7 call follows.
        client.net->on(u"GetImageList"_s, 1, ScriptedTransport::withTables({linkTable(ids), linkTable({})}));
        client.net->on(u"GetImageList"_s, 2, pictureReply(pics));
    }

    AppFolders folders;
    testsupport::ScriptedClient client;
    std::unique_ptr<TFrmImageManage> form;
    QStringList downloads;
};

}  // namespace

TEST_F(GalleryFormsTest, ListsEachPictureByOwnerWithItsOriginTagAndCachesTheThumbnails)
{
    Pic own = mine;
    // Owned by the logged-in company, so it counts as the user's own picture.
    own.corp = client.net->corpGuid;
    scriptDocument({own, supplier, platform});
    form->refresh();

    const QList<ParamText> da1 = client.net->paramsOf(u"GetImageList"_s, 1);
    ASSERT_EQ(da1.size(), 1);
    // DataAction 1 sends the document and the group, with both extra slots empty.
    EXPECT_EQ(da1[0].text(), u"DataAction=1\r\nDocID=" + kDoc + u"\r\nDocID2=\r\nDocID3=\r\nFilGrpID="
                                 + filegroups::fgReturnPart + u"\r\nFilGrpID2=\r\nFilGrpID3=\r\nResultDataset=1\r\n");
    const QList<ParamText> da2 = client.net->paramsOf(u"GetImageList"_s, 2);
    ASSERT_EQ(da2.size(), 1);
    // DataAction 2 numbers the links from 1 in the order DataAction 1 returned them and ends with
    // their count.
    EXPECT_EQ(da2[0].text(), u"FilGrpID=" + filegroups::fgReturnPart + u"\r\nFilGrpID2=\r\nFilGrpID3=\r\nDocEntry1=" + kLinkA
                                 + u"\r\nDocEntry2=" + kLinkB + u"\r\nDocEntry3=" + kLinkC
                                 + u"\r\nDocEntryCount=3\r\nDataAction=2\r\nResultDataset=1\r\n");
    // With no links for a second group, no DataAction 7 is sent and the tab bar stays hidden.
    EXPECT_TRUE(client.net->paramsOf(u"GetImageList"_s, 7).isEmpty());
    EXPECT_FALSE(form->pcImage->tabBar()->isVisible());

    // Origins 0, 1 and 2 put one picture into each of the first tab's three lists.
    ASSERT_EQ(form->list(0, 0)->count(), 1);
    ASSERT_EQ(form->list(0, 1)->count(), 1);
    ASSERT_EQ(form->list(0, 2)->count(), 1);
    // The two return-group pictures get the (退) tag; the car-model picture shows its name alone.
    EXPECT_EQ(form->list(0, 0)->item(0)->text(), u"(退)外观"_s);
    EXPECT_EQ(form->list(0, 1)->item(0)->text(), u"(退)包装"_s);
    EXPECT_EQ(form->list(0, 2)->item(0)->text(), u"铭牌"_s);
    EXPECT_EQ(form->list(0, 0)->iconSize(), QSize(100, 100));
    // Only the small ids are downloaded, once each, in list order.
    EXPECT_EQ(downloads, (QStringList{kSmallA, kSmallB, kSmallC}));

    // A click shows the remark and whose picture it is.
    emit form->list(0, 1)->itemClicked(form->list(0, 1)->item(0));
    EXPECT_EQ(form->memRemark->toPlainText(), u"供应商补拍"_s);
    EXPECT_EQ(form->lblOwner->text(), u"图片所属企业：供应商"_s);
    emit form->list(0, 2)->itemClicked(form->list(0, 2)->item(0));
    // Origin 2 gives a different owner caption from origin 1.
    EXPECT_EQ(form->lblOwner->text(), u"图片所属企业：青枫鹿平台"_s);

    // The second load reads every thumbnail from the cache.
    downloads.clear();
    form->btnRefresh->click();
    EXPECT_TRUE(downloads.isEmpty());
    // The lists are rebuilt with the same counts.
    EXPECT_EQ(form->list(0, 0)->count(), 1);
}

TEST_F(GalleryFormsTest, PurchaseLineShowsTheEnquiryVehiclePicturesOnASecondTabWithoutTags)
{
    form->ImageGroup = filegroups::fgPurchasePart;
    // A purchase line with an enquiry document as its second source.
    form->DocID2 = u"E0000000-0000-4000-8000-000000000001"_s;
    form->ImgGrp2 = filegroups::fgEnquiryPart;
    Pic vehicle = mine;
    vehicle.group = filegroups::fgEnquiryPart;
    // The document has no links of its own; the second table holds kLinkA for the second group.
    client.net->on(u"GetImageList"_s, 1, ScriptedTransport::withTables({linkTable({}), linkTable({kLinkA})}));
    client.net->on(u"GetImageList"_s, 2, pictureReply({}));
    client.net->on(u"GetImageList"_s, 7, pictureReply({vehicle}));
    // Shown so that the tab bar's visibility can be meaningfully checked.
    form->show();
    form->refresh();

    // DataAction 2 is still sent, with a count of 0.
    EXPECT_EQ(client.net->paramsOf(u"GetImageList"_s, 2).value(0).value(u"DocEntryCount"), u"0"_s);
    const QList<ParamText> da7 = client.net->paramsOf(u"GetImageList"_s, 7);
    ASSERT_EQ(da7.size(), 1);
    // DataAction 7 sends only the links and their count, with no group.
    EXPECT_EQ(da7[0].text(), u"DocEntry1=" + kLinkA + u"\r\nDocEntryCount=1\r\nDataAction=7\r\nResultDataset=1\r\n");
    EXPECT_TRUE(form->pcImage->tabBar()->isVisible());
    ASSERT_EQ(form->list(1, 0)->count(), 1);
    // Pictures on the second tab carry no tag even though their origin is 0.
    EXPECT_EQ(form->list(1, 0)->item(0)->text(), u"外观"_s);
    EXPECT_EQ(form->pcImage->tabText(1), u"询价车型图片"_s);
}

TEST_F(GalleryFormsTest, AFailedQueryShowsTheQueryErrorAndKeepsTheLists)
{
    scriptDocument({mine});
    form->refresh();
    ASSERT_EQ(form->list(0, 0)->count(), 1);
    // Only the detail call is dropped, and the probe reports the server as reachable.
    client.net->on(u"GetImageList"_s, 2, ScriptedTransport::dropped());
    client.probe->reachable = [] { return true; };
    form->refresh();
    EXPECT_EQ(client.ui.lastText(), u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s);
    // The lists from the previous load are kept, and Refresh stays usable.
    EXPECT_EQ(form->list(0, 0)->count(), 1);
    EXPECT_TRUE(form->btnRefresh->isEnabled());
}

TEST_F(GalleryFormsTest, DetailOfAnotherCompanysPictureHasNoRemarkButtonAndTheOwnRemarkIsWrittenBack)
{
    Pic own = mine;
    own.corp = client.net->corpGuid;
    scriptDocument({own, supplier});
    form->refresh();

    QStringList seen;
    // Each detail dialog is driven inside the handler; any other dialog gets 2.
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* detail = qobject_cast<TFrmImageDetail*>(d);
        if (!detail)
            return 2;
        // Records, in opening order, whether editing is offered.
        seen << (detail->btnEdit->isVisibleTo(detail) ? u"edit"_s : u"no edit"_s);
        EXPECT_EQ(detail->lblSize->text(), u"150 KB"_s);
        EXPECT_EQ(detail->lblCreMan->text(), u"王五"_s);
        // Only the user's own picture is edited: the first click starts the edit, the second saves
        // it, then Close.
        if (detail->imageID == kLargeA) {
            detail->btnEdit->click();
            detail->memRemark->setPlainText(u"  已更换外壳\n待确认  "_s);
            detail->btnEdit->click();
            detail->btnClose->click();
        }
        return detail->result();
    };
    // The supplier's picture opens first and the user's own second, matching the order of seen.
    emit form->list(0, 1)->itemDoubleClicked(form->list(0, 1)->item(0));
    emit form->list(0, 0)->itemDoubleClicked(form->list(0, 0)->item(0));
    EXPECT_EQ(seen, (QStringList{u"no edit"_s, u"edit"_s}));

    const QList<ParamText> da3 = client.net->paramsOf(u"GetImageList"_s, 3);
    ASSERT_EQ(da3.size(), 1);
    // The saved remark is trimmed, its line break is sent as U+000B, and the request asks for
    // ResultDataset=0.
    EXPECT_EQ(da3[0].text(), u"DataAction=3\r\nDocEntry=" + kLargeA + u"\r\nRemark=已更换外壳\u000b待确认\r\nResultDataset=0\r\n");
    emit form->list(0, 0)->itemClicked(form->list(0, 0)->item(0));
    // The gallery keeps the saved remark and shows it with the line break restored.
    EXPECT_EQ(form->memRemark->toPlainText(), u"已更换外壳\n待确认"_s);
}

TEST_F(GalleryFormsTest, FailedRemarkSaveKeepsEditingAndCountsAsNoChange)
{
    // DataAction 3 is refused, so the save fails.
    client.net->on(u"GetImageList"_s, 3, ScriptedTransport::refused());
    TFrmImageDetail detail(client.context);
    detail.imageID = kLargeA;
    // The arguments are, in order: owner, creator, date, name, size and remark.
    detail.setDetails(u"客户"_s, u"王五"_s, u"2026-12-01 09:30:00"_s, u"外观"_s, u"150 KB"_s, u"旧备注"_s);
    detail.btnEdit->click();
    EXPECT_TRUE(detail.memRemark->isEnabled());
    detail.memRemark->setPlainText(u"新备注"_s);
    // The second click attempts the save.
    detail.btnEdit->click();
    EXPECT_EQ(client.ui.lastText(), u"修改备注失败，请稍后重试或者联系青枫鹿：400-613-2870"_s);
    EXPECT_TRUE(detail.btnCancelEdit->isVisibleTo(&detail)) << "the edit stays open";
    EXPECT_EQ(detail.memRemark->toPlainText(), u"新备注"_s);

    detail.btnClose->click();
    // Closing while an edit is open is refused, and the result stays 0.
    EXPECT_EQ(client.ui.lastText(), u"您修改的图片备注尚未保存或者取消，不能直接退出！"_s);
    EXPECT_EQ(detail.result(), 0);
    detail.btnCancelEdit->click();
    // Cancel restores the remark that setDetails gave.
    EXPECT_EQ(detail.memRemark->toPlainText(), u"旧备注"_s);
    EXPECT_FALSE(detail.memRemark->isEnabled());
    detail.btnClose->click();
    // 2 marks a close without a saved remark.
    EXPECT_EQ(detail.result(), 2) << "nothing was saved";
}

// "修改备注" and "关闭" stay where they are when the edit starts and "取消修改" appears.
TEST_F(GalleryFormsTest, TheRemarkButtonsDoNotMoveWhenTheEditStarts)
{
    TFrmImageDetail detail(client.context);
    detail.imageID = kLargeA;
    detail.setDetails(u"客户"_s, u"王五"_s, u"2026-12-01 09:30:00"_s, u"外观"_s, u"150 KB"_s, u"旧备注"_s);
    detail.show();
    const QRect edit = detail.btnEdit->geometry();
    const QRect close = detail.btnClose->geometry();
    // The edit makes Cancel appear; events are processed before the geometries are compared.
    detail.btnEdit->click();
    ASSERT_TRUE(detail.btnCancelEdit->isVisibleTo(&detail));
    QCoreApplication::processEvents();
    EXPECT_EQ(detail.btnEdit->geometry(), edit);
    EXPECT_EQ(detail.btnClose->geometry(), close);
}

TEST_F(GalleryFormsTest, DetailMarkIsDrawnOnceWhateverTheActivations)
{
    TFrmImageDetail detail(client.context);
    const QImage picture = twoColours(600, 400);
    detail.setPicture(picture);
    detail.show();
    // Repeated activation must not add the mark again: the picture must equal the original with
    // one centred mark.
    for (int i = 0; i < 3; ++i) {
        detail.activateWindow();
        QApplication::processEvents();
    }
    EXPECT_EQ(detail.ImageView->picture(), imaging::withCentredMark(picture));
}

TEST_F(GalleryFormsTest, AddingRefreshesAndSetsHasAppendOnlyAfterASuccessfulUpload)
{
    scriptDocument({mine});
    form->refresh();
    // Counts the loads so far, to see whether an upload triggers another.
    const int loads = client.net->paramsOf(u"GetImageList"_s, 1).size();
    // The upload dialog's result: 2 leaves without success and 1 reports an upload.
    int answer = 2;
    QString caption, doc, group;
    client.ui.dialogHandler = [&](QDialog* d) {
        if (auto* up = qobject_cast<TFrmLoadImage*>(d)) {
            caption = up->windowTitle();
            doc = up->LDocID;
            group = up->LFilGrpID;
        }
        return answer;
    };
    form->btnAdd->click();
    // The upload dialog receives the first list's caption and the gallery's document and group.
    EXPECT_EQ(caption, u"客户图片"_s);
    EXPECT_EQ(doc, kDoc);
    EXPECT_EQ(group, filegroups::fgReturnPart);
    EXPECT_FALSE(form->HasAppend);
    // A result other than 1 neither sets HasAppend nor reloads the gallery.
    EXPECT_EQ(client.net->paramsOf(u"GetImageList"_s, 1).size(), loads);

    answer = 1;
    form->btnAdd->click();
    EXPECT_TRUE(form->HasAppend);
    // A successful upload reloads the gallery exactly once.
    EXPECT_EQ(client.net->paramsOf(u"GetImageList"_s, 1).size(), loads + 1);
}

TEST_F(GalleryFormsTest, OtherSubsystemsOpenTheFormsThroughTheirContracts)
{
    forms::FormRegistry registry;
    registerPictureForms(registry);
    scriptDocument({mine});

    // The gallery is loaded before it shows; an upload from it is reported back as HasAppend.
    QStringList seen;
    client.ui.dialogHandler = [&](QDialog* d) {
        if (auto* gallery = qobject_cast<TFrmImageManage*>(d)) {
            seen << gallery->windowTitle() + u" " + QString::number(gallery->list(0, 0)->count());
            // The upload is started from inside the shown gallery, so its result must reach the
            // contract's answer.
            gallery->btnAdd->click();
            return 2;
        }
        if (auto* upload = qobject_cast<TFrmLoadImage*>(d)) {
            seen << upload->windowTitle() + u" " + upload->LDocID;
            return 1;
        }
        return 0;
    };
    const auto gallery = registry.contracts.open<contracts::PictureGallery>(
        client.context, nullptr, {u"退货申请图片管理"_s, kDoc, filegroups::fgReturnPart, {}, {}});
    ASSERT_TRUE(gallery);
    // The contract returns the gallery, and its HasAppend reflects the upload made inside it.
    EXPECT_TRUE(gallery->HasAppend);
    // The gallery already holds one picture in its first list when it is shown.
    EXPECT_EQ(seen, (QStringList{u"退货申请图片管理 1"_s, u"客户图片 "_s + kDoc}));
    EXPECT_EQ(client.net->paramsOf(u"GetImageList"_s, 1).last().value(u"DocID"), kDoc);

    // An upload left without success gives the caller nothing to report.
    client.ui.dialogHandler = [](QDialog*) { return 2; };
    // A result of 2 gives an empty answer.
    EXPECT_FALSE(registry.contracts.open<contracts::PictureUpload>(
        client.context, nullptr, {u"退货图片上传"_s, kDoc, filegroups::fgReturnPart}));

    // The detail answers only a saved remark.
    client.ui.dialogHandler = [](QDialog* d) {
        auto* detail = qobject_cast<TFrmImageDetail*>(d);
        if (!detail)
            return 0;
        EXPECT_EQ(detail->windowTitle(), u"图片详情"_s);
        // No edit is offered for this input.
        EXPECT_FALSE(detail->btnEdit->isVisibleTo(detail));
        detail->btnClose->click();
        return detail->result();
    };
    contracts::PictureDetail::Input in;
    in.FileID = kLargeA;
    in.remark = u"外壳划痕"_s;
    // Closing without saving gives no answer.
    EXPECT_FALSE(registry.contracts.open<contracts::PictureDetail>(client.context, nullptr, in));
}

TEST_F(GalleryFormsTest, Screenshots)
{
    Pic own = mine;
    own.corp = client.net->corpGuid;
    Pic second = supplier;
    // A second supplier picture with its own link and thumbnail, so the supplier list holds two
    // items.
    second.link = u"BBBB0000-0000-4000-8000-000000000009"_s;
    second.small = u"5D000000-0000-4000-8000-00000000000D"_s;
    second.name = u"标签"_s;
    scriptDocument({own, supplier, second, platform});
    form->setWindowTitle(u"退货申请图片管理"_s);
    form->show();
    form->refresh();
    emit form->list(0, 1)->itemClicked(form->list(0, 1)->item(0));
    // The click fills the remark and owner, and setCurrentRow highlights the item for the
    // screenshot.
    form->list(0, 1)->setCurrentRow(0);
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"picture_gallery"_s));
    using ::testing::IsSupersetOf;
    // The shown texts include the three list captions, the owner line and the add button.
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                IsSupersetOf({u"客户图片"_s, u"供应商图片"_s, u"青枫鹿平台图片"_s, u"图片所属企业：供应商"_s, u"新增图片"_s}));

    TFrmImageDetail detail(client.context);
    detail.setPicture(twoColours(900, 600));
    detail.setDetails(u"客户"_s, u"王五"_s, u"2026-12-01 09:30:00"_s, u"外观"_s, u"150 KB"_s, u"外壳划痕，左侧卡扣断裂。"_s);
    detail.show();
    EXPECT_TRUE(testsupport::saveScreenshot(&detail, u"picture_detail"_s));
    EXPECT_EQ(detail.windowTitle(), u"图片详情"_s);
    EXPECT_THAT(testsupport::shownTexts(&detail),
                IsSupersetOf({u"客户"_s, u"王五"_s, u"2026-12-01 09:30:00"_s, u"外观"_s, u"150 KB"_s,
                              u"外壳划痕，左侧卡扣断裂。"_s, u"修改备注"_s, u"关闭"_s}));
}

TEST_F(GalleryFormsTest, DetailShowsTheStoredTextsAsWrittenEvenWhenTheyLookLikeMarkup)
{
    TFrmImageDetail detail(client.context);
    // Texts that look like HTML must still be shown exactly as written.
    detail.setDetails(u"<b>客户</b>"_s, u"<i>王五</i>"_s, u"2026-12-01 09:30:00"_s, u"<b>x</b>"_s, u"150 KB"_s,
                      QString());
    for (QLabel* label : {detail.lblCorp, detail.lblCreMan, detail.lblName}) {
        EXPECT_TRUE(testsupport::drawnAsWritten(label)) << label->text().toStdString();
        // The labels are wider than these texts, so the room taken cannot tell markup from text: the format does.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    // The label keeps the text unchanged.
    EXPECT_EQ(detail.lblName->text(), u"<b>x</b>"_s);
}
