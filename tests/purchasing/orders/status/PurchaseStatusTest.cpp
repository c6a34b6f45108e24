// The purchase status dialog: which steps a status marks, the explanation for an order and for a part, the caption
// and heading from ShowName or the opener's own caption, and what the user sees.

#include "purchasing/orders/uPurchaseStatus.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "platform/core/Vocabulary.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using domain::codes::pstNotSubmitted;
using domain::codes::pstPending;
using domain::codes::pstConfirmed;
using domain::codes::pstStockReady;
using domain::codes::pstShipped;
using domain::codes::pstReceived;
using domain::codes::pstCancelled;
using domain::codes::rsCancelApplied;
using domain::codes::recVoided;

// The steps marked, as their numbers ("1234567" all, "" none).
QString marked(const std::array<bool, purchasestatus::kSteps>& steps)
{
    QString out;
    // Index i stands for step i+1, so "1237" means steps one to three plus the seventh.
    for (int i = 0; i < purchasestatus::kSteps; ++i)
        if (steps[i])
            out += QString::number(i + 1);
    return out;
}

// The statuses form a chain in which each marks its own step and all earlier ones. Cancelled marks
// steps one to three and then seven, skipping four to six. Anything else marks nothing: a
// cancellation request, voided, empty, or a shipped id in lower case. So the comparison is exact
// and case-sensitive.
TEST(PurchaseStatusSteps, AStatusMarksItsStepAndThoseBeforeIt)
{
    const struct {
        const char* name;
        QString status;
        QString steps;
    } cases[] = {
        {"not submitted", pstNotSubmitted, u"1"_s},
        {"pending", pstPending, u"12"_s},
        {"confirmed", pstConfirmed, u"123"_s},
        {"stock ready", pstStockReady, u"1234"_s},
        {"shipped", pstShipped, u"12345"_s},
        {"received", pstReceived, u"123456"_s},
        {"cancelled branches off after confirmed", pstCancelled, u"1237"_s},
        {"a cancellation applied for is no step", rsCancelApplied, u""_s},
        {"voided is no processing state", recVoided, u""_s},
        {"empty", u""_s, u""_s},
        {"ids compare exactly", pstShipped.toLower(), u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(marked(purchasestatus::reachedSteps(c.status)), c.steps) << c.name;
}

TEST(PurchaseStatusSteps, TheExplanationNamesTheDocumentOrThePart)
{
    // The whole text is compared, including its full-width punctuation, the spaces around colons
    // and the spaces before line breaks, so any edit to the wording must be made here too.
    EXPECT_EQ(purchasestatus::explanation(u"采购单"_s),
              u"\n\n    确认中：采购信息已提交，等待青枫鹿平台的确认。\n\n"
              u"    已确认 ： 青枫鹿平台已经确认采购信息 ， 准备备货 。\n\n"
              u"    已备货 ： 青枫鹿平台正在准备当前单据的出库 。\n\n"
              u"    已发货 ： 青枫鹿平台已经发货 。\n\n"
              u"    已收货 ： 当前单据已经收货 。 \n\n"
              u"已取消采购 ： 当前单据已经取消了采购工作 。 \n\n"_s);
    // Any argument other than "采购单", the empty string included, gets the part wording; only the
    // three lines that differ are checked.
    for (const QString& part : {u"采购配件"_s, u"发货配件"_s, QString()}) {
        const QString text = purchasestatus::explanation(part);
        EXPECT_TRUE(text.contains(u"青枫鹿平台正在准备当前配件项目的出库 。"_s)) << part.toStdString();
        EXPECT_TRUE(text.contains(u"已收货 ： 当前配件项目已经收货 。 "_s));
        EXPECT_TRUE(text.contains(u"已取消采购 ： 当前配件项目已经取消了采购工作 。 "_s));
        EXPECT_FALSE(text.contains(u"当前单据"_s));
    }
}

// Each test gets a fresh scripted client; the dialog only takes its context.
class PurchaseStatusForm : public ::testing::Test {
protected:
    testsupport::ScriptedClient client;
};

TEST_F(PurchaseStatusForm, AnOrderShowsItsStepsCaptionAndHeading)
{
    TFrmPurchaseStatus dialog(client.context);
    // NowStats and ShowName are set before show(); the last test shows they are read again on each
    // showing.
    dialog.NowStats = pstShipped;
    dialog.ShowName = u"采购单"_s;
    dialog.show();
    // With a ShowName, the caption is ShowName followed by "状态", and the heading is prefixed with
    // ShowName.
    EXPECT_EQ(dialog.windowTitle(), u"采购单状态"_s);
    EXPECT_EQ(dialog.lblHeading->text(), u"采购单当前所在的状态："_s);
    EXPECT_EQ(marked(dialog.reached()), u"12345"_s);
    EXPECT_TRUE(dialog.memo->isReadOnly());
    EXPECT_EQ(dialog.memo->toPlainText(), purchasestatus::explanation(u"采购单"_s));
    // The img and captions arrays are index-aligned with the steps; step one has a caption but no
    // picture.
    EXPECT_TRUE(dialog.img[0]->isHidden()) << "\"开始\" has no picture";
    EXPECT_FALSE(dialog.captions[0]->isHidden());
    QStringList captions;
    for (QLabel* l : dialog.captions)
        captions << l->text();
    EXPECT_EQ(captions, (QStringList{u"开始"_s, u"确认中"_s, u"已确认"_s, u"完成备货"_s, u"已发货"_s, u"已收货"_s,
                                     u"已取消采购"_s}));
    EXPECT_EQ(dialog.img[6]->toolTip(), pstCancelled) << "each picture's hint is its status id";
    EXPECT_TRUE(testsupport::saveScreenshot(&dialog, u"purchase_status_order_shipped"_s));
    // Closing hides the dialog rather than leaving it visible.
    dialog.btnClose->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PurchaseStatusForm, AnOpenerThatSetsOnlyTheStatusGetsTheBareWording)
{
    TFrmPurchaseStatus dialog(client.context);
    dialog.NowStats = pstCancelled;
    dialog.show();
    // Without a ShowName, the caption and heading use the bare wording, and the memo uses the part
    // wording.
    EXPECT_EQ(dialog.windowTitle(), u"状态"_s);
    EXPECT_EQ(dialog.lblHeading->text(), u"当前所在的状态："_s);
    EXPECT_TRUE(dialog.memo->toPlainText().contains(u"当前配件项目"_s));
    EXPECT_EQ(marked(dialog.reached()), u"1237"_s);
    EXPECT_TRUE(testsupport::saveScreenshot(&dialog, u"purchase_status_part_cancelled"_s));
}

TEST_F(PurchaseStatusForm, TheOpenersOwnCaptionWins)
{
    TFrmPurchaseStatus dialog(client.context);
    dialog.NowStats = pstConfirmed;
    // A caption set before show() is kept. The heading stays bare, because ShowName is empty.
    dialog.setWindowTitle(u"采购配件状态"_s);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"采购配件状态"_s);
    EXPECT_EQ(dialog.lblHeading->text(), u"当前所在的状态："_s);
    EXPECT_EQ(marked(dialog.reached()), u"123"_s);
}

TEST_F(PurchaseStatusForm, ShownAgainItMarksTheNewStatusOnly)
{
    TFrmPurchaseStatus dialog(client.context);
    dialog.NowStats = pstReceived;
    dialog.ShowName = u"采购配件"_s;
    dialog.show();
    EXPECT_EQ(marked(dialog.reached()), u"123456"_s);
    dialog.hide();
    // An id that matches no status clears every mark from the previous showing, so marks are
    // recomputed on each show rather than added to.
    dialog.NowStats = u"00000000-0000-0000-0000-000000000000"_s;
    dialog.ShowName = u"采购单"_s;
    dialog.show();
    EXPECT_EQ(marked(dialog.reached()), u""_s);
    EXPECT_EQ(dialog.windowTitle(), u"采购单状态"_s);
}

}  // namespace
