// The two receipt requests against scripted answers: their exact parameter lines (no ResultDataset line), the
// question before each, the message of each answer as the list and the detail word it, a No that sends nothing and
// a failed call that shows the query error.

#include "purchasing/delivery/DeliveryReceipts.h"
#include "tests/support/ClientFixture.h"
#include "platform/core/Vocabulary.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using delivery::ReceiptOutcome;
using delivery::ReceiptView;
using testsupport::ScriptedTransport;

namespace {

// Each scripted answer is keyed on this business name plus DataAction 6 (one part) or 7 (whole
// note), and paramsOf counts the sent requests under the same name.
const QString kReceiptsBusiness = u"GetDeliveryDocumentsNew"_s;
// Both failing calls must show this text instead of a receipt message; the last test compares the
// second and fourth shown texts against it.
const QString kReceiptsQueryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;
// The fields appear as the part request writes them: PartID, DlvCfmID, then PurchaseID.
const delivery::ReceiptPart kPart{u"P-0001"_s, u"N-0001"_s, u"O-0001"_s};

// Dataset0 as the server answers it: the parts held back by a return application.
rpc::Table heldBack(int rows)
{
    // The row count chooses the answer: 0 rows means nothing is held back, and one or more means a
    // return application holds parts. For example, rows 2 gives P-0001 and P-0002, both on order
    // O-0001.
    QList<QList<rpc::Value>> r;
    for (int i = 0; i < rows; ++i)
        r.append({rpc::Value(u"P-000%1"_s.arg(i + 1)), rpc::Value(u"O-0001"_s)});
    return ScriptedTransport::table({u"DocEntry"_s, u"PurchaseID"_s}, r);
}

class DeliveryReceipts : public ::testing::Test {
protected:
    // Every case needs a logged-in client, and an ASSERT here stops the test before any request is
    // sent.
    void SetUp() override { ASSERT_TRUE(client.login()); }

    testsupport::ScriptedClient client;
    // Only the address of this plain widget is used, passed as the parent argument of every
    // receipt call.
    QWidget view;
};

}  // namespace

TEST(DeliveryReceiptRequests, CarryTheirLinesInOrderWithoutAResultDatasetLine)
{
    // The part request's esRcv value is written out literally, while the note request's expected
    // line is built from domain::codes::pstReceived. Each line ends in CRLF.
    EXPECT_EQ(delivery::partReceiptParams(kPart).text(),
              u"DataAction=6\r\nPartID=P-0001\r\nesRcv=1E86CAA0-41E5-409A-9206-FD3F43D61B36\r\nDlvCfmID=N-0001\r\n"
              u"PurchaseID=O-0001\r\n"_s);
    EXPECT_EQ(delivery::noteReceiptParams(u"N-0001"_s).text(),
              u"DataAction=7\r\nDlvCfmID=N-0001\r\nesRcv="_s + domain::codes::pstReceived + u"\r\n"_s);
}

TEST_F(DeliveryReceipts, EachAnswerShowsItsMessage)
{
    struct Case {
        const char* name;
        bool wholeNote;
        ReceiptView view;
        int rows;
        QString message;
    };
    const Case cases[] = {
        {"part from the list, received", false, ReceiptView::List, 0, u"配件已完成收货"_s},
        {"part from the detail, received", false, ReceiptView::Detail, 0, u"该配件已收货"_s},
        {"part from the list, return applied for", false, ReceiptView::List, 1, u"该配件已申请退货，暂时不能完成收货。"_s},
        {"part from the detail, return applied for", false, ReceiptView::Detail, 1,
         u"该配件已申请退货，暂时不能完成收货。"_s},
        {"whole note, all received", true, ReceiptView::Detail, 0, u"整单配件已收货"_s},
        {"whole note, parts held back", true, ReceiptView::Detail, 2, u"正在申请退货配件不能完成收货，其它配件已完成收货。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The UI and transport records are cleared per case, so the counts of two messages and one
        // request describe only the current case.
        client.ui.clear();
        client.net->sent.clear();
        // The answer is scripted under action 7 for the whole note or 6 for a part, with c.rows
        // held-back parts in Dataset0. For example, the "parts held back" case answers with two
        // rows and expects the partial-receipt message.
        client.net->on(kReceiptsBusiness, c.wholeNote ? 7 : 6, ScriptedTransport::withTables({heldBack(c.rows)}));
        const ReceiptOutcome outcome = c.wholeNote ? delivery::receiveNote(client.context, &view, u"N-0001"_s)
                                                   : delivery::receivePart(client.context, &view, kPart, c.view);
        EXPECT_EQ(outcome, ReceiptOutcome::Answered);
        // The question comes first, then the message for the answer.
        ASSERT_EQ(client.ui.messages.size(), 2);
        EXPECT_EQ(client.ui.messages[0].caption, u"信息"_s);
        EXPECT_EQ(client.ui.messages[0].text,
                  c.wholeNote ? u"您确定要将此单所有配件设为已收货吗？"_s : u"您确定要将此配件设为已收货吗？"_s);
        EXPECT_EQ(client.ui.messages[0].buttons, ui::Yes | ui::No);
        EXPECT_EQ(client.ui.messages[1].text, c.message);
        EXPECT_EQ(client.net->paramsOf(kReceiptsBusiness).size(), 1);
    }
}

TEST_F(DeliveryReceipts, NoSendsNothing)
{
    // There is one No per call: the first answers the part's question, the second the note's.
    client.ui.answers = {ui::No, ui::No};
    EXPECT_EQ(delivery::receivePart(client.context, &view, kPart, ReceiptView::List), ReceiptOutcome::Declined);
    EXPECT_EQ(delivery::receiveNote(client.context, &view, u"N-0001"_s), ReceiptOutcome::Declined);
    EXPECT_TRUE(client.net->paramsOf(kReceiptsBusiness).isEmpty());
    EXPECT_EQ(client.ui.messages.size(), 2);  // the two questions only
}

TEST_F(DeliveryReceipts, AFailedCallShowsTheQueryErrorAndNoReceiptMessage)
{
    // Two failure kinds are used, an error text for the part request and a dropped connection for
    // the note request, and each must end as Failed.
    client.net->on(kReceiptsBusiness, 6, ScriptedTransport::errorText(u"E1234"_s));
    client.net->on(kReceiptsBusiness, 7, ScriptedTransport::dropped());
    EXPECT_EQ(delivery::receivePart(client.context, &view, kPart, ReceiptView::Detail), ReceiptOutcome::Failed);
    EXPECT_EQ(delivery::receiveNote(client.context, &view, u"N-0001"_s), ReceiptOutcome::Failed);
    const QStringList shown = client.ui.texts();
    // Each call adds its question and then the query error, so the errors sit at indices 1 and 3.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[1], kReceiptsQueryError);
    EXPECT_EQ(shown[3], kReceiptsQueryError);
}
