// The registration's decisions without a window: every mark at its boundaries, the exact registration text, the
// picture checks at 2 MB and on a renamed file, and finding the home region whatever the names' suffixes.

#include "company/CompanyRegisterLogic.h"
#include "tests/support/RegistrationSamples.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace companyregister;
using namespace Qt::StringLiterals;

namespace {

// Entries that pass every check.
Entries valid()
{
    // Each value sits inside its check's range with room on both sides, so a case that changes one
    // field raises only that field's mark; the empty-picture rows show that a picture mark fires
    // on an empty name, and these bare names pass.
    Entries e;
    e.name = u"广州天河示范汽修"_s;
    e.license = u"4401062000123"_s;
    e.natinTax = u"440106123456789"_s;
    e.linkMan = u"张明"_s;
    e.areaCode = u"020"_s;
    e.telephone = u"8765432"_s;
    e.mobile = u"13800138000"_s;
    e.address = u"天河路100号"_s;
    e.licenseImg = u"licence.jpg"_s;
    e.natinTaxImg = u"tax.jpg"_s;
    e.companyImg = u"shop.jpg"_s;
    return e;
}

}  // namespace

TEST(CompanyRegisterChecks, EachMarkAtItsBoundaries)
{
    // One row per boundary: a label printed on failure, a change applied to the valid entries, and
    // the marks expected in the order failedMarks returns them.
    struct Case {
        const char* name;
        std::function<void(Entries&)> change;
        QList<Mark> marks;
    };
    // Pairs of rows straddle each limit: the name needs at least 5 characters after trimming (two
    // spaces on each side of four characters still count 4), licence and tax number 13 to 20,
    // contact 2 to 5, telephone at least 7 with an area code present, mobile exactly 11. Source
    // index 2 demands the other-source text, while index 1 with that text empty passes.
    const Case cases[] = {
        {"all_valid", [](Entries&) {}, {}},
        {"name_4", [](Entries& e) { e.name = u"四个字符"_s; }, {Mark::Name}},
        {"name_5", [](Entries& e) { e.name = u"五个字符呢"_s; }, {}},
        {"name_5_with_spaces_counts_4", [](Entries& e) { e.name = u"  四个字符  "_s; }, {Mark::Name}},
        {"licence_12", [](Entries& e) { e.license = u"440106200012"_s; }, {Mark::License}},
        {"licence_13", [](Entries& e) { e.license = u"4401062000123"_s; }, {}},
        {"licence_20", [](Entries& e) { e.license = u"44010620001234567890"_s; }, {}},
        {"licence_21", [](Entries& e) { e.license = u"440106200012345678901"_s; }, {Mark::License}},
        {"tax_12", [](Entries& e) { e.natinTax = u"440106123456"_s; }, {Mark::NatinTax}},
        {"tax_21", [](Entries& e) { e.natinTax = u"440106123456789012345"_s; }, {Mark::NatinTax}},
        {"contact_1", [](Entries& e) { e.linkMan = u"张"_s; }, {Mark::LinkMan}},
        {"contact_2", [](Entries& e) { e.linkMan = u"张明"_s; }, {}},
        {"contact_6", [](Entries& e) { e.linkMan = u"欧阳明明明明"_s; }, {Mark::LinkMan}},
        {"telephone_6", [](Entries& e) { e.telephone = u"876543"_s; }, {Mark::Telephone}},
        {"telephone_7", [](Entries& e) { e.telephone = u"8765432"_s; }, {}},
        {"no_area_code", [](Entries& e) { e.areaCode.clear(); }, {Mark::Telephone}},
        {"area_code_without_number", [](Entries& e) { e.telephone.clear(); }, {Mark::Telephone}},
        {"mobile_10", [](Entries& e) { e.mobile = u"1380013800"_s; }, {Mark::Mobile}},
        {"mobile_11", [](Entries& e) { e.mobile = u"13800138000"_s; }, {}},
        {"address_blank", [](Entries& e) { e.address = u"   "_s; }, {Mark::Address}},
        {"no_licence_picture", [](Entries& e) { e.licenseImg.clear(); }, {Mark::LicenseImg}},
        {"no_tax_picture", [](Entries& e) { e.natinTaxImg.clear(); }, {Mark::NatinTaxImg}},
        {"no_shop_picture", [](Entries& e) { e.companyImg.clear(); }, {Mark::CompanyImg}},
        {"other_without_text", [](Entries& e) { e.sourceIndex = 2; }, {Mark::OthSourc}},
        {"other_with_text", [](Entries& e) { e.sourceIndex = 2; e.othSourc = u"展会"_s; }, {}},
        {"blank_text_other_source_hidden", [](Entries& e) { e.sourceIndex = 1; }, {}},
        {"empty_form_in_check_order",
         [](Entries& e) { e = Entries(); },
         {Mark::Name, Mark::LinkMan, Mark::License, Mark::LicenseImg, Mark::NatinTax, Mark::Telephone,
          Mark::NatinTaxImg, Mark::Address, Mark::Mobile, Mark::CompanyImg}},
    };
    // Every case starts again from the valid entries, so no change leaks into a later row; the
    // empty-form row overwrites the whole struct, so its list gives the order the checks run in
    // and, holding no OthSourc mark, shows that the default source index asks for no text.
    for (const Case& c : cases) {
        Entries e = valid();
        c.change(e);
        // The label names the row when the lists differ, since all rows share one test.
        EXPECT_EQ(failedMarks(e), c.marks) << c.name;
    }
}

TEST(CompanyRegisterChecks, MarkTexts)
{
    // Each text starts with an asterisk and, where a length is checked, states the same minimum
    // the boundary rows above use, e.g. 5 characters for the name and 13 for the licence.
    const std::pair<Mark, QString> texts[] = {
        {Mark::Name, u"*企业法定名称不能少于5个字符"_s},
        {Mark::License, u"*营业执照号码不能少于13个字符"_s},
        {Mark::LicenseImg, u"*请选择营业执照图片"_s},
        {Mark::NatinTax, u"*国税税务登记证号不能少于13个字符"_s},
        {Mark::NatinTaxImg, u"*请选择国税税务登记证图片"_s},
        {Mark::CompanyImg, u"*请选择企业店面图片"_s},
        {Mark::LinkMan, u"*联系人不能少于2个字符"_s},
        {Mark::Telephone, u"*请填写区号或电话号码，号码不能少于7位"_s},
        {Mark::OthSourc, u"*请填写其他来源说明"_s},
        {Mark::Mobile, u"*请填写11位手机号码"_s},
        {Mark::Address, u"*请选择填写正确的联系地址"_s},
    };
    // markObjectName labels the failure, so a wrong text points at its mark.
    for (const auto& [m, t] : texts)
        EXPECT_EQ(markText(m), t) << markObjectName(m).toStdString();
}

TEST(CompanyRegisterText, LinesInThePlatformsOrder)
{
    // Starts valid, then adds padding and the fields only this text shows.
    Entries e = valid();
    e.name = u" 广州天河示范汽修 "_s;  // as typed
    e.district2 = u"P-ID"_s;
    e.district3 = u"C-ID"_s;
    e.district4 = u"D-ID"_s;
    e.address = u"  天河路100号 "_s;
    e.extsNum = u" 8001 "_s;
    e.sourceIndex = 2;
    e.othSourc = u" 展会 "_s;
    // Traced: sourceIndex 2 is sent as Source=3; Name keeps its padding while Address, ExtsNum and
    // OthSourc are trimmed; CorpKind=0, an empty LandTax and FromSource=1 are written whatever the
    // entries hold; the three ids fill LicenseImg, NatinTaxImg and CompanyImg in the order given.
    // Lines are joined with CR LF and the last has none, twenty lines in all.
    EXPECT_EQ(postData(e, {u"L-ID"_s, u"T-ID"_s, u"S-ID"_s}),
              u"Name= 广州天河示范汽修 \r\nLinkMan=张明\r\nDistrict2=P-ID\r\nDistrict3=C-ID\r\nDistrict4=D-ID\r\n"
              u"AreaCode=020\r\nAddress=天河路100号\r\nTelephone=8765432\r\nExtsNum=8001\r\nMobile=13800138000\r\n"
              u"Source=3\r\nOthSourc=展会\r\nCorpKind=0\r\nNatinTax=440106123456789\r\nLandTax=\r\nFromSource=1\r\n"
              u"License=4401062000123\r\nLicenseImg=L-ID\r\nNatinTaxImg=T-ID\r\nCompanyImg=S-ID"_s);
}

TEST(CompanyRegisterText, AValueNeverAddsALine)
{
    Entries e = valid();
    // Each value carries a line break followed by text shaped like one of the fixed fields.
    e.address = u"天河路\r\nCorpKind=3"_s;
    e.name = u"名称\nFromSource=0"_s;
    const QString text = postData(e, {u"L"_s, u"T"_s, u"S"_s});
    const QStringList lines = text.split(u"\r\n"_s);
    // Twenty is the line count of the valid text, so the breaks inside values made no extra CR
    // LF-separated line.
    EXPECT_EQ(lines.size(), 20);
    // Each fixed field still appears once, with the value postData writes itself.
    EXPECT_EQ(lines.filter(QRegularExpression(u"^CorpKind="_s)), QStringList{u"CorpKind=0"_s});
    EXPECT_EQ(lines.filter(QRegularExpression(u"^FromSource="_s)), QStringList{u"FromSource=1"_s});
    // The address's CR LF pair comes out as a single U+000B, which keeps the field-like text
    // inside the Address line.
    EXPECT_TRUE(text.contains(u"Address=天河路\u000BCorpKind=3"_s));
}

TEST(CompanyRegisterPictures, TwoMegabytesPassAndNotAJpegIsRefused)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QByteArray jpeg = testsupport::registration::sampleJpeg(120, 80);
    // The padding below subtracts the sample's size, so the sample must be smaller than the limit
    // or the count would go negative.
    ASSERT_LT(jpeg.size(), kMaxPictureBytes);
    // The same picture, padded after its end to the byte count wanted.
    const QString atLimit = write(u"at-limit.jpg"_s, jpeg + QByteArray(kMaxPictureBytes - jpeg.size(), '\0'));
    // The same picture padded to one byte more than atLimit.
    const QString over = write(u"over.jpg"_s, jpeg + QByteArray(kMaxPictureBytes - jpeg.size() + 1, '\0'));
    // This and the next two files all end in .jpg: a PDF header, a JPEG start signature followed
    // by filler, and a real PNG, so neither the extension nor the first bytes alone get a file
    // through.
    const QString renamed = write(u"scan.jpg"_s, QByteArray("%PDF-1.4\n") + QByteArray(5000, 'x'));
    const QString signatureOnly = write(u"fake.jpg"_s, QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(3000, 'x'));
    const QString png = write(u"picture.jpg"_s, testsupport::registration::samplePng());

    // Zero bytes after the picture's end are tolerated and exactly kMaxPictureBytes passes;
    // std::nullopt means no refusal, so the limit is inclusive.
    EXPECT_EQ(pictureRefusal(atLimit), std::nullopt);
    EXPECT_EQ(pictureRefusal(over), std::optional<QString>(u"图片大小超过2MB，请重新选择图片！"_s));
    for (const QString& path : {renamed, signatureOnly, png})
        EXPECT_EQ(pictureRefusal(path), std::optional<QString>(u"选择的图片不是JPG的格式，请重新选择图片！"_s))
            << path.toStdString();
}

TEST(CompanyRegisterPictures, UploadMessages)
{
    // pictureMissing puts the picture's sentence and then the path with its own suffix on two
    // lines joined by CR LF; uploadFailed likewise puts the server's message on the second line.
    EXPECT_EQ(pictureMissing(Picture::License, u"/home/a/licence.jpg"_s),
              u"营业执照图片不存在，请重新选择营业执照图片！\r\n/home/a/licence.jpg无效路径。"_s);
    EXPECT_EQ(uploadFailed(Picture::NatinTax, u"上传文件不能大于5M"_s), u"国税税务登记证图片上传失败！\r\n上传文件不能大于5M"_s);
    EXPECT_EQ(pictureTitle(Picture::Company), u"企业店面图片"_s);
}

TEST(CompanyRegisterRegions, PlacesAreFoundWhateverTheSuffix)
{
    // Official names ending in four different suffixes, so each row below tests a different way a
    // name can end.
    const QStringList provinces = {u"北京市"_s, u"广东省"_s, u"广西壮族自治区"_s, u"香港特别行政区"_s};
    struct Case {
        const char* name;
        QStringList names;
        QString wanted;
        int index;
    };
    // The wanted name may drop or change its suffix: 广东 and 广东市 both find 广东省, so the suffix is
    // set aside on both sides. In exact_before_place, 东区 without its suffix is also 东, yet the
    // exact 东 at index 1 wins over the earlier row. Missing and blank names give -1.
    const Case cases[] = {
        {"short_name_for_official", provinces, u"广东"_s, 1},
        {"official_name", provinces, u"广东省"_s, 1},
        {"other_suffix", provinces, u"广东市"_s, 1},
        {"autonomous_region", provinces, u"广西"_s, 2},
        {"special_region", provinces, u"香港"_s, 3},
        {"city", {u"深圳市"_s, u"广州市"_s}, u"广州市"_s, 1},
        {"city_without_suffix", {u"深圳市"_s, u"广州市"_s}, u"广州"_s, 1},
        {"district", {u"越秀区"_s, u"天河区"_s}, u"天河区"_s, 1},
        {"exact_before_place", {u"东区"_s, u"东"_s}, u"东"_s, 1},
        {"missing", provinces, u"江苏"_s, -1},
        {"blank", provinces, QString(), -1},
    };
    // The label reports which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(indexOfPlace(c.names, c.wanted), c.index) << c.name;
}
