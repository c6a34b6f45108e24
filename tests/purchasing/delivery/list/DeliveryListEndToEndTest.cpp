// The delivery-note list against the real server and its demo notes: the notes awaiting receipt and all notes,
// page by page, compared with the rows the server stores; the filters; a part received from its card, then
// returned through the after-sales return dialog, with the rows the server keeps of both; the parts dealer's own
// notes.

#include "aftersales/AfterSalesRegistration.h"
#include "aftersales/returns/uReturnGoodsSet.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/PagerBar.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcValue.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/delivery/list/uAccessoriesDelivery.h"
#include "purchasing/orders/OrderBands.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "server/areas/DemoIds.h"
#include "tests/support/DemoAccounts.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kq::TkqBand;
namespace tag = orderbands::tag;

namespace {

const QString& kWorkshop = server::demo::kWorkshop;
const QString kVoided = kq::codes::recVoided;
const QString kShipped = kq::codes::pstShipped;
const QString kReceived = kq::codes::pstReceived;

class DeliveryListEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(startClient()) << client.ui.lastText().toStdString();
        registerPurchasingForms(client.registry);
        registerAfterSalesForms(client.registry);
    }

    void TearDown() override { form.reset(); }

    // Starts the server and logs in as the company whose notes are looked at.
    virtual bool startClient() { return client.start(); }
    QString corp = kWorkshop;

    void open()
    {
        form = std::make_unique<TFrmAccessoriesDelivery>(client.context);
        form->resize(1040, 800);
        form->show();
        ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 1 && !form->pager->isLoading(); }))
            << client.ui.lastText().toStdString();
    }

    bool reloaded()
    {
        return testsupport::waitFor([&] { return !form->tmr1->isActive() && !form->pager->isLoading(); });
    }
    bool settled()
    {
        return testsupport::waitFor([&] { return !form->pager->isLoading(); });
    }

    // The company's notes matching `where`, newest first (the list's order).
    QStringList noteIds(const QString& where = u"1 = 1"_s, const QVariantList& values = {})
    {
        QSqlQuery q(client.srv.db());
        q.prepare(u"SELECT n.DocEntry FROM ODLN n WHERE n.CorpGUID = ? AND "_s + where
                  + u" ORDER BY n.DlvDate DESC, n.DocEntry DESC"_s);
        q.addBindValue(corp);
        for (const QVariant& v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        QStringList ids;
        while (q.next())
            ids << q.value(0).toString();
        return ids;
    }
    QStringList shownIds() const
    {
        QStringList ids;
        for (TkqBand* b : form->grid->masterBands())
            ids << b->UserData1;
        return ids;
    }
    TkqBand* partWithLink(const QString& caption) const
    {
        for (TkqBand* note : form->grid->masterBands())
            for (TkqBand* car : note->subBands())
                for (TkqBand* part : car->subBands())
                    if (kq::TkqDBLable* l = part->labelByTag(tag::Receipt); l && !l->isHidden() && l->text() == caption)
                        return part;
        return nullptr;
    }
    // Copies of a demo note (without parts), so that the list has more than one page.
    void addNotes(int count)
    {
        for (int i = 1; i <= count; ++i) {
            QSqlQuery q(client.srv.db());
            q.prepare(u"INSERT INTO ODLN (DocEntry, CorpGUID, DocNum, Status, FrDocNum, FrDpNtNm, TrStyle, DlvDate, "
                      u"RcvMan, Credate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '', ?)"_s);
            q.addBindValue(u"E2E00000-0000-4000-8000-%1"_s.arg(i, 12, 10, QChar(u'0')));
            q.addBindValue(kWorkshop);
            q.addBindValue(u"FH-E2E-%1"_s.arg(i));
            q.addBindValue(kq::codes::recLive);
            q.addBindValue(u"YDE2E%1"_s.arg(i));
            q.addBindValue(u"番禺物流园"_s);
            q.addBindValue(u"快递"_s);
            const QDateTime at = QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addSecs(60 * i);
            q.addBindValue(rpc::dateTimeToWire(at));
            q.addBindValue(rpc::dateTimeToWire(at));
            ASSERT_TRUE(q.exec());
        }
    }

    testsupport::LoggedInClient client;
    std::unique_ptr<TFrmAccessoriesDelivery> form;
};

TEST_F(DeliveryListEndToEnd, PagesAndFiltersMatchWhatTheServerStores)
{
    addNotes(12);
    const QStringList pending = noteIds(u"(n.RcvMan IS NULL OR n.RcvMan = '') AND n.Status <> ?"_s, {kVoided});
    const QStringList all = noteIds();
    ASSERT_GT(pending.size(), 12);
    ASSERT_GT(all.size(), pending.size()) << "the demo has received notes";

    open();
    EXPECT_TRUE(client.ui.texts().isEmpty()) << client.ui.texts().join(u'|').toStdString();
    EXPECT_EQ(form->pager->documentCount(), pending.size());
    EXPECT_EQ(shownIds(), pending.mid(0, 10));
    form->pagerBar->btnLast()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shownIds(), pending.mid(10 * (form->pager->pages() - 1)));

    // Every note, page 2.
    form->cbbPchStats->setCurrentIndex(0);
    form->btnSearch->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(form->pager->documentCount(), all.size());
    form->btnNext->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shownIds(), all.mid(10, 10));

    // The further conditions: the transport and the depot of the added notes.
    form->lnkMoreClick();
    form->cbbLogistics->setCurrentText(u"快递"_s);
    form->edtFrDpNtNm->setText(u"番禺"_s);
    form->btnSearch->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(form->pager->documentCount(), 12);
    // Hidden again, they count no more.
    form->lnkMoreClick();
    form->btnSearch->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(form->pager->documentCount(), all.size());

    // A part name finds the notes with such a part.
    const QString partName =
        client.srv.scalar(u"SELECT PartName FROM POR1 WHERE CorpGUID = ? AND DlvCfmID <> '' ORDER BY DatarowID"_s,
                          {kWorkshop})
            .toString();
    ASSERT_FALSE(partName.isEmpty());
    const QStringList withPart = noteIds(
        u"EXISTS (SELECT 1 FROM POR1 l WHERE l.DlvCfmID = n.DocEntry AND l.CorpGUID = n.CorpGUID AND l.PartName LIKE ? "
        u"AND (l.Status IS NULL OR l.Status <> ?))"_s,
        QVariantList{QVariant(u"%"_s + partName + u"%"_s), kVoided});
    form->edtPartName->setText(partName);
    client.ui.clear();
    form->btnSearch->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(form->pager->documentCount(), withPart.size());
    EXPECT_EQ(shownIds(), withPart.mid(0, 10));
    form->edtPartName->setText(u"没有这种配件"_s);
    form->btnSearch->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(client.ui.texts(), QStringList{u"很抱歉，没有找到符合条件的发货单。"_s});
}

TEST_F(DeliveryListEndToEnd, APartReceivedFromItsCardIsThenReturned)
{
    open();
    TkqBand* part = partWithLink(u"确认收货"_s);
    ASSERT_TRUE(part) << "a shipped part awaits receipt";
    const QString partId = part->UserData1;
    ASSERT_EQ(client.srv.scalar(u"SELECT PchStats FROM POR1 WHERE DatarowID = ?"_s, {partId}).toString(), kShipped);
    client.ui.clear();
    kq::TkqDBLable* link = part->labelByTag(tag::Receipt);
    link->events.OnClick(link);
    EXPECT_EQ(client.ui.texts(), (QStringList{u"您确定要将此配件设为已收货吗？"_s, u"配件已完成收货"_s}));
    EXPECT_EQ(client.srv.scalar(u"SELECT PchStats FROM POR1 WHERE DatarowID = ?"_s, {partId}).toString(), kReceived);
    // The list reloads once the card's event is over.
    EXPECT_TRUE(form->tmr1->isActive());
    ASSERT_TRUE(reloaded());

    // All notes: the received part now offers its return.
    form->cbbPchStats->setCurrentIndex(0);
    form->btnSearch->click();
    ASSERT_TRUE(settled());
    TkqBand* received = nullptr;
    for (int page = 1; page <= form->pager->pages() && !received; ++page) {
        form->pager->selectPage(page);
        ASSERT_TRUE(settled());
        for (TkqBand* note : form->grid->masterBands())
            for (TkqBand* car : note->subBands())
                for (TkqBand* p : car->subBands())
                    if (p->UserData1 == partId)
                        received = p;
    }
    ASSERT_TRUE(received);
    kq::TkqDBLable* returnLink = received->labelByTag(tag::Receipt);
    ASSERT_EQ(returnLink->text(), u"申请退货"_s);
    const int bought = client.srv.scalar(u"SELECT Num FROM POR1 WHERE DatarowID = ?"_s, {partId}).toInt();

    // Asking for more than may be returned: the server refuses, the list says so and reloads.
    QString shownMax;
    QString quantity = QString::number(bought + 5);
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* dialog = qobject_cast<TFrmReturnGoodsSet*>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        shownMax = dialog->lblMaxNum->text();
        dialog->edtNum->setText(quantity);
        dialog->mmoRemark->setPlainText(u"外壳破损\n漏油"_s);
        return int(QDialog::Accepted);
    };
    client.ui.clear();
    returnLink->events.OnClick(returnLink);
    EXPECT_EQ(shownMax, u"（可申请退货数量【%1】）"_s.arg(bought));
    EXPECT_EQ(client.ui.texts(), QStringList{u"您申请的退货数量超出可退货数量，请刷新后再申请"_s});
    EXPECT_EQ(client.srv.count(u"ORTA"_s, u"PartID = ?"_s, {partId}), 0);
    ASSERT_TRUE(reloaded());

    // One piece: taken, with the reason on one line, and the platform is told.
    received = nullptr;
    for (int page = 1; page <= form->pager->pages() && !received; ++page) {
        form->pager->selectPage(page);
        ASSERT_TRUE(settled());
        for (TkqBand* note : form->grid->masterBands())
            for (TkqBand* car : note->subBands())
                for (TkqBand* p : car->subBands())
                    if (p->UserData1 == partId)
                        received = p;
    }
    ASSERT_TRUE(received);
    quantity = u"1"_s;
    client.ui.clear();
    const int hints = client.srv.count(u"HWXHints"_s);
    returnLink = received->labelByTag(tag::Receipt);
    returnLink->events.OnClick(returnLink);
    EXPECT_EQ(client.ui.texts(), QStringList{u"退货申请已提交成功。"_s});
    EXPECT_EQ(client.srv.count(u"ORTA"_s, u"PartID = ? AND Num = 1"_s, {partId}), 1);
    // The reason is kept as it went, on one line (the applications list shows its line break again).
    EXPECT_EQ(client.srv.scalar(u"SELECT ProblemDes FROM ORTA WHERE PartID = ?"_s, {partId}).toString(),
              u"外壳破损\u000B漏油"_s);
    EXPECT_EQ(client.srv.count(u"HWXHints"_s, u"HintCaption = ? AND OrderID = ? AND lever = 5"_s,
                               {u"售后管理"_s, client.srv.scalar(u"SELECT DocEntry FROM POR1 WHERE DatarowID = ?"_s, {partId})}),
              1);
    EXPECT_EQ(client.srv.count(u"HWXHints"_s), hints + 1);
}

TEST_F(DeliveryListEndToEnd, AWholeNoteIsReceivedFromItsCard)
{
    open();
    TkqBand* note = nullptr;
    for (TkqBand* b : form->grid->masterBands())
        if (kq::TkqBandButton* receipt = b->buttonByTag(u"DlvReceipt"_s); receipt && !receipt->isHidden())
            note = b;
    ASSERT_TRUE(note);
    const QString noteId = note->UserData1;
    client.ui.clear();
    kq::TkqBandButton* receipt = note->buttonByTag(u"DlvReceipt"_s);
    receipt->events.OnClick(receipt);
    ASSERT_EQ(client.ui.texts().size(), 2);
    EXPECT_EQ(client.ui.texts().first(), u"您确定要将此单所有配件设为已收货吗？"_s);
    // Every shipped part is received but those a return is being applied for.
    EXPECT_EQ(client.srv.count(u"POR1"_s, u"DlvCfmID = ? AND PchStats = ? AND IsRtApply <> 1"_s, {noteId, kShipped}), 0);
    if (client.ui.texts().last() != u"整单配件已收货"_s)
        return;
    EXPECT_FALSE(client.srv.scalar(u"SELECT RcvMan FROM ODLN WHERE DocEntry = ?"_s, {noteId}).toString().isEmpty());
    // The list reloads the notes awaiting receipt: this one is gone.
    ASSERT_TRUE(testsupport::waitFor([&] { return !shownIds().contains(noteId) && !form->pager->isLoading(); }));
}

TEST_F(DeliveryListEndToEnd, Screenshot)
{
    open();
    form->cbbPchStats->setCurrentIndex(0);
    form->btnSearch->click();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"delivery_list_demo"_s));
    // Every note of the demo company on one page, newest first, under the head of the whole list.
    EXPECT_THAT(testsupport::shownTexts(form.get()),
                ::testing::IsSupersetOf({u"我的发货单：全部"_s, u"更多筛选条件"_s, u"配件名称："_s, u"车牌号码："_s,
                                         u"发货单状态："_s, u"车辆称呼："_s, u"搜索"_s, u"刷新"_s, u"清空查询条件"_s}));
    EXPECT_EQ(form->cbbPchStats->currentText(), u"所有状态"_s);
    EXPECT_EQ(shownIds(), noteIds().mid(0, 10));
}

// The parts dealer, logged in as its administrator.
class DealerDeliveryListEndToEnd : public DeliveryListEndToEnd {
protected:
    bool startClient() override
    {
        corp = server::demo::kDealer;
        return client.start(testsupport::demo::kCorp2, testsupport::demo::kAdmin,
                            testsupport::demo::kCorp2AdminPassword);
    }
};

TEST_F(DealerDeliveryListEndToEnd, TheDealersOwnNotesShippedAndReceived)
{
    open();
    form->cbbPchStats->setCurrentIndex(0);
    form->btnSearch->click();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(testsupport::saveScreenshot(form.get(), u"delivery_list_dealer"_s));
    // All of the dealer's notes, newest first, none of the workshop's; some are signed for and some wait.
    const QStringList all = noteIds();
    ASSERT_GT(all.size(), 5);
    EXPECT_EQ(shownIds(), all.mid(0, 10));
    EXPECT_FALSE(noteIds(u"n.RcvMan <> ''"_s).isEmpty());
    EXPECT_FALSE(noteIds(u"n.RcvMan = '' AND n.Status <> ?"_s, {kVoided}).isEmpty());
    QSqlQuery foreign(client.srv.db());
    foreign.prepare(u"SELECT COUNT(*) FROM ODLN WHERE CorpGUID <> ? AND DocEntry IN ('"_s + shownIds().join(u"','"_s)
                    + u"')"_s);
    foreign.addBindValue(corp);
    ASSERT_TRUE(foreign.exec() && foreign.next());
    EXPECT_EQ(foreign.value(0).toInt(), 0);
}

}  // namespace
