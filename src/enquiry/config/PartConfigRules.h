#pragma once
// What the part configuration dialogs and the manual part entry decide without a window: their texts, the
// parameter texts of their calls, the checks of a save, the part-number and description rules, and the two
// result tables the configuration dialog hands to the enquiry wizard (one row per line or linked part, one row
// per chosen option).

#include "platform/core/ParamText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class MemTable;

namespace forms {
class ConfigChoiceGrid;
}

namespace partconfig {

// ---- texts -----------------------------------------------------------------------------------------------------
inline const QString kPartConfigBusiness = QStringLiteral("GetPartConfig");
inline const QString kPartBusiness = QStringLiteral("GetPart");
inline const QString kCaptionSuffix = QStringLiteral(" 配置表");
inline const QString kCategoryCaption = QStringLiteral("功能配置   ");
inline const QString kRemarkHint = QStringLiteral("可以在此处录入您对这个配件的相关描述内容");
inline const QString kPartNoPrompt = QStringLiteral("可以在此处录入配件的编码");
inline const QString kPartNoHint = QStringLiteral("您可以在此处录入配件的编码");
inline const QString kNoQuality = QStringLiteral("必须选择品质！");
inline const QString kBadNumber = QStringLiteral("请输入正确的数字！");
inline const QString kNumberBelowOne = QStringLiteral("数量不能小于1");
inline const QString kRequiredSuffix = QStringLiteral("为必选项目");
inline const QString kCancelLinkQuestion = QStringLiteral("您确定取消这个关联件吗？");
inline const QString kCancelLinkCaption = QStringLiteral("确认信息");
inline const QString kNoName = QStringLiteral("请输入配件名称。");
inline const QString kStandardName = QStringLiteral("此为标准配件名称，无需手动录入");
inline const QString kSaveFailed = QStringLiteral("保存失败！请稍后再尝试重新保存或者取消退出!");
inline const QString kContactLine = QStringLiteral("如有疑问，请致电青枫鹿系统客服人员：400-613-2870");

// ---- parameter texts, exactly as sent ------------------------------------------------------------------------
ParamText partConfigParams(const QString& partId);  // "GetPartConfig" 1
ParamText linkConfigParams(const QString& partId);  // "GetPartConfig" 2
ParamText standardNameParams(const QString& name);  // "GetPart" 6, the name trimmed
ParamText registerManualPartParams(const QString& partId, const QString& name);  // "GetPart" 3, the name trimmed

// ---- checks ----------------------------------------------------------------------------------------------------
// The quantity text: "请输入正确的数字！" when it is not a whole number, "数量不能小于1" below 1; nullopt when fine.
std::optional<QString> quantityError(const QString& text);

// A configuration item's caption: "*" + name + "：" for a required item, name + "：" otherwise.
QString itemCaption(const QString& name, bool required);
// The item's name back from its caption: without the last character and, for a required item, the first.
QString itemName(const QString& caption, bool required);
// "<name>为必选项目".
QString requiredMessage(const QString& caption, bool required);

// The first required row of the grid (required list entries "1") without a choice; -1 when every one has one.
int firstUnsetRequiredRow(const forms::ConfigChoiceGrid& grid, const QStringList& requiredList);

// ---- part number and description -----------------------------------------------------------------------------
// Typed characters from U+20AC upwards are refused outright (with a beep).
bool refusedPartNoCharacter(QChar ch);
// Every character from code 128 upwards removed.
QString asciiOnly(const QString& text);

// The description a dialog hands back: empty when the memo holds only blanks; otherwise its lines joined by CR LF
// (the system's line break), without a line break after the last line.
QString remarkFromMemo(const QString& memoText);
// The memo's text for a stored description (CR LF and CR become the memo's own line breaks).
QString memoFromRemark(const QString& remark);

// ---- result tables -------------------------------------------------------------------------------------------
// kbmtblTempPart: DocEntry, KQPartID, Name, Num, CstPartNO, Remark, CstQlt.
void createTempPartTable(MemTable& table);
// kbmtblTempConfig: DocEntry, name, Value, ConfigID, CfgValueID, ShowOrder.
void createTempConfigTable(MemTable& table);

struct TempPart {
    QString docEntry, partId, name, num, partNo, remark, quality;
};
void AppendTempPart(MemTable& table, const TempPart& part);

// One row per choice of the grid's rows, for the line `id`: a single choice gives one row (ShowOrder "0", Value
// the caption of the option with the chosen id, empty when no option carries it); a multiple choice one row per
// ticked option in position order (ShowOrder its position); a row without a choice gives nothing.
void CollectConfigRows(const forms::ConfigChoiceGrid& grid, const QStringList& requiredList, const QString& id,
                       MemTable& table);

// Deletes the part row with the id and every configuration row of it.
void removeTempPart(MemTable& parts, MemTable& configs, const QString& id);

}  // namespace partconfig
