// The search head's "more" link, and its event filter over a head whose watched widgets go before it.

#include "forms/SearchHead.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A form whose link and fields are made before its head, so they are destroyed while the head still filters
// their events (children go in the order they were made).
struct HeadForm {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    QLabel* link = new QLabel(u"更多筛选条件"_s, form.get());
    QWidget* further = new QWidget(form.get());
    QLineEdit* field = new QLineEdit(form.get());
    int relayouts = 0;
    int searches = 0;
    paging::SearchHead* head = nullptr;

    HeadForm()
    {
        auto* layout = new QVBoxLayout(form.get());
        layout->addWidget(link);
        layout->addWidget(further);
        layout->addWidget(field);
        further->hide();
        head = new paging::SearchHead(form.get(), {[this] { ++searches; }, {}, [this] { ++relayouts; }});
        head->setMore(link, further);
        head->searchOnEnter(field);
        form->show();
    }
};

TEST(SearchHead, TheMoreLinkShowsAndHidesTheFurtherConditions)
{
    HeadForm f;
    QTest::mouseClick(f.link, Qt::LeftButton);
    EXPECT_TRUE(f.head->moreShown());
    EXPECT_FALSE(f.further->isHidden());
    EXPECT_EQ(f.link->text(), u"精简筛选条件"_s);
    QTest::mouseClick(f.link, Qt::LeftButton);
    EXPECT_FALSE(f.head->moreShown());
    EXPECT_EQ(f.link->text(), u"更多筛选条件"_s);
    EXPECT_EQ(f.relayouts, 2);
}

// The widgets being destroyed are no longer the label and field they were when the filter sees their last events
// (the undefined behaviour sanitizer stopped here on every form with a search head).
TEST(SearchHead, AFormIsDestroyedWhileShownWithItsLinkMadeBeforeItsHead)
{
    HeadForm f;
    QTest::keyClick(f.field, Qt::Key_Return);
    EXPECT_EQ(f.searches, 1);
    QPointer<paging::SearchHead> head(f.head);
    f.form.reset();
    EXPECT_TRUE(head.isNull());
}

} // namespace
