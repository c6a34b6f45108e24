#pragma once
// What the two dialogs of one enquiry or purchase line decide without a window: the remark log ("配件描述日志")
// and the configuration confirmation ("配件配置确认"). Their texts, the parameter texts of their calls exactly as
// sent, the reminder a new remark sends, the configuration rows the log shows, and the confirmation's box states
// and placement.

#include "forms/ConfigChoiceGrid.h"
#include "forms/contracts/PartDialogs.h"
#include "platform/core/ParamText.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

class MemTable;

namespace linedialogs {

// ---- the remark log ----------------------------------------------------------------------------------------------
inline const QString kLogBusiness = QStringLiteral("GetPartDesLog");
inline const QString kLogCaption = QStringLiteral("配件描述日志");
// The log of an enquiry line: its own caption, which the openers of an enquiry line's log give too.
inline const QString kEnquiryLogCaption = QStringLiteral("询价配件配置及描述");
inline const QString kAddCaption = QStringLiteral("添加(&A)");
inline const QString kSaveCaption = QStringLiteral("保存(&S)");
inline const QString kCancelCaption = QStringLiteral("取消(&C)");
inline const QString kCloseCaption = QStringLiteral("关闭(&G)");
inline const QString kMemoCaption = QStringLiteral("描述内容：");
inline const QString kDefaultRemarkColumn = QStringLiteral("配件描述");
inline const QString kKindEnquiry = QStringLiteral("1");
inline const QString kKindPurchase = QStringLiteral("2");

// The log's modal results: 1 a remark was saved (the caller reloads), 8 viewed only.
inline constexpr int kLogAppended = 1;
inline constexpr int kLogViewed = 8;

struct KindCaptions {
    QString remarkColumn;
    QString form;
};
// The remark column's and the form's captions of a log kind; nullopt for a kind without its own captions (the
// caller's caption stands then).
std::optional<KindCaptions> captionsOfKind(const QString& kind);

// The log of an enquiry line as its openers ask for it: kEnquiryLogCaption, kind kKindEnquiry, the line's id and
// its part's name (for the reminder); "添加(&A)" only where a remark may be added.
contracts::PartRemarkLog::Input enquiryLogInput(const QString& lineId, const QString& partName, bool canAdd);

// "GetPartDesLog" with the kind as DataAction: the log viewed, and the log after adding a remark (the memo's
// text trimmed; its line breaks travel as character 11 like every parameter value's).
ParamText viewLogParams(const QString& kind, const QString& lineId);
ParamText addLogParams(const QString& kind, const QString& lineId, const QString& memoText);
// "GetPartDesLog" 5: the configuration an enquiry line was raised with.
ParamText configParams(const QString& lineId, const QString& kind);

// The reminder a saved remark sends to the counterpart ("HWX_HintList" 6 through the chat facade); nullopt for a
// kind that sends none.
struct Reminder {
    QString caption;
    QString content;
    QString orderId;
    int lever = 0;
    QString hintUser;
    int orderType = 0;
};
std::optional<Reminder> reminderFor(const QString& kind, const QString& corpShortName, const QString& docNum,
                                    const QString& partName, const QString& docEntry);

// One row of the log's read-only configuration list and the choice it shows: a single choice marks the option
// with the chosen value id; a multiple choice ticks the chosen positions (counted from 0).
struct ConfigRowChoice {
    forms::ChoiceRow row;
    QString single;
    QList<int> positions;
};
// Items (ConfigID, name, Required, SelModel), offered values (DocEntry = the item, value, DatarowID) and chosen
// values (ConfigID, CfgValueID, ShowOrder), matched by exact ids; an inactive table counts as empty.
QList<ConfigRowChoice> configRows(const MemTable& items, const MemTable& values, const MemTable& chosen);

// ---- the configuration confirmation ----------------------------------------------------------------------------
inline const QString kConfirmBusiness = QStringLiteral("GetCofirmPartConfig");
inline const QString kStepsBusiness = QStringLiteral("GetInquiryDocumentsPT");
inline const QString kConfirmCaption = QStringLiteral("配件配置确认");
inline const QString kDescriptionTitle = QStringLiteral("汽修企业配件描述");
inline const QString kNoDescription = QStringLiteral("汽修企业没有对此配件进行描述");
inline const QString kIncomplete = QStringLiteral("您的操作无法生效,必须全部配置都打钩或打叉后才能生效");
inline const QString kQualityName = QStringLiteral("品质");
inline const QString kQuantityName = QStringLiteral("数量");

// The confirmation's modal result after the line was confirmed.
inline constexpr int kConfirmed = 1;

// Box states of the tri-state boxes.
enum BoxState { Unanswered = 0, Ticked = 1, Crossed = 2 };

// A box's state as loaded: unanswered while the line was never confirmed, else ticked or crossed.
int loadedState(bool firstCheck, bool confirmed);
// The stored answer of a box: "1" ticked, "0" otherwise (crossed and unanswered alike).
QString storedAnswer(int state);
// The item box's caption: "Name(CfgValue)".
QString itemBoxCaption(const QString& name, const QString& value);
// The quantity box's caption: "数量(" + Num + ")".
QString quantityCaption(const QString& num);

// The item band: boxes 150 x 40, each 151 right of the last, a new row 41 lower once the band is narrower than
// the current left position plus 301.
inline constexpr int kItemBoxWidth = 150;
inline constexpr int kItemBoxHeight = 40;
inline constexpr int kItemBandHeight = 120;
QList<QPoint> itemBoxPositions(int count, int bandWidth);

ParamText confirmLoadParams(const QString& inquiryId, const QString& lineId);  // "GetCofirmPartConfig" 7
ParamText clearBaseParams(const QString& lineId);                              // "GetInquiryDocumentsPT" 13
ParamText storeBaseParams(const QString& lineId, int state, const QString& name);  // 14
ParamText storeItemParams(const QString& rowId, int state);                    // 12
ParamText confirmLineParams(const QString& lineId);                            // "GetCofirmPartConfig" 11

}  // namespace linedialogs
