/*
 * Builds the texts, request parameters and dialog inputs that the enquiry list's actions use,
 * without touching a window. Each function takes only values its caller has already read from the
 * tables or from the band, and returns a string, a ParamText or a dialog input for the caller to
 * show or send.
 */
#include "enquiry/uAccessoriesEnquiry.ActionRules.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"

namespace enquiryactions {

bool lockIsFree(const rpc::Table& locks, const QString& ownUserGuid)
{
    // No lock row means nobody holds the enquiry.
    if (locks.rows.isEmpty())
        return true;
    const qsizetype holder = locks.fieldIndex(u"LockMan");
    // Without a LockMan column the holder cannot be compared, so the enquiry counts as held.
    if (holder < 0)
        return false;
    // Only the first lock row is read; any further rows are ignored.
    const QString lockMan = locks.rows.first().at(holder).toText();
    // An empty holder is somebody's lock all the same: only the user's own id frees it.
    return !lockMan.isEmpty() && lockMan == ownUserGuid;
}

QString voidQuestion(const VoidQuestionInput& in)
{
    // Every line of the question ends with CR LF, and a blank line separates the question from the
    // vehicle block.
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("您确定要作废单号为:") + in.docNum + QStringLiteral("的询价单吗？") + nl + nl
           + QStringLiteral("---------------------车辆信息---------------------") + nl + QStringLiteral("车辆称呼：")
           + in.ownerName + nl + QStringLiteral("车牌号：") + in.plate + nl + QStringLiteral("KQ车型简称：")
           + in.carTypeName + nl + QStringLiteral("配件项目数：") + QString::number(in.partCount) + nl
           + QStringLiteral("录入时间：")
           + (in.created.isValid() ? in.created.toString(QStringLiteral("yyyy-MM-dd H:m")) : QString());
}

QString deleteQuestion(const QString& partName)
{
    return QStringLiteral("您确定要删除名称为:") + partName + QStringLiteral("的配件信息吗？");
}

std::optional<ParamText> changeVehicleParams(const QString& enquiryId, const QString& carId, const QString& ownerId,
                                             const PickedVehicle& picked)
{
    // Only a pick that matches both ids is skipped. The same car type with another owner still
    // sends the change.
    if (picked.CarTypeID == carId && picked.KQOwnID == ownerId)
        return std::nullopt;
    ParamText p;
    p.add(QStringLiteral("DataAction"), 8);
    p.add(QStringLiteral("DocEntry"), enquiryId);
    p.add(QStringLiteral("CarID"), picked.CarTypeID);
    p.add(QStringLiteral("KQOwnID"), picked.KQOwnID);
    p.add(QStringLiteral("CarType"), picked.CarTpOrg);
    p.add(QStringLiteral("VIN"), picked.CVIN);
    return p;
}

forms::PurchaseNumSetInput cartDialogInput(const std::optional<CartLine>& line, const QString& partName,
                                           const QString& priceText)
{
    forms::PurchaseNumSetInput in;
    // A new line starts at quantity "1" with no remark. An existing cart line prefills its own
    // quantity and remark.
    in.pNum = line ? line->Num : QStringLiteral("1");
    in.pRemark = line ? line->Remark : QString();
    // A price text that does not parse gives a default Money, and the dialog still opens.
    in.pPrice = Money::parse(priceText).value_or(Money());
    in.partName = partName;
    in.priceText = priceText;
    if (line) {
        in.caption = QStringLiteral("修改采购配件信息");
        in.okText = QStringLiteral("确认修改");
        in.confirmText = QStringLiteral("您已经成功修改采购配件信息！");
        in.warningText = QStringLiteral("您选择的配件已经加入购物车，是否确定修改采购信息？");
    } else {
        in.confirmText = QStringLiteral("您选择的配件已经添加到购物车！");
    }
    return in;
}

ParamText cartLineParams(const QString& quotationId, const std::optional<CartLine>& line, const QString& quantity,
                         const QString& remark)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 1);
    p.add(QStringLiteral("InqPrcID"), quotationId);
    // An empty DocEntry stands for a new cart line. The existing line's DocEntry makes the request
    // change that line.
    p.add(QStringLiteral("DocEntry"), line ? line->DocEntry : QString());
    p.add(QStringLiteral("Num"), quantity);
    // A remark of several lines travels as one value (ParamText flattens its line breaks).
    p.add(QStringLiteral("Remark"), remark.trimmed());
    return p;
}

QString batchInvoiceText(const QString& billType)
{
    if (billType == QStringView(kq::codes::invNone))
        return QStringLiteral("不开票");
    if (billType == QStringView(kq::codes::invOrdinary))
        return QStringLiteral("普通发票");
    // Any code that is neither of the two known ones, including an empty one, falls through to the
    // VAT invoice text.
    return QStringLiteral("增值税发票");
}

QString carPicturesReminder(const QString& corpShortName, const QString& docNum)
{
    return corpShortName + QStringLiteral("为询价单【") + docNum + QStringLiteral("】添加了新的车型图片");
}

QString partPicturesReminder(const QString& corpShortName, const QString& docNum, const QString& partName)
{
    return corpShortName + QStringLiteral("为询价单【") + docNum + QStringLiteral("】【") + partName
           + QStringLiteral("】添加了新的配件图片");
}

}  // namespace enquiryactions
