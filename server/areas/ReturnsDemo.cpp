// Demo returns of each demo company, on the received parts of its demo purchase orders: applications in each of
// the four states (waiting for approval, approved but not yet received, received by the platform, rejected), some
// with pictures, and the return records of the received ones, unfinished and finished with each result. The
// platform's after-sales staff who approve and receive are users of the platform's company that cannot log in.
// Fixed ids and ON CONFLICT DO NOTHING let the seed run again without duplicates; dates are relative to today.

#include "platform/core/FileGroups.h"
#include "platform/core/Money.h"
#include "server/Store.h"
#include "server/areas/DemoFiles.h"
#include "server/areas/ReturnsArea.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace server::returns {

namespace {

using namespace Qt::StringLiterals;

using demo::DemoCompany;
const QString& kPlatformCorp = domain::codes::corpPlatform;
const QString& kApprover = server::demo::kAfterSalesApprover;
const QString& kReceiver = server::demo::kAfterSalesReceiver;
using domain::codes::pstReceived;

// Builds a fixed id from a kind prefix and a number padded to twelve digits, so demoId("D0C7A001",
// 5) gives "D0C7A001-0000-4000-8000-000000000005"; the same inputs always give the same id, which
// is what lets ON CONFLICT skip rows on a rerun.
QString demoId(const char* kind, int n)
{
    return u"%1-0000-4000-8000-%2"_s.arg(QString::fromLatin1(kind)).arg(n, 12, 10, QChar(u'0'));
}
QString orderLineId(int order, int line)
{
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
// A wire date and time daysAgo days before today, at hour:20; at(2, 9) is two days ago at 09:20.
QString at(int daysAgo, int hour)
{
    return rpc::dateTimeToWire(QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(hour, 20)));
}

// One demo application: n is its number within the company (mapped through c.n), state an
// ApplyState, order and line the purchase order line it returns, num the quantity and daysAgo when
// it was made.
struct DemoApplication {
    int n;
    int state;
    int order;
    int line;
    int num;
    int daysAgo;
    const char16_t* reason;
    const char16_t* approval = u"";
    int pictures = 0;
};

// The return record of a received application; application is the 1-based position in the
// applications array, not an id.
struct DemoRecord {
    int application;
    bool finished;
    const char16_t* inspection;
    const char16_t* returnPrice;  // per piece; null: the price it was bought at (a full refund)
    int result = -1;              // -1: not settled yet
    const char16_t* explanation = u"";
    int pictures = 0;
};

// Stores the large "<resource>.jpg" and small "<resource>-small.jpg" files and links the pair to
// docId in ImagePairs; demoN, mapped through c.n, keeps the three ids distinct per picture and per
// company.
void addPicture(QSqlDatabase& db, const ServerOptions& options, const DemoCompany& c, int demoN, const QString& docId,
                const char16_t* resource, const QString& title)
{
    const int n = c.n(demoN);
    const QString large = demoId("D0C7A005", n);
    const QString small = demoId("D0C7A006", n);
    demo::storeDemoFile(db, options, QString::fromUtf16(resource) + u".jpg"_s,
                        {large, c.corp, c.user, filegroups::fgReturnPart, title});
    demo::storeDemoFile(db, options, QString::fromUtf16(resource) + u"-small.jpg"_s,
                        {small, c.corp, c.user, filegroups::fgReturnPart, title});
    exec(db,
         u"INSERT INTO ImagePairs (LinkNum, CorpGUID, UserGUID, DocID, FilGrpID, LargeID, SmallID, Name, Remark, "
         u"Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?) ON CONFLICT DO NOTHING"_s,
         {demoId("D0C7A007", n), c.corp, c.user, docId, filegroups::fgReturnPart, large, small, title, nowText()});
}

void seedReturnsDemo(QSqlDatabase& db, const ServerOptions& options, const DemoCompany& c)
{
    // Applications 4, 5 and 6 are Received, and they are the ones the records below refer to.
    const DemoApplication applications[] = {
        {1, WaitingApproval, 12, 2, 1, 2, u"滤芯外壳有裂纹，外包装完好，应为出厂前损坏", u"", 2},
        {2, WaitingApproval, 13, 1, 1, 3, u"多订了一件，未拆封"},
        {3, ApprovedNotReceived, 25, 1, 1, 5, u"型号与车辆不符，无法安装", u"同意退货，请寄回平台仓库"},
        {4, Received, 26, 1, 1, 8, u"安装后通电不亮，怀疑内部损坏", u"同意退货"},
        {5, Received, 30, 1, 1, 10, u"到货晚于约定时间，客户已在别处购买", u"同意退货"},
        {6, Received, 12, 1, 1, 12, u"减震器有漏油痕迹", u"同意退货"},
        {7, Rejected, 12, 2, 2, 6, u"客户不需要了", u"图片显示配件已安装使用，不符合退货条件"},
    };
    // Shared by both loops, so every picture of the company gets its own ids.
    int picture = 0;
    for (const DemoApplication& a : applications) {
        QSqlQuery line = exec(db, u"SELECT DocEntry, Price FROM POR1 WHERE DatarowID = ? AND CorpGUID = ?"_s,
                              {orderLineId(c.n(a.order), a.line), c.corp});
        // Returning rather than continuing also skips the records, which depend on these
        // applications.
        if (!line.next())
            return;  // the demo orders did not run
        // A missing or unreadable line price becomes a default Money, so the amount is price times
        // num from that value.
        const Money price = moneyFromSql(line.value(1)).value_or(Money());
        // Only decided applications get the approver and an approval date, one day after they were
        // made (daysAgo - 1).
        const bool decided = a.state != WaitingApproval;
        const QString id = demoId("D0C7A001", c.n(a.n));
        exec(db,
             u"INSERT INTO ORTA (DatarowID, CorpGUID, PurchaseID, PartID, Num, Price, Amount, ProblemDes, AplPchStats, "
             u"Status, AprMan, AprDate, AprRemark, CreMan, Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
             u"ON CONFLICT DO NOTHING"_s,
             {id, c.corp, line.value(0), orderLineId(c.n(a.order), a.line), a.num, moneyToSql(price),
              moneyToSql(price * a.num), QString::fromUtf16(a.reason), pstReceived, a.state,
              decided ? kApprover : QString(), decided ? at(a.daysAgo - 1, 10) : QString(),
              QString::fromUtf16(a.approval), a.n % 2 ? c.user : c.admin, at(a.daysAgo, 9)});
        // Marks the order line as having a return application.
        exec(db, u"UPDATE POR1 SET IsRtApply = 1 WHERE DatarowID = ?"_s, {orderLineId(c.n(a.order), a.line)});
        // Pictures alternate between the damaged front and the part's label.
        for (int i = 0; i < a.pictures; ++i)
            addPicture(db, options, c, ++picture, id, i % 2 ? u"nameplate" : u"front",
                       i % 2 ? u"配件标签"_s : u"破损位置"_s);
    }

    const DemoRecord records[] = {
        {4, false, u"外观完好，待技术部检测内部", u"260.00", -1, u"", 1},
        {5, true, u"配件完好，包装未拆", nullptr, 0, u"全额退款至账户余额"},
        {6, true, u"配件完好，可二次销售", u"150.00", 2, u"平台代卖，售出后结算"},
    };
    for (const DemoRecord& r : records) {
        const DemoApplication& a = applications[r.application - 1];
        const int n = c.n(a.n);
        // The sale amount and price come from the stored application; if it is missing, the amount
        // is 0 and the price falls back to a default Money.
        QSqlQuery amount = exec(db, u"SELECT Amount, Price FROM ORTA WHERE DatarowID = ?"_s, {demoId("D0C7A001", n)});
        const bool applied = amount.next();
        const QVariant saleAmount = applied ? amount.value(0) : QVariant(0);
        // An explicit return price is used as written; otherwise the application's price is
        // refunded. Record 6: 150.00 for 1 piece gives RtnAmount 150.00.
        const Money price = r.returnPrice ? *Money::parse(QString::fromUtf16(r.returnPrice))
                                          : (applied ? moneyFromSql(amount.value(1)).value_or(Money()) : Money());
        // Released before the insert below runs on the same connection.
        amount.finish();
        // The inspection pictures are linked to this id rather than to the record's id.
        const QString partId = demoId("D0C7A003", n);
        exec(db,
             u"INSERT INTO ORTR (DatarowID, CorpGUID, ApplyID, ARtPartID, Num, Amount, RecBak, RtnPrice, RtnAmount, "
             u"RtnProblemDes, RtnResult, Finished, RecMan, RecDate, AprMan, AprDate, AprRemark) "
             u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
             {demoId("D0C7A002", n), c.corp, demoId("D0C7A001", n), partId, a.num, saleAmount,
              QString::fromUtf16(r.inspection), moneyToSql(price), moneyToSql(price * a.num),
              QString::fromUtf16(r.explanation), r.result < 0 ? QVariant() : QVariant(r.result), r.finished ? 1 : 0,
              kReceiver, at(a.daysAgo - 3, 15), r.finished ? kApprover : QString(),
              r.finished ? at(a.daysAgo - 4, 11) : QString(), r.finished ? u"已核实"_s : QString()});
        // An older demo database refunded less than the price while saying it refunded it in full.
        if (!r.returnPrice)
            exec(db, u"UPDATE ORTR SET RtnPrice = ?, RtnAmount = ? WHERE DatarowID = ? AND RtnPrice <> ?"_s,
                 {moneyToSql(price), moneyToSql(price * a.num), demoId("D0C7A002", n), moneyToSql(price)});
        // The part is received three days after the application was made (application 4, made 8
        // days ago, is received 5 days ago at 15:20), and a finished record is settled one day
        // later.
        for (int i = 0; i < r.pictures; ++i)
            addPicture(db, options, c, ++picture, partId, u"filter", u"验货照片"_s);
    }
}

}  // namespace

// Seeds the two after-sales users once, then every demo company's applications and records.
void seedReturnsDemo(QSqlDatabase& db, const ServerOptions& options)
{
    // The platform's after-sales staff, without a password: they never log in here.
    const struct {
        const QString& id;
        const char16_t* account;
        const char16_t* name;
    } staff[] = {{kApprover, u"aftersales1", u"王敏"}, {kReceiver, u"aftersales2", u"刘强"}};
    // Enabled 0 and an empty PasswordHash keep these users from signing in; ON CONFLICT leaves
    // existing rows untouched.
    for (const auto& s : staff)
        exec(db,
             u"INSERT INTO Users (UserGUID, CorpGUID, UserAccount, PasswordHash, UserName, UserShowName, DefImeName, "
             u"Enabled, Credate) VALUES (?, ?, ?, '', ?, ?, '', 0, ?) ON CONFLICT DO NOTHING"_s,
             {s.id, kPlatformCorp, QString::fromUtf16(s.account), QString::fromUtf16(s.name),
              QString::fromUtf16(s.name), nowText()});
    // Each company stops on its own when its demo order lines are missing, without stopping the
    // others.
    for (const DemoCompany* c : demo::kDemoCompanies)
        seedReturnsDemo(db, options, *c);
}

}  // namespace server::returns
