/*
 * Shows three member lists: the counterpart (side A), the own side (side B) and a third party
 * (side C). Each list is a caption plus a panel grid over its own memory table. fillA splits its
 * rows between A and C by side A's topic id, and arrange restacks the lists whenever C appears or
 * disappears. showOwnSideOnly lays an enlarged B over A. Clicking a member's band asks
 * HWX_GetUserInfo and shows that user's card.
 */
#include "chat/pages/kqPanelGrid.Tabs.MembersPage.h"

#include "chat/kqChat.Base.h"
#include "chat/pages/ChatPageTools.h"
#include "chat/pages/ConversationLogic.h"
#include "chat/pages/kqPanelGrid.Tabs.Conversation.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/Dialogs.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/Colors.h"

#include <QLabel>

namespace kq {

namespace {

constexpr int kCaptionHeight = 50;
// Without a third party the stack is A's caption at 0, A's grid at 51 to 271, B's caption at 271,
// and B's grid at 322 to 480.
constexpr int kGridAHeight = 220;
constexpr int kGridBHeight = 158;
// Each list's height where three parties share the page: two members a page, the pager below.
constexpr int kGridThirdsHeight = 130;

}  // namespace

TMembersPage::TMembersPage(TConversationSheet* conversation, QWidget* parent)
    : ConversationPart(conversation, parent)
{
    setObjectName(QStringLiteral("MembersPage"));
    ui::fillBackground(this, infopage::kPageColour);
    const int w = infopage::kWidth;
    // Only A's caption has a signature label; B's and C's have none.
    FGropcaptiona = makeCaption(QRect(0, 0, w, kCaptionHeight), FGroplbshortnamea, &FGroplbqianminga);
    FGropgridpanela = infopage::makeGridBox(this, QRect(0, kCaptionHeight + 1, w, kGridAHeight), &FGropkbmtablea, 4);
    FGropgridpanela.grid->setObjectName(QStringLiteral("FGropgridpanela"));
    setUpTemplate(FGropgridpanela, &FGropkbmtablea, QStringLiteral("对方成员"));
    // geometry().bottom() is top + height − 1, so 51 + 220 − 1 + 1 puts B's caption at 271,
    // directly under A's grid.
    const int topB = FGropgridpanela.box->geometry().bottom() + 1;
    FGropcaptionb = makeCaption(QRect(0, topB, w, kCaptionHeight), FGroplbshortnameb, nullptr);
    FGropgridpanelb = infopage::makeGridBox(this, QRect(0, topB + kCaptionHeight + 1, w, kGridBHeight), &FGropkbmtableb, 2);
    FGropgridpanelb.grid->setObjectName(QStringLiteral("FGropgridpanelb"));
    setUpTemplate(FGropgridpanelb, &FGropkbmtableb, QStringLiteral("本方成员"));
    // C is built at the origin and hidden; arrange gives it its place when a third party shows up.
    FGropcaptionc = makeCaption(QRect(0, 0, w, kCaptionHeight), FGroplbshortnamec, nullptr);
    FGropgridpanelc = infopage::makeGridBox(this, QRect(0, 0, w, kGridThirdsHeight), &FGropkbmtablec, 2);
    FGropgridpanelc.grid->setObjectName(QStringLiteral("FGropgridpanelc"));
    setUpTemplate(FGropgridpanelc, &FGropkbmtablec, QStringLiteral("第三方成员"));
    FGropcaptionc->hide();
    FGropgridpanelc.box->hide();
}

TMembersPage::~TMembersPage()
{
    // The grids watch the tables: they go first.
    delete FGropgridpanela.box;
    delete FGropgridpanelb.box;
    delete FGropgridpanelc.box;
}

// shortName is taken by reference, so the caller's member pointer is set here. With a signature
// the name sits at y 5 and the signature at y 30; without one the name sits at y 10.
QWidget* TMembersPage::makeCaption(const QRect& geometry, QLabel*& shortName, QLabel** signature)
{
    auto* caption = new QWidget(this);
    caption->setGeometry(geometry);
    ui::fillBackground(caption, QColor(214, 228, 244));
    auto* picture = new QLabel(caption);
    picture->setPixmap(embeddedPng(6));
    picture->setGeometry(5, 5, 40, 40);
    shortName = new QLabel(caption);
    shortName->setTextFormat(Qt::PlainText);
    shortName->setFont(infopage::font(12, true));
    shortName->setGeometry(55, signature ? 5 : 10, geometry.width() - 60, 29);
    if (signature) {
        *signature = new QLabel(caption);
        (*signature)->setTextFormat(Qt::PlainText);
        (*signature)->setGeometry(55, 30, geometry.width() - 60, 20);
    }
    return caption;
}

void TMembersPage::setUpTemplate(infopage::GridBox& g, MemTable* table, const QString& tag)
{
    TkqBandTemplate& t = g.grid->gFirstBand();
    // One 46-px band per member row.
    infopage::rowBand(t, table, QStringLiteral("ChatCropItemGUID"), 46);
    t.Top = 1;
    // The list's tag prefixes the picture and nickname tags, which keeps the three lists' items
    // apart.
    t.HookString = tag;
    t.style.BottomLime = true;
    t.style.BottomLimeColor = QColor(214, 228, 244);
    t.style.isCurrentlyColor = QColor(255, 255, 255);
    t.Cursor = Qt::PointingHandCursor;
    ImageSpec& picture = t.addImage(QRect(30, 6, 34, 34));
    picture.Picture = embeddedPng(8);
    picture.tags.ConstUserData1 = tag + QStringLiteral("头像");
    picture.DoParentMouseDown = true;
    picture.DoParentMouseUp = true;
    LabelSpec& nick = t.addLabel(QRect(66, 15, 200, 18));
    nick.kqFieldName = QStringLiteral("userCaption");
    nick.FieldCaption = QStringLiteral("昵称:");
    nick.Font = infopage::font(10, true);
    nick.FontColor = QColor(109, 109, 109);
    nick.ParentHot = true;
    nick.DoParentClick = true;
    nick.tags.ConstUserData1 = tag + QStringLiteral("昵称");
    // Each band stores the UserGUID of the table's current row at the moment the band is appended;
    // the click handler reads it back to open the card.
    g.grid->OnAppenBandWithOutItems = [table](TkqBand* band) {
        band->UserData1 = table->fieldByName(u"UserGUID").asString();
    };
    t.events.OnClick = [this](QObject* sender) {
        if (auto* band = qobject_cast<TkqBand*>(sender))
            openCard(band->UserData1);
    };
}

void TMembersPage::setSideA(const TCorpData& side)
{
    FGroplbshortnamea->setText(side.CorpShortName);
    m_sideAItem = side.ChatTopicID;
}

void TMembersPage::setSideB(const TCorpData& side)
{
    FGroplbshortnameb->setText(side.CorpShortName);
}

void TMembersPage::fill(infopage::GridBox& g, MemTable& table, const rpc::Table& members, bool keepWhenEmpty)
{
    // With keepWhenEmpty set, an empty reply leaves the list untouched; otherwise the grid is
    // closed, the table is reloaded and moved to its first row.
    if (keepWhenEmpty && members.rows.isEmpty())
        return;
    g.grid->close();
    rpc::tableToMemTable(members, table);
    table.first();
    // Opening the table builds the grid; a table that was open already needs the explicit build.
    if (!table.isEmpty() && !g.grid->firstBand())
        g.grid->open();
}

void TMembersPage::fillA(const rpc::Table& members, bool keepWhenEmpty)
{
    if (keepWhenEmpty && members.rows.isEmpty())
        return;
    rpc::Table sideA{members.fields, {}};
    rpc::Table third{members.fields, {}};
    const qsizetype sideCol = members.fieldIndex(u"ChatCropItemGUID");
    for (const auto& row : members.rows) {
        // A row belongs to side A when no side-A id is known, when the column is missing (then
        // every row is A's), or when its id matches ignoring case; any other row goes to the third
        // party.
        const bool ofA = m_sideAItem.isEmpty() || sideCol < 0
                         || row[sideCol].toText().compare(m_sideAItem, Qt::CaseInsensitive) == 0;
        (ofA ? sideA : third).rows.append(row);
    }
    const bool hadThird = m_third;
    // The third party shows only when it has rows and the own-side-only mode is off. Its caption
    // takes ShortName from its first row, and the lists are restacked only when this state
    // changes.
    m_third = !third.rows.isEmpty() && !m_ownOnly;
    FGroplbshortnamec->setText(m_third ? chat::firstCell(third, u"ShortName") : QString());
    if (m_third != hadThird)
        arrange();
    // Both lists are filled without keepWhenEmpty, so an empty third party clears list C.
    fill(FGropgridpanela, FGropkbmtablea, sideA, false);
    fill(FGropgridpanelc, FGropkbmtablec, third, false);
}

void TMembersPage::arrange()
{
    const int w = infopage::kWidth;
    // With a third party every grid is 130 px and A shows 2 rows. The stack is then A's caption at
    // 0, grid 51 to 181; C's caption at 181, grid 232 to 362; B's caption at 362, grid 413 to 543.
    const int gridA = m_third ? kGridThirdsHeight : kGridAHeight;
    const int gridB = m_third ? kGridThirdsHeight : kGridBHeight;
    const int rowsA = m_third ? 2 : 4;
    int top = 0;
    const auto place = [&](QWidget* caption, infopage::GridBox& g, int height, int rows) {
        caption->setGeometry(0, top, w, kCaptionHeight);
        top += kCaptionHeight + 1;
        g.box->setGeometry(0, top, w, height);
        // The grid is 26 px shorter than its box, leaving room for the pager below it.
        g.grid->setGeometry(0, 0, w, height - 26);
        g.grid->MaxRow = rows;
        top += height;
    };
    place(FGropcaptiona, FGropgridpanela, gridA, rowsA);
    if (m_third)
        place(FGropcaptionc, FGropgridpanelc, kGridThirdsHeight, 2);
    place(FGropcaptionb, FGropgridpanelb, gridB, 2);
    FGropcaptionc->setVisible(m_third);
    FGropgridpanelc.box->setVisible(m_third);
}

void TMembersPage::fillB(const rpc::Table& members, bool keepWhenEmpty)
{
    fill(FGropgridpanelb, FGropkbmtableb, members, keepWhenEmpty);
}

void TMembersPage::showOwnSideOnly(bool on)
{
    // Turning the mode off only clears the flag for the next fillA; nothing is moved back.
    m_ownOnly = on;
    if (!on)
        return;
    // The own side moves to the top and takes the counterpart's room; the counterpart's parts stay covered.
    FGropcaptionb->move(0, 0);
    FGropcaptionb->raise();
    // B's box takes A's caption, A's grid and its own grid: 220 + 50 + 158 = 428 px, with a 402-px
    // grid and 8 rows.
    const int height = kGridAHeight + kCaptionHeight + kGridBHeight;
    FGropgridpanelb.box->setGeometry(0, kCaptionHeight + 1, infopage::kWidth, height);
    FGropgridpanelb.box->raise();
    FGropgridpanelb.grid->setGeometry(0, 0, infopage::kWidth, height - 26);
    FGropgridpanelb.grid->MaxRow = 8;
    FGropgridpanela.box->hide();
    FGropcaptiona->hide();
}

QStringList TMembersPage::sideBUserIds() const
{
    QStringList ids;
    // Empty when the table has no userguid column; otherwise the ids come in table row order.
    const int col = FGropkbmtableb.fieldIndex(u"userguid");
    if (col < 0)
        return ids;
    for (int row = 0; row < FGropkbmtableb.recordCount(); ++row)
        ids << FGropkbmtableb.cell(row, col).toString();
    return ids;
}

void TMembersPage::openCard(const QString& userGuid)
{
    // A band without a user id, or a part whose conversation is gone, does nothing.
    if (!m_conversation || userGuid.isEmpty())
        return;
    ParamText p;
    // The clicked member's guid is sent under MyUserGuid; the card is built from the reply's first
    // row, with DocNum passed through cardAccountText.
    p.add(QStringLiteral("MyUserGuid"), userGuid).setResultDataset(true);
    const std::optional<rpc::Table> t = askTable(QStringLiteral("HWX_GetUserInfo"), p);
    if (!t || t->rows.isEmpty())
        return;
    auto cell = [&](QStringView field) { return chat::firstCell(*t, field); };
    chat::UserCardData card;
    card.DocNum = chatpages::cardAccountText(cell(u"DocNum"));
    card.showname = cell(u"showname");
    card.Mobile1 = cell(u"Mobile1");
    card.Telephone = cell(u"Telephone");
    card.Name = cell(u"Name");
    card.Address = cell(u"Address");
    chatpages::tools().showUserCard(window(), card);
}

}  // namespace kq
