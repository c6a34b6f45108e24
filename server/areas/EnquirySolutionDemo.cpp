// Demo solutions of each demo company. The enquiry for 王师傅's car that awaits the buyer's decision on the
// platform's solution gets its whole case: six lines, of which one stays, one is replaced, two are merged into one,
// one is split into two and one cannot be quoted, each with the proposed lines and their links. The enquiry the
// platform already made from it (the one that shows "查看原单") is linked to the line it replaced.
// Fixed ids and ON CONFLICT DO NOTHING let the seed run again without duplicates.

#include "server/areas/EnquirySolution.h"

#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/DemoIds.h"

#include <QDateTime>

namespace server {

namespace {

using namespace Qt::StringLiterals;
using namespace server::enquiry;
using namespace server::solution;

using demo::DemoCompany;
// The enquiry with the pending solution and the enquiry made from an earlier one (EnquiryDemo.cpp).
constexpr int kPending = 3;
constexpr int kMade = 6;

QString solutionEnquiryId(int n)
{
    return u"E1A70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString solutionLineId(int n, int line)
{
    return u"E1A70001-0000-4000-8000-%1%2"_s.arg(n, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
QString solutionCatalogueId(int n)
{
    return u"9A4F0C2D-6B1E-4F70-8D3A-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString linkId(int n)
{
    return u"E1A70006-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString proposedId(int n)
{
    return u"E1A70007-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

QString yesterday(int hour)
{
    return rpc::dateTimeToWire(QDateTime(QDate::currentDate().addDays(-1), QTime(hour, 0)));
}

// The lines of the pending enquiry beyond the two it was seeded with, and the link of each of its lines.
struct OldLine {
    int line;
    int catalogue;
    int nextKind;  // -1: already seeded with its kind
    int link;
};
const OldLine kOldLines[] = {
    {1, 23, -1, 1},         {2, 21, -1, 2},         {3, 25, lkMerged, 3},
    {4, 26, lkMerged, 3},   {5, 27, lkSplit, 4},    {6, 28, lkNoQuote, 5},
};

struct ProposedLine {
    int n;
    int kind;
    int link;
    int catalogue;  // 0: a part of its own name
    const char16_t* ownName;
    int num;
    const char16_t* cstPartNo;
    const char16_t* remark;
    const char16_t* brkReson;
};
const ProposedLine kProposed[] = {
    {1, lkReplaced, 1, 0, u"左前大灯总成（卤素）", 1, u"26010-3SH0A", u"原车为卤素大灯，按卤素款左侧大灯报价", u""},
    {2, lkNormal, 2, 21, u"", 1, u"", u"", u""},
    {3, lkMerged, 3, 0, u"前叶子板（左右一对）", 1, u"", u"左右叶子板成对供货", u""},
    {4, lkSplit, 4, 27, u"", 1, u"", u"", u""},
    {5, lkSplit, 4, 0, u"发动机盖铰链", 2, u"", u"左右各一", u""},
    {6, lkNoQuote, 5, 28, u"", 1, u"", u"", u"该车型前挡风玻璃暂无货源，建议到4S店采购。"},
};

void insertOldLine(QSqlDatabase& db, const DemoCompany& c, const OldLine& l)
{
    const int pending = c.n(kPending);
    exec(db,
         u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, ChatGUID, Lever, KQPartID, PartName, SerialNo, PartType, "
         u"CstQlt, Num, CstPartNO, PartNO, Remark, Status, InqStats, BrkReson, LastKind, NextKind, CfgCnfrm, CreMan, "
         u"Credate) VALUES (?, ?, ?, ?, 2, ?, '', ?, 0, ?, 1, '', '', '', ?, ?, '', -1, ?, 0, ?, ?) "
         u"ON CONFLICT DO NOTHING"_s,
         {solutionLineId(pending, l.line), c.corp, solutionEnquiryId(pending),
          u"E1A70003-0000-4000-8000-%1%2"_s.arg(pending, 8, 10, QChar(u'0')).arg(l.line, 4, 10, QChar(u'0')),
          solutionCatalogueId(l.catalogue), l.line, codes::pqNew, codes::recLive, codes::pstPending, l.nextKind, c.admin,
          yesterday(9)});
}

void insertLink(QSqlDatabase& db, const DemoCompany& c, const QString& line, int enquiry, const QString& next,
                const QString& last)
{
    exec(db,
         u"INSERT INTO OIPL (DocEntry, CorpGUID, InquiryID, NextLkID, LastLkID) VALUES (?, ?, ?, ?, ?) "
         u"ON CONFLICT DO NOTHING"_s,
         {line, c.corp, solutionEnquiryId(c.n(enquiry)), next, last});
}

void insertProposed(QSqlDatabase& db, const DemoCompany& c, const ProposedLine& p)
{
    exec(db,
         u"INSERT INTO OISL (DatarowID, CorpGUID, InquiryID, LastLkID, LastKind, SerialNo, KQPartID, PartName, "
         u"PartType, CstQlt, Num, CstPartNO, Remark, BrkReson, NewLineID, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?) ON CONFLICT DO NOTHING"_s,
         {proposedId(c.n(p.n)), c.corp, solutionEnquiryId(c.n(kPending)), linkId(c.n(p.link)), p.kind, p.n,
          p.catalogue ? solutionCatalogueId(p.catalogue) : QString(u""_s), QString::fromUtf16(p.ownName), p.catalogue ? 0 : 1,
          codes::pqNew, p.num, QString::fromUtf16(p.cstPartNo), QString::fromUtf16(p.remark),
          QString::fromUtf16(p.brkReson), yesterday(16)});
}

void insertProposedConfig(QSqlDatabase& db, const DemoCompany& c, int demoProposed, int order, const char16_t* name,
                          const char16_t* value)
{
    const int proposed = c.n(demoProposed);
    exec(db,
         u"INSERT INTO OISL3 (DatarowID, CorpGUID, DocEntry, ConfigID, CfgValueID, ShowOrder, Name, CfgValue) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
         {u"E1A70008-0000-4000-8000-%1%2"_s.arg(proposed, 10, 10, QChar(u'0')).arg(order, 2, 10, QChar(u'0')),
          c.corp, proposedId(proposed), u"C0F10000-0000-4000-8000-%1"_s.arg(order, 12, 10, QChar(u'0')),
          u"C0F20000-0000-4000-8000-%1"_s.arg(order, 12, 10, QChar(u'0')), order, QString::fromUtf16(name),
          QString::fromUtf16(value)});
}

void seedEnquirySolutionDemo(QSqlDatabase& db, const DemoCompany& c)
{
    const int pending = c.n(kPending);
    for (const OldLine& l : kOldLines) {
        if (l.nextKind >= 0)
            insertOldLine(db, c, l);
        insertLink(db, c, solutionLineId(pending, l.line), kPending, linkId(c.n(l.link)), u""_s);
    }
    exec(db,
         u"INSERT INTO OIPD3 (DatarowID, CorpGUID, DocEntry, InquiryID, ConfigID, CfgValueID, ShowOrder, Name, "
         u"CfgValue, CreMan) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
         {u"E1A70004-0000-4000-8000-%1%2"_s.arg(pending, 6, 10, QChar(u'0')).arg(u"000101"_s), c.corp,
          solutionLineId(pending, 1), solutionEnquiryId(pending), u"C0F10000-0000-4000-8000-000000000001"_s,
          u"C0F20000-0000-4000-8000-000000000001"_s, u"安装位置"_s, u"左前"_s, c.admin});

    for (const ProposedLine& p : kProposed)
        insertProposed(db, c, p);
    insertProposedConfig(db, c, 1, 1, u"安装位置", u"左前");
    insertProposedConfig(db, c, 1, 2, u"灯泡类型", u"卤素");
    insertProposedConfig(db, c, 3, 1, u"材质", u"钢制");

    // The enquiry made from an earlier solution: its line replaced the first line.
    insertLink(db, c, solutionLineId(c.n(kMade), 1), kMade, u""_s, linkId(c.n(1)));
}

}  // namespace

void seedEnquirySolutionDemo(QSqlDatabase& db, const ServerOptions&)
{
    for (const DemoCompany* c : demo::kDemoCompanies)
        seedEnquirySolutionDemo(db, *c);
}

}  // namespace server
