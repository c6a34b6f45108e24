/*
 * Shows the user's contacts as a two-level panel grid: group bands from kbmtbl3 and, under each,
 * contact bands from kbmtbl4, linked by DepID to the group's DocEntry. panelOpening asks the chat
 * facade to fill both tables, and builds or shows the grid only when contacts came back. As each
 * contact band is appended, OnAppenBand copies the values from contactBandData into its UserData
 * fields and colours it by on-line state. A double-click reads those fields back and lets
 * chatForContact decide which conversation, if any, to open. The search box marks matches as keys
 * are released, and 下一个 marks again with its last flag set.
 */
#include "chat/tools/kqChat.Contacts.h"

#include "chat/tools/ContactsRules.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "platform/core/Guid.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/IChatFacade.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace chat::tools {

namespace {

constexpr int kGridWidth = 236;
constexpr int kGroupHeight = 28;
constexpr int kContactHeight = 46;
// Kept in each band's CountUserData1; OnAppenBand and contactDblClick act only on bands carrying
// kContactTag.
const QString kGroupTag = QStringLiteral("2");
const QString kContactTag = QStringLiteral("3");
const QColor kOnline(255, 255, 0);      // $FFFF
const QColor kOffline(128, 128, 128);   // $808080
const QColor kGreyText(0x80, 0x80, 0x80);

// The two pictures of a contact: on line (state "1") and otherwise.
QPixmap statePicture(bool online)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(online ? QColor(0x3A, 0x86, 0xD8) : QColor(0xA8, 0xA8, 0xA8));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.drawPixmap(4, 4, ui::glyphIcon(ui::Glyph::User).pixmap(24, 24));
    return pm;
}

}  // namespace

TfrmChatContacts::TfrmChatContacts(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_newChatId([] { return guid::newGuidString(); })
{
    setObjectName(QStringLiteral("frmChatContacts"));
    kbmtbl3 = new MemTable(this);
    kbmtbl3->setObjectName(QStringLiteral("kbmtbl3"));
    kbmtbl4 = new MemTable(this);
    kbmtbl4->setObjectName(QStringLiteral("kbmtbl4"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("pnlSearch"));
    head->setAttribute(Qt::WA_StyledBackground);
    head->setStyleSheet(QStringLiteral("#pnlSearch { background: #eef3fa; border-bottom: 1px solid #d5deea; }"));
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(4);
    edtSearch = new QLineEdit(head);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setPlaceholderText(QStringLiteral("输入昵称或姓名搜索"));
    // Routes the search box's key releases to eventFilter.
    edtSearch->installEventFilter(this);
    row->addWidget(edtSearch, 1);
    btnNext = new QPushButton(QStringLiteral("下一个"), head);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    row->addWidget(btnNext);
    connect(btnNext, &QPushButton::clicked, this, &TfrmChatContacts::btnNextClick);
    column->addWidget(head);

    scrollBox = new kq::TkqScrollBox(this);
    scrollBox->setObjectName(QStringLiteral("scrollBox"));
    QPalette pal = scrollBox->viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    scrollBox->viewport()->setPalette(pal);
    // The content widget is filled white too, so it matches the viewport.
    scrollBox->content()->setAutoFillBackground(true);
    scrollBox->content()->setPalette(pal);
    column->addWidget(scrollBox, 1);
    // Must follow the scroll box's creation, because buildGrid hands the grid to it.
    buildGrid();
}

TfrmChatContacts::~TfrmChatContacts() = default;

void TfrmChatContacts::buildGrid()
{
    grid = new kq::TkqPanelGrid;
    grid->setObjectName(QStringLiteral("grdContacts"));
    grid->setGeometry(0, 0, kGridWidth, 100);
    grid->style().Color = Qt::white;
    grid->setUiServices(&m_context.services());
    grid->setMasterDataSource(kbmtbl3);
    // Called for every appended band, groups included; contact bands get their data and colours
    // there.
    grid->OnAppenBand = [this](kq::TkqBand* b) { OnAppenBand(b); };

    kq::TkqBandTemplate& g = grid->gFirstBand();
    g.DataSource = kbmtbl3;
    g.GuidField = QStringLiteral("DocEntry");
    g.CountUserData1 = kGroupTag;
    g.Width = kGridWidth;
    g.Height = kGroupHeight;
    g.ShowTreeBtn = true;
    g.TreeBtnColor = QColor(0x2F, 0x6F, 0xB8);
    g.style.Gradient = true;
    g.style.GradientPosition = kq::gpBottomToTop;
    g.style.GradientStartColor = QColor(0xDC, 0xDC, 0xDC);
    g.style.GradientEndColor = Qt::white;
    g.style.BorderLine = kq::blBottom;
    g.style.BorderColor = QColor(0xD0, 0xD0, 0xD0);
    g.Cursor = Qt::PointingHandCursor;
    // A click on a group folds or unfolds its contacts.
    g.events.OnClick = [](QObject* w) { static_cast<kq::TkqBand*>(w)->DoCtlLBclick(); };
    kq::LabelSpec& groupName = g.addLabel(QRect(26, 4, kGridWidth - 32, 20));
    groupName.kqFieldName = QStringLiteral("Name");
    // Forwards clicks on the name to the band, so clicking the name also folds the group.
    groupName.DoParentClick = true;
    QFont bold = font();
    bold.setBold(true);
    groupName.Font = bold;

    kq::TkqBandTemplate& c = g.subBand();
    c.DataSource = kbmtbl4;
    // A contact belongs under the group whose DocEntry equals its DepID.
    c.KeyField = QStringLiteral("DepID");
    c.KeyFieldParent = QStringLiteral("DocEntry");
    c.BandLevel = 1;
    c.CountUserData1 = kContactTag;
    c.Width = kGridWidth;
    c.Height = kContactHeight;
    c.Hint = QStringLiteral("双击打开沟通");
    c.Cursor = Qt::PointingHandCursor;
    c.style.Gradient = true;
    c.style.GradientPosition = kq::gpLeftToRight;
    c.style.GradientEndColor = Qt::white;
    c.style.isCurrently = true;
    c.style.isCurrentlyColor = QColor(0xC0, 0xC0, 0xC0);
    c.style.BorderLine = kq::blBottom;
    c.style.BorderColor = QColor(0xEE, 0xEE, 0xEE);
    // The band and its picture lead to the same handler; the labels pass their double-clicks on
    // through DoParentDBLClick.
    c.events.OnDblClick = [this](QObject* w) { contactDblClick(static_cast<kq::TkqBand*>(w)); };
    kq::ImageSpec& picture = c.addImage(QRect(8, 7, 32, 32));
    picture.events.OnDblClick = [this](QObject* w) { contactDblClick(static_cast<kq::TkqImage*>(w)->band()); };
    kq::LabelSpec& name = c.addLabel(QRect(48, 5, kGridWidth - 54, 18));
    name.kqFieldName = QStringLiteral("Name");
    name.FontColor = kGreyText;
    name.DoParentClick = true;
    name.DoParentDBLClick = true;
    kq::LabelSpec& showName = c.addLabel(QRect(48, 24, kGridWidth - 54, 18));
    showName.kqFieldName = QStringLiteral("ShowName");
    showName.FontColor = kGreyText;
    showName.DoParentClick = true;
    showName.DoParentDBLClick = true;

    scrollBox->setPanelGrid(grid);
    // Stays hidden until panelOpening finds contacts.
    grid->hide();
}

void TfrmChatContacts::OnAppenBand(kq::TkqBand* band)
{
    // Group bands, and bands without a data source, keep no contact data.
    if (band->CountUserData1 != kContactTag || !band->DataSource())
        return;
    const QString own = m_context.remote().CorpGUID();
    const ContactBandData d = contactBandData(*band->DataSource(), own);
    band->UserData1 = d.UserData1;
    band->UserData2 = d.UserData2;
    band->UserData3 = d.UserData3;
    band->UserData4 = d.UserData4;
    band->UserData5 = d.UserData5;
    band->UserData6 = d.UserData6;
    // Only the state "1" counts as on line: the band's gradient then starts yellow and the blue
    // picture is used; any other state is grey.
    const bool online = band->DataSource()->fieldByName(u"state").asString() == QStringLiteral("1");
    band->style().GradientStartColor = online ? kOnline : kOffline;
    // A band without an image gets only the colour.
    if (kq::TkqImage* image = band->FristImage())
        image->setPicture(statePicture(online));
    band->update();
}

void TfrmChatContacts::panelOpening()
{
    grid->hide();
    m_context.chat().OpenUserData(*kbmtbl4, *kbmtbl3, QStringLiteral("1"));
    // Without an active, non-empty contact table the grid stays hidden, and an empty panel is
    // shown.
    if (kbmtbl4->active() && kbmtbl4->recordCount() > 0) {
        // Reopening the groups rebuilt the cards; the first filling builds them here.
        if (!grid->firstBand())
            grid->open();
        grid->show();
    }
    // Relaid out on every opening, so the scroll area follows the grid's current size and
    // visibility.
    scrollBox->relayout();
}

void TfrmChatContacts::contactDblClick(kq::TkqBand* band)
{
    // Only contact bands open conversations; double-clicks on groups are ignored.
    if (!band || band->CountUserData1 != kContactTag)
        return;
    // The band's stored fields rebuild the same values contactBandData produced when the band was
    // appended.
    const ContactBandData d{band->UserData1, band->UserData2, band->UserData3,
                            band->UserData4, band->UserData5, band->UserData6};
    const QString own = m_context.remote().CorpGUID();
    // No conversation is opened when chatForContact gives nullopt, for example for a level-2 group
    // chat of the own company.
    if (const std::optional<ChatArgs> args = chatForContact(d, own, m_newChatId()))
        openChat(m_context.chat(), *args);
}

bool TfrmChatContacts::eventFilter(QObject* watched, QEvent* event)
{
    // On key release the edit already holds the new text; the event still goes on to the base
    // filter.
    if (watched == edtSearch && event->type() == QEvent::KeyRelease)
        searchKeyReleased();
    return QWidget::eventFilter(watched, event);
}

void TfrmChatContacts::searchKeyReleased()
{
    // Previous marks are cleared before the new text is marked.
    grid->MarkCanel();
    grid->Mark(grid->firstBand(), edtSearch->text(), false);
}

void TfrmChatContacts::btnNextClick()
{
    // An empty search text stops here with a message instead of marking.
    if (edtSearch->text().isEmpty()) {
        m_context.services().messageDlg(QStringLiteral("请输入搜索关键字"), ui::Icon::Information, ui::Ok, this);
        return;
    }
    grid->Mark(grid->firstBand(), edtSearch->text(), true);
}

}  // namespace chat::tools
