// The solutions of each demo company's purchase orders: the pending order the platform flagged gets its proposal (its first
// line, a headlight for 王师傅's car, split into the headlight and its bulbs for the same car, its second kept),
// and the order made from an earlier accepted solution gets its links to the voided order behind it. Fixed ids and
// ON CONFLICT DO NOTHING let the seed run again.

#include "server/Store.h"
#include "server/areas/PurchaseSolution.h"
#include "server/areas/DemoIds.h"

#include <QSqlQuery>

namespace server::purchasesolution {

namespace {

using namespace Qt::StringLiterals;

using demo::DemoCompany;

QString demoId(const char* kind, int n)
{
    return u"%1-0000-4000-8000-%2"_s.arg(QString::fromLatin1(kind)).arg(n, 12, 10, QChar(u'0'));
}
QString orderId(int n)
{
    return demoId("D0C70000", n);
}
QString orderLineId(int order, int line)
{
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
QString quoteId(int n)
{
    return u"E1A70005-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString linkId(int n)
{
    return demoId("D0C7000B", n);
}

struct Proposal {
    int serial;
    int quote;
    int kind;
    int link;
    int num = 1;
};

// A proposed line buys a quotation of the demo enquiries, as the order lines do.
void propose(QSqlDatabase& db, const DemoCompany& c, int demoOrder, const Proposal& p)
{
    const int order = c.n(demoOrder);
    exec(db,
         u"INSERT INTO POSL (DatarowID, CorpGUID, PurchaseID, LastLkID, LastKind, SerialNo, InqPrcID, InqPartID, "
         u"InquiryID, SupplyID, KQOwnID, CarID, PartName, Quality, Price, Num, Remark, BrkReson, NewLineID, Credate) "
         u"SELECT ?, q.CorpGUID, ?, ?, ?, ?, q.DatarowID, q.DocEntry, q.InquiryID, q.SupplyID, d.KQOwnID, d.CarID, "
         u"COALESCE(NULLIF(p.PartName, ''), (SELECT g.Name FROM PartCatalogue g WHERE g.DocEntry = p.KQPartID), ''), "
         u"q.Quality, q.Price, ?, '', '', '', ? FROM OIPQ q JOIN OIPD p ON p.DocEntry = q.DocEntry "
         u"JOIN OIDD d ON d.DocEntry = q.InquiryID WHERE q.DatarowID = ? AND q.CorpGUID = ? ON CONFLICT DO NOTHING"_s,
         {demoId("D0C7000A", order * 100 + p.serial), orderId(order), linkId(c.n(p.link)), p.kind, p.serial, p.num,
          nowText(), quoteId(c.n(p.quote)), c.corp});
}

void link(QSqlDatabase& db, const DemoCompany& c, int demoOrder, int line, int next, int last)
{
    const int order = c.n(demoOrder);
    exec(db,
         u"INSERT INTO PORL (DatarowID, CorpGUID, PurchaseID, NextLkID, LastLkID, BrkReson) VALUES (?, ?, ?, ?, ?, '') "
         u"ON CONFLICT DO NOTHING"_s,
         {orderLineId(order, line), c.corp, orderId(order), next ? linkId(c.n(next)) : QString(),
          last ? linkId(c.n(last)) : QString()});
}

void seedPurchaseSolutionDemo(QSqlDatabase& db, const DemoCompany& c)
{
    // Nothing to link without the demo orders.
    QSqlQuery orders = exec(db, u"SELECT 1 FROM POR1 WHERE DatarowID = ?"_s, {orderLineId(c.n(2), 1)});
    if (!orders.next())
        return;
    orders.finish();

    // Order 2 awaits the buyer: its first line, the headlight of 王师傅's car, is split into the headlight and a pair
    // of its bulbs, quoted for an enquiry of the same car; its second stays as it was.
    link(db, c, 2, 1, 1, 0);
    link(db, c, 2, 2, 2, 0);
    for (const Proposal& p : {Proposal{1, 4, 2, 1}, Proposal{2, 17, 2, 1, 2}, Proposal{3, 9, 0, 2}})
        propose(db, c, 2, p);

    // Order 3 was made from the accepted solution of order 20 (the link it names in LastLkID).
    link(db, c, 20, 1, 3, 0);
    link(db, c, 20, 2, 4, 0);
    link(db, c, 3, 1, 0, 3);
    link(db, c, 3, 2, 0, 4);
    exec(db,
         u"INSERT INTO POSK (LinkID, CorpGUID, OldOrderID, NewOrderID, CreMan, Credate) VALUES (?, ?, ?, ?, '', ?) "
         u"ON CONFLICT DO NOTHING"_s,
         {demoId("D0C70002", c.n(20)), c.corp, orderId(c.n(20)), orderId(c.n(3)), nowText()});
}

}  // namespace

void seedPurchaseSolutionDemo(QSqlDatabase& db, const ServerOptions&)
{
    for (const DemoCompany* c : demo::kDemoCompanies)
        seedPurchaseSolutionDemo(db, *c);
}

}  // namespace server::purchasesolution
