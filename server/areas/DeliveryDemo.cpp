// Demo delivery notes of each demo company: one note for each of its shipped and received demo orders, under the
// note id the order's lines already name. The notes of received orders are signed for; the note of the order
// voided as a whole is voided too. Freight data varies by note (transport style from the order, depots with and
// without an address, collection on delivery for orders settled so), and one note has pictures. Fixed ids and
// ON CONFLICT DO NOTHING let the seed run again without duplicates.

#include "platform/core/FileGroups.h"
#include "platform/core/Money.h"
#include "server/Store.h"
#include "server/areas/DeliveryTables.h"
#include "server/areas/DemoFiles.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "server/areas/DemoIds.h"

#include <QDateTime>
#include <QSqlQuery>

namespace server::delivery {

namespace {

using namespace Qt::StringLiterals;

using demo::DemoCompany;

// Fixed depot ids, so every run names the same depots; kDepotTianhe is the sending depot of the
// odd-numbered notes, and kDepotBaiyun is the receiving depot of every note.
const QString kDepotTianhe = u"D0C70009-0000-4000-8000-000000000001"_s;
const QString kDepotBaiyun = u"D0C70009-0000-4000-8000-000000000002"_s;

struct NoteSource {
    QString noteId;
    QString status;
    QString orderState;
    QDateTime ordered;
    QString logistics;
    QString settlement;
    QString address;
    QString linkman;
    QString phone;
    Money amount;
};

// The demo notes' pictures, stored as files the company uploaded.
void addPicture(QSqlDatabase& db, const ServerOptions& options, const DemoCompany& c, int demoN, const QString& noteId)
{
    // Picture ids come from the company's number c.n(demoN): the workshop (base 0) with demoN 1
    // gets 2 and 3, the dealer (base 500) gets 1002 and 1003, so the two companies' file ids never
    // meet; the ImagePairs row takes n itself.
    const int n = c.n(demoN);
    const QString large = u"D0C7000A-0000-4000-8000-%1"_s.arg(n * 2, 12, 10, QChar(u'0'));
    const QString small = u"D0C7000A-0000-4000-8000-%1"_s.arg(n * 2 + 1, 12, 10, QChar(u'0'));
    const QString title = u"货运单"_s;
    // Both files are stored before the ImagePairs row that names them as its large and small
    // picture.
    demo::storeDemoFile(db, options, u"front.jpg"_s, {large, c.corp, c.admin, filegroups::fgDeliveryNote, title});
    demo::storeDemoFile(db, options, u"front-small.jpg"_s,
                        {small, c.corp, c.admin, filegroups::fgDeliveryNote, title});
    exec(db,
         u"INSERT INTO ImagePairs (LinkNum, CorpGUID, UserGUID, DocID, FilGrpID, LargeID, SmallID, Name, Remark, "
         u"Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?) ON CONFLICT DO NOTHING"_s,
         {u"D0C7000B-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0')), c.corp, c.admin, noteId,
          filegroups::fgDeliveryNote, large, small, title, nowText()});
}

void seedDeliveryDemo(QSqlDatabase& db, const ServerOptions& options, const DemoCompany& c)
{
    QList<NoteSource> sources;
    {
        // One row per note id the company's order lines name, in id order, so the numbering below
        // is the same on every run; each MIN picks one value per column when a note's lines come
        // from several orders.
        QSqlQuery q = exec(db,
                           u"SELECT l.DlvCfmID, MIN(o.Status), MIN(o.PchStats), MIN(o.Credate), MIN(o.Logistics), "
                           u"MIN(o.Settlment), MIN(o.DlvAddr), MIN(o.Linkman), MIN(o.LinkPhone), MIN(o.OrderAmount) "
                           u"FROM POR1 l JOIN OPOR o ON o.DocEntry = l.DocEntry WHERE l.CorpGUID = ? AND "
                           u"l.DlvCfmID IS NOT NULL AND l.DlvCfmID <> '' GROUP BY l.DlvCfmID ORDER BY l.DlvCfmID"_s,
                           {c.corp});
        while (q.next())
            sources.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toDateTime(), q.value(4).toString(), q.value(5).toString(),
                            q.value(6).toString(), q.value(7).toString(), q.value(8).toString(),
                            moneyFromSql(q.value(9)).value_or(Money())});
    }

    // n numbers the notes from 1 in note-id order, and every varying freight value is derived from
    // it: for n = 4 the depot is the far one without an address, freight 20.00, box fee 15.00,
    // DlvNum 1 + 4 % 3 = 2 and NlBxNum 1; for n = 3 freight is 45.00, there is no box fee and the
    // note is flagged abnormal.
    int n = 0;
    for (const NoteSource& s : sources) {
        ++n;
        const bool received = s.orderState == purchaseorders::codes::pstReceived;
        const bool voided = s.status == enquiry::codes::recVoided;
        const bool collect = s.settlement == u"代收";
        const bool farDepot = n % 2 == 0;
        // Shipped one day and three hours after the order was created; the receipt date below is
        // two days after that.
        const QDateTime shipped = s.ordered.addDays(1).addSecs(3600 * 3);
        const Money freight = *Money::parse(n % 3 == 0 ? u"45.00"_s : u"20.00"_s);
        const Money boxFee = *Money::parse(n % 4 == 0 ? u"15.00"_s : u"0"_s);
        // Only orders whose settlement matches the collect value carry their order amount as
        // collection.
        const Money collection = collect ? s.amount : Money();
        // Workshop note 1 gives "FH", the ship date as yyMMdd, then "800001"; the dealer's note 1
        // ends in "800501".
        const QString noteNumber =
            u"FH"_s + shipped.date().toString(u"yyMMdd"_s) + u"8%1"_s.arg(c.n(n), 5, 10, QChar(u'0'));
        // TtlCltn and WholePay both hold collection + freight + box fee, e.g. 0 + 20.00 + 15.00 =
        // 35.00 for n = 4. Only received orders get a receiver (the company's user) and a receipt
        // date; the rest leave them empty.
        exec(db,
             u"INSERT INTO ODLN (DocEntry, CorpGUID, DocNum, Status, FrDocNum, FrDpNtID, FrDpNtNm, FrDpNtAd, TrStyle, "
             u"DlvDate, DlvNum, NlBxNum, Remark, TtlCltn, Freight, NlBxFee, FreightPt, NlBxPt, Insured, OtherPay, "
             u"CltnPay, WholePay, FtRcvName, FtRcvPhn, RcvDpNtID, RcvDpNtNm, RcvDpNtAd, DlvAddr, FDArvTo, RcvMan, "
             u"RcvDate, IsAbnormal, Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
             u"?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {s.noteId, c.corp, noteNumber, voided ? enquiry::codes::recVoided : enquiry::codes::recLive,
              u"YD%1"_s.arg(20260000 + c.n(n) * 731, 10, 10, QChar(u'0')), farDepot ? depotNoAddress : kDepotTianhe,
              farDepot ? u"白云物流城自提点"_s : u"天河货运部"_s,
              farDepot ? QString(u""_s) : u"广州市天河区中山大道西88号"_s, s.logistics,
              rpc::dateTimeToWire(shipped), 1 + n % 3, n % 4 == 0 ? 1 : 0,
              n == 2 ? u"易碎件，轻拿轻放"_s : QString(u""_s), moneyToSql(collection + freight + boxFee),
              moneyToSql(freight), moneyToSql(boxFee), n % 2 ? u"到付"_s : u"现付"_s, boxFee > Money() ? u"到付"_s : u""_s,
              moneyToSql(Money()), moneyToSql(Money()), moneyToSql(collection), moneyToSql(collection + freight + boxFee),
              s.linkman, s.phone, kDepotBaiyun, u"白云货运部"_s, u"广州市白云区机场路168号"_s, s.address,
              u"广州"_s, received ? c.user : QString(u""_s),
              received ? QVariant(rpc::dateTimeToWire(shipped.addDays(2))) : QVariant(), n == 3 ? 1 : 0,
              rpc::dateTimeToWire(shipped)});
        // Only each company's first note gets the picture pair.
        if (n == 1)
            addPicture(db, options, c, n, s.noteId);
    }
}

}  // namespace

void seedDeliveryDemo(QSqlDatabase& db, const ServerOptions& options)
{
    // The same note set is seeded once per demo company, its ids kept apart by the company's base.
    for (const demo::DemoCompany* c : demo::kDemoCompanies)
        seedDeliveryDemo(db, options, *c);
}

}  // namespace server::delivery
