// The batch purchase against the real server with the demo data: the demo enquiry whose first part has two
// quotations and whose second has one goes into the cart in one call, and the cart's lines and amounts on the
// server are the ones chosen.

#include "enquiry/batch/BatchPartsModel.h"
#include "enquiry/batch/BatchPurchaseRules.h"
#include "enquiry/batch/uBatchPrice.h"
#include "enquiry/batch/uEnquiryBatchPch.h"
#include "platform/core/Money.h"
#include "remote/BusinessCall.h"
#include "tests/support/ClientFixture.h"
#include "tests/server/enquirylookups/EnquiryLookupsSupport.h"
#include "tests/support/DialogDriver.h"

#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace batchpurchase;

namespace {

// Drives the batch purchase form against the live server and its demo data. It logs in, loads demo
// enquiry 2, and picks the cheaper of the brake part's two quotations through the price dialog. It
// then ticks both offered parts, sets quantities 2 and 3 and a two-line remark, and adds them to
// the cart. Afterwards it checks that the server's OSCL table grew by exactly two lines with the
// chosen quotation, quantity and remark, and that GetShopCart reports each line's amount as price
// times quantity. quoteId zero-pads n to 12 digits to build the demo quotation ids, so quoteId(2)
// ends in "000000000002".
QString quoteId(int n)
{
    return u"E1A70005-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

}  // namespace

TEST(BatchPurchaseEndToEnd, TwoQuotedPartsGoIntoTheCartWithTheChosenPricesAndQuantities)
{
    testsupport::LoggedInClient client;
    ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
    // The count is taken before adding, so the later check sees only the two new lines whatever
    // the demo data already holds.
    const int cartLines = client.srv.count(u"OSCL"_s);

    TFrmEnquiryBatchPch form(client.context);
    form.GetDetail(lookupstest::demoEnquiry(2));
    QAbstractItemModel* m = form.grid()->model();
    ASSERT_EQ(m->rowCount(), 2) << "the third part has no quotation and is not offered";
    // Rows are found by their demo line ids rather than by position, so the test does not depend
    // on the grid's row order.
    const int brakes = form.kbmtblPart.findRow({u"DocEntry"_s}, {lookupstest::demoLine(2, 1)});
    const int pads = form.kbmtblPart.findRow({u"DocEntry"_s}, {lookupstest::demoLine(2, 2)});
    ASSERT_GE(brakes, 0);
    ASSERT_GE(pads, 0);
    EXPECT_EQ(form.kbmtblPart.value(pads, u"DefPrcID").toString(), quoteId(3)) << "its only quotation";
    // The brake part has two quotations, so it still offers a price choice before anything is
    // taken.
    EXPECT_EQ(m->index(brakes, ColPriceButton).data().toString(), u"选择价格"_s);

    // The cheaper of the two quotations.
    client.ui.dialogHandler = [](QDialog* d) -> int {
        // Any other dialog gets 0, so only the price dialog is answered.
        auto* dlg = qobject_cast<TFrmBatchPrice*>(d);
        if (!dlg)
            return 0;
        // Selects the row holding quotation 2; if no row matched, OK would take whatever row is
        // current.
        for (int r = 0; r < dlg->kbmtblTempPrice.recordCount(); ++r)
            if (dlg->kbmtblTempPrice.value(r, u"DatarowID").toString() == quoteId(2))
                dlg->grid()->setCurrentIndex(dlg->grid()->model()->index(r, 0));
        testsupport::findChild<QPushButton>(dlg, u"btnOK"_s)->click();
        return dlg->result();
    };
    // choosePrice opens the dialog and runs the handler before returning, so the taken quotation
    // can be checked right after.
    form.choosePrice(brakes);
    EXPECT_EQ(form.kbmtblPart.value(brakes, u"DefPrcID").toString(), quoteId(2));
    // Ticking comes after the choice, because a part with no taken quotation refuses the tick.
    for (int row : {brakes, pads})
        ASSERT_TRUE(m->setData(m->index(row, ColSele), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(m->setData(m->index(brakes, ColNum), 2));
    ASSERT_TRUE(m->setData(m->index(pads, ColNum), 3));
    ASSERT_TRUE(m->setData(m->index(pads, ColPurBak), u"陶瓷款\n周五前到"_s));
    // Answering Yes to the question after a successful add makes the form end with kOpenCart.
    client.ui.answers = {ui::Yes};
    form.addCartButton()->click();
    EXPECT_EQ(form.result(), kOpenCart) << client.ui.lastText().toStdString();

    EXPECT_EQ(client.srv.count(u"OSCL"_s), cartLines + 2);
    // Exactly one new cart line must pair quotation 2 with quantity 2 and the brake part's line
    // id.
    EXPECT_EQ(client.srv.count(u"OSCL"_s, u"InqPrcID = ? AND Num = 2 AND InqPartID = ?"_s, {quoteId(2), lookupstest::demoLine(2, 1)}), 1);
    EXPECT_EQ(client.srv.scalar(u"SELECT Remark FROM OSCL WHERE InqPrcID = ?"_s, {quoteId(3)}).toString(),
              u"陶瓷款\n周五前到"_s)
        << "the remark's line break arrives as typed";

    // The cart shows them at the quoted prices times the quantities.
    const remote::BusinessReply cart = remote::callBusiness(
        *client.remote, u"GetShopCart"_s, ParamText().add(u"DataAction"_s, 2).add(u"IsEftv"_s, 1).setResultDataset(true));
    ASSERT_TRUE(cart.ok()) << cart.detail.toStdString();
    const rpc::Table lines = cart.dataset(1);
    QStringList amounts;
    for (const auto& row : lines.rows) {
        const QString price = row.at(lines.fieldIndex(u"InqPrcID")).toText();
        // Lines from other quotations already in the cart are ignored.
        if (price == quoteId(2) || price == quoteId(3))
            amounts << price.right(1) + u'=' + row.at(lines.fieldIndex(u"MoneyC")).currency().toFixed(2);
    }
    // Sorting makes the comparison independent of the order in which the server returns cart
    // lines.
    amounts.sort();
    // 371.00 / 2 = 185.50 and 1260.00 / 3 = 420.00, the unit prices of quotations 2 and 3 in the
    // demo data.
    EXPECT_EQ(amounts, (QStringList{u"2=371.00"_s, u"3=1260.00"_s}));
}
