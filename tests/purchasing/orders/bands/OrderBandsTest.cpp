// The band presenters on a real panel grid, offscreen: what the order, vehicle and part bands show of two sample
// orders in the order list and in the order detail, the part numbering per order, the summaries, which order
// commands are there and where the left-flowing ones land, and how the price icons close up.

#include "tests/purchasing/orders/bands/BandsHost.h"
#include "tests/purchasing/orders/bands/OrderSamples.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ordersamples;
using orderbands::BandView;
namespace tag = orderbands::tag;

namespace {

// Runs the order-band presenters on an offscreen BandsHost that is loaded with the sample order
// tables in list or detail view, then reads the built bands back by tag to check their texts,
// colours, tooltips, visibility and x positions. Each test builds its own host on the fixture's
// ScriptedClient, and SetUp must log in first: a failed login aborts the test before any band
// exists. The helpers accept a missing band or element, returning a placeholder text or false, so
// a failed lookup shows up as a mismatch rather than a crash.
QString textOf(kq::TkqBand* b, const QString& key)
{
    kq::TkqDBLable* l = b ? b->labelByTag(key) : nullptr;
    return l ? l->text() : u"<no label>"_s;
}

// Returns false both when the band or label is missing and when it is hidden, so an absent label
// passes EXPECT_FALSE just as a hidden one does.
bool labelShown(kq::TkqBand* b, const QString& key)
{
    kq::TkqDBLable* l = b ? b->labelByTag(key) : nullptr;
    return l && !l->isHidden();
}

bool imageShown(kq::TkqBand* b, const QString& key)
{
    kq::TkqImage* i = b ? b->imageByTag(key) : nullptr;
    return i && !i->isHidden();
}

// Each test gets a fresh ScriptedClient, so no band state carries over between tests.
class OrderBandsOnGrid : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(client.login()); }

    testsupport::ScriptedClient client;
};

}  // namespace

TEST_F(OrderBandsOnGrid, OrderCardOfTheList)
{
    BandsHost view(client.context, BandView::OrderList);
    view.load(details());
    // One order band for each of the two sample orders.
    ASSERT_EQ(view.bandsOf(u"Order"_s).size(), 2);

    kq::TkqBand* a = view.order(kOrderA);
    ASSERT_TRUE(a);
    EXPECT_EQ(textOf(a, tag::Creator), u"录入人员：李华"_s);
    EXPECT_EQ(textOf(a, tag::Status), u"单据状态：已确认"_s);
    EXPECT_EQ(a->labelByTag(tag::Status)->FontColor(), orderbands::kBlue);
    EXPECT_TRUE(labelShown(a, tag::Dai));
    EXPECT_EQ(a->labelByTag(tag::Dai)->toolTip(), u"供应商代录入"_s);
    EXPECT_EQ(textOf(a, tag::DocNum), u"采购单号：PO2026121001"_s);
    EXPECT_EQ(textOf(a, tag::Settlement), u"结算方式：转账"_s);
    EXPECT_TRUE(labelShown(a, tag::Priority));
    EXPECT_EQ(a->labelByTag(tag::Priority)->toolTipDuration(), 5000);
    EXPECT_EQ(textOf(a, tag::Credate), u"录入时间：2026-12-10 09:30"_s);
    EXPECT_EQ(textOf(a, tag::CarCount), u"合计车辆数：2"_s);
    EXPECT_EQ(textOf(a, tag::PartCount), u"合计配件项目：4"_s);
    EXPECT_EQ(textOf(a, tag::Amount), u"合计金额：￥1060.00"_s);
    // Order A is unpaid with a 50 deduction and no deposit, which is the blue single-part case of
    // the settlement table in the text tests.
    EXPECT_EQ(textOf(a, tag::PayState), u"结算状态：余额抵扣50元"_s);
    EXPECT_TRUE(imageShown(a, tag::OrderImg));
    EXPECT_EQ(a->imageByTag(tag::OrderImg)->toolTip(), u"此单据上传图片：3张"_s);
    // Hidden because order A's IsAbnormal is 2; the change-kind test sets it to 3, and then the
    // icon shows.
    EXPECT_FALSE(imageShown(a, tag::Abnormal));
    EXPECT_TRUE(imageShown(a, tag::Invoice));
    EXPECT_EQ(a->imageByTag(tag::Invoice)->toolTip(), u"增值税发票"_s);

    // Commands: the left-flowing ones close up behind the visible ones; pay and cancel keep their places.
    kq::TkqBandButton* manage = a->buttonByTag(tag::ImgManage);
    kq::TkqBandButton* whole = a->buttonByTag(tag::WholeCancel);
    ASSERT_TRUE(manage && whole);
    EXPECT_FALSE(manage->isHidden());
    EXPECT_TRUE(a->buttonByTag(tag::Solution)->isHidden());
    EXPECT_FALSE(whole->isHidden());
    // The hidden solution button takes no room, so whole-cancel starts one pixel after
    // image-manage.
    EXPECT_EQ(whole->x(), manage->x() + manage->width() + 1);
    EXPECT_FALSE(a->buttonByTag(tag::Pay)->isHidden());
    EXPECT_FALSE(a->buttonByTag(tag::CancelOrder)->isHidden());
    // isVisibleTo checks visibility relative to the band, which still works while the host is
    // offscreen.
    EXPECT_TRUE(a->treeButton()->isVisibleTo(a));

    kq::TkqBand* b = view.order(kOrderB);
    ASSERT_TRUE(b);
    // Order B is voided, so the status is black and every command below is hidden.
    EXPECT_EQ(textOf(b, tag::Status), u"单据状态：已作废"_s);
    EXPECT_EQ(b->labelByTag(tag::Status)->FontColor(), orderbands::kBlack);
    EXPECT_EQ(textOf(b, tag::PayState), u"结算状态：已付款"_s);
    EXPECT_EQ(b->labelByTag(tag::PayState)->FontColor(), orderbands::kGreen);
    EXPECT_FALSE(labelShown(b, tag::Dai));
    EXPECT_FALSE(labelShown(b, tag::Priority));
    EXPECT_FALSE(imageShown(b, tag::OrderImg));
    EXPECT_FALSE(imageShown(b, tag::Invoice));
    for (const QString& key : {tag::ImgManage, tag::Solution, tag::WholeCancel, tag::Pay, tag::CancelOrder})
        EXPECT_TRUE(b->buttonByTag(key)->isHidden()) << key.toStdString();

    // Saves the list as an image for visual inspection; it asserts nothing.
    testsupport::saveScreenshot(&view.host, u"purchase_order_bands_list"_s);
}

TEST_F(OrderBandsOnGrid, VehicleBandsAndPartNumbersPerOrder)
{
    BandsHost view(client.context, BandView::OrderList);
    view.load(details());

    // Numbers run on across the vehicles of one order and restart at the next.
    QStringList names;
    // bandsOf returns the parts in grid order, so the list also checks the order in which the
    // parts appear.
    for (kq::TkqBand* p : view.bandsOf(u"Part"_s))
        names << textOf(p, tag::PartName);
    // Order A's four parts span V1 and V2 and are numbered 1 to 4; order B's first part starts
    // again at 1.
    EXPECT_EQ(names, (QStringList{u"1.前刹车片"_s, u"2.自编件"_s, u"3.点火线圈"_s, u"4.后刹车盘"_s, u"1.机油滤清器"_s}));

    kq::TkqBand* v1 = view.vehicle(u"V1"_s);
    kq::TkqBand* v2 = view.vehicle(u"V2"_s);
    ASSERT_TRUE(v1 && v2);
    // The plate is trimmed and put in brackets, and the tooltip repeats the full name.
    EXPECT_EQ(textOf(v1, tag::Owner), u"张师傅的车(粤A12345)"_s);
    EXPECT_EQ(v1->labelByTag(tag::Owner)->toolTip(), u"张师傅的车(粤A12345)"_s);
    EXPECT_EQ(textOf(v1, tag::Vin), u"车架号码：LSVAM4187C2184750"_s);
    EXPECT_EQ(textOf(v1, tag::CarType), u"KQ车型简称：朗行 1.6L 自动舒适版"_s);
    EXPECT_EQ(v1->labelByTag(tag::CarType)->FontColor(), orderbands::kBlack);
    // V1 carries two of order A's parts, which total 460.00.
    EXPECT_EQ(textOf(v1, tag::CarParts), u"此车项目：2"_s);
    EXPECT_EQ(textOf(v1, tag::CarSum), u"此车金额：￥460.00"_s);
    EXPECT_EQ(textOf(v2, tag::Owner), u"李女士的车"_s);
    // V2's car type is user-defined, so it is red and has a warning tooltip, as carTypeText gives
    // for origin "1".
    EXPECT_EQ(v2->labelByTag(tag::CarType)->FontColor(), orderbands::kRed);
    EXPECT_EQ(v2->labelByTag(tag::CarType)->toolTip(), u"此车型为用户自定义，非系统标准车型！"_s);
    QStringList heads;
    // Heads are the labels tagged tag::Head, taken in labels() order, so the expected list checks
    // column order as well as captions.
    for (kq::TkqDBLable* l : v1->labels())
        if (l->tags.ConstUserData1 == tag::Head)
            heads << l->text();
    // In the list view the last head is the list remark caption; the detail view ends with a
    // different caption.
    EXPECT_EQ(heads, (QStringList{u"KQ配件名称"_s, u"功能配置及询价描述"_s, u"数量"_s, u"配件状态"_s, u"操作"_s,
                                  u"供应商名称(工号)"_s, u"供应商报价"_s, u"采购配件描述"_s}));
}

TEST_F(OrderBandsOnGrid, PartBandsOfTheList)
{
    BandsHost view(client.context, BandView::OrderList);
    view.load(details());

    kq::TkqBand* p1 = view.part(u"P1"_s);
    ASSERT_TRUE(p1);
    EXPECT_EQ(textOf(p1, tag::Serial), u"1K0615301"_s);
    // Order A's IsAbnormal is 2: the part's LastKind counts, not its NextKind.
    EXPECT_EQ(textOf(p1, tag::LastKind), u"正常"_s);
    EXPECT_FALSE(labelShown(p1, tag::RtApply));
    // Two leading spaces, then the name and the trimmed value, then ';' and the enquiry remark.
    EXPECT_EQ(textOf(p1, tag::Config), u"  位置：前左;原厂优先"_s);
    EXPECT_EQ(textOf(p1, tag::Num), u"2"_s);
    EXPECT_EQ(textOf(p1, tag::PartStatus), u"已确认"_s);
    EXPECT_EQ(textOf(p1, tag::PartLink), u"取消采购"_s);
    // HookString "0" marks the cancel link and "1" the delivery-details link, matching what
    // orderPartLink returns.
    EXPECT_EQ(p1->labelByTag(tag::PartLink)->tags.HookString, u"0"_s);
    EXPECT_EQ(textOf(p1, tag::Supplier), u"澄湖汽配(小陈)"_s);
    EXPECT_EQ(textOf(p1, tag::Price), u"￥180"_s);
    EXPECT_EQ(textOf(p1, tag::Remark), u"尽快"_s);
    EXPECT_TRUE(imageShown(p1, tag::ImgNum));
    EXPECT_EQ(p1->imageByTag(tag::ImgNum)->toolTip(), u"此配件上传图片：2张"_s);
    EXPECT_EQ(p1->imageByTag(tag::Quality)->toolTip(), u"正品保障"_s);
    kq::TkqImage* period = p1->imageByTag(tag::OdStat);
    kq::TkqImage* bak = p1->imageByTag(tag::Bak);
    EXPECT_FALSE(period->isHidden());
    EXPECT_EQ(period->toolTip(), u"订货期：3天"_s);
    EXPECT_FALSE(bak->isHidden());
    // With the order period shown, the backup icon sits one pixel after it.
    EXPECT_EQ(bak->x(), period->x() + period->width() + 1);
    // The band keeps the order id in UserData12 and "Q1" in UserData11.
    EXPECT_EQ(p1->UserData12, kOrderA);
    EXPECT_EQ(p1->UserData11, u"Q1"_s);

    kq::TkqBand* p2 = view.part(u"P2"_s);
    EXPECT_EQ(p2->labelByTag(tag::PartName)->FontColor(), orderbands::kRed);
    EXPECT_EQ(p2->labelByTag(tag::PartName)->toolTip(), u"此配件为用户自定义，非系统标准配件！"_s);
    EXPECT_FALSE(labelShown(p2, tag::Serial));
    EXPECT_FALSE(labelShown(p2, tag::LastKind));
    EXPECT_TRUE(labelShown(p2, tag::RtApply));
    EXPECT_EQ(p2->labelByTag(tag::RtApply)->toolTip(), u"此配件已申请取消采购，等待审批中"_s);
    EXPECT_EQ(textOf(p2, tag::Config), u"只要原厂"_s);
    // An empty remark on a part whose status still accepts remarks shows the double-click
    // placeholder in silver.
    EXPECT_EQ(textOf(p2, tag::Remark), u"\n提示：双击增加备注"_s);
    EXPECT_EQ(p2->labelByTag(tag::Remark)->FontColor(), orderbands::kSilver);
    EXPECT_FALSE(labelShown(p2, tag::PartLink));
    EXPECT_FALSE(imageShown(p2, tag::ImgNum));

    kq::TkqBand* p3 = view.part(u"P3"_s);
    EXPECT_EQ(textOf(p3, tag::PartLink), u"发货详情"_s);
    EXPECT_EQ(p3->labelByTag(tag::PartLink)->tags.HookString, u"1"_s);
    // P3 is shipped, so an empty remark shows nothing instead of the placeholder.
    EXPECT_EQ(textOf(p3, tag::Remark), QString());
    EXPECT_TRUE(p3->imageByTag(tag::OdStat)->isHidden());
    EXPECT_TRUE(p3->imageByTag(tag::Bak)->isHidden());

    // No order period: the price remark takes its place.
    kq::TkqBand* p4 = view.part(u"P4"_s);
    EXPECT_EQ(textOf(p4, tag::LastKind), u"替换"_s);
    // A 45-character remark is cut to 39 characters plus "..."; the tooltip breaks it into 39 and
    // 6.
    EXPECT_EQ(textOf(p4, tag::Remark), QString(39, u'备') + u"..."_s);
    EXPECT_EQ(p4->labelByTag(tag::Remark)->toolTip(), QString(39, u'备') + u"\n"_s + QString(6, u'备'));
    EXPECT_TRUE(p4->imageByTag(tag::OdStat)->isHidden());
    EXPECT_FALSE(p4->imageByTag(tag::Bak)->isHidden());
    // With the order period hidden, the backup icon moves left into the period icon's place.
    EXPECT_EQ(p4->imageByTag(tag::Bak)->x(), p4->imageByTag(tag::OdStat)->x());
    EXPECT_EQ(textOf(p4, tag::Config), QString());
}

TEST_F(OrderBandsOnGrid, ChangeKindFollowsTheOrdersAbnormalState)
{
    QList<rpc::Table> d = details();
    // Changes the first row of the first table before loading, so only order A is affected.
    d[0].rows[0][d[0].fieldIndex(u"IsAbnormal")] = u"3"_s;
    BandsHost view(client.context, BandView::OrderList);
    view.load(d);
    // With the order's IsAbnormal 3 the part's NextKind (2) counts over its LastKind (0).
    EXPECT_EQ(textOf(view.part(u"P1"_s), tag::LastKind), u"拆分"_s);
    EXPECT_TRUE(imageShown(view.order(kOrderA), tag::Abnormal));
    EXPECT_EQ(view.order(kOrderA)->imageByTag(tag::Abnormal)->toolTip(), u"此单备货异常"_s);
}

TEST_F(OrderBandsOnGrid, OrderDetailCardHasNoListCommands)
{
    BandsHost view(client.context, BandView::OrderDetail);
    // Loads only order A's tables.
    view.load(detailsOf(kOrderA));
    kq::TkqBand* a = view.order(kOrderA);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->buttonByTag(tag::ImgManage));
    // The detail view leaves these buttons out entirely (null), not merely hidden.
    for (const QString& key : {tag::Solution, tag::WholeCancel, tag::Pay, tag::CancelOrder})
        EXPECT_FALSE(a->buttonByTag(key)) << key.toStdString();
    // The detail view has no order part link, since viewConfig(OrderDetail).orderPartLink is
    // false.
    EXPECT_FALSE(view.part(u"P1"_s)->labelByTag(tag::PartLink));
    EXPECT_FALSE(a->treeButton()->isVisibleTo(a));
    QStringList heads;
    for (kq::TkqDBLable* l : view.vehicle(u"V1"_s)->labels())
        if (l->tags.ConstUserData1 == tag::Head)
            heads << l->text();
    EXPECT_EQ(heads.last(), u"采购备注"_s);
    // Part numbering in the detail view matches the list: P4 is still number 4.
    EXPECT_EQ(textOf(view.part(u"P4"_s), tag::PartName), u"4.后刹车盘"_s);
}
