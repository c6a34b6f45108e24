/*
 * Turns the line dialogs' inputs into captions, request texts and display data without touching
 * any widget. Every request starts with dialogRequest's DataAction and ResultDataset lines and
 * then appends its own fields in a fixed order. The log requests use the log kind itself as the
 * action. configRows joins three memory tables by exact id into the rows the log's configuration
 * list shows. The confirmation helpers map stored answers to tri-state boxes and lay out the item
 * boxes in their band.
 */
#include "enquiry/lines/LineDialogRules.h"

#include "enquiry/EnquiryBusiness.h"
#include "enquiry/config/PartConfigRules.h"
#include "platform/core/MemTable.h"

namespace linedialogs {

using namespace Qt::StringLiterals;

std::optional<KindCaptions> captionsOfKind(const QString& kind)
{
    // Kinds "3" and "4" use one caption for both the column and the form; any other kind, an empty
    // one included, gets nullopt.
    if (kind == kKindEnquiry)
        return KindCaptions{u"询价配件备注"_s, kEnquiryLogCaption};
    if (kind == kKindPurchase)
        return KindCaptions{u"采购配件备注"_s, u"采购配件备注信息"_s};
    if (kind == u"3" || kind == u"4")
        return KindCaptions{u"详细退货原因"_s, u"详细退货原因"_s};
    return std::nullopt;
}

contracts::PartRemarkLog::Input enquiryLogInput(const QString& lineId, const QString& partName, bool canAdd)
{
    contracts::PartRemarkLog::Input in;
    in.caption = kEnquiryLogCaption;
    in.CanAdd = canAdd;
    in.SearchKind = kKindEnquiry;
    in.pPartID = lineId;
    in.pPartName = partName;
    return in;
}

namespace {

// A request of one action, answered with its tables (`tables`) or with its result alone; the caller adds its own
// lines after these two.
template <class Action>
ParamText dialogRequest(const Action& action, bool tables)
{
    // ResultDataset 1 asks for the tables, 0 for the result alone. For example, dialogRequest(5,
    // true) yields DataAction 5, then ResultDataset 1.
    ParamText p;
    p.add(u"DataAction"_s, action);
    p.add(u"ResultDataset"_s, tables ? 1 : 0);
    return p;
}

// A request of a line's remark log (read, or a remark added): the log of that kind, answered with its tables.
ParamText logParams(const QString& kind, const QString& lineId)
{
    // DocEntry always follows the two opening lines; the public log requests append after it.
    return dialogRequest(kind, true).add(u"DocEntry"_s, lineId);
}

}  // namespace

ParamText viewLogParams(const QString& kind, const QString& lineId)
{
    // Viewing sends IsEdit 0 and no Remark line.
    return logParams(kind, lineId).add(u"IsEdit"_s, 0);
}

ParamText addLogParams(const QString& kind, const QString& lineId, const QString& memoText)
{
    // Remark goes before IsEdit 1 and is trimmed, so "  text \n" is sent as "text".
    return logParams(kind, lineId).add(u"Remark"_s, memoText.trimmed()).add(u"IsEdit"_s, 1);
}

ParamText configParams(const QString& lineId, const QString& kind)
{
    // Here the action is the number 5, and the log kind goes in SearchKind after DocEntry.
    return dialogRequest(5, true).add(u"DocEntry"_s, lineId).add(u"SearchKind"_s, kind);
}

std::optional<Reminder> reminderFor(const QString& kind, const QString& corpShortName, const QString& docNum,
                                    const QString& partName, const QString& docEntry)
{
    // The text after the document number is shared by both kinds. For example, corp "A", document
    // "X" and part "P" on an enquiry give "A为询价单【X】【P】添加了新的备注信息".
    const QString tail = u"】【"_s + partName + u"】添加了新的备注信息"_s;
    if (kind == kKindEnquiry)
        return Reminder{enquirydocs::kReminderCaption, corpShortName + u"为询价单【"_s + docNum + tail, docEntry, 1, {}, 1};
    if (kind == kKindPurchase)
        return Reminder{u"采购单提醒"_s, corpShortName + u"为采购单【"_s + docNum + tail, docEntry, 2, {}, 1};
    return std::nullopt;
}

QList<ConfigRowChoice> configRows(const MemTable& items, const MemTable& values, const MemTable& chosen)
{
    QList<ConfigRowChoice> rows;
    // An inactive item table yields no rows, even if the value and choice tables are active.
    if (!items.active())
        return rows;
    for (int r = 0; r < items.recordCount(); ++r) {
        const QString itemId = items.value(r, u"ConfigID").toString();
        ConfigRowChoice choice;
        choice.row.itemId = itemId;
        choice.row.caption =
            partconfig::itemCaption(items.value(r, u"name").toString(), items.value(r, u"Required").toBool());
        bool ok = false;
        // SelModel is trimmed and parsed; blank or non-numeric text becomes -1, e.g. " 2 " gives 2
        // and "" gives -1.
        const int selModel = items.value(r, u"SelModel").toString().trimmed().toInt(&ok);
        choice.row.selModel = ok ? selModel : -1;
        // Options keep the value table's order and include every value whose DocEntry equals the
        // item id.
        if (values.active())
            for (int v = 0; v < values.recordCount(); ++v)
                if (values.value(v, u"DocEntry").toString() == itemId)
                    choice.row.options.append(
                        {values.value(v, u"DatarowID").toString(), values.value(v, u"value").toString()});
        if (chosen.active())
            for (int c = 0; c < chosen.recordCount(); ++c) {
                if (chosen.value(c, u"ConfigID").toString() != itemId)
                    continue;
                // The single choice is the first matching chosen row's CfgValueID; later matching
                // rows only add positions.
                if (choice.single.isEmpty())
                    choice.single = chosen.value(c, u"CfgValueID").toString();
                bool isNumber = false;
                const int position = chosen.value(c, u"ShowOrder").toString().trimmed().toInt(&isNumber);
                // A non-numeric ShowOrder is skipped and a duplicate is kept once. After the sort,
                // ShowOrder "3", "1", "3" gives [1, 3].
                if (isNumber && !choice.positions.contains(position))
                    choice.positions.append(position);
            }
        std::sort(choice.positions.begin(), choice.positions.end());
        rows.append(choice);
    }
    return rows;
}

int loadedState(bool firstCheck, bool confirmed)
{
    // Without a first check every box loads unanswered, whatever its stored answer.
    if (!firstCheck)
        return Unanswered;
    return confirmed ? Ticked : Crossed;
}

QString storedAnswer(int state)
{
    // Crossed and unanswered both store "0", so a crossed box reloads as crossed only through
    // loadedState's confirmed flag being false.
    return state == Ticked ? u"1"_s : u"0"_s;
}

QString itemBoxCaption(const QString& name, const QString& value)
{
    return name + u"("_s + value + u")"_s;
}

QString quantityCaption(const QString& num)
{
    return u"数量("_s + num + u")"_s;
}

QList<QPoint> itemBoxPositions(int count, int bandWidth)
{
    QList<QPoint> positions;
    int left = 0;
    int top = 0;
    // A count of 0 or less gives an empty list, and the first box always sits at (0, 0), even in a
    // band narrower than a box.
    for (int i = 0; i < count; ++i) {
        positions.append(QPoint(left, top));
        // The test runs after each box is placed and asks whether the next box, spanning left +
        // 151 to left + 300, would pass the band's width. With width 400: box 0 at (0,0), 400 <
        // 300 fails so left becomes 151; box 1 at (151,0), 400 < 451 wraps, so box 2 sits at
        // (0,41).
        if (bandWidth < left + 2 * (kItemBoxWidth + 1) - 1) {
            left = 0;
            top += kItemBoxHeight + 1;
        } else {
            left += kItemBoxWidth + 1;
        }
    }
    return positions;
}

ParamText confirmLoadParams(const QString& inquiryId, const QString& lineId)
{
    // InquiryID comes before DocEntry in this request.
    return dialogRequest(7, true).add(u"InquiryID"_s, inquiryId).add(u"DocEntry"_s, lineId);
}

ParamText clearBaseParams(const QString& lineId)
{
    // The only request here with Status "Delete" and an empty CHName; it is sent without tables,
    // like every store request.
    return dialogRequest(13, false)
        .add(u"DocEntry"_s, lineId)
        .add(u"Status"_s, u"Delete"_s)
        .add(u"CHName"_s, QString());
}

ParamText storeBaseParams(const QString& lineId, int state, const QString& name)
{
    // Status carries storedAnswer, so an unanswered or crossed box is sent as "0".
    return dialogRequest(14, false)
        .add(u"DocEntry"_s, lineId)
        .add(u"Status"_s, storedAnswer(state))
        .add(u"CHName"_s, name);
}

ParamText storeItemParams(const QString& rowId, int state)
{
    return dialogRequest(12, false).add(u"DatarowID"_s, rowId).add(u"Confirmed"_s, storedAnswer(state));
}

ParamText confirmLineParams(const QString& lineId)
{
    return dialogRequest(11, false).add(u"DocEntry"_s, lineId);
}

}  // namespace linedialogs
