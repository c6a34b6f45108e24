// What the enquiry cards show, as tables: the status text, the date labels, the buttons an enquiry offers, the
// solution link and status of a part, the configuration text, the quotation's texts, and the search lines.

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/cards/EnquiryCardText.h"
#include "enquiry/EnquiryListRequests.h"
#include "platform/core/MemTable.h"
#include "enquiry/uEnquiryStatus.h"
#include "remote/uTools.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace enquirycards;

namespace {

// This turns a QStringView code constant into a QString so that it can be stored, compared and
// lower-cased.
QString code(QStringView id)
{
    return id.toString();
}

const QString kDraft = code(kq::codes::recDraft);
const QString kLive = code(kq::codes::recLive);
const QString kVoided = code(kq::codes::recVoided);
const QString kNotSubmitted = code(kq::codes::pstNotSubmitted);
const QString kPending = code(kq::codes::pstPending);
const QString kConfirmed = code(kq::codes::pstConfirmed);
const QString kCancelled = code(kq::codes::pstCancelled);
const QString kSolution = code(kq::codes::ssHasSolution);

TEST(EnquiryCardText, StatusText)
{
    struct Case {
        const char* name;
        QString status, inqStats, subEqSt;
        StyledText expected;
    };
    // A voided document shows 已作废 in black whatever its other states. Otherwise the enquiry's
    // status picks a blue text. A solution adds "(有方案)" only while quoting. Only the
    // cannot-be-quoted case carries the reason passed as the fourth argument, in the third member.
    // An unknown id, or a known one in another case, gives 未知.
    const Case cases[] = {
        {"voided wins over any status", kVoided, kPending, kSolution, {u"单据状态：已作废"_s, kBlack, {}}},
        {"not submitted", kDraft, kNotSubmitted, {}, {u"单据状态：未提交"_s, kStatusBlue, {}}},
        {"quoting", kLive, kPending, {}, {u"单据状态：报价中"_s, kStatusBlue, {}}},
        {"quoting with a solution", kLive, kPending, kSolution, {u"单据状态：报价中(有方案)"_s, kStatusBlue, {}}},
        {"quoted", kLive, kConfirmed, kSolution, {u"单据状态：已完成"_s, kStatusBlue, {}}},
        {"cannot be quoted, with its reason", kLive, kCancelled, {}, {u"单据状态：无法报价"_s, kStatusBlue, u"缺货"_s}},
        {"unknown", kLive, u"F1087F12-3098-4AC1-BB8D-35BF50659EE8"_s, {}, {u"单据状态：未知"_s, kStatusBlue, {}}},
        {"ids are compared exactly", kLive, kPending.toLower(), {}, {u"单据状态：未知"_s, kStatusBlue, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enquiryStatusText(c.status, c.inqStats, c.subEqSt, u"缺货"_s), c.expected) << c.name;
}

TEST(EnquiryCardText, DateLabels)
{
    // The three times differ, so each label shows which one it used.
    const QDateTime expected(QDate(2026, 12, 13), QTime(11, 0));
    const QDateTime done(QDate(2026, 12, 12), QTime(15, 20, 59));
    const QDateTime refused(QDate(2026, 12, 10), QTime(9, 5));
    struct Case {
        QString inqStats;
        QDateTime expectedAt;
        QString text;
    };
    // Quoting uses the expected time, done uses the completion time and refused uses the refusal
    // time. A missing expected time, or a status not yet submitted, leaves only the caption.
    // Seconds are dropped: 15:20:59 shows as 15:20.
    const Case cases[] = {
        {kPending, expected, u"预计报价时间：2026-12-13 11:00"_s},
        {kPending, {}, u"预计报价时间："_s},
        {kConfirmed, expected, u"完成报价时间：2026-12-12 15:20"_s},
        {kCancelled, expected, u"无法报价时间：2026-12-10 09:05"_s},
        {kNotSubmitted, expected, u"预计报价时间："_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quotationDateText(c.inqStats, c.expectedAt, done, refused), c.text);
    // A valid first time is shown as the submit time. Otherwise the second time is shown as the
    // entry time.
    EXPECT_EQ(entryDateText(done, refused), u"提交时间：2026-12-12 15:20"_s);
    EXPECT_EQ(entryDateText({}, refused), u"录入时间：2026-12-10 09:05"_s);
    // The plate is trimmed and put in parentheses, and a blank plate is left out.
    EXPECT_EQ(vehicleText(u"张先生"_s, u" 沪A3K521 "_s), u"张先生(沪A3K521)"_s);
    EXPECT_EQ(vehicleText(u"陈先生"_s, u"  "_s), u"陈先生"_s);
    // A custom model (1) is red, with a warning line, "\r" and the name as its third member. A
    // library model (0) is black and carries just its name there.
    EXPECT_EQ(carModelText(u"岭峰H6"_s, 1), (StyledText{u"岭峰H6"_s, kRed, u"此车型为用户自定义，非系统标准车型！\r岭峰H6"_s}));
    EXPECT_EQ(carModelText(u"朗行"_s, 0), (StyledText{u"朗行"_s, kBlack, u"朗行"_s}));
}

TEST(EnquiryCardText, ButtonsOfEachKindOfEnquiry)
{
    using SB = SolutionButton;
    struct Case {
        const char* name;
        QString status, inqStats, subEqSt, lastLink;
        bool effectiveQuote;
        EnquiryButtons expected;
    };
    // The four draft buttons are set together, since every case expects them to agree.
    auto buttons = [](bool carPictures, bool draft, SB solution, bool copy, bool batch, bool chatCaption, bool chat) {
        EnquiryButtons b;
        b.carPictures = carPictures;
        b.changeCar = b.addPart = b.submit = b.voidDocument = draft;
        b.solution = solution;
        b.copy = copy;
        b.batchPurchase = batch;
        b.wholeChatCaption = chatCaption;
        b.wholeChat = chat;
        return b;
    };
    const QString link = u"E1A70000-0000-4000-8000-000000000003"_s;
    // The cases cover the following rules. Car pictures are hidden only when voided. The draft
    // buttons follow the document status even while pending. The solution button needs a live
    // document, a solution and a last link, and shows the original once the enquiry is quoted.
    // Copy comes with quoted and cannot-quote. Batch purchase follows effectiveQuote. Chat is
    // live-only and absent once quoted.
    const Case cases[] = {
        {"draft", kDraft, kNotSubmitted, {}, {}, false, buttons(true, true, SB::Hidden, false, false, true, false)},
        {"quoting", kLive, kPending, {}, {}, false, buttons(true, false, SB::Hidden, false, false, true, true)},
        {"quoting with a solution", kLive, kPending, kSolution, link, true,
         buttons(true, false, SB::Solution, false, true, true, true)},
        {"a solution not yet live", kDraft, kPending, kSolution, {}, false,
         buttons(true, true, SB::Hidden, false, false, true, false)},
        {"a platform solution itself", kLive, kConfirmed, {}, link, true,
         buttons(true, false, SB::Original, true, true, false, false)},
        {"quoted, all quotations expired", kLive, kConfirmed, {}, {}, false,
         buttons(true, false, SB::Hidden, true, false, false, false)},
        {"cannot be quoted", kLive, kCancelled, {}, {}, false, buttons(true, false, SB::Hidden, true, false, true, true)},
        {"voided", kVoided, kNotSubmitted, {}, {}, false, buttons(false, false, SB::Hidden, false, false, true, false)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enquiryButtons(c.status, c.inqStats, c.subEqSt, c.lastLink, c.effectiveQuote), c.expected) << c.name;
}

TEST(EnquiryCardText, PartLinesAndTheirStatus)
{
    // The part's number and a dot precede its name. A custom part (1) is red and carries a
    // warning.
    EXPECT_EQ(partNameText(2, u"前刹车片"_s, 0), (StyledText{u"2.前刹车片"_s, kBlack, {}}));
    EXPECT_EQ(partNameText(3, u"门饰板卡扣"_s, 1),
              (StyledText{u"3.门饰板卡扣"_s, kRed, u"此配件为用户自定义，非系统标准配件！"_s}));

    struct Link {
        int last, next;
        QString subEqSt;
        std::optional<QString> text;
    };
    // A last link from 0 to 4 maps to 正常, 合并, 拆分, 替换 and 无法报价, and any other value gives the
    // fallback text. With a solution, the next link's text wins; with last link 0 and next 3 that
    // gives 替换. With neither a last link nor a solution there is no text at all.
    const Link links[] = {
        {-1, -1, kSolution, std::nullopt}, {0, -1, {}, u"正常"_s},       {1, -1, {}, u"合并"_s},
        {2, -1, {}, u"拆分"_s},             {3, -1, {}, u"替换"_s},        {4, -1, {}, u"无法报价"_s},
        {0, 3, kSolution, u"替换"_s},       {0, 3, {}, u"正常"_s},         {-1, 2, kSolution, u"拆分"_s},
        {-1, 2, {}, std::nullopt},         {7, -1, {}, u"方案"_s},
    };
    for (const Link& l : links)
        EXPECT_EQ(solutionLinkText(l.last, l.next, l.subEqSt, u"方案"_s), l.text) << l.last << "/" << l.next;

    EXPECT_EQ(partStatusText(kNotSubmitted), u"未提交"_s);
    EXPECT_EQ(partStatusText(kPending), u"报价中"_s);
    EXPECT_EQ(partStatusText(kConfirmed), u"已完成"_s);
    EXPECT_EQ(partStatusText(kCancelled), u"无法报价"_s);
    EXPECT_EQ(partStatusText({}), u"未知"_s);
}

TEST(EnquiryCardText, ConfigurationText)
{
    // The trimmed values keep their captions, and the blank colour is skipped. Each pair is
    // written with two leading spaces and a full-width colon.
    const QList<ConfigRow> rows{{u"安装位置"_s, u" 前轮 "_s}, {u"颜色"_s, u"  "_s}, {u"材料"_s, u"陶瓷"_s}};
    struct Case {
        const char* name;
        QList<ConfigRow> rows;
        QString remark, inqStats;
        ConfigText expected;
    };
    const QString config = u"  安装位置：前轮  材料：陶瓷"_s;
    const QString longText = config + u";原车配件在左前轮处有异响，需要同时更换固定卡子和防尘套，请报原厂件和品牌件两种价格"_s;
    // configText gives the card text, the hint and a flag for the prompt. The remark follows the
    // configuration after ";" and stands alone when there is no configuration. With nothing while
    // quoting, the prompt is shown and flagged; once quoted, everything stays empty. A long text
    // is cut to 28 characters plus "...", and its hint is broken with "\r" after the 39th
    // character.
    const Case cases[] = {
        {"configuration and remark", rows, u"原厂"_s, kPending, {config + u";原厂"_s, QString(config + u";原厂"_s).trimmed(), false}},
        {"remark only", {}, u"要原厂件"_s, kPending, {u"要原厂件"_s, u"要原厂件"_s, false}},
        {"nothing while quoting: the prompt", {}, {}, kPending, {u"\r提示：双击增加描述"_s, {}, true}},
        {"nothing once quoted", {}, {}, kConfirmed, {{}, {}, false}},
        {"long: cut at 28, hint wrapped every 39", rows, longText.mid(config.size() + 1), kPending,
         {longText.left(28) + u"..."_s, QString(longText.left(39) + u"\r"_s + longText.mid(39)).trimmed(), false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(configText(c.rows, c.remark, c.inqStats), c.expected) << c.name;
    EXPECT_EQ(kDescribePrompt, u"\r提示：双击增加描述"_s);
}

TEST(EnquiryCardText, QuotationTexts)
{
    EXPECT_EQ(supplierText(u"申城汽配城"_s, u"王强"_s), u"申城汽配城(王强)"_s);
    // priceText takes an optional Money and adds the yen sign with two decimals. No price gives an
    // empty text.
    EXPECT_EQ(priceText(Money::parse(u"268.5"_s)), u"￥268.50"_s);
    EXPECT_EQ(priceText(std::nullopt), QString());
    EXPECT_EQ(cartLink(true), (CartLink{u"加入购物车"_s, true}));
    EXPECT_EQ(cartLink(false), (CartLink{u"报价已失效"_s, false}));
    // Each quality maps to an image index. pqNew has none, which gives -1.
    EXPECT_EQ(qualityImage(pqGenuine), 0);
    EXPECT_EQ(qualityImage(pqUsedGrade), 2);
    EXPECT_EQ(qualityImage(pqOESupplier), 8);
    EXPECT_EQ(qualityImage(pqImported), 9);
    EXPECT_EQ(qualityImage(pqTaiwan), 10);
    EXPECT_EQ(qualityImage(pqDomestic), 11);
    EXPECT_EQ(qualityImage(pqNew), -1);
    // The quality's own name is followed by the given name in full-width parentheses, which are
    // left out when no name is given.
    EXPECT_EQ(qualityClickText(pqGenuine, u"原厂正品"_s), u"该价格所提供的配件品质为：原厂品质"_s
                                                              + u"（原厂正品）"_s);
    EXPECT_EQ(qualityClickText(pqGenuine, {}), u"该价格所提供的配件品质为：原厂品质"_s);
    EXPECT_EQ(orderPeriodHint(3), u"订货期：3天"_s);
    EXPECT_EQ(invoiceHint(code(kq::codes::invVat)), u"增值税发票"_s);
    EXPECT_EQ(invoiceClickText(code(kq::codes::invOrdinary)), u"此单开票类型为：普通发票"_s);
    // An enquiry with no invoice gives no hint at all.
    EXPECT_EQ(invoiceHint(code(kq::codes::invNone)), QString());
    EXPECT_EQ(carPicturesHint(3), u"此车型上传图片：3张"_s);
    EXPECT_EQ(partPicturesHint(1), u"此配件上传图片：1张"_s);
}

TEST(EnquiryCardText, SearchLinesInTheirOrder)
{
    SearchInput in;
    in.partName = u" 刹车片 "_s;
    in.plate = u"沪A"_s;
    in.purchasableOnly = true;
    in.ownerId = u"C0A1B2C3-0000-4000-8000-000000000001"_s;
    in.docNum = u"XJ26"_s;
    in.from = QDate(2026, 12, 1);
    in.to = QDate(2026, 12, 12);
    // The second row counts only while it is shown.
    EXPECT_EQ(searchLines(in), (QStringList{u"PartName= 刹车片 "_s, u"PlateNum=沪A"_s, u"PchCheck=1"_s}));
    in.moreShown = true;
    // The second row adds owner, document number and both dates in ISO form, always after the
    // first row's lines.
    EXPECT_EQ(searchLines(in), (QStringList{u"PartName= 刹车片 "_s, u"PlateNum=沪A"_s, u"PchCheck=1"_s,
                                            u"KQOwnID=C0A1B2C3-0000-4000-8000-000000000001"_s, u"DocNum=XJ26"_s,
                                            u"CredateF=2026-12-01"_s, u"CredateE=2026-12-12"_s}));
    SearchInput blank;
    blank.partName = u"  "_s;
    blank.plate = u" "_s;
    EXPECT_TRUE(searchLines(blank).isEmpty());

    // The purchasable tick goes with a count once, whether it came with the search or was ticked since.
    EXPECT_EQ(countFilterLines({u"PchCheck=1"_s}, true), QStringList{u"PchCheck=1"_s});
    EXPECT_EQ(countFilterLines({u"PlateNum=沪A"_s}, true), (QStringList{u"PlateNum=沪A"_s, u"PchCheck=1"_s}));
    EXPECT_EQ(countFilterLines({u"PlateNum=沪A"_s}, false), QStringList{u"PlateNum=沪A"_s});

    // The voided list offers a single choice with an empty status. The own list offers five,
    // starting with "all statuses".
    EXPECT_EQ(statusChoices(true).size(), 1);
    EXPECT_EQ(statusChoices(true).first().caption, u"已作废"_s);
    EXPECT_TRUE(statusChoices(true).first().status.isEmpty());
    const QList<StatusChoice> own = statusChoices(false);
    ASSERT_EQ(own.size(), 5);
    EXPECT_EQ(own[0].caption, u"全部状态"_s);
    EXPECT_EQ(own[2].caption, u"报价中"_s);
    EXPECT_EQ(own[2].status, kPending);
    EXPECT_EQ(own[4].status, kCancelled);
}

TEST(EnquiryStatusDiagram, StepsMarkedForEachStatus)
{
    using enquirystatus::Steps;
    struct Case {
        const char* name;
        QString inqStats;
        Steps expected;
    };
    // Each step set holds the current step, three done marks, a refused flag and the last step's
    // caption. An empty or unrelated status gives step 0 with nothing marked.
    const Case cases[] = {
        {"not submitted", kNotSubmitted, {1, {true, false, false}, false, u"已完成"_s}},
        {"quoting", kPending, {2, {true, true, false}, false, u"已完成"_s}},
        {"quoted", kConfirmed, {3, {true, true, true}, false, u"已完成"_s}},
        {"cannot be quoted", kCancelled, {4, {true, true, true}, true, u"无法报价"_s}},
        {"empty", {}, {0, {false, false, false}, false, u"已完成"_s}},
        {"unknown", kVoided, {0, {false, false, false}, false, u"已完成"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(enquirystatus::stepsFor(c.inqStats), c.expected) << c.name;
}

}  // namespace

// ---- the enquiry list's own lines ------------------------------------------------------------------------------

namespace {

TEST(EnquiryListRequests, DetailKeysSplitLibraryAndOwnCarModels)
{
    MemTable ids;
    // CarType 0 means a library model and 1 an own model, judging by the A and B keys they produce
    // below.
    ids.loadFrom({{u"DocEntry"_s, FieldType::Guid, 36},
                  {u"KQOwnID"_s, FieldType::Guid, 36},
                  {u"CarType"_s, FieldType::Integer, 0},
                  {u"CarID"_s, FieldType::String, 36}},
                 {{u"E1"_s, u"V1"_s, 0, u"LY0100001"_s},
                  {u"E2"_s, u"V2"_s, 1, u"C1"_s},
                  {u"E3"_s, u"V3"_s, 0, u"LY0300002"_s}});
    // Enquiries are numbered 1 to n. Library car ids go to the A series and own ones to the B
    // series, each with its own counter: E3's car is CarIDA2. The three counts close the text.
    EXPECT_EQ(enquirylist::detailKeys(ids).text(),
              u"KQOwnID1=V1\r\nCarIDA1=LY0100001\r\nIqryDocEntry1=E1\r\n"
              u"KQOwnID2=V2\r\nCarIDB1=C1\r\nIqryDocEntry2=E2\r\n"
              u"KQOwnID3=V3\r\nCarIDA2=LY0300002\r\nIqryDocEntry3=E3\r\n"
              u"DocEntryCount=3\r\nCarIDACount=2\r\nCarIDBCount=1\r\n"_s);
    // The tail adds its line only when true and is otherwise empty.
    EXPECT_EQ(enquirylist::detailTail(true).text(), u"IsCanLookPrice=1\r\n"_s);
    EXPECT_TRUE(enquirylist::detailTail(false).isEmpty());
    // An empty status is still written, as "InqStats=" with no value, rather than being left out.
    EXPECT_EQ(enquirylist::listLines(u"1"_s, {}).text(), u"DocKind=1\r\nInqStats=\r\n"_s);
}

}  // namespace
