// Demo data of the purchasing area: each demo company's cart holds quoted lines of its enquiries under three
// vehicles and all three invoice kinds, and two lines whose quotation expired; both have a balance to deduct
// from; three transport styles and their freight depots serve Guangdong, where the demo companies are.
// Fixed ids and ON CONFLICT DO NOTHING let the seed run again without duplicates.

#include "platform/core/Money.h"
#include "server/Store.h"
#include "server/areas/Areas.h"
#include "server/areas/PurchasingArea.h"
#include "server/areas/DemoIds.h"

#include <QSqlQuery>

namespace server::purchasing {

namespace {

using namespace Qt::StringLiterals;

using demo::DemoCompany;
const QString& kWorkshop = server::demo::kWorkshop;
const QString& kDealer = server::demo::kDealer;

// Builds the fixed id of a demo quotation by zero-padding n to 12 digits in the id's last group,
// so n = 7 ends in "000000000007".
QString quoteId(int n)
{
    return u"E1A70005-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// Returns an empty string when no district has this name at this level; the depot loop below skips
// such depots.
QString districtId(QSqlDatabase& db, const QString& name, int level)
{
    QSqlQuery q = exec(db, u"SELECT DocEntry FROM District WHERE name = ? AND Level = ?"_s, {name, level});
    return q.next() ? q.value(0).toString() : QString();
}

// Adds nothing when the company has no quotation with this number. Otherwise it copies the
// quotation's enquiry vehicle into a cart vehicle, then adds the cart line under that vehicle.
void addCartLine(QSqlDatabase& db, const DemoCompany& c, int line, int quote, int num, const QString& remark)
{
    QSqlQuery q = exec(db,
                       u"SELECT q.DocEntry, q.InquiryID, d.KQOwnID, d.CarID, d.CarType, d.VIN, d.CarTypeName, "
                       u"d.KQOwnName, d.PlateNum FROM OIPQ q JOIN OIDD d ON d.DocEntry = q.InquiryID "
                       u"WHERE q.DatarowID = ? AND q.CorpGUID = ?"_s,
                       {quoteId(c.n(quote)), c.corp});
    if (!q.next())
        return;
    // The vehicle id is derived from the company and the enquiry's KQOwnID. Lines whose quotations
    // share an owner therefore share one cart vehicle, and a rerun produces the same id, which the
    // conflict clause skips.
    const QString vehicle = fixedGuid(u"OSCV/"_s + c.corp + u"/"_s + q.value(2).toString());
    exec(db,
         u"INSERT INTO OSCV (SCVID, CorpGUID, KQOwnID, CarID, CarType, VIN, CarTypeName, KQOwnName, PlateNum, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
         {vehicle, c.corp, q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7), q.value(8),
          nowText()});
    exec(db,
         u"INSERT INTO OSCL (DocEntry, CorpGUID, SCVID, InqPrcID, InqPartID, InquiryID, Num, Remark, CreMan, Credate) "
         u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
         {u"5C0A0000-0000-4000-8000-%1"_s.arg(c.n(line), 12, 10, QChar(u'0')), c.corp, vehicle, quoteId(c.n(quote)),
          q.value(0), q.value(1), num, remark, c.user,
          rpc::dateTimeToWire(QDateTime::currentDateTime().addSecs(-3600 + line * 60))});
}

}  // namespace

void seedPurchasingDemo(QSqlDatabase& db, const ServerOptions&)
{
    // Quotations of the enquiry demo: 1 a brake pad for an ordinary invoice, 7 and 8 parts for a VAT invoice,
    // 13 a part without invoice; 6 and 11 expired.
    for (const DemoCompany* c : demo::kDemoCompanies) {
        addCartLine(db, *c, 1, 1, 1, u"请尽快发货"_s);
        addCartLine(db, *c, 2, 7, 2, QString());
        addCartLine(db, *c, 3, 8, 4, u"需要原厂包装"_s);
        addCartLine(db, *c, 4, 13, 1, QString());
        addCartLine(db, *c, 5, 6, 2, QString());
        addCartLine(db, *c, 6, 11, 1, QString());
    }

    // The workshop starts with 500 and IsMustPay 0, the dealer with 800 and IsMustPay 1. If a row
    // already exists, it keeps the balance it has on a rerun.
    exec(db, u"INSERT INTO OCBL (CorpGUID, BlcMny, IsMustPay) VALUES (?, ?, 0) ON CONFLICT DO NOTHING"_s,
         {kWorkshop, moneyToSql(Money::fromInteger(500))});
    exec(db, u"INSERT INTO OCBL (CorpGUID, BlcMny, IsMustPay) VALUES (?, ?, 1) ON CONFLICT DO NOTHING"_s,
         {kDealer, moneyToSql(Money::fromInteger(800))});

    // ++order gives SortOrder 1, 2 and 3 in the order the styles are listed here.
    const std::pair<const char16_t*, const char16_t*> styles[] = {
        {u"1", u"顺程物流"}, {u"2", u"华宇快运"}, {u"3", u"安达货运"}};
    int order = 0;
    for (const auto& [id, name] : styles)
        exec(db, u"INSERT INTO OTRS (ID, TrName, SortOrder) VALUES (?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {QString::fromUtf16(id), QString::fromUtf16(name), ++order});

    // districtId reads the District table, so the table is ensured before the lookups.
    ensureDistricts(db);
    const QString province = districtId(db, u"广东省"_s, 1);
    const QString guangzhou = districtId(db, u"广州市"_s, 2);
    const QString foshan = districtId(db, u"佛山市"_s, 2);
    // area refers to the local province, guangzhou or foshan strings, so a Depot is only valid
    // inside this function.
    struct Depot {
        int n;
        const char16_t* style;
        const char16_t* shortName;
        const char16_t* otherName;
        const char16_t* address;
        const QString& area;
        int allowCod;
    };
    // Depots 1 to 3 serve a city each, while 4 to 6 serve the whole province. Depot 6 has style
    // "5", the same value as kOwnDelivery. allowCod is 1 only for depots 1, 2, 3 and 5.
    const Depot depots[] = {
        {1, u"1", u"顺程物流", u"顺程物流天河营业部", u"广州市天河区黄埔大道中路312号", guangzhou, 1},
        {2, u"1", u"顺程物流", u"顺程物流白云营业部", u"广州市白云区机场路1088号", guangzhou, 1},
        {3, u"1", u"顺程物流", u"顺程物流南海营业部", u"佛山市南海区桂城南海大道北56号", foshan, 1},
        {4, u"2", u"华宇快运", u"华宇快运广州分拨中心", u"广州市番禺区市桥大道23号", province, 0},
        {5, u"3", u"安达货运", u"安达货运广东网点", u"广州市海珠区工业大道南88号", province, 1},
        {6, u"5", u"青枫鹿配送", u"青枫鹿广州配送站", u"广州市天河区天河北路233号", province, 0},
    };
    for (const Depot& d : depots) {
        // A depot whose district was not found is left out instead of being stored with an empty
        // area.
        if (d.area.isEmpty())
            continue;
        // The depot id is built from d.n, padded the same way as the cart-line ids.
        exec(db,
             u"INSERT INTO OFDP (DatarowID, TrStyle, ShortName, OtherName, address, AreaID, AllowCod) "
             u"VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {u"5C0D0000-0000-4000-8000-%1"_s.arg(d.n, 12, 10, QChar(u'0')), QString::fromUtf16(d.style),
              QString::fromUtf16(d.shortName), QString::fromUtf16(d.otherName), QString::fromUtf16(d.address), d.area,
              d.allowCod});
    }
}

}  // namespace server::purchasing
