/*
 * Builds, in memory, the eight tables of a purchase-order details reply, with one set of rows per
 * Order. Each order yields a head row, one order-picture row with a count of 2 and one zero
 * payment row. For each vehicle it adds a vehicle row, and each part under that vehicle adds a
 * part line, a configuration row, a part-picture row and an enquiry remark. Ids derive from the
 * order number, the vehicle index and the part index, so the tables link by value: vehicles, parts
 * and payments carry the order id, parts carry their vehicle's id, and configuration rows and
 * remarks carry the part's enquiry line id.
 */
#pragma once
// A details reply of the purchase-order list ("GetPurchaseDocumentsNew" 5, Dataset0 to Dataset7) made up in
// memory: orders with their vehicles, parts, configuration rows, picture counts, payments and remarks, shaped as
// the server sends them. The list's form tests script a server with it and the page benchmark builds cards from it.

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/Money.h"
#include "platform/core/RpcValue.h"
#include "tests/support/ReplyTables.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace orderpages {

inline QString orderId(int n)
{
    // The order number is zero-padded to fill the id's last 12 digits, so orderId(2) ends in
    // 000000000002.
    return QStringLiteral("A0000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
inline QString rowId(int kind, int n)
{
    // kind fills four digits and n at least eight. The kinds follow the columns they fill: 1
    // vehicle, 2 part line, 3 enquiry line, 4 price, 5 supplier, 6 price creator, 9 payment.
    return QStringLiteral("B0000000-0000-4000-8000-%1%2").arg(kind, 4, 10, QLatin1Char('0')).arg(n, 8, 10, QLatin1Char('0'));
}
using testsupport::code;

// One order of a made-up page.
struct Order {
    int number = 1;  // its id is orderId(number)
    QString status = code(kq::codes::recLive);
    QString pchStats = code(kq::codes::pstConfirmed);
    // Kept as text because the head's IsAbnormal and PayStats fields are declared without a type.
    QString isAbnormal = QStringLiteral("0");
    QString payStats = QStringLiteral("0");
    // Goes into the head's LastLkID and is empty unless a test sets it.
    QString lastLink;
    QString billType = code(kq::codes::invVat);
    int vehicles = 1;
    int partsPerVehicle = 2;
    QString partName = QStringLiteral("前刹车片");
};

// The eight tables of a page of these orders, in the reply's order.
inline QList<rpc::Table> detailTables(const QList<Order>& orders)
{
    using F = FieldType;
    using testsupport::field;
    // Rows are appended by position, so each head row must follow this field order.
    rpc::Table heads{{field("DocEntry"), field("DocNum"), field("Status"), field("PchStats"), field("BillType"),
                      field("IsAbnormal"), field("PayStats"), field("LastLkID"), field("StmtType"), field("CreManName"),
                      field("Credate", F::DateTime), field("Settlment"), field("InputKind", F::Integer),
                      field("Priority", F::Integer), field("PCRemark"), field("DdtnPay", F::Currency),
                      field("OthrPay", F::Currency), field("Linkman"), field("LinkPhone"), field("DlvAddr"),
                      field("Remark"), field("PchAmnt", F::Currency)},
                     {}};
    rpc::Table cars{{field("PSCVID"), field("PurchaseID"), field("CarID"), field("CarType"), field("VIN"),
                     field("CarTypeName"), field("KQOwnName"), field("PlateNum")},
                    {}};
    rpc::Table parts{{field("DocEntry"), field("PSCVID"), field("PurchaseID"), field("SerialNo"), field("PartName"),
                      field("PartType"), field("Num", F::Integer), field("Price", F::Currency),
                      field("MoneyT", F::Currency), field("PchStats"), field("IsRtApply", F::Integer),
                      field("LastKind", F::Integer), field("NextKind", F::Integer), field("Quality"), field("QltBak"),
                      field("BillType"), field("PriceBak"), field("OdStat"), field("ODDay", F::Integer),
                      field("InqPrcID"), field("InqPartID"), field("DlvCfmID"), field("IsAbnormal"),
                      field("SupplyName"), field("CreManName"), field("Remark"), field("SupplyID"), field("PrcCreMan")},
                     {}};
    rpc::Table config{{field("DocEntry"), field("Name"), field("CfgValue")}, {}};
    rpc::Table orderPictures{{field("DocID"), field("CarImgNum", F::Integer)}, {}};
    rpc::Table partPictures{{field("DocID"), field("PartImgNum", F::Integer)}, {}};
    rpc::Table payments{{field("DocEntry"), field("PurchaseID"), field("PayMoney", F::Currency)}, {}};
    rpc::Table remarks{{field("DocEntry"), field("Remark")}, {}};

    const QDateTime when(QDate(2026, 12, 10), QTime(9, 30));
    const Money price = *Money::parse(QStringLiteral("268.50"));
    for (const Order& o : orders) {
        const QString id = orderId(o.number);
        // Credate steps back one minute per order number, so order 2 is older than order 1.
        // PchAmnt is the price times the part count, which with the defaults is 268.50 × 2 =
        // 537.00.
        heads.rows.append({id, QStringLiteral("CG2612%1").arg(o.number, 6, 10, QLatin1Char('0')), o.status, o.pchStats,
                           o.billType, o.isAbnormal, o.payStats, o.lastLink, QStringLiteral("0"), QStringLiteral("李华"),
                           when.addSecs(-60 * o.number), QStringLiteral("代收"), qint64(0), qint64(0), QString(),
                           rpc::Value(Money::fromInteger(0)), rpc::Value(Money::fromInteger(0)), QStringLiteral("李华"),
                           QStringLiteral("13800000000"), QStringLiteral("广东省深圳市南山区科技园"), QString(),
                           rpc::Value(price * (o.vehicles * o.partsPerVehicle))});
        // Every order gets exactly one picture row and one zero payment, whatever its vehicles
        // are.
        orderPictures.rows.append({id, qint64(2)});
        // The payment's own id comes from kind 9, and it links to the order through its PurchaseID
        // column.
        payments.rows.append({rowId(9, o.number), id, rpc::Value(Money::fromInteger(0))});
        for (int v = 0; v < o.vehicles; ++v) {
            const QString car = rowId(1, o.number * 100 + v);
            cars.rows.append({car, id, QStringLiteral("LY0100001"), QStringLiteral("0"),
                              QStringLiteral("LSVAM4187C2184750"), QStringLiteral("申城澄驰 朗行 2013款 1.6L 自动舒适版"),
                              QStringLiteral("张师傅的车"), QStringLiteral("沪A3K52%1").arg(v)});
            for (int p = 0; p < o.partsPerVehicle; ++p) {
                // This is the same key as in the delivery tables: order 1, vehicle 1, part 0 gives
                // 10100.
                const int n = (o.number * 100 + v) * 100 + p;
                const QString line = rowId(2, n), enquiryLine = rowId(3, n);
                // Num is 1, so MoneyT equals Price on every line. Each line also repeats the
                // order's pchStats and billType.
                parts.rows.append({line, car, id, QStringLiteral("%1").arg(p + 1), o.partName, QStringLiteral("0"),
                                   qint64(1), rpc::Value(price), rpc::Value(price), o.pchStats, qint64(0), qint64(-1),
                                   qint64(-1), QString(), QStringLiteral("原厂件"), o.billType, QString(),
                                   QStringLiteral("0"), qint64(0), rowId(4, n), enquiryLine, QString(), QStringLiteral("0"),
                                   QStringLiteral("申城汽配城"), QStringLiteral("王强"), QStringLiteral("尽快发货"),
                                   rowId(5, 1), rowId(6, 1)});
                config.rows.append({enquiryLine, QStringLiteral("安装位置"), QStringLiteral("前轮")});
                partPictures.rows.append({line, qint64(1)});
                remarks.rows.append({enquiryLine, QStringLiteral("要原厂件")});
            }
        }
    }
    // The list follows dataset order 0 to 7, with payments at 6, just before the remarks.
    return {heads, cars, parts, config, orderPictures, partPictures, payments, remarks};
}

}  // namespace orderpages
