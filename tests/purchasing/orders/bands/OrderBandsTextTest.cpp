// The rules of the order, vehicle and part bands, table by table: the two status-word tables, the settlement status,
// the order commands, the change kind, the configuration and remark texts, the part links, what differs between the
// four views, the reminder texts and the requests.

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "purchasing/orders/OrderBandsText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace orderbands;
namespace codes = kq::codes;

namespace {

// Calls the text and rule functions behind the order, vehicle and part bands directly, with no
// widgets, and checks each against tables of inputs and the expected text, colour, hint or flags.
// id turns a code view into a QString so the status codes can sit in table rows next to free text.
// parsedMoney turns the literal amounts of the settlement rows into Money through Money::parse.
// Each failing row streams its inputs or name, so the bad row can be found.
QString id(QStringView code)
{
    return code.toString();
}

Money parsedMoney(const char* text)
{
    // Dereferences the parse result directly; every literal passed in is a plain decimal such as
    // "50", "-5" or "20.5".
    return *Money::parse(QString::fromLatin1(text));
}

}  // namespace

TEST(OrderBandsText, OrderAndPartStatusWordsAreTwoTables)
{
    // One status code with its order word and its part word; the two tables differ only for
    // cancelled and stock-ready.
    struct Row {
        QString status;
        QString order;
        QString part;
    };
    const Row rows[] = {{id(codes::pstNotSubmitted), u"未提交"_s, u"未提交"_s},
                        {id(codes::pstPending), u"确认中"_s, u"确认中"_s},
                        {id(codes::pstCancelled), u"取消采购"_s, u"已取消采购"_s},
                        {id(codes::pstConfirmed), u"已确认"_s, u"已确认"_s},
                        {id(codes::pstStockReady), u"已备货"_s, u"完成备货"_s},
                        {id(codes::pstShipped), u"已发货"_s, u"已发货"_s},
                        {id(codes::pstReceived), u"已收货"_s, u"已收货"_s},
                        {rsCancelApplied, u"未知"_s, u"未知"_s},
                        {id(codes::pstShipped).toLower(), u"未知"_s, u"未知"_s},
                        {QString(), u"未知"_s, u"未知"_s}};
    for (const Row& r : rows) {
        EXPECT_EQ(orderStatusWord(r.status), r.order) << r.status.toStdString();
        EXPECT_EQ(partStatusWord(r.status), r.part) << r.status.toStdString();
    }
}

TEST(OrderBandsText, OrderStatusLabel)
{
    const QString live = id(codes::recLive), voided = id(codes::recVoided);
    // The reason "x" is dropped for a shipped order: only a cancelled status carries the reason as
    // its hint.
    EXPECT_EQ(orderStatusText(live, id(codes::pstShipped), u"x"_s), (StyledText{u"单据状态：已发货"_s, kBlue, {}}));
    // A cancelled order carries its reason as the hint.
    EXPECT_EQ(orderStatusText(live, id(codes::pstCancelled), u"缺货"_s),
              (StyledText{u"单据状态：取消采购"_s, kBlue, u"缺货"_s}));
    // Voided wins over any processing status, in black.
    EXPECT_EQ(orderStatusText(voided, id(codes::pstShipped), {}), (StyledText{u"单据状态：已作废"_s, kBlack, {}}));
    // An unknown processing code still yields a status label, with the unknown word.
    EXPECT_EQ(orderStatusText(live, u"??"_s, {}).text, u"单据状态：未知"_s);
}

TEST(OrderBandsText, SettlementStatus)
{
    struct Row {
        const char* payStats;
        const char* ddtn;
        const char* othr;
        QString text;
        QColor colour;
    };
    // Paid wins whatever the amounts are. When unpaid, a positive deduction and then a positive
    // deposit are joined by ';' in blue, non-positive amounts are left out (-1 with 12.25 shows
    // the deposit alone), and with neither positive the status is red unpaid.
    const Row rows[] = {
        {"1", "0", "0", u"结算状态：已付款"_s, kGreen},
        {"1", "50", "20", u"结算状态：已付款"_s, kGreen},
        {"0", "0", "0", u"结算状态：未付款"_s, kRed},
        {"0", "-5", "0", u"结算状态：未付款"_s, kRed},
        {"0", "50", "0", u"结算状态：余额抵扣50元"_s, kBlue},
        {"0", "50", "20.5", u"结算状态：余额抵扣50元;已付订金20.5元"_s, kBlue},
        {"0", "0", "100", u"结算状态：已付订金100元"_s, kBlue},
        {"0", "-1", "12.25", u"结算状态：已付订金12.25元"_s, kBlue},
    };
    for (const Row& r : rows) {
        const StyledText s = settlementStatusText(QString::fromLatin1(r.payStats), parsedMoney(r.ddtn), parsedMoney(r.othr));
        EXPECT_EQ(s.text, r.text);
        EXPECT_EQ(s.color, r.colour) << s.text.toStdString();
    }
}

TEST(OrderBandsText, OrderCommands)
{
    const QString live = id(codes::recLive), voided = id(codes::recVoided), pending = id(codes::pstPending),
                  confirmed = id(codes::pstConfirmed), ready = id(codes::pstStockReady),
                  cancelled = id(codes::pstCancelled), shipped = id(codes::pstShipped);
    // Defaults give an unpaid order with no last link and statement type "0".
    auto order = [](QString status, QString pchStats, QString abnormal, QString payStats = u"0"_s,
                    QString lastLink = {}, QString stmtType = u"0"_s) {
        OrderSlots o;
        o.Status = std::move(status);
        o.PchStats = std::move(pchStats);
        o.IsAbnormal = std::move(abnormal);
        o.PayStats = std::move(payStats);
        o.LastLkID = std::move(lastLink);
        o.StmtType = std::move(stmtType);
        return o;
    };
    struct Row {
        const char* name;
        OrderSlots slots_;
        bool cancellablePart;
        // Expected fields in order: image manage, solution command, whole cancel, pay, cancel
        // order.
        OrderCommands expected;
    };
    using S = SolutionCommand;
    // A live pending order with IsAbnormal 3 offers a solution. A last link or a record that is
    // not live turns it into the original-order command.
    const Row rows[] = {
        {"solution offered", order(live, pending, u"3"_s), false, {true, S::Solution, false, true, false}},
        {"solution needs a live record", order(id(codes::recNew), pending, u"3"_s, u"0"_s, u"L"_s), false,
         {true, S::Original, false, true, false}},
        {"original order of a solution", order(live, confirmed, u"0"_s, u"0"_s, u"L"_s), false,
         {true, S::Original, false, true, false}},
        {"whole cancel with a cancellable part", order(live, confirmed, u"0"_s), true, {true, S::Hidden, true, true, false}},
        {"whole cancel when stock ready", order(live, ready, u"0"_s), true, {true, S::Hidden, true, true, false}},
        {"no whole cancel when every part is applied for", order(live, confirmed, u"0"_s), false,
         {true, S::Hidden, false, true, false}},
        {"no whole cancel once shipped", order(live, shipped, u"0"_s), true, {true, S::Hidden, false, true, false}},
        {"cancel order: confirmed with IsAbnormal 2", order(live, confirmed, u"2"_s), false,
         {true, S::Hidden, false, true, true}},
        {"cancel order: cancelled, no pay", order(live, cancelled, u"0"_s), false, {true, S::Hidden, false, false, true}},
        {"paid: no pay button", order(live, confirmed, u"0"_s, u"1"_s), false, {true, S::Hidden, false, false, false}},
        {"monthly settlement: no pay button", order(live, confirmed, u"0"_s, u"0"_s, {}, u"1"_s), false,
         {true, S::Hidden, false, false, false}},
        {"voided: no pictures, pay or cancel", order(voided, cancelled, u"2"_s), true,
         {false, S::Hidden, false, false, false}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(orderCommands(r.slots_, r.cancellablePart), r.expected) << r.name;

    // In these cases a part counts as cancellable only with first argument 0 and status confirmed
    // or stock-ready.
    EXPECT_TRUE(isCancellablePart(0, confirmed));
    EXPECT_TRUE(isCancellablePart(0, ready));
    EXPECT_FALSE(isCancellablePart(1, confirmed));
    EXPECT_FALSE(isCancellablePart(0, pending));
}

TEST(OrderBandsText, VehicleTexts)
{
    // The plate is trimmed; a blank plate drops the brackets entirely.
    EXPECT_EQ(vehicleNameText(u"张师傅的车"_s, u" 粤A12345 "_s), u"张师傅的车(粤A12345)"_s);
    EXPECT_EQ(vehicleNameText(u"张师傅的车"_s, u"   "_s), u"张师傅的车"_s);
    EXPECT_EQ(carTypeText(u"朗行"_s, u"0"_s), (StyledText{u"KQ车型简称：朗行"_s, kBlack, {}}));
    EXPECT_EQ(carTypeText(u"自编车型"_s, u"1"_s),
              (StyledText{u"KQ车型简称：自编车型"_s, kRed, u"此车型为用户自定义，非系统标准车型！"_s}));
    // The vehicle-type dialog takes the origin as an integer; text that is none counts as user-defined.
    EXPECT_EQ(carTypeSign(u"0"_s), 0);
    EXPECT_EQ(carTypeSign(u"2"_s), 2);
    // Text that does not parse as a number gives 1, the user-defined sign.
    EXPECT_EQ(carTypeSign(u"abc"_s), 1);
    EXPECT_EQ(carTypeSign(QString()), 1);
}

TEST(OrderBandsText, PartNameAndChangeKind)
{
    EXPECT_EQ(partNameText(3, u"刹车片"_s, u"0"_s), (StyledText{u"3.刹车片"_s, kBlack, {}}));
    EXPECT_EQ(partNameText(1, u"自编件"_s, u"1"_s),
              (StyledText{u"1.自编件"_s, kRed, u"此配件为用户自定义，非系统标准配件！"_s}));

    struct Row {
        int last;
        int next;
        const char* abnormal;
        std::optional<QString> expected;
    };
    // With IsAbnormal "3" a non-negative next kind wins: (0,2,"3") gives the split word. Otherwise
    // the last kind counts: (0,2,"1") gives normal, and (3,-1,"3") falls back to last kind 3. A
    // negative chosen kind gives nullopt, and the unknown kind 7 gives an empty string.
    const Row rows[] = {{0, 2, "3", u"拆分"_s},  {0, 2, "1", u"正常"_s},     {-1, 2, "1", std::nullopt},
                        {-1, -1, "3", std::nullopt}, {-1, 1, "3", u"合并"_s}, {3, -1, "3", u"替换"_s},
                        {4, -1, "0", u"取消采购"_s}, {7, -1, "0", QString()}};
    for (const Row& r : rows)
        EXPECT_EQ(changeKindText(r.last, r.next, QString::fromLatin1(r.abnormal)), r.expected)
            << r.last << "/" << r.next << "/" << r.abnormal;
}

TEST(OrderBandsText, ConfigurationText)
{
    // "  A：" puts 4 characters before the value: 24 more make 28.
    const QList<ConfigRow> exact{{u"A"_s, QString(24, u'x')}};
    EXPECT_EQ(configText(BandView::OrderDetail, exact, std::nullopt).shown, u"  A："_s + QString(24, u'x'));
    const QList<ConfigRow> over{{u"A"_s, QString(25, u'x')}};
    // One character over the limit cuts back to the 28-character prefix and adds "...".
    EXPECT_EQ(configText(BandView::OrderDetail, over, std::nullopt).shown, u"  A："_s + QString(24, u'x') + u"..."_s);

    // Blank values are left out; a configuration without values shows the enquiry remark alone.
    const QList<ConfigRow> blank{{u"颜色"_s, u"  "_s}, {u"位置"_s, QString()}};
    // CutText holds shown text, hint and a flag; here the remark fills both the shown text and the
    // hint, and the flag stays false.
    EXPECT_EQ(configText(BandView::OrderList, blank, u"只要原厂"_s), (CutText{u"只要原厂"_s, u"只要原厂"_s, false}));
    const QList<ConfigRow> rows{{u"位置"_s, u" 前左 "_s}, {u"颜色"_s, u" "_s}};
    EXPECT_EQ(configText(BandView::OrderList, rows, u"原厂优先"_s).shown, u"  位置：前左;原厂优先"_s);
    // The delivery list builds the same joined text as the order list.
    EXPECT_EQ(configText(BandView::DeliveryList, rows, u"原厂优先"_s).shown, u"  位置：前左;原厂优先"_s);
    // The delivery detail shows the values alone, whole, without a hint.
    const QList<ConfigRow> longRows{{u"A"_s, QString(40, u'y')}};
    EXPECT_EQ(configText(BandView::DeliveryDetail, longRows, u"备注"_s), (CutText{u"  A："_s + QString(40, u'y'), {}, false}));
    // The hint is the whole text cut every 39 characters.
    const CutText hinted = configText(BandView::OrderDetail, longRows, std::nullopt);
    // 40 values make 42 characters with the leading spaces. The first piece of 39 holds 35 values,
    // the last 5 follow the \r, and the hint starts without the leading spaces.
    EXPECT_EQ(hinted.hint, u"A："_s + QString(35, u'y') + u"\r"_s + QString(5, u'y'));
}

TEST(OrderBandsText, RemarkText)
{
    const QString pending = id(codes::pstPending), confirmed = id(codes::pstConfirmed), ready = id(codes::pstStockReady),
                  shipped = id(codes::pstShipped), notSubmitted = id(codes::pstNotSubmitted);
    // Statuses that still accept remarks: a blank detail remark becomes the placeholder with the
    // flag set, and the remark log may add and opens.
    for (const QString& s : {pending, confirmed, ready, rsCancelApplied}) {
        EXPECT_EQ(remarkText(BandView::OrderDetail, u"  "_s, s), (CutText{u"\r提示：双击增加备注"_s, {}, true}));
        EXPECT_TRUE(remarkLogMayAdd(s));
        EXPECT_TRUE(remarkLogOpens(s, u"P1"_s));
    }
    // Once shipped there is no placeholder and nothing may be added, though the log still opens. A
    // not-submitted status or an empty part id keeps it closed.
    EXPECT_EQ(remarkText(BandView::OrderList, QString(), shipped), (CutText{QString(), QString(), false}));
    EXPECT_FALSE(remarkLogMayAdd(shipped));
    EXPECT_TRUE(remarkLogOpens(shipped, u"P1"_s));
    EXPECT_FALSE(remarkLogOpens(notSubmitted, u"P1"_s));
    EXPECT_FALSE(remarkLogOpens(shipped, QString()));

    EXPECT_EQ(remarkText(BandView::OrderDetail, QString(39, u'r'), shipped).shown, QString(39, u'r'));
    // 40 characters go over the limit of 39: the shown text is 39 plus "...", and the hint breaks
    // them into 39 and 1.
    EXPECT_EQ(remarkText(BandView::OrderDetail, QString(40, u'r'), shipped).shown, QString(39, u'r') + u"..."_s);
    EXPECT_EQ(remarkText(BandView::OrderDetail, QString(40, u'r'), shipped).hint, QString(39, u'r') + u"\r"_s + u"r"_s);
    // The delivery list trims the remark first, then cuts at 20: the 21 trimmed characters become
    // 20 plus "...".
    EXPECT_EQ(remarkText(BandView::DeliveryList, u" "_s + QString(21, u'r'), pending).shown, QString(20, u'r') + u"..."_s);
    EXPECT_EQ(remarkText(BandView::DeliveryList, QString(), pending).shown, QString());
    // The delivery detail shows the remark exactly as given, spaces included, with no hint.
    EXPECT_EQ(remarkText(BandView::DeliveryDetail, u" as is "_s, pending), (CutText{u" as is "_s, {}, false}));
}

TEST(OrderBandsText, PartLinks)
{
    const QString confirmed = id(codes::pstConfirmed), ready = id(codes::pstStockReady), shipped = id(codes::pstShipped),
                  received = id(codes::pstReceived), pending = id(codes::pstPending);
    // The cancel link (hook "0") needs first argument 0 and a confirmed or stock-ready status. A
    // shipped or received status gives delivery details (hook "1") whatever the first argument is,
    // and pending gives nothing.
    EXPECT_EQ(orderPartLink(0, confirmed), (PartLink{u"取消采购"_s, u"0"_s}));
    EXPECT_EQ(orderPartLink(0, ready), (PartLink{u"取消采购"_s, u"0"_s}));
    EXPECT_EQ(orderPartLink(1, confirmed), std::nullopt);
    EXPECT_EQ(orderPartLink(0, shipped), (PartLink{u"发货详情"_s, u"1"_s}));
    EXPECT_EQ(orderPartLink(1, received), (PartLink{u"发货详情"_s, u"1"_s}));
    EXPECT_EQ(orderPartLink(0, pending), std::nullopt);

    // A shipped status gives confirm receipt whatever the third argument is. A received status
    // gives the return link (hook "2") only with a non-zero third argument and only in the
    // delivery list, and order views get no receipt link.
    EXPECT_EQ(receiptLink(BandView::DeliveryList, shipped, 0), (PartLink{u"确认收货"_s, u"1"_s}));
    EXPECT_EQ(receiptLink(BandView::DeliveryList, shipped, 3), (PartLink{u"确认收货"_s, u"1"_s}));
    EXPECT_EQ(receiptLink(BandView::DeliveryList, received, 0), std::nullopt);
    EXPECT_EQ(receiptLink(BandView::DeliveryList, received, 2), (PartLink{u"申请退货"_s, u"2"_s}));
    EXPECT_EQ(receiptLink(BandView::DeliveryDetail, shipped, 0), (PartLink{u"确认收货"_s, u"1"_s}));
    EXPECT_EQ(receiptLink(BandView::DeliveryDetail, received, 2), std::nullopt);
    EXPECT_EQ(receiptLink(BandView::OrderDetail, shipped, 2), std::nullopt);
}

TEST(OrderBandsText, ViewDifferences)
{
    struct Row {
        BandView view;
        QString configHead, remarkHead;
        bool nameHint, tax, rtApply, receipt;
        QString business, caption;
        int lever;
        QString showName, statusCaption;
    };
    // One row per view. The two delivery views take their business names as literals, and every
    // other column is the view's own value.
    const Row rows[] = {
        {BandView::OrderList, u"功能配置及询价描述"_s, u"采购配件描述"_s, true, false, true, false, kPurchaseBusiness,
         u"采购单提醒"_s, 2, u"采购配件"_s, QString()},
        {BandView::OrderDetail, u"功能配置及询价描述"_s, u"采购备注"_s, true, false, true, false, kPurchaseBusiness,
         u"采购单提醒"_s, 2, QString(), u"采购配件状态"_s},
        {BandView::DeliveryList, u"功能配置及询价描述"_s, u"采购配件描述"_s, false, true, false, true,
         u"GetDeliveryDocumentsNew"_s, u"售后管理"_s, 5, u"发货配件"_s, QString()},
        {BandView::DeliveryDetail, u"功能配置及配件描述"_s, u"采购备注"_s, false, true, false, true,
         u"GetPurchaseDocumentsNew"_s, u"发货单提醒"_s, 5, QString(), u"采购配件状态"_s},
    };
    for (const Row& r : rows) {
        const ViewConfig c = viewConfig(r.view);
        const int v = int(r.view);
        EXPECT_EQ(c.configHead, r.configHead) << v;
        EXPECT_EQ(c.remarkHead, r.remarkHead) << v;
        EXPECT_EQ(c.vehicleNameHint, r.nameHint) << v;
        EXPECT_EQ(c.taxIcon, r.tax) << v;
        EXPECT_EQ(c.rtApplyMark, r.rtApply) << v;
        EXPECT_EQ(c.receiptLink, r.receipt) << v;
        EXPECT_EQ(c.business, r.business) << v;
        EXPECT_EQ(c.reminderCaption, r.caption) << v;
        EXPECT_EQ(c.reminderLever, r.lever) << v;
        EXPECT_EQ(c.statusShowName, r.showName) << v;
        EXPECT_EQ(c.statusCaption, r.statusCaption) << v;
    }
    // Of the two order views, only the list carries the part link.
    EXPECT_TRUE(viewConfig(BandView::OrderList).orderPartLink);
    EXPECT_FALSE(viewConfig(BandView::OrderDetail).orderPartLink);
}

TEST(OrderBandsText, ReminderAndDetailsTexts)
{
    EXPECT_EQ(partPicturesReminder(BandView::OrderDetail, u"青枫示范"_s, u"PO001"_s, u"刹车片"_s),
              u"青枫示范为采购单【PO001】【刹车片】添加了新的配件图片"_s);
    EXPECT_EQ(partPicturesReminder(BandView::DeliveryList, u"青枫示范"_s, u"FH9"_s, u"灯"_s),
              u"青枫示范为发货单【FH9】【灯】添加了新的配件图片"_s);
    EXPECT_EQ(orderPicturesReminder(u"青枫示范"_s, u"PO001"_s), u"青枫示范为采购单【PO001】添加了新的单据图片"_s);
    // Lines are joined with \r and the captions padded to line up. The area code, number and
    // extension are joined by spaces.
    EXPECT_EQ(orderDetailsText({u"PO001"_s, u"王强"_s, u"13800000000"_s, u"020"_s, u"88886666"_s, u"12"_s,
                                u"广州市天河区"_s, u"上午送"_s}),
              u"订单单号：PO001\r  收货人：王强\r    手机：13800000000\r    电话：020 88886666 12\r"
              u"收货地址：广州市天河区\r订单备注：上午送"_s);
    // Seconds are dropped and month, day and hour are zero-padded.
    EXPECT_EQ(entryTimeText(QDateTime(QDate(2026, 12, 1), QTime(8, 5, 59))), u"录入时间：2026-12-01 08:05"_s);
    EXPECT_EQ(orderPicturesHint(3), u"此单据上传图片：3张"_s);
}

TEST(OrderBandsText, Requests)
{
    // Each request is key=value lines, each ending in \r\n.
    EXPECT_EQ(inqPartParams(u"Q1"_s).text(), u"DataAction=8\r\nDocEntry=Q1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(nowChatParams(1, u"P1"_s).text(), u"DataAction=14\r\nKind=1\r\nDocEntry=P1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(orderLoadParams(u"A\r\nB"_s).text(),
              u"DataAction=31\r\nResultDataset=1\r\nPurchaseID=A\u000BB\r\n"_s);
}
