// The purchasing area: the tables of the shopping cart, the purchase orders, the company balance and the
// logistics options, and the registration of the cart's and the checkout's businesses.
//
// Decisions this area makes:
// - A cart line is one quoted price of one enquiry part of the caller's company. What it shows of the price
//   (price, quality, remarks, ordering time, whether it is still valid) is read from the quotation at each load,
//   so the cart never shows a price the supplier has withdrawn. Its invoice kind is the one its enquiry asked for.
// - The cart's vehicle (SCVID) is the vehicle of the enquiry a line came from, kept once per company.
// - Amounts are computed here in the fixed-point money type (price times quantity), never taken from the client.
// - An order's PayMoney is what it still owes, everywhere it is written and read: its amount less the checkout's
//   deduction when it is made, what a solution's order lacks of what was paid for the order it replaces, 0 once
//   it is paid in full (from the balance or online, with PayStats 1), its amount again once it is cancelled and
//   all it was paid went back. What was paid for a live order is its amount less PayMoney (all of it when paid).
// - Every id a request names is looked up within the caller's company; another company's id reads as missing.

#include "server/areas/PurchasingArea.h"

#include "server/Store.h"

#include <QSqlQuery>

namespace server {

namespace purchasing {

using namespace Qt::StringLiterals;

Account accountOf(QSqlDatabase db, const QString& corp)
{
    QSqlQuery q = exec(db, u"SELECT BlcMny, IsMustPay FROM OCBL WHERE CorpGUID = ?"_s, {corp});
    Account a;
    if (q.next()) {
        a.balance = moneyFromSql(q.value(0)).value_or(Money());
        a.isMustPay = q.value(1).toInt();
    }
    return a;
}

bool inOwnArea(QSqlDatabase db, const QString& corp, const QString& district4)
{
    if (district4.trimmed().isEmpty())
        return false;
    QSqlQuery q = exec(db, u"SELECT 1 FROM SelfArea WHERE CorpGUID = ? AND AreaID = ?"_s, {corp, district4});
    return q.next();
}

bool collectionOffered(QSqlDatabase db, const QStringList& districts)
{
    QVariantList values;
    for (const QString& d : districts)
        values << d;
    while (values.size() < 3)
        values << QString();
    QSqlQuery q = exec(db,
                       u"SELECT 1 FROM OFDP WHERE AllowCod = 1 AND TrStyle <> ? AND AreaID <> '' "
                       u"AND AreaID IN (?, ?, ?)"_s,
                       {kOwnDelivery, values.at(0), values.at(1), values.at(2)});
    return q.next();
}

}  // namespace purchasing

void registerPurchasingArea(Registry& r)
{
    using namespace purchasing;
    const auto G = FieldType::Guid;
    const auto S = FieldType::String;
    const auto I = FieldType::Integer;
    const auto D = FieldType::DateTime;
    const auto C = FieldType::Currency;
    const auto M = FieldType::Memo;

    r.addTable({kCartVehicles,
                {{u"SCVID"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"KQOwnID"_s, G, 36},
                 {u"CarID"_s, S, 36},
                 {u"CarType"_s, I, 0},
                 {u"VIN"_s, S, 17},
                 {u"CarTypeName"_s, S, 200},
                 {u"KQOwnName"_s, S, 50},
                 {u"PlateNum"_s, S, 20},
                 {u"Credate"_s, D, 0}},
                u"SCVID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_OSCV_Corp ON OSCV (CorpGUID, KQOwnID, CarID)"_s}});
    r.addTable({kCartLines,
                {{u"DocEntry"_s, G, 36},
                 {u"CorpGUID"_s, G, 36},
                 {u"SCVID"_s, G, 36},
                 {u"InqPrcID"_s, G, 36},
                 {u"InqPartID"_s, G, 36},
                 {u"InquiryID"_s, G, 36},
                 {u"Num"_s, I, 0},
                 {u"Remark"_s, M, 0},
                 {u"CreMan"_s, G, 36},
                 {u"Credate"_s, D, 0}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_OSCL_Corp ON OSCL (CorpGUID, InqPrcID)"_s}});
    r.addTable({kOrders,
                {{u"DocEntry"_s, G, 36},    {u"CorpGUID"_s, G, 36},    {u"DocNum"_s, S, 20},
                 {u"BillType"_s, G, 36},    {u"Status"_s, G, 36},      {u"PchStats"_s, G, 36},
                 {u"OrderAmount"_s, C, 0},  {u"DdtnPay"_s, C, 0},      {u"PayMoney"_s, C, 0},
                 {u"Remark"_s, M, 0},       {u"Linkman"_s, S, 50},     {u"AreaCode"_s, S, 10},
                 {u"LinkTel"_s, S, 30},     {u"ExtsNum"_s, S, 10},     {u"LinkPhone"_s, S, 30},
                 {u"StmtType"_s, I, 0},     {u"Settlment"_s, S, 20},   {u"Logistics"_s, S, 50},
                 {u"FDArvTo"_s, S, 100},    {u"FrDpNtNmID"_s, S, 36},  {u"District2"_s, S, 36},
                 {u"District3"_s, S, 36},   {u"District4"_s, S, 36},   {u"DlvAddr"_s, S, 400},
                 {u"IsSendMsg"_s, I, 0},    {u"TempID"_s, G, 36},      {u"CreMan"_s, G, 36},
                 {u"Credate"_s, D, 0},
                 // What the platform sets as it works on the order (empty on a new order: see PurchaseOrdersArea).
                 {u"IsAbnormal"_s, I, 0},   {u"PayStats"_s, I, 0},     {u"OthrPay"_s, C, 0},
                 {u"LastLkID"_s, G, 36},    {u"InputKind"_s, I, 0},    {u"Priority"_s, I, 0},
                 {u"PCRemark"_s, S, 200},   {u"ChatGUID"_s, G, 36},    {u"Lever"_s, I, 0}},
                u"DocEntry"_s,
                u"CorpGUID"_s,
                // The order list's filter and order, with the states it filters on: counts and pages read the index alone.
                {u"DROP INDEX IF EXISTS IX_OPOR_List"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_OPOR_Page ON OPOR (CorpGUID, Credate, DocEntry, Status, PchStats)"_s,
                 // A conversation finds the orders and lines it is about by their topic; a solution's new order
                 // checks that its link is not taken.
                 u"CREATE INDEX IF NOT EXISTS IX_OPOR_Chat ON OPOR (ChatGUID)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_OPOR_Link ON OPOR (LastLkID)"_s,
                 // The orders in one state (the account book's goods payments in transit, the dashboard's orders
                 // being worked on), with what the dashboard reads of them.
                 u"DROP INDEX IF EXISTS IX_OPOR_State"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_OPOR_InState ON OPOR (CorpGUID, PchStats, DocEntry, Status, "
                 u"Credate)"_s,
                 // The dashboard's figures: a company's orders in the order of their lines' index, with what the
                 // figures read of an order.
                 u"CREATE INDEX IF NOT EXISTS IX_OPOR_Lines ON OPOR (CorpGUID, DocEntry, Status, PchStats, "
                 u"Credate)"_s}});
    r.addTable({kOrderLines,
                {{u"DatarowID"_s, G, 36},  {u"CorpGUID"_s, G, 36},  {u"DocEntry"_s, G, 36},
                 {u"SerialNo"_s, I, 0},    {u"ShopID"_s, G, 36},    {u"InqPrcID"_s, G, 36},
                 {u"InqPartID"_s, G, 36},  {u"InquiryID"_s, G, 36}, {u"SupplyID"_s, G, 36},
                 {u"KQOwnID"_s, G, 36},    {u"CarID"_s, S, 36},     {u"PartName"_s, S, 100},
                 {u"Quality"_s, G, 36},    {u"Price"_s, C, 0},      {u"Num"_s, I, 0},
                 {u"LineTotal"_s, C, 0},   {u"Remark"_s, M, 0},     {u"Credate"_s, D, 0},
                 // The line's own state once the platform has set one (empty: the order's).
                 {u"Status"_s, G, 36},     {u"PchStats"_s, G, 36},  {u"IsRtApply"_s, I, 0},
                 {u"LastKind"_s, I, 0},    {u"NextKind"_s, I, 0},   {u"DlvCfmID"_s, G, 36},
                 {u"ChatGUID"_s, G, 36},   {u"Lever"_s, I, 0}},
                u"DatarowID"_s,
                u"CorpGUID"_s,
                {u"CREATE INDEX IF NOT EXISTS IX_POR1_Order ON POR1 (DocEntry, SerialNo)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_POR1_Chat ON POR1 (ChatGUID)"_s,
                 // The dashboard's figures: a company's lines grouped by order and vehicle, and by enquiry part,
                 // each in the index's order with what the figures read of a line.
                 u"CREATE INDEX IF NOT EXISTS IX_POR1_Vehicle ON POR1 (CorpGUID, DocEntry, KQOwnID, CarID, PchStats, "
                 u"Status, LineTotal)"_s,
                 u"CREATE INDEX IF NOT EXISTS IX_POR1_Part ON POR1 (CorpGUID, InqPartID, DocEntry, Status, "
                 u"PchStats)"_s,
                 // The dashboard's parts being worked on: a company's lines in one state of their own (those
                 // without one by their order), with what the figures read of a line.
                 u"CREATE INDEX IF NOT EXISTS IX_POR1_State ON POR1 (CorpGUID, PchStats, DocEntry, KQOwnID, CarID, "
                 u"Status, LineTotal)"_s}});
    r.addTable({kBalances,
                {{u"CorpGUID"_s, G, 36}, {u"BlcMny"_s, C, 0}, {u"IsMustPay"_s, I, 0}},
                u"CorpGUID"_s,
                u"CorpGUID"_s,
                {}});
    // Transport styles and the freight depots that serve a district (AreaID: a province, city or district id);
    // depots of style "5" are the platform's own delivery. Reference data of the platform, no company's.
    r.addTable({kTrStyles, {{u"ID"_s, S, 36}, {u"TrName"_s, S, 50}, {u"SortOrder"_s, I, 0}}, u"ID"_s, {}, {}});
    r.addTable({kDepots,
                {{u"DatarowID"_s, G, 36},
                 {u"TrStyle"_s, S, 36},
                 {u"ShortName"_s, S, 50},
                 {u"OtherName"_s, S, 100},
                 {u"address"_s, S, 200},
                 {u"AreaID"_s, S, 36},
                 {u"AllowCod"_s, I, 0}},
                u"DatarowID"_s,
                {},
                {u"CREATE INDEX IF NOT EXISTS IX_OFDP_Area ON OFDP (AreaID, TrStyle)"_s}});

    // An order's PayMoney is what it still owes: an order paid in full owes nothing. Older servers left it at what
    // was owed before the payment.
    r.addMigration({u"purchasing"_s, 1, {u"UPDATE OPOR SET PayMoney = 0 WHERE PayStats = 1 AND PayMoney <> 0"_s}, {}});

    registerShopCart(r);
    registerCheckout(r);
    r.addDemoSeed(&seedPurchasingDemo);
}

}  // namespace server
