// The company registration against the real platform server on loopback, before anyone is logged in: a
// registration made through the form and stored with its pictures for review; every field the server checks, with
// its text; pictures that are no JPEG; the location after a province change; and the per-address limit.

#include "RegisterFixture.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace registertest;
namespace reg = testsupport::registration;

namespace {

// The service path every call in this file goes to.
const QString kSystem = u"/$System"_s;
// The server's refusal once an address reaches its limit; the limit tests expect it both as a
// direct answer and among the form's messages.
const QString kTooOften = u"提交过于频繁，请稍后再试。"_s;

class RegistrationEndToEnd : public ::testing::Test {
protected:
    // Each test gets a server on loopback, a client started with nobody logged in, and a
    // registration form whose regions are already loaded.
    void SetUp() override
    {
        // configure runs after demo mode is turned off and before the client starts, so a
        // subclass's options, such as the per-address limits, are in place before the first call.
        client.srv.options().demo = false;
        configure(client.srv.options());
        ASSERT_TRUE(client.startLoggedOut());
        // The form is built on the client's context; the tests answer its file dialogs and message
        // boxes through client.ui.
        form = std::make_unique<TFrmCompanyRegister>(client.context);
        // Regions load at once from the test folder instead of on the form's timer.
        loadRegions(*form, files.dataPath());
    }
    virtual void configure(testsupport::ServerFixture::Options&) {}

    // An error reply fails the test with the error's text, but the call still returns whatever
    // record the reply holds, so the caller's own checks report as well.
    rpc::Record call(const QString& method, const rpc::Record& params, const rpc::Value& id = {})
    {
        const rpc::Reply r = client.srv.call(kSystem, method, params, id);
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }
    QString uploadPicture(const QByteArray& bytes = reg::sampleJpeg())
    {
        return call(u"Upload"_s, reg::uploadParams(client.srv.appKey(), u"营业执照图片"_s, bytes)).text(u"FileID");
    }
    reg::Lines validLines()
    {
        // Three fresh uploads per call, so each registration built here uses three of the
        // address's uploads; the limit tests count on this.
        return reg::validLines(uploadPicture(), uploadPicture(), uploadPicture());
    }
    rpc::Record submit(const reg::Lines& lines, const rpc::Value& id = {})
    {
        // The id, when given, is what lets a repeated submission be answered as a retry.
        return call(u"SubmitText"_s, reg::submitParams(client.srv.appKey(), reg::postData(lines)), id);
    }
    QVariant stored(const QString& column, const QString& name)
    {
        // The column is pasted into the statement and only the name is bound, so callers pass
        // fixed column names from this file.
        return client.srv.scalar(u"SELECT "_s + column + u" FROM Registrations WHERE Name = ?"_s, {name});
    }

    // Declared before form, so by the language's reverse order the form is destroyed first, while
    // the client and files still exist.
    testsupport::LoggedInClient client;
    RegisterFiles files;
    std::unique_ptr<TFrmCompanyRegister> form;
};

}  // namespace

TEST_F(RegistrationEndToEnd, FormStoresTheRegistrationAndItsPicturesForReview)
{
    fillValid(*form, client.ui, files);
    // Index 2 is the other source: it is stored as Source 3, needs the text, and the text is saved
    // trimmed.
    form->cbbSource->setCurrentIndex(2);
    form->edtOthSourc->setText(u" 行业展会 "_s);
    bool boxShown = false;
    // Accepting lets the click return; boxShown ends up true only if the last dialog shown was the
    // success box.
    client.ui.dialogHandler = [&](QDialog* d) {
        boxShown = d->objectName() == u"FrmCompanyRegisterSuccess";
        return int(QDialog::Accepted);
    };
    // Taken before the click to show below that registering adds no company.
    const int corpsBefore = client.srv.count(u"Corps"_s);
    form->btnSave->click();
    // On failure, every text the form showed is printed to explain why.
    ASSERT_TRUE(boxShown) << client.ui.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_EQ(form->result(), QDialog::Accepted);

    const QString name = u"广州天河示范汽车维修有限公司"_s;
    ASSERT_EQ(client.srv.count(u"Registrations"_s), 1);
    // District ids come from region codes 44, 4401 and 440106, the selection the form holds after
    // loading and filling; the client address is loopback's because the server sees the test
    // client there.
    const std::pair<QString, QVariant> expected[] = {
        {u"LinkMan"_s, u"张明"_s},
        {u"District2"_s, regions::idForCode(u"44"_s)},
        {u"District3"_s, regions::idForCode(u"4401"_s)},
        {u"District4"_s, regions::idForCode(u"440106"_s)},
        {u"AreaCode"_s, u"020"_s},
        {u"Telephone"_s, u"87654321"_s},
        {u"ExtsNum"_s, u"8001"_s},
        {u"Mobile"_s, u"13800138000"_s},
        {u"Source"_s, 3},
        {u"OthSourc"_s, u"行业展会"_s},
        {u"Address"_s, u"广州市天河区天河路100号"_s},
        {u"License"_s, u"4401062000123"_s},
        {u"NatinTax"_s, u"440106123456789"_s},
        {u"CorpKind"_s, 0},
        {u"FromSource"_s, 1},
        {u"LandTax"_s, u""_s},
        {u"Reviewed"_s, 0},
        {u"ClientAddress"_s, u"127.0.0.1"_s},
    };
    // Values compare as strings, so integer columns such as Source match their number's text.
    for (const auto& [column, value] : expected)
        EXPECT_EQ(stored(column, name).toString(), value.toString()) << column.toStdString();

    // The pictures: registration pictures of no company, stored under their generated ids with the bytes chosen.
    const std::pair<QString, QString> pictures[] = {{u"LicenseImg"_s, form->FFullNameLicense},
                                                    {u"NatinTaxImg"_s, form->FFullNameNatinTax},
                                                    {u"CompanyImg"_s, form->FFullNameCompany}};
    QSet<QString> ids;
    // For each picture column: the stored id has exactly one Files row of the registration kind
    // with no company, and the file kept under uploads/ has the same bytes as the file chosen.
    for (const auto& [column, path] : pictures) {
        const QString id = stored(column, name).toString();
        ids.insert(id);
        EXPECT_EQ(client.srv.count(u"Files"_s, u"FileID = ? AND KindID = ? AND COALESCE(CorpGUID, '') = ''"_s,
                                   {id, reg::kKind}),
                  1)
            << column.toStdString();
        QFile source(path), kept(client.srv.filesDir() + u"/uploads/"_s + id);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << column.toStdString();
        EXPECT_EQ(kept.readAll(), source.readAll()) << column.toStdString();
    }
    // Three different ids: no upload was reused for another column.
    EXPECT_EQ(ids.size(), 3);
    // Files of nobody's company are the ones sent before login (the demo data holds files of its company).
    EXPECT_EQ(client.srv.count(u"Files"_s, u"COALESCE(CorpGUID, '') = ''"_s), 3);
    // Stored for review only: no company account came of it.
    EXPECT_EQ(client.srv.count(u"Corps"_s), corpsBefore);
}

TEST_F(RegistrationEndToEnd, AProvinceChangeClearsTheLowerLevelsOnTheWayToTheServer)
{
    fillValid(*form, client.ui, files);
    form->edtName->setText(u"杭州示范汽车维修有限公司"_s);
    // Checked first so the assertions below show that the province change, not the first
    // selection, decided the districts.
    ASSERT_EQ(form->FDistrict4, regions::idForCode(u"440106"_s));
    form->cbbDistrict2->setCurrentText(u"浙江省"_s);
    form->btnSave->click();
    const QString name = u"杭州示范汽车维修有限公司"_s;
    ASSERT_EQ(client.srv.count(u"Registrations"_s, u"Name = ?"_s, {name}), 1) << client.ui.texts().join(u"|"_s).toStdString();
    // The new province with its first city and that city's first district: nothing of 广州 / 天河区 is left.
    EXPECT_EQ(stored(u"District2"_s, name).toString(), regions::idForCode(u"33"_s));
    EXPECT_EQ(stored(u"District3"_s, name).toString(), regions::idForCode(u"3301"_s));
    // The district is not named by code: it must equal what the form held and, below, have 3301 as
    // its parent row.
    EXPECT_EQ(stored(u"District4"_s, name).toString(), form->FDistrict4);
    EXPECT_EQ(client.srv.scalar(u"SELECT parentid FROM District WHERE DocEntry = ?"_s, {form->FDistrict4}).toString(),
              regions::idForCode(u"3301"_s));
}

TEST_F(RegistrationEndToEnd, TheServerChecksEveryFieldWithItsText)
{
    const reg::Lines valid = validLines();
    // Uploaded by a logged-in company under another KindID, so it is an existing file that still
    // must not count as a registration picture.
    const QString otherKind = [&] {
        // A picture of another kind, uploaded after login by a company: never a registration picture.
        const auto account = client.srv.addAccount(u"3100000007"_s, u"keepr"_s, u"Pw-7"_s);
        rpc::Record p = reg::uploadParams(client.srv.appKey(), u"配件图片"_s, reg::sampleJpeg());
        p.set(u"KindID"_s, u"07FA3EE5-7170-4D1C-A531-D5F5F9DC2778"_s);
        p.set(u"SessionKey"_s, client.srv.login(account));
        return call(u"Upload"_s, p).text(u"FileID");
    }();
    ASSERT_FALSE(otherKind.isEmpty());
    // Ids of cities in two provinces, for rows that pair a level with the wrong parent or put a
    // city where a district belongs.
    const QString guangzhou = regions::idForCode(u"4401"_s), hangzhou = regions::idForCode(u"3301"_s);
    struct Case {
        const char* name;
        QString key, value;
        QString message;
    };
    // Each row replaces one line of the valid set. Pairs straddle the server's ranges: name 5 to
    // 50, licence and tax number 13 to 20 digits, letters or '-', contact 2 to 5, area code 1 to 4
    // digits, telephone 7 to 8, extension up to 8, mobile 11, address up to 100. Source 4 is
    // unknown and Source 3 needs its text. Province, city and district must each be the child of
    // the level above; picture ids must name registration pictures; an unknown or repeated key
    // makes the whole text malformed.
    const Case cases[] = {
        {"name_4", u"Name"_s, u"四个字符"_s, u"企业法定名称应为5到50个字符。"_s},
        {"name_51", u"Name"_s, QString(51, u'名'), u"企业法定名称应为5到50个字符。"_s},
        {"licence_12", u"License"_s, u"440106200012"_s, u"营业执照号码应为13到20位的数字、字母或“-”。"_s},
        {"licence_21", u"License"_s, QString(21, u'4'), u"营业执照号码应为13到20位的数字、字母或“-”。"_s},
        {"licence_sign", u"License"_s, u"4401062000123;"_s, u"营业执照号码应为13到20位的数字、字母或“-”。"_s},
        {"tax_12", u"NatinTax"_s, u"440106123456"_s, u"国税税务登记证号应为13到20位的数字、字母或“-”。"_s},
        {"contact_1", u"LinkMan"_s, u"张"_s, u"联系人姓名应为2到5个字符。"_s},
        {"contact_6", u"LinkMan"_s, u"欧阳明明明明"_s, u"联系人姓名应为2到5个字符。"_s},
        {"no_area_code", u"AreaCode"_s, QString(), u"区号应为1到4位数字。"_s},
        {"area_code_letters", u"AreaCode"_s, u"02a"_s, u"区号应为1到4位数字。"_s},
        {"telephone_6", u"Telephone"_s, u"876543"_s, u"电话号码应为7到8位数字。"_s},
        {"telephone_9", u"Telephone"_s, u"876543210"_s, u"电话号码应为7到8位数字。"_s},
        {"extension_9", u"ExtsNum"_s, u"123456789"_s, u"分机号应为不超过8位的数字。"_s},
        {"mobile_10", u"Mobile"_s, u"1380013800"_s, u"手机号码应为11位数字。"_s},
        {"mobile_letters", u"Mobile"_s, u"1380013800x"_s, u"手机号码应为11位数字。"_s},
        {"source_4", u"Source"_s, u"4"_s, u"获知来源不正确。"_s},
        {"other_without_text", u"Source"_s, u"3"_s, u"请填写其他来源说明（不超过50个字符）。"_s},
        {"address_blank", u"Address"_s, u"  "_s, u"请填写联系地址（不超过100个字符）。"_s},
        {"address_101", u"Address"_s, QString(101, u'路'), u"请填写联系地址（不超过100个字符）。"_s},
        {"no_province", u"District2"_s, QString(), u"请选择企业所在地。"_s},
        {"unknown_province", u"District2"_s, u"00000000-0000-0000-0000-000000000000"_s, u"请选择企业所在地。"_s},
        {"city_of_another_province", u"District3"_s, hangzhou, u"请选择企业所在地。"_s},
        {"city_missing_where_there_are_cities", u"District3"_s, QString(), u"请选择企业所在地。"_s},
        {"district_of_another_city", u"District4"_s, regions::idForCode(u"330102"_s), u"请选择企业所在地。"_s},
        {"district_missing", u"District4"_s, QString(), u"请选择企业所在地。"_s},
        {"city_as_district", u"District4"_s, guangzhou, u"请选择企业所在地。"_s},
        {"licence_picture_unknown", u"LicenseImg"_s, u"5A0B1C2D-3E4F-4A5B-8C6D-7E8F9A0B1C2D"_s,
         u"营业执照图片无效，请重新选择图片后再提交。"_s},
        {"tax_picture_path", u"NatinTaxImg"_s, u"../../platform.db"_s, u"国税税务登记证图片无效，请重新选择图片后再提交。"_s},
        {"shop_picture_of_a_company", u"CompanyImg"_s, otherKind, u"企业店面图片无效，请重新选择图片后再提交。"_s},
        {"unknown_key", u"Password"_s, u"x"_s, u"注册信息格式不正确。"_s},
        {"key_given_twice", u"Name\r\nName"_s, u"另一个企业名称"_s, u"注册信息格式不正确。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every submission reuses the same three uploaded pictures, which none of the refusals
        // consumed.
        const rpc::Record r = submit(reg::withLine(valid, c.key, c.value));
        EXPECT_FALSE(r.boolean(u"Result"));
        EXPECT_EQ(r.text(u"Message"), c.message);
    }
    // No refusal stored anything.
    EXPECT_EQ(client.srv.count(u"Registrations"_s), 0);

    // Only registrations: another kind of text is refused, and so is a client without the application key.
    rpc::Record other = reg::submitParams(client.srv.appKey(), reg::postData(valid));
    // The same valid text with only TypeID changed, so the refusal concerns the type alone.
    other.set(u"TypeID"_s, u"1"_s);
    EXPECT_EQ(call(u"SubmitText"_s, other).text(u"Message"), u"提交的类型不正确。");
    // The same valid text under an application key other than the server's.
    rpc::Record wrongKey = reg::submitParams(u"00000000-0000-0000-0000-000000000000"_s, reg::postData(valid));
    EXPECT_FALSE(call(u"SubmitText"_s, wrongKey).boolean(u"Result"));

    // The fixed fields are the server's whatever the text says.
    reg::Lines forced = reg::withLine(valid, u"CorpKind"_s, u"3"_s);
    forced = reg::withLine(forced, u"FromSource"_s, u"0"_s);
    forced = reg::withLine(forced, u"LandTax"_s, u"99999999999999"_s);
    forced = reg::withLine(forced, u"Source"_s, u"2"_s);
    forced = reg::withLine(forced, u"OthSourc"_s, u"不该保存"_s);
    const rpc::Record accepted = submit(forced);
    ASSERT_TRUE(accepted.boolean(u"Result")) << accepted.text(u"Message").toStdString();
    EXPECT_EQ(accepted.text(u"Message"), u"提交成功。");
    const QString name = u"广州天河示范汽车维修有限公司"_s;
    // Stored as the server's fixed values, not the 3, 0 and digits sent; Source 2 is kept as sent.
    EXPECT_EQ(stored(u"CorpKind"_s, name).toInt(), 0);
    EXPECT_EQ(stored(u"FromSource"_s, name).toInt(), 1);
    EXPECT_EQ(stored(u"LandTax"_s, name).toString(), QString());
    EXPECT_EQ(stored(u"OthSourc"_s, name).toString(), QString());
    EXPECT_EQ(stored(u"Source"_s, name).toInt(), 2);
}

TEST_F(RegistrationEndToEnd, PicturesThatAreNoJpegAreRefusedAndNothingIsKept)
{
    // A real picture, the base for the truncated case and for the accepted upload below.
    const QByteArray jpeg = reg::sampleJpeg(200, 150);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Only a whole, readable JPEG is taken: a bare start signature or the first half of a real
    // picture is refused just like text or a PNG.
    const Case cases[] = {
        {"text_named_jpg", QByteArray("just some text, not a picture")},
        {"jpeg_signature_then_rubbish", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(4000, 'x')},
        {"truncated_jpeg", jpeg.left(jpeg.size() / 2)},
        {"png", reg::samplePng()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rpc::Record r = call(u"Upload"_s, reg::uploadParams(client.srv.appKey(), u"营业执照图片"_s, c.bytes));
        EXPECT_FALSE(r.boolean(u"Result"));
        EXPECT_EQ(r.text(u"Message"), u"上传的图片不是JPG格式的图片。");
    }
    // Before login nothing but registration pictures goes up.
    rpc::Record otherKind = reg::uploadParams(client.srv.appKey(), u"配件图片"_s, jpeg);
    otherKind.set(u"KindID"_s, u"07FA3EE5-7170-4D1C-A531-D5F5F9DC2778"_s);
    EXPECT_EQ(call(u"Upload"_s, otherKind).text(u"Message"), u"上传文件的类型不正确。");
    // No refused upload left a file without a company.
    EXPECT_EQ(client.srv.count(u"Files"_s, u"COALESCE(CorpGUID, '') = ''"_s), 0);
    // Files on disk equal recorded rows, so a refused upload left nothing behind in the folder.
    EXPECT_EQ(QDir(client.srv.filesDir() + u"/uploads"_s).entryList(QDir::Files).size(), client.srv.count(u"Files"_s))
        << "no file stored beside the recorded ones";

    // A real picture is kept under an id of the server's making, never under the name the client gave.
    const rpc::Record ok = call(u"Upload"_s, reg::uploadParams(client.srv.appKey(), u"营业执照图片"_s, jpeg,
                                                               u"../../../etc/licence.jpg"_s));
    ASSERT_TRUE(ok.boolean(u"Result")) << ok.text(u"Message").toStdString();
    // The id is an uppercase GUID, the only name the file is kept under.
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"_s).match(ok.text(u"FileID")).hasMatch());
    // The folder lists this id and nothing else: no file appeared under the given name or beside
    // it.
    EXPECT_EQ(QDir(client.srv.filesDir() + u"/uploads"_s).entryList(QDir::Files), QStringList{ok.text(u"FileID")});

    // The form refuses such a file before anything is sent.
    const QString fake = files.write(u"scan.jpg"_s, QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(4000, 'x'));
    // The file's first bytes say JPEG, yet the form's own check refuses it before any upload.
    choose(client.ui, form->btnCompanyImg, fake);
    EXPECT_EQ(client.ui.lastText(), u"选择的图片不是JPG的格式，请重新选择图片！");
    // The picture field stays empty, so the refused file cannot be sent.
    EXPECT_TRUE(form->edtCompanyImg->text().isEmpty());
}

namespace {

// Low per-address limits: two registrations and nine uploads, which is three registrations' worth
// of pictures.
class RegistrationLimit : public RegistrationEndToEnd {
protected:
    void configure(testsupport::ServerFixture::Options& o) override
    {
        o.registrationsPerAddress = 2;
        o.registrationUploadsPerAddress = 9;
    }
};

}  // namespace

TEST_F(RegistrationLimit, AnAddressMaySubmitOnlySoOftenAndARetryIsAnsweredFromItsRecord)
{
    // A fixed request id, sent again on the retry below.
    const rpc::Value firstId(u"0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9");
    const reg::Lines first = reg::withLine(validLines(), u"Name"_s, u"第一家示范汽修厂"_s);
    ASSERT_TRUE(submit(first, firstId).boolean(u"Result"));
    ASSERT_TRUE(submit(reg::withLine(validLines(), u"Name"_s, u"第二家示范汽修厂"_s)).boolean(u"Result"));
    // The first one's answer was lost: its retry is answered from the record, stored once, and counts no further.
    const rpc::Record retried = submit(first, firstId);
    EXPECT_TRUE(retried.boolean(u"Result"));
    EXPECT_EQ(retried.text(u"Message"), u"提交成功。");
    EXPECT_EQ(client.srv.count(u"Registrations"_s, u"Name = ?"_s, {u"第一家示范汽修厂"_s}), 1);

    // The third registration from the address: refused, through the form too.
    const rpc::Record third = submit(reg::withLine(validLines(), u"Name"_s, u"第三家示范汽修厂"_s));
    EXPECT_FALSE(third.boolean(u"Result"));
    EXPECT_EQ(third.text(u"Message"), kTooOften);
    // Nine uploads are used up by now: the form's first picture is refused.
    fillValid(*form, client.ui, files);
    form->btnSave->click();
    // Only one message: the form stops at the first failed upload and shows the server's text
    // under the picture's title, in the form uploadFailed builds.
    EXPECT_EQ(client.ui.texts(), QStringList{u"营业执照图片上传失败！\r\n"_s + kTooOften});
    // Still two: neither the retry nor the refusals stored anything new.
    EXPECT_EQ(client.srv.count(u"Registrations"_s), 2);
}

TEST_F(RegistrationLimit, TheFormTellsTheUserWhenTheAddressHasSubmittedEnough)
{
    // Two registrations use six uploads, so the form's three pictures still go up and only its
    // submission meets the limit.
    ASSERT_TRUE(submit(reg::withLine(validLines(), u"Name"_s, u"第一家示范汽修厂"_s)).boolean(u"Result"));
    ASSERT_TRUE(submit(reg::withLine(validLines(), u"Name"_s, u"第二家示范汽修厂"_s)).boolean(u"Result"));
    fillValid(*form, client.ui, files);
    form->btnSave->click();
    // The server's text comes first, then the form's own failure line.
    EXPECT_EQ(client.ui.texts(), (QStringList{kTooOften, u"提交失败！请稍后再尝试提交。"_s}));
    EXPECT_EQ(client.srv.count(u"Registrations"_s), 2);
    // The entries stay for a later attempt.
    EXPECT_EQ(form->edtName->text(), u"广州天河示范汽车维修有限公司");
    // The picture field shows the file name only; the full path is held apart, as FFullNameCompany
    // shows in the first test.
    EXPECT_EQ(form->edtCompanyImg->text(), u"shop.jpg");
}
