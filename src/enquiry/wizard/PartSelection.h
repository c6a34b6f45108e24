#pragma once
// Page 2 of the enquiry wizard without a widget: the texts, the catalogue search's request (its words numbered
// KEY1..n), the keyword report, the geometry of the result area, and what adding, editing and removing a line
// does to the display tables. Line numbers only ever grow: a removed line's number is never given again and the
// others keep theirs.

#include "platform/core/ParamText.h"

#include <QString>
#include <QStringList>

#include <functional>

class MemTable;

namespace guideparts {

inline const QString kPartBusiness = QStringLiteral("GetPart");
constexpr int kTileWidth = 210;   // Fitempanelwidth
constexpr int kTileHeight = 50;   // Fitempanelheight
constexpr int kTileSpacing = 6;   // FSingleSpace
constexpr int kSuggestionPageSize = 10;

namespace text {
inline const QString enterPartName = QStringLiteral("请输入要查找的配件名称。");
inline const QString reportFailed = QStringLiteral("更新数据失败，请联系青枫鹿：400-613-2870");
inline const QString clearAll = QStringLiteral("是否确定清空当前已经添加的配件信息？");
inline const QString caption = QStringLiteral("提示");
inline const QString help =
    QStringLiteral("操作说明正在不断完善中。如需了解更多详情，请致电青枫鹿系统客服人员：400-613-2870。");
inline const QString helpPath = QStringLiteral("/Page/Help.aspx");
inline const QString addPart = QStringLiteral("添加配件");
inline const QString deletePart = QStringLiteral("删除配件");
inline const QString noLiveLine = QStringLiteral("您没有选择任何配件信息,不能进行下一步操作");
QString confirmDelete(const QString& name);  // "是否确定删除 <name> 的信息？"
QString configCaption(const QString& name);  // "<name> 配置表"
QString newQuality(const QString& qualityText);      // "品质:" + text (a new tile)
QString changedQuality(const QString& qualityText);  // "品质：" + text (after the quality was changed)
}  // namespace text

// The words of a search text: up to the first blank, then the rest after it trimmed, again and again. Empty
// words (a leading blank) are left out: they would only ask for "anything".
QStringList searchWords(const QString& text);
// "GetPart" DataAction 2: Type, Kind, KeyName as typed, KEY1..n, count, DataAction, ResultDataset.
ParamText searchParams(const QString& text);
// "GetPart" DataAction 5: which search text led to which catalogue part.
ParamText keywordReportParams(const QString& catalogueId, const QString& searchKey);

// Columns of result tiles in an area of this width (at least 1) and the area's height for `count` tiles.
int resultColumns(int areaWidth);
int resultAreaHeight(int count, int columns);

// The wizard's tables a line lives in. `loadedLines` is the enquiry as loaded from the server (a line found
// there is kept as deleted when removed); `maxSerialNo` the highest line number used.
struct PartTables {
    MemTable* lines = nullptr;           // kbmtblInquiryPartShow
    MemTable* config = nullptr;          // kbmtblInquiryConfigShow
    MemTable* loadedLines = nullptr;     // kbmtblInquiryPart
    MemTable* userData = nullptr;        // kbmtblTempUserData
    MemTable* userDataUpdate = nullptr;  // kbmtblTempUserDataUpdate
    int* maxSerialNo = nullptr;          // FMaxSerialNo
};

// One line as the tiles show it.
struct LineView {
    QString DocEntry;
    int SerialNo = 0;
    QString KQPartID;
    QString Name;
    QString Num;
    QString CstQlt;
    QString CstPartNO;
    QString Remark;
    QString Status;
    int PartType = 0;
};
LineView lineOf(MemTable& lines, int row);
// The row of the line with this id (the table's filter ignored); -1 when none.
int lineRow(MemTable& lines, const QString& lineId);

// Appends a new line with the next line number; its id is `line.DocEntry`. Answers the number given.
int appendLine(PartTables& tables, LineView line);

// ApplyPartConfig: the dialog's part rows P (DocEntry, KQPartID, Name, num, CstPartNO, Remark, CstQlt) and
// configuration rows C (DocEntry, name, value, ConfigID, CfgValueID, ShowOrder). Every row of P whose id is not
// `editId` becomes a new line (and is reported to `added`); the row with `editId` overwrites that line. The
// configuration rows of each are appended, or for the edited line written over its rows in order, leftovers
// keeping their text with empty ConfigID and CfgValueID.
void applyPartConfig(PartTables& tables, MemTable& parts, MemTable& config, const QString& editId,
                     const std::function<void(const LineView&)>& added);

// Removes a line: a line of the loaded enquiry stays with Status recDeleted; a line added since is deleted with
// its configuration rows. Its custom-information row goes in either case. Answers true when it was kept.
bool removeLine(PartTables& tables, const QString& lineId);
// Whether a live line of this catalogue part remains.
bool hasLiveLine(MemTable& lines, const QString& catalogueId);
// The live lines (the filter ignored).
int liveLineCount(MemTable& lines);

// The configuration text of a line: "  name：value" for each of its rows with a value, trimmed.
QString configText(MemTable& config, const QString& lineId);

// The quality's display text (an unknown id shows as it is).
QString qualityText(const QString& quality);

}  // namespace guideparts
