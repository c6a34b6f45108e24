// The platform's solution against the real server with the demo data: the enquiry for 王师傅's car shows its
// solution, is accepted into a new enquiry (once, even when the buyer accepts again), and the new enquiry's view
// shows the lines it came from; cancelling voids the enquiry instead.

#include "enquiry/solutions/SolutionLinesModel.h"
#include "enquiry/solutions/uEnquirySLShow.h"
#include "enquiry/solutions/uEnquirySolution.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace enquirysolution;

namespace {

// The demo enquiry that has a pending solution; both tests start from it.
const QString kPending = u"E1A70000-0000-4000-8000-000000000003"_s;
using domain::codes::recVoided;

class SolutionEndToEnd : public ::testing::Test {
protected:
    // Starts the real server with the demo data; the assertion prints the last message shown when
    // the start fails.
    void SetUp() override { ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString(); }

    // Builds a solution form for kPending, fills the two header labels and loads it through
    // GetInquirySL.
    std::unique_ptr<TFrmEnquirySolution> open()
    {
        auto f = std::make_unique<TFrmEnquirySolution>(client.context);
        f->EOrderID = kPending;
        f->lblCarType->setText(u"KQ车型简称：江汉星途 轩舟 2013款 1.6XL CVT豪华版"_s);
        f->lblKQOwnName->setText(u"车辆称呼：王师傅(浙B5M778)"_s);
        f->GetInquirySL();
        return f;
    }

    testsupport::LoggedInClient client;
};

}  // namespace

TEST_F(SolutionEndToEnd, AcceptingMakesTheNewEnquiryWhoseViewShowsItsSource)
{
    auto f = open();
    // The demo enquiry has six old lines and six solution lines.
    ASSERT_EQ(f->oldGrid()->model()->rowCount(), 6);
    ASSERT_EQ(f->solutionGrid()->model()->rowCount(), 6);
    EXPECT_FALSE(f->acceptButton()->isHidden());
    // Solution row 5 cannot be quoted, so clicking it shows the reason panel.
    f->clickSolutionLine(5);
    EXPECT_FALSE(f->reasonPanel()->isHidden()) << "the line that cannot be quoted";
    // The count is taken before accepting, so exactly one new enquiry can be checked afterwards.
    const int enquiries = client.srv.count(u"OIDD"_s);

    client.ui.answers = {ui::Yes};
    f->acceptButton()->click();
    ASSERT_EQ(f->result(), ui::modal::Ok) << client.ui.lastText().toStdString();
    EXPECT_EQ(client.srv.count(u"OIDD"_s), enquiries + 1);
    // The query excludes that DocEntry, which also has kPending as its LastLkID, so only the
    // enquiry made by this accept is found.
    const QString made = client.srv.scalar(u"SELECT DocEntry FROM OIDD WHERE LastLkID = ? AND DocEntry <> ?"_s,
                                           {kPending, u"E1A70000-0000-4000-8000-000000000006"_s})
                             .toString();
    ASSERT_FALSE(made.isEmpty());
    // All six solution lines are copied as part lines of the new enquiry.
    EXPECT_EQ(client.srv.count(u"OIPD"_s, u"InquiryID = ?"_s, {made}), 6);
    // Accepting also voids the enquiry it came from.
    EXPECT_EQ(client.srv.count(u"OIDD"_s, u"DocEntry = ? AND Status = ?"_s, {kPending, recVoided}), 1);

    // The buyer accepts once more from a form still open: nothing is made twice.
    auto again = open();
    client.ui.answers = {ui::Yes};
    again->acceptButton()->click();
    EXPECT_EQ(again->result(), ui::modal::Ok);
    EXPECT_EQ(client.srv.count(u"OIDD"_s), enquiries + 1);

    TFrmEnquirySLShow view(client.context);
    view.EOrderID = made;
    view.ELastLkID = kPending;
    view.lblCarType->setText(u"KQ车型简称：江汉星途 轩舟 2013款 1.6XL CVT豪华版"_s);
    view.lblKQOwnName->setText(u"车辆称呼：王师傅(浙B5M778)"_s);
    // The view loads the made enquiry beside its source, which is given by ELastLkID.
    view.GetInquirySL();
    ASSERT_EQ(view.solutionGrid()->model()->rowCount(), 6);
    ASSERT_EQ(view.oldGrid()->model()->rowCount(), 6);
    view.clickOldLine(4);
    const auto* sl = static_cast<const SolutionLinesModel*>(view.solutionGrid()->model());
    EXPECT_EQ(sl->firstRowOfLink(view.FSeleLinkID), 3) << "the split's first new line";
    EXPECT_EQ(sl->index(4, ColKind).data().toString(), u"拆分"_s);
    // Shown only for the screenshot; its result is not checked.
    view.show();
    testsupport::saveScreenshot(&view, u"enquiry_solution_source_e2e"_s);
}

TEST_F(SolutionEndToEnd, CancellingVoidsTheEnquiry)
{
    auto f = open();
    client.ui.clear();
    client.ui.answers = {ui::Yes};
    // Cancelling ends the dialog with Ok and leaves kPending voided.
    f->cancelButton()->click();
    EXPECT_EQ(f->result(), ui::modal::Ok);
    EXPECT_EQ(client.ui.lastText(), u"此单已取消询价，如需查看，请点击“已作废询价单”"_s);
    EXPECT_EQ(client.srv.count(u"OIDD"_s, u"DocEntry = ? AND Status = ?"_s, {kPending, recVoided}), 1);
}
