// The server's side of a line's remark log and of the configuration confirmation: what the log answers and
// stores, who may add to it, the configuration an enquiry line shows, and the confirmation's steps with the rule
// that a line is confirmed only once every element has a stored answer.

#include "platform/core/Money.h"
#include "platform/core/ParamText.h"
#include "platform/core/RightIds.h"
#include "server/Store.h"
#include "server/areas/EnquiryArea.h"
#include "server/areas/PurchaseOrdersArea.h"
#include "tests/support/ServerFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ServerFixture;
namespace codes = server::enquiry::codes;

namespace {

// Four enquiries that differ in one way each: ours live, ours as a draft, ours voided, and a live
// one of the other company. The line ids below match them by their last digit.
const QString kPending = u"E2C00000-0000-4000-8000-000000000001"_s;
const QString kDraft = u"E2C00000-0000-4000-8000-000000000002"_s;
const QString kVoided = u"E2C00000-0000-4000-8000-000000000003"_s;
const QString kTheirs = u"E2C00000-0000-4000-8000-000000000004"_s;
const QString kPendingLine = u"E2C10000-0000-4000-8000-000000000001"_s;
const QString kDraftLine = u"E2C10000-0000-4000-8000-000000000002"_s;
const QString kVoidedLine = u"E2C10000-0000-4000-8000-000000000003"_s;
const QString kTheirLine = u"E2C10000-0000-4000-8000-000000000004"_s;
// One purchase order with one line for each company. SetUp writes both lines through order().
const QString kOrder = u"E2C20000-0000-4000-8000-000000000001"_s;
const QString kOrderLine = u"E2C30000-0000-4000-8000-000000000001"_s;
const QString kTheirOrder = u"E2C20000-0000-4000-8000-000000000002"_s;
const QString kTheirOrderLine = u"E2C30000-0000-4000-8000-000000000002"_s;
// The demo catalogue's front pads: "品牌" (single, required), "包装" (single), "随附配件" (multiple).
const QString kFrontPads = u"9A4F0C2D-6B1E-4F70-8D3A-000000000002"_s;
const QString kBrandItem = u"9A4F0C2D-6B1E-4F70-8D3B-000000000001"_s;
const QString kExtrasItem = u"9A4F0C2D-6B1E-4F70-8D3B-000000000003"_s;
const QString kBosch = u"9A4F0C2D-6B1E-4F70-8D3C-000000000002"_s;
// Ids the demo catalogue does not hold. They stand for an item and a value that must still be
// shown from what the line stored.
const QString kGoneItem = u"E2C40000-0000-4000-8000-000000000009"_s;
const QString kGoneValue = u"E2C50000-0000-4000-8000-000000000009"_s;

// Ids for the OIPD3 rows that chosen() writes. n is zero-padded to 12 digits, so configRow(1) ends
// in 000000000001. The confirmation steps address these rows by DatarowID, so n must differ per
// call within a test.
QString configRow(int n)
{
    return u"E2C60000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// Finds the column by name and returns the cell as text. A missing field or row gives "<missing>",
// so a wrong field name fails the comparison instead of indexing out of range.
QString cell(const rpc::Table& t, int row, const QString& field)
{
    const qsizetype i = t.fieldIndex(field);
    if (i < 0 || row >= t.rows.size())
        return u"<missing>"_s;
    return t.rows[row][i].toText();
}

// Reads the reply's "Dataset<n>" entry. When the entry is absent or is not a table it returns an
// empty table, so row-count checks fail cleanly.
rpc::Table dataset(const rpc::Record& r, int n)
{
    const rpc::Value* v = r.find(QString(u"Dataset"_s + QString::number(n)));
    return v && v->isTable() ? v->table() : rpc::Table{};
}

// Parameterised by database, so each test here runs against each database the suite is
// instantiated with.
class EnquiryLineDialogsServer : public ::testing::TestWithParam<testsupport::Database> {
protected:
    void SetUp() override
    {
        // The options are set before start(), which reads them. demo loads the catalogue behind
        // kFrontPads and the two demo log remarks that a later count relies on.
        srv.options().database = GetParam();
        srv.options().demo = true;
        ASSERT_TRUE(srv.start());
        // Same company code: me may read and add enquiry prices, buyer only purchases, noRight
        // only vehicles. stranger sits in a second company and holds both the enquiry-price and
        // purchase rights.
        me = srv.addAccount(u"3200000001"_s, u"wangwu"_s, u"Wangwu-2026"_s, {rights::enquiryPrices});
        buyer = srv.addAccount(u"3200000001"_s, u"caigou"_s, u"Caigou-2026"_s, {rights::purchase});
        noRight = srv.addAccount(u"3200000001"_s, u"sunba"_s, u"Sunba-2026"_s, {rights::vehicles});
        stranger = srv.addAccount(u"3200000002"_s, u"zhoujiu"_s, u"Zhoujiu-2026"_s,
                                  {rights::enquiryPrices, rights::purchase});
        // The default session: call() falls back to it whenever no session key is passed.
        key = srv.login(me);
        ASSERT_FALSE(key.isEmpty());
        // The rows are written straight to the tables, so each status is exactly the one a test
        // needs.
        enquiry(kPending, me.corpGuid, u"XJ0001"_s, codes::recLive);
        enquiry(kDraft, me.corpGuid, u"XJ0002"_s, codes::recDraft);
        enquiry(kVoided, me.corpGuid, u"XJ0003"_s, codes::recVoided);
        enquiry(kTheirs, stranger.corpGuid, u"XJ0004"_s, codes::recLive);
        // Only this line carries a description. It becomes the first entry of its log.
        line(kPendingLine, me.corpGuid, kPending, codes::pstPending, u"左前轮，原厂规格"_s);
        line(kDraftLine, me.corpGuid, kDraft, codes::pstNotSubmitted);
        line(kVoidedLine, me.corpGuid, kVoided, codes::pstPending);
        line(kTheirLine, stranger.corpGuid, kTheirs, codes::pstPending);
        order(kOrder, kOrderLine, me.corpGuid, u"CG0001"_s);
        order(kTheirOrder, kTheirOrderLine, stranger.corpGuid, u"CG0002"_s);
    }

    // The enquiry's record status varies, while InqStats is always pending. Lever, MaxSrlNo and
    // CarType are fixed.
    void enquiry(const QString& id, const QString& corp, const QString& docNum, const QString& status)
    {
        srv.exec(u"INSERT INTO OIDD (DocEntry, CorpGUID, DocNum, Status, InqStats, Lever, MaxSrlNo, CarType) "
                 u"VALUES (?, ?, ?, ?, ?, 2, 1, 0)"_s,
                 {id, corp, docNum, status, codes::pstPending});
    }
    // Every line is a front-pads part created by me with a fixed Credate. CfgCnfrm 0 means every
    // line starts unconfirmed.
    void line(const QString& id, const QString& corp, const QString& enquiryId, const QString& inqStats,
              const QString& remark = {})
    {
        srv.exec(u"INSERT INTO OIPD (DocEntry, CorpGUID, InquiryID, KQPartID, Lever, SerialNo, Num, Status, InqStats, "
                 u"Remark, CreMan, Credate, CfgCnfrm) VALUES (?, ?, ?, ?, 2, 1, 1, ?, ?, ?, ?, ?, 0)"_s,
                 {id, corp, enquiryId, kFrontPads, codes::recLive, inqStats, remark, me.userGuid,
                  u"2026-12-01T09:00:00.000"_s});
    }
    // Writes the order header as pending and created by buyer, with one order line. The line's
    // PchStats is left unset here; the purchase-log test writes it itself.
    void order(const QString& id, const QString& lineId, const QString& corp, const QString& docNum)
    {
        srv.exec(u"INSERT INTO OPOR (DocEntry, CorpGUID, DocNum, PchStats, CreMan, Credate) VALUES (?, ?, ?, ?, ?, ?)"_s,
                 {id, corp, docNum, codes::pstPending, buyer.userGuid, u"2026-12-02T09:00:00.000"_s});
        srv.exec(u"INSERT INTO POR1 (DatarowID, CorpGUID, DocEntry, SerialNo, PartName, Num, Remark, Credate) "
                 u"VALUES (?, ?, ?, 1, '前刹车片', 1, '', ?)"_s,
                 {lineId, corp, id, u"2026-12-02T09:00:00.000"_s});
    }
    // Stores one chosen configuration value of a line. It is always written under our company and
    // kPending, whatever lineId is.
    void chosen(int n, const QString& lineId, const QString& item, const QString& value, int order,
                const QString& name, const QString& text)
    {
        srv.exec(u"INSERT INTO OIPD3 (DatarowID, CorpGUID, DocEntry, InquiryID, ConfigID, CfgValueID, ShowOrder, Name, "
                 u"CfgValue) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {configRow(n), me.corpGuid, lineId, kPending, item, value, order, name, text});
    }

    // Turns the pairs into Params text in the given order and calls GetData. A transport error
    // only records a failure and the record is still returned, so business refusals arrive as
    // Result false with a Message.
    rpc::Record call(const QString& business, const QList<std::pair<QString, QString>>& values,
                     const QString& sessionKey = {})
    {
        ParamText p;
        for (const auto& [k, v] : values)
            p.add(k, v);
        const rpc::Reply r = srv.call(u"/$Business"_s, u"GetData"_s,
                                      {{u"BusinessName"_s, business},
                                       {u"Params"_s, p.text()},
                                       {u"SessionKey"_s, sessionKey.isEmpty() ? key : sessionKey}});
        EXPECT_FALSE(r.isError());
        return r.result.record();
    }
    // DataAction selects the log: 1 for an enquiry line, 2 for a purchase line, as the tests use
    // them. IsEdit 0 only reads.
    rpc::Record viewLog(const QString& kind, const QString& lineId, const QString& sessionKey = {})
    {
        return call(u"GetPartDesLog"_s,
                    {{u"DataAction"_s, kind}, {u"ResultDataset"_s, u"1"_s}, {u"DocEntry"_s, lineId}, {u"IsEdit"_s, u"0"_s}},
                    sessionKey);
    }
    // IsEdit 1 adds the remark. The reply carries the whole log afterwards, so the tests read the
    // result straight from it.
    rpc::Record addRemark(const QString& kind, const QString& lineId, const QString& remark,
                          const QString& sessionKey = {})
    {
        return call(u"GetPartDesLog"_s,
                    {{u"DataAction"_s, kind},
                     {u"ResultDataset"_s, u"1"_s},
                     {u"DocEntry"_s, lineId},
                     {u"Remark"_s, remark},
                     {u"IsEdit"_s, u"1"_s}},
                    sessionKey);
    }
    // DataAction and ResultDataset 0 go first and the caller's pairs follow, so a caller never has
    // to repeat them.
    rpc::Record step(const QString& business, int action, const QList<std::pair<QString, QString>>& values,
                     const QString& sessionKey = {})
    {
        QList<std::pair<QString, QString>> all{{u"DataAction"_s, QString::number(action)}, {u"ResultDataset"_s, u"0"_s}};
        all += values;
        return call(business, all, sessionKey);
    }

    ServerFixture srv;
    ServerFixture::Account me, buyer, noRight, stranger;
    QString key;
};

}  // namespace

// The log answers three columns per entry: the remark, the writer's name and a date.
TEST_P(EnquiryLineDialogsServer, TheLogStartsWithTheLinesDescriptionAndAddsRemarksInOrder)
{
    // Before any remark is added, the log holds one row, and it comes from the line's own OIPD
    // Remark.
    rpc::Record r = viewLog(u"1"_s, kPendingLine);
    ASSERT_TRUE(r.boolean(u"Result"));
    rpc::Table log = dataset(r, 0);
    ASSERT_EQ(log.rows.size(), 1);
    EXPECT_EQ(cell(log, 0, u"Remark"_s), u"左前轮，原厂规格"_s);
    EXPECT_EQ(cell(log, 0, u"Name"_s), u"wangwu"_s);
    EXPECT_TRUE(cell(log, 0, u"CreDate"_s).startsWith(u"2026-12-01"_s));

    // The client sends line breaks as character 11; the log stores and answers real line breaks.
    r = addRemark(u"1"_s, kPendingLine, u"  第一行\u000b第二行  "_s);
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    // A new account of the same company with only the price-manage right may add a remark, and its
    // name appears on its entry.
    r = addRemark(u"1"_s, kPendingLine, u"请尽快报价"_s, srv.login(srv.addAccount(u"3200000001"_s, u"lisi"_s,
                                                                              u"Lisi-2026"_s, {rights::priceManage})));
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    log = dataset(r, 0);
    // One description row plus the two remarks, oldest first.
    ASSERT_EQ(log.rows.size(), 3);
    EXPECT_EQ(cell(log, 1, u"Remark"_s), u"第一行\n第二行"_s);
    EXPECT_EQ(cell(log, 1, u"Name"_s), u"wangwu"_s);
    EXPECT_EQ(cell(log, 2, u"Remark"_s), u"请尽快报价"_s);
    EXPECT_EQ(cell(log, 2, u"Name"_s), u"lisi"_s);
    // Dataset1 names the enquiry that the line belongs to.
    const rpc::Table doc = dataset(r, 1);
    ASSERT_EQ(doc.rows.size(), 1);
    EXPECT_EQ(cell(doc, 0, u"DocEntry"_s), kPending);
    EXPECT_EQ(cell(doc, 0, u"DocNum"_s), u"XJ0001"_s);
    // Only 2 rows, because the description lives in OIPD and not in LineRemarks.
    EXPECT_EQ(srv.count(u"LineRemarks"_s, u"LineID = ? AND CorpGUID = ? AND LogKind = 1"_s, {kPendingLine, me.corpGuid}),
              2);
    // A fresh read returns the same rows that came back with the last addition.
    EXPECT_EQ(dataset(viewLog(u"1"_s, kPendingLine), 0).rows, log.rows);
}

TEST_P(EnquiryLineDialogsServer, RemarksAreRefusedWhereTheListOffersNoAdding)
{
    const QString outsider = srv.login(noRight);
    const QString foreign = srv.login(stranger);
    struct Case {
        const char* name;
        QString lineId;
        QString remark;
        QString sessionKey;
        QString message;
    };
    // Each case breaks one rule. A message of the form "参数格式错误：DocEntry" shows that a string with
    // quotes is refused before it can reach a query.
    const Case cases[] = {
        {"blank remark", kPendingLine, u" \u000b "_s, {}, u"备注内容不能为空。"_s},
        {"line not submitted", kDraftLine, u"备注"_s, {}, u"此配件当前不能添加备注。"_s},
        {"enquiry voided", kVoidedLine, u"备注"_s, {}, u"此配件当前不能添加备注。"_s},
        {"another company's line", kTheirLine, u"备注"_s, {}, u"配件不存在或不属于您的企业。"_s},
        {"the other company asks for ours", kPendingLine, u"备注"_s, foreign, u"配件不存在或不属于您的企业。"_s},
        {"no enquiry right", kPendingLine, u"备注"_s, outsider, u"您没有此项操作的权限。"_s},
        {"a purchaser only reads enquiry lines", kPendingLine, u"备注"_s, srv.login(buyer), u"您没有此项操作的权限。"_s},
        {"not an id", u"x' OR '1'='1"_s, u"备注"_s, {}, u"参数格式错误：DocEntry"_s},
    };
    // SCOPED_TRACE tags any failure with the case's name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rpc::Record r = addRemark(u"1"_s, c.lineId, c.remark, c.sessionKey);
        EXPECT_FALSE(r.boolean(u"Result"));
        EXPECT_EQ(r.text(u"Message"), c.message);
    }
    // The table still holds only the demo's two remarks, so no refused case wrote anything.
    EXPECT_EQ(srv.count(u"LineRemarks"_s), 2);  // the demo's own two
    // Viewing: the other company's line is unknown, a purchaser may read our enquiry line.
    EXPECT_EQ(viewLog(u"1"_s, kTheirLine).text(u"Message"), u"配件不存在或不属于您的企业。"_s);
    // A purchaser may read an enquiry line's log but not add to it (see the case above). noRight
    // may do neither.
    EXPECT_TRUE(viewLog(u"1"_s, kPendingLine, srv.login(buyer)).boolean(u"Result"));
    EXPECT_FALSE(viewLog(u"1"_s, kPendingLine, outsider).boolean(u"Result"));
}

TEST_P(EnquiryLineDialogsServer, PurchaseLinesKeepTheirOwnLogForPurchasers)
{
    const QString purchaser = srv.login(buyer);
    // Log kind 2 is for purchase lines and needs the purchase right. The reply's Dataset1 names
    // the order.
    rpc::Record r = addRemark(u"2"_s, kOrderLine, u"请发顺丰"_s, purchaser);
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    EXPECT_EQ(cell(dataset(r, 0), 0, u"Remark"_s), u"请发顺丰"_s);
    EXPECT_EQ(cell(dataset(r, 1), 0, u"DocEntry"_s), kOrder);
    EXPECT_EQ(cell(dataset(r, 1), 0, u"DocNum"_s), u"CG0001"_s);
    EXPECT_EQ(srv.count(u"LineRemarks"_s, u"LineID = ? AND LogKind = 2"_s, {kOrderLine}), 1);
    // An enquiry line's log is not a purchase line's, and the other company's order line is unknown.
    EXPECT_EQ(dataset(viewLog(u"1"_s, kPendingLine), 0).rows.size(), 1);
    EXPECT_EQ(addRemark(u"2"_s, kTheirOrderLine, u"x"_s, purchaser).text(u"Message"),
              u"配件不存在或不属于您的企业。"_s);
    // The default session is me, who lacks the purchase right.
    EXPECT_EQ(viewLog(u"2"_s, kOrderLine).text(u"Message"), u"您没有此项操作的权限。"_s);  // no purchasing right

    // A part's own state decides over its order's: remarks while it waits, is confirmed, stands ready or has a
    // cancellation applied for; not once it was shipped or before the order was submitted.
    struct Case {
        QString state;
        bool mayAdd;
    };
    // Only the line's PchStats changes from case to case, while the order header stays pending the
    // whole time. This is what lets the line's own state decide.
    const Case cases[] = {{server::purchaseorders::codes::pstStockReady, true},
                          {server::purchaseorders::codes::rsCancelApplied, true},
                          {codes::pstConfirmed, true},
                          {server::purchaseorders::codes::pstShipped, false},
                          {codes::pstNotSubmitted, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.toStdString());
        // Written directly so that each state can be tried without going through the order's
        // workflow.
        srv.exec(u"UPDATE POR1 SET PchStats = ? WHERE DatarowID = ?"_s, {c.state, kOrderLine});
        // The state is appended so that each remark's text differs.
        const rpc::Record added = addRemark(u"2"_s, kOrderLine, u"状态"_s + c.state, purchaser);
        EXPECT_EQ(added.boolean(u"Result"), c.mayAdd);
        if (!c.mayAdd) {
            EXPECT_EQ(added.text(u"Message"), u"此配件当前不能添加备注。"_s);
        }
    }
    // After the refused cases, reading the log still succeeds for the purchaser.
    EXPECT_TRUE(viewLog(u"2"_s, kOrderLine, purchaser).boolean(u"Result"));  // reading stays open
}

TEST_P(EnquiryLineDialogsServer, TheConfigurationShowsThePartsItemsWithTheLinesChoices)
{
    // The fourth chosen row names an item the catalogue lacks. The two extras rows have ShowOrder
    // 0 and 2.
    chosen(1, kPendingLine, kBrandItem, kBosch, 0, u"品牌"_s, u"博世"_s);
    chosen(2, kPendingLine, kExtrasItem, u"9A4F0C2D-6B1E-4F70-8D3C-000000000007"_s, 0, u"随附配件"_s, u"报警线"_s);
    chosen(3, kPendingLine, kExtrasItem, u"9A4F0C2D-6B1E-4F70-8D3C-000000000009"_s, 2, u"随附配件"_s, u"消音片"_s);
    chosen(4, kPendingLine, kGoneItem, kGoneValue, 0, u"旧规格"_s, u"加厚"_s);
    // DataAction 5 with SearchKind 1 answers three datasets: the part's items, the values of those
    // items, and the line's chosen rows.
    const rpc::Record r = call(u"GetPartDesLog"_s, {{u"DataAction"_s, u"5"_s},
                                                   {u"ResultDataset"_s, u"1"_s},
                                                   {u"DocEntry"_s, kPendingLine},
                                                   {u"SearchKind"_s, u"1"_s}});
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    const rpc::Table items = dataset(r, 0);
    // The catalogue's three items plus the stored item that is gone.
    ASSERT_EQ(items.rows.size(), 4);
    EXPECT_EQ(cell(items, 0, u"ConfigID"_s), kBrandItem);
    EXPECT_EQ(cell(items, 0, u"name"_s), u"品牌"_s);
    EXPECT_EQ(items.rows[0][items.fieldIndex(u"Required")].toBool(), true);
    EXPECT_EQ(cell(items, 2, u"SelModel"_s), u"1"_s);
    // An item the catalogue no longer has still shows what the line was raised with.
    EXPECT_EQ(cell(items, 3, u"ConfigID"_s), kGoneItem);
    EXPECT_EQ(cell(items, 3, u"name"_s), u"旧规格"_s);
    const rpc::Table values = dataset(r, 1);
    // The catalogue's values for its three items (4 + 2 + 3) plus the gone item's one value, which
    // comes last.
    EXPECT_EQ(values.rows.size(), 4 + 2 + 3 + 1);
    EXPECT_EQ(cell(values, values.rows.size() - 1, u"value"_s), u"加厚"_s);
    EXPECT_EQ(cell(values, values.rows.size() - 1, u"DatarowID"_s), kGoneValue);
    const rpc::Table set = dataset(r, 2);
    ASSERT_EQ(set.rows.size(), 4);
    QStringList chosenText;
    for (int i = 0; i < set.rows.size(); ++i)
        chosenText << cell(set, i, u"ConfigID"_s).right(2) + u':' + cell(set, i, u"ShowOrder"_s);
    // configRow(3) has ShowOrder 2, so it is expected after configRow(4), which has ShowOrder 0,
    // even though it was written first.
    EXPECT_EQ(chosenText, (QStringList{u"01:0"_s, u"03:0"_s, u"09:0"_s, u"03:2"_s}));

    // Other kinds have no configuration; another company's line is unknown.
    const rpc::Record purchase = call(u"GetPartDesLog"_s, {{u"DataAction"_s, u"5"_s}, {u"ResultDataset"_s, u"1"_s},
                                                           {u"DocEntry"_s, kPendingLine}, {u"SearchKind"_s, u"2"_s}});
    // SearchKind 2 answers an empty items table instead of a refusal.
    EXPECT_TRUE(dataset(purchase, 0).rows.isEmpty());
    EXPECT_FALSE(call(u"GetPartDesLog"_s, {{u"DataAction"_s, u"5"_s}, {u"ResultDataset"_s, u"1"_s},
                                           {u"DocEntry"_s, kTheirLine}, {u"SearchKind"_s, u"1"_s}})
                     .boolean(u"Result"));
}

TEST_P(EnquiryLineDialogsServer, ALineIsConfirmedOnlyOnceEveryElementIsAnswered)
{
    chosen(1, kPendingLine, kBrandItem, kBosch, 0, u"品牌"_s, u"博世"_s);
    chosen(2, kPendingLine, kExtrasItem, u"9A4F0C2D-6B1E-4F70-8D3C-000000000007"_s, 0, u"随附配件"_s, u"报警线"_s);
    // DataAction 7 loads the confirmation: five datasets, where Dataset0 holds the chosen rows
    // with their answer flag sfqr and Dataset4 holds the stored base answers.
    const auto load = [&] {
        return call(u"GetCofirmPartConfig"_s, {{u"DataAction"_s, u"7"_s}, {u"ResultDataset"_s, u"1"_s},
                                               {u"InquiryID"_s, kPending}, {u"DocEntry"_s, kPendingLine}});
    };
    rpc::Record r = load();
    ASSERT_TRUE(r.boolean(u"Result")) << r.text(u"Message").toStdString();
    EXPECT_EQ(r.integer(u"ResultCount"), 5);
    rpc::Table items = dataset(r, 0);
    ASSERT_EQ(items.rows.size(), 2);
    EXPECT_EQ(cell(items, 0, u"Name"_s), u"品牌"_s);
    EXPECT_EQ(cell(items, 0, u"CfgValue"_s), u"博世"_s);
    EXPECT_EQ(cell(items, 0, u"DatarowID"_s), configRow(1));
    EXPECT_FALSE(items.rows[0][items.fieldIndex(u"sfqr")].toBool());
    EXPECT_TRUE(dataset(r, 4).rows.isEmpty());

    const QString line = kPendingLine;
    const QString steps = u"GetInquiryDocumentsPT"_s;
    // Action 13 clears the line's stored answers and takes only the Status "Delete". Action 14
    // stores one base answer per CHName with Status 0 or 1. Action 12 answers one chosen row by
    // DatarowID.
    ASSERT_TRUE(step(steps, 13, {{u"DocEntry"_s, line}, {u"Status"_s, u"Delete"_s}, {u"CHName"_s, {}}}).boolean(u"Result"));
    ASSERT_TRUE(step(steps, 14, {{u"DocEntry"_s, line}, {u"Status"_s, u"1"_s}, {u"CHName"_s, u"品质"_s}}).boolean(u"Result"));
    ASSERT_TRUE(step(steps, 14, {{u"DocEntry"_s, line}, {u"Status"_s, u"0"_s}, {u"CHName"_s, u"数量"_s}}).boolean(u"Result"));
    ASSERT_TRUE(step(steps, 12, {{u"DatarowID"_s, configRow(1)}, {u"Confirmed"_s, u"1"_s}}).boolean(u"Result"));
    // One chosen value still unanswered: the line is not confirmed.
    rpc::Record refused = step(u"GetCofirmPartConfig"_s, 11, {{u"DocEntry"_s, line}});
    EXPECT_FALSE(refused.boolean(u"Result"));
    EXPECT_EQ(srv.scalar(u"SELECT CfgCnfrm FROM OIPD WHERE DocEntry = ?"_s, {line}).toInt(), 0);

    // An answer of 0 still counts as an answer, so after it the line can be confirmed.
    ASSERT_TRUE(step(steps, 12, {{u"DatarowID"_s, configRow(2)}, {u"Confirmed"_s, u"0"_s}}).boolean(u"Result"));
    // Storing an answer again replaces it.
    ASSERT_TRUE(step(steps, 14, {{u"DocEntry"_s, line}, {u"Status"_s, u"1"_s}, {u"CHName"_s, u"数量"_s}}).boolean(u"Result"));
    ASSERT_TRUE(step(u"GetCofirmPartConfig"_s, 11, {{u"DocEntry"_s, line}}).boolean(u"Result"));
    EXPECT_EQ(srv.scalar(u"SELECT CfgCnfrm FROM OIPD WHERE DocEntry = ?"_s, {line}).toInt(), 1);

    r = load();
    items = dataset(r, 0);
    // sfqr echoes each row's stored answer: 1 for configRow(1), 0 for configRow(2).
    EXPECT_TRUE(items.rows[0][items.fieldIndex(u"sfqr")].toBool());
    EXPECT_FALSE(items.rows[1][items.fieldIndex(u"sfqr")].toBool());
    const rpc::Table base = dataset(r, 4);
    ASSERT_EQ(base.rows.size(), 2);
    QStringList answers;
    for (int i = 0; i < base.rows.size(); ++i)
        answers << cell(base, i, u"chname"_s) + u'=' + cell(base, i, u"status"_s);
    // Sorted first, because the order of the base rows is not asserted.
    answers.sort();
    EXPECT_EQ(answers, (QStringList{u"品质=1"_s, u"数量=1"_s}));

    // The custom-information area reads the flag back.
    const rpc::Record state = call(u"GetDesginInfo"_s, {{u"DataAction"_s, u"18"_s}, {u"ResultDataset"_s, u"1"_s},
                                                        {u"InquiryID"_s, kPending}, {u"DocEntry"_s, line}});
    // The first cell of the custom-information answer is the line's CfgCnfrm.
    EXPECT_TRUE(dataset(state, 0).rows.value(0).value(0).toBool());
}

TEST_P(EnquiryLineDialogsServer, ConfirmationStepsRefuseForeignLinesAndBadValues)
{
    chosen(1, kPendingLine, kBrandItem, kBosch, 0, u"品牌"_s, u"博世"_s);
    const QString foreign = srv.login(stranger);
    const QString steps = u"GetInquiryDocumentsPT"_s;
    struct Case {
        const char* name;
        QString business;
        int action;
        QList<std::pair<QString, QString>> values;
        QString sessionKey;
        QString message;
    };
    // Each case is refused with its own message. The pairs show that the enquiry and the line must
    // belong together, that CHName must be a known name, and that Status and Confirmed must be 0
    // or 1.
    const Case cases[] = {
        {"load: another company", u"GetCofirmPartConfig"_s, 7, {{u"InquiryID"_s, kPending}, {u"DocEntry"_s, kPendingLine}},
         foreign, u"配件不存在或不属于您的企业。"_s},
        {"load: line of another enquiry", u"GetCofirmPartConfig"_s, 7, {{u"InquiryID"_s, kDraft}, {u"DocEntry"_s, kPendingLine}},
         {}, u"配件不存在或不属于您的企业。"_s},
        {"clear: not Delete", steps, 13, {{u"DocEntry"_s, kPendingLine}, {u"Status"_s, u"1"_s}}, {},
         u"参数格式错误：Status"_s},
        {"clear: another company", steps, 13, {{u"DocEntry"_s, kPendingLine}, {u"Status"_s, u"Delete"_s}}, foreign,
         u"配件不存在或不属于您的企业。"_s},
        {"base: unknown name", steps, 14, {{u"DocEntry"_s, kPendingLine}, {u"Status"_s, u"1"_s}, {u"CHName"_s, u"价格"_s}},
         {}, u"参数格式错误：CHName"_s},
        {"base: status 2", steps, 14, {{u"DocEntry"_s, kPendingLine}, {u"Status"_s, u"2"_s}, {u"CHName"_s, u"品质"_s}},
         {}, u"参数格式错误：Status"_s},
        {"item: another company", steps, 12, {{u"DatarowID"_s, configRow(1)}, {u"Confirmed"_s, u"1"_s}}, foreign,
         u"配件不存在或不属于您的企业。"_s},
        {"item: bad answer", steps, 12, {{u"DatarowID"_s, configRow(1)}, {u"Confirmed"_s, u"yes"_s}}, {},
         u"参数格式错误：Confirmed"_s},
        {"confirm: another company", u"GetCofirmPartConfig"_s, 11, {{u"DocEntry"_s, kPendingLine}}, foreign,
         u"配件不存在或不属于您的企业。"_s},
        {"confirm: purchaser", u"GetCofirmPartConfig"_s, 11, {{u"DocEntry"_s, kPendingLine}}, srv.login(buyer),
         u"您没有此项操作的权限。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The load (action 7) goes through call() with ResultDataset 1, like load() above. The
        // steps go through step() with ResultDataset 0.
        const rpc::Record r = c.action == 7
                                  ? call(c.business, QList<std::pair<QString, QString>>{{u"DataAction"_s, u"7"_s},
                                                                                        {u"ResultDataset"_s, u"1"_s}}
                                                         + c.values,
                                         c.sessionKey)
                                  : step(c.business, c.action, c.values, c.sessionKey);
        EXPECT_FALSE(r.boolean(u"Result"));
        EXPECT_EQ(r.text(u"Message"), c.message);
    }
    // Neither table gained a row, so no refused step stored anything.
    EXPECT_EQ(srv.count(u"LineBaseConfirms"_s, u"DocEntry = ?"_s, {kPendingLine}), 0);
    EXPECT_EQ(srv.count(u"LineItemConfirms"_s, u"DocEntry = ?"_s, {kPendingLine}), 0);
}

TEST_P(EnquiryLineDialogsServer, QuotedPricesGoOnlyToHoldersOfThePriceRight)
{
    // One valid quote of 268, turned into the database's currency form through Money.
    srv.exec(u"INSERT INTO OIPQ (DatarowID, CorpGUID, DocEntry, InquiryID, SupplyName, Price, Quality, IsEftv, Credate) "
             u"VALUES (?, ?, ?, ?, '申城汽配城', ?, ?, 1, ?)"_s,
             {u"E2C70000-0000-4000-8000-000000000001"_s, me.corpGuid, kPendingLine, kPending,
              server::toSqlValue(rpc::Value(*Money::parse(u"268"_s)), FieldType::Currency), codes::pqGenuine,
              u"2026-12-03T09:00:00.000"_s});
    const auto price = [&](const QString& sessionKey) {
        const rpc::Record r = call(u"GetCofirmPartConfig"_s, {{u"DataAction"_s, u"7"_s}, {u"ResultDataset"_s, u"1"_s},
                                                              {u"InquiryID"_s, kPending}, {u"DocEntry"_s, kPendingLine}},
                                   sessionKey);
        // Reads the first quote's Price from Dataset1 of the confirmation load.
        return cell(dataset(r, 1), 0, u"Price"_s);
    };
    // me holds the enquiry-price right and sees the price with four decimals. The buyer's load
    // still succeeds, but the price comes back empty.
    EXPECT_EQ(price({}), u"268.0000"_s);
    EXPECT_EQ(price(srv.login(buyer)), QString());
}

// Instantiates the parameterised suite, so every TEST_P above runs once for each database it
// supplies.
ORVANE_ON_BOTH_DATABASES(EnquiryLineDialogsServer);
