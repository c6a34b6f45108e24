// Bands of a closed page filled again with the next page's records (ReuseBands): a band held from the page before
// does not pass for the record it showed, whatever the append handlers set for one record is gone for the next, the
// items' events reach the form with the new record, and a page closed under a handler of its own is never reused.

#include "GridFixture.h"

#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace kq;
using namespace gridtest;

namespace {

const QString kFlag = QStringLiteral("flag");
const QString kKept = QStringLiteral("kept");
const QString kAct = QStringLiteral("act");

// Five orders paged two at a time, each band with its number, a flag the append handler hides, recolours and gives a
// click of its own on order O1 only, a label the template hides, a button and a link marker on O1 only.
struct ReusedGrid {
    std::unique_ptr<MemTable> orders = makeTable(orderFields(), orderRows(5));
    std::unique_ptr<MemTable> parts =
        makeTable(partFields(), {{QStringLiteral("P1"), QStringLiteral("O1"), QStringLiteral("刹车片"), 1, money("10")},
                                 {QStringLiteral("P2"), QStringLiteral("O1"), QStringLiteral("机油"), 2, money("5")},
                                 {QStringLiteral("P3"), QStringLiteral("O3"), QStringLiteral("滤芯"), 1, money("8")}});
    TkqPanelGrid grid;
    TkqBtnPanel* pager = nullptr;
    QWidget footer;
    QStringList clicks;
    bool throwOnO2 = false;

    ReusedGrid()
    {
        grid.resize(400, 300);
        TkqBandTemplate& t = masterTemplate(grid, orders.get(), QRect(0, 0, 400, 60), 4);
        t.ShowTreeBtn = true;
        t.showCheckBtn = true;
        t.addLabel(QRect(40, 4, 120, 20)).kqFieldName = QStringLiteral("DocNum");
        LabelSpec& flag = t.addLabel(QRect(170, 4, 60, 20));
        flag.caption = QStringLiteral("加急");
        flag.tags.ConstUserData1 = kFlag;
        LabelSpec& kept = t.addLabel(QRect(0, 0, 1, 1));
        kept.tags.ConstUserData1 = kKept;
        kept.Visible = false;
        ButtonSpec& act = t.addButton(QRect(300, 30, 60, 24), QStringLiteral("作废"));
        act.tags.ConstUserData1 = kAct;
        act.events.OnClick = [this](QObject* sender) { clicks << QStringLiteral("button ") + bandOf(sender)->DataRecordGuid; };
        t.addImage(QRect(240, 4, 26, 26)).tags.ConstUserData1 = QStringLiteral("gif");
        t.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) {
            if (throwOnO2 && l->tags.ConstUserData1 == kFlag && b->DataRecordGuid == u"O2")
                throw std::runtime_error("flag of O2");
            if (l->tags.ConstUserData1 == kFlag && b->DataRecordGuid == u"O1") {
                l->setVisible(false);
                l->setFontColor(Qt::red);
                l->setToolTip(QStringLiteral("只有O1"));
                l->events.OnClick = [this](QObject*) { clicks << QStringLiteral("O1's own flag"); };
            }
        };
        t.OnAppenImg = [](TkqImage* i) {
            if (i->band()->DataRecordGuid == u"O1")
                i->setUserGif(true);
        };
        grid.OnAppenBandWithOutItems = [](TkqBand* b) { b->UserData1 = b->DataRecordGuid; };
        TkqBandTemplate& p = t.subBand();
        p.DataSource = parts.get();
        p.KeyField = QStringLiteral("OrderID");
        p.KeyFieldParent = QStringLiteral("DocEntry");
        p.GuidField = QStringLiteral("DocEntry");
        p.BandLevel = 1;
        p.Width = 380;
        p.Height = 24;
        p.addLabel(QRect(30, 2, 200, 20)).kqFieldName = QStringLiteral("PartName");
        grid.MaxRow = 2;
        grid.ReuseBands = true;
        footer.resize(300, 24);
        pager = new TkqBtnPanel(&footer);
        pager->setPanelGrid(&grid);
        grid.open();
    }

    QImage painted()
    {
        QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
        grid.render(&image);
        return image;
    }
};

void clickAt(TkqBand* band, QPoint pos)
{
    QTest::mouseClick(band, Qt::LeftButton, {}, pos);
}

TEST(ReusedBands, APagedBandShowsTheNextRecordAndItsRefLetsGoWhereAQPointerHoldsOn)
{
    ReusedGrid g;
    TkqBand* first = g.grid.firstBand();
    ASSERT_EQ(first->DataRecordGuid, QStringLiteral("O1"));
    const QPointer<TkqBand> pointer(first);
    const BandRef ref(first);
    EXPECT_EQ(ref.get(), first);

    g.pager->NextBtnClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The band object lives on, holding order O3 (O1's band was kept and taken back first), so only the ref tells.
    ASSERT_FALSE(pointer.isNull());
    EXPECT_TRUE(g.grid.bands().contains(pointer.data()));
    EXPECT_EQ(pointer->DataRecordGuid, QStringLiteral("O3"));
    EXPECT_EQ(pointer->UserData1, QStringLiteral("O3"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    const BandRef again(pointer.data());
    EXPECT_TRUE(again);
    EXPECT_EQ(bandKeys(g.grid.masterBands()), (QStringList{QStringLiteral("O3"), QStringLiteral("O4")}));
}

TEST(ReusedBands, WhatTheHandlersSetForOneRecordIsGoneForTheNext)
{
    ReusedGrid g;
    TkqBand* first = g.grid.firstBand();
    TkqDBLable* flag = first->labelByTag(kFlag);
    ASSERT_TRUE(flag->isHidden());
    ASSERT_NE(first->imageByTag(QStringLiteral("gif"))->animation(), nullptr);
    first->CtlCheckBtn()->click();
    ASSERT_TRUE(first->CtlCheckBtn()->Checked());

    g.pager->NextBtnClick();
    ASSERT_EQ(g.grid.firstBand(), first);
    EXPECT_EQ(first->labels().front()->text(), QStringLiteral("XS-1003"));
    EXPECT_EQ(first->labelByTag(kFlag), flag);
    EXPECT_FALSE(flag->isHidden());
    EXPECT_EQ(flag->FontColor(), QColor(0, 0, 0));
    EXPECT_TRUE(flag->toolTip().isEmpty());
    EXPECT_FALSE(flag->events.OnClick);
    EXPECT_TRUE(first->labelByTag(kKept)->isHidden());
    EXPECT_EQ(first->imageByTag(QStringLiteral("gif"))->animation(), nullptr);
    EXPECT_FALSE(first->CtlCheckBtn()->Checked());
    // O3 has one part, O1 had two: the tree button and the sub-band follow the new record.
    ASSERT_EQ(first->subBands().size(), 1);
    EXPECT_EQ(first->subBands().front()->DataRecordGuid, QStringLiteral("P3"));
    EXPECT_FALSE(first->treeButton()->isHidden());
    // O4 has none.
    EXPECT_TRUE(g.grid.masterBands().at(1)->subBands().isEmpty());
}

TEST(ReusedBands, ItemEventsReachTheFormWithTheNewRecord)
{
    ReusedGrid g;
    g.grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.grid));
    g.pager->NextBtnClick();
    g.pager->PriorBtnClick();
    TkqBand* first = g.grid.firstBand();
    ASSERT_EQ(first->DataRecordGuid, QStringLiteral("O1"));
    g.pager->NextBtnClick();
    ASSERT_EQ(g.grid.firstBand(), first);

    clickAt(first, first->buttonByTag(kAct)->geometry().center());
    clickAt(first, first->labelByTag(kFlag)->geometry().center());
    EXPECT_EQ(g.clicks, QStringList{QStringLiteral("button O3")});
}

TEST(ReusedBands, APageShownAgainLooksAsItDidWhenItsBandsWereNew)
{
    ReusedGrid g;
    const QImage fresh = g.painted();
    g.pager->NextBtnClick();
    g.pager->NextBtnClick();
    g.pager->FirstBtnClick();
    EXPECT_EQ(g.painted(), fresh);
}

TEST(ReusedBands, APageClosedUnderAHandlerOfItsOwnIsFreedNotReused)
{
    ReusedGrid g;
    TkqBand* first = g.grid.firstBand();
    const QPointer<TkqBand> clicked(first);
    first->buttonByTag(kAct)->events.OnClick = [&](QObject*) {
        g.grid.close();
        g.grid.open();
    };
    first->buttonByTag(kAct)->click();
    EXPECT_FALSE(g.grid.bands().contains(clicked.data()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());

    // Closed with no handler running, the next page takes the bands over again.
    const QPointer<TkqBand> kept(g.grid.firstBand());
    g.pager->NextBtnClick();
    EXPECT_TRUE(g.grid.bands().contains(kept.data()));
}

TEST(ReusedBands, ABuildAHandlerBrokeOffLeavesBandsThatFillAgainAsNew)
{
    ReusedGrid g;
    const QImage fresh = g.painted();
    g.throwOnO2 = true;
    g.grid.close();
    EXPECT_FALSE(g.grid.open());
    EXPECT_TRUE(g.grid.bands().isEmpty());
    g.throwOnO2 = false;
    g.grid.close();
    g.orders->first();  // the broken build left the table where it stopped
    ASSERT_TRUE(g.grid.open());
    EXPECT_EQ(bandKeys(g.grid.masterBands()), (QStringList{QStringLiteral("O1"), QStringLiteral("O2")}));
    EXPECT_EQ(g.painted(), fresh);
}

TEST(ReusedBands, OffByDefault)
{
    ReusedGrid g;
    g.grid.ReuseBands = false;
    const QPointer<TkqBand> first(g.grid.firstBand());
    g.pager->NextBtnClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(TkqPanelGrid().ReuseBands);
}

}  // namespace
