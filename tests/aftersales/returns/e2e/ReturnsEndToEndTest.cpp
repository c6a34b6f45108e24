// The returns against the real server and its demo returns, as a user works with them: a return applied for
// through the return contract (the dialog, the application sent, its refusal shown), the application list and the
// return management opened from the ribbon (functions 31 and 32), their states and cards compared with the rows
// the server stores, and new pictures of a card followed by one reminder and a new count. Screenshots of the forms.

#include "aftersales/AfterSalesRegistration.h"
#include "aftersales/returns/uReturnGoodsSet.h"
#include "aftersales/returns/uReturngoodManage.h"
#include "aftersales/returns/uReturngoodsApply.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/contracts/AfterSales.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/Orders.h"
#include "forms/PagerBar.h"
#include "forms/contracts/Pictures.h"
#include "frame/MainEntries.h"
#include "frame/uMain.h"
#include "platform/core/FileGroups.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/Ribbon.h"
#include "remote/ProcessState.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "server/areas/DemoIds.h"

#include <QAction>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kq::TkqBand;

namespace {

const QString& kLihua = server::demo::kLihua;

QString orderId(int n)
{
    return u"D0C70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString lineId(int order, int line)
{
    // The order number is padded to eight digits and the line number to four, so lineId(13, 1)
    // ends in "000000130001"; these must match the rows the demo server holds.
    return u"D0C70001-0000-4000-8000-%1%2"_s.arg(order, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
QString applicationId(int n)
{
    return u"D0C7A001-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
QString returnedPartId(int n)
{
    return u"D0C7A003-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

QString labelText(TkqBand* band, const QString& tag)
{
    if (kq::TkqDBLable* l = band->labelByTag(tag))
        return l->text();
    return u"<none>"_s;
}

// Searches every ribbon page, group and button and returns the first button whose objectName
// equals the caption, or nullptr; an entry's caption is thus what finds its button.
QToolButton* ribbonButton(TFrmMain& main, const QString& caption)
{
    for (int i = 0; i < main.ribbon->count(); ++i)
        for (ui::RibbonGroup* g : main.ribbon->page(i)->groups())
            for (QToolButton* b : g->buttons())
                if (b->objectName() == caption)
                    return b;
    return nullptr;
}

class ReturnsEndToEnd : public ::testing::Test {
protected:
    // The terminate request is cleared before the client starts so a request left over from an
    // earlier test does not end this one; an ASSERT failure here skips the test body.
    void SetUp() override
    {
        ResetTerminateRequest();
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerMainEntries(client.registry);
        registerAfterSalesForms(client.registry);
        main = std::make_unique<TFrmMain>(client.context, client.registry);
        main->resize(1280, 900);
        main->show();
        main->activateWindow();
        // The main window is usable only once its delayed startup has run, which the tag reaching
        // 1 signals.
        ASSERT_TRUE(testsupport::waitFor([&] { return main->delayStartupTag() == 1; }));
        // Messages from login and startup are dropped so each test sees only the texts its own
        // steps produce.
        client.ui.clear();
    }

    void TearDown() override
    {
        // The main window is destroyed before the terminate request is cleared, so anything its
        // teardown requests is wiped for the next test.
        main.reset();
        ResetTerminateRequest();
    }

    // Clicks the ribbon button, looks up the list form of that kind and waits until its first page
    // has finished loading. EXPECT is used because gtest's ASSERT cannot return a value; callers
    // must ASSERT_TRUE on the result, which is nullptr on any failure.
    template <class Form>
    Form* openFromRibbon(const QString& caption, const QString& kind)
    {
        QToolButton* entry = ribbonButton(*main, caption);
        EXPECT_TRUE(entry) << caption.toStdString();
        if (!entry)
            return nullptr;
        entry->click();
        auto* form = dynamic_cast<Form*>(main->findListForm(kind));
        EXPECT_TRUE(form);
        if (!form)
            return nullptr;
        EXPECT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 1 && !form->pager->isLoading(); }))
            << client.ui.lastText().toStdString();
        return form;
    }

    // Triggers the state action at that index, which reloads the list, and waits for loading to
    // end. Being a void helper, a failed ASSERT only leaves this function, not the calling test.
    static void showState(returns::ReturnListBase* form, int index)
    {
        form->stateActions.at(index)->trigger();
        ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    }

    // Cards are matched by UserData1, which holds the record's id; nullptr when no card has it.
    static TkqBand* card(returns::ReturnListBase* form, const QString& id)
    {
        for (TkqBand* b : form->grid->masterBands())
            if (b->UserData1 == id)
                return b;
        return nullptr;
    }
    // Ids in the order the grid shows its cards, so tests can compare order as well as content.
    static QStringList cardIds(returns::ReturnListBase* form)
    {
        QStringList ids;
        for (TkqBand* b : form->grid->masterBands())
            ids << b->UserData1;
        return ids;
    }

    std::optional<contracts::ReturnDialog::Result> openReturnDialog(const QString& quantity)
    {
        return client.registry.contracts.open<contracts::ReturnDialog>(
            client.context, main.get(), {orderId(13), lineId(13, 1), u"火花塞"_s, quantity});
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmMain> main;
};

TEST_F(ReturnsEndToEnd, AReturnAppliedForInTheDialogWaitsForApprovalInTheList)
{
    QString shownMax, applyId;
    // Runs when the dialog opens modally: checks what it shows, fills the reason and presses OK,
    // returning the dialog's result so the contract sees the outcome. Any other dialog is
    // rejected.
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* dlg = qobject_cast<TFrmReturnGoodsSet*>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        shownMax = dlg->lblMaxNum->text();
        EXPECT_EQ(dlg->edtNum->text(), u"2"_s);
        EXPECT_EQ(dlg->windowTitle(), u"退货申请设置"_s);
        applyId = dlg->pApplyID;
        dlg->mmoRemark->setPlainText(u"多订了两件\n包装未拆"_s);
        dlg->btnOKClick();
        return dlg->result();
    };
    const auto result = openReturnDialog(u"2"_s);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->submitted) << client.ui.lastText().toStdString();
    // The maximum the dialog offers is 2, matching the quantity passed in.
    EXPECT_EQ(shownMax, u"（可申请退货数量【2】）"_s);
    // A successful submission shows no message at all.
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.texts().join(u'|').toStdString();

    // Stored under the dialog's id, waiting for approval.
    EXPECT_EQ(client.srv.count(u"ORTA"_s, u"DatarowID = ? AND PartID = ? AND Num = 2 AND Status = 1"_s,
                               {applyId, lineId(13, 1)}),
              1);

    // Opening the application list starts in the waiting-for-approval state.
    auto* form = openFromRibbon<TfrmReturngoodsApply>(u"退货申请"_s, QStringLiteral("ReturnApply"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->lblSel1->text(), u" 当前状态：等待审批"_s);
    EXPECT_EQ(form->pager->documentCount(), 3);
    // The new application is the first card, ahead of the demo's waiting ones.
    ASSERT_EQ(cardIds(form).value(0), applyId);
    TkqBand* mine = card(form, applyId);
    EXPECT_EQ(labelText(mine, u"ProblemDes"_s), u"多订了两件\n包装未拆"_s);
    EXPECT_EQ(labelText(mine, u"Num"_s), u"2"_s);
    EXPECT_EQ(labelText(mine, u"NowPchStats"_s), u"已收货"_s);
    EXPECT_EQ(labelText(mine, u"AprMan"_s), u"审批人："_s);
    // The card's order number is the DocNum the server stores for order 13, not the order's id.
    EXPECT_EQ(labelText(mine, u"PurDocNum"_s),
              client.srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {orderId(13)}).toString());
}

TEST_F(ReturnsEndToEnd, TheServersRefusalIsShownAndTheDialogStaysWithWhatWasEntered)
{
    int shown = 0;
    QString firstId, againNum, againReason, againId;
    // The handler is called once per showing: the first time it asks for 3 and presses OK, and the
    // second showing, after the refusal, is only recorded and then rejected.
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* dlg = qobject_cast<TFrmReturnGoodsSet*>(d);
        if (!dlg)
            return int(QDialog::Rejected);
        if (++shown > 1) {
            againNum = dlg->edtNum->text();
            againReason = dlg->mmoRemark->toPlainText();
            againId = dlg->pApplyID;
            return int(QDialog::Rejected);
        }
        firstId = dlg->pApplyID;
        dlg->edtNum->setText(u"3"_s);  // one was applied for already: 2 remain
        dlg->mmoRemark->setPlainText(u"全部退回"_s);
        dlg->btnOKClick();
        return dlg->result();
    };
    const auto result = openReturnDialog(u"3"_s);
    ASSERT_TRUE(result);
    // Refused by the server, the contract reports nothing submitted.
    EXPECT_FALSE(result->submitted);
    EXPECT_EQ(shown, 2);
    // Shown again with what was entered, under the same application id.
    EXPECT_EQ(againNum, u"3"_s);
    EXPECT_EQ(againReason, u"全部退回"_s);
    EXPECT_FALSE(firstId.isEmpty());
    EXPECT_EQ(againId, firstId);
    // The refusal is the only message shown.
    EXPECT_EQ(client.ui.texts(), QStringList{u"退货数量不能大于可退数量！"_s});
    // The single row for this line is the earlier application; the refused one left no row.
    EXPECT_EQ(client.srv.count(u"ORTA"_s, u"PartID = ?"_s, {lineId(13, 1)}), 1);
}

TEST_F(ReturnsEndToEnd, TheApplicationListByStateWithUsersAndPictures)
{
    auto* form = openFromRibbon<TfrmReturngoodsApply>(u"退货申请"_s, QStringLiteral("ReturnApply"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.texts().join(u'|').toStdString();
    // The progress caption names the application read while the first page loads.
    EXPECT_EQ(client.ui.progressCaption, u"读取申请信息："_s);
    EXPECT_EQ(cardIds(form), (QStringList{applicationId(1), applicationId(2)}));
    // With only two waiting applications everything fits one page, so the pager bar is hidden and
    // the next-page button disabled.
    EXPECT_TRUE(form->pagerBar->isHidden());
    EXPECT_FALSE(form->btnNext->isEnabled());
    TkqBand* withPictures = card(form, applicationId(1));
    // The picture badge's tooltip carries the picture count, or an invitation to upload when there
    // is none.
    EXPECT_EQ(withPictures->imageByTag(u"ImgNum"_s)->toolTip(), u"此配件上传图片：2张"_s);
    EXPECT_EQ(card(form, applicationId(2))->imageByTag(u"ImgNum"_s)->toolTip(), u"此配件无图片,点击上传图片"_s);
    // The part name label is prefixed with three spaces and the card's position, here "1.".
    EXPECT_EQ(labelText(withPictures, u"KQPartName"_s).left(5), u"   1."_s);
    EXPECT_EQ(labelText(withPictures, u"CreMan"_s), u"申请人：李华"_s);

    // The fourth state action lists the applications that were refused, with the approver and the
    // approver's remark.
    showState(form, 3);
    EXPECT_EQ(form->lblSel1->text(), u" 当前状态：审批不通过"_s);
    ASSERT_EQ(cardIds(form), QStringList{applicationId(7)});
    TkqBand* rejected = card(form, applicationId(7));
    EXPECT_EQ(labelText(rejected, u"AprMan"_s), u"审批人：王敏"_s);
    EXPECT_EQ(labelText(rejected, u"AprRemark"_s), u"图片显示配件已安装使用，不符合退货条件"_s);

    showState(form, 2);
    EXPECT_EQ(cardIds(form), (QStringList{applicationId(4), applicationId(5), applicationId(6)}));

    // A search with nothing found says so; the state switch that follows stays silent and drops the condition.
    form->edtPartName->setText(u"没有这种配件"_s);
    form->btnSearch->click();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    EXPECT_EQ(client.ui.lastText(), u"很抱歉，没有找到符合条件的采购单。"_s);
    EXPECT_TRUE(form->grid->isHidden());
    // Clearing the messages lets the check after the state switch prove that the switch itself
    // shows nothing.
    client.ui.clear();
    showState(form, 0);
    EXPECT_TRUE(form->edtPartName->text().isEmpty());
    // Back in the waiting state, without the part name condition, the two waiting applications are
    // counted again.
    EXPECT_EQ(form->pager->documentCount(), 2);
    EXPECT_TRUE(client.ui.texts().isEmpty());
}

TEST_F(ReturnsEndToEnd, NewPicturesSendOneReminderAndCountAgain)
{
    QList<contracts::PictureGallery::Input> opened;
    bool added = false;
    // Replaces the picture gallery with a stub that records each opening and reports whether
    // pictures were added according to the flag below.
    client.registry.contracts.provide<contracts::PictureGallery>(
        [&](AppContext&, QWidget*, const contracts::PictureGallery::Input& in)
            -> std::optional<contracts::PictureGallery::Result> {
            opened << in;
            return contracts::PictureGallery::Result{added};
        });
    auto* form = openFromRibbon<TfrmReturngoodsApply>(u"退货申请"_s, QStringLiteral("ReturnApply"));
    ASSERT_TRUE(form);
    const QString corp = client.remote->CorpShortName();
    // The expected reminder text is built from the company's short name and the part name the card
    // keeps in UserData9.
    const QString reminder = corp + u"为退货申请配件【"_s + card(form, applicationId(2))->UserData9 + u"】添加了新的配件图片"_s;
    // Reminders are counted before any click so only those this test causes are measured.
    const int hintsBefore = client.srv.count(u"HWXHints"_s);

    // Closed without adding: nothing is sent and the page stays.
    kq::TkqImage* badge = card(form, applicationId(2))->imageByTag(u"ImgNum"_s);
    // The badge's click handler is called directly rather than through a mouse event.
    badge->events.OnClick(badge);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].caption, u"退货申请图片管理"_s);
    EXPECT_EQ(opened[0].DocID, applicationId(2));
    // The gallery opens on the application's id in the return part picture group.
    EXPECT_EQ(opened[0].ImageGroup, filegroups::fgReturnPart);
    // The reminder goes out before the click returns, and the count again waits on the recount timer.
    EXPECT_FALSE(form->tmrRecount->isActive());
    EXPECT_EQ(client.srv.count(u"HWXHints"_s), hintsBefore);
    EXPECT_TRUE(badge->isEnabled());

    // Pictures added: one reminder, then the list counts again from page 1.
    added = true;
    // A QPointer turns null when its band is deleted, which happens once the recount rebuilds the
    // cards.
    QPointer<TkqBand> old = card(form, applicationId(2));
    badge->events.OnClick(badge);
    // Waits for the old card to be gone and the new page to have finished loading.
    ASSERT_TRUE(testsupport::waitFor([&] { return !old && !form->pager->isLoading(); }));
    EXPECT_EQ(client.srv.count(u"HWXHints"_s), hintsBefore + 1);
    // Exactly one reminder with this caption, text, level and order type is stored.
    EXPECT_EQ(client.srv.count(u"HWXHints"_s, u"HintCaption = ? AND Content = ? AND lever = 5 AND ordertype = 1"_s,
                               {u"售后管理"_s, reminder}),
              1);
    // The recount keeps the same two cards in the same order.
    EXPECT_EQ(cardIds(form), (QStringList{applicationId(1), applicationId(2)}));
}

TEST_F(ReturnsEndToEnd, ReturnManagementShowsSettlementsOnlyOnceFinished)
{
    auto* form = openFromRibbon<TfrmReturngoodManage>(u"退货管理"_s, QStringLiteral("ReturnManage"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.texts().join(u'|').toStdString();
    // The return management list starts with the unfinished returns, of which the demo has one.
    EXPECT_EQ(form->lblSel1->text(), u" 当前状态：未完成退货"_s);
    ASSERT_EQ(form->grid->masterBands().size(), 1);
    TkqBand* open = form->grid->masterBands().first();
    // The record carries a return price already; an unfinished return shows none of its settlement.
    ASSERT_EQ(client.srv.count(u"ORTR"_s, u"Finished = 0 AND RtnPrice IS NOT NULL AND CorpGUID = ?"_s,
                               {server::demo::kWorkshop}),
              1);
    for (const QString& tag : {u"RtnPrice"_s, u"RtnAmount"_s, u"RtnProblemDes"_s, u"AprRemark"_s, u"RtnResult"_s})
        EXPECT_EQ(labelText(open, tag), QString()) << tag.toStdString();
    EXPECT_EQ(labelText(open, u"RecBak"_s), u"外观完好，待技术部检测内部"_s);
    EXPECT_EQ(labelText(open, u"CreMan"_s), u"接收人：刘强"_s);
    // Pictures are the returned part's, not the record's.
    EXPECT_EQ(open->UserData8, returnedPartId(4));
    EXPECT_EQ(open->imageByTag(u"ImgNum"_s)->toolTip(), u"此配件上传图片：1张"_s);

    // The second state action lists the finished returns with their results, inspection notes and
    // amounts.
    showState(form, 1);
    EXPECT_EQ(form->lblSel1->text(), u" 当前状态：已完成退货"_s);
    QStringList results, inspections, amounts;
    for (TkqBand* b : form->grid->masterBands()) {
        results << labelText(b, u"RtnResult"_s);
        inspections << labelText(b, u"RecBak"_s);
        amounts << labelText(b, u"RtnAmount"_s);
        EXPECT_EQ(b->imageByTag(u"ImgNum"_s)->toolTip(), u"此配件无图片,点击上传图片"_s);
    }
    EXPECT_EQ(results, (QStringList{u"退现"_s, u"代卖"_s}));
    EXPECT_EQ(inspections, (QStringList{u"配件完好，包装未拆"_s, u"配件完好，可二次销售"_s}));
    EXPECT_EQ(amounts, (QStringList{u"￥1280.00"_s, u"￥150.00"_s}));
}

TEST_F(ReturnsEndToEnd, ANoteShowsInWholeLinesAndItsTooltipHoldsItAll)
{
    // The open return's reason wraps onto a second line; its inspection note runs past two lines.
    const QString reason = u"安装后通电不亮，怀疑内部线路损坏需更换"_s;
    const QString inspection = u"外观完好，包装有轻微压痕，灯壳卡扣齐全，待技术部通电检测内部线路与控制模块后再定处理结果"_s;
    // The server rows are changed before the form opens, so its first load reads the long texts.
    client.srv.exec(u"UPDATE ORTA SET ProblemDes = ? WHERE DatarowID = (SELECT ApplyID FROM ORTR WHERE Finished = 0)"_s,
                    {reason});
    client.srv.exec(u"UPDATE ORTR SET RecBak = ? WHERE Finished = 0"_s, {inspection});
    auto* form = openFromRibbon<TfrmReturngoodManage>(u"退货管理"_s, QStringLiteral("ReturnManage"));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->grid->masterBands().size(), 1);
    TkqBand* open = form->grid->masterBands().first();
    // What a label paints fits its box: a note is never cut through a line.
    const auto paintedHeight = [](kq::TkqDBLable* l) {
        return QFontMetrics(l->font())
            .boundingRect(QRect(0, 0, l->width(), 10000), Qt::TextWordWrap | Qt::TextExpandTabs, l->text())
            .height();
    };
    kq::TkqDBLable* reasonLabel = open->labelByTag(u"ProblemDes"_s);
    ASSERT_TRUE(reasonLabel);
    EXPECT_EQ(reasonLabel->text(), reason) << "two lines are shown whole";
    // More than one line's spacing means the reason wraps onto at least two lines.
    EXPECT_GT(paintedHeight(reasonLabel), QFontMetrics(reasonLabel->font()).lineSpacing());
    EXPECT_LE(paintedHeight(reasonLabel), reasonLabel->height());
    kq::TkqDBLable* note = open->labelByTag(u"RecBak"_s);
    ASSERT_TRUE(note);
    // The inspection note is shortened and ends in an ellipsis.
    EXPECT_TRUE(note->text().endsWith(u'…')) << note->text().toStdString();
    // Without its ellipsis the shown note is a prefix of the stored one, so it is cut only at the
    // end.
    EXPECT_TRUE(inspection.startsWith(note->text().chopped(1)));
    EXPECT_LE(paintedHeight(note), note->height());
    EXPECT_EQ(note->toolTip(), inspection);
    // The form is given a fixed size so the screenshot is taken at a known width.
    form->resize(1060, 400);
    EXPECT_TRUE(testsupport::saveScreenshot(form, u"return_management_long_notes"_s));
}

TEST_F(ReturnsEndToEnd, ACardOpensItsOrderAndCarModelAndExplainsItsQuality)
{
    std::optional<contracts::OrderDetail::Input> order;
    std::optional<contracts::CarTypeView::Input> carType;
    // Both contracts are replaced by stubs that record their input and return an empty result, so
    // no real form opens.
    client.registry.contracts.provide<contracts::OrderDetail>(
        [&](AppContext&, QWidget*, const contracts::OrderDetail::Input& in)
            -> std::optional<contracts::OrderDetail::Result> {
            order = in;
            return contracts::OrderDetail::Result{};
        });
    client.registry.contracts.provide<contracts::CarTypeView>(
        [&](AppContext&, QWidget*, const contracts::CarTypeView::Input& in)
            -> std::optional<contracts::CarTypeView::Result> {
            carType = in;
            return contracts::CarTypeView::Result{};
        });
    auto* form = openFromRibbon<TfrmReturngoodManage>(u"退货管理"_s, QStringLiteral("ReturnManage"));
    ASSERT_TRUE(form);
    TkqBand* band = form->grid->masterBands().value(0);
    ASSERT_TRUE(band);
    // The order the card should open is read from the server through the application behind the
    // open return.
    const QString purchaseId = client.srv.scalar(u"SELECT PurchaseID FROM ORTA WHERE DatarowID = ?"_s,
                                                 {applicationId(4)}).toString();

    kq::TkqDBLable* docNum = band->labelByTag(u"PurDocNum"_s);
    // Clicking the order number opens the order by its DocEntry and passes the number the label
    // shows.
    docNum->events.OnClick(docNum);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->DocEntry, purchaseId);
    EXPECT_EQ(order->DocNum, docNum->text());

    kq::TkqDBLable* car = band->labelByTag(u"CarTypeName"_s);
    // Clicking the car model passes the model id the card keeps in UserData5.
    car->events.OnClick(car);
    ASSERT_TRUE(carType);
    EXPECT_EQ(carType->cartypeid, band->UserData5);
    EXPECT_EQ(carType->SVIN, u"LGBH52E05DY130587"_s);  // 王师傅's car, as the demo enquiry has it
    EXPECT_TRUE(car->isEnabled());
    // A model of the platform's library is shown in black.
    EXPECT_EQ(carType->IDSign, 0);
    EXPECT_EQ(car->FontColor(), QColor(0, 0, 0));

    kq::TkqImage* quality = band->imageByTag(u"Quality"_s);
    // Clicking the quality image explains the quality in a message whose start is fixed.
    quality->events.OnClick(quality);
    EXPECT_TRUE(client.ui.lastText().startsWith(u"该价格所提供的配件品质为："_s)) << client.ui.lastText().toStdString();
}

TEST_F(ReturnsEndToEnd, Screenshot)
{
    // Takes the dialog's screenshot and checks its texts in on-screen order, then always rejects,
    // so nothing is stored.
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* dlg = qobject_cast<TFrmReturnGoodsSet*>(d);
        if (dlg) {
            dlg->mmoRemark->setPlainText(u"多订了两件，包装未拆"_s);
            EXPECT_TRUE(testsupport::saveScreenshot(dlg, u"return_dialog"_s));
            EXPECT_EQ(dlg->windowTitle(), u"退货申请设置"_s);
            EXPECT_EQ(testsupport::shownTexts(dlg),
                      (QStringList{u"退货数量：*"_s, u"2"_s, u"（可申请退货数量【2】）"_s, u"退货原因：*"_s,
                                   u"多订了两件，包装未拆"_s, u"上传退货图片"_s, u"确定"_s, u"取消"_s}));
            EXPECT_TRUE(testsupport::findButtonByText(dlg, u"确定"_s)->isEnabled());
        }
        return int(QDialog::Rejected);
    };
    openReturnDialog(u"2"_s);

    auto* applications = openFromRibbon<TfrmReturngoodsApply>(u"退货申请"_s, QStringLiteral("ReturnApply"));
    ASSERT_TRUE(applications);
    applications->resize(1060, 900);
    EXPECT_TRUE(testsupport::saveScreenshot(applications, u"return_applications_waiting"_s));
    // Each shot: the state and search head, the pager's ends, and the parts of the cards in order.
    using ::testing::IsSupersetOf;
    // Part names are trimmed of the leading spaces the label puts before the position number.
    const auto parts = [](returns::ReturnListBase* form) {
        QStringList names;
        for (TkqBand* b : form->grid->masterBands())
            names << labelText(b, u"KQPartName"_s).trimmed();
        return names;
    };
    // The search head and pager texts both list forms share.
    const QList<QString> head{u"配件名称："_s, u"车牌号码："_s, u"车辆称呼："_s, u"搜索"_s, u"刷新"_s, u"<<"_s, u"下一页>>"_s};
    EXPECT_THAT(testsupport::shownTexts(applications), IsSupersetOf(head));
    EXPECT_THAT(testsupport::shownTexts(applications), IsSupersetOf({u" 当前状态：等待审批"_s, u"更多筛选条件"_s}));
    // Both pager buttons are disabled because all the waiting applications fit on one page.
    EXPECT_FALSE(testsupport::findButtonByText(applications, u"<<"_s)->isEnabled());
    EXPECT_FALSE(testsupport::findButtonByText(applications, u"下一页>>"_s)->isEnabled());
    EXPECT_EQ(parts(applications), (QStringList{u"1.机油滤清器"_s, u"2.火花塞"_s}));
    showState(applications, 2);
    // Widening the filters shows the order number and application time fields and the button that
    // clears the conditions.
    applications->lnkMoreClick();
    EXPECT_TRUE(testsupport::saveScreenshot(applications, u"return_applications_received"_s));
    EXPECT_THAT(testsupport::shownTexts(applications),
                IsSupersetOf({u" 当前状态：平台已收货"_s, u"精简筛选条件"_s, u"所属采购单号："_s, u"申请时间："_s,
                              u"清空查询条件"_s}));
    EXPECT_EQ(parts(applications), (QStringList{u"1.前大灯总成"_s, u"2.前大灯总成"_s, u"3.前减震器"_s}));

    auto* returnsList = openFromRibbon<TfrmReturngoodManage>(u"退货管理"_s, QStringLiteral("ReturnManage"));
    ASSERT_TRUE(returnsList);
    returnsList->resize(1060, 900);
    EXPECT_TRUE(testsupport::saveScreenshot(returnsList, u"return_management_open"_s));
    EXPECT_THAT(testsupport::shownTexts(returnsList), IsSupersetOf(head));
    EXPECT_THAT(testsupport::shownTexts(returnsList), IsSupersetOf({u" 当前状态：未完成退货"_s, u"更多筛选条件"_s}));
    EXPECT_EQ(returnsList->grid->masterBands().size(), 1);
    // Finished returns come in the same order as their results, cash refund first.
    showState(returnsList, 1);
    EXPECT_TRUE(testsupport::saveScreenshot(returnsList, u"return_management_finished"_s));
    EXPECT_THAT(testsupport::shownTexts(returnsList), IsSupersetOf({u" 当前状态：已完成退货"_s}));
    EXPECT_EQ(parts(returnsList), (QStringList{u"1.前大灯总成"_s, u"2.前减震器"_s}));
    const QList<TkqBand*> finished = returnsList->grid->masterBands();
    ASSERT_EQ(finished.size(), 2);
    EXPECT_EQ(labelText(finished[0], u"RtnResult"_s), u"退现"_s);
    EXPECT_EQ(labelText(finished[1], u"RtnResult"_s), u"代卖"_s);
    EXPECT_EQ(labelText(finished[1], u"RtnAmount"_s), u"￥150.00"_s);
}

}  // namespace
