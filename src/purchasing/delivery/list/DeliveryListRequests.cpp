/*
 * Turns the delivery list's search head and cards into request parameters and texts. The selector
 * index, its DocStatus kind and its heading are kept in step by three mappings that send any other
 * index or kind to the first item; searchLines adds the list's own filter lines after the shared
 * ones only while the further conditions show.
 */
#include "purchasing/delivery/list/DeliveryListRequests.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/ListRequestLines.h"
#include "platform/core/MemTable.h"

namespace deliverylist {

QStringList statusCaptions()
{
    return {QStringLiteral("所有状态"), QStringLiteral("待收货"), QStringLiteral("已收货")};
}

QString statusOfChoice(int index)
{
    switch (index) {
    case 1:
        return kPending;
    case 2:
        return kReceived;
    default:
        return kAllNotes;
    }
}

int choiceOfStatus(const QString& docKind)
{
    if (docKind == kPending)
        return 1;
    if (docKind == kReceived)
        return 2;
    return 0;
}

QString headingOfChoice(int index)
{
    static const QString kinds[] = {QStringLiteral("全部"), QStringLiteral("待收货"), QStringLiteral("已收货")};
    // An index outside 1 and 2, e.g. -1 or 3, reads "全部" instead of reading past the array.
    return kTitle + QStringLiteral("：") + kinds[index == 1 || index == 2 ? index : 0];
}

ParamText listLines(const QString& docKind)
{
    ParamText p;
    // An empty kind is still sent, which is how every note is asked for.
    p.add(QStringLiteral("DocStatus"), docKind);
    return p;
}

ParamText detailKeys(MemTable& pageIds)
{
    return paging::documentKeys(pageIds, QStringLiteral("DlvCfmID"));
}

QStringList searchLines(const SearchInput& in)
{
    // While the further conditions are hidden, any logistics and depot text is ignored.
    if (!in.moreShown)
        return paging::searchLines(in);
    paging::FilterLines further;
    further.choice(QStringLiteral("Logistics"), in.logistics);
    further.text(QStringLiteral("FrDpNtNm"), in.depot);
    return paging::searchLines(in) + further.lines();
}

ParamText returnParams(const QString& partId, const QString& applyId, const QString& reason, const QString& quantity)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 1);
    p.setResultDataset(true);
    p.add(QStringLiteral("PartID"), partId);
    p.add(QStringLiteral("ApplyID"), applyId);
    p.add(QStringLiteral("ProblemDes"), ParamText::flattenLineBreaks(reason.trimmed()));
    p.add(QStringLiteral("RtnNum"), quantity);
    return p;
}

QString returnReminder(const QString& corpShortName)
{
    return corpShortName + QStringLiteral("提交了退货申请");
}

QString notePicturesReminder(const QString& corpShortName, const QString& waybill)
{
    return corpShortName + QStringLiteral("为发货单【") + waybill + QStringLiteral("】添加了新的单据图片");
}

NoteCommands noteCommands(const QString& status, const QString& rcvMan)
{
    // A signer name of blanks only, e.g. "  ", still counts as unsigned and keeps the receipt
    // offered.
    return {status != kq::codes::recVoided, rcvMan.trimmed().isEmpty()};
}

}  // namespace deliverylist
