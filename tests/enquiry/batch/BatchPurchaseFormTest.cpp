// The batch purchase of an enquiry's quoted parts on the scripted server: the rules of the price button, the tick
// and the configuration cell, the load that takes a part's only quotation, the price dialog, and the cart call with
// exactly the ticked lines (one value per line, a multi-line remark included), its question and its failure.

#include "enquiry/batch/BatchPartsModel.h"
#include "enquiry/batch/BatchPurchaseRegistration.h"
#include "enquiry/batch/BatchPurchaseRules.h"
#include "enquiry/batch/uBatchPrice.h"
#include "enquiry/batch/uEnquiryBatchPch.h"
#include "forms/contracts/Enquiries.h"
#include "forms/contracts/PartDialogs.h"
#include "platform/core/Money.h"
#include "remote/uTools.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace batchpurchase;
using testsupport::ScriptedTransport;

namespace {

// Exercises the batch purchase form against a scripted transport that answers the enquiry load
// (GetInquiryDocumentsNew, action 9) with three tables: parts, quotations and configuration rows.
// The fixture logs in, registers that reply, builds the form and loads kEnquiry, so every TEST_F
// starts with the grid filled. answerPrice installs a dialog handler that drives the price dialog
// whenever the form opens it. The plain tests check the pure rules priceButton, mayTick,
// configText and cartParams through case tables. The last two tests go through the contract
// registry and through a refused load.
const QString kEnquiry = u"E0000000-0000-4000-8000-000000000001"_s;
const QString kOne = u"B0000000-0000-4000-8000-000000000001"_s;      // one quotation
const QString kSeveral = u"B0000000-0000-4000-8000-000000000002"_s;  // two quotations
const QString kNone = u"B0000000-0000-4000-8000-000000000003"_s;     // purchasable, no quotation listed
const QString kNotForSale = u"B0000000-0000-4000-8000-000000000004"_s;
const QString kQuoteOne = u"C0000000-0000-4000-8000-000000000001"_s;
const QString kQuoteA = u"C0000000-0000-4000-8000-000000000002"_s;
const QString kQuoteB = u"C0000000-0000-4000-8000-000000000003"_s;

// The parse result is dereferenced directly, and callers pass only literal amounts.
rpc::Value money(const char* text)
{
    return rpc::Value(*Money::parse(QString::fromLatin1(text)));
}

rpc::Table parts()
{
    const QStringList cols{u"DocEntry"_s, u"SerialNo:i"_s, u"PartName"_s, u"PartNO"_s, u"CstQlt"_s, u"Remark"_s,
                           u"Sele:b"_s,   u"CanPch"_s,     u"DefPrcID"_s, u"PrcNum:i"_s, u"OdStat:i"_s, u"ODDay:i"_s,
                           u"Price:c"_s,  u"OfferQty"_s,   u"QltBak"_s,  u"PriceBak"_s, u"Num:i"_s,   u"PurBak"_s};
    // Every part starts unticked, with no taken quotation, no price, quantity 1, CstQlt pqNew and
    // the same remark.
    auto row = [](const QString& id, int n, const QString& name, const QString& canPch, int prcNum) {
        return QList<rpc::Value>{id, n, name, u""_s, pqNew, u"左右各一"_s, false, canPch, u""_s, prcNum, 0, 0,
                                 rpc::Value(), u""_s, u""_s, u""_s, 1, u""_s};
    };
    // kOne and kSeveral are purchasable with 1 and 2 quotations; kNone is purchasable with none;
    // kNotForSale has CanPch "0".
    return ScriptedTransport::table(cols, {row(kOne, 1, u"前刹车片"_s, u"1"_s, 1), row(kSeveral, 2, u"前刹车盘"_s, u"1"_s, 2),
                                           row(kNone, 3, u"左前门饰板卡扣"_s, u"1"_s, 0),
                                           row(kNotForSale, 4, u"机油滤清器"_s, u"0"_s, 0)});
}

rpc::Table quotes()
{
    const QStringList cols{u"DatarowID"_s, u"DocEntry"_s, u"Price:c"_s, u"Quality"_s, u"QltBak"_s,
                           u"PriceBak"_s,  u"OdStat:i"_s, u"ODDay:i"_s};
    // kQuoteOne belongs to kOne, while kQuoteA and kQuoteB both belong to kSeveral. kQuoteA alone
    // has OdStat 1 and ODDay 3, which later shows as the to-be-ordered decoration.
    return ScriptedTransport::table(
        cols, {{kQuoteOne, kOne, money("268.00"), pqGenuine, u"原厂正品"_s, u"含税价"_s, 0, 0},
               {kQuoteA, kSeveral, money("420.00"), pqGenuine, u""_s, u""_s, 1, 3},
               {kQuoteB, kSeveral, money("185.50"), pqDomestic, u"国产品牌"_s, u"包邮"_s, 0, 0}});
}

rpc::Table config()
{
    // Only kOne has configuration: the all-blank value is dropped and the trailing space is
    // trimmed, giving the cell checked in the load test.
    return ScriptedTransport::table({u"DocEntry"_s, u"Name"_s, u"CfgValue"_s},
                                    {{kOne, u"安装位置"_s, u"前轮"_s}, {kOne, u"颜色"_s, u"   "_s}, {kOne, u"材料"_s, u"陶瓷 "_s}});
}

class BatchPurchaseForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        // The reply is registered before the form is built, because GetDetail sends the load call
        // at once.
        client.net->on(u"GetInquiryDocumentsNew"_s, 9, ScriptedTransport::withTables({parts(), quotes(), config()}));
        form = std::make_unique<TFrmEnquiryBatchPch>(client.context);
        form->GetDetail(kEnquiry);
    }

    // rowOf looks up the form's table, and cell uses that number as the model row, so the tests
    // rely on the two orders matching.
    int rowOf(const QString& id) const { return form->kbmtblPart.findRow({u"DocEntry"_s}, {id}); }
    QModelIndex cell(const QString& id, int column) const { return model()->index(rowOf(id), column); }
    const BatchPartsModel* model() const { return static_cast<const BatchPartsModel*>(form->grid()->model()); }
    // A part counts as tickable only when the model flags its tick cell as user-checkable.
    bool tickable(const QString& id) const { return model()->flags(cell(id, ColSele)) & Qt::ItemIsUserCheckable; }
    void tick(const QString& id) { ASSERT_TRUE(form->grid()->model()->setData(cell(id, ColSele), Qt::Checked, Qt::CheckStateRole)); }

    // The price dialog answers with the quotation in `row` (-1: cancelled), after `look` saw it.
    void answerPrice(int row, const std::function<void(TFrmBatchPrice*)>& look = {})
    {
        // `look` runs before any choice, so it sees the dialog as opened. A negative row presses
        // Cancel. A row beyond the list leaves the current index alone but still presses OK. The
        // dialog's result goes back to choosePrice.
        client.ui.dialogHandler = [row, look](QDialog* d) -> int {
            auto* dlg = qobject_cast<TFrmBatchPrice*>(d);
            if (!dlg)
                return 0;
            if (look)
                look(dlg);
            if (row < 0) {
                testsupport::findChild<QPushButton>(dlg, u"btnCancel"_s)->click();
            } else {
                if (row < dlg->grid()->model()->rowCount())
                    dlg->grid()->setCurrentIndex(dlg->grid()->model()->index(row, 2));
                testsupport::findChild<QPushButton>(dlg, u"btnOK"_s)->click();
            }
            return dlg->result();
        };
    }

    testsupport::ScriptedClient client;
    std::unique_ptr<TFrmEnquiryBatchPch> form;
};

}  // namespace

TEST(BatchPurchaseRules, PriceButtonAndTickFollowThePartsState)
{
    struct Case {
        const char* name;
        QVariant canPch;
        int prcNum;
        QString defPrcId;
        PriceButton button;
        bool tick;
    };
    // CanPch is given both as text and as a number to show that both forms are read alike. A
    // DefPrcID of one space counts as none taken. With PrcNum 1 the button is disabled; with 0 or
    // 2 and more it stays enabled, even after the buyer chose.
    const Case cases[] = {
        {"cannot be bought", u"0"_s, 1, kQuoteOne, {u"不可采购"_s, false}, false},
        {"cannot be bought (a number)", 0, 0, u""_s, {u"不可采购"_s, false}, false},
        {"no quotation taken", u"1"_s, 0, u""_s, {u"选择价格"_s, true}, false},
        {"its only quotation taken", u"1"_s, 1, kQuoteOne, {u"无需选择"_s, false}, true},
        {"chosen by the buyer", u"1"_s, 2, kQuoteB, {u"选择价格"_s, true}, true},
        {"several offered, none chosen", 1, 3, u" "_s, {u"选择价格"_s, true}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(priceButton(c.canPch, c.prcNum), c.button) << c.name;
        EXPECT_EQ(mayTick(c.defPrcId, c.canPch), c.tick) << c.name;
    }
}

TEST(BatchPurchaseRules, TheConfigurationCellTrimsSkipsBlanksAndCutsAt28)
{
    using Rows = QList<enquirycards::ConfigRow>;
    const QString exactly28 = QString(28, u'件');
    struct Case {
        const char* name;
        Rows rows;
        QString remark;
        QString shown;
    };
    // Values are trimmed and blank ones skipped, and entries are joined with two spaces. A ';'
    // comes after the values only when there are any, followed by the trimmed remark. Text longer
    // than 28 characters keeps its first 28 and gains "...", so 29 becomes 28 plus "...".
    const Case cases[] = {
        {"values and remark", Rows{{u"位置"_s, u" 前 "_s}, {u"颜色"_s, u"  "_s}}, u" 加急 "_s, u"位置：前;加急"_s},
        {"values only", Rows{{u"位置"_s, u"前"_s}, {u"材料"_s, u"陶瓷"_s}}, u""_s, u"位置：前  材料：陶瓷;"_s},
        {"remark only", Rows{{u"颜色"_s, u""_s}}, u" 原厂件 "_s, u"原厂件"_s},
        {"28 characters are whole", Rows{}, exactly28, exactly28},
        {"29 are cut", Rows{}, exactly28 + u'尾', exactly28 + u"..."_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(configText(c.rows, c.remark), c.shown) << c.name;
}

TEST(BatchPurchaseRules, EveryCartLineKeepsItsValueOnOneLine)
{
    // Lines are numbered from 1 and PriceCount is the line count. Each "\r\n" or "\n" in a remark
    // becomes "\x0b", so the "InqPrcID1=" typed into the remark stays inside PurBak2 instead of
    // starting a key.
    const ParamText p = cartParams({{kQuoteOne, 1, u""_s}, {kQuoteB, 12, u"左侧\r\n加急\nInqPrcID1="_s + kQuoteA}});
    EXPECT_EQ(p.text(), u"DataAction=6\r\nInqPrcID1="_s + kQuoteOne + u"\r\nNum1=1\r\nPurBak1=\r\nInqPrcID2="_s + kQuoteB
                            + u"\r\nNum2=12\r\nPurBak2=左侧\x0b加急\x0bInqPrcID1="_s + kQuoteA + u"\r\nPriceCount=2\r\n"_s);
    EXPECT_EQ(ParamText::read(p.text()).duplicateKey, QString()) << "a remark adds no key of its own";
}

TEST_F(BatchPurchaseForm, ThePartsComeWithTheirOnlyQuotationTakenAndTheUnbuyableHidden)
{
    // The load sends the enquiry id with DataAction 9 and asks for a result dataset.
    EXPECT_EQ(client.net->paramsOf(u"GetInquiryDocumentsNew"_s, 9).value(0).text(),
              u"DataAction=9\r\nResultDataset=1\r\nInquiryID="_s + kEnquiry + u"\r\n"_s);
    // Four parts arrive, but the only-purchasable box starts ticked and hides kNotForSale.
    EXPECT_EQ(model()->rowCount(), 3) << "only the purchasable parts while the box is ticked";
    EXPECT_TRUE(form->chkOnlyPch->isChecked());

    // One quotation: taken, its price shown, nothing to choose, ready to tick.
    EXPECT_EQ(form->kbmtblPart.value(rowOf(kOne), u"DefPrcID").toString(), kQuoteOne);
    // PrcNum keeps the number of quotations; taking the only one does not change it.
    EXPECT_EQ(form->kbmtblPart.value(rowOf(kOne), u"PrcNum").toInt(), 1);
    EXPECT_EQ(cell(kOne, ColPrice).data().toString(), u"268.00"_s);
    // The offer column shows the taken quotation's Quality as a label, not its raw value.
    EXPECT_EQ(cell(kOne, ColOfferQty).data().toString(), u"原厂品质"_s);
    EXPECT_EQ(cell(kOne, ColQltBak).data().toString(), u"原厂正品"_s);
    EXPECT_EQ(cell(kOne, ColPriceButton).data().toString(), u"无需选择"_s);
    EXPECT_FALSE(model()->priceButton(rowOf(kOne)).enabled);
    EXPECT_TRUE(tickable(kOne));
    // From the three config rows, "   " is skipped and "陶瓷 " is trimmed, then ';' and the part's
    // remark follow.
    EXPECT_EQ(cell(kOne, ColConfig).data().toString(), u"安装位置：前轮  材料：陶瓷;左右各一"_s);

    // Several: nothing taken, the buyer chooses first.
    EXPECT_EQ(form->kbmtblPart.value(rowOf(kSeveral), u"DefPrcID").toString(), QString());
    EXPECT_EQ(cell(kSeveral, ColPriceButton).data().toString(), u"选择价格"_s);
    EXPECT_TRUE(model()->priceButton(rowOf(kSeveral)).enabled);
    EXPECT_FALSE(tickable(kSeveral));
    // The model also refuses a programmatic tick, not just the checkable flag.
    EXPECT_FALSE(form->grid()->model()->setData(cell(kSeveral, ColSele), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(cell(kSeveral, ColPrice).data().toString(), QString());

    // Unticking the box shows the part that cannot be bought, in grey.
    form->chkOnlyPch->setChecked(false);
    // With the box unticked, all four parts are listed.
    ASSERT_EQ(model()->rowCount(), 4);
    EXPECT_EQ(cell(kNotForSale, ColPriceButton).data().toString(), u"不可采购"_s);
    EXPECT_FALSE(model()->priceButton(rowOf(kNotForSale)).enabled);
    EXPECT_FALSE(tickable(kNotForSale));
    EXPECT_EQ(cell(kNotForSale, ColPartName).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    EXPECT_EQ(cell(kOne, ColSerialNo).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(cell(kOne, ColOfferQty).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(cell(kOne, ColPrice).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(cell(kOne, ColPartName).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));

    form->show();
    // The captions are set only for the screenshot; nothing here checks them.
    form->lblCarType->setText(u"KQ车型简称：申城澄驰 朗行 2013款 1.6L 自动舒适版"_s);
    form->lblKQOwnName->setText(u"车辆称呼：李女士(苏E8P203)"_s);
    form->lblVIN->setText(u"车架号码：LFV2A21K8E3052817"_s);
    form->lblBillType->setText(u"开票类型：普通发票"_s);
    testsupport::saveScreenshot(form.get(), u"enquiry_batch_purchase"_s);
}

TEST_F(BatchPurchaseForm, ThePriceDialogListsThePartsQuotationsAndTheChoiceIsTaken)
{
    QString caption;
    int listed = -1;
    // Row 1 in the dialog is kQuoteB, so the checks below expect its price and remarks.
    answerPrice(1, [&](TFrmBatchPrice* d) {
        caption = d->windowTitle();
        listed = d->grid()->model()->rowCount();
        EXPECT_EQ(d->size(), QSize(510, 172));
        // Column 3 of the dialog shows the quotation's QltBak.
        EXPECT_EQ(d->grid()->model()->index(1, 3).data().toString(), u"国产品牌"_s);
        d->show();
        testsupport::saveScreenshot(d, u"enquiry_batch_price"_s);
    });
    form->choosePrice(rowOf(kSeveral));
    // The dialog's caption ends with the part's name.
    EXPECT_EQ(caption, u"请选择需要采购的价格品质   配件名称：前刹车盘"_s);
    EXPECT_EQ(listed, 2);
    const int row = rowOf(kSeveral);
    EXPECT_EQ(form->kbmtblPart.value(row, u"DefPrcID").toString(), kQuoteB);
    // Choosing does not change PrcNum, so the button stays enabled for a new choice.
    EXPECT_EQ(form->kbmtblPart.value(row, u"PrcNum").toInt(), 2);
    EXPECT_EQ(cell(kSeveral, ColPrice).data().toString(), u"185.50"_s);
    EXPECT_EQ(cell(kSeveral, ColPriceBak).data().toString(), u"包邮"_s);
    EXPECT_EQ(cell(kSeveral, ColPriceButton).data().toString(), u"选择价格"_s) << "the choice can be changed";
    EXPECT_TRUE(model()->priceButton(row).enabled);
    EXPECT_TRUE(tickable(kSeveral));
    EXPECT_EQ(form->grid()->currentIndex().row(), row) << "the focus stays on the part";

    // Changing it again, then leaving the dialog without a choice, keeps the last one.
    answerPrice(0);
    form->choosePrice(row);
    EXPECT_EQ(form->kbmtblPart.value(row, u"DefPrcID").toString(), kQuoteA);
    EXPECT_FALSE(cell(kSeveral, ColOdStat).data(Qt::DecorationRole).isNull()) << "to be ordered";
    // Cancel leaves the previous choice, kQuoteA, in place.
    answerPrice(-1);
    form->choosePrice(row);
    EXPECT_EQ(form->kbmtblPart.value(row, u"DefPrcID").toString(), kQuoteA);
}

TEST_F(BatchPurchaseForm, APartWithoutQuotationsOpensAnEmptyListAndTheChoiceChangesNothing)
{
    int listed = -1;
    // kNone has no quotations, so row 0 is beyond the empty list and OK is pressed with nothing
    // current.
    answerPrice(0, [&](TFrmBatchPrice* d) { listed = d->grid()->model()->rowCount(); });
    form->choosePrice(rowOf(kNone));
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(form->kbmtblPart.value(rowOf(kNone), u"DefPrcID").toString(), QString());
    EXPECT_EQ(form->kbmtblPart.value(rowOf(kNone), u"PrcNum").toInt(), 0);
    EXPECT_FALSE(tickable(kNone));
}

TEST_F(BatchPurchaseForm, TheCartGetsExactlyTheTickedLinesAndTheBuyerChoosesToSeeIt)
{
    // Clicking with nothing ticked only warns and sends no cart call.
    client.ui.clear();
    form->addCartButton()->click();
    EXPECT_EQ(client.ui.lastText(), u"请选择要加入购物的配件!"_s);
    EXPECT_TRUE(client.net->paramsOf(u"GetShopCart"_s).isEmpty());

    // kQuoteB must be taken first, or kSeveral could not be ticked.
    answerPrice(1);
    form->choosePrice(rowOf(kSeveral));
    tick(kOne);
    tick(kSeveral);
    QAbstractItemModel* m = form->grid()->model();
    ASSERT_TRUE(m->setData(cell(kSeveral, ColNum), 3));
    ASSERT_TRUE(m->setData(cell(kSeveral, ColPurBak), u"左侧\n加急"_s));
    client.net->on(u"GetShopCart"_s, 6, ScriptedTransport::ok());
    client.ui.answers = {ui::Yes};
    form->addCartButton()->click();

    const QList<ParamText> sent = client.net->paramsOf(u"GetShopCart"_s, 6);
    ASSERT_EQ(sent.size(), 1);
    // Lines follow grid order: kOne keeps its defaults and kSeveral carries quantity 3 with the
    // remark's break as "\x0b". ResultDataset=0 closes the parameters.
    EXPECT_EQ(sent[0].text(), u"DataAction=6\r\nInqPrcID1="_s + kQuoteOne + u"\r\nNum1=1\r\nPurBak1=\r\nInqPrcID2="_s + kQuoteB
                                  + u"\r\nNum2=3\r\nPurBak2=左侧\x0b加急\r\nPriceCount=2\r\nResultDataset=0\r\n"_s);
    ASSERT_FALSE(client.ui.messages.isEmpty());
    EXPECT_EQ(client.ui.messages.last().text, u"所选配件已全部加入购物车,是否查看购物车？"_s);
    EXPECT_EQ(client.ui.messages.last().caption, u"信息"_s);
    EXPECT_EQ(form->result(), kOpenCart);
}

TEST_F(BatchPurchaseForm, AFailedSendKeepsTheChoicesForAnotherTry)
{
    tick(kOne);
    form->chkOnlyPch->setChecked(false);
    // The server's own refusal text is not shown; the form puts up its fixed failure message
    // instead.
    client.net->on(u"GetShopCart"_s, 6, ScriptedTransport::refused(u"价格已失效无法采购，需采购请重新下询价单"_s));
    client.ui.clear();
    form->addCartButton()->click();
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages[0].text, u"数据更新失败，请稍后重试或者联系澄岚商联网：400-613-2870"_s);
    EXPECT_EQ(client.ui.messages[0].caption, u"提示"_s);
    // After a failure the dialog does not close, the tick is kept and the button is enabled again,
    // so the buyer can simply retry.
    EXPECT_EQ(form->result(), 0) << "the form stays";
    EXPECT_TRUE(form->kbmtblPart.value(rowOf(kOne), u"Sele").toBool());
    EXPECT_TRUE(form->addCartButton()->isEnabled());

    // The unbuyable part is never sent, shown or not; the buyer does not want to see the cart this time.
    client.net->on(u"GetShopCart"_s, 6, ScriptedTransport::ok());
    client.ui.answers = {ui::No};
    form->addCartButton()->click();
    // Only kOne is sent, although kNotForSale is now visible.
    EXPECT_EQ(client.net->paramsOf(u"GetShopCart"_s, 6).last().value(u"PriceCount"), u"1"_s);
    // Answering No closes the form with kStayHere instead of kOpenCart.
    EXPECT_EQ(form->result(), kStayHere);
}

TEST_F(BatchPurchaseForm, WhatAnOpenEditorShowsIsWhatIsSent)
{
    tick(kOne);
    form->show();
    const QModelIndex remark = cell(kOne, ColPurBak);
    form->grid()->setCurrentIndex(remark);
    // The editors are left open when the add button is clicked; the values sent must be the ones
    // they show, not the model's previous values.
    form->grid()->edit(remark);
    auto* memo = form->grid()->findChild<QPlainTextEdit*>(u"edtPurBak"_s);
    ASSERT_NE(memo, nullptr);
    memo->setPlainText(u"尽快\n发货"_s);
    const QModelIndex num = cell(kOne, ColNum);
    form->grid()->setCurrentIndex(num);
    form->grid()->edit(num);
    auto* spin = form->grid()->findChild<QSpinBox*>(u"edtNum"_s);
    ASSERT_NE(spin, nullptr);
    spin->setValue(5);
    client.net->on(u"GetShopCart"_s, 6, ScriptedTransport::ok());
    form->addCartButton()->click();
    const ParamText sent = client.net->paramsOf(u"GetShopCart"_s, 6).value(0);
    EXPECT_EQ(sent.value(u"Num1"), u"5"_s);
    // A line break typed in the memo editor is sent as "\x0b", as cartParams does.
    EXPECT_EQ(sent.value(u"PurBak1"), u"尽快\x0b发货"_s);
}

TEST_F(BatchPurchaseForm, TheQuantityTakesOneTo9999Only)
{
    QAbstractItemModel* m = form->grid()->model();
    const QModelIndex num = cell(kOne, ColNum);
    // Each refused value leaves the quantity at 1.
    for (int refused : {0, -1, 10000})
        EXPECT_FALSE(m->setData(num, refused)) << refused;
    EXPECT_EQ(form->kbmtblPart.value(rowOf(kOne), u"Num").toInt(), 1);
    EXPECT_TRUE(m->setData(num, 9999));
    EXPECT_EQ(form->kbmtblPart.value(rowOf(kOne), u"Num").toInt(), 9999);

    form->show();
    form->grid()->setCurrentIndex(num);
    form->grid()->edit(num);
    auto* spin = form->grid()->findChild<QSpinBox*>(u"edtNum"_s);
    ASSERT_NE(spin, nullptr);
    // The spin box editor has the same 1 to 9999 range as the model.
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 9999);
}

TEST_F(BatchPurchaseForm, ADoubleClickOnTheConfigurationOpensThePartsRemarkLogReadOnly)
{
    std::optional<contracts::PartRemarkLog::Input> opened;
    // The provider only records the input and returns no result, so the form goes on unchanged.
    client.registry.contracts.provide<contracts::PartRemarkLog>(
        [&](AppContext&, QWidget*, const contracts::PartRemarkLog::Input& in)
            -> std::optional<contracts::PartRemarkLog::Result> {
            opened = in;
            return std::nullopt;
        });
    // A double click on any other column opens nothing.
    emit form->grid()->doubleClicked(cell(kOne, ColPartName));
    EXPECT_FALSE(opened) << "only the configuration column";
    emit form->grid()->doubleClicked(cell(kOne, ColConfig));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->caption, u"询价配件配置及描述"_s);
    // The log opens without adding (CanAdd false) for the clicked part's DocEntry, with SearchKind
    // "1".
    EXPECT_FALSE(opened->CanAdd);
    EXPECT_EQ(opened->SearchKind, u"1"_s);
    EXPECT_EQ(opened->pPartID, kOne);
}

TEST(BatchPurchaseContract, TheListOpensItWithItsCaptionsAndLearnsWhetherToOpenTheCart)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    registerBatchPurchase(client.registry.contracts);
    client.net->on(u"GetInquiryDocumentsNew"_s, 9, ScriptedTransport::withTables({parts(), quotes(), config()}));
    client.net->on(u"GetShopCart"_s, 6, ScriptedTransport::ok());
    QStringList captions;
    // Inside the opened form, the handler records the four captions, ticks model row 0 (kOne) and
    // adds it to the cart, returning the form's result.
    client.ui.dialogHandler = [&](QDialog* d) -> int {
        auto* f = qobject_cast<TFrmEnquiryBatchPch*>(d);
        if (!f)
            return 0;
        for (QLabel* l : {f->lblCarType, f->lblKQOwnName, f->lblVIN, f->lblBillType})
            captions << l->text();
        f->grid()->model()->setData(f->grid()->model()->index(0, ColSele), Qt::Checked, Qt::CheckStateRole);
        f->addCartButton()->click();
        return f->result();
    };
    contracts::EnquiryBatchPurchase::Input in{kEnquiry, u"KQ车型简称：朗行"_s, u"车辆称呼：李女士"_s, u"车架号码：LFV2A21K8E3052817"_s,
                                              u"开票类型：不开票"_s};
    client.ui.answers = {ui::Yes};
    // Yes to the after-add question yields a result with openCart set.
    const auto yes = client.registry.contracts.open<contracts::EnquiryBatchPurchase>(client.context, nullptr, in);
    ASSERT_TRUE(yes);
    EXPECT_TRUE(yes->openCart);
    EXPECT_EQ(captions, (QStringList{in.carTypeCaption, in.ownerCaption, in.vinCaption, in.billTypeCaption}));
    client.ui.answers = {ui::No};
    // No still yields a result, only with openCart cleared.
    const auto no = client.registry.contracts.open<contracts::EnquiryBatchPurchase>(client.context, nullptr, in);
    ASSERT_TRUE(no);
    EXPECT_FALSE(no->openCart);
    // Cancelling the form makes open return no result at all.
    client.ui.dialogHandler = [](QDialog*) { return int(ui::modal::Cancel); };
    EXPECT_FALSE(client.registry.contracts.open<contracts::EnquiryBatchPurchase>(client.context, nullptr, in)) << "返回";
}

TEST(BatchPurchaseLoad, AFailedLoadShowsTheQueryErrorAndLeavesTheGridEmpty)
{
    testsupport::ScriptedClient client;
    ASSERT_TRUE(client.login());
    // The load is refused, so the form shows its own query error text rather than the server's.
    client.net->on(u"GetInquiryDocumentsNew"_s, 9, ScriptedTransport::refused(u"参数格式错误：InquiryID"_s));
    TFrmEnquiryBatchPch form(client.context);
    form.GetDetail(kEnquiry);
    EXPECT_EQ(client.ui.texts(), QStringList{u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s});
    // After a failed load the grid has no rows.
    EXPECT_EQ(form.grid()->model()->rowCount(), 0);
    client.ui.clear();
    // Adding then finds nothing ticked and only warns.
    form.addCartButton()->click();
    EXPECT_EQ(client.ui.texts(), QStringList{u"请选择要加入购物的配件!"_s});
}
