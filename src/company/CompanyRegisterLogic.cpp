/*
 * Holds the registration's texts and checks apart from its window. It covers the terms and source
 * names, and the picture checks and messages. It covers the field checks, which return the failed
 * marks, along with each mark's text and label name. It builds the key=value body from the entries
 * and the pictures' file ids. It also loads the region tables, with helpers that match a place
 * name to a list entry. childrenOf only has regions to search once RegionTables::load has
 * succeeded.
 */
#include "company/CompanyRegisterLogic.h"

#include "frame/Regions.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableStream.h"
#include "platform/core/ParamText.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <iterator>

namespace companyregister {

QString text::terms()
{
    // Paragraphs are separated by bare \r characters, and each opens with four spaces.
    return QStringLiteral(
        "\r    欢迎您注册使用“青枫鹿系统”！\r    为确保您注册身份的合法性与唯一性，请如实提供所需的注册信息，我们郑重承诺以下内容：\r"
        "    1.“青枫鹿系统”是一个真实的交易平台，只对有实际交易需求的企事业单位开放，不向终端车主等个人提供查询服务。\r"
        "    2.营业执照号码和税务登记证号具有全国唯一性的特点，这保障了您注册身份的唯一性，是您参与系统交易的基本保障。\r"
        "    3.营业执照号码和税务登记证号仅作为保障您权益的身份识别作用，“青枫鹿系统”不向第三方提供您的任何注册信息。");
}

QStringList sourceNames()
{
    // A name's index here is Entries::sourceIndex: index 2, "其他", makes OthSourc required in
    // failedMarks, and postData sends it as Source 3.
    return {QStringLiteral("朋友介绍"), QStringLiteral("网络来源"), QStringLiteral("其他")};
}

// ---- Pictures ------------------------------------------------------------------------------------------------------

QString pictureTitle(Picture picture)
{
    switch (picture) {
    case Picture::License:
        return QStringLiteral("营业执照图片");
    case Picture::NatinTax:
        return QStringLiteral("国税税务登记证图片");
    case Picture::Company:
        return QStringLiteral("企业店面图片");
    }
    // Reached only for a value outside the enum, which gets an empty title.
    return {};
}

std::optional<QString> pictureRefusal(const QString& path)
{
    // Decoded, not judged by its name: a renamed file of another kind is refused.
    QImageReader reader(path, "jpeg");
    // A file that does not decode is refused as not JPEG before its size is checked, so a file
    // that is both too large and not JPEG gets the notJpeg text.
    if (reader.read().isNull())
        return text::notJpeg;
    if (QFileInfo(path).size() > kMaxPictureBytes)
        return text::tooLarge;
    return std::nullopt;
}

QString pictureMissing(Picture picture, const QString& path)
{
    const QString title = pictureTitle(picture);
    // The message names the picture twice, then gives the path on its own line after \r\n.
    return title + QStringLiteral("不存在，请重新选择") + title + QStringLiteral("！\r\n") + path + QStringLiteral("无效路径。");
}

QString uploadFailed(Picture picture, const QString& reason)
{
    return pictureTitle(picture) + QStringLiteral("上传失败！\r\n") + reason;
}

// ---- Fields and their checks -------------------------------------------------------------------------------------

namespace {

// Each mark's text and the object name of its label.
struct MarkLook {
    Mark mark;
    const char16_t* text;
    const char* objectName;
};
// lookOf searches this table by mark, so each mark passed to markText or markObjectName needs its
// row here.
constexpr MarkLook kMarkLooks[] = {
    {Mark::Name, u"*企业法定名称不能少于5个字符", "lbName"},
    {Mark::License, u"*营业执照号码不能少于13个字符", "lbLicense"},
    {Mark::LicenseImg, u"*请选择营业执照图片", "lbLicenseImg"},
    {Mark::NatinTax, u"*国税税务登记证号不能少于13个字符", "lbNatinTax"},
    {Mark::NatinTaxImg, u"*请选择国税税务登记证图片", "lbNatinTaxImg"},
    {Mark::CompanyImg, u"*请选择企业店面图片", "lbCompanyImg"},
    {Mark::LinkMan, u"*联系人不能少于2个字符", "lbLinkMan"},
    {Mark::Telephone, u"*请填写区号或电话号码，号码不能少于7位", "lbTelephone"},
    {Mark::OthSourc, u"*请填写其他来源说明", "lbOthSourc"},
    {Mark::Mobile, u"*请填写11位手机号码", "lbMobile"},
    {Mark::Address, u"*请选择填写正确的联系地址", "lblAddr"},
};

const MarkLook& lookOf(Mark mark)
{
    return *std::find_if(std::begin(kMarkLooks), std::end(kMarkLooks),
                         [mark](const MarkLook& look) { return look.mark == mark; });
}

}  // namespace

QString markText(Mark mark)
{
    return QString::fromUtf16(lookOf(mark).text);
}

QString markObjectName(Mark mark)
{
    return QString::fromLatin1(lookOf(mark).objectName);
}

QList<Mark> failedMarks(const Entries& e)
{
    // Lengths count characters after trimming, so "  ab " counts as 2.
    auto length = [](const QString& s) { return s.trimmed().size(); };
    // Both bounds are inclusive: with 13 and 20, a 13- or 20-character number passes and a 12- or
    // 21-character one fails.
    auto outside = [&](const QString& s, int low, int high) { return length(s) < low || length(s) > high; };
    const bool failed[] = {
        length(e.name) < 5,                                            // Name
        outside(e.linkMan, 2, 5),                                      // LinkMan
        outside(e.license, 13, 20),                                    // License
        e.licenseImg.isEmpty(),                                        // LicenseImg
        outside(e.natinTax, 13, 20),                                   // NatinTax
        length(e.areaCode) == 0 || length(e.telephone) < 7,            // Telephone
        e.natinTaxImg.isEmpty(),                                       // NatinTaxImg
        length(e.address) == 0,                                        // Address
        length(e.mobile) < 11,                                         // Mobile
        e.companyImg.isEmpty(),                                        // CompanyImg
        e.sourceIndex == 2 && length(e.othSourc) == 0,                 // OthSourc
    };
    QList<Mark> marks;
    // failed[i] is paired with kMarks[i] by position, so the two lists must keep the same order
    // and length.
    for (int i = 0; i < int(std::size(kMarks)); ++i)
        if (failed[i])
            marks << kMarks[i];
    return marks;
}

QString postData(const Entries& e, const FileIds& ids)
{
    // The lines keep this order in the body. Source is sent one-based, so sourceIndex 0 becomes
    // "1". Address, ExtsNum and OthSourc are trimmed, and the other values go as typed.
    const std::pair<const char*, QString> lines[] = {
        {"Name", e.name},
        {"LinkMan", e.linkMan},
        {"District2", e.district2},
        {"District3", e.district3},
        {"District4", e.district4},
        {"AreaCode", e.areaCode},
        {"Address", e.address.trimmed()},
        {"Telephone", e.telephone},
        {"ExtsNum", e.extsNum.trimmed()},
        {"Mobile", e.mobile},
        {"Source", QString::number(e.sourceIndex + 1)},
        {"OthSourc", e.othSourc.trimmed()},
        {"CorpKind", QStringLiteral("0")},
        {"NatinTax", e.natinTax},
        {"LandTax", e.landTax},
        {"FromSource", QStringLiteral("1")},
        {"License", e.license},
        {"LicenseImg", ids.license},
        {"NatinTaxImg", ids.natinTax},
        {"CompanyImg", ids.company},
    };
    QStringList out;
    for (const auto& [key, value] : lines)
        out << QString::fromLatin1(key) + QLatin1Char('=') + ParamText::flattenLineBreaks(value);
    return out.join(QStringLiteral("\r\n"));
}

// ---- Regions -------------------------------------------------------------------------------------------------------

bool RegionTables::load(const QString& dataPath, QString* error)
{
    // Tables are loaded into a local copy, so *this only changes as a whole.
    RegionTables loaded;
    const QDir dir(dataPath);
    QList<Region>* levels[] = {&loaded.provinces, &loaded.cities, &loaded.districts};
    const regions::Level names[] = {regions::Province, regions::City, regions::District};
    for (int i = 0; i < 3; ++i) {
        const QString path = dir.filePath(regions::tableFileName(names[i]));
        MemTable table;
        QString why;
        // At the first table that fails to load, error gets that file's native path and the
        // reason, and *this is emptied, so a failed load leaves no tables at all, not even the
        // ones read before it.
        if (!memtablestream::loadFromFile(table, path, &why)) {
            if (error)
                *error = QDir::toNativeSeparators(path) + QStringLiteral("：") + why;
            *this = RegionTables();
            return false;
        }
        // Provinces are the top level and get an empty parent id; cities and districts read theirs
        // from parentid.
        const bool child = i > 0;
        for (int row = 0; row < table.recordCount(); ++row)
            levels[i]->append(Region{table.value(row, u"DocEntry").toString(),
                                     child ? table.value(row, u"parentid").toString() : QString(),
                                     table.value(row, u"Name").toString()});
    }
    *this = loaded;
    return true;
}

QList<Region> RegionTables::childrenOf(const QList<Region>& level, const QString& parentId)
{
    QList<Region> out;
    // An empty parent id gives no children, so regions without a parent are never listed this way.
    if (parentId.isEmpty())
        return out;
    for (const Region& r : level)
        if (r.parentId == parentId)
            out << r;
    return out;
}

QString placeOf(const QString& name)
{
    // Longest first, so "壮族自治区" goes before "自治区" and "区".
    static const QStringList suffixes = {
        QStringLiteral("维吾尔自治区"), QStringLiteral("特别行政区"), QStringLiteral("壮族自治区"),
        QStringLiteral("回族自治区"),   QStringLiteral("自治区"),     QStringLiteral("自治州"),
        QStringLiteral("自治县"),       QStringLiteral("地区"),       QStringLiteral("省"),
        QStringLiteral("市"),           QStringLiteral("区"),         QStringLiteral("县"),
        QStringLiteral("盟"),           QStringLiteral("旗"),
    };
    const QString trimmed = name.trimmed();
    // A suffix is cut only when at least two characters remain: "广东省" gives "广东" and "新疆维吾尔自治区"
    // gives "新疆", but "东区" stays whole.
    for (const QString& suffix : suffixes)
        if (trimmed.size() > suffix.size() + 1 && trimmed.endsWith(suffix))
            return trimmed.chopped(suffix.size());
    return trimmed;
}

int indexOfPlace(const QStringList& names, const QString& wanted)
{
    const int exact = int(names.indexOf(wanted));
    // An exact match wins, and a blank wanted name stops at the exact result without the looser
    // match.
    if (exact >= 0 || wanted.trimmed().isEmpty())
        return exact;
    const QString place = placeOf(wanted);
    // Otherwise the first entry with the same place matches, e.g. "广东" finds "广东省"; the result is
    // -1 when no entry does.
    for (int i = 0; i < names.size(); ++i)
        if (placeOf(names[i]) == place)
            return i;
    return -1;
}

}  // namespace companyregister
