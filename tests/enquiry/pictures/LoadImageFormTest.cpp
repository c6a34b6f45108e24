// The upload form on the scripted server: what the two uploads and the registration send, the pages each
// outcome leads to, the questions before leaving, and temporary files gone on every path.

#include "PicturesTestSupport.h"
#include "enquiry/pictures/uLoadImage.h"
#include "imaging/AnnotationView.h"
#include "imaging/ColorSwatches.h"
#include "imaging/SquareCanvas.h"
#include "imaging/CropView.h"
#include "platform/core/Guid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTest>
#include <gmock/gmock.h>

using namespace Qt::StringLiterals;
using namespace picturestest;

namespace {

// Each test gets its own temporary application folders, a logged-in scripted client and a fresh
// form for document kDoc in the return-part group. Upload calls are recorded in the order they
// arrive, and every other call keeps the transport's normal scripted answers.
class LoadImageFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT_TRUE returns from SetUp when it fails, so the hook and the form are never set up
        // after a failed login or a failed save.
        ASSERT_TRUE(client.login());
        // The source is a 400 × 200 picture, blue where x < 200 and green from x 200. Pixel checks
        // below rely on this split.
        source = folders.dir.filePath(u"source.png"_s);
        ASSERT_TRUE(twoColours(400, 200).save(source));
        // Only "Upload" is intercepted. Every other method falls through to defaultAnswer, so
        // answers scripted with on(), such as GetImageList action 4, still apply.
        client.net->onCall = [this](const remote::RpcCall& call) {
            if (call.method == u"Upload") {
                // The call is appended before uploadAnswer runs. This makes the count it receives
                // 1-based: 1 for the large picture and 2 for the small one, matching
                // FailureCase::upload.
                uploads.append(call);
                if (uploadAnswer)
                    return uploadAnswer(int(uploads.size()));
                // The default answer is a success with a new GUID on each call, so the large and
                // the small picture get different FileIDs.
                return remote::RpcOutcome::answered(rpc::Record{{u"Result"_s, true}, {u"FileID"_s, guid::newGuidString()}});
            }
            return client.net->defaultAnswer(call);
        };
        form = std::make_unique<TFrmLoadImage>(client.context);
        // The registration test expects these two values back as DocID and FilGrpID, so they must
        // be set before any click.
        form->LDocID = kDoc;
        form->LFilGrpID = filegroups::fgReturnPart;
    }

    // Chooses the file, goes on with the whole picture and names it.
    void toEditPage(const QString& name = u"刹车片磨损"_s)
    {
        // Queues the path that the file dialog returns when btnSelect asks for a file.
        client.ui.openFileAnswers = {source};
        form->btnSelect->click();
        // No selection is made, so Next asks whether to take the whole picture, and Yes goes on to
        // the edit page.
        client.ui.answers = {ui::Yes};
        form->btnNext->click();
        // ASSERT_EQ here only returns from this helper. The calling test keeps running if the edit
        // page was not reached.
        ASSERT_EQ(form->pcMain->currentWidget(), form->tsEdit);
        form->edtName->setText(name);
    }

    // Decodes the FileStream bytes of the i-th recorded upload: 0 is the large picture and 1 is
    // the thumbnail.
    QImage sentPicture(int i) const { return imaging::loadPicture(uploads.at(i).params.value(u"FileStream").bytes()); }

    AppFolders folders;
    testsupport::ScriptedClient client;
    std::unique_ptr<TFrmLoadImage> form;
    QString source;
    QList<remote::RpcCall> uploads;
    // When null, uploads get the default success answer. Setting it back to nullptr restores that
    // default.
    std::function<remote::RpcOutcome(int)> uploadAnswer;
};

}  // namespace

TEST_F(LoadImageFormTest, UploadsBothSizesThenRegistersThePairAndShowsSuccess)
{
    // The spaces around the name must reach Title unchanged, while the remark below is expected
    // trimmed on both ends.
    toEditPage(u" 刹车片磨损 "_s);
    form->memRemark->setPlainText(u"  左前轮\n内侧  "_s);
    // A red rectangle at x 20, y 20, 100 × 80, in the coordinates of the 400 × 200 picture.
    form->ImageEdit->addAnnotation({imaging::Tool::Rectangle, QRectF(20, 20, 100, 80), {}, Qt::red, 4, {}, 16});
    form->btnUpload->click();

    // The large picture is sent first and the small one second; the checks below index them in
    // that order.
    ASSERT_EQ(uploads.size(), 2);
    const rpc::Record& large = uploads[0].params;
    const rpc::Record& small = uploads[1].params;
    EXPECT_EQ(large.text(u"KindID"), filegroups::fgReturnPart);
    EXPECT_EQ(large.text(u"Title"), u" 刹车片磨损 "_s) << "the name as typed";
    EXPECT_EQ(large.text(u"PostContent"), u"左前轮\n内侧"_s);
    EXPECT_EQ(small.text(u"PostContent"), QString()) << "only the large picture carries the remark";
    // Both file names must be a GUID followed by ".jpg". chopped(4) drops the four-character
    // extension before the GUID check.
    for (const rpc::Record& r : {large, small}) {
        const QString name = r.text(u"FileName");
        EXPECT_TRUE(name.endsWith(u".jpg"_s) && guid::isGuidText(name.chopped(4))) << name.toStdString();
    }
    // 400 × 200 is fitted into 400 × 400 (never enlarged to 1000) and into 100 × 100.
    const QImage big = sentPicture(0), thumb = sentPicture(1);
    // 400 × 200 centred in a 400 × 400 square leaves canvas above and below, with the picture at y
    // 100…300.
    ASSERT_EQ(big.size(), QSize(400, 400));
    ASSERT_EQ(thumb.size(), QSize(100, 100));
    // y 20 lies above the picture's top (y 100), so this pixel must be canvas colour.
    EXPECT_TRUE(near(big.pixel(200, 20), imaging::kCanvasColor, 8)) << "the canvas above the picture";
    // The box's top edge at picture y 20 lands at y 120, and x 70 is inside its span 20…120. A
    // tolerance of 60 absorbs the JPEG blur of a 4-pixel line.
    EXPECT_TRUE(near(big.pixel(70, 100 + 20), Qt::red, 60)) << "the box's top edge is in the picture";
    // x 300 is in the green half, and y 250 is picture row 150, below the box.
    EXPECT_TRUE(near(big.pixel(300, 250), QColor(0x30, 0xA0, 0x30)));

    // The registration is the GetImageList call with action 4, and it must be sent exactly once.
    const QList<ParamText> reg = client.net->paramsOf(u"GetImageList"_s, 4);
    ASSERT_EQ(reg.size(), 1);
    // Collecting only the keys checks the order in which the parameters were sent, not just their
    // values.
    QStringList keys;
    for (const auto& [k, v] : reg[0].lines())
        keys << k;
    EXPECT_EQ(keys, (QStringList{u"LargeID"_s, u"SmallID"_s, u"LinkNum"_s, u"DocID"_s, u"FilGrpID"_s, u"DataAction"_s,
                                 u"ResultDataset"_s}));
    EXPECT_EQ(reg[0].value(u"DocID"), kDoc);
    EXPECT_EQ(reg[0].value(u"FilGrpID"), filegroups::fgReturnPart);
    EXPECT_TRUE(guid::isGuidText(reg[0].value(u"LinkNum")));
    EXPECT_EQ(reg[0].value(u"ResultDataset"), u"0"_s);

    // Success must leave no temporary file behind and must re-enable the upload button for a later
    // upload.
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsSuccess);
    EXPECT_TRUE(folders.tempFiles().isEmpty());
    EXPECT_TRUE(form->btnUpload->isEnabled());
    form->btnSuccessClose->click();
    // Closing from the success page ends the dialog with result 1, while cancelling elsewhere
    // gives 2.
    EXPECT_EQ(form->result(), 1);
}

// One failure row: how the uploads and the registration are answered, and what the form must then
// have sent and shown.
struct FailureCase {
    const char* name;
    std::function<remote::RpcOutcome(int)> upload;  // answer to the n-th upload (1-based)
    // When true, GetImageList action 4 is answered refused while both uploads succeed.
    bool registrationRefused;
    // This is 2 in every row, so the thumbnail is still sent after the large picture fails.
    int uploadsSent;
    // This is 0 when an upload failed, since nothing is registered then, and 1 when only the
    // registration was refused.
    int registrations;
    QString shown;  // the text shown to the user, if any
};

class LoadImageFailureTest : public LoadImageFormTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoadImageFailureTest, EndsOnTheFailurePageWithNoTemporaryFileLeft)
{
    const FailureCase& c = GetParam();
    // nullptr, as in the third row, keeps the default success answer for both uploads.
    uploadAnswer = c.upload;
    if (c.registrationRefused)
        client.net->on(u"GetImageList"_s, 4, ScriptedTransport::refused());
    toEditPage();
    // Drops the messages from toEditPage, so c.shown is compared only with what the upload path
    // showed.
    client.ui.messages.clear();
    form->btnUpload->click();
    EXPECT_EQ(uploads.size(), c.uploadsSent);
    EXPECT_EQ(client.net->paramsOf(u"GetImageList"_s, 4).size(), c.registrations);
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsFail);
    EXPECT_EQ(client.ui.lastText(), c.shown);
    EXPECT_TRUE(folders.tempFiles().isEmpty());
    EXPECT_TRUE(form->btnUpload->isEnabled());

    // "上一步" goes back to try again; the new registration uses a new link number.
    form->btnPrior->click();
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsEdit);
    // Restores successful uploads and registration, so the retry must reach the success page
    // whatever the row scripted.
    uploadAnswer = nullptr;
    client.net->on(u"GetImageList"_s, 4, ScriptedTransport::ok());
    form->btnUpload->click();
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsSuccess);
    const QList<ParamText> reg = client.net->paramsOf(u"GetImageList"_s, 4);
    // Only the registration-refused row sends a registration on its failed try, giving two to
    // compare; the retry must not reuse that LinkNum.
    if (reg.size() == 2) {
        EXPECT_NE(reg[0].value(u"LinkNum"), reg[1].value(u"LinkNum"));
    }
}

// Three rows: a refused large upload, an error text from the server shown as is, and a refused
// registration with the generic failure message. Each row's name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LoadImageFailureTest,
    ::testing::Values(
        FailureCase{"large_refused_small_still_sent",
                    [](int n) {
                        // n is 1 for the large picture, which is refused; the thumbnail upload
                        // still succeeds.
                        return n == 1 ? ScriptedTransport::refused()
                                      : remote::RpcOutcome::answered(rpc::Record{
                                            {u"Result"_s, true}, {u"FileID"_s, guid::newGuidString()}});
                    },
                    false, 2, 0, {}},
        FailureCase{"error_answer_shown", [](int) { return ScriptedTransport::errorText(u"存储空间不足"_s); }, false, 2,
                    0, u"存储空间不足"_s},
        FailureCase{"registration_refused_is_no_success", nullptr, true, 2, 1,
                    u"图片上传失败，请稍后重试或者联系青枫鹿：400-613-2870"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadImageFormTest, CropsToTheSelectionAndAsksBeforeTakingTheWholePicture)
{
    // With no file chosen, Next only shows a message and stays on the select page.
    form->btnNext->click();
    EXPECT_EQ(client.ui.lastText(), u"请先选择要处理的图片文件。"_s);
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsSelect);

    client.ui.openFileAnswers = {source};
    form->btnSelect->click();
    // No to the whole-picture question keeps the select page, so the user can draw a selection
    // first.
    client.ui.answers = {ui::No};
    form->btnNext->click();
    EXPECT_EQ(client.ui.messages.last().caption, u"询问"_s);
    EXPECT_EQ(client.ui.lastText(), u"您当前还没有选择要截取的范围，确定要选择整个图片进行下一步的操作吗？"_s);
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsSelect);

    // x 250…350 and y 50…110 lie entirely in the green half (x ≥ 200).
    form->ImageSource->setSelection(QRect(250, 50, 100, 60));  // inside the green half
    form->btnNext->click();
    ASSERT_EQ(form->pcMain->currentWidget(), form->tsEdit);
    // The edit picture is exactly the crop. Its centre (50, 30) is exact green because the source
    // is a lossless PNG.
    EXPECT_EQ(form->ImageEdit->picture().size(), QSize(100, 60));
    EXPECT_EQ(form->ImageEdit->picture().pixel(50, 30), qRgb(0x30, 0xA0, 0x30));
    // The selection is cleared once the crop is taken.
    EXPECT_FALSE(form->ImageSource->hasSelection());

    // A file that is not a picture is refused with a message and changes nothing.
    const QString text = folders.dir.filePath(u"notes.jpg"_s);
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    client.ui.openFileAnswers = {text};
    form->btnSelect->click();
    // startsWith is used because more text may follow the fixed start of the message.
    EXPECT_TRUE(client.ui.lastText().startsWith(u"无法读取所选的图片文件"_s));
}

// The annotation tools are three picture buttons (rectangle, ellipse, text) besides "撤销"; a pressed one draws one
// object by mouse, which is sent with the picture.
TEST_F(LoadImageFormTest, ThePictureToolsDrawOneBoxByMouseThatIsSentWithThePicture)
{
    // The form is shown and exposed so the viewport has real geometry, giving correct mapFromScene
    // results and delivered mouse events.
    form->resize(900, 700);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    toEditPage();
    // Counts the checkable, visible tool buttons named "btn…". Exactly these three must exist, in
    // sorted order.
    QStringList tools;
    for (QToolButton* b : form->findChildren<QToolButton*>())
        if (b->isCheckable() && b->isVisible() && b->objectName().startsWith(u"btn"_s))
            tools << b->objectName();
    tools.sort();
    EXPECT_EQ(tools, (QStringList{u"btnEllipse"_s, u"btnRect"_s, u"btnText"_s}));
    for (QToolButton* b : {form->btnRect, form->btnEllipse, form->btnText}) {
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << b->objectName().toStdString();
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_FALSE(b->toolTip().isEmpty());
    }
    // The colour is chosen before the tool is pressed; the drawn box is expected red in the sent
    // picture.
    form->colors->choose(Qt::red);
    form->btnRect->click();
    EXPECT_TRUE(form->btnRect->isChecked());
    EXPECT_FALSE(form->btnEllipse->isChecked());

    // Across the blue and the green half (picture pixels of the 400 × 200 source).
    const QPoint from = form->ImageEdit->mapFromScene(QPointF(60, 60));
    const QPoint to = form->ImageEdit->mapFromScene(QPointF(340, 140));
    QWidget* viewport = form->ImageEdit->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    const QList<imaging::Annotation> drawn = form->ImageEdit->annotations();
    // One drag makes one annotation, after which the tool button unpresses itself.
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_EQ(drawn[0].shape, imaging::Tool::Rectangle);
    EXPECT_FALSE(form->btnRect->isChecked()) << "one box per press";

    form->btnUpload->click();
    ASSERT_EQ(uploads.size(), 2);
    // The sent 400 × 400 picture holds the source at y 100…300: the box's top edge runs along y = 160.
    const QImage big = sentPicture(0);
    EXPECT_TRUE(reddish(big.pixel(150, 160))) << "the top edge";
    EXPECT_TRUE(near(big.pixel(150, 200), QColor(0x20, 0x40, 0xC0))) << "inside the box is the picture";
}

TEST_F(LoadImageFormTest, NameIsRequiredAndNothingIsSentWithoutOne)
{
    // A name of spaces only is treated as empty, so nothing is uploaded and the edit page stays.
    toEditPage(u"   "_s);
    form->btnUpload->click();
    EXPECT_EQ(client.ui.lastText(), u"请先输入图片的名称再进行提交操作。"_s);
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsEdit);
}

TEST_F(LoadImageFormTest, LeavingAsksOnlyOnceAPictureWasChosen)
{
    // Before any picture is chosen, cancelling closes without a question, with result 2.
    form->btnCancel1->click();
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_EQ(form->result(), 2);

    // A second form on the stack, so its chosen picture does not touch the fixture's form.
    TFrmLoadImage second(client.context);
    client.ui.openFileAnswers = {source};
    second.btnSelect->click();
    client.ui.answers = {ui::No};
    // reject() asks the same question as Cancel. The answer No keeps the dialog open with result
    // 0.
    second.reject();  // Esc or the window's close button
    EXPECT_EQ(client.ui.lastText(), u"您添加的图片尚未成功上传，是否确定直接退出？"_s);
    EXPECT_EQ(client.ui.messages.last().caption, u"信息"_s);
    EXPECT_EQ(second.result(), 0) << "still open";
    client.ui.answers = {ui::Yes};
    // Yes closes it with result 2, the same as the first form's plain cancel.
    second.btnCancel1->click();
    EXPECT_EQ(second.result(), 2);
}

// Walks the three pages (crop, annotate, success), saving a screenshot of each and checking the
// texts shown there.
TEST_F(LoadImageFormTest, Screenshots)
{
    form->show();
    client.ui.openFileAnswers = {source};
    form->btnSelect->click();
    // A selection is drawn so the crop screenshot shows it.
    form->ImageSource->setSelection(QRect(100, 40, 220, 120));
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"picture_upload_crop"_s));
    using ::testing::IsSupersetOf;
    EXPECT_EQ(form->windowTitle(), u"图片上传"_s);
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                IsSupersetOf({u"选择图片并裁剪"_s, u"选择图片"_s, u"确定"_s, u"取消"_s}));
    EXPECT_TRUE(form->btnNext->isEnabled()) << "a picture is chosen";
    client.ui.answers = {ui::Yes};
    // Clearing the selection makes Next ask the whole-picture question, answered Yes above.
    form->ImageSource->clearSelection();
    form->btnNext->click();
    form->edtName->setText(u"刹车片磨损"_s);
    form->memRemark->setPlainText(u"左前轮内侧磨损严重"_s);
    // Three annotation kinds (ellipse, text and arrow) are drawn so the annotate screenshot shows
    // each.
    form->ImageEdit->addAnnotation({imaging::Tool::Ellipse, QRectF(150, 40, 120, 90), {}, Qt::red, 4, {}, 16});
    form->ImageEdit->addAnnotation({imaging::Tool::Text, QRectF(20, 140, 0, 0), {}, Qt::yellow, 2, u"磨损处"_s, 28});
    form->ImageEdit->addAnnotation({imaging::Tool::Arrow, {}, QLineF(120, 165, 170, 110), Qt::yellow, 3, {}, 16});
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"picture_upload_annotate"_s));
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                IsSupersetOf({u"图片处理"_s, u"图片名称："_s, u"刹车片磨损"_s, u"图片备注："_s, u"左前轮内侧磨损严重"_s,
                              u"撤销"_s, u"上传图片"_s, u"取消"_s}));
    EXPECT_TRUE(form->btnUpload->isEnabled());
    form->btnUpload->click();
    EXPECT_EQ(form->pcMain->currentWidget(), form->tsSuccess);
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"picture_upload_success"_s));
    // On the success page the shown texts must be exactly these three, in this order.
    EXPECT_EQ(testsupport::shownTexts(form.get()),
              (QStringList{u"图片成功递交"_s, u"您的图片已经成功提交，在图片管理界面可以进行相关图片的管理。"_s, u"关闭"_s}));
}
