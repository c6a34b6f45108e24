// The cancellation reason dialog and the application it sends through contracts::CancellationDialog, on a
// scripted server: the reason check, the application for a part (with its reminder) and for a whole order (without
// one), a cancelled dialog and a refused application.

#include "aftersales/AfterSalesRegistration.h"
#include "aftersales/cancel/CancelGoodsRules.h"
#include "aftersales/cancel/uCancelGoodsSet.h"
#include "forms/contracts/AfterSales.h"
#include "platform/core/Guid.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

namespace {

// Sharing the production business name makes the scripted handlers match the calls that the dialog
// actually makes.
const QString kDialogBusiness = cancelgoods::kBusiness;
// A refusal is scripted to answer with cancelgoods::kHint, yet the user is expected to see this
// fixed text instead.
const QString kDialogFailure = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;
const QString kOrder = u"D0C70000-0000-4000-8000-000000000004"_s;
const QString kPart = u"D0C70001-0000-4000-8000-000000040001"_s;

class CancellationDialog : public ::testing::Test {
protected:
    // The client logs in and the after-sales forms are registered first, so contracts.open can
    // find the cancellation dialog.
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        registerAfterSalesForms(client.registry);
        // Actions 1 (part) and 5 (whole order) share one handler. It reads `refuse` at call time,
        // so a test can switch to refusals between two applications.
        for (int action : {1, 5})
            client.net->on(kDialogBusiness, action, [this](const remote::RpcCall&) {
                return refuse ? ScriptedTransport::refused(cancelgoods::kHint) : ScriptedTransport::ok();
            });
        // The reminder call (action 6) is always answered with success, so only the recorded
        // parameters tell whether it was sent.
        client.net->on(u"HWX_HintList"_s, 6, [](const remote::RpcCall&) { return ScriptedTransport::ok(); });
    }

    // Runs the dialog the contract opens: types `reason` and confirms, or cancels when `reason` is nullopt.
    std::optional<contracts::CancellationDialog::Result> apply(const contracts::CancellationDialog::Input& in,
                                                               std::optional<QString> reason)
    {
        // Any other dialog is rejected. The caption is captured before clicking, because the
        // caption shows which of the two variants was opened.
        client.ui.dialogHandler = [this, reason](QDialog* d) {
            auto* dlg = qobject_cast<TFrmCancelGoodsSet*>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            caption = dlg->windowTitle();
            if (!reason) {
                dlg->btnCancel->click();
                // The result after the click tells the contract whether the dialog was accepted.
                return dlg->result();
            }
            dlg->mmoRemark->setPlainText(*reason);
            dlg->btnOK->click();
            return dlg->result();
        };
        return client.registry.contracts.open<contracts::CancellationDialog>(client.context, nullptr, in);
    }
    // Returns the parameters recorded for this action in call order, so size() counts how many
    // times it was sent.
    QList<ParamText> sent(int action) const { return client.net->paramsOf(kDialogBusiness, action); }
    QList<ParamText> reminders() const { return client.net->paramsOf(u"HWX_HintList"_s, 6); }

    testsupport::ScriptedClient client;
    // Read by the scripted handlers when each call arrives.
    bool refuse = false;
    QString caption;
};

TEST_F(CancellationDialog, AReasonOfBlanksAndLineBreaksKeepsTheDialogOpen)
{
    // The dialog is built directly rather than opened through the contract, so it stays open for
    // repeated clicks.
    TFrmCancelGoodsSet dlg(client.context);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), u"取消采购申请"_s);
    EXPECT_EQ(dlg.lblHint->text(), u"只有已确认且未发货的配件才可以申请取消采购"_s);
    EXPECT_EQ(dlg.mmoRemark->placeholderText(), u"此处可以录入一些您对此配件的一些采购要求或者说明。"_s);
    EXPECT_EQ(dlg.btnOK->text(), u"确定(&S)"_s);
    EXPECT_EQ(dlg.btnCancel->text(), u"取消(&C)"_s);
    // Messages and the result are reset on every round, so each assertion sees only what that
    // blank produced.
    for (const QString& blank : {u""_s, u"   "_s, u" \n\r\n \t"_s}) {
        client.ui.messages.clear();
        dlg.setResult(0);
        dlg.mmoRemark->setPlainText(blank);
        dlg.btnOK->click();
        EXPECT_EQ(client.ui.texts(), QStringList{u"请输入取消原因！"_s});
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_TRUE(dlg.isVisible());
        // After a refusal, focus returns to the reason field.
        EXPECT_EQ(dlg.focusWidget(), dlg.mmoRemark);
    }
    // Spaces around the reason do not block confirmation; only a blank reason is refused.
    dlg.mmoRemark->setPlainText(u" 型号不对 "_s);
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), TFrmCancelGoodsSet::kConfirmed);
}

TEST_F(CancellationDialog, APartIsAppliedForWithAReminderToAfterSales)
{
    // The reason is trimmed and its inner line break becomes \v in ProblemDes, as reasonToSend
    // does.
    const auto r = apply({kOrder, kPart, u"前刹车片"_s, u"2"_s, u"CG2612109000004"_s}, u"  车主不修了\n改天再说 "_s);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->submitted);
    EXPECT_EQ(caption, u"取消采购申请"_s);
    ASSERT_EQ(sent(1).size(), 1);
    const ParamText p = sent(1).first();
    // ApplyID is generated per application, so it is read back from the parameters, checked for
    // GUID shape and then used to build the expected text.
    const QString applyId = p.value(u"ApplyID");
    EXPECT_TRUE(guid::isGuidText(applyId));
    EXPECT_EQ(p.text(), u"DataAction=1\r\nResultDataset=0\r\nPartID="_s + kPart + u"\r\nApplyID="_s + applyId
                            + u"\r\nProblemDes=车主不修了\v改天再说\r\nPurDocNum=CG2612109000004\r\n"
                              u"rtCancel="_s + domain::codes::cancelKindPurchase + u"\r\n"_s);
    ASSERT_EQ(reminders().size(), 1);
    const ParamText hint = reminders().first();
    EXPECT_EQ(hint.value(u"HintCaption"), u"售后管理"_s);
    // The reminder content starts with the company short name that the remote session reports.
    EXPECT_EQ(hint.value(u"Content"), client.context.remote().CorpShortName() + u"提交了取消采购申请"_s);
    EXPECT_EQ(hint.value(u"OrderID"), kOrder);
    EXPECT_EQ(hint.value(u"lever"), u"5"_s);
    EXPECT_EQ(client.ui.lastText(), u"该配件已成功申请取消采购。"_s);

    // Each application gets an id of its own.
    apply({kOrder, kPart, {}, {}, u"CG2612109000004"_s}, u"再次申请"_s);
    ASSERT_EQ(sent(1).size(), 2);
    EXPECT_NE(sent(1).last().value(u"ApplyID"), applyId);
}

TEST_F(CancellationDialog, AWholeOrderIsAppliedForWithoutAReminder)
{
    // Without a part id the dialog opens with the whole-order caption, sends action 5 with
    // PurchaseID, sends no reminder and shows its own success text.
    const auto r = apply({kOrder, {}, {}, {}, u"CG2612109000004"_s}, u"整单不要了"_s);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->submitted);
    EXPECT_EQ(caption, u"整单取消采购申请"_s);
    ASSERT_EQ(sent(5).size(), 1);
    EXPECT_EQ(sent(5).first().value(u"PurchaseID"), kOrder);
    EXPECT_FALSE(sent(5).first().contains(u"PartID"));
    EXPECT_TRUE(sent(1).isEmpty());
    EXPECT_TRUE(reminders().isEmpty());
    EXPECT_EQ(client.ui.lastText(), u"整单已成功申请取消采购。"_s);
}

TEST_F(CancellationDialog, ACancelledDialogSendsNothingAndARefusalNoReminder)
{
    // Cancelling still returns a result, but with submitted false; nothing is sent and no message
    // is shown.
    const auto cancelled = apply({kOrder, kPart, {}, {}, u"CG1"_s}, std::nullopt);
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(cancelled->submitted);
    EXPECT_TRUE(sent(1).isEmpty());
    EXPECT_TRUE(client.ui.messages.isEmpty());

    // A refused application is still sent once, but it yields no reminder and shows only the fixed
    // failure text.
    refuse = true;
    const auto refused = apply({kOrder, kPart, {}, {}, u"CG1"_s}, u"不要了"_s);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->submitted);
    EXPECT_EQ(sent(1).size(), 1);
    EXPECT_TRUE(reminders().isEmpty());
    EXPECT_EQ(client.ui.texts(), QStringList{kDialogFailure});
}

TEST_F(CancellationDialog, Screenshot)
{
    TFrmCancelGoodsSet dlg(client.context);
    dlg.show();
    dlg.mmoRemark->setPlainText(u"车主决定更换原厂件，此副厂件不再需要。"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(&dlg, u"cancel_goods_set"_s));
    EXPECT_EQ(dlg.windowTitle(), u"取消采购申请"_s);
    // Lists the texts the dialog shows, in the order they are expected, including the starred
    // label of the reason field.
    EXPECT_EQ(testsupport::shownTexts(&dlg),
              (QStringList{u"只有已确认且未发货的配件才可以申请取消采购"_s, u"取消采购原因：*"_s,
                           u"车主决定更换原厂件，此副厂件不再需要。"_s, u"确定(&S)"_s, u"取消(&C)"_s}));
    EXPECT_TRUE(dlg.btnOK->isEnabled());
}

}  // namespace
