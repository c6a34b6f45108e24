/*
 * Each call builds the eight tables from scratch through ScriptedTransport::table, so a test may
 * change what it gets without touching other tests. Rows join by id: vehicles and parts name their
 * order in PurchaseID, parts name their vehicle in PSCVID, and tables 3 and 7 are keyed by the
 * parts' InqPartID values (Q1, Q2). The image-count tables are keyed by an order id (table 4) and
 * by a part id (table 5). detailsOf narrows only the order, vehicle and part tables to one order.
 */
#pragma once
// Two purchase orders as the server's detail tables (Dataset0 to Dataset7) for the band and detail tests.
//
// Order A (live, confirmed, IsAbnormal 2, VAT invoice, entered by the supplier, priority, 50 from the balance): the
//   vehicle 张师傅的车 (library car type) with P1 (confirmed, changed kind, configuration and enquiry remark, two
//   pictures, order period) and P2 (cancellation applied, IsRtApply 1, no remark); the vehicle 李女士的车 (own car
//   type) with P3 (shipped, no remark, no price remark) and P4 (pending, a remark of 45 characters).
// Order B (voided, shipped): one vehicle with P5 (not submitted).

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/Money.h"
#include "platform/core/RpcValue.h"
#include "purchasing/orders/OrderBandsText.h"
#include "tests/support/ScriptedTransport.h"
#include "platform/core/Vocabulary.h"

#include <QDateTime>

namespace ordersamples {

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

// The order ids appear as DocEntry in orders() and as PurchaseID in vehicles() and parts(); that
// is how the rows join.
inline const QString kOrderA = u"A0000000-0000-4000-8000-00000000000A"_s;
inline const QString kOrderB = u"B0000000-0000-4000-8000-00000000000B"_s;
inline const QString& kGenuine = domain::codes::pqGenuine;
// Every part row carries this as SupplyID and kClerk as PrcCreMan; the part lambda adds both.
inline const QString kSupplier = u"5A000000-0000-4000-8000-000000000005"_s;
inline const QString kClerk = u"5C000000-0000-4000-8000-00000000000C"_s;
// P4's remark is 45 copies of one character, so its length is all that matters.
inline const QString kLongRemark = QString(45, u'备');

// Turns a code view into an owned QString so it can be stored as a row value.
inline QString code(QStringView c)
{
    return c.toString();
}

// The parse result is dereferenced without a check, so every text passed here must be a valid
// amount.
inline rpc::Value money(const char* text)
{
    return rpc::Value(*Money::parse(QString::fromLatin1(text)));
}

inline rpc::Table orders()
{
    // Each row lists its values in the order of the field names above; a column added in one place
    // must be added in the other.
    rpc::Table t = ScriptedTransport::table(
        {u"DocEntry"_s, u"DocNum"_s, u"Status"_s, u"PchStats"_s, u"BillType"_s, u"IsAbnormal"_s, u"PayStats"_s,
         u"LastLkID"_s, u"StmtType"_s, u"CreManName"_s, u"Credate"_s, u"Settlment"_s, u"InputKind:i"_s,
         u"Priority:i"_s, u"PCRemark"_s, u"DdtnPay:c"_s, u"OthrPay:c"_s, u"Linkman"_s, u"LinkPhone"_s, u"AreaCode"_s,
         u"LinkTel"_s, u"ExtsNum"_s, u"DlvAddr"_s, u"Remark"_s, u"PchAmnt:c"_s},
        {{kOrderA, u"PO2026121001"_s, code(kq::codes::recLive), code(kq::codes::pstConfirmed), code(kq::codes::invVat),
          u"2"_s, u"0"_s, QString(), u"0"_s, u"李华"_s, QDateTime(QDate(2026, 12, 10), QTime(9, 30)), u"转账"_s, 1, 1,
          QString(), money("50"), money("0"), u"王强"_s, u"13800000000"_s, u"020"_s, u"88886666"_s, u"12"_s,
          u"广州市天河区体育西路1号"_s, u"请上午送货"_s, money("1060")},
         {kOrderB, u"PO2026120902"_s, code(kq::codes::recVoided), code(kq::codes::pstShipped), code(kq::codes::invNone),
          u"0"_s, u"1"_s, QString(), u"0"_s, u"李华"_s, QDateTime(QDate(2026, 12, 9), QTime(14, 5)), u"代收"_s, 0, 0,
          QString(), money("0"), money("0"), u"王强"_s, QString(), QString(), QString(), QString(), QString(), QString(),
          money("80")}});
    // Index 10 is Credate, counting DocEntry as 0; its rows hold QDateTime, so the type is set
    // here. If columns are reordered, this index must move with them.
    t.fields[10].type = FieldType::DateTime;
    return t;
}

inline rpc::Table vehicles()
{
    // V1's plate keeps surrounding spaces and V2's plate is empty. CarType is "0" for V1 and V3
    // and "1" for V2.
    return ScriptedTransport::table(
        {u"PSCVID"_s, u"PurchaseID"_s, u"CarID"_s, u"CarType"_s, u"VIN"_s, u"CarTypeName"_s, u"KQOwnName"_s,
         u"PlateNum"_s},
        {{u"V1"_s, kOrderA, u"CT-1"_s, u"0"_s, u"LSVAM4187C2184750"_s, u"朗行 1.6L 自动舒适版"_s, u"张师傅的车"_s,
          u" 粤A12345 "_s},
         {u"V2"_s, kOrderA, u"CT-2"_s, u"1"_s, u"LGBH52E05DY123456"_s, u"自编车型"_s, u"李女士的车"_s, u""_s},
         {u"V3"_s, kOrderB, u"CT-1"_s, u"0"_s, u"LFV2A21K8E3052817"_s, u"宝来"_s, u"王先生的车"_s, u"粤B55555"_s}});
}

inline rpc::Table parts()
{
    const QString confirmed = code(kq::codes::pstConfirmed), shipped = code(kq::codes::pstShipped),
                  pending = code(kq::codes::pstPending), notSubmitted = code(kq::codes::pstNotSubmitted);
    // Takes the 18 values that differ between parts and places them among fixed ones. Quality,
    // QltBak, BillType, DlvCfmID, IsAbnormal "0", SupplyName, CreManName, SupplyID and PrcCreMan
    // are the same on every row. InqPrcID is derived from the id, for example P1 gives "PRC-P1".
    auto part = [](QString id, QString vehicle, QString order, QString serial, QString name, QString type, int num,
                   const char* price, const char* amount, QString stats, int rtApply, int last, int next,
                   QString priceBak, QString odStat, int odDay, QString inqPart, QString remark) {
        // These positions must match the 28 field names below, one to one.
        return QList<rpc::Value>{id,     vehicle, order,     serial,   name,    type,     num,
                                 money(price), money(amount), stats, rtApply, last, next, kGenuine,
                                 u"正品保障"_s, code(kq::codes::invVat), priceBak, odStat, odDay, QString(u"PRC-"_s + id),
                                 inqPart, u"DLV-1"_s, u"0"_s, u"澄湖汽配"_s, u"小陈"_s, remark, kSupplier, kClerk};
    };
    // P2's status is orderbands::rsCancelApplied rather than a kq code. A LastKind or NextKind of
    // -1 marks no kind. P4 has zero quantity and price and no InqPartID, so no configuration or
    // enquiry remark joins to it.
    return ScriptedTransport::table(
        {u"DocEntry"_s, u"PSCVID"_s, u"PurchaseID"_s, u"SerialNo"_s, u"PartName"_s, u"PartType"_s, u"Num:i"_s,
         u"Price:c"_s, u"MoneyT:c"_s, u"PchStats"_s, u"IsRtApply:i"_s, u"LastKind:i"_s, u"NextKind:i"_s, u"Quality"_s,
         u"QltBak"_s, u"BillType"_s, u"PriceBak"_s, u"OdStat"_s, u"ODDay:i"_s, u"InqPrcID"_s, u"InqPartID"_s,
         u"DlvCfmID"_s, u"IsAbnormal"_s, u"SupplyName"_s, u"CreManName"_s, u"Remark"_s, u"SupplyID"_s, u"PrcCreMan"_s},
        {part(u"P1"_s, u"V1"_s, kOrderA, u"1K0615301"_s, u"前刹车片"_s, u"0"_s, 2, "180", "360", confirmed, 0, 0, 2,
              u"含安装"_s, u"1"_s, 3, u"Q1"_s, u"尽快"_s),
         part(u"P2"_s, u"V1"_s, kOrderA, QString(), u"自编件"_s, u"1"_s, 1, "100", "100", orderbands::rsCancelApplied, 1,
              -1, -1, QString(), u"0"_s, 0, u"Q2"_s, QString()),
         part(u"P3"_s, u"V2"_s, kOrderA, u"06A905161"_s, u"点火线圈"_s, u"0"_s, 4, "150", "600", shipped, 0, -1, -1,
              QString(), u"0"_s, 0, u"Q3"_s, QString()),
         part(u"P4"_s, u"V2"_s, kOrderA, u"7L6698151"_s, u"后刹车盘"_s, u"0"_s, 0, "0", "0", pending, 0, 3, -1,
              u"需订货"_s, u"0"_s, 0, QString(), kLongRemark),
         part(u"P5"_s, u"V3"_s, kOrderB, u"L1"_s, u"机油滤清器"_s, u"0"_s, 2, "40", "80", notSubmitted, 0, -1, -1,
              QString(), u"0"_s, 0, u"Q5"_s, QString())});
}

// Table 3 holds configuration rows per InqPartID: Q1 has a padded value and a blank one, Q2 has an
// empty one. Table 6, the payments, has no rows. Table 7 holds one enquiry remark each for Q1 and
// Q2.
inline QList<rpc::Table> details()
{
    return {orders(),
            vehicles(),
            parts(),
            ScriptedTransport::table({u"DocEntry"_s, u"Name"_s, u"CfgValue"_s},
                                     {{u"Q1"_s, u"位置"_s, u" 前左 "_s},
                                      {u"Q1"_s, u"颜色"_s, u" "_s},
                                      {u"Q2"_s, u"颜色"_s, u""_s}}),
            ScriptedTransport::table({u"DocID"_s, u"CarImgNum:i"_s}, {{kOrderA, 3}}),
            ScriptedTransport::table({u"DocID"_s, u"PartImgNum:i"_s}, {{u"P1"_s, 2}}),
            ScriptedTransport::table({u"DocEntry"_s, u"PurchaseID"_s, u"PayMoney:c"_s}, {}),
            ScriptedTransport::table({u"DocEntry"_s, u"Remark"_s}, {{u"Q1"_s, u"原厂优先"_s}, {u"Q2"_s, u"只要原厂"_s}})};
}

// The detail tables of one order (what "GetPaymentOnline" 31 answers for it).
inline QList<rpc::Table> detailsOf(const QString& orderId)
{
    // A fresh copy each call, so filtering never affects another test's tables.
    QList<rpc::Table> d = details();
    // Looks up the column by name and keeps, in their order, the rows whose text in it passes the
    // predicate.
    auto keep = [](rpc::Table& t, const char16_t* field, const std::function<bool(const QString&)>& wanted) {
        const int c = t.fieldIndex(QStringView(field));
        QList<QList<rpc::Value>> rows;
        for (const auto& r : t.rows)
            if (wanted(r.at(c).toText()))
                rows.append(r);
        t.rows = rows;
    };
    // Only tables 0 to 2 are filtered. Tables 3 to 7 stay whole for either order, but order B's
    // rows use none of their keys (Q1, Q2, kOrderA, P1; P5's Q5 is absent), so for B they join to
    // nothing.
    keep(d[0], u"DocEntry", [&](const QString& v) { return v == orderId; });
    keep(d[1], u"PurchaseID", [&](const QString& v) { return v == orderId; });
    keep(d[2], u"PurchaseID", [&](const QString& v) { return v == orderId; });
    return d;
}

}  // namespace ordersamples
