// Cards by keyboard, against the server's demo workshop: the cart's lines (the shared card grid), and the search
// results and the chosen parts' tiles of the enquiry wizard, take the keys a list takes.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "enquiry/EnquiryRegistration.h"
#include "enquiry/config/uPartConfigSel.h"
#include "enquiry/wizard/CardView.h"
#include "enquiry/wizard/PartTiles.h"
#include "enquiry/wizard/uEnquiryGuide.h"
#include "enquiry/wizard/uEnquiryGuideParts.h"
#include "enquiry/wizard/uEnquiryGuideVehicle.h"
#include "purchasing/PurchasingRegistration.h"
#include "purchasing/cart/CartLogic.h"
#include "purchasing/cart/uPurchaseNumSet.h"
#include "purchasing/cart/uShopCart.h"
#include "server/areas/DemoIds.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/KeyboardWalk.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using testsupport::focusName;
using testsupport::typeText;
using testsupport::pressOnFocus;
using testsupport::tabTo;

namespace {

// What the keyboard's card of the grid is: the vehicle ("CarType") or the line ("Part") and its record.
QString keyCard(const kq::TkqPanelGrid* grid)
{
    const kq::TkqBand* b = grid->keyBand();
    return b ? b->CountUserData1 + u':' + b->DataRecordGuid : u"(none)"_s;
}

// The tag of the chosen command of the keyboard's card ("" for the card itself).
QString keyCommand(const kq::TkqPanelGrid* grid)
{
    const kq::TkqBandItem* i = grid->keyItem();
    return i ? i->tags.ConstUserData1 : QString();
}

// Presses Right until the command tagged `tag` is chosen; false when the card has none.
bool chooseCommand(const kq::TkqPanelGrid* grid, const QString& tag)
{
    for (int i = 0; i < 12; ++i) {
        if (keyCommand(grid) == tag)
            return true;
        pressOnFocus(Qt::Key_Right);
    }
    return false;
}

class CartCardsByKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerPurchasingForms(client.registry);
    }
    testsupport::LoggedInClient client;
};

}  // namespace

// The cart's lines by keys: Tab reaches the list and leaves it, the arrows go from card to card, Space ticks a line
// (the totals follow), and a line's 修改 and 删除 are chosen with the arrows and done with Enter: the quantity is
// changed in the dialog by keys and stored, the line deleted on the server.
TEST_F(CartCardsByKeys, TheCartsLinesTakeTheKeysOfAList)
{
    TFrmShopCart form(client.context);
    ASSERT_TRUE(testsupport::showActive(&form));
    form.refreshCart();
    ASSERT_EQ(form.lblTotalM->text(), u"722"_s);
    const QList<kq::TkqBand*> cards = form.grid->bands();
    ASSERT_GE(cards.size(), 3);

    // One Tab stop where the list stands, and Tab goes on past it.
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&form));
    ASSERT_TRUE(tabTo(form.grid)) << "the cart's list is no Tab stop";
    EXPECT_EQ(keyCard(form.grid), u"CarType:"_s + cards[0]->DataRecordGuid);
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), form.chkAll) << "Tab leaves the list for 全选";
    pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), form.grid);

    // Down to the first line: Space ticks it off and on, and the totals follow.
    pressOnFocus(Qt::Key_Down);
    kq::TkqBand* line = form.grid->keyBand();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->CountUserData1, u"Part"_s);
    ASSERT_TRUE(line->showCheckBtn);
    const bool ticked = line->CtlCheckBtn()->Checked();
    const QString total = form.lblTotalM->text();
    pressOnFocus(Qt::Key_Space);
    EXPECT_NE(line->CtlCheckBtn()->Checked(), ticked);
    EXPECT_NE(form.lblTotalM->text(), total);
    EXPECT_TRUE(testsupport::saveScreenshot(&form, u"keys-cart-line-focused"_s));
    pressOnFocus(Qt::Key_Space);
    EXPECT_EQ(line->CtlCheckBtn()->Checked(), ticked);
    EXPECT_EQ(form.lblTotalM->text(), total);
    pressOnFocus(Qt::Key_Up);
    EXPECT_EQ(form.grid->keyBand(), cards[0]);
    pressOnFocus(Qt::Key_Down);

    // 修改 by Right and Enter: the quantity typed in the dialog, confirmed with Enter on its button.
    const QString lineId = line->UserData1;
    const int quantity = client.srv.scalar(u"SELECT Num FROM OSCL WHERE DocEntry = ?"_s, {lineId}).toInt();
    ASSERT_TRUE(chooseCommand(form.grid, u"Edit"_s)) << "修改 cannot be chosen by the arrows";
    EXPECT_TRUE(testsupport::saveScreenshot(&form, u"keys-cart-edit-chosen"_s));
    QString dialogStops;
    client.ui.dialogHandler = [&](QDialog* d) {
        auto* edit = static_cast<TFrmPurchaseNumSet*>(d);
        EXPECT_TRUE(testsupport::showActive(edit));
        EXPECT_EQ(edit->windowTitle(), u"修改采购配件信息"_s);
        // The part name, the price and the amount only show: Tab passes them by.
        EXPECT_EQ(testsupport::controlNames(testsupport::walkTab(edit, edit->cxspndtNum).visited).join(u" → "_s)
                      .toStdString(),
                  "cxspndtNum → mmoRemark → btnOK → btnCancel");
        edit->cxspndtNum->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), edit->cxspndtNum);
        QTest::keyClicks(QApplication::focusWidget(), QString::number(quantity + 2));
        EXPECT_EQ(edit->cxspndtNum->value(), quantity + 2);
        EXPECT_TRUE(tabTo(edit->btnOK));
        pressOnFocus(Qt::Key_Return);
        return d->result();
    };
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(client.ui.dialogsRun.size(), 1);
    EXPECT_EQ(client.srv.scalar(u"SELECT Num FROM OSCL WHERE DocEntry = ?"_s, {lineId}).toInt(), quantity + 2)
        << client.ui.texts().join(u" | "_s).toStdString();
    ASSERT_TRUE(testsupport::showActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.grid) << "the keys stay in the list: " << focusName().toStdString();

    // 删除 by Right and Enter on the same line, asked first.
    ASSERT_TRUE(testsupport::waitFor([&] { return form.grid->keyBand() && form.grid->keyBand()->UserData1 == lineId; }))
        << "the line edited is the keyboard's card again after the list was rebuilt: " << keyCard(form.grid).toStdString();
    line = form.grid->keyBand();
    ASSERT_TRUE(chooseCommand(form.grid, u"Del"_s)) << "删除 cannot be chosen by the arrows";
    client.ui.clear();
    client.ui.answers = {ui::Yes};
    const QString question = cart::askDeleteLine(line->UserData12);
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(client.ui.texts(), QStringList{question});
    EXPECT_EQ(client.srv.count(u"OSCL"_s, u"DocEntry = ?"_s, {lineId}), 0);
    const auto shows = [&form](const QString& id) {
        const QList<kq::TkqBand*> bands = form.grid->bands();
        return std::any_of(bands.begin(), bands.end(), [&id](const kq::TkqBand* b) { return b->UserData1 == id; });
    };
    ASSERT_TRUE(testsupport::waitFor([&] { return !shows(lineId); })) << "the line deleted leaves the list";
    EXPECT_EQ(QApplication::focusWidget(), form.grid);
    EXPECT_NE(form.grid->keyBand(), nullptr) << "a card of the new list is the keyboard's";
}

namespace {

class WizardTilesByKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerEnquiryForms(client.registry);
        client.ui.dialogHandler = [this](QDialog* d) -> int {
            auto* config = qobject_cast<TFrmPartConfigSel*>(d);
            configsRun << (config ? config->CPartName + u':' + QString::number(int(config->ConfigAction)) : d->objectName());
            // A new line is taken as it is configured; an edit is left with Escape.
            if (config && config->ConfigAction == taAppend) {
                testsupport::whenModalShown([](QWidget* m) {
                    for (int i = 0; i < 10 && m->isVisible(); ++i)
                        pressOnFocus(Qt::Key_Return);
                    // A part whose sheet asks for more than Enter gives is not taken.
                    if (m->isVisible())
                        static_cast<QDialog*>(m)->reject();
                });
                return d->exec();
            }
            return 2;
        };
    }

    testsupport::LoggedInClient client;
    QStringList configsRun;
};

}  // namespace

namespace {

// The wizard loaded and on its parts page for the first demo vehicle, the catalogue searched for `text` by keys.
QList<guide::CatalogueTile*> searchByKeys(TFrmEnquiryGuide& w, const QString& text)
{
    w.resize(1000, 700);
    if (!w.GetInquiryDocuments() || !testsupport::showActive(&w)
        || !testsupport::waitFor([&] { return w.cxtbsht_1->grdCarOwner->cards()->rowCount() > 0; }))
        return {};
    w.cxtbsht_1->grdCarOwner->setFocus();
    pressOnFocus(Qt::Key_Return);
    if (w.currentPage() != guide::Page::Parts)
        return {};
    w.cxtbsht_4->edtSearchPart->setFocus();
    typeText(text);
    pressOnFocus(Qt::Key_Return);
    return w.cxtbsht_4->catalogueTiles();
}

}  // namespace

// The search results are a card list: one Tab stop between the search bar and the buttons below, the keyboard's
// card framed, Left and Right along the cards, Up and Down from row to row, Home and End, and Space or Enter adds
// the part as a click does (its configuration dialog for that part).
TEST_F(WizardTilesByKeys, TheSearchResultsAreACardListThatTakesTheKeys)
{
    TFrmEnquiryGuide w(client.context);
    const QList<guide::CatalogueTile*> found = searchByKeys(w, u"刹车"_s);
    ASSERT_GE(found.size(), 7) << client.ui.texts().join(u'/').toStdString();
    GuidePartsPage& page = *w.cxtbsht_4;
    guide::TileList* results = page.flwpnlPart2;
    const auto at = [&](int i) { return found[i]->geometry(); };
    const int columns = int(std::count_if(found.begin(), found.end(),
                                          [&](const guide::CatalogueTile* t) { return t->y() == at(0).y(); }));
    ASSERT_GE(columns, 2) << "the results stand in rows of several cards";

    // One Tab stop after the search bar's buttons; the add icons are none, and neither is the box around the list.
    EXPECT_EQ(focusName(), u"edtSearchPart"_s);
    const testsupport::TabWalk walk = testsupport::walkTab(&w, page.edtSearchPart);
    const QStringList stops = testsupport::controlNames(walk.visited);
    EXPECT_EQ(stops.count(u"flwpnlPart2"_s), 1) << stops.join(u" → "_s).toStdString();
    EXPECT_FALSE(stops.contains(u"btnAdd"_s) || stops.contains(u"sbxPart"_s) || stops.contains(u"CatalogueTile"_s))
        << stops.join(u" → "_s).toStdString();
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&w));
    for (const guide::CatalogueTile* t : found)
        EXPECT_EQ(t->btnAdd->accessibleName(), u"添加配件"_s);

    page.edtSearchPart->setFocus();
    ASSERT_TRUE(tabTo(results)) << "the results are no Tab stop";
    EXPECT_EQ(testsupport::controlName(QApplication::focusWidget()), u"flwpnlPart2"_s);
    EXPECT_EQ(results->keyTile(), found[0]) << "the first card is the keyboard's";
    EXPECT_TRUE(testsupport::saveScreenshot(&w, u"keys-wizard-result-card-focused"_s));
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), page.btnClearAll) << "Tab leaves the list";
    pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), results);

    // The arrows along the flow and between its rows.
    const struct {
        Qt::Key key;
        int to;
    } moves[] = {{Qt::Key_Right, 1},           {Qt::Key_Down, 1 + columns}, {Qt::Key_Left, columns},
                 {Qt::Key_Up, 0},              {Qt::Key_Up, 0},             {Qt::Key_Left, 0},
                 {Qt::Key_End, int(found.size()) - 1}, {Qt::Key_Right, int(found.size()) - 1},
                 {Qt::Key_Home, 0},            {Qt::Key_Down, columns}};
    for (const auto& m : moves) {
        pressOnFocus(m.key);
        EXPECT_EQ(results->keyTile(), found[m.to]) << "key " << QKeySequence(m.key).toString().toStdString();
    }

    // Space adds the keyboard's card as a click does: its configuration dialog, for that part; the part is chosen.
    const QString name = found[columns]->partName();
    pressOnFocus(Qt::Key_Space);
    ASSERT_TRUE(testsupport::showActive(&w));
    EXPECT_EQ(configsRun, QStringList{name + u':' + QString::number(int(taAppend))});
    ASSERT_EQ(page.partTiles().size(), 1) << client.ui.texts().join(u'/').toStdString();
    EXPECT_EQ(page.partTiles().first()->lblName->toolTip(), name);
    EXPECT_TRUE(found[columns]->chosen());
    // Enter on another card adds that one.
    page.edtSearchPart->setFocus();
    ASSERT_TRUE(tabTo(results));
    EXPECT_EQ(results->keyTile(), found[columns]) << "the list keeps its keyboard's card";
    pressOnFocus(Qt::Key_Up);
    pressOnFocus(Qt::Key_Return);
    ASSERT_TRUE(testsupport::showActive(&w));
    ASSERT_EQ(page.partTiles().size(), 2) << configsRun.join(u'/').toStdString();
    EXPECT_EQ(page.partTiles().last()->lblName->toolTip(), found[0]->partName());
}

// The chosen parts' tiles are one list: one Tab stop with the keyboard's tile framed, the arrows go from tile to
// tile, Enter opens the line's configuration as a click does and gives the list the keys back, Delete asks and
// deletes the line. The tile's delete icon is named and is no Tab stop of its own; a list without tiles is none.
TEST_F(WizardTilesByKeys, TheChosenPartsAreOneListThatTakesTheKeys)
{
    TFrmEnquiryGuide w(client.context);
    const QList<guide::CatalogueTile*> found = searchByKeys(w, u"刹车"_s);
    ASSERT_GE(found.size(), 3) << client.ui.texts().join(u'/').toStdString();
    GuidePartsPage& page = *w.cxtbsht_4;
    guide::TileList* chosen = page.flwpnlEqyPart;
    EXPECT_EQ(chosen->focusPolicy(), Qt::NoFocus) << "an empty list is no Tab stop";
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(tabTo(page.flwpnlPart2));
        while (page.flwpnlPart2->keyTile() != found[i])
            pressOnFocus(Qt::Key_Right);
        pressOnFocus(Qt::Key_Return);
        ASSERT_TRUE(testsupport::showActive(&w));
    }
    const QList<guide::PartTile*> tiles = page.partTiles();
    ASSERT_EQ(tiles.size(), 3) << configsRun.join(u'/').toStdString();
    configsRun.clear();

    // One Tab stop, before the search field: no tile and no delete icon stands in the round.
    const QStringList stops = testsupport::controlNames(testsupport::walkTab(&w, page.edtSearchPart).visited);
    EXPECT_EQ(stops.count(u"flwpnlEqyPart"_s), 1) << stops.join(u" → "_s).toStdString();
    EXPECT_FALSE(stops.contains(u"btnDelete"_s) || stops.contains(u"PartTile"_s) || stops.contains(u"sbxEqyPart"_s))
        << stops.join(u" → "_s).toStdString();
    EXPECT_TRUE(testsupport::tabFollowsTheLayout(&w));
    for (const guide::PartTile* t : tiles) {
        EXPECT_EQ(t->btnDelete->accessibleName(), u"删除配件"_s);
        EXPECT_EQ(t->btnDelete->focusPolicy(), Qt::NoFocus);
    }
    page.edtSearchPart->setFocus();
    pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), chosen) << focusName().toStdString();
    EXPECT_EQ(chosen->keyTile(), tiles[0]);
    EXPECT_TRUE(testsupport::saveScreenshot(&w, u"keys-wizard-tile-focused"_s));
    EXPECT_EQ(pressOnFocus(Qt::Key_Tab), page.edtSearchPart) << "Tab leaves the list";
    pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);

    // The arrows between the tiles; Enter configures the line as a click on it does, and the keys come back.
    const auto keyTileAfter = [chosen](Qt::Key key) {
        pressOnFocus(key);
        return chosen->keyTile();
    };
    EXPECT_EQ(keyTileAfter(Qt::Key_Down), tiles[1]);
    EXPECT_EQ(keyTileAfter(Qt::Key_End), tiles[2]);
    EXPECT_EQ(keyTileAfter(Qt::Key_Down), tiles[2]) << "the last tile stays the keyboard's";
    EXPECT_EQ(keyTileAfter(Qt::Key_Up), tiles[1]);
    const QString name = tiles[1]->lblName->toolTip();
    pressOnFocus(Qt::Key_Return);
    EXPECT_EQ(configsRun, QStringList{name + u':' + QString::number(int(taEdit))});
    ASSERT_TRUE(testsupport::showActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), chosen) << focusName().toStdString();
    EXPECT_EQ(chosen->keyTile(), tiles[1]);

    // Delete asks; No keeps the line, Yes deletes it and the next tile takes its place.
    client.ui.clear();
    client.ui.answers = {ui::No};
    pressOnFocus(Qt::Key_Delete);
    ASSERT_EQ(client.ui.texts().size(), 1);
    EXPECT_TRUE(client.ui.texts().first().contains(name)) << client.ui.texts().first().toStdString();
    EXPECT_EQ(page.partTiles().size(), 3);
    client.ui.answers = {ui::Yes};
    pressOnFocus(Qt::Key_Delete);
    EXPECT_EQ(page.partTiles(), (QList<guide::PartTile*>{tiles[0], tiles[2]}));
    EXPECT_EQ(QApplication::focusWidget(), chosen);
    EXPECT_EQ(chosen->keyTile(), tiles[2]);

    // The last line deleted by keys: the list is no Tab stop any more, and the keys go on to the search field.
    client.ui.answers = {ui::Yes, ui::Yes};
    pressOnFocus(Qt::Key_Delete);
    pressOnFocus(Qt::Key_Delete);
    EXPECT_TRUE(page.partTiles().isEmpty());
    EXPECT_EQ(chosen->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(focusName(), u"edtSearchPart"_s);
}
