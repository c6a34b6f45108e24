// The enquiry list against the real server with its demo enquiries: the first page of cards as the server has
// them, paging forward and back, filtering by status and by part name, and prices only for a user with the
// right to see them. Screenshots of the list and of the status diagram.

#include "forms/cards/EnquiryCardText.h"
#include "forms/PagerBar.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "enquiry/uEnquiryStatus.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "platform/core/MemTable.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uApplicationDatabase.h"
#include "platform/core/RightIds.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace kq;

namespace {

QString enquiryId(int n)
{
    return u"E1A70000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}

// The text of the band's first label with this tag, or of the label showing this field.
QString labelText(TkqBand* band, const QString& tagOrField)
{
    if (TkqDBLable* l = band->labelByTag(tagOrField))
        return l->text();
    for (TkqDBLable* l : band->labels())
        if (l->kqFieldName == tagOrField)
            return l->text();
    return {};
}

QStringList masterIds(TkqPanelGrid* grid)
{
    QStringList ids;
    for (TkqBand* b : grid->masterBands())
        ids << b->DataRecordGuid;
    return ids;
}

class EnquiryListEndToEnd : public ::testing::Test {
protected:
    // Logs in as the demo user (who may see prices) unless the test logs in as another.
    void open()
    {
        form = std::make_unique<TFrmAccessoriesEnquiry>(client.context);
        form->resize(1100, 860);
        form->show();
        ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 1; }, 15000))
            << client.ui.lastText().toStdString();
    }

    void search()
    {
        form->btnSearch->click();
        ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmAccessoriesEnquiry> form;
};

TEST_F(EnquiryListEndToEnd, CardsShowTheServersEnquiriesPageByPage)
{
    ASSERT_TRUE(client.start(testsupport::demo::kCorp, testsupport::demo::kUser, testsupport::demo::kUserPassword));
    open();
    TkqPanelGrid* grid = form->grid;
    EXPECT_EQ(form->pager->pages(), 2);
    EXPECT_FALSE(form->pagerBar->isHidden());
    ASSERT_EQ(grid->masterBands().size(), 10);

    // Today's second enquiry first: the customer's vehicle, status, parts and their quotations as stored.
    TkqBand* first = grid->masterBands().first();
    EXPECT_EQ(first->DataRecordGuid, enquiryId(2));
    EXPECT_EQ(labelText(first, u"KQOwnName"_s), u"李女士(苏E8P203)"_s);
    EXPECT_EQ(labelText(first, u"InqStats"_s), u"单据状态：报价中"_s);
    EXPECT_EQ(labelText(first, u"CarTypeName"_s), u"青驰 Q5 2014款 1.4T 自动"_s);
    EXPECT_TRUE(labelText(first, u"DocNum"_s).startsWith(u"询价单号：XJ"_s));
    const QList<TkqBand*> parts = first->subBands();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(labelText(parts[0], u"PartName"_s), u"1.前刹车片"_s);
    EXPECT_EQ(labelText(parts[0], u"Config"_s), u"  安装位置：前轮  摩擦材料：陶瓷;"_s);
    EXPECT_EQ(labelText(parts[2], u"PartName"_s), u"3.左前门饰板卡扣"_s);
    const QList<TkqBand*> quotes = parts[0]->subBands();
    ASSERT_EQ(quotes.size(), 2);
    EXPECT_EQ(labelText(quotes[0], u"SupplyName"_s), u"申城汽配城(王强)"_s);
    EXPECT_EQ(labelText(quotes[0], u"Price"_s), u"￥268.00"_s);
    EXPECT_EQ(labelText(quotes[1], u"Price"_s), u"￥185.50"_s);
    // The long description is cut in the card.
    EXPECT_TRUE(labelText(parts[1], u"Config"_s).endsWith(u"..."_s));
    // The cards start below the search head, also when its second row opens, and each row of conditions has
    // the room its fields need (a squeezed row draws them over one another).
    QWidget* firstRow = form->lblTitle->parentWidget();
    EXPECT_GT(grid->y(), form->pnlHead->geometry().bottom());
    EXPECT_GE(firstRow->width(), firstRow->minimumSizeHint().width());
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"enquiry_list"_s));
    form->lnkMoreClick();
    EXPECT_GT(grid->y(), form->pnlHead->geometry().bottom());
    EXPECT_GE(form->pnlMore->width(), form->pnlMore->minimumSizeHint().width());
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"enquiry_list_more"_s));
    form->lnkMoreClick();
    // At the end of the page, the pager under the last card.
    form->scrollBox->verticalScrollBar()->setValue(form->scrollBox->verticalScrollBar()->maximum());
    EXPECT_TRUE(form->pagerBar->isVisibleTo(form.get()));
    EXPECT_GT(form->pagerBar->parentWidget()->y(), grid->y() + grid->height() - 1);
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"enquiry_list_end"_s));
    form->scrollBox->verticalScrollBar()->setValue(0);

    // Forward: the rest of the list; then nothing further; back to the first page.
    form->pagerBar->btnNext()->click();
    ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 2; }));
    EXPECT_EQ(grid->masterBands().size(), 5);
    EXPECT_EQ(masterIds(grid).last(), enquiryId(14));
    client.ui.messages.clear();
    form->btnNext->click();
    ASSERT_FALSE(client.ui.messages.isEmpty());
    EXPECT_EQ(client.ui.lastText(), u"已经是尾页了"_s);
    form->btnPrior->click();
    ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 1; }));
    EXPECT_EQ(masterIds(grid).first(), enquiryId(2));
    EXPECT_EQ(form->pagerBar->cbbPage()->currentText(), u"1"_s);
}

TEST_F(EnquiryListEndToEnd, FilterByStatusAndByPartName)
{
    ASSERT_TRUE(client.start(testsupport::demo::kCorp, testsupport::demo::kUser, testsupport::demo::kUserPassword));
    open();
    TkqPanelGrid* grid = form->grid;

    form->cbbStatus->setCurrentIndex(form->cbbStatus->findText(u"已完成"_s));
    search();
    EXPECT_EQ(form->pager->pages(), 1);
    EXPECT_TRUE(form->pagerBar->isHidden()) << "one page needs no pager";
    ASSERT_EQ(grid->masterBands().size(), 8);
    for (TkqBand* b : grid->masterBands())
        EXPECT_EQ(labelText(b, u"InqStats"_s), u"单据状态：已完成"_s);
    // The README's enquiry with pictures is among them and offers to be copied.
    TkqBand* withPictures = nullptr;
    for (TkqBand* b : grid->masterBands())
        if (b->DataRecordGuid == enquiryId(31))
            withPictures = b;
    ASSERT_TRUE(withPictures);
    EXPECT_TRUE(labelText(withPictures, u"DocNum"_s).endsWith(u"0031"_s));
    ASSERT_TRUE(withPictures->buttonByTag(u"CopyDoc"_s));
    EXPECT_TRUE(withPictures->buttonByTag(u"CopyDoc"_s)->isVisibleTo(withPictures));

    form->cbbStatus->setCurrentIndex(0);
    form->edtPartName->setText(u"前大灯"_s);
    search();
    EXPECT_EQ(masterIds(grid), (QStringList{enquiryId(3), enquiryId(5), enquiryId(6)}));
    // Within a card only the parts that hold the word stay in sight.
    TkqBand* third = grid->masterBands().first();
    int shown = 0;
    for (TkqBand* part : third->subBands())
        shown += part->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);

    client.ui.messages.clear();
    form->edtPartName->setText(u"变速箱"_s);
    search();
    EXPECT_EQ(client.ui.lastText(), u"很抱歉，没有找到符合条件的询价单。"_s);
    EXPECT_TRUE(grid->masterBands().isEmpty());
}

TEST_F(EnquiryListEndToEnd, AClearedPartNameShowsEveryPartAgain)
{
    ASSERT_TRUE(client.start(testsupport::demo::kCorp, testsupport::demo::kUser, testsupport::demo::kUserPassword));
    open();
    TkqPanelGrid* grid = form->grid;
    const auto shownParts = [&] {
        int shown = 0;
        for (TkqBand* part : grid->masterBands().first()->subBands())
            shown += part->isVisible() ? 1 : 0;
        return shown;
    };
    form->edtPartName->setText(u"前大灯"_s);
    search();
    ASSERT_EQ(masterIds(grid).first(), enquiryId(3));
    ASSERT_EQ(shownParts(), 1);

    // The field is cleared and the list reloads (as after a new enquiry): every part of the cards is in sight.
    form->edtPartName->clear();
    form->reloadList();
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading() && !grid->masterBands().isEmpty()
                                                  && grid->masterBands().first()->subBands().size() > 1
                                                  && shownParts() == grid->masterBands().first()->subBands().size(); },
                                     10000));
    EXPECT_EQ(shownParts(), grid->masterBands().first()->subBands().size());
}

TEST_F(EnquiryListEndToEnd, WithoutThePriceRightNoPriceIsSentOrShown)
{
    ASSERT_TRUE(client.start());
    client.srv.addAccount(testsupport::demo::kCorp, u"wangli"_s, u"Pw-Wangli1"_s, {rights::priceManage});
    ASSERT_TRUE(client.remote->UserLoginOperate(testsupport::demo::kCorp, u"wangli"_s, u"Pw-Wangli1"_s));
    ASSERT_TRUE(client.database().GetCurrentUserRights());
    open();
    EXPECT_FALSE(form->FIsCanLookPrice);

    // The reply itself carries no price.
    const rpc::Table quotes = form->pager->details().at(2);
    ASSERT_FALSE(quotes.rows.isEmpty());
    const int price = quotes.fieldIndex(u"Price");
    for (const auto& row : quotes.rows)
        EXPECT_TRUE(row.at(price).isNull());
    // And no card shows one, while the suppliers still show.
    int priceBands = 0;
    for (TkqBand* b : form->grid->bands())
        if (b->CountUserData1 == u"Price"_s) {
            ++priceBands;
            EXPECT_EQ(labelText(b, u"Price"_s), QString());
            EXPECT_FALSE(labelText(b, u"SupplyName"_s).isEmpty());
        }
    EXPECT_GT(priceBands, 0);
}

TEST_F(EnquiryListEndToEnd, TheStatusDiagramOpensFromACard)
{
    ASSERT_TRUE(client.start(testsupport::demo::kCorp, testsupport::demo::kUser, testsupport::demo::kUserPassword));
    open();
    // The enquiry that cannot be quoted.
    TkqBand* refused = nullptr;
    for (TkqBand* b : form->grid->masterBands())
        if (b->DataRecordGuid == enquiryId(5))
            refused = b;
    ASSERT_TRUE(refused);
    TkqDBLable* status = refused->labelByTag(u"InqStats"_s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), u"单据状态：无法报价"_s);
    EXPECT_EQ(status->toolTip(), u"该车型配件暂无货源，建议到4S店采购。"_s);

    QString caption, third;
    bool cannotQuoteShown = false;
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* diagram = qobject_cast<TFrmEnquiryStatus*>(d);
        if (!diagram)
            return QDialog::Rejected;
        diagram->show();
        caption = diagram->windowTitle();
        third = diagram->captions[2]->text();
        cannotQuoteShown = diagram->img[3]->isVisibleTo(diagram) && !diagram->img[2]->isVisibleTo(diagram);
        testsupport::saveScreenshot(diagram, u"enquiry_status"_s);
        return QDialog::Rejected;
    };
    // The status is painted by its card: a click on its place is a click on it.
    QTest::mouseClick(refused, Qt::LeftButton, {}, status->geometry().center());
    EXPECT_EQ(caption, u"询价单状态"_s);
    EXPECT_EQ(third, u"无法报价"_s);
    EXPECT_TRUE(cannotQuoteShown);
}

}  // namespace
