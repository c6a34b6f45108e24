// The purchasing area against the demo data: the cart's lines and amounts, what a cart change refuses, the
// checkout's orders with amounts recomputed in fixed-point money and the balance deducted once, the logistics
// options per district, and that nothing of another company can be read, changed or ordered.

#include "platform/core/Money.h"
#include "platform/core/RightIds.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

// Aliases bound by reference to the demo workshop's company id and the three invoice-kind codes,
// so the expectations below compare against the server's own constants rather than copies typed
// into the test.
const QString& kDemoCorp = server::demo::kWorkshop;
const QString& kInvNone = domain::codes::invNone;
const QString& kInvOrdinary = domain::codes::invOrdinary;
const QString& kInvVat = domain::codes::invVat;

// Builds the id of demo cart line n: a fixed prefix plus n in decimal, zero-padded to 12 digits.
// For example, cartLine(3) gives the prefix followed by 000000000003. The ids must match the demo
// rows for the lookups and deletions below to find them.
QString cartLine(int n)
{
    return u"5C0A0000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
// Id of demo quotation n, built the same way. Quotations 14 and 16 are used below as the expired
// one and the one of another demo company.
QString quote(int n)
{
    return u"E1A70005-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
// Id for checkout order n. The caller chooses these ids in the submission, and the server stores
// its orders under them.
QString order(int n)
{
    return u"0D0E0000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// The checkout's orders carry the id of their submission (TempID); the demo's own orders have none.

class PurchasingAreaTest : public ::testing::TestWithParam<testsupport::Database> {
protected:
    // Each test starts a server on the parameterized database with the demo data. It logs in the
    // demo buyer and a second, freshly added company, and looks up the three district levels used
    // in every delivery address.
    void SetUp() override
    {
        // The demo option must be set before start(), since the cart, balance and quotations
        // checked below are demo rows.
        srv.options().demo = true;
        srv.options().database = GetParam();
        ASSERT_TRUE(srv.start());
        key = srv.login({kDemoCorp, testsupport::demo::kCorp, {}, testsupport::demo::kUser,
                         testsupport::demo::kUserPassword});
        ASSERT_FALSE(key.isEmpty());
        // A company with no demo rows of its own. Every cross-company check sends its key and
        // expects the demo company's rows to stay unseen and unchanged.
        other = srv.addAccount(u"3100000009"_s, u"keepr"_s, u"Pw-9x"_s);
        otherKey = srv.login(other);
        ASSERT_FALSE(otherKey.isEmpty());
        province = srv.scalar(u"SELECT DocEntry FROM District WHERE name = '广东省' AND Level = 1"_s).toString();
        city = srv.scalar(u"SELECT DocEntry FROM District WHERE name = '广州市' AND Level = 2"_s).toString();
        // The district is also filtered by its parent city, so the lookup yields the one under the
        // city just found. An empty result fails the test here instead of sending empty districts
        // in every submission.
        district = srv.scalar(u"SELECT DocEntry FROM District WHERE name = '天河区' AND Level = 3 AND parentid = ?"_s,
                              {city})
                       .toString();
        ASSERT_FALSE(district.isEmpty());
    }

    // Sends one business call. The parameter lines are joined with CRLF, and a trailing CRLF ends
    // the last one. The session key defaults to the demo buyer's. A transport-level error is
    // reported with its text, but the record is still returned so the caller's own checks run.
    rpc::Record getData(const QString& business, const QStringList& lines, const QString& sessionKey = {})
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, business},
                                       {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
                                       {u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey}});
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }
    rpc::Record cart(const QStringList& lines, const QString& sessionKey = {})
    {
        return getData(u"GetShopCart"_s, lines, sessionKey);
    }

    // Result is the call-level verdict. Many checkout refusals still return true here and carry
    // their verdict in msg() instead.
    static bool ok(const rpc::Record& r) { return r.value(u"Result"_s).boolean(); }
    static QString message(const rpc::Record& r) { return r.value(u"Message"_s).text(); }
    // Dataset n of a reply. A missing dataset yields whatever the record gives for an absent
    // value.
    static rpc::Table dataset(const rpc::Record& r, int n)
    {
        return r.value(QString(u"Dataset" + QString::number(n))).table();
    }
    // One column of dataset n as text, one entry per row. A missing field gives "<missing>" on
    // every row, so the comparison fails readably instead of indexing with -1. Currency cells go
    // through Money::toString, so 38.50 compares as "38.5".
    static QStringList column(const rpc::Record& r, int n, QStringView name)
    {
        const rpc::Table t = dataset(r, n);
        const qsizetype c = t.fieldIndex(name);
        QStringList out;
        for (const auto& row : t.rows)
            out << (c < 0 ? u"<missing>"_s : row[c].isCurrency() ? row[c].currency().toString() : row[c].toText());
        return out;
    }
    // The first row of Dataset0 as (MsgID, Msg). An empty dataset gives -1, which no expectation
    // uses, so a reply without a message fails every check on it.
    static std::pair<qint64, QString> msg(const rpc::Record& r)
    {
        const rpc::Table t = dataset(r, 0);
        if (t.rows.isEmpty())
            return {-1, {}};
        return {t.rows[0][t.fieldIndex(u"MsgID")].integer(), t.rows[0][t.fieldIndex(u"Msg")].toText()};
    }

    // A submission of the given cart lines with the given order ids (empty: no order of that kind).
    QStringList submission(const QStringList& lineIds, const QStringList& orderIds, const QString& deduction = u"0"_s,
                           const QString& settlement = u"在线支付"_s, const QString& logistics = u"青枫鹿自动分配"_s,
                           const QString& depot = {})
    {
        // DataAction 51 is the checkout. PurchaseID1 to PurchaseID3 pair with BillType1 to
        // BillType3 in the fixed order none, ordinary, VAT. orderIds.value(i) yields an empty id
        // for kinds left out, and the server then expects no lines of that kind.
        QStringList p{u"DataAction=51"_s};
        for (int i = 0; i < 3; ++i)
            p << u"PurchaseID%1=%2"_s.arg(i + 1).arg(orderIds.value(i));
        p << u"BillType1="_s + kInvNone << u"BillType2="_s + kInvOrdinary << u"BillType3="_s + kInvVat;
        p << u"Remark=周六前送到"_s << u"Linkman=陈志明"_s << u"AreaCode="_s << u"LinkTel="_s << u"ExtsNum="_s
          << u"LinkPhone=13800138000"_s;
        // Only the two online settlements give StmtType 0. Any other settlement, such as POS or
        // collection on delivery, gives 1, which the test with the 200 deduction reads back as the
        // leading "1".
        const bool online = settlement == u"在线支付" || settlement == u"转账";
        p << (online ? u"StmtType=0"_s : u"StmtType=1"_s) << u"Settlment="_s + settlement << u"Logistics="_s + logistics
          << u"FDArvTo="_s << u"FrDpNtNmID="_s + depot << u"District2="_s + province << u"District3="_s + city
          << u"District4="_s + district << u"DlvAddr=广东省广州市天河区黄埔大道西100号"_s << u"IsSendMsg=1"_s;
        for (int i = 0; i < lineIds.size(); ++i)
            p << u"ShopID%1=%2"_s.arg(i + 1).arg(lineIds[i]);
        // TempID is new on every call, so sending the same cart twice is two distinct submissions.
        // The duplicate-checkout test relies on this to imitate a second click.
        p << u"DocEntryCount=%1"_s.arg(lineIds.size()) << u"DdtnPay="_s + deduction
          << u"TempID=7E000000-0000-4000-8000-%1"_s.arg(++tempCounter, 12, 10, QChar(u'0')) << u"ResultDataset=1"_s;
        return p;
    }

    // Amounts are stored as integer money units, so they are read with fromUnits. A plain integer
    // read would be off by the unit scale.
    Money stored(const QString& sql, const QVariantList& values = {})
    {
        return Money::fromUnits(srv.scalar(sql, values).toLongLong());
    }

    ServerFixture srv;
    ServerFixture::Account other;
    QString key, otherKey, province, city, district;
    // Counter behind the unique TempID of each submission; it restarts at 0 in every test.
    int tempCounter = 0;
};

// IsEftv=1 asks for the valid lines and 0 for the expired ones. The demo company has four valid
// lines (1–4) and two expired lines (5–6). MoneyC is Price × Num: 268×1, 45×2 = 90, 38.5×4 = 154
// and 210×1.
TEST_P(PurchasingAreaTest, LoadsTheValidAndTheExpiredLinesWithTheirAmounts)
{
    const rpc::Record valid = cart({u"DataAction=2"_s, u"ResultDataset=1"_s, u"IsEftv=1"_s});
    ASSERT_TRUE(ok(valid)) << message(valid).toStdString();
    EXPECT_EQ(column(valid, 0, u"KQOwnName"), (QStringList{u"李女士"_s, u"赵总"_s, u"王师傅"_s}));
    EXPECT_EQ(column(valid, 1, u"DocEntry"), (QStringList{cartLine(1), cartLine(2), cartLine(3), cartLine(4)}));
    EXPECT_EQ(column(valid, 1, u"Price"), (QStringList{u"268"_s, u"45"_s, u"38.5"_s, u"210"_s}));
    EXPECT_EQ(column(valid, 1, u"Num"), (QStringList{u"1"_s, u"2"_s, u"4"_s, u"1"_s}));
    EXPECT_EQ(column(valid, 1, u"MoneyC"), (QStringList{u"268"_s, u"90"_s, u"154"_s, u"210"_s}));
    EXPECT_EQ(column(valid, 1, u"BillType"), (QStringList{kInvOrdinary, kInvVat, kInvVat, kInvNone}));
    EXPECT_EQ(column(valid, 1, u"IsEftv"), (QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(column(valid, 1, u"Remark").at(2), u"需要原厂包装"_s);
    // The first valid line's last field must read false.
    EXPECT_FALSE(dataset(valid, 1).rows.at(0).last().boolean(true));
    // The lines must carry these fields, whatever their values. Only their presence is checked.
    for (const char* f : {"SCVID", "InqPrcID", "InqPartID", "PartName", "PartType", "Quality", "QltBak", "PriceBak",
                          "OdStat", "ODDay"})
        EXPECT_GE(dataset(valid, 1).fieldIndex(QString::fromLatin1(f)), 0) << f;
    EXPECT_FALSE(column(valid, 2, u"Name").isEmpty());  // the configuration of the brake pad's enquiry part
    // Dataset 3 holds a single IsMustPay flag of 0 for this company.
    EXPECT_EQ(column(valid, 3, u"IsMustPay"), QStringList{u"0"_s});

    const rpc::Record expired = cart({u"DataAction=2"_s, u"ResultDataset=1"_s, u"IsEftv=0"_s});
    EXPECT_EQ(column(expired, 1, u"DocEntry"), (QStringList{cartLine(5), cartLine(6)}));
    EXPECT_EQ(column(expired, 1, u"IsEftv"), (QStringList{u"0"_s, u"0"_s}));
    EXPECT_EQ(column(expired, 0, u"KQOwnName"), (QStringList{u"赵总"_s, u"张先生"_s}));

    // Another company's cart is its own (empty), and the view key is checked.
    EXPECT_TRUE(column(cart({u"DataAction=2"_s, u"ResultDataset=1"_s, u"IsEftv=1"_s}, otherKey), 1, u"DocEntry").isEmpty());
    // IsEftv accepts only 0 and 1. A value of 2 is answered with the parameter error message
    // instead of a list.
    EXPECT_EQ(message(cart({u"DataAction=2"_s, u"ResultDataset=1"_s, u"IsEftv=2"_s})), u"传入参数不正确。"_s);
}

TEST_P(PurchasingAreaTest, ChangesALineWithinTheCompanyOnly)
{
    // A vertical tab in the remark is stored as a newline, as the next two reads show.
    EXPECT_TRUE(ok(cart({u"DataAction=1"_s, u"DocEntry="_s + cartLine(2), u"Num=3"_s, u"Remark=第一行\v第二行"_s})));
    EXPECT_EQ(srv.scalar(u"SELECT Num FROM OSCL WHERE DocEntry = ?"_s, {cartLine(2)}).toInt(), 3);
    EXPECT_EQ(srv.scalar(u"SELECT Remark FROM OSCL WHERE DocEntry = ?"_s, {cartLine(2)}).toString(), u"第一行\n第二行"_s);
    const rpc::Record reloaded = cart({u"DataAction=2"_s, u"ResultDataset=1"_s, u"IsEftv=1"_s});
    EXPECT_EQ(column(reloaded, 1, u"MoneyC").at(1), u"135"_s);

    struct Case {
        const char* name;
        QString num;
    };
    // Each value falls outside the whole numbers 1 to 99999 and gets the same range message. The
    // later read shows the quantity still at 3.
    for (const Case& c : {Case{"zero", u"0"_s}, Case{"too many", u"100000"_s}, Case{"letters", u"3a"_s},
                          Case{"empty", u""_s}, Case{"negative", u"-2"_s}}) {
        const rpc::Record r = cart({u"DataAction=1"_s, u"DocEntry="_s + cartLine(2), u"Num="_s + c.num, u"Remark="_s});
        EXPECT_FALSE(ok(r)) << c.name;
        EXPECT_EQ(message(r), u"采购数量必须在1到99999之间。"_s) << c.name;
    }
    EXPECT_EQ(srv.scalar(u"SELECT Num FROM OSCL WHERE DocEntry = ?"_s, {cartLine(2)}).toInt(), 3);

    // Another company can neither change nor delete the line, nor see it through its price.
    const rpc::Record foreign = cart({u"DataAction=1"_s, u"DocEntry="_s + cartLine(2), u"Num=9"_s, u"Remark="_s}, otherKey);
    EXPECT_EQ(message(foreign), u"购物车中没有此商品，请刷新后重试。"_s);
    EXPECT_EQ(message(cart({u"DataAction=4"_s, u"DocEntry="_s + cartLine(2)}, otherKey)),
              u"购物车中没有此商品，请刷新后重试。"_s);
    EXPECT_TRUE(column(cart({u"DataAction=3"_s, u"InqPrcID="_s + quote(7), u"ResultDataset=1"_s}, otherKey), 0,
                       u"DocEntry")
                    .isEmpty());
    EXPECT_EQ(srv.count(u"OSCL"_s, u"DocEntry = ?"_s, {cartLine(2)}), 1);
}

TEST_P(PurchasingAreaTest, AddsAQuotedPriceOnceAndRefusesExpiredOrForeignOnes)
{
    // Quotation 2 (the brake pad's second price) is not in the cart yet.
    EXPECT_TRUE(column(cart({u"DataAction=3"_s, u"InqPrcID="_s + quote(2), u"ResultDataset=1"_s}), 0, u"DocEntry").isEmpty());
    // With an empty DocEntry and an InqPrcID, DataAction 1 adds the quoted price as a new line. A
    // second add of the same price changes that line's quantity instead of making another line.
    ASSERT_TRUE(ok(cart({u"DataAction=1"_s, u"InqPrcID="_s + quote(2), u"DocEntry="_s, u"Num=2"_s, u"Remark=急用"_s})));
    const rpc::Record line = cart({u"DataAction=3"_s, u"InqPrcID="_s + quote(2), u"ResultDataset=1"_s});
    ASSERT_EQ(column(line, 0, u"Num"), QStringList{u"2"_s});
    EXPECT_EQ(column(line, 0, u"Remark"), QStringList{u"急用"_s});
    // The same price again changes its line; the line shares the vehicle of the brake pad's first price.
    ASSERT_TRUE(ok(cart({u"DataAction=1"_s, u"InqPrcID="_s + quote(2), u"DocEntry="_s, u"Num=5"_s, u"Remark="_s})));
    EXPECT_EQ(srv.count(u"OSCL"_s, u"InqPrcID = ?"_s, {quote(2)}), 1);
    EXPECT_EQ(srv.scalar(u"SELECT Num FROM OSCL WHERE InqPrcID = ?"_s, {quote(2)}).toInt(), 5);
    // The new line reuses the vehicle row of the first brake-pad price, so the company still has 4
    // OSCV rows.
    EXPECT_EQ(srv.count(u"OSCV"_s, u"CorpGUID = ?"_s, {kDemoCorp}), 4);

    EXPECT_EQ(message(cart({u"DataAction=1"_s, u"InqPrcID="_s + quote(14), u"DocEntry="_s, u"Num=1"_s, u"Remark="_s})),
              u"价格已失效无法采购，需采购请重新下询价单"_s);
    // Quotation 16 belongs to the other demo company's enquiry.
    EXPECT_EQ(message(cart({u"DataAction=1"_s, u"InqPrcID="_s + quote(16), u"DocEntry="_s, u"Num=1"_s, u"Remark="_s})),
              u"购物车中没有此商品，请刷新后重试。"_s);

    // A batch is added whole or not at all.
    const rpc::Record bad = cart({u"DataAction=6"_s, u"InqPrcID1="_s + quote(3), u"Num1=1"_s, u"PurBak1="_s,
                                  u"InqPrcID2="_s + quote(14), u"Num2=1"_s, u"PurBak2="_s, u"PriceCount=2"_s});
    EXPECT_FALSE(ok(bad));
    EXPECT_EQ(srv.count(u"OSCL"_s, u"InqPrcID = ?"_s, {quote(3)}), 0);
    EXPECT_TRUE(ok(cart({u"DataAction=6"_s, u"InqPrcID1="_s + quote(3), u"Num1=2"_s, u"PurBak1=批量"_s,
                         u"InqPrcID2="_s + quote(15), u"Num2=1"_s, u"PurBak2="_s, u"PriceCount=2"_s})));
    EXPECT_EQ(srv.count(u"OSCL"_s, u"InqPrcID IN (?, ?)"_s, {quote(3), quote(15)}), 2);
}

TEST_P(PurchasingAreaTest, DeletesTickedAndExpiredLinesOfTheCompanyOnly)
{
    // A list naming a line of another company's cart deletes nothing.
    srv.exec(u"INSERT INTO OSCL (DocEntry, CorpGUID, SCVID, InqPrcID, Num) VALUES (?, ?, ?, ?, 1)"_s,
             {u"5C0A0000-0000-4000-8000-0000000000FF"_s, other.corpGuid, u"5C0A0000-0000-4000-8000-0000000000FE"_s,
              quote(16)});
    const rpc::Record mixed = cart({u"PartID1="_s + cartLine(1), u"PartID2=5C0A0000-0000-4000-8000-0000000000FF"_s,
                                    u"PartIDCount=2"_s, u"DataAction=7"_s});
    EXPECT_FALSE(ok(mixed));
    EXPECT_EQ(srv.count(u"OSCL"_s, u"CorpGUID = ?"_s, {kDemoCorp}), 6);

    EXPECT_TRUE(ok(cart({u"PartID1="_s + cartLine(1), u"PartID2="_s + cartLine(4), u"PartIDCount=2"_s, u"DataAction=7"_s})));
    EXPECT_EQ(srv.count(u"OSCL"_s, u"CorpGUID = ?"_s, {kDemoCorp}), 4);
    EXPECT_TRUE(ok(cart({u"DataAction=9"_s})));
    EXPECT_EQ(srv.count(u"OSCL"_s, u"CorpGUID = ?"_s, {kDemoCorp}), 2);
    EXPECT_EQ(srv.count(u"OSCL"_s, u"CorpGUID = ?"_s, {other.corpGuid}), 1);
    EXPECT_TRUE(ok(cart({u"DataAction=4"_s, u"DocEntry="_s + cartLine(2)})));
    EXPECT_EQ(message(cart({u"DataAction=4"_s, u"DocEntry="_s + cartLine(2)})), u"购物车中没有此商品，请刷新后重试。"_s);
}

TEST_P(PurchasingAreaTest, CheckoutMakesOneOrderPerInvoiceKindWithServerAmountsAndDeductsOnce)
{
    // The demo balance starts at 500. DataAction 8 checks a proposed deduction against it: 500.01
    // gets MsgID 0, and 300 gets 1.
    EXPECT_EQ(column(getData(u"GetPaymentOnline"_s, {u"DataAction=5"_s, u"ResultDataset=1"_s}), 0, u"BlcMny"),
              QStringList{u"500"_s});
    EXPECT_EQ(msg(cart({u"DataAction=8"_s, u"DdtnPay=500.01"_s, u"ResultDataset=1"_s})).first, 0);
    EXPECT_EQ(msg(cart({u"DataAction=8"_s, u"DdtnPay=300"_s, u"ResultDataset=1"_s})).first, 1);

    // Ordinary 268, VAT 90 + 154: a deduction of 300 covers the first order and 32 of the second.
    const QStringList request =
        submission({cartLine(1), cartLine(2), cartLine(3)}, {QString(), order(2), order(3)}, u"300"_s);
    const rpc::Record done = cart(request);
    ASSERT_TRUE(ok(done)) << message(done).toStdString();
    EXPECT_EQ(msg(done), (std::pair<qint64, QString>{1, u"采购单已成功提交。"_s}));
    // Only the ordinary and VAT orders are made; the no-invoice kind had no id and no lines. The
    // demo's own orders have an empty TempID, so they are not counted.
    EXPECT_EQ(srv.count(u"OPOR"_s, u"CorpGUID = ? AND TempID <> ''"_s, {kDemoCorp}), 2);
    EXPECT_EQ(stored(u"SELECT OrderAmount FROM OPOR WHERE DocEntry = ?"_s, {order(2)}), Money::fromInteger(268));
    EXPECT_EQ(stored(u"SELECT OrderAmount FROM OPOR WHERE DocEntry = ?"_s, {order(3)}), Money::fromInteger(244));
    EXPECT_EQ(stored(u"SELECT DdtnPay FROM OPOR WHERE DocEntry = ?"_s, {order(2)}), Money::fromInteger(268));
    EXPECT_EQ(stored(u"SELECT DdtnPay FROM OPOR WHERE DocEntry = ?"_s, {order(3)}), Money::fromInteger(32));
    EXPECT_EQ(stored(u"SELECT PayMoney FROM OPOR WHERE DocEntry = ?"_s, {order(3)}), Money::fromInteger(212));
    EXPECT_EQ(srv.scalar(u"SELECT BillType FROM OPOR WHERE DocEntry = ?"_s, {order(3)}).toString(), kInvVat);
    EXPECT_EQ(srv.count(u"POR1"_s, u"DocEntry = ?"_s, {order(3)}), 2);
    EXPECT_EQ(stored(u"SELECT LineTotal FROM POR1 WHERE ShopID = ?"_s, {cartLine(3)}), Money::fromUnits(1540000));
    EXPECT_EQ(stored(u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {kDemoCorp}), Money::fromInteger(200));
    EXPECT_EQ(srv.count(u"OSCL"_s, u"DocEntry IN (?, ?, ?)"_s, {cartLine(1), cartLine(2), cartLine(3)}), 0);
    EXPECT_EQ(srv.scalar(u"SELECT Remark || '|' || Settlment || '|' || StmtType || '|' || IsSendMsg FROM OPOR "
                         u"WHERE DocEntry = ?"_s,
                         {order(2)})
                  .toString(),
              u"周六前送到|在线支付|0|1"_s);

    // The same submission sent again (a new request, as a second click makes) creates nothing more.
    EXPECT_EQ(msg(cart(submission({cartLine(1), cartLine(2), cartLine(3)}, {QString(), order(2), order(3)}, u"300"_s)))
                  .first,
              1);
    EXPECT_EQ(srv.count(u"OPOR"_s, u"TempID <> ''"_s), 2);
    EXPECT_EQ(stored(u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {kDemoCorp}), Money::fromInteger(200));
    // Another company cannot answer itself with these orders.
    EXPECT_FALSE(ok(cart(submission({cartLine(4)}, {order(2)}), otherKey)));
}

TEST_P(PurchasingAreaTest, CheckoutRefusesWhatTheCartOrTheDistrictDoesNotAllow)
{
    const QString changed = u"购物车中的商品已发生变化，请返回购物车刷新后重新下单。"_s;
    struct Case {
        const char* name;
        QStringList request;
        QString msg;
    };
    const QString ownDepot = u"5C0D0000-0000-4000-8000-000000000006"_s;
    const QString codDepot = u"5C0D0000-0000-4000-8000-000000000001"_s;
    const Case cases[] = {
        {"deduction above the balance",
         submission({cartLine(1), cartLine(2), cartLine(3), cartLine(4)}, {order(1), order(2), order(3)}, u"600"_s),
         u"账户余额不足，请重新输入抵扣金额。"_s},
        {"deduction above the total", submission({cartLine(4)}, {order(1)}, u"210.01"_s), u"抵扣金额不能大于单据合计金额。"_s},
        {"expired line", submission({cartLine(5)}, {QString(), QString(), order(3)}), changed},
        {"order id without lines", submission({cartLine(4)}, {order(1), order(2)}), changed},
        {"lines without order id", submission({cartLine(4), cartLine(1)}, {order(1)}), changed},
        {"POS outside the own area", submission({cartLine(4)}, {order(1)}, u"0"_s, u"POS刷卡"_s), u"所选结算方式不适用于此收货地址，请重新选择。"_s},
        {"unknown transport style", submission({cartLine(4)}, {order(1)}, u"0"_s, u"在线支付"_s, u"飞鸽快递"_s),
         u"所选物流方式不适用于此收货地址，请重新选择。"_s},
        {"depot of another style", submission({cartLine(4)}, {order(1)}, u"0"_s, u"在线支付"_s, u"华宇快运"_s, codDepot),
         u"所选货运部网点不可用，请重新选择。"_s},
        {"own delivery outside the own area", submission({cartLine(4)}, {order(1)}, u"0"_s, u"在线支付"_s, u"青枫鹿直送"_s, ownDepot),
         u"所选物流方式不适用于此收货地址，请重新选择。"_s},
    };
    for (const Case& c : cases) {
        const rpc::Record r = cart(c.request);
        ASSERT_TRUE(ok(r)) << c.name << ": " << message(r).toStdString();
        EXPECT_EQ(msg(r).first, 0) << c.name;
        if (!c.msg.isEmpty()) {
            EXPECT_EQ(msg(r).second, c.msg) << c.name;
        }
    }
    // The balance of 500 covers 200 of a 210 order: that one is accepted.
    EXPECT_EQ(srv.count(u"OPOR"_s, u"TempID <> ''"_s), 0);
    EXPECT_EQ(msg(cart(submission({cartLine(4)}, {order(1)}, u"200"_s, u"代收"_s, u"顺程物流"_s, codDepot))).first, 1);
    EXPECT_EQ(srv.scalar(u"SELECT StmtType || Settlment || Logistics FROM OPOR WHERE DocEntry = ?"_s, {order(1)}).toString(),
              u"1代收顺程物流"_s);

    // Malformed requests are refused outright: a forged invoice kind, a negative deduction.
    QStringList forged = submission({cartLine(1)}, {QString(), order(2)});
    forged.replaceInStrings(u"BillType2="_s + kInvOrdinary, u"BillType2="_s + kInvVat);
    EXPECT_FALSE(ok(cart(forged)));
    EXPECT_FALSE(ok(cart(submission({cartLine(1)}, {QString(), order(2)}, u"-5"_s))));
}

TEST_P(PurchasingAreaTest, OwnDeliveryAreaOffersPosAndTheOwnDepotsOnly)
{
    // Marks the address's district as the company's own delivery area. With it, transport style 5
    // lists only the own depot, and own delivery is accepted with POS but refused with collection
    // on delivery.
    srv.exec(u"INSERT INTO SelfArea (RowID, CorpGUID, AreaID) VALUES ('5C0E0000-0000-4000-8000-000000000001', ?, ?)"_s,
             {kDemoCorp, district});
    const QString ownDepot = u"5C0D0000-0000-4000-8000-000000000006"_s;
    const QStringList d{u"District1="_s + province, u"District2="_s + city, u"District3="_s + district};
    const rpc::Record own = getData(u"GetCompanyDlvAddress"_s,
                                    QStringList{u"DataAction=10"_s, u"IsSprtDtrt=1"_s} + d
                                        + QStringList{u"Settlment="_s, u"TrStyle=5"_s, u"ResultDataset=1"_s});
    EXPECT_EQ(column(own, 0, u"DatarowID"), QStringList{ownDepot});
    EXPECT_EQ(msg(cart(submission({cartLine(4)}, {order(1)}, u"0"_s, u"POS刷卡"_s, u"青枫鹿直送"_s, ownDepot))).first, 1);
    EXPECT_EQ(msg(cart(submission({cartLine(1)}, {QString(), order(2)}, u"0"_s, u"代收"_s, u"青枫鹿直送"_s, ownDepot))).first,
              0);
}

TEST_P(PurchasingAreaTest, LogisticsOptionsFollowTheDistrictAndTheSettlement)
{
    const QStringList d{u"District1="_s + province, u"District2="_s + city, u"District3="_s + district};
    auto call = [&](const QStringList& head, const QStringList& tail) {
        return getData(u"GetCompanyDlvAddress"_s, head + d + tail);
    };
    // Outside any own area, DataAction 8 gives one row for this district. DataAction 9 lists three
    // carriers with no settlement and two once the collection settlement is named. DataAction 10
    // with transport style 1 lists two depots of that style.
    EXPECT_EQ(dataset(call({u"DataAction=8"_s}, {u"ResultDataset=1"_s}), 0).rows.size(), 1);
    EXPECT_EQ(column(call({u"DataAction=9"_s}, {u"Settlment="_s, u"ResultDataset=1"_s}), 0, u"TrName"),
              (QStringList{u"顺程物流"_s, u"华宇快运"_s, u"安达货运"_s}));
    EXPECT_EQ(column(call({u"DataAction=9"_s}, {u"Settlment=代收"_s, u"ResultDataset=1"_s}), 0, u"TrName"),
              (QStringList{u"顺程物流"_s, u"安达货运"_s}));
    EXPECT_EQ(column(call({u"DataAction=10"_s}, {u"Settlment="_s, u"TrStyle=1"_s, u"ResultDataset=1"_s}), 0, u"OtherName"),
              (QStringList{u"顺程物流天河营业部"_s, u"顺程物流白云营业部"_s}));
    // A district nobody serves, and an address without districts, offer nothing.
    EXPECT_TRUE(column(getData(u"GetCompanyDlvAddress"_s, {u"DataAction=9"_s, u"District1="_s, u"District2="_s,
                                                           u"District3="_s, u"Settlment="_s, u"ResultDataset=1"_s}),
                       0, u"TrName")
                    .isEmpty());
    EXPECT_EQ(dataset(getData(u"GetCompanyDlvAddress"_s,
                              {u"DataAction=8"_s, u"District1="_s, u"District2="_s, u"District3="_s, u"ResultDataset=1"_s}),
                      0)
                  .rows.size(),
              0);
}

TEST_P(PurchasingAreaTest, TheCartNeedsThePurchasingRight)
{
    // The clerk holds only the price-management right. Listing, expired-line deletion and checkout
    // are each refused with the rights message, the balance query fails too, and the 6 demo lines
    // stay.
    const auto clerk = srv.addAccount(testsupport::demo::kCorp, u"clerk"_s, u"Clerk-2026"_s, {rights::priceManage});
    const QString clerkKey = srv.login(clerk);
    ASSERT_FALSE(clerkKey.isEmpty());
    for (const QStringList& request :
         {QStringList{u"DataAction=2"_s, u"ResultDataset=1"_s, u"IsEftv=1"_s}, QStringList{u"DataAction=9"_s},
          submission({cartLine(4)}, {order(1)})}) {
        const rpc::Record r = cart(request, clerkKey);
        EXPECT_FALSE(ok(r));
        EXPECT_EQ(message(r), u"您没有此项操作的权限。"_s);
    }
    EXPECT_FALSE(ok(getData(u"GetPaymentOnline"_s, {u"DataAction=5"_s, u"ResultDataset=1"_s}, clerkKey)));
    EXPECT_EQ(srv.count(u"OSCL"_s, u"CorpGUID = ?"_s, {kDemoCorp}), 6);
}

// The TEST_P cases above run only once the suite is instantiated with Database values; this macro,
// by its name, does that for both databases, and SetUp reads the value through GetParam().
ORVANE_ON_BOTH_DATABASES(PurchasingAreaTest);

}  // namespace
