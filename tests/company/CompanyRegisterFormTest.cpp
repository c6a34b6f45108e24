// The registration form offscreen against a scripted server: the location cascade over the region tables, the
// marks and the key filters, the pictures, and what each failure of an upload or the submission shows.

#include "RegisterFixture.h"
#include "company/CompanyRegistration.h"
#include "forms/FormRegistry.h"
#include "frame/RegistrationEntry.h"
#include "frame/kqPublic.Common.Information.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableStream.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QLabel>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace registertest;
using companyregister::Mark;
using testsupport::ScriptedTransport;

namespace {

// Each test gets a client whose server calls are answered by a script, temporary region and
// picture files, and a fresh form with its regions loaded from those files.
class CompanyRegisterForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TFrmCompanyRegister>(client.context);
        loadRegions(*form, files.dataPath());
    }

    // Answers the registration's calls: uploads get FileIDs F1, F2, … and the submission is accepted.
    void acceptAll()
    {
        client.net->onCall = [this](const remote::RpcCall& call) {
            // The fixture's counter is pre-incremented, so the first upload gets F1. It is never
            // reset, so the numbering runs on across calls within one test.
            if (call.method == u"Upload")
                return remote::RpcOutcome::answered(
                    rpc::Record{{u"Result"_s, true}, {u"FileID"_s, QString(u"F"_s + QString::number(++uploads))}});
            // Every call other than an upload, in practice the submission, is answered as
            // accepted.
            return remote::RpcOutcome::answered(rpc::Record{{u"Result"_s, true}, {u"Message"_s, u"提交成功。"_s}});
        };
    }

    // Collects the texts of the shown marks in kMarks order. isVisibleTo checks the marks' own
    // state relative to the form, so it works while the form itself is hidden.
    QStringList visibleMarks() const
    {
        QStringList out;
        for (Mark m : companyregister::kMarks)
            if (form->mark(m)->isVisibleTo(form.get()))
                out << form->mark(m)->text();
        return out;
    }

    testsupport::ScriptedClient client;
    RegisterFiles files;
    std::unique_ptr<TFrmCompanyRegister> form;
    int uploads = 0;
};

}  // namespace

TEST_F(CompanyRegisterForm, LocationStartsAtTheHomeRegionAndEachChoiceClearsTheLevelsBelow)
{
    EXPECT_EQ(form->cbbDistrict2->currentText(), u"广东省");
    EXPECT_EQ(form->cbbDistrict3->currentText(), u"广州市");
    EXPECT_EQ(form->cbbDistrict4->currentText(), u"天河区");
    // The F fields hold the region tables' ids looked up by code, not the names shown in the
    // boxes.
    EXPECT_EQ(form->FDistrict2, regions::idForCode(u"44"_s));
    EXPECT_EQ(form->FDistrict3, regions::idForCode(u"4401"_s));
    EXPECT_EQ(form->FDistrict4, regions::idForCode(u"440106"_s));
    // Only the cities of the chosen province are offered.
    EXPECT_EQ(form->cbbDistrict3->findText(u"杭州市"_s), -1);
    EXPECT_GE(form->cbbDistrict3->findText(u"深圳市"_s), 0);

    // A city change: its first district is chosen.
    form->cbbDistrict3->setCurrentText(u"深圳市"_s);
    // Choosing another city selects its first district, whose id differs from the old district's.
    EXPECT_EQ(form->FDistrict3, regions::idForCode(u"4403"_s));
    EXPECT_EQ(form->cbbDistrict4->currentIndex(), 0);
    EXPECT_EQ(form->FDistrict4.isEmpty(), false);
    EXPECT_NE(form->FDistrict4, regions::idForCode(u"440106"_s));

    // Another province: its first city and that city's first district.
    form->cbbDistrict2->setCurrentText(u"浙江省"_s);
    EXPECT_EQ(form->cbbDistrict3->currentText(), u"杭州市");
    EXPECT_EQ(form->FDistrict3, regions::idForCode(u"3301"_s));
    // The expected district is taken from the tables themselves: the first child of the newly
    // chosen city.
    EXPECT_EQ(form->FDistrict4, companyregister::RegionTables::childrenOf(form->Regions.districts, form->FDistrict3).first().id);
}

TEST_F(CompanyRegisterForm, AProvinceWithoutCitiesLeavesNoIdOfTheOldOne)
{
    // The tables a site may have made itself: one province without any city below it.
    QTemporaryDir own;
    // The standard provinces are filled in, then one extra province is appended and posted, with
    // no city referring to it.
    MemTable provinces;
    regions::fillTable(provinces, regions::Province);
    provinces.append();
    provinces.setValue(u"DocEntry", u"00000000-0000-4000-8000-000000000081"_s);
    provinces.setValue(u"Name", u"无下级地区"_s);
    ASSERT_TRUE(provinces.post());
    // Only the province table is written here; writeMissingTables supplies the others, so the home
    // region can still be found.
    ASSERT_TRUE(memtablestream::saveToFile(provinces, QDir(own.path()).filePath(u"CA001.DAT"_s)));
    regions::writeMissingTables(own.path());
    TFrmCompanyRegister second(client.context);
    loadRegions(second, own.path());
    ASSERT_EQ(second.cbbDistrict4->currentText(), u"天河区");

    second.cbbDistrict2->setCurrentText(u"无下级地区"_s);
    EXPECT_EQ(second.FDistrict2, u"00000000-0000-4000-8000-000000000081");
    // A province without cities must clear the lower ids rather than keep the old city and
    // district, and must empty and disable both lower boxes.
    EXPECT_TRUE(second.FDistrict3.isEmpty());
    EXPECT_TRUE(second.FDistrict4.isEmpty());
    EXPECT_EQ(second.cbbDistrict3->count(), 0);
    EXPECT_EQ(second.cbbDistrict4->count(), 0);
    EXPECT_FALSE(second.cbbDistrict3->isEnabled());
    EXPECT_FALSE(second.cbbDistrict4->isEnabled());
}

TEST_F(CompanyRegisterForm, WithoutTheHomeRegionTheFirstEntriesStay)
{
    // Tables that lack Guangdong: one province, one city, one district.
    QTemporaryDir other;
    MemTable provinces;
    regions::fillTable(provinces, regions::Province);
    // The first row only (北京市).
    MemTable one;
    // A table with the same fields but only the first province row.
    one.loadFrom(provinces.fieldDefs(), {provinces.rowValues(0)});
    ASSERT_TRUE(memtablestream::saveToFile(one, QDir(other.path()).filePath(u"CA001.DAT"_s)));
    regions::writeMissingTables(other.path());
    TFrmCompanyRegister second(client.context);
    loadRegions(second, other.path());
    EXPECT_EQ(second.cbbDistrict2->count(), 1);
    EXPECT_EQ(second.cbbDistrict2->currentText(), u"北京市");
    EXPECT_EQ(second.cbbDistrict3->currentIndex(), 0);
    // Without the home province, the first province, its first city and one of its districts are
    // chosen.
    EXPECT_EQ(second.FDistrict2, regions::idForCode(u"11"_s));
    EXPECT_EQ(second.FDistrict3, regions::idForCode(u"1101"_s));
    EXPECT_FALSE(second.FDistrict4.isEmpty());
}

TEST_F(CompanyRegisterForm, UnreadableRegionTablesAreToldOnceAndBlockTheSubmission)
{
    QTemporaryDir empty;
    TFrmCompanyRegister second(client.context);
    // The directory holds no table files at all.
    loadRegions(second, empty.path());
    // Exactly one message appears, although several tables are missing. It starts with a fixed
    // text and a line break, then names the files, CA001.DAT among them.
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_TRUE(client.ui.lastText().startsWith(u"读取地区资料失败，无法选择企业所在地：\r"_s));
    EXPECT_TRUE(client.ui.lastText().contains(u"CA001.DAT"_s));
    EXPECT_EQ(second.cbbDistrict2->count(), 0);

    acceptAll();
    fillValid(second, client.ui, files);
    // Messages raised while filling the form are cleared, so only what the save shows is compared.
    client.ui.clear();
    second.btnSave->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"未能读取地区资料，请重新启动程序后再注册。"_s});
    // The save is refused on the client; no call reaches the server.
    EXPECT_TRUE(client.net->sent.isEmpty());
}

TEST_F(CompanyRegisterForm, MarksShowWhatIsMissingAndNothingIsSent)
{
    // On an empty form each failed rule shows its mark, listed in kMarks order, and no message box
    // appears.
    form->btnSave->click();
    EXPECT_EQ(visibleMarks(), (QStringList{u"*企业法定名称不能少于5个字符"_s, u"*联系人不能少于2个字符"_s,
                                           u"*营业执照号码不能少于13个字符"_s, u"*请选择营业执照图片"_s,
                                           u"*国税税务登记证号不能少于13个字符"_s,
                                           u"*请填写区号或电话号码，号码不能少于7位"_s, u"*请选择国税税务登记证图片"_s,
                                           u"*请选择填写正确的联系地址"_s, u"*请填写11位手机号码"_s,
                                           u"*请选择企业店面图片"_s}));
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_TRUE(client.net->sent.isEmpty());
    testsupport::saveScreenshot(form.get(), u"company_register_marks"_s);

    // A mobile of 10 digits keeps its mark; the 11th digit takes it away and the form goes out.
    acceptAll();
    fillValid(*form, client.ui, files);
    // Ten digits: everything else is valid, so only the mobile's mark remains.
    form->edtMobile->setText(u"1380013800"_s);
    form->btnSave->click();
    EXPECT_EQ(visibleMarks(), QStringList{u"*请填写11位手机号码"_s});
    EXPECT_TRUE(client.net->sent.isEmpty());
    // One more digit makes eleven, so the mark goes and one submission is sent.
    QTest::keyClick(form->edtMobile, Qt::Key_0);
    form->btnSave->click();
    EXPECT_TRUE(visibleMarks().isEmpty());
    EXPECT_EQ(client.net->sentOf(u"SubmitText"_s).size(), 1);
}

TEST_F(CompanyRegisterForm, KeysOutsideAFieldsCharactersAreDroppedWithABeep)
{
    form->show();
    // "a" and "-" are each dropped with a beep, giving two beeps and leaving 1380.
    QTest::keyClicks(form->edtMobile, u"13a8-0"_s);
    EXPECT_EQ(form->edtMobile->text(), u"1380");
    EXPECT_EQ(client.ui.beeps, 2);
    // The licence accepts letters and "-" but not "_", so only one more beep is counted, making
    // three.
    QTest::keyClicks(form->edtLicense, u"44-01_ab"_s);
    EXPECT_EQ(form->edtLicense->text(), u"44-01ab");
    EXPECT_EQ(client.ui.beeps, 3);
    // A contact person of six characters cannot be typed.
    for (QChar c : u"欧阳明明明明"_s) {
        // Each character goes as its own key press carrying the character as text. The sixth is
        // refused, leaving five.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(form->edtLinkMan, &press);
    }
    EXPECT_EQ(form->edtLinkMan->text(), u"欧阳明明明");
    // Enter moves on without a beep.
    form->edtMobile->setFocus();
    // Return moves the focus on and does not beep; the count stays at three.
    QTest::keyClick(form->edtMobile, Qt::Key_Return);
    EXPECT_NE(form->focusWidget(), form->edtMobile);
    EXPECT_EQ(client.ui.beeps, 3);
}

TEST_F(CompanyRegisterForm, OtherSourceIsAskedForOnlyWhileChosenAndSurvivesTheTermsNotice)
{
    form->show();
    EXPECT_FALSE(form->edtOthSourc->isVisible());
    // Index 2 is the source choice that asks for another source's text.
    form->cbbSource->setCurrentIndex(2);
    EXPECT_TRUE(form->edtOthSourc->isVisible());
    EXPECT_TRUE(form->edtOthSourc->isEnabled());
    // CheckData validates without submitting, marking the empty other-source field.
    form->CheckData();
    EXPECT_TRUE(form->mark(Mark::OthSourc)->isVisible());
    form->edtOthSourc->setText(u"展会"_s);

    // The terms notice comes and goes: the chosen source and its text stay.
    client.ui.dialogHandler = [](QDialog* d) {
        // The handler stands in for the notice dialog. It checks the notice's caption and text,
        // then accepts it.
        EXPECT_EQ(static_cast<TFrmInformation*>(d)->DisplayCaption, u"信息");
        EXPECT_TRUE(static_cast<TFrmInformation*>(d)->DisplayText.contains(u"欢迎您注册使用“青枫鹿系统”！"_s));
        return int(QDialog::Accepted);
    };
    // The name field's first action opens the terms notice through the UI services.
    form->edtName->actions().first()->trigger();
    EXPECT_EQ(client.ui.dialogsRun.size(), 1);
    form->hide();
    // Hiding and showing the form again must keep the chosen source and its text.
    form->show();
    EXPECT_EQ(form->cbbSource->currentIndex(), 2);
    EXPECT_EQ(form->edtOthSourc->text(), u"展会");

    // Another source empties and hides it.
    form->cbbSource->setCurrentIndex(1);
    // Another source hides and empties the field, so CheckData no longer marks it.
    EXPECT_FALSE(form->edtOthSourc->isVisible());
    EXPECT_TRUE(form->edtOthSourc->text().isEmpty());
    form->CheckData();
    EXPECT_FALSE(form->mark(Mark::OthSourc)->isVisible());
}

TEST_F(CompanyRegisterForm, PictureChoiceKeepsThePathAndRefusesWhatIsNoJpeg)
{
    const QString licence = files.jpeg(u"licence.jpg"_s);
    choose(client.ui, form->btnLicenseImg, licence);
    // One file dialog is shown for the choice.
    EXPECT_EQ(client.ui.fileDialogsShown.size(), 1);
    // The edit shows only the file name; the full path is kept in FFullNameLicense.
    EXPECT_EQ(form->edtLicenseImg->text(), u"licence.jpg");
    EXPECT_EQ(form->FFullNameLicense, licence);

    // The file has a .jpg name but no JPEG content. It is refused by its content, and the earlier
    // choice stays.
    const QString fake = files.write(u"fake.jpg"_s, QByteArray("not a picture at all"));
    choose(client.ui, form->btnLicenseImg, fake);
    EXPECT_EQ(client.ui.lastText(), u"选择的图片不是JPG的格式，请重新选择图片！");
    EXPECT_EQ(form->FFullNameLicense, licence);  // nothing changed

    // Cancelling the dialog changes nothing either.
    client.ui.clear();
    // A click with no queued answer stands for a cancelled dialog.
    form->btnNatinTaxImg->click();
    EXPECT_TRUE(form->edtNatinTaxImg->text().isEmpty());
    EXPECT_TRUE(client.ui.messages.isEmpty());
}

TEST_F(CompanyRegisterForm, UploadAndSubmissionFailuresAreShownAndTheEntriesStay)
{
    fillValid(*form, client.ui, files);
    // prepare sets up one failure; shown lists the expected messages in order; the counts are the
    // Upload and SubmitText calls sent.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QStringList shown;
        int uploadsSent;
        int submitsSent;
    };
    // Kept so that a later case can restore the valid tax picture after earlier cases replaced it.
    const QString taxPath = form->FFullNameNatinTax;
    const Case cases[] = {
        {"picture_gone_after_choosing",
         [&] {
             // A path to a file that was never written. The licence is uploaded first and the tax
             // picture's check then stops, hence one upload.
             form->FFullNameNatinTax = files.dir.filePath(u"gone.jpg"_s);
             acceptAll();
         },
         {u"国税税务登记证图片不存在，请重新选择国税税务登记证图片！\r\n"_s + files.dir.filePath(u"gone.jpg"_s) + u"无效路径。"_s},
         1, 0},
        {"picture_too_large_refused_before_sending",
         [&] {
             // 5 MiB plus one byte, one over the limit. It is refused before its own upload, after
             // the licence's, hence one upload.
             form->FFullNameNatinTax = files.write(u"large.jpg"_s, QByteArray(5 * 1024 * 1024 + 1, 'x'));
             acceptAll();
         },
         {u"文件大小不能大于5M，请压缩后再进行上传。"_s}, 1, 0},
        {"upload_refused",
         [&] {
             // The valid path is restored. The server now refuses the first upload, the licence's,
             // and its text is appended to the message.
             form->FFullNameNatinTax = taxPath;
             client.net->onCall = [](const remote::RpcCall&) { return ScriptedTransport::refused(u"上传文件不能大于5M"_s); };
         },
         {u"营业执照图片上传失败！\r\n上传文件不能大于5M"_s}, 1, 0},
        {"upload_error_text",
         [&] { client.net->onCall = [](const remote::RpcCall&) { return ScriptedTransport::errorText(u"E5001"_s); }; },
         {u"营业执照图片上传失败！\r\nE5001"_s}, 1, 0},
        {"upload_unreachable",
         [&] { client.net->onCall = [](const remote::RpcCall&) { return ScriptedTransport::dropped(); }; },
         {u"连接服务器失败，请检查网络环境是否正常。"_s}, 1, 0},
        {"submission_refused",
         [&] {
             acceptAll();
             auto upload = client.net->onCall;
             client.net->onCall = [upload](const remote::RpcCall& call) {
                 // The uploads stay answered by the earlier handler and only the submission is
                 // refused. All three uploads go out, then one submission, and two messages
                 // follow: the server's text, then the general failure.
                 return call.method == u"SubmitText" ? ScriptedTransport::refused(u"提交过于频繁，请稍后再试。"_s)
                                                     : upload(call);
             };
         },
         {u"提交过于频繁，请稍后再试。"_s, u"提交失败！请稍后再尝试提交。"_s}, 3, 1},
        {"submission_unreachable",
         [&] {
             acceptAll();
             auto upload = client.net->onCall;
             client.net->onCall = [upload](const remote::RpcCall& call) {
                 return call.method == u"SubmitText" ? ScriptedTransport::dropped() : upload(call);
             };
         },
         {u"连接服务器失败，请检查网络环境是否正常。"_s}, 3, 1},
    };
    // The cases run in order on one form; each prepare changes only what differs from the state
    // the previous case left.
    for (const Case& c : cases) {
        // Adds the case's name to any failure's output.
        SCOPED_TRACE(c.name);
        client.ui.clear();
        client.net->sent.clear();
        c.prepare();
        form->btnSave->click();
        EXPECT_EQ(client.ui.texts(), c.shown);
        EXPECT_EQ(client.net->sentOf(u"Upload"_s).size(), c.uploadsSent);
        EXPECT_EQ(client.net->sentOf(u"SubmitText"_s).size(), c.submitsSent);
        // After every failure the save button is usable again and the entries are kept.
        EXPECT_TRUE(form->btnSave->isEnabled());
        EXPECT_EQ(form->edtName->text(), u"广州天河示范汽车维修有限公司");
        EXPECT_EQ(form->edtLicenseImg->text(), u"licence.jpg");
    }
}

TEST_F(CompanyRegisterForm, SubmissionSendsThePicturesThenTheTextAndOffersTheWebSite)
{
    acceptAll();
    fillValid(*form, client.ui, files);
    // The extension is sent trimmed: " 8001 " becomes ExtsNum=8001.
    form->edtExtsNum->setText(u" 8001 "_s);
    // The handler checks the success dialog's size, clicks its web site button and returns the
    // dialog's own result.
    client.ui.dialogHandler = [](QDialog* d) {
        EXPECT_EQ(d->size(), QSize(650, 260));
        testsupport::saveScreenshot(d, u"company_register_success"_s);
        auto* web = d->findChild<QPushButton*>(u"btnWebSite"_s);
        EXPECT_EQ(web->text(), u"到网站了解更多");
        web->click();
        return d->result();
    };
    form->btnSave->click();

    // Three uploads, in the order licence, tax registration, shop.
    const QList<remote::RpcCall> up = client.net->sentOf(u"Upload"_s);
    ASSERT_EQ(up.size(), 3);
    const QString titles[] = {u"营业执照图片"_s, u"国税税务登记证图片"_s, u"企业店面图片"_s};
    const QString names[] = {u"licence.jpg"_s, u"tax.jpg"_s, u"shop.jpg"_s};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(up[i].params.text(u"KindID"), domain::codes::kindRegistration);
        EXPECT_EQ(up[i].params.text(u"Title"), titles[i]);
        EXPECT_EQ(up[i].params.text(u"FileName"), names[i]);
        EXPECT_EQ(up[i].params.text(u"PostContent"), u"PIC");
        // No SessionKey parameter is sent with the uploads.
        EXPECT_FALSE(up[i].params.contains(u"SessionKey"));
    }
    const QList<remote::RpcCall> submit = client.net->sentOf(u"SubmitText"_s);
    ASSERT_EQ(submit.size(), 1);
    EXPECT_EQ(submit[0].params.text(u"Name"), u"企业注册提交");
    EXPECT_EQ(submit[0].params.text(u"TypeID"), domain::codes::typeRegistration);
    EXPECT_EQ(submit[0].params.text(u"appkey"), client.remote->settings().appKey);
    const QString text = submit[0].params.text(u"PostData");
    EXPECT_TRUE(text.contains(u"\r\nExtsNum=8001\r\n"_s));
    // PostData ends with the FileIDs in upload order, F1 to F3, as acceptAll hands them out.
    EXPECT_TRUE(text.endsWith(u"LicenseImg=F1\r\nNatinTaxImg=F2\r\nCompanyImg=F3"_s));
    // The default home district's id goes out when the user changed nothing.
    EXPECT_TRUE(text.contains(u"District4="_s + regions::idForCode(u"440106"_s)));

    // The web site button opened the settings' site through the UI services.
    EXPECT_EQ(client.ui.urls, QList<QUrl>{client.remote->settings().webSiteUrl()});
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST(CompanyRegisterEntry, TheLoginFormsRegistrationOpensTheForm)
{
    testsupport::ScriptedClient client;
    forms::FormRegistry registry;
    registerCompanyForms(registry);
    QString shown;
    client.ui.dialogHandler = [&](QDialog* d) {
        shown = d->objectName();
        // The handler records which dialog was run and rejects it, so nothing is filled.
        return int(QDialog::Rejected);
    };
    registrationEntry().RunCompanyRegister(client.context);
    // Clears the global registration entry afterwards, so it does not carry into other tests.
    setRegistrationEntry(nullptr);
    EXPECT_EQ(shown, u"FrmCompanyRegister");
}

TEST_F(CompanyRegisterForm, Screenshot)
{
    // Sized to its size hint before showing, so the screenshot holds the whole form.
    form->resize(form->sizeHint());
    form->show();
    form->cbbSource->setCurrentIndex(2);
    form->edtName->setText(u"广州天河示范汽车维修有限公司"_s);
    form->edtLicense->setText(u"4401062000123"_s);
    ASSERT_TRUE(testsupport::saveScreenshot(form.get(), u"company_register"_s));
    EXPECT_EQ(form->windowTitle(), u"企业帐号注册"_s);
    // IsSupersetOf lets the form show other texts too; only these must be among them.
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                ::testing::IsSupersetOf({u"广州天河示范汽车维修有限公司"_s, u"4401062000123"_s, u"企业法定名称："_s,
                                         u"营业执照："_s, u"验证手机："_s, u"提交注册"_s,
                                         u"如有疑问请咨询青枫鹿客服中心：400-613-2870"_s}));
    EXPECT_EQ(form->cbbSource->currentIndex(), 2);
}
