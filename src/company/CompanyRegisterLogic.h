#pragma once

#include "platform/core/Vocabulary.h"
// What the company registration decides without a window: its texts, the checks of its fields and pictures, the
// registration text it submits, and the region lists of its location (the region tables the login form writes).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace companyregister {

// The file group of the pictures and the type id of the submitted text.
inline const QString& kKindRegistration = domain::codes::kindRegistration;
inline const QString& kTypeRegistration = domain::codes::typeRegistration;
inline const QString kSubmitName = QStringLiteral("企业注册提交");
inline const QString kPictureContent = QStringLiteral("PIC");
// Largest picture that may be chosen: 2 MB, exactly 2,097,152 bytes pass.
inline constexpr qint64 kMaxPictureBytes = 2097152;

namespace text {
inline const QString caption = QStringLiteral("企业帐号注册");
inline const QString notJpeg = QStringLiteral("选择的图片不是JPG的格式，请重新选择图片！");
inline const QString tooLarge = QStringLiteral("图片大小超过2MB，请重新选择图片！");
inline const QString submitFailed = QStringLiteral("提交失败！请稍后再尝试提交。");
inline const QString fileFilter = QStringLiteral("文件类型 (*.jpg)");
inline const QString help = QStringLiteral("如有疑问请咨询青枫鹿客服中心：");
inline const QString helpNumber = QStringLiteral("400-613-2870");
inline const QString band = QStringLiteral("欢迎注册“企业账号”！我们的审核时限是24小时（工作日），请保持验证手机畅通。");
inline const QString termsCaption = QStringLiteral("信息");
QString terms();
inline const QString success = QStringLiteral(
    "恭喜您，提交成功！\r\n\r\n您的注册信息正在审核中，请保持注册电话畅通。\r\n\r\n"
    "欢迎致电青枫鹿客服人员：400-613-2870，或");
inline const QString moreOnWebSite = QStringLiteral("到网站了解更多");
// Shown once when the region tables cannot be read; the registration is not sent without a location.
inline const QString regionsUnreadable = QStringLiteral("读取地区资料失败，无法选择企业所在地：");
inline const QString noLocation = QStringLiteral("未能读取地区资料，请重新启动程序后再注册。");
}  // namespace text

// The sources the user may name, in the order of the list; the text sends the position plus one.
QStringList sourceNames();  // "朋友介绍", "网络来源", "其他"

// ---- Pictures ------------------------------------------------------------------------------------------------------

enum class Picture { License, NatinTax, Company };
inline constexpr Picture kPictures[] = {Picture::License, Picture::NatinTax, Picture::Company};
// "营业执照图片", "国税税务登记证图片", "企业店面图片": the upload's title and the start of its messages.
QString pictureTitle(Picture picture);
// Why a chosen file cannot be taken (not a JPEG picture, larger than 2 MB); nullopt when it can.
std::optional<QString> pictureRefusal(const QString& path);
// The messages of a failed upload.
QString pictureMissing(Picture picture, const QString& path);
QString uploadFailed(Picture picture, const QString& reason);

// ---- Fields and their checks -------------------------------------------------------------------------------------

struct Entries {
    QString name, license, natinTax, landTax;
    QString district2, district3, district4;
    QString linkMan, areaCode, telephone, extsNum, mobile;
    int sourceIndex = 0;  // 0 "朋友介绍", 1 "网络来源", 2 "其他"
    QString othSourc, address;
    QString licenseImg, natinTaxImg, companyImg;  // the file names shown (empty: no picture chosen)
};

// The red marks, in the order the validation runs.
enum class Mark { Name, LinkMan, License, LicenseImg, NatinTax, Telephone, NatinTaxImg, Address, Mobile, CompanyImg, OthSourc };
inline constexpr Mark kMarks[] = {Mark::Name,      Mark::LinkMan,     Mark::License, Mark::LicenseImg,
                                  Mark::NatinTax,  Mark::Telephone,   Mark::NatinTaxImg, Mark::Address,
                                  Mark::Mobile,    Mark::CompanyImg,  Mark::OthSourc};
QString markText(Mark mark);
// The object name of the mark's label ("lbName", …, "lblAddr").
QString markObjectName(Mark mark);
// The marks the entries show; empty when the registration may be sent.
QList<Mark> failedMarks(const Entries& entries);

struct FileIds {
    QString license, natinTax, company;
};
// The registration text: key=value lines joined by CR LF in the platform's order. A value never makes a line of
// its own: line breaks inside it are flattened.
QString postData(const Entries& entries, const FileIds& ids);

// ---- Regions -------------------------------------------------------------------------------------------------------

struct Region {
    QString id, parentId, name;
};

// The three region tables of Data/CA001.DAT .. CA003.DAT.
struct RegionTables {
    QList<Region> provinces, cities, districts;
    // Reads all three from the folder; false with the file and the reason in `error` (the tables stay empty).
    bool load(const QString& dataPath, QString* error);
    // The rows of a level whose parent is the id, in table order.
    static QList<Region> childrenOf(const QList<Region>& level, const QString& parentId);
};

// The place a region name names, without its administrative suffix: "广东省" and "广东" both give "广东",
// "广州市" gives "广州", "广西壮族自治区" gives "广西".
QString placeOf(const QString& name);
// The position of the name that names the same place as `wanted` (an exact name first, then by place whatever
// the suffix); -1 when there is none.
int indexOfPlace(const QStringList& names, const QString& wanted);

// Where the location starts: the platform's own home region.
inline const QString kStartProvince = QStringLiteral("广东");
inline const QString kStartCity = QStringLiteral("广州市");
inline const QString kStartDistrict = QStringLiteral("天河区");

}  // namespace companyregister
