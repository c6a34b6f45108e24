/*
 * Builds, in memory, the seven tables of a delivery-note details reply for the tests, with one set
 * of rows per Note. Each note yields a head row and, if it has pictures, a picture-count row. For
 * each of its vehicles it adds a vehicle row, and each part under that vehicle adds a part line, a
 * configuration row, a part-picture row and an enquiry remark. Ids are generated from the note
 * number, the vehicle index and the part index, so the rows link by value: vehicles and parts
 * carry the note id, parts carry their vehicle's id, and configuration rows and remarks carry the
 * part's enquiry line id.
 */
#pragma once
// A details reply of the delivery-note list ("GetDeliveryDocumentsNew" 5, Dataset0 to Dataset6) made up in memory:
// notes with their vehicles, parts, configuration rows, picture counts and enquiry remarks, shaped as the server
// sends them.

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/Money.h"
#include "platform/core/RpcValue.h"
#include "tests/support/ReplyTables.h"
#include "server/areas/DemoIds.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace deliverypages {

inline QString noteId(int n)
{
    // The note number is zero-padded to fill the id's last 12 digits, so noteId(3) ends in
    // 000000000003.
    return QStringLiteral("D1000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
inline QString rowId(int kind, int n)
{
    // kind fills four digits and n at least eight, so rowId(2, 10001) ends in 000200010001. The
    // kinds follow the columns they fill below: 1 vehicle, 2 part line, 3 enquiry line, 4 price, 5
    // supplier, 6 price creator, 7 purchase.
    return QStringLiteral("D2000000-0000-4000-8000-%1%2").arg(kind, 4, 10, QLatin1Char('0')).arg(n, 8, 10, QLatin1Char('0'));
}
using testsupport::code;
inline const QString& kReceiver = server::demo::kLihua;

// One note of a made-up page.
struct Note {
    int number = 1;  // its id is noteId(number)
    QString status = code(kq::codes::recLive);
    QString rcvMan;  // blank: awaiting receipt
    QString pchStats = code(kq::codes::pstShipped);
    // Copied into the CanRtnNum of every part line of the note.
    int canReturn = 0;
    int vehicles = 1;
    int partsPerVehicle = 2;
    int pictures = 0;  // 0: no picture row
    QString partName = QStringLiteral("前刹车片");
};

// The seven tables of a page of these notes, in the reply's order.
inline QList<rpc::Table> detailTables(const QList<Note>& notes)
{
    using F = FieldType;
    using testsupport::field;
    // Rows are appended by position, so each row below must list its values in exactly this field
    // order.
    rpc::Table heads{{field("DocEntry"), field("Status"), field("RcvMan"), field("RcvManName"),
                      field("RcvDate", F::DateTime), field("FrDocNum"), field("FrDpNtNm"), field("TrStyle"),
                      field("DocNum"), field("IsAbnormal", F::Integer), field("FtRcvName"), field("DlvAddr")},
                     {}};
    rpc::Table cars{{field("DlvCfmID"), field("PSCVID"), field("CarID"), field("CarType", F::Integer), field("VIN"),
                     field("PlateNum"), field("KQOwnName"), field("CarTypeName")},
                    {}};
    rpc::Table parts{{field("DocEntry"), field("DlvCfmID"), field("PSCVID"), field("PurchaseID"), field("InqPartID"),
                      field("InqPrcID"), field("MoneyT", F::Currency), field("PartName"), field("PartType", F::Integer),
                      field("SerialNo"), field("Num", F::Integer), field("Price", F::Currency), field("Quality"),
                      field("QltBak"), field("BillType"), field("PriceBak"), field("OdStat", F::Integer),
                      field("ODDay", F::Integer), field("LastKind", F::Integer), field("NextKind", F::Integer),
                      field("PchStats"), field("CanRtnNum", F::Integer), field("IsAbnormal", F::Integer),
                      field("SupplyID"), field("SupplyName"), field("CreManName"), field("PrcCreMan"), field("Remark")},
                     {}};
    rpc::Table config{{field("DocEntry"), field("Name"), field("CfgValue")}, {}};
    rpc::Table notePictures{{field("DocID"), field("CarImgNum", F::Integer)}, {}};
    rpc::Table partPictures{{field("DocID"), field("PartImgNum", F::Integer)}, {}};
    rpc::Table remarks{{field("DocEntry"), field("Remark")}, {}};

    // One fixed moment; a received note's RcvDate is one day after it.
    const QDateTime when(QDate(2026, 12, 10), QTime(9, 30));
    // The same price goes into both Price and MoneyT of every part line.
    const Money price = *Money::parse(QStringLiteral("268.50"));
    for (const Note& n : notes) {
        const QString id = noteId(n.number);
        // A non-blank rcvMan marks the note as received, and only then are RcvManName and RcvDate
        // filled; otherwise both stay empty.
        const bool received = !n.rcvMan.isEmpty();
        heads.rows.append({id, n.status, n.rcvMan, received ? QStringLiteral("李华") : QString(),
                           received ? rpc::Value(when.addDays(1)) : rpc::Value(), QStringLiteral("YD2026%1").arg(n.number, 4, 10, QLatin1Char('0')),
                           QStringLiteral("天河货运部"), QStringLiteral("汽运"),
                           QStringLiteral("FH2612%1").arg(n.number, 6, 10, QLatin1Char('0')), qint64(0),
                           QStringLiteral("李华"), QStringLiteral("广东省广州市天河区中山大道西88号")});
        // A note without pictures gets no row at all rather than a row with a zero count.
        if (n.pictures > 0)
            notePictures.rows.append({id, qint64(n.pictures)});
        for (int v = 0; v < n.vehicles; ++v) {
            const QString car = rowId(1, n.number * 100 + v);
            cars.rows.append({id, car, QStringLiteral("LY0100001"), qint64(0), QStringLiteral("LSVAM4187C2184750"),
                              QStringLiteral("粤A3K52%1").arg(v), QStringLiteral("张师傅的车"),
                              QStringLiteral("申城澄驰 朗行 2013款 1.6L 自动舒适版")});
            for (int p = 0; p < n.partsPerVehicle; ++p) {
                // This key is unique per part while vehicles and partsPerVehicle stay below 100.
                // For example, note 1, vehicle 0, part 1 gives 10001, which then keys the part
                // line, the enquiry line and the price ids.
                const int k = (n.number * 100 + v) * 100 + p;
                const QString line = rowId(2, k), enquiryLine = rowId(3, k);
                parts.rows.append({line, id, car, rowId(7, n.number), enquiryLine, rowId(4, k), rpc::Value(price),
                                   n.partName, qint64(0), QStringLiteral("%1").arg(p + 1), qint64(2), rpc::Value(price),
                                   QString(), QStringLiteral("原厂件"), code(kq::codes::invVat), QString(), qint64(0),
                                   qint64(0), qint64(-1), qint64(-1), n.pchStats, qint64(n.canReturn), qint64(0),
                                   rowId(5, 1), QStringLiteral("申城汽配城"), QStringLiteral("王强"), rowId(6, 1),
                                   QStringLiteral("尽快发货")});
                // Configuration rows and remarks are keyed by the enquiry line id, while part
                // pictures are keyed by the part line id with one picture each.
                config.rows.append({enquiryLine, QStringLiteral("安装位置"), QStringLiteral("前轮")});
                partPictures.rows.append({line, qint64(1)});
                remarks.rows.append({enquiryLine, QStringLiteral("要原厂件")});
            }
        }
    }
    // The list order is the reply's dataset order, Dataset0 to Dataset6.
    return {heads, cars, parts, config, notePictures, partPictures, remarks};
}

}  // namespace deliverypages
