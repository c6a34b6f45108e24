// Demo rows of the line dialogs: a conversation of remarks on a line of the demo workshop's enquiry that waits
// for quotations, and a quoted line whose configuration the supplier has confirmed (quality, quantity and both
// chosen values answered, one of them rejected). Fixed ids and ON CONFLICT DO NOTHING let the seed run again;
// dates are relative to today.

#include "server/Registry.h"
#include "server/Store.h"
#include "server/areas/DemoIds.h"

#include <QDateTime>

namespace server {

namespace {

using namespace Qt::StringLiterals;

const QString& kDialogsWorkshop = server::demo::kWorkshop;
const QString& kDialogsKeepr = server::demo::kWorkshopKeepr;
const QString& kDialogsLihua = server::demo::kLihua;

// The demo enquiries' line ids (EnquiryDemo.cpp): enquiry n, line m.
QString demoLine(int enquiry, int line)
{
    return u"E1A70001-0000-4000-8000-%1%2"_s.arg(enquiry, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
QString demoEnquiry(int n)
{
    return u"E1A70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString demoConfigRow(int enquiry, int line, int order)
{
    return u"E1A70004-0000-4000-8000-%1%2%3"_s.arg(enquiry, 6, 10, QChar(u'0'))
        .arg(line, 4, 10, QChar(u'0'))
        .arg(order, 2, 10, QChar(u'0'));
}

QString dialogsAt(int daysAgo, int hour, int minute)
{
    return rpc::dateTimeToWire(QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(hour, minute)));
}

}  // namespace

void seedEnquiryLineDialogsDemo(QSqlDatabase& db, const ServerOptions&)
{
    struct Remark {
        int serial;
        const QString& user;
        const char16_t* name;
        int hour, minute;
        const char16_t* text;
    };
    const Remark remarks[] = {
        {1, kDialogsLihua, u"李华", 10, 12, u"原车为ATE卡钳，请按原车规格报价。"},
        {2, kDialogsKeepr, u"管理员", 14, 40, u"客户明天上午到店，请尽快报价。\n如有现货请注明。"},
    };
    const QString line = demoLine(2, 1);
    for (const Remark& r : remarks)
        exec(db,
             u"INSERT INTO LineRemarks (LogID, CorpGUID, LogKind, LineID, DocID, SerialNo, Remark, CreMan, Name, "
             u"Credate) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {u"E1A70006-0000-4000-8000-%1"_s.arg(r.serial, 12, 10, QChar(u'0')), kDialogsWorkshop, line, demoEnquiry(2),
              r.serial, QString::fromUtf16(r.text), r.user, QString::fromUtf16(r.name), dialogsAt(1, r.hour, r.minute)});

    // Enquiry 4, line 1 (front shock absorber): quality and quantity confirmed, the position confirmed, the type
    // rejected.
    const QString quoted = demoLine(4, 1);
    const std::pair<const char16_t*, const char16_t*> base[] = {{u"品质", u"1"}, {u"数量", u"1"}};
    int n = 0;
    for (const auto& [name, status] : base)
        exec(db,
             u"INSERT INTO LineBaseConfirms (DatarowID, CorpGUID, DocEntry, CHName, Status, CreMan, Credate) "
             u"VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {u"E1A70007-0000-4000-8000-%1"_s.arg(++n, 12, 10, QChar(u'0')), kDialogsWorkshop, quoted,
              QString::fromUtf16(name), QString::fromUtf16(status), kDialogsKeepr, dialogsAt(1, 9, 30)});
    const std::pair<int, int> items[] = {{1, 1}, {2, 0}};
    for (const auto& [order, confirmed] : items)
        exec(db,
             u"INSERT INTO LineItemConfirms (DatarowID, CorpGUID, DocEntry, Confirmed, CreMan, Credate) "
             u"VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {demoConfigRow(4, 1, order), kDialogsWorkshop, quoted, confirmed, kDialogsKeepr, dialogsAt(1, 9, 30)});
    exec(db, u"UPDATE OIPD SET CfgCnfrm = 1 WHERE DocEntry = ? AND CorpGUID = ?"_s, {quoted, kDialogsWorkshop});
}

}  // namespace server
