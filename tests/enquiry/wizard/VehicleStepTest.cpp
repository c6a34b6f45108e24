// Page 1 of the enquiry wizard: the request texts and the page arithmetic without a widget, then the page itself
// on a scripted server: paging 9 a page, the nothing-found handling, the VIN handed to a new vehicle, the pager's
// edges, a failed page that loads again, and taking the focused vehicle.

#include "enquiry/wizard/CardView.h"
#include "enquiry/wizard/VehicleStep.h"
#include "enquiry/wizard/uEnquiryGuideVehicle.h"
#include "forms/PagerBar.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/MemTable.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace guidevehicles;
using testsupport::ScriptedTransport;

namespace {

// Id returned for a newly saved vehicle. Sending it as DocEntry switches the requests to the
// single-vehicle form.
const QString kOwner = u"5D1E7A30-0C11-4B6E-9A0E-0000000000AA"_s;

// countParams trims the name, and sends it empty when a vehicle id is given. pageParams adds
// TopNum and MaxNum only without an id, so the (9, 9) window disappears in the last case.
TEST(VehicleStepParams, CountAndPageTextsWithAndWithoutAVehicle)
{
    EXPECT_EQ(countParams(QString(), u"  京A1 "_s).text(),
              u"DataAction=7\r\nDocEntry=\r\nName=京A1\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(countParams(kOwner, u"京A1"_s).text(),
              u"DataAction=7\r\nDocEntry="_s + kOwner + u"\r\nName=\r\nResultDataset=1\r\n"_s);
    EXPECT_EQ(pageParams(QString(), u" 京A1"_s, {2, 20}).text(),
              u"DataAction=4\r\nDocEntry=\r\nName=京A1\r\nTopNum=2\r\nMaxNum=20\r\nResultDataset=1\r\n"_s);
    // The one vehicle just added: no paging keys.
    EXPECT_EQ(pageParams(kOwner, u"京A1"_s, {9, 9}).text(),
              u"DataAction=4\r\nDocEntry="_s + kOwner + u"\r\nName=\r\nResultDataset=1\r\n"_s);
}

// count is the total number of vehicles, pages the expected page count, page the 1-based page
// asked for, and topNum and maxNum the expected window.
struct PageCase {
    int count;
    int pages;
    int page;
    int topNum;
    int maxNum;
};

class VehiclePaging : public ::testing::TestWithParam<PageCase> {};

// Pages hold 9 vehicles. MaxNum is the last row of the page, min(page × 9, count), and TopNum is
// the number of rows on it. For example, count 20 on page 3 gives max 20 and top 2, while page 2
// gives 18 and 9. A count of 0 gives 0 pages and a (0, 0) window.
TEST_P(VehiclePaging, NineAPage)
{
    const PageCase& c = GetParam();
    EXPECT_EQ(pageCount(c.count), c.pages);
    const paging::PageWindow w = pageWindow(c.count, c.page);
    EXPECT_EQ(w.topNum, c.topNum);
    EXPECT_EQ(w.maxNum, c.maxNum);
}

INSTANTIATE_TEST_SUITE_P(Counts, VehiclePaging,
                         ::testing::Values(PageCase{9, 1, 1, 9, 9}, PageCase{10, 2, 2, 1, 10}, PageCase{10, 2, 1, 9, 9},
                                           PageCase{18, 2, 2, 9, 18}, PageCase{20, 3, 3, 2, 20},
                                           PageCase{20, 3, 2, 9, 18}, PageCase{1, 1, 1, 1, 1}, PageCase{0, 0, 1, 0, 0}),
                         [](const auto& info) {
                             // Gives readable case names such as Count20Page3.
                             return "Count" + std::to_string(info.param.count) + "Page" + std::to_string(info.param.page);
                         });

TEST(VehicleStepParams, OnlyASeventeenCharacterTextIsHandedOverAsVin)
{
    // handedVin trims and upper-cases the text, and returns empty unless exactly 17 characters
    // remain. The 16-character text shows this.
    EXPECT_EQ(handedVin(u" lsvag2180e2100001 "_s), u"LSVAG2180E2100001"_s);
    EXPECT_EQ(handedVin(u"lsvag2180e210000"_s), QString());
    EXPECT_EQ(handedVin(QString()), QString());
    // originText maps the CarTpOrg values "0" and "1" to their captions.
    EXPECT_EQ(originText(u"0"_s), u"青枫鹿车型库"_s);
    EXPECT_EQ(originText(u"1"_s), u"自定义"_s);
}

// ---- the page on a scripted server ------------------------------------------------------------------------------

rpc::Table vehicleRows(int from, int n, int hasChk = 0)
{
    // Builds rows from `from` to from + n − 1. Row i gets an id ending in i padded to 12 digits,
    // CarTypeID "CT-i", CarTpOrg "0", a VIN ending in i padded to 5 digits and company CO-1. For
    // example, i = 3 gives the VIN LSVAG2180E2100003.
    QList<QList<rpc::Value>> rows;
    for (int i = from; i < from + n; ++i) {
        const QString id = u"5D1E7A30-0C11-4B6E-9A0E-%1"_s.arg(i, 12, 10, QLatin1Char('0'));
        rows.append({id, u"C%1"_s.arg(i), u"车辆%1"_s.arg(i), u"京A%1"_s.arg(i, 5, 10, QLatin1Char('0')),
                     u"澄驰 速驰 1.6L"_s, u"CT-%1"_s.arg(i), u"0"_s, u"LSVAG2180E21%1"_s.arg(i, 5, 10, QLatin1Char('0')),
                     u"男"_s, u"010-1234"_s, u"13800000000"_s, u"CO-1"_s, u"北京"_s, hasChk});
    }
    return ScriptedTransport::table({u"DocEntry"_s, u"CDocNum"_s, u"Name"_s, u"PlateNum"_s, u"CarTypeName"_s,
                                     u"CarTypeID"_s, u"CarTpOrg"_s, u"VIN"_s, u"Sex"_s, u"phone"_s, u"Mobile1"_s,
                                     u"CompnyID"_s, u"Address"_s, u"HasChk"_s},
                                    rows);
}

class VehiclePage : public ::testing::Test {
protected:
    // The count call (7) answers 20. The page call (4) fails while failPages > 0 and answers
    // vehicle 100 alone when DocEntry is set. Otherwise it answers the rows its window covers plus
    // a companies table.
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        net = client.net;
        client.context.setForms(client.registry);
        setCount(20);
        net->on(kBusiness, 4, [this](const remote::RpcCall& call) {
            if (failPages > 0) {
                --failPages;
                return ScriptedTransport::errorText(u"数据库忙"_s);
            }
            const ParamText p = ParamText::fromText(call.params.text(u"Params"));
            if (!p.value(u"DocEntry").isEmpty())
                return ScriptedTransport::withTables({vehicleRows(100, 1)});
            const int top = p.value(u"TopNum").toInt();
            const int max = p.value(u"MaxNum").toInt();
            const rpc::Table companies =
                ScriptedTransport::table({u"DocEntry"_s, u"ShortNam"_s}, {{u"CO-1"_s, u"北方车队"_s}});
            // The window maps to rows: top 2 and max 20 give rows 19 and 20, while top 9 and max 9
            // give rows 1 to 9. hasChk is read at call time.
            return ScriptedTransport::withTables({vehicleRows(max - top + 1, top, hasChk), companies});
        });
    }

    void setCount(int n)
    {
        net->on(kBusiness, 7,
                ScriptedTransport::withTables({ScriptedTransport::table({u"CountNum"_s}, {{n}})}));
    }

    // The (TopNum, MaxNum) of every page request in the order sent. Requests by DocEntry give (0,
    // 0).
    QList<std::pair<int, int>> windowsAsked() const
    {
        QList<std::pair<int, int>> out;
        for (const ParamText& p : net->paramsOf(kBusiness, 4))
            out.append({p.value(u"TopNum").toInt(), p.value(u"MaxNum").toInt()});
        return out;
    }

    testsupport::ScriptedClient client;
    ScriptedTransport* net = nullptr;
    // The number of upcoming page requests that fail with an error text.
    int failPages = 0;
    // The HasChk value given to rows built after it is set.
    int hasChk = 0;
};

TEST_F(VehiclePage, TwentyVehiclesGiveThreePagesAndTheLastAsksForTwo)
{
    GuideVehiclePage page(client.context);
    QList<std::pair<int, QString>> headers;
    QObject::connect(&page, &GuideVehiclePage::headerChanged,
                     [&](int percent, const QString& caption) { headers.append({percent, caption}); });
    // The first page is requested as (9, 9). The header goes from 0 to 20, and progress passes 80
    // and is hidden at the end.
    page.btnSearchClick();
    EXPECT_EQ(page.pager->pages(), 3);
    EXPECT_EQ(page.pager->cbbPage()->count(), 3);
    EXPECT_FALSE(page.pager->isHidden());
    EXPECT_EQ(page.grdCarOwner->cards()->rowCount(), 9);
    EXPECT_TRUE(page.btnCarOwnNext->isEnabled());
    EXPECT_EQ(headers.value(0), std::make_pair(0, u"查找车辆"_s));
    EXPECT_EQ(headers.value(1), std::make_pair(20, u"选择车辆"_s));
    EXPECT_TRUE(client.ui.progressValues.contains(80));
    EXPECT_FALSE(client.ui.progressVisible);

    // The sequence Last (2, 20), Next on the last page (message only), Prior (9, 18), First (9,
    // 9), then First and Prior on page 1 (messages only) gives the four windows checked below.
    page.pager->btnLast()->click();
    EXPECT_EQ(page.pager->shownPage(), 3);
    EXPECT_EQ(page.grdCarOwner->cards()->rowCount(), 2);
    page.pager->btnNext()->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是尾页了"_s);
    page.pager->btnPrior()->click();
    page.pager->btnFirst()->click();
    page.pager->btnFirst()->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是第一页了"_s);
    page.pager->btnPrior()->click();
    EXPECT_EQ(client.ui.lastText(), u"已经是第一页了"_s);
    EXPECT_EQ(windowsAsked(), (QList<std::pair<int, int>>{{9, 9}, {2, 20}, {9, 18}, {9, 9}}));
}

TEST_F(VehiclePage, NineVehiclesNeedNoPager)
{
    // A count of 9 is one page, so the pager stays hidden.
    setCount(9);
    GuideVehiclePage page(client.context);
    page.btnSearchClick();
    EXPECT_TRUE(page.pager->isHidden());
    EXPECT_EQ(windowsAsked(), (QList<std::pair<int, int>>{{9, 9}}));
}

TEST_F(VehiclePage, PagerDoesNothingBeforeASearch)
{
    GuideVehiclePage page(client.context);
    // Before a search, the pager buttons send nothing and show nothing.
    page.pager->btnFirst()->click();
    page.pager->btnLast()->click();
    EXPECT_TRUE(client.ui.messages.isEmpty());
    EXPECT_TRUE(net->paramsOf(kBusiness).isEmpty());
}

TEST_F(VehiclePage, AFailedPageIsLoadedAgainWhenChosenAgain)
{
    GuideVehiclePage page(client.context);
    page.btnSearchClick();
    // Choosing page 2 fails once. The pager stays on page 1 with its combo reset, so choosing page
    // 2 again is a real change and loads (9, 18).
    failPages = 1;
    page.pager->cbbPage()->setCurrentIndex(1);
    EXPECT_EQ(page.pager->shownPage(), 1);
    EXPECT_EQ(page.pager->cbbPage()->currentIndex(), 0);
    EXPECT_EQ(client.ui.lastText(), u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s);
    page.pager->cbbPage()->setCurrentIndex(1);
    EXPECT_EQ(page.pager->shownPage(), 2);
    EXPECT_EQ(windowsAsked().last(), std::make_pair(9, 18));
}

TEST_F(VehiclePage, NothingFoundWithATextOnlySaysSo)
{
    // With search text and nothing found, the page only shows the message. No new vehicle is
    // offered and no page is requested.
    setCount(0);
    GuideVehiclePage page(client.context);
    page.edtCarSearch->setText(u"京Z"_s);
    page.btnSearchClick();
    EXPECT_EQ(client.ui.texts(), QStringList{u"没有符合条件的车辆信息！"_s});
    EXPECT_TRUE(client.ui.dialogsRun.isEmpty());
    EXPECT_TRUE(net->paramsOf(kBusiness, 4).isEmpty());
    EXPECT_TRUE(page.btnSearch->isEnabled());
}

// A search that finds nothing after one that listed vehicles: the grid drops the old cards with their table and
// shows its empty text behind the message, not cards without values.
TEST_F(VehiclePage, NothingFoundAfterAListingLeavesNoCardBehind)
{
    GuideVehiclePage page(client.context);
    page.resize(994, 520);
    page.show();
    page.btnSearchClick();
    ASSERT_EQ(page.grdCarOwner->cards()->rowCount(), 9);
    setCount(0);
    page.edtCarSearch->setText(u"京Z"_s);
    page.btnSearchClick();
    EXPECT_EQ(client.ui.lastText(), u"没有符合条件的车辆信息！"_s);
    EXPECT_EQ(page.grdCarOwner->cards()->rowCount(), 0);
    EXPECT_EQ(page.pgcVehicles->currentWidget(), page.grdCarOwner);
    EXPECT_FALSE(page.btnCarOwnNext->isEnabled());
    EXPECT_TRUE(testsupport::saveScreenshot(&page, u"enquiry-guide-vehicles-none-found"_s));
}

TEST_F(VehiclePage, NoVehicleAtAllOffersANewOneAndListsItAfterItsSave)
{
    // With empty text and nothing found, the page offers a new vehicle with No as default, and the
    // handler answers Yes. The contract returns kOwner, which is loaded alone by DocEntry.
    setCount(0);
    std::optional<contracts::VehicleRecord::Input> opened;
    client.registry.contracts.provide<contracts::VehicleRecord>(
        [&](AppContext&, QWidget*, const contracts::VehicleRecord::Input& in)
            -> std::optional<contracts::VehicleRecord::Result> {
            opened = in;
            contracts::VehicleRecord::Result r;
            r.CarOwnerID = kOwner;
            return r;
        });
    int defaultButton = -1;
    client.ui.answer = [&](const ui::Message& m) {
        defaultButton = m.defaultButton;
        return int(ui::Yes);
    };
    GuideVehiclePage page(client.context);
    page.btnSearchClick();
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"没有符合条件的车辆信息！是否新增车辆信息"_s);
    EXPECT_EQ(client.ui.messages[0].caption, u"确认信息"_s);
    EXPECT_EQ(client.ui.messages[0].buttons, ui::Yes | ui::No);
    EXPECT_EQ(defaultButton, int(ui::No));
    ASSERT_TRUE(opened.has_value());
    EXPECT_TRUE(opened->append);
    EXPECT_EQ(page.KQOwnID, kOwner);
    // Only the new vehicle, without paging keys, and no pager.
    const ParamText asked = net->paramsOf(kBusiness, 4).last();
    EXPECT_EQ(asked.value(u"DocEntry"), kOwner);
    EXPECT_FALSE(asked.contains(u"TopNum"));
    EXPECT_TRUE(page.pager->isHidden());
    EXPECT_EQ(page.grdCarOwner->cards()->rowCount(), 1);
}

TEST_F(VehiclePage, ASeventeenCharacterSearchIsTheNewVehiclesVin)
{
    // The contract cancels by returning nullopt, so KQOwnID stays empty. Only the 17-character
    // text is handed on as a VIN, upper-cased; the 16-character one gives an empty VIN.
    QStringList vins;
    client.registry.contracts.provide<contracts::VehicleRecord>(
        [&](AppContext&, QWidget*, const contracts::VehicleRecord::Input& in)
            -> std::optional<contracts::VehicleRecord::Result> {
            vins << in.OVIN;
            return std::nullopt;
        });
    GuideVehiclePage page(client.context);
    page.edtCarSearch->setText(u"lsvag2180e2100001"_s);
    page.btnADD->click();
    page.edtCarSearch->setText(u"lsvag2180e210000"_s);
    page.btnADD->click();
    EXPECT_EQ(vins, (QStringList{u"LSVAG2180E2100001"_s, QString()}));
    EXPECT_TRUE(page.KQOwnID.isEmpty());
    EXPECT_EQ(page.edtCarSearch->maxLength(), 17);
}

TEST_F(VehiclePage, AnEmptyPageShowsTheNothingFoundSheet)
{
    // The count says 20, but the page answers no rows, so the nothing-found sheet shows. Re-search
    // clears the text.
    net->on(kBusiness, 4, ScriptedTransport::withTables({ScriptedTransport::table({u"DocEntry"_s}, {})}));
    GuideVehiclePage page(client.context);
    page.btnSearchClick();
    EXPECT_EQ(page.pgcVehicles->currentWidget(), page.shtNothing);
    EXPECT_FALSE(page.btnCarOwnNext->isEnabled());
    page.edtCarSearch->setText(u"x"_s);
    page.btnReSearch->click();
    EXPECT_TRUE(page.edtCarSearch->text().isEmpty());
}

TEST_F(VehiclePage, NextTakesTheFocusedVehicle)
{
    GuideVehiclePage page(client.context);
    std::optional<VehicleChoice> taken;
    QObject::connect(&page, &GuideVehiclePage::vehicleTaken, [&](const VehicleChoice& v) { taken = v; });
    // Before a search, Next emits nothing.
    page.btnCarOwnNext->click();
    EXPECT_FALSE(taken.has_value());
    page.btnSearchClick();
    // Card 2 is the third row, vehicle 3, so every field checked below ends in 3.
    page.grdCarOwner->setCurrentCard(2);
    page.btnCarOwnNext->click();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->KQOwnID, u"5D1E7A30-0C11-4B6E-9A0E-000000000003"_s);
    EXPECT_EQ(taken->CarID, u"CT-3"_s);
    EXPECT_EQ(taken->CarTpOrg, u"0"_s);
    EXPECT_EQ(taken->CarTypeName, u"澄驰 速驰 1.6L"_s);
    EXPECT_EQ(taken->VIN, u"LSVAG2180E2100003"_s);
}

TEST_F(VehiclePage, CorrectionOnlyForACorrectedVehicleAndTheListReloadsAfterIt)
{
    std::optional<contracts::CarModelCorrection::Input> opened;
    client.registry.contracts.provide<contracts::CarModelCorrection>(
        [&](AppContext&, QWidget*, const contracts::CarModelCorrection::Input& in)
            -> std::optional<contracts::CarModelCorrection::Result> {
            opened = in;
            return contracts::CarModelCorrection::Result{};
        });
    GuideVehiclePage page(client.context);
    page.btnSearchClick();
    // Every row so far has HasChk 0, so the page shows a message and does not open the contract.
    page.N2Click();
    EXPECT_EQ(client.ui.lastText(), u"该车辆没有校正信息。"_s);
    EXPECT_FALSE(opened.has_value());

    // hasChk is set before Last, so page 3's rows (19 and 20) carry 1 and card 1 is vehicle 20.
    // After the correction, the same (2, 20) window reloads once and card 1 stays focused.
    hasChk = 1;
    page.pager->btnLast()->click();
    page.grdCarOwner->setCurrentCard(1);
    const int asked = int(net->paramsOf(kBusiness, 4).size());
    page.N2Click();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->Kind, u"1"_s);
    EXPECT_EQ(opened->ID, u"5D1E7A30-0C11-4B6E-9A0E-000000000020"_s);
    EXPECT_EQ(opened->knownCarTypeID, u"CT-20"_s);
    // The same page again, the same vehicle focused.
    EXPECT_EQ(int(net->paramsOf(kBusiness, 4).size()), asked + 1);
    EXPECT_EQ(windowsAsked().last(), std::make_pair(2, 20));
    EXPECT_EQ(page.grdCarOwner->currentCard(), 1);
}

TEST_F(VehiclePage, Screenshot)
{
    GuideVehiclePage page(client.context);
    page.resize(994, 520);
    page.show();
    page.btnSearchClick();
    EXPECT_TRUE(testsupport::saveScreenshot(&page, u"enquiry-guide-vehicles"_s));
    EXPECT_THAT(testsupport::shownTexts(&page),
                ::testing::IsSupersetOf({u"车辆搜索"_s, u"新增车辆"_s, u"首页"_s, u"< 上一页"_s, u"下一页 >"_s, u"尾页"_s,
                                         u"提示：红色表示车辆信息有误，平台已校正，右键接受校正信息"_s}));
}

}  // namespace
