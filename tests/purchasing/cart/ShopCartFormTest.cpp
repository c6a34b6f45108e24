// The cart page driven offscreen against scripted answers: the empty cart, the valid and the expired views, the
// totals of the ticked lines, line numbers across vehicles, editing a line through the quantity dialog, and the
// deletes with the exact requests and texts.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/cart/uPurchaseNumSet.h"
#include "purchasing/cart/uShopCart.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

namespace {

// These are references bound to the shared codes, not copies; every part row carries the genuine
// quality code, and a Line's bill type falls back to the VAT code.
const QString& kVat = domain::codes::invVat;
const QString& kOrdinary = domain::codes::invOrdinary;
const QString& kGenuine = domain::codes::pqGenuine;

// One cart line as the scripted server reports it. An empty price means the line has no price;
// effective 1 puts the line in the valid view and 0 in the expired view.
struct Line {
    QString id;
    QString vehicle;
    QString name;
    const char16_t* price;
    int num;
    int effective = 1;
    QString billType = kVat;
};

// Empty text gives a null value, so the part row carries neither a price nor an amount; any other
// text is parsed as Money.
rpc::Value money(const char16_t* text)
{
    return QString::fromUtf16(text).isEmpty() ? rpc::Value() : rpc::Value(*Money::parse(QString::fromUtf16(text)));
}

// Builds the answer to GetShopCart action 2 as four tables: vehicles, parts, the configuration
// rows and IsMustPay. Vehicles keep the order in which their lines first name them, so lines of
// one vehicle must be adjacent for the expected numbering across vehicles.
remote::RpcOutcome cartReply(const QList<Line>& lines)
{
    QList<QList<rpc::Value>> vehicles, parts;
    QStringList seen;
    for (const Line& l : lines) {
        // Each vehicle id gets one vehicle row. Its owner and plate end in its ordinal, so the
        // second distinct vehicle is 车主2 with plate 沪A3K522.
        if (!seen.contains(l.vehicle)) {
            seen << l.vehicle;
            vehicles.append(QList<rpc::Value>{l.vehicle, u"LY01"_s, qint64(0), u"LSVAM4187C2184750"_s, u"朗行 1.6L 自动舒适版"_s,
                             QString(u"车主"_s + QString::number(seen.size())), QString(u"沪A3K52"_s + QString::number(seen.size())), false});
        }
        const rpc::Value price = money(l.price);
        // The amount is price times quantity: 12.5 × 2 gives the 25 the tests expect. A line
        // without a price has no amount, which the cart counts as adding 0.
        const rpc::Value amount = price.isNull() ? rpc::Value() : rpc::Value(price.currency() * l.num);
        // The enquiry part id is "P-" plus the line id, and the one configuration row is keyed
        // "P-L1". Only line L1 therefore shows "  安装位置：前轮".
        parts.append(QList<rpc::Value>{l.id, l.vehicle, QString(u"Q-"_s + l.id), QString(u"P-"_s + l.id), l.name, qint64(0), kGenuine, u""_s, l.billType,
                      price, qint64(l.num), amount, u""_s, u""_s, qint64(l.effective), qint64(0), qint64(0), false});
    }
    return ScriptedTransport::withTables(
        {ScriptedTransport::table({u"SCVID"_s, u"CarID"_s, u"CarType:i"_s, u"VIN"_s, u"CarTypeName"_s, u"KQOwnName"_s,
                                   u"PlateNum"_s, u"sele:b"_s},
                                  vehicles),
         ScriptedTransport::table({u"DocEntry"_s, u"SCVID"_s, u"InqPrcID"_s, u"InqPartID"_s, u"PartName"_s,
                                   u"PartType:i"_s, u"Quality"_s, u"QltBak"_s, u"BillType"_s, u"Price:c"_s, u"Num:i"_s,
                                   u"MoneyC:c"_s, u"Remark"_s, u"PriceBak"_s, u"IsEftv:i"_s, u"OdStat:i"_s, u"ODDay:i"_s,
                                   u"sele:b"_s},
                                  parts),
         ScriptedTransport::table({u"DocEntry"_s, u"Name"_s, u"CfgValue"_s}, {{u"P-L1"_s, u"安装位置"_s, u"前轮"_s}}),
         ScriptedTransport::table({u"IsMustPay:i"_s}, {{qint64(0)}})});
}

class ShopCartForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The login must succeed before the form is built on the client's context.
        ASSERT_TRUE(client.login());
        registerPurchasingForms(client.registry);
        form = std::make_unique<TFrmShopCart>(client.context);
        form->show();
    }
    void load(const QList<Line>& lines)
    {
        // Scripts the action 2 answer before refreshCart asks for it. paramsOf(…, 2) later returns
        // the parameters every such request sent.
        client.net->on(u"GetShopCart"_s, 2, cartReply(lines));
        form->refreshCart();
    }
    // Part lines are the bands tagged "Part" in CountUserData1. Vehicle bands are read through
    // masterBands instead.
    QList<kq::TkqBand*> lineBands() const
    {
        QList<kq::TkqBand*> out;
        for (kq::TkqBand* b : form->grid->bands())
            if (b->CountUserData1 == u"Part")
                out << b;
        return out;
    }
    static QString labelText(kq::TkqBand* b, const QString& tag)
    {
        kq::TkqDBLable* l = b->labelByTag(tag);
        return l ? l->text() : u"<none>"_s;
    }

    testsupport::ScriptedClient client;
    std::unique_ptr<TFrmShopCart> form;
};

TEST_F(ShopCartForm, AnEmptyCartShowsNothingToOrder)
{
    load({});
    EXPECT_EQ(form->lblCount->text(), u"(0)"_s);
    EXPECT_TRUE(form->grid->isHidden());
    EXPECT_EQ(form->lblTotalNum->text(), u"0"_s);
    EXPECT_EQ(form->lblTotalM->text(), u"0"_s);
    // The first load asks only for lines whose quote is still in force (IsEftv=1).
    EXPECT_EQ(client.net->paramsOf(u"GetShopCart"_s, 2).value(0).text(),
              u"DataAction=2\r\nResultDataset=1\r\nIsEftv=1\r\n"_s);
    form->btnPch->click();
    EXPECT_EQ(client.ui.lastText(), u"请添加您要采购的商品到购物车中。"_s);
    // The batch delete with nothing ticked asks nothing and sends nothing.
    client.ui.clear();
    form->btnDelBatch->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"请选择需要删除的商品。"_s});
    // Action 7 is the batch delete seen in the test below. No request with that action went out.
    EXPECT_TRUE(client.net->paramsOf(u"GetShopCart"_s, 7).isEmpty());
}

TEST_F(ShopCartForm, TheValidViewTicksEveryLineAndNumbersThemAcrossVehicles)
{
    load({{u"L1"_s, u"V1"_s, u"刹车片"_s, u"268", 1}, {u"L2"_s, u"V2"_s, u"机油滤清器"_s, u"12.5", 2},
          {u"L3"_s, u"V2"_s, u"雨刮片"_s, u"", 1}});
    // The vehicle rows are not counted here: three lines over two vehicles show "(3)".
    EXPECT_EQ(form->lblCount->text(), u"(3)"_s);
    EXPECT_TRUE(form->chkAll->Checked());
    const QList<kq::TkqBand*> lines = lineBands();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(labelText(lines[0], u"Name"_s), u"1.刹车片"_s);
    EXPECT_EQ(labelText(lines[1], u"Name"_s), u"2.机油滤清器"_s);
    EXPECT_EQ(labelText(lines[2], u"Name"_s), u"3.雨刮片"_s);
    EXPECT_EQ(labelText(lines[0], u"Config"_s), u"  安装位置：前轮"_s);
    // "Price" and "MoneyC" are read from lines[1], the 12.5 × 2 line, so they show ￥12.5 and 25.
    EXPECT_EQ(labelText(lines[1], u"Price"_s), u"￥12.5"_s);
    EXPECT_EQ(labelText(lines[1], u"MoneyC"_s), u"25"_s);
    EXPECT_EQ(labelText(lines[1], u"Edit"_s), u"修改"_s);
    EXPECT_EQ(labelText(form->grid->masterBands().at(1), u"CarCount"_s), u"此车项目：2"_s);
    EXPECT_EQ(labelText(form->grid->masterBands().at(1), u"CarSum"_s), u"此车金额：￥25.00"_s);
    // A line without an amount counts as a line adding 0.
    EXPECT_EQ(form->lblTotalNum->text(), u"3"_s);
    // The total is 268 + 25 + 0 = 293, where the unpriced 雨刮片 line adds nothing.
    EXPECT_EQ(form->lblTotalM->text(), u"293"_s);

    // Unticking the 268 line leaves 2 lines worth 25 and clears "全选".
    lines[0]->CtlCheckBtn()->click();
    EXPECT_EQ(form->lblTotalNum->text(), u"2"_s);
    EXPECT_EQ(form->lblTotalM->text(), u"25"_s);
    EXPECT_FALSE(form->chkAll->Checked());
    // Pressing "全选" again counts each line once.
    form->chkAll->click();
    EXPECT_EQ(form->lblTotalNum->text(), u"3"_s);
    EXPECT_EQ(form->lblTotalM->text(), u"293"_s);
    // A second click on "全选" unticks every line, and ordering is then refused because the total is
    // zero.
    form->chkAll->click();
    EXPECT_EQ(form->lblTotalNum->text(), u"0"_s);
    EXPECT_EQ(form->lblTotalM->text(), u"0"_s);
    form->btnPch->click();
    EXPECT_EQ(client.ui.lastText(), u"您选择的商品总价为零，不能进行下单。"_s);
}

TEST_F(ShopCartForm, TheExpiredViewHasNoTickBoxesAndDeletesExpiredLines)
{
    // Effective 0 makes this line an expired one.
    client.net->on(u"GetShopCart"_s, 2, cartReply({{u"L1"_s, u"V1"_s, u"刹车片"_s, u"268", 1, 0}}));
    form->rbExpired->click();
    ASSERT_EQ(lineBands().size(), 1);
    kq::TkqBand* line = lineBands().first();
    EXPECT_FALSE(line->showCheckBtn);
    EXPECT_TRUE(line->CtlCheckBtn()->isHidden());
    EXPECT_FALSE(form->chkAll->Checked());
    EXPECT_TRUE(form->btnPch->isHidden());
    EXPECT_FALSE(form->btnDelAll->isHidden());
    EXPECT_EQ(labelText(line, u"Edit"_s), u"报价已失效"_s);
    EXPECT_EQ(line->labelByTag(u"Edit"_s)->FontColor(), QColor(128, 128, 128));
    // Switching to the expired view reloads with IsEftv=0.
    EXPECT_EQ(client.net->paramsOf(u"GetShopCart"_s, 2).last().value(u"IsEftv"), u"0"_s);

    // On an expired line the Edit label only tells why it cannot be bought; no dialog opens.
    form->kqdblblEditRemarkClick(line->labelByTag(u"Edit"_s));
    EXPECT_EQ(client.ui.lastText(), u"价格已失效无法采购，需采购请重新下询价单"_s);

    client.ui.clear();
    form->btnDelAll->click();
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"您确定要删除所有价格失效的商品吗？"_s);
    EXPECT_EQ(client.ui.messages[0].caption, u"删除提示"_s);
    // Action 9 deletes all expired lines and sends no line ids.
    EXPECT_EQ(client.net->paramsOf(u"GetShopCart"_s, 9).value(0).text(), u"DataAction=9\r\nResultDataset=0\r\n"_s);
    // The list reloads from the timer, after the click has returned.
    const int loads = client.net->paramsOf(u"GetShopCart"_s, 2).size();
    // waitFor is needed because the reload is queued on a timer and has not run when click()
    // returns.
    ASSERT_TRUE(testsupport::waitFor([&] { return client.net->paramsOf(u"GetShopCart"_s, 2).size() > loads; }));
}

TEST_F(ShopCartForm, TheBatchDeleteCountsTickedLinesAndSendsTheirIdsFirst)
{
    // Lines priced 0 are lines all the same: ticked, they can be deleted.
    load({{u"L1"_s, u"V1"_s, u"赠品垫片"_s, u"0", 1}, {u"L2"_s, u"V1"_s, u"卡扣"_s, u"0", 6}});
    form->btnDelBatch->click();
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"是否确定删除选中的商品？"_s);
    EXPECT_EQ(client.ui.messages[0].caption, u"信息"_s);
    // The ids are numbered from 1, followed by their count and then the action.
    EXPECT_EQ(client.net->paramsOf(u"GetShopCart"_s, 7).value(0).text(),
              u"PartID1=L1\r\nPartID2=L2\r\nPartIDCount=2\r\nDataAction=7\r\nResultDataset=0\r\n"_s);

    // Two loads means load()'s own request plus the reload the delete scheduled.
    ASSERT_TRUE(testsupport::waitFor([&] { return client.net->paramsOf(u"GetShopCart"_s, 2).size() == 2; }));
    // A refusal is told in the information box and nothing reloads.
    client.ui.clear();
    // From here on the server refuses action 7, so the second batch delete fails.
    client.net->on(u"GetShopCart"_s, 7, ScriptedTransport::refused());
    const int loads = client.net->paramsOf(u"GetShopCart"_s, 2).size();
    form->btnDelBatch->click();
    EXPECT_EQ(client.ui.lastText(), u"删除失败，请稍后重试或者联系青枫鹿：400-613-2870"_s);
    EXPECT_EQ(client.ui.messages.last().caption, u"提示"_s);
    // The reload after a change runs on the form's own timer: none of them is waiting.
    for (const QTimer* timer : form->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(timer->isActive()) << "a reload is waiting";
    // Only the load count before the refused delete was recorded, so this checks that no reload
    // happened.
    EXPECT_EQ(client.net->paramsOf(u"GetShopCart"_s, 2).size(), loads);
}

TEST_F(ShopCartForm, AnsweringNoToTheLineDeleteSendsNothing)
{
    load({{u"L1"_s, u"V1"_s, u"刹车片"_s, u"268", 1}});
    // The first question gets No. Once this one scripted answer is used up, the second click goes
    // on to send action 4.
    client.ui.answers = {ui::No};
    form->kqdblblPartDelClick(lineBands().first()->labelByTag(u"Del"_s));
    EXPECT_EQ(client.ui.texts(), QStringList{u"您确定要删除名称为:刹车片的配件信息吗？"_s});
    EXPECT_TRUE(client.net->paramsOf(u"GetShopCart"_s, 4).isEmpty());

    form->kqdblblPartDelClick(lineBands().first()->labelByTag(u"Del"_s));
    EXPECT_EQ(client.net->paramsOf(u"GetShopCart"_s, 4).value(0).text(),
              u"DataAction=4\r\nDocEntry=L1\r\nResultDataset=0\r\n"_s);
    // After the delete request the Del label is enabled again, ready for another click.
    EXPECT_TRUE(lineBands().first()->labelByTag(u"Del"_s)->isEnabled());
}

TEST_F(ShopCartForm, EditingAQuantityMovesTheTotalByThePriceOnlyWhenTheServerTookIt)
{
    load({{u"L1"_s, u"V1"_s, u"机油滤清器"_s, u"12.5", 2}, {u"L2"_s, u"V1"_s, u"刹车片"_s, u"268", 1}});
    ASSERT_EQ(form->lblTotalM->text(), u"293"_s);
    kq::TkqBand* line = lineBands().first();
    // The handler captures these by reference, so each edit below can change what is typed and
    // what the dialog should show.
    int quantity = 3;
    int shown = 2;
    QString remark;
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* f = static_cast<TFrmPurchaseNumSet*>(d);
        f->show();
        EXPECT_EQ(f->windowTitle(), u"修改采购配件信息"_s);
        EXPECT_EQ(f->btnOK->text(), u"确认修改"_s);
        EXPECT_EQ(f->edtPartName->text(), u"机油滤清器"_s);
        EXPECT_EQ(f->cxspndtNum->value(), shown);
        // The dialog's amount is the price times the quantity it shows: 12.5 × 2 renders as 25.
        EXPECT_EQ(f->edtMoney->text(), cart::moneyText(*Money::parse(u"12.5") * shown));
        f->cxspndtNum->setValue(quantity);
        EXPECT_EQ(f->edtMoney->text(), cart::moneyText(*Money::parse(u"12.5") * quantity));
        f->mmoRemark->setPlainText(remark);
        EXPECT_TRUE(testsupport::saveScreenshot(f, u"purchase_num_set"_s));
        f->btnOK->click();
        return d->result();
    };

    // Refused: the information box, and the line keeps its values.
    client.net->on(u"GetShopCart"_s, 1, ScriptedTransport::refused());
    // The server refuses action 1: the message appears, and the quantity and total keep their old
    // values.
    form->kqdblblEditRemarkClick(line->labelByTag(u"Edit"_s));
    EXPECT_EQ(client.ui.lastText(), u"修改配件信息失败，请稍后重试或者联系青枫鹿：400-613-2870"_s);
    EXPECT_EQ(labelText(line, u"Num"_s), u"2"_s);
    EXPECT_EQ(form->lblTotalM->text(), u"293"_s);

    // Accepted: 2 -> 3 at 12.5 raises the total by 12.5, the count stays.
    client.net->on(u"GetShopCart"_s, 1, ScriptedTransport::ok());
    // Accepted this time: 12.5 × 3 = 37.5 for the line, and 293 + 12.5 = 305.5 for the total. The
    // vehicle figure shows two decimals.
    form->kqdblblEditRemarkClick(line->labelByTag(u"Edit"_s));
    EXPECT_EQ(client.net->paramsOf(u"GetShopCart"_s, 1).last().text(),
              u"DataAction=1\r\nDocEntry=L1\r\nNum=3\r\nRemark=\r\nResultDataset=0\r\n"_s);
    EXPECT_EQ(labelText(line, u"Num"_s), u"3"_s);
    EXPECT_EQ(labelText(line, u"MoneyC"_s), u"37.5"_s);
    EXPECT_EQ(form->lblTotalM->text(), u"305.5"_s);
    EXPECT_EQ(form->lblTotalNum->text(), u"2"_s);
    EXPECT_EQ(labelText(form->grid->masterBands().first(), u"CarSum"_s), u"此车金额：￥305.50"_s);

    // Only the remark: the total stays; its line breaks never reach another line of the request.
    shown = 3;
    remark = u"要原厂\nDataAction=4"_s;
    form->kqdblblEditRemarkClick(line->labelByTag(u"Edit"_s));
    // The newline in the remark goes out as \v, so "DataAction=4" stays inside the Remark value
    // and never becomes a separate parameter line.
    EXPECT_EQ(client.net->paramsOf(u"GetShopCart"_s, 1).last().text(),
              u"DataAction=1\r\nDocEntry=L1\r\nNum=3\r\nRemark=要原厂\vDataAction=4\r\nResultDataset=0\r\n"_s);
    EXPECT_EQ(form->lblTotalM->text(), u"305.5"_s);
    EXPECT_TRUE(line->labelByTag(u"Edit"_s)->isEnabled());
}

// The dialog is driven directly rather than through the cart. Its warning text makes the message
// label visible.
TEST_F(ShopCartForm, TheQuantityDialogKeepsItsQuantityInRangeAndOffersTheCart)
{
    TFrmPurchaseNumSet dialog(client.context);
    forms::PurchaseNumSetInput in;
    in.pNum = u"1"_s;
    in.pPrice = *Money::parse(u"45");
    in.partName = u"刹车片"_s;
    in.priceText = u"45"_s;
    in.warningText = u"您选择的配件已经加入购物车，是否确定修改采购信息？"_s;
    dialog.setInput(in);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"采购配件确认"_s);
    EXPECT_EQ(dialog.edtMoney->text(), u"45"_s);
    EXPECT_FALSE(dialog.lblShowMsg->isHidden());
    dialog.cxspndtNum->selectAll();
    // The letter is not accepted, so typing "12a" leaves 12.
    QTest::keyClicks(dialog.cxspndtNum, u"12a"_s);
    EXPECT_EQ(dialog.cxspndtNum->value(), 12);
    // The range is 1 to 99999: 100000 clamps to 99999 and 0 to 1.
    dialog.cxspndtNum->setValue(100000);
    EXPECT_EQ(dialog.cxspndtNum->value(), 99999);
    dialog.cxspndtNum->setValue(0);
    EXPECT_EQ(dialog.cxspndtNum->value(), 1);
    dialog.mmoRemark->setPlainText(u"  急用  "_s);
    // From the enquiry list: "确定" shows the second page, which opens the cart.
    dialog.btnOK->click();
    EXPECT_FALSE(dialog.btnOpenCart->isHidden());
    EXPECT_TRUE(testsupport::saveScreenshot(&dialog, u"purchase_num_set_second_page"_s));
    dialog.btnOpenCart->click();
    // The cast reaches QDialog::result(), the exit code; the dialog's own result() returns the
    // entered data. The remark comes back trimmed, as "急用".
    EXPECT_EQ(static_cast<QDialog&>(dialog).result(), 1);
    EXPECT_TRUE(dialog.result().IsOpenShopCart);
    EXPECT_EQ(dialog.result().quantity, u"1"_s);
    EXPECT_EQ(dialog.result().remarkLines, QStringList{u"急用"_s});
}

// Whatever was typed, the quantity sent is the one the field shows when "确认修改" is pressed, inside 1 to 99999.
TEST_F(ShopCartForm, TheQuantitySentIsTheOneTheFieldShowsInsideItsRange)
{
    struct Case {
        const char16_t* typed;
        const char16_t* sent;
    };
    // With the line at 12345, an emptied field falls back to 12345, "0" and "-0" end as 1, and the
    // seven digits "1234567" end as 12345.
    const Case cases[] = {{u"1234567", u"12345"}, {u"-0", u"1"}, {u"0", u"1"}, {u"", u"12345"}, {u"7", u"7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        // Reloading per case makes every case start from a line holding 12345.
        load({{u"L1"_s, u"V1"_s, u"机油滤清器"_s, u"5.5568", 12345}});
        QString shownAtOk;
        client.ui.dialogHandler = [&](QDialog* d) {
            auto* f = static_cast<TFrmPurchaseNumSet*>(d);
            f->show();
            f->cxspndtNum->selectAll();
            QTest::keyClick(f->cxspndtNum, Qt::Key_Backspace);
            QTest::keyClicks(f->cxspndtNum, QString::fromUtf16(c.typed));
            f->btnOK->click();
            // The field is read after "确认修改", so it holds the value the field settled on, which is
            // also the value sent.
            shownAtOk = f->cxspndtNum->text();
            return d->result();
        };
        client.net->on(u"GetShopCart"_s, 1, ScriptedTransport::ok());
        kq::TkqBand* line = lineBands().first();
        form->kqdblblEditRemarkClick(line->labelByTag(u"Edit"_s));
        const QString sent = QString::fromUtf16(c.sent);
        EXPECT_EQ(shownAtOk, sent);
        EXPECT_EQ(client.net->paramsOf(u"GetShopCart"_s, 1).last().text(),
                  u"DataAction=1\r\nDocEntry=L1\r\nNum="_s + sent + u"\r\nRemark=\r\nResultDataset=0\r\n"_s);
        EXPECT_EQ(labelText(line, u"Num"_s), sent);
    }
}

// The largest amounts of a vehicle fit its label.
TEST_F(ShopCartForm, AVehiclesLargestAmountIsShownWhole)
{
    // The vehicle sum is 99999 × 5.5568 + 99999 × 9999.99 = 555674.4432 + 999989000.01 =
    // 1000544674.4532, shown as 1000544674.45.
    load({{u"L1"_s, u"V1"_s, u"机油滤清器"_s, u"5.5568", 99999}, {u"L2"_s, u"V1"_s, u"刹车片"_s, u"9999.99", 99999}});
    kq::TkqDBLable* sum = form->grid->masterBands().first()->labelByTag(u"CarSum"_s);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->text(), u"此车金额：￥1000544674.45"_s);
    // The label's width must cover the advance of its whole text in its own font; otherwise digits
    // would be clipped.
    EXPECT_GE(sum->geometry().width(), QFontMetrics(sum->font()).horizontalAdvance(sum->text()));
    for (kq::TkqBand* b : lineBands()) {
        kq::TkqDBLable* amount = b->labelByTag(u"MoneyC"_s);
        EXPECT_GE(amount->geometry().width(), QFontMetrics(amount->font()).horizontalAdvance(amount->text()))
            << amount->text().toStdString();
    }
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"shop_cart_large_amounts"_s));
}

// The cart's title bar offers only its close, which leaves the cart page as "<< 返回继续采购" does.
TEST_F(ShopCartForm, TheTitleBarsCloseLeavesAsTheCartPagesOwnButton)
{
    const Qt::WindowFlags f = form->windowFlags();
    // Only the close button is offered; minimize and maximize are both absent.
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    load({{u"L1"_s, u"V1"_s, u"机油滤清器"_s, u"12.5", 2}});
    form->close();
    EXPECT_FALSE(form->isVisible());
    // Closing gives 8, the result the test expects from leaving the cart page.
    EXPECT_EQ(form->result(), 8);
}

}  // namespace
