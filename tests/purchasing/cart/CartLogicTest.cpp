// The cart's requests and rules without a window: the exact parameter texts the server reads, the totals of the
// ticked lines, the settlement items per district and the deduction texts.

#include "purchasing/cart/CartLogic.h"
#include "platform/core/Vocabulary.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each builder's ParamText is compared as one text: key=value lines each ended by CRLF, so the
// order of the keys is checked along with the values.
TEST(CartRequests, ParameterTextsInTheirOrder)
{
    struct Case {
        const char* name;
        ParamText params;
        QString text;
    };
    // The edit remark loses its outer blanks and its newline becomes a vertical tab, so the
    // DataAction=4 inside it stays part of Remark instead of starting a line. Ticked ids are
    // numbered from 1 and followed by their count before DataAction; 37.50 is written 37.5;
    // IsSprtDtrt=1 appears only when own depots are asked for.
    const Case cases[] = {
        {"load valid", cart::loadParams(true), u"DataAction=2\r\nResultDataset=1\r\nIsEftv=1\r\n"_s},
        {"load expired", cart::loadParams(false), u"DataAction=2\r\nResultDataset=1\r\nIsEftv=0\r\n"_s},
        // A remark's line breaks stay inside its value and the blanks around it go.
        {"edit", cart::editParams(u"L1"_s, u"3"_s, u"  前轮\nDataAction=4 "_s),
         u"DataAction=1\r\nDocEntry=L1\r\nNum=3\r\nRemark=前轮\vDataAction=4\r\n"_s},
        {"delete one", cart::deleteLineParams(u"L1"_s), u"DataAction=4\r\nDocEntry=L1\r\n"_s},
        {"delete ticked", cart::deleteTickedParams({u"L1"_s, u"L2"_s}),
         u"PartID1=L1\r\nPartID2=L2\r\nPartIDCount=2\r\nDataAction=7\r\n"_s},
        {"delete expired", cart::deleteExpiredParams(), u"DataAction=9\r\n"_s},
        {"balance", cart::balanceParams(), u"DataAction=5\r\nResultDataset=1\r\n"_s},
        {"deduction check", cart::deductionCheckParams(*Money::parse(u"37.50")),
         u"DataAction=8\r\nDdtnPay=37.5\r\nResultDataset=1\r\n"_s},
        {"collection", cart::collectionParams({u"P"_s, u"C"_s, u"D"_s}),
         u"DataAction=8\r\nDistrict1=P\r\nDistrict2=C\r\nDistrict3=D\r\nResultDataset=1\r\n"_s},
        {"styles", cart::transportStyleParams({u"P"_s, u"C"_s, u"D"_s}, u"代收"_s),
         u"DataAction=9\r\nDistrict1=P\r\nDistrict2=C\r\nDistrict3=D\r\nSettlment=代收\r\nResultDataset=1\r\n"_s},
        {"own depots", cart::depotParams(true, {u"P"_s, u"C"_s, u"D"_s}, {}, u"5"_s),
         u"DataAction=10\r\nIsSprtDtrt=1\r\nDistrict1=P\r\nDistrict2=C\r\nDistrict3=D\r\nSettlment=\r\nTrStyle=5\r\n"
         u"ResultDataset=1\r\n"_s},
        {"depots", cart::depotParams(false, {u"P"_s, u"C"_s, u"D"_s}, {}, u"2"_s),
         u"DataAction=10\r\nDistrict1=P\r\nDistrict2=C\r\nDistrict3=D\r\nSettlment=\r\nTrStyle=2\r\nResultDataset=1\r\n"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.params.text(), c.text) << c.name;
}

TEST(CartRequests, SubmissionCarriesEveryKeyInOrder)
{
    // Only slots 1 and 2 get ids; slot 0 still goes out as an empty PurchaseID1. The three
    // BillType values are the vocabulary's invoice codes in the order none, ordinary, VAT, and the
    // districts are numbered from 2 in this request.
    cart::Submission s;
    s.purchaseIds[1] = u"O2"_s;
    s.purchaseIds[2] = u"O3"_s;
    s.remark = u" 周六前\n送到 "_s;
    s.linkman = u" 陈志明 "_s;
    s.areaCode = u"020"_s;
    s.linkTel = u"38880000"_s;
    s.extsNum = u""_s;
    s.linkPhone = u"13800138000"_s;
    s.settlementItem = u"代收"_s;
    s.logistics = u"顺程物流"_s;
    s.arriveTo = u"天河"_s;
    s.depotId = u"D1"_s;
    s.districts = {u"P"_s, u"C"_s, u"D"_s};
    s.showAddress = u"广东省广州市天河区黄埔大道西100号"_s;
    s.sendMessage = true;
    s.lineIds = {u"L1"_s, u"L2"_s};
    // 1005000 units must be written as DdtnPay=100.5; Remark and Linkman lose their outer blanks,
    // and sendMessage true becomes IsSendMsg=1.
    s.deduction = Money::fromUnits(1005000);
    s.defaultAddressId = u"A1"_s;
    s.tempId = u"T1"_s;
    EXPECT_EQ(cart::submitParams(s).text(),
              u"DataAction=51\r\nPurchaseID1=\r\nPurchaseID2=O2\r\nPurchaseID3=O3\r\nBillType1="_s
                  + domain::codes::invNone + u"\r\nBillType2="_s + domain::codes::invOrdinary + u"\r\nBillType3="_s
                  + domain::codes::invVat
                  + u"\r\nRemark=周六前\v送到\r\nLinkman=陈志明\r\n"
              u"AreaCode=020\r\nLinkTel=38880000\r\nExtsNum=\r\nLinkPhone=13800138000\r\nStmtType=1\r\n"
              u"Settlment=代收\r\nLogistics=顺程物流\r\nFDArvTo=天河\r\nFrDpNtNmID=D1\r\nDistrict2=P\r\n"
              u"District3=C\r\nDistrict4=D\r\nDlvAddr=广东省广州市天河区黄埔大道西100号\r\nIsSendMsg=1\r\n"
              u"ShopID1=L1\r\nShopID2=L2\r\nDocEntryCount=2\r\nDdtnPay=100.5\r\nDefID=A1\r\nTempID=T1\r\n"
              u"ResultDataset=1\r\n"_s);

    // The online item is sent by its short name with StmtType 0; no default address and no deduction.
    s.settlementItem = u"在线支付(支持借记卡、信用卡)"_s;
    // Without a default address DefID is left out completely, while a zero deduction is still
    // sent, as DdtnPay=0.
    s.defaultAddressId.clear();
    s.deduction = Money();
    const ParamText p = cart::submitParams(s);
    // The long online item goes out as 在线支付 with StmtType 0; 代收 above and POS刷卡 below both give
    // StmtType 1.
    EXPECT_EQ(p.value(u"StmtType"), u"0"_s);
    EXPECT_EQ(p.value(u"Settlment"), u"在线支付"_s);
    EXPECT_EQ(p.value(u"DdtnPay"), u"0"_s);
    EXPECT_FALSE(p.contains(u"DefID"));
    s.settlementItem = u"POS刷卡"_s;
    EXPECT_EQ(cart::submitParams(s).value(u"StmtType"), u"1"_s);
}

TEST(CartSelection, TotalsCountTickedLinesWithABox)
{
    const Money m125 = *Money::parse(u"12.5");
    struct Case {
        const char* name;
        QList<cart::LineState> lines;
        int count;
        Money sum;
    };
    // Each LineState is ticked, has a box, amount; a line counts only when ticked and boxed, and
    // an empty amount adds nothing but still counts. Unticked case: only the second line counts,
    // giving 1 line and 12.5 × 3 = 37.5.
    const Case cases[] = {
        {"none", {}, 0, Money()},
        {"an empty amount counts 0 but one line", {{true, true, Money()}, {true, true, m125}}, 2, m125},
        {"unticked lines do not count", {{false, true, m125}, {true, true, m125 * 3}}, 1, m125 * 3},
        // The expired lines have no box: the grid's check-all may tick them all the same.
        {"lines without a box do not count", {{true, false, m125}, {true, true, m125 * 2}}, 1, m125 * 2},
        {"zero-priced lines count as lines", {{true, true, Money()}, {true, true, Money()}}, 2, Money()},
    };
    for (const Case& c : cases) {
        const cart::Totals t = cart::totalsOf(c.lines);
        EXPECT_EQ(t.count, c.count) << c.name;
        EXPECT_EQ(t.sum, c.sum) << c.name;
    }
}

TEST(CartCheckout, SettlementItemsFollowTheAreaAndMustPay)
{
    const QString online = u"在线支付(支持借记卡、信用卡)"_s, transfer = u"转账"_s;
    struct Case {
        const char* name;
        bool own;
        int mustPay;
        bool collection;
        QStringList items;
        bool asksCollection;
    };
    // Fields are own area, must pay, collection offered, the expected items and whether collection
    // is asked. In every case here online and transfer come first; POS only in the own area, 代收
    // only elsewhere with collection, must pay 1 drops both, and collection is asked only
    // elsewhere when paying is not forced.
    const Case cases[] = {
        {"own area", true, 0, false, {online, transfer, u"POS刷卡"_s}, false},
        {"own area, must pay online", true, 1, false, {online, transfer}, false},
        {"elsewhere with collection", false, 0, true, {online, transfer, u"代收"_s}, true},
        {"elsewhere without collection", false, 0, false, {online, transfer}, true},
        {"elsewhere, must pay online", false, 1, true, {online, transfer}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cart::settlementItems(c.own, c.mustPay, c.collection), c.items) << c.name;
        EXPECT_EQ(cart::asksCollection(c.own, c.mustPay), c.asksCollection) << c.name;
    }
}

TEST(CartCheckout, OrderIdsPerInvoiceKindAndDeductionTexts)
{
    int n = 0;
    // One counter feeds both assignOrderIds calls, which is why the id from the second call is
    // ID3.
    auto next = [&n] { return u"ID%1"_s.arg(++n); };
    QString ids[3];
    // Ids go by invoice slot (none, ordinary, VAT), not by line: slot 0 gets none, the ordinary
    // slot ID1 and the VAT slot ID2 although VAT lines come first, and orderCount counts the two
    // filled slots.
    cart::assignOrderIds({cart::invVat, cart::invOrdinary, cart::invVat}, ids, next);
    EXPECT_EQ(ids[0], QString());
    EXPECT_EQ(ids[1], u"ID1"_s);
    EXPECT_EQ(ids[2], u"ID2"_s);
    EXPECT_EQ(cart::orderCount(ids), 2);
    // The second call rewrites all three slots: only the no-invoice slot is filled, so the count
    // drops to 1.
    cart::assignOrderIds({cart::invNone}, ids, next);
    EXPECT_EQ(cart::orderCount(ids), 1);
    EXPECT_EQ(ids[0], u"ID3"_s);

    EXPECT_EQ(cart::deductionTooHigh(Money::fromInteger(300)), u"抵扣金额不能大于【300】！"_s);
    // With no deduction only the amount to pay shows; with 120.5 deducted the given balance text
    // 120.50 shows and 300 - 120.5 = 179.5 is left to pay.
    EXPECT_EQ(cart::toPayText(Money::fromInteger(300), Money(), u"0.00"_s), u"待支付:300"_s);
    EXPECT_EQ(cart::toPayText(Money::fromInteger(300), *Money::parse(u"120.5"), u"120.50"_s),
              u"余额抵扣：120.50 待支付:179.5"_s);
    EXPECT_EQ(cart::askDeleteLine(u"刹车片"_s), u"您确定要删除名称为:刹车片的配件信息吗？"_s);
}

}  // namespace
