/*
 * Builds the six scripted server tables for one delivery note, in the order Dataset0 to Dataset5.
 * noteTables passes one NoteOptions value to both note and parts, so a test can vary the signing
 * state, the two depots and P1's status, while the vehicle, configuration and picture tables stay
 * fixed. Each table is declared as a list of column names followed by rows of rpc::Value in the
 * same order. Columns holding integers carry ":i" and those filled through money() carry ":c". The
 * ids kNote and kOrder tie every row to the one note and its order.
 */
#pragma once
// One delivery note as the server's tables (Dataset0 to Dataset5) for the delivery view tests: the note N1 with the
// vehicles V1 (P1 shipped, P2 received) and V2 (P3 shipped), configuration values for P1's enquiry part and one
// picture of P3.

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/Money.h"
#include "platform/core/RpcValue.h"
#include "tests/support/ScriptedTransport.h"
#include "platform/core/Vocabulary.h"

#include <QDateTime>

namespace notesamples {

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

// kNote is the note's DocEntry and the DlvCfmID of every vehicle and part row; kOrder is the
// PurchaseID of each of them.
inline const QString kNote = u"D1000000-0000-4000-8000-000000000001"_s;
inline const QString kOrder = u"A0000000-0000-4000-8000-00000000000A"_s;
// This is a reference bound to the shared code, so it always has that code's value.
inline const QString& kDepotNoAddress = domain::codes::depotNoAddress;
inline const QString kDepotA = u"DE000000-0000-4000-8000-0000000000A1"_s;
inline const QString kDepotB = u"DE000000-0000-4000-8000-0000000000B2"_s;

// Turns a code view into an owned QString so it can fill a QString field or a table cell.
inline QString code(QStringView c)
{
    return c.toString();
}

inline rpc::Value money(const char* text)
{
    // The parse result is dereferenced unchecked, so every literal passed in must be one
    // Money::parse accepts, such as "1280.5".
    return rpc::Value(*Money::parse(QString::fromLatin1(text)));
}

struct NoteOptions {
    // An empty rcvMan also leaves RcvManName and RcvDate empty in the note row.
    QString rcvMan;  // blank: not signed for
    QString frDepot = kDepotA;
    QString rcvDepot = kDepotB;
    // Only P1's status can be varied; P2 is always received and P3 always shipped.
    QString p1State = code(kq::codes::pstShipped);
};

inline rpc::Table note(const NoteOptions& o)
{
    rpc::Table t = ScriptedTransport::table(
        {u"DocEntry"_s,  u"RcvMan"_s,    u"FrDpNtID"_s,  u"RcvDpNtID"_s,  u"IsAbnormal:i"_s, u"DocNum"_s,
         u"FrDocNum"_s,  u"FrDpNtNm"_s,  u"FrDpNtAd"_s,  u"TrStyle"_s,    u"DlvDate"_s,      u"DlvNum:i"_s,
         u"NlBxNum:i"_s, u"Remark"_s,    u"TtlCltn:c"_s, u"Freight:c"_s,  u"NlBxFee:c"_s,    u"FreightPt"_s,
         u"NlBxPt"_s,    u"Insured:c"_s, u"OtherPay:c"_s, u"CltnPay:c"_s, u"WholePay:c"_s,   u"FtRcvName"_s,
         u"FtRcvPhn"_s,  u"RcvDpNtNm"_s, u"RcvDpNtAd"_s, u"DlvAddr"_s,    u"FDArvTo"_s,      u"RcvManName"_s,
         u"RcvDate"_s},
        {{kNote, o.rcvMan, o.frDepot, o.rcvDepot, 0, u"FH2026121001"_s, u"YD88001234"_s, u"广州白云网点"_s,
          u"广州市白云区机场路88号"_s, u"汽运"_s, QDateTime(QDate(2026, 12, 10), QTime(16, 20)), 3, 1, u"易碎件轻放"_s,
          money("1280.5"), money("45"), money("10"), u"到付"_s, u"现付"_s, money("2"), money("0"), money("1280.5"),
          money("1337.5"), u"示例汽修有限公司"_s, u"13900001111"_s, u"佛山南海网点"_s, u"佛山市南海区桂城大道9号"_s,
          u"佛山市南海区海八路1号"_s, u"佛山"_s, o.rcvMan.isEmpty() ? QString() : u"李华"_s,
          o.rcvMan.isEmpty() ? rpc::Value() : rpc::Value(QDateTime(QDate(2026, 12, 11), QTime(10, 0)))}});
    // The columns are set by index, counting DocEntry as 0: 10 is DlvDate and 30 is RcvDate.
    // Moving a name in the list above means changing these indices too.
    t.fields[10].type = FieldType::DateTime;
    t.fields[30].type = FieldType::DateTime;
    return t;
}

inline rpc::Table vehicles()
{
    return ScriptedTransport::table(
        {u"DlvCfmID"_s, u"PSCVID"_s, u"PurchaseID"_s, u"CarID"_s, u"CarType"_s, u"VIN"_s, u"CarTypeName"_s,
         u"KQOwnName"_s, u"PlateNum"_s},
        {{kNote, u"V1"_s, kOrder, u"CT-1"_s, u"0"_s, u"LSVAM4187C2184750"_s, u"朗行 1.6L 自动舒适版"_s, u"张师傅的车"_s,
          u"粤A12345"_s},
         {kNote, u"V2"_s, kOrder, u"CT-2"_s, u"1"_s, u"LGBH52E05DY123456"_s, u"自编车型"_s, u"李女士的车"_s, u""_s}});
}

inline rpc::Table parts(const NoteOptions& o)
{
    // Both codes are converted once and reused for P2 and P3.
    const QString shipped = code(kq::codes::pstShipped), received = code(kq::codes::pstReceived);
    auto part = [&](QString id, QString vehicle, QString serial, QString name, int num, const char* price,
                    const char* amount, QString stats, QString inqPart, QString remark) {
        // The values must follow the column order below: amount goes to MoneyT and price to Price,
        // so P3 holds 4 × 221.25 = 885, and InqPrcID becomes "PRC-" plus the part id.
        return QList<rpc::Value>{id, kNote, vehicle, kOrder, inqPart, QString(u"PRC-"_s + id), money(amount), name,
                                 u"0"_s, serial, num, money(price), domain::codes::pqGenuine,
                                 u"正品保障"_s, code(kq::codes::invVat), QString(), u"0"_s, 0, -1, -1, stats, 0, 0,
                                 u"5A000000-0000-4000-8000-000000000005"_s, u"澄湖汽配"_s, u"小陈"_s,
                                 u"5C000000-0000-4000-8000-00000000000C"_s, remark};
    };
    return ScriptedTransport::table(
        {u"DocEntry"_s, u"DlvCfmID"_s, u"PSCVID"_s, u"PurchaseID"_s, u"InqPartID"_s, u"InqPrcID"_s, u"MoneyT:c"_s,
         u"PartName"_s, u"PartType"_s, u"SerialNo"_s, u"Num:i"_s, u"Price:c"_s, u"Quality"_s, u"QltBak"_s,
         u"BillType"_s, u"PriceBak"_s, u"OdStat"_s, u"ODDay:i"_s, u"LastKind:i"_s, u"NextKind:i"_s, u"PchStats"_s,
         u"CanRtnNum:i"_s, u"IsAbnormal:i"_s, u"SupplyID"_s, u"SupplyName"_s, u"CreManName"_s, u"PrcCreMan"_s,
         u"Remark"_s},
        {part(u"P1"_s, u"V1"_s, u"SN-001"_s, u"前刹车片"_s, 2, "180", "360", o.p1State, u"Q1"_s, u"尽快"_s),
         part(u"P2"_s, u"V1"_s, u"SN-002"_s, u"机油滤清器"_s, 1, "35.5", "35.5", received, u"Q2"_s, QString()),
         part(u"P3"_s, u"V2"_s, u"SN-003"_s, u"点火线圈"_s, 4, "221.25", "885", shipped, u"Q3"_s, QString())});
}

inline QList<rpc::Table> noteTables(const NoteOptions& o = {})
{
    // Both configuration rows key on Q1, which is P1's InqPartID, so only P1's enquiry part has
    // configuration values.
    const rpc::Table config = ScriptedTransport::table(
        {u"DocEntry"_s, u"Name"_s, u"CfgValue"_s}, {{u"Q1"_s, u"排量"_s, u"1.6L"_s}, {u"Q1"_s, u"变速箱"_s, u"自动"_s}});
    // The note's picture table has no rows; partImg gives P3 a count of 2.
    const rpc::Table docImg = ScriptedTransport::table({u"DocID"_s, u"CarImgNum:i"_s}, {});
    const rpc::Table partImg = ScriptedTransport::table({u"DocID"_s, u"PartImgNum:i"_s}, {{u"P3"_s, 2}});
    // The list order is the dataset order: note, vehicles, parts, configuration, note pictures,
    // part pictures.
    return {note(o), vehicles(), parts(o), config, docImg, partImg};
}

}  // namespace notesamples
