// The platform's solution of a purchase order against the real server with the demo data: the pending order shows
// its proposal beside its lines, is accepted into a new order (once, even when the buyer accepts again from a form
// still open) whose view shows the order behind it; refusing cancels the order instead; the order made from an
// earlier accepted solution shows the voided order it replaced.

#include "purchasing/solutions/PurchaseSolutionModel.h"
#include "purchasing/solutions/uPurchaseSLShow.h"
#include "purchasing/solutions/uPurchaseSolution.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace purchasesolution;

namespace {

const QString kPending = u"D0C70000-0000-4000-8000-000000000002"_s;
const QString kMade = u"D0C70000-0000-4000-8000-000000000003"_s;
const QString kMadeLink = u"D0C70002-0000-4000-8000-000000000020"_s;
using domain::codes::recVoided;
using domain::codes::pstCancelled;

class PurchaseSolutionEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString(); }

    std::unique_ptr<TFrmPurchaseSolution> open()
    {
        auto f = std::make_unique<TFrmPurchaseSolution>(client.context);
        f->EOrderID = kPending;
        f->GetPurchaseSL();
        return f;
    }
    QString docNum(const QString& id)
    {
        return client.srv.scalar(u"SELECT DocNum FROM OPOR WHERE DocEntry = ?"_s, {id}).toString();
    }

    testsupport::LoggedInClient client;
};

}  // namespace

TEST_F(PurchaseSolutionEndToEnd, AcceptingMakesTheNewOrderWhoseViewShowsTheOrderBehindIt)
{
    auto f = open();
    ASSERT_EQ(f->solutionGrid()->model()->rowCount(), 3);
    ASSERT_EQ(f->oldGrid()->model()->rowCount(), 2);
    EXPECT_EQ(f->findChild<QLabel*>(u"lblDocNum"_s)->text(), u"采购单号："_s + docNum(kPending));
    EXPECT_EQ(f->findChild<QLabel*>(u"lblBillType"_s)->text(), u"开票要求：增值税发票"_s);
    EXPECT_FALSE(f->acceptButton()->isHidden());
    EXPECT_EQ(f->solutionGrid()->rowSpan(0, ColKind), 2) << "the split's two parts";
    f->clickOldLine(0);
    EXPECT_EQ(f->solutionGrid()->model()->index(1, ColKind).data().toString(), u"拆分"_s);
    f->show();
    testsupport::saveScreenshot(f.get(), u"purchase_solution_e2e"_s);
    const int orders = client.srv.count(u"OPOR"_s);

    client.ui.clear();
    client.ui.answers = {ui::Yes};
    f->acceptButton()->click();
    ASSERT_EQ(f->result(), ui::modal::Ok) << client.ui.lastText().toStdString();
    const QString made = client.srv.scalar(u"SELECT NewOrderID FROM POSK WHERE OldOrderID = ?"_s, {kPending}).toString();
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(client.ui.lastText(), u"已接受解决方案，新采购单号："_s + docNum(made));
    EXPECT_EQ(client.srv.count(u"OPOR"_s), orders + 1);
    EXPECT_EQ(client.srv.count(u"POR1"_s, u"DocEntry = ?"_s, {made}), 3);
    EXPECT_EQ(client.srv.count(u"OPOR"_s, u"DocEntry = ? AND Status = ?"_s, {kPending, recVoided}), 1);

    // The buyer accepts once more from a form still open: the same answer, nothing made twice.
    auto again = open();
    client.ui.answers = {ui::Yes};
    again->acceptButton()->click();
    EXPECT_EQ(again->result(), ui::modal::Ok);
    EXPECT_EQ(client.ui.lastText(), u"已接受解决方案，新采购单号："_s + docNum(made));
    EXPECT_EQ(client.srv.count(u"OPOR"_s), orders + 1);

    TFrmPurchaseSLShow view(client.context);
    view.EOrderID = made;
    view.ELastLkID = client.srv.scalar(u"SELECT LastLkID FROM OPOR WHERE DocEntry = ?"_s, {made}).toString();
    view.GetPurchaseSL(1);
    ASSERT_EQ(view.solutionGrid()->model()->rowCount(), 3);
    ASSERT_EQ(view.oldGrid()->model()->rowCount(), 2);
    view.clickOldLine(0);
    const auto* sl = static_cast<const PurchaseSolutionModel*>(view.solutionGrid()->model());
    EXPECT_EQ(sl->firstRowOfLink(view.FSeleLinkID), 0);
    EXPECT_EQ(sl->linkOf(1), view.FSeleLinkID) << "both parts of the split follow the old line";
}

TEST_F(PurchaseSolutionEndToEnd, RefusingCancelsTheOrder)
{
    auto f = open();
    client.ui.clear();
    client.ui.answers = {ui::Yes};
    f->cancelButton()->click();
    EXPECT_EQ(f->result(), ui::modal::Ok);
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要取消该采购单吗？"_s, u"取消采购已经处理完成!"_s}));
    EXPECT_EQ(client.srv.count(u"OPOR"_s, u"DocEntry = ? AND PchStats = ?"_s, {kPending, pstCancelled}), 1);

    // Accepting afterwards from a form still open: the server's reason is shown, nothing is made.
    auto late = open();
    const int orders = client.srv.count(u"OPOR"_s);
    client.ui.clear();
    client.ui.answers = {ui::Yes};
    late->acceptButton()->click();
    EXPECT_EQ(client.ui.lastText(), u"此采购单已经取消，其解决方案不能再接受。"_s);
    EXPECT_EQ(client.srv.count(u"OPOR"_s), orders);
}

TEST_F(PurchaseSolutionEndToEnd, TheDemoOrderMadeFromASolutionShowsTheOrderItReplaced)
{
    TFrmPurchaseSLShow view(client.context);
    view.EOrderID = kMade;
    view.ELastLkID = kMadeLink;
    view.GetPurchaseSL(1);
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.lastText().toStdString();
    ASSERT_EQ(view.solutionGrid()->model()->rowCount(), 2);
    ASSERT_EQ(view.oldGrid()->model()->rowCount(), 2);
    EXPECT_EQ(view.findChild<QLabel*>(u"lblDocNum"_s)->text(),
              u"采购单号："_s + docNum(u"D0C70000-0000-4000-8000-000000000020"_s));
    EXPECT_EQ(view.solutionGrid()->model()->index(1, ColKind).data().toString(), u"拆分"_s);
    view.show();
    view.clickSolutionLine(1);
    testsupport::saveScreenshot(&view, u"purchase_solution_source_e2e"_s);
}
