#pragma once
// What the cards of the enquiry list show, decided without widgets: status texts, date labels, which buttons an
// enquiry offers, the solution link and status of a part, the configuration text of a part, the texts of a
// quotation, and the search lines the head of the list builds. The form only puts these on its band controls.
// The purchasing cards show the same quotations (the cart's lines) with the same texts, so this lives below the
// subsystems.

#include "platform/core/Money.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace enquirycards {

// Colours of the card texts.
inline const QColor kStatusBlue = QColor(0, 0, 255);
inline const QColor kBlack = QColor(0, 0, 0);
inline const QColor kRed = QColor(255, 0, 0);
inline const QColor kSilver = QColor(192, 192, 192);
inline const QColor kPurple = QColor(128, 0, 128);

struct StyledText {
    QString text;
    QColor color = kBlack;
    QString hint;
    bool operator==(const StyledText&) const = default;
};

// ---- enquiry band ------------------------------------------------------------------------------------------------

// "单据状态：…": voided first, then by processing status (with the platform's solution while quoting).
StyledText enquiryStatusText(const QString& status, const QString& inqStats, const QString& subEqSt,
                             const QString& brkReson);
// The date label: expected, completed or refused quotation time by processing status.
QString quotationDateText(const QString& inqStats, const QDateTime& expected, const QDateTime& completed,
                          const QDateTime& refused);
// "提交时间：…" once submitted, else "录入时间：…".
QString entryDateText(const QDateTime& submitted, const QDateTime& created);
// Dates on cards: "yyyy-MM-dd hh:mm"; an invalid date gives "".
QString cardDate(const QDateTime& value);
// The vehicle's name, with its plate in brackets when it has one.
QString vehicleText(const QString& ownerName, const QString& plate);
// The car model: red with the custom-model hint for a workshop's own model.
StyledText carModelText(const QString& carTypeName, int carTypeOrigin);
// The invoice badge's hint ("普通发票", "增值税发票"); empty (badge hidden) for any other kind.
QString invoiceHint(const QString& billType);
QString invoiceClickText(const QString& billType);
QString carPicturesHint(int count);
QString partPicturesHint(int count);

enum class SolutionButton { Hidden, Solution, Original };

// Which buttons an enquiry card offers.
struct EnquiryButtons {
    bool carPictures = false;  // "车型图片管理"
    bool carDetail = true;     // "查看车型信息"
    bool changeCar = false;    // "更换车辆"
    bool addPart = false;      // "添加配件"
    bool submit = false;       // "提交询价单"
    SolutionButton solution = SolutionButton::Hidden;  // "解决方案" / "查看原单"
    bool copy = false;         // "复制询价单"
    bool batchPurchase = false;  // "批量采购"
    bool print = true;         // "打印询价单"
    bool voidDocument = false;   // "作废询价单"
    bool wholeChat = false;    // the whole-enquiry chat icon
    bool wholeChatCaption = false;  // "整单咨询："
    bool operator==(const EnquiryButtons&) const = default;
};
EnquiryButtons enquiryButtons(const QString& status, const QString& inqStats, const QString& subEqSt,
                              const QString& lastLinkId, bool hasEffectiveQuote);
inline const QString kSolutionHint = QStringLiteral("此单平台提供了解决方案，需要您的确认");
inline const QString kOriginalHint = QStringLiteral("此单为平台提供的解决方案,点击查看原单");

// ---- part band ---------------------------------------------------------------------------------------------------

// "n.name", red with the user-defined hint for a part outside the catalogue.
StyledText partNameText(int position, const QString& partName, int partType);
// The line's solution link ("正常", "合并", "拆分", "替换", "无法报价"); nullopt hides it. Kinds outside 0..4 keep
// the label's template text (given).
std::optional<QString> solutionLinkText(int lastKind, int nextKind, const QString& subEqSt,
                                        const QString& templateText = QString());
// The part's status in the own list ("未提交", "报价中", "已完成", "无法报价", else "未知").
QString partStatusText(const QString& inqStats);

struct ConfigRow {
    QString name;
    QString value;
};
// The configuration text: what the card shows (cut at 28 characters), the hint (wrapped every 39) and
// whether it is the silver prompt of a description still to be given.
struct ConfigText {
    QString shown;
    QString hint;
    bool prompt = false;
    bool operator==(const ConfigText&) const = default;
};
ConfigText configText(const QList<ConfigRow>& rows, const QString& remark, const QString& partInqStats);
inline const QString kDescribePrompt = QStringLiteral("\r提示：双击增加描述");

// ---- price band --------------------------------------------------------------------------------------------------

QString supplierText(const QString& supplyName, const QString& userName);
// "￥" and the price with two decimals; "" without a price (a user who may not see prices gets none).
QString priceText(const std::optional<Money>& price);
// The cart link: "加入购物车" for a quotation in force, else the disabled "报价已失效".
struct CartLink {
    QString text;
    bool enabled = false;
    bool operator==(const CartLink&) const = default;
};
CartLink cartLink(bool effective);
// The quality badge's picture in the quality image list, or -1 to keep the template picture.
int qualityImage(const QString& quality);
QString qualityClickText(const QString& quality, const QString& qualityRemark);
QString orderPeriodHint(int days);

// ---- search head ---------------------------------------------------------------------------------------------------

struct SearchInput {
    QString partName;
    QString plate;
    bool purchasableOnly = false;
    bool moreShown = false;  // the second row: its conditions count only while it is shown
    QString ownerId;
    QString docNum;
    std::optional<QDate> from;
    std::optional<QDate> to;
};
// The filter lines of a search, in the order sent; dates as yyyy-MM-dd.
QStringList searchLines(const SearchInput& input);
// The filter lines a count is made with: the last search's, and "PchCheck=1" once when the box is ticked now.
QStringList countFilterLines(const QStringList& lastSearch, bool purchasableTicked);

inline const QString kNothingFound = QStringLiteral("很抱歉，没有找到符合条件的询价单。");

// The status drop-down of a list kind: captions and the status each selects (empty: none).
struct StatusChoice {
    QString caption;
    QString status;
};
QList<StatusChoice> statusChoices(bool voidedList);

}  // namespace enquirycards
