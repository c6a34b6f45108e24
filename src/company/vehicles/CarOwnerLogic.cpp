/*
 * Helpers of the customer-vehicle forms that need no server: the duplicate-warning and question
 * texts, the display of the coded list cells, plate splitting and joining, the save checks, and
 * the ParamText sets sent to the vehicle business. detailKeys only adds its three keys. The other
 * request builders also ask for the result as a dataset before they return.
 */
#include "company/vehicles/CarOwnerLogic.h"

#include "forms/contracts/CarModels.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"

namespace carowner {

namespace text {

QString nameTaken(const QString& name)
{
    return QStringLiteral("车辆称呼：") + name + QStringLiteral("已存在，请录入其它车辆称呼");
}

QString plateTaken(const QString& plate)
{
    return QStringLiteral("车牌号码：") + plate + QStringLiteral("已存在，请录入其它车牌号码");
}

QString vinTaken(const QString& vin)
{
    return QStringLiteral("车架号码：") + vin + QStringLiteral("已存在，请录入其它车架号码");
}

QString prefixQuestion(const QString& prefix)
{
    return QStringLiteral("是否将 【") + prefix + QStringLiteral("】 设为默认的车牌前缀？");
}

QString confirmChoice(const QString& name)
{
    return QStringLiteral("您选择的车辆为：") + name + QStringLiteral("。请确认是否正确？");
}

}  // namespace text

QString originText(int carTpOrg)
{
    return contracts::carModelOriginText(carTpOrg);
}

QString originCellText(const QString& value)
{
    // Only the exact text "0" means the library. An empty cell or any other text, such as "00",
    // shows as custom.
    return contracts::carModelOriginText(value == u"0" ? 0 : 1);
}

QString companyCellText(const MemTable& companies, const QString& companyId)
{
    if (companyId.isEmpty())
        return {};
    // findRow gives -1 when no company row has that DocEntry, and then the raw id is shown instead
    // of a name.
    const int row = companies.findRow({QStringLiteral("DocEntry")}, {companyId});
    return row < 0 ? companyId : companies.value(row, u"ShortNam").toString();
}

void showCodedCells(records::RecordTableModel& model, const MemTable& companies)
{
    // The row argument of the display function is ignored; only the cell's value decides the text.
    model.setDisplay(QStringLiteral("CompnyID"), [&companies](const QVariant& value, int) {
        return companyCellText(companies, value.toString());
    });
    model.setDisplay(QStringLiteral("CarTpOrg"),
                     [](const QVariant& value, int) { return originCellText(value.toString()); });
}

Plate splitPlate(const QString& plate)
{
    // For example, "京A12345" gives "京A" and "12345". A plate shorter than three characters leaves
    // the number empty.
    return {plate.left(2), plate.mid(2)};
}

QString joinPlate(const QString& prefix, const QString& number)
{
    // Both parts are trimmed, so " 京A" and "12345 " give "京A12345". A one-character prefix does
    // not split back the same way: "京" and "A123" join to "京A123", which splitPlate returns as
    // "京A" and "123".
    return prefix.trimmed() + number.trimmed();
}

const QStringList& provinceAbbreviations()
{
    // The list is built once, on the first call. Each character of the string becomes one entry,
    // in the string's order.
    static const QStringList list = [] {
        QStringList out;
        for (const QChar c : QStringLiteral("京津沪渝冀豫云辽黑湘皖鲁新苏浙赣鄂桂甘晋蒙陕吉闽贵粤青藏川宁琼"))
            out << QString(c);
        return out;
    }();
    return list;
}

contactchecks::Check checkVehicle(const VehicleInput& input)
{
    // The name is checked first, so an empty name is reported even when the phones are also wrong.
    if (input.name.trimmed().isEmpty())
        return contactchecks::Failure{text::nameMissing, Field::None};
    // When the phone checks report a failure it is returned at once and the e-mail is not looked
    // at. Otherwise the e-mail check's result becomes the result.
    if (auto phones = contactchecks::checkPhones(input.landline, input.mobiles, contactchecks::EmptyPhones::SkipChecks))
        return phones;
    return contactchecks::checkEmail(input.email);
}

namespace {

ParamText action(int dataAction)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), dataAction);
    return p;
}

}  // namespace

ParamText detailKeys(const QString& carOwnerId, const QString& carTypeId, int carTpOrg)
{
    ParamText p;
    p.add(QStringLiteral("DocEntry"), carOwnerId);
    p.add(QStringLiteral("CarTypeID"), carTypeId);
    p.add(QStringLiteral("CarTpOrg"), carTpOrg);
    return p;
}

ParamText listParams(const QString& search)
{
    ParamText p = action(3);
    p.add(QStringLiteral("SearchStr"), search.trimmed());
    return p.setResultDataset(true);
}

ParamText qryParams(const QString& kind, const QString& value, const QString& ownId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), kind);
    p.add(QStringLiteral("SearchText"), value);
    // An empty id leaves the DocEntry key out entirely instead of sending it empty.
    if (!ownId.isEmpty())
        p.add(QStringLiteral("DocEntry"), ownId);
    return p.setResultDataset(true);
}

ParamText countParams(const QString& kqOwnId, const QString& keyword)
{
    ParamText p = action(7);
    p.add(QStringLiteral("DocEntry"), kqOwnId);
    // Only one filter is filled at a time. With an id the Name is sent empty; without one,
    // DocEntry is sent empty and the keyword goes in Name.
    p.add(QStringLiteral("Name"), kqOwnId.isEmpty() ? keyword : QString());
    return p.setResultDataset(true);
}

ParamText pageParams(const QString& kqOwnId, const QString& keyword, paging::PageWindow window)
{
    ParamText p = action(4);
    p.add(QStringLiteral("DocEntry"), kqOwnId);
    p.add(QStringLiteral("Name"), kqOwnId.isEmpty() ? keyword : QString());
    // The paging keys go only with a keyword search. A lookup by id sends no window.
    if (kqOwnId.isEmpty()) {
        p.add(QStringLiteral("TopNum"), window.topNum);
        p.add(QStringLiteral("MaxNum"), window.maxNum);
    }
    return p.setResultDataset(true);
}

}  // namespace carowner
