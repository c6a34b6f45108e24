// The company account on the server: the balances and the ledger tabs of the demo workshop, and withdrawals
// stored through the generic save and submitted: the balance and the ledger move once (also when the submit is
// resent or sent twice at once), a withdrawal past the balance is refused with the balance in the text and
// changes nothing, and nothing of another company can be read, submitted or changed.

#include "platform/core/Money.h"
#include "platform/core/RpcValue.h"
#include "tests/support/DemoAccounts.h"
#include "tests/support/ServerFixture.h"
#include "platform/core/Vocabulary.h"
#include "server/areas/DemoIds.h"

#include <QDate>

#include <gtest/gtest.h>

#include <thread>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;

namespace {

const QString& kDemoCorp = server::demo::kWorkshop;
const QString& kRecNew = domain::codes::recNew;
const QString& kApvPending = domain::codes::apvPending;

QString appId(int n)
{
    return u"7D000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

QString day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(u"yyyy-MM-dd"_s);
}

class CompanyAccountArea : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        srv.options().demo = true;
        srv.options().database = GetParam();
        ASSERT_TRUE(srv.start());
        key = srv.login({kDemoCorp, testsupport::demo::kCorp, {}, testsupport::demo::kAdmin,
                         testsupport::demo::kAdminPassword});
        ASSERT_FALSE(key.isEmpty());
        other = srv.addAccount(u"3100000009"_s, u"keepr"_s, u"Pw-9x"_s);
        otherKey = srv.login(other);
        ASSERT_FALSE(otherKey.isEmpty());
        adminGuid = srv.scalar(u"SELECT UserGUID FROM Users WHERE CorpGUID = ? AND UserAccount = 'keepr'"_s, {kDemoCorp})
                        .toString();
    }

    rpc::Record getData(const QString& business, const QStringList& lines, const QString& sessionKey = {},
                        const rpc::Value& id = rpc::Value())
    {
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, business},
                                       {u"Params"_s, QString(lines.join(u"\r\n"_s) + u"\r\n"_s)},
                                       {u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey}},
                                      id);
        EXPECT_FALSE(r.isError()) << (r.error ? r.error->text.toStdString() : std::string());
        return r.result.record();
    }
    rpc::Record refund(const QStringList& lines, const QString& sessionKey = {}, const rpc::Value& id = rpc::Value())
    {
        return getData(u"GetRefundManage"_s, lines, sessionKey, id);
    }
    rpc::Record submit(const QString& bill, const QString& sessionKey = {}, const rpc::Value& id = rpc::Value())
    {
        return refund({u"DataAction=3"_s, u"ResultDataset=0"_s, u"BillID="_s + bill}, sessionKey, id);
    }

    // The dialog's change log of a new application (with the fields the client sets about itself, forged here).
    rpc::Record store(const QString& id, const QString& amount, const QString& sessionKey = {},
                      const QString& corp = kDemoCorp)
    {
        rpc::Table t;
        const QStringList text{u"DocEntry"_s, u"Status"_s, u"CorpID"_s, u"Approvel"_s, u"CreMan"_s, u"AcctBank"_s,
                               u"AcctSub"_s,  u"AcctNum"_s, u"AcctName"_s, u"Remark"_s};
        for (const QString& c : text)
            t.fields.append({c, FieldType::String, 100});
        t.fields.append({u"ApplyMoney"_s, FieldType::Currency, 0});
        t.fields.append({u"PayKind"_s, FieldType::Integer, 0});
        t.rows.append({rpc::Value(id), rpc::Value(domain::codes::recLive), rpc::Value(corp),
                       rpc::Value(u"00000000-0000-4000-8000-0000000000AA"_s),
                       rpc::Value(u"FFFFFFFF-0000-4000-8000-000000000001"_s), rpc::Value(u"中国工商银行"_s),
                       rpc::Value(u"广州天河支行"_s), rpc::Value(u"6222020200112345678"_s), rpc::Value(u"明德汽修"_s),
                       rpc::Value(u"月底结余"_s), rpc::Value(*Money::parse(amount)), rpc::Value(qint64(2))});
        rpc::Record p;
        p.set(u"TableName0"_s, u"BCPL14"_s);
        p.set(u"KeyField0"_s, u"DocEntry"_s);
        p.set(u"Delta0"_s, rpc::deltaToValue(rpc::Delta{{rpc::Delta::Insert}, t}));
        p.set(u"UpdateCount"_s, qint64(1));
        p.set(u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey);
        const rpc::Reply r = srv.call(u"/$Business"_s, u"UpdateData"_s, p);
        EXPECT_FALSE(r.isError());
        return r.result.record();
    }

    static bool ok(const rpc::Record& r) { return r.value(u"Result"_s).boolean(); }
    static QString message(const rpc::Record& r) { return r.value(u"Message"_s).text(); }
    static rpc::Table dataset(const rpc::Record& r, int n)
    {
        return r.value(QString(u"Dataset" + QString::number(n))).table();
    }
    static QStringList column(const rpc::Record& r, int n, QStringView name)
    {
        const rpc::Table t = dataset(r, n);
        const qsizetype c = t.fieldIndex(name);
        QStringList out;
        for (const auto& row : t.rows)
            out << (c < 0 ? u"<missing>"_s : row[c].isCurrency() ? row[c].currency().toString() : row[c].toText());
        return out;
    }

    Money balance()
    {
        return Money::fromUnits(srv.scalar(u"SELECT BlcMny FROM OCBL WHERE CorpGUID = ?"_s, {kDemoCorp}).toLongLong());
    }
    int ledgerRows(const QString& id) { return srv.count(u"BCPL12"_s, u"LnkDocID = ?"_s, {id}); }
    int state(const QString& id)
    {
        return srv.scalar(u"SELECT State FROM BCPL14 WHERE DocEntry = ?"_s, {id}).toInt();
    }

    ServerFixture srv;
    QString key;
    ServerFixture::Account other;
    QString otherKey;
    QString adminGuid;
};

TEST_P(CompanyAccountArea, BalancesAreTheBalanceNoDepositAndTheShippedOrdersPayments)
{
    const rpc::Record r = getData(u"GetAcountForCust"_s, {u"DataAction=1"_s, u"ResultDataset=1"_s, u"DocKind=1"_s});
    ASSERT_TRUE(ok(r)) << message(r).toStdString();
    EXPECT_EQ(column(r, 0, u"BlcMny"), QStringList{balance().toString()});
    EXPECT_EQ(column(r, 1, u"TmpBL"), QStringList{u"0"_s});
    // The demo's shipped orders: order 10 paid its deposit of 300, orders 11, 19 and 24 are paid in full (19 but
    // for its voided line); order 16 was voided.
    const auto amount = [&](int order) {
        return Money::fromUnits(srv.scalar(u"SELECT OrderAmount FROM OPOR WHERE DocEntry = ?"_s,
                                           {u"D0C70000-0000-4000-8000-%1"_s.arg(order, 12, 10, QChar(u'0'))})
                                    .toLongLong());
    };
    ASSERT_GT(amount(10), Money::fromInteger(300));
    const Money shipped = Money::fromInteger(300) + amount(11) + amount(19) + amount(24);
    EXPECT_EQ(column(r, 2, u"TmpBL"), QStringList{shipped.toString()});

    // Another company sees its own (empty) account.
    const rpc::Record mine = getData(u"GetAcountForCust"_s, {u"DataAction=1"_s, u"ResultDataset=1"_s, u"DocKind=1"_s},
                                     otherKey);
    EXPECT_EQ(column(mine, 0, u"BlcMny"), QStringList{u"0"_s});
}

TEST_P(CompanyAccountArea, LedgerTabsReadTheirRowsOfTheRangeWithTheEndDayIncluded)
{
    const auto tab = [&](int kind, const QString& from, const QString& to, const QString& k = {}) {
        return getData(u"GetAcountForCust"_s,
                       {u"DataAction=2"_s, u"ResultDataset=1"_s, u"DocKind=%1"_s.arg(kind), u"FromDate="_s + from,
                        u"ToDate="_s + to},
                       k);
    };
    // The demo withdrawals submitted in the last week (all but the rejected one) are in the account ledger.
    const rpc::Record ledger = tab(1, day(-7), day(1));
    ASSERT_TRUE(ok(ledger));
    EXPECT_EQ(column(ledger, 0, u"EventKind").count(u"提现"_s), 5);
    EXPECT_TRUE(column(ledger, 0, u"IsClose").contains(u"False"_s));
    EXPECT_TRUE(column(ledger, 0, u"LnkDocKd").contains(u"BCPL8"_s));
    // Today's application (TX000001, made today) falls out when the range ends yesterday.
    EXPECT_EQ(column(tab(1, day(-7), day(0)), 0, u"EventBak").count(u"提现申请 TX000001"_s), 0);

    // Paid withdrawals: the approved amount paid on its day, entered by hand.
    const rpc::Record paid = tab(3, day(-30), day(1));
    ASSERT_TRUE(ok(paid));
    QStringList amounts = column(paid, 0, u"FactPay");
    amounts.sort();
    EXPECT_EQ(amounts, (QStringList{u"150"_s, u"80.25"_s}));
    EXPECT_EQ(column(paid, 0, u"Kind"), (QStringList{u"2"_s, u"2"_s}));
    EXPECT_EQ(column(paid, 0, u"Source"), (QStringList{u"1"_s, u"1"_s}));

    // Confirmed online payments and recharges of their day; failed ones are left out.
    const QString order = srv.scalar(u"SELECT DocEntry FROM OPOR WHERE CorpGUID = ? ORDER BY DocNum"_s, {kDemoCorp})
                              .toString();
    const QString orderNum = srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {order}).toString();
    srv.exec(u"INSERT INTO OPAY (DatarowID, CorpGUID, PurchaseID, OrderAmount, Kind, SubKind, PayStat, CreMan, "
             u"PayAmount, DealTime, Credate) VALUES "
             u"(?, ?, '', 500000, 1, 1, 0, ?, 500000, '2020-01-01T10:00:00.000', '2020-01-01T09:59:00.000'), "
             u"(?, ?, '', 900000, 1, 1, 1, ?, 0, '2020-01-01T11:00:00.000', '2020-01-01T10:59:00.000'), "
             u"(?, ?, ?, 1234500, 0, 0, 0, ?, 1234500, '2020-01-01T12:00:00.000', '2020-01-01T11:59:00.000')"_s,
             {appId(80), kDemoCorp, adminGuid, appId(81), kDemoCorp, adminGuid, appId(82), kDemoCorp, order, adminGuid});
    const rpc::Record payments = tab(2, u"2020-01-01"_s, u"2020-01-02"_s);
    ASSERT_TRUE(ok(payments));
    EXPECT_EQ(column(payments, 0, u"Kind"), (QStringList{u"1"_s, u"0"_s}));
    EXPECT_EQ(column(payments, 0, u"FactPay"), (QStringList{u"50"_s, u"123.45"_s}));
    EXPECT_EQ(column(payments, 0, u"Remark"), (QStringList{u"在线充值"_s, u"采购单 "_s + orderNum}));
    EXPECT_EQ(column(payments, 0, u"Source"), (QStringList{u"0"_s, u"0"_s}));
    EXPECT_EQ(column(payments, 0, u"CreManName").size(), 2);
    EXPECT_TRUE(column(tab(2, u"2020-01-01"_s, u"2020-01-02"_s, otherKey), 0, u"Kind").isEmpty());

    // Monthly closings: the three months before this one.
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const rpc::Record closings = tab(4, first.addMonths(-3).toString(u"yyyy-MM-dd"_s), first.toString(u"yyyy-MM-dd"_s));
    EXPECT_EQ(column(closings, 0, u"BLMonth").size(), 3);

    // Another company reads none of it.
    EXPECT_TRUE(column(tab(1, day(-30), day(1), otherKey), 0, u"EventKind").isEmpty());
    EXPECT_TRUE(column(tab(3, day(-30), day(1), otherKey), 0, u"Kind").isEmpty());

    // Bad kinds and dates are refused.
    for (const auto& [kind, from] : {std::pair{5, day(-7)}, std::pair{0, day(-7)}, std::pair{1, u"2026/12/01"_s}}) {
        const rpc::Record bad = tab(kind, from, day(1));
        EXPECT_FALSE(ok(bad));
        EXPECT_EQ(message(bad), u"传入参数不正确。"_s);
    }
}

TEST_P(CompanyAccountArea, ListShowsOneStateWithUserNamesAndTheEndDayIncluded)
{
    const auto list = [&](int kind, const QString& from, const QString& to) {
        return refund({u"DataAction=4"_s, u"ResultDataset=1"_s, u"DocKind=%1"_s.arg(kind), u"BeginDate="_s + from,
                       u"EndDate="_s + to});
    };
    const rpc::Record awaiting = list(0, day(-7), day(1));
    ASSERT_TRUE(ok(awaiting));
    EXPECT_EQ(column(awaiting, 0, u"DocNum"), (QStringList{u"TX000001"_s, u"TX000002"_s}));
    EXPECT_EQ(column(awaiting, 0, u"CreMan"), (QStringList{adminGuid, adminGuid}));
    EXPECT_TRUE(column(awaiting, 1, u"DocEntry").contains(adminGuid));
    EXPECT_TRUE(column(awaiting, 1, u"ShowName").contains(u"平台财务部"_s));
    // The end is exclusive: today's application needs the day after today.
    EXPECT_EQ(column(list(0, day(-7), day(0)), 0, u"DocNum"), QStringList{u"TX000002"_s});
    EXPECT_EQ(column(list(1, day(-7), day(1)), 0, u"AprRemark"), QStringList{u"已审核，三个工作日内付款"_s});
    EXPECT_EQ(column(list(3, day(-7), day(1)), 0, u"ApplyMoney"), QStringList{u"5000"_s});
    EXPECT_FALSE(ok(list(4, day(-7), day(1))));
    EXPECT_TRUE(column(refund({u"DataAction=4"_s, u"ResultDataset=1"_s, u"DocKind=0"_s, u"BeginDate="_s + day(-7),
                               u"EndDate="_s + day(1)},
                              otherKey),
                       0, u"DocNum")
                    .isEmpty());
}

TEST_P(CompanyAccountArea, SubmitMovesTheBalanceOnceAndStampsWhatTheServerDecides)
{
    const Money before = balance();
    ASSERT_TRUE(ok(store(appId(1), u"120.5"_s)));
    // Status, approval and applicant are the server's, whatever the log said.
    EXPECT_EQ(srv.scalar(u"SELECT Status FROM BCPL14 WHERE DocEntry = ?"_s, {appId(1)}).toString(), kRecNew);
    EXPECT_EQ(srv.scalar(u"SELECT Approvel FROM BCPL14 WHERE DocEntry = ?"_s, {appId(1)}).toString(), kApvPending);
    EXPECT_EQ(srv.scalar(u"SELECT CreMan FROM BCPL14 WHERE DocEntry = ?"_s, {appId(1)}).toString(), adminGuid);
    EXPECT_EQ(state(appId(1)), -1);
    EXPECT_EQ(balance(), before);  // storing moves nothing

    const rpc::Value requestId(u"submit-once-1"_s);
    ASSERT_TRUE(ok(submit(appId(1), {}, requestId)));
    EXPECT_EQ(balance(), before - *Money::parse(u"120.5"));
    EXPECT_EQ(ledgerRows(appId(1)), 1);
    EXPECT_EQ(srv.scalar(u"SELECT Debits FROM BCPL12 WHERE LnkDocID = ?"_s, {appId(1)}).toLongLong(), 1205000);
    EXPECT_EQ(state(appId(1)), 0);
    EXPECT_TRUE(srv.scalar(u"SELECT DocNum FROM BCPL14 WHERE DocEntry = ?"_s, {appId(1)}).toString().startsWith(u"TX"));

    // The same request resent, and a new request for the same application: applied once.
    EXPECT_TRUE(ok(submit(appId(1), {}, requestId)));
    EXPECT_TRUE(ok(submit(appId(1))));
    EXPECT_EQ(balance(), before - *Money::parse(u"120.5"));
    EXPECT_EQ(ledgerRows(appId(1)), 1);

    // A submitted application is not changed or deleted any more.
    rpc::Table t;
    t.fields = {{u"DocEntry"_s, FieldType::String, 36}, {u"ApplyMoney"_s, FieldType::Currency, 0}};
    t.rows = {{rpc::Value(appId(1)), rpc::Value(*Money::parse(u"120.5"))},
              {rpc::Value(appId(1)), rpc::Value(*Money::parse(u"1"))}};
    rpc::Record p;
    p.set(u"TableName0"_s, u"BCPL14"_s);
    p.set(u"KeyField0"_s, u"DocEntry"_s);
    p.set(u"Delta0"_s, rpc::deltaToValue(rpc::Delta{{rpc::Delta::Update}, t}));
    p.set(u"UpdateCount"_s, qint64(1));
    p.set(u"SessionKey"_s, key);
    const rpc::Record changed = srv.call(u"/$Business"_s, u"UpdateData"_s, p).result.record();
    EXPECT_FALSE(ok(changed));
    EXPECT_EQ(srv.scalar(u"SELECT ApplyMoney FROM BCPL14 WHERE DocEntry = ?"_s, {appId(1)}).toLongLong(), 1205000);
}

TEST_P(CompanyAccountArea, WithdrawalPastTheBalanceIsRefusedAndChangesNothing)
{
    const Money before = balance();
    const Money tooMuch = before + *Money::parse(u"0.01");
    ASSERT_TRUE(ok(store(appId(2), tooMuch.toString())));
    const rpc::Record r = submit(appId(2));
    EXPECT_FALSE(ok(r));
    EXPECT_EQ(message(r), u"您申请的提现金额不能大于可用余额【"_s + before.toString() + u"】"_s);
    EXPECT_EQ(balance(), before);
    EXPECT_EQ(ledgerRows(appId(2)), 0);
    EXPECT_EQ(state(appId(2)), -1);
    EXPECT_TRUE(srv.scalar(u"SELECT DocNum FROM BCPL14 WHERE DocEntry = ?"_s, {appId(2)}).toString().isEmpty());

    // The whole balance is allowed.
    ASSERT_TRUE(ok(store(appId(3), before.toString())));
    EXPECT_TRUE(ok(submit(appId(3))));
    EXPECT_EQ(balance(), Money());
}

TEST_P(CompanyAccountArea, TwoSubmitsAtOnceCannotSpendTheSameMoney)
{
    const Money before = balance();
    // Two applications of more than half the balance each: one of them fits.
    const Money part = Money::fromUnits(before.units() / 2 + 10000);
    ASSERT_TRUE(ok(store(appId(4), part.toString())));
    ASSERT_TRUE(ok(store(appId(5), part.toString())));
    rpc::Record a, b;
    std::thread one([&] { a = submit(appId(4)); });
    std::thread two([&] { b = submit(appId(5)); });
    one.join();
    two.join();
    EXPECT_NE(ok(a), ok(b)) << message(a).toStdString() << " / " << message(b).toStdString();
    EXPECT_EQ(balance(), before - part);
    EXPECT_EQ(ledgerRows(appId(4)) + ledgerRows(appId(5)), 1);
}

TEST_P(CompanyAccountArea, AnotherCompanyCanNeitherSubmitNorStoreForTheCompany)
{
    ASSERT_TRUE(ok(store(appId(6), u"10"_s)));
    const rpc::Record foreign = submit(appId(6), otherKey);
    EXPECT_FALSE(ok(foreign));
    EXPECT_EQ(message(foreign), u"提现申请不存在，请刷新后重试。"_s);
    EXPECT_EQ(state(appId(6)), -1);
    // A log naming the demo company from the other company's session is refused.
    EXPECT_FALSE(ok(store(appId(7), u"10"_s, otherKey)));
    EXPECT_EQ(srv.count(u"BCPL14"_s, u"DocEntry = ?"_s, {appId(7)}), 0);
    // A bill id that is not an id is refused before it is looked up.
    EXPECT_EQ(message(submit(u"' OR 1=1 --"_s)), u"传入参数不正确。"_s);
}

// An application submitted, rejected and then deleted by an operator, and stored again under the same id: its id
// has moved money once, so it is never submitted again, and the submit says so instead of answering a success
// that changed nothing.
TEST_P(CompanyAccountArea, AnApplicationStoredAgainUnderAnIdThatMovedMoneyIsNotTakenForSubmitted)
{
    ASSERT_TRUE(ok(store(appId(10), u"10"_s)));
    ASSERT_TRUE(ok(submit(appId(10))));
    const Money after = balance();
    srv.exec(u"UPDATE BCPL14 SET State = 3 WHERE DocEntry = ?"_s, {appId(10)});
    srv.exec(u"DELETE FROM BCPL14 WHERE DocEntry = ?"_s, {appId(10)});

    ASSERT_TRUE(ok(store(appId(10), u"10"_s)));
    for (int i = 0; i < 2; ++i) {
        const rpc::Record again = submit(appId(10));
        EXPECT_FALSE(ok(again));
        EXPECT_EQ(message(again), u"此提现申请已经提交过，不能再次提交，请重新填写提现申请。"_s);
        EXPECT_EQ(state(appId(10)), -1);
        EXPECT_EQ(balance(), after);
        EXPECT_EQ(ledgerRows(appId(10)), 1);
    }
}

// An application stored under an id of another company's application is refused as any id the caller cannot use
// is: the answer does not tell that the id is taken elsewhere.
TEST_P(CompanyAccountArea, AnotherCompanysApplicationIdIsAnsweredAsAnIdTheCallerCannotUse)
{
    ASSERT_TRUE(ok(store(appId(11), u"10"_s)));
    const rpc::Record theirs = store(appId(11), u"10"_s, otherKey, other.corpGuid);
    EXPECT_FALSE(ok(theirs));
    EXPECT_EQ(message(theirs), u"记录不存在或不属于当前企业："_s + appId(11));
    EXPECT_EQ(srv.scalar(u"SELECT CorpID FROM BCPL14 WHERE DocEntry = ?"_s, {appId(11)}).toString(), kDemoCorp);
    // Its own id stored twice is named as existing.
    ASSERT_TRUE(ok(store(appId(12), u"10"_s, otherKey, other.corpGuid)));
    const rpc::Record twice = store(appId(12), u"10"_s, otherKey, other.corpGuid);
    EXPECT_FALSE(ok(twice));
    EXPECT_EQ(message(twice), u"记录已存在："_s + appId(12));
}

TEST_P(CompanyAccountArea, BankAccountsAndTemplateAreTheCompanys)
{
    srv.exec(u"INSERT INTO BCPL2 (DatarowID, DocEntry, CorpID, AcctBank, AcctSub, AcctNum, AcctName, Credate) VALUES "
             u"(?, ?, ?, '招商银行', '体育东路支行', '755912345610801', '明德汽修', '2026-01-01T09:00:00.000'), "
             u"(?, ?, ?, '中国工商银行', '天河支行', '6222020200112345678', '明德汽修', '2026-02-01T09:00:00.000')"_s,
             {appId(90), kDemoCorp, kDemoCorp, appId(91), kDemoCorp, kDemoCorp});
    const rpc::Record banks = refund({u"DataAction=2"_s, u"ResultDataset=1"_s});
    ASSERT_TRUE(ok(banks));
    EXPECT_EQ(column(banks, 0, u"AcctBank"), (QStringList{u"招商银行"_s, u"中国工商银行"_s}));
    EXPECT_TRUE(column(refund({u"DataAction=2"_s, u"ResultDataset=1"_s}, otherKey), 0, u"AcctBank").isEmpty());
    const rpc::Record tmpl = refund({u"DataAction=1"_s, u"ResultDataset=1"_s});
    ASSERT_TRUE(ok(tmpl));
    QStringList names;
    for (const rpc::Field& f : dataset(tmpl, 0).fields)
        names << f.name;
    EXPECT_EQ(names, (QStringList{u"DocEntry"_s, u"Status"_s, u"CorpID"_s, u"Approvel"_s, u"CreMan"_s, u"ApplyMoney"_s,
                                  u"AcctBank"_s, u"AcctSub"_s, u"AcctNum"_s, u"AcctName"_s, u"PayKind"_s, u"Remark"_s}));
    EXPECT_TRUE(dataset(tmpl, 0).rows.isEmpty());
}

// The demo workshop's books agree with themselves and with its documents: every ledger row is the balance before it
// plus its movement, the last is the balance the company has (500), the closings sum the rows of their months and
// follow each other, and the recharge that went through, the orders' balance deductions and payments, the submitted
// withdrawals and the return refunded to the balance each have their row.
TEST_P(CompanyAccountArea, TheDemoBooksTie)
{
    struct Row {
        QString at, kind, link;
        Money credit, debit, balance;
        int closed;
    };
    QList<Row> rows;
    QSqlQuery q = srv.db().exec(u"SELECT EventDate, EventKind, LnkDocID, Credits, Debits, balance, IsClose FROM BCPL12 "
                                u"WHERE CorpGUID = '"_s + server::demo::kWorkshop
                                + u"' ORDER BY EventDate, CreDate, DocEntry"_s);
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     Money::fromUnits(q.value(3).toLongLong()), Money::fromUnits(q.value(4).toLongLong()),
                     Money::fromUnits(q.value(5).toLongLong()), q.value(6).toInt()});
    q.finish();
    ASSERT_GT(rows.size(), 1);
    EXPECT_EQ(rows.first().kind, QString()) << "the books open with the opening balance";
    const QString thisMonth = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1)
                                  .toString(u"yyyy-MM-dd"_s);
    Money running;
    for (const Row& r : rows) {
        running += r.credit - r.debit;
        EXPECT_EQ(r.balance.toString(), running.toString()) << r.at.toStdString() << ' ' << r.kind.toStdString();
        EXPECT_GE(running, Money()) << r.at.toStdString();
        EXPECT_EQ(r.closed, r.at < thisMonth ? 1 : 0) << r.at.toStdString();
    }
    EXPECT_EQ(running.toString(), u"500"_s);
    EXPECT_EQ(balance().toString(), u"500"_s);

    // Each document that moved the balance has its row with its amount.
    const auto movedBy = [&](const QString& kind, const QString& link) {
        Money sum;
        for (const Row& r : rows)
            if (r.kind == kind && r.link == link)
                sum += r.credit - r.debit;
        return sum.toString();
    };
    const QString recharge = u"9A7E0000-0000-4000-8000-000000000001"_s;
    ASSERT_EQ(srv.scalar(u"SELECT PayStat FROM OPAY WHERE DatarowID = ?"_s, {recharge}).toInt(), 0);
    EXPECT_EQ(movedBy(u"在线充值"_s, recharge), u"500"_s);
    int deductions = 0, balancePayments = 0;
    q = srv.db().exec(u"SELECT DocEntry, DdtnPay, PayStats, OrderAmount, (SELECT COALESCE(SUM(PayAmount), 0) FROM OPAY p "
                      u"WHERE p.PurchaseID = o.DocEntry AND p.PayStat = 0) FROM OPOR o "
                      u"WHERE CorpGUID = '"_s + server::demo::kWorkshop + u"'"_s);
    while (q.next()) {
        const Money deduction = Money::fromUnits(q.value(1).toLongLong());
        // What of a paid order the payment platform did not receive was paid from the balance.
        const Money fromBalance = Money::fromUnits(q.value(3).toLongLong() - q.value(4).toLongLong()) - deduction;
        EXPECT_EQ(movedBy(u"余额抵扣"_s, q.value(0).toString()), (Money() - deduction).toString());
        deductions += deduction > Money() ? 1 : 0;
        if (q.value(2).toInt() == 1 && fromBalance > Money()) {
            EXPECT_EQ(movedBy(u"余额支付"_s, q.value(0).toString()), (Money() - fromBalance).toString());
            ++balancePayments;
        }
    }
    q.finish();
    EXPECT_EQ(deductions, 3);
    EXPECT_EQ(balancePayments, 1);
    const auto withdrawal = [&](int n) {
        return srv.scalar(u"SELECT DocEntry FROM BCPL14 WHERE DocNum = ?"_s, {u"TX%1"_s.arg(n, 6, 10, QChar(u'0'))})
            .toString();
    };
    const QStringList withdrawn = {u"-120"_s, u"-35.5"_s, u"-200"_s, u"-150"_s, u"-80.25"_s};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(movedBy(u"提现"_s, withdrawal(n)), withdrawn[n - 1]) << n;
    EXPECT_EQ(movedBy(u"提现"_s, withdrawal(6)), u"0"_s) << "the rejected application never left the balance";
    const QString refunded = srv.scalar(u"SELECT DatarowID FROM ORTR WHERE Finished = 1 AND RtnResult = 0"_s).toString();
    EXPECT_EQ(movedBy(u"退货退款"_s, refunded), u"1280"_s);

    // The closings of the three months before this one, read as the hidden closings tab reads them.
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    const rpc::Record closings = getData(u"GetAcountForCust"_s,
                                         {u"DataAction=2"_s, u"ResultDataset=1"_s, u"DocKind=4"_s,
                                          u"FromDate="_s + first.addMonths(-3).toString(u"yyyy-MM-dd"_s),
                                          u"ToDate="_s + first.toString(u"yyyy-MM-dd"_s)});
    ASSERT_TRUE(ok(closings));
    const QStringList begins = column(closings, 0, u"BeginBlnc"), credits = column(closings, 0, u"CreditAmt"),
                      debits = column(closings, 0, u"DebitAmt"), ends = column(closings, 0, u"EndBlnc");
    ASSERT_EQ(ends.size(), 3);
    for (int m = 0; m < 3; ++m) {
        const QString from = first.addMonths(m - 3).toString(u"yyyy-MM-dd"_s);
        const QString to = first.addMonths(m - 2).toString(u"yyyy-MM-dd"_s);
        Money before, credit, debit;
        for (const Row& r : rows) {
            if (r.at < from)
                before = r.balance;
            else if (r.at < to) {
                credit += r.credit;
                debit += r.debit;
            }
        }
        EXPECT_EQ(begins[m], before.toString()) << from.toStdString();
        EXPECT_EQ(credits[m], credit.toString()) << from.toStdString();
        EXPECT_EQ(debits[m], debit.toString()) << from.toStdString();
        EXPECT_EQ(ends[m], (before + credit - debit).toString()) << from.toStdString();
        if (m > 0) {
            EXPECT_EQ(begins[m], ends[m - 1]);
        }
    }
}

ORVANE_ON_BOTH_DATABASES(CompanyAccountArea);

}  // namespace
