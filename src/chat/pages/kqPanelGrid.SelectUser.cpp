/*
 * A frameless dialog listing the groups of kbmtbl3, each with its users from kbmtbl4 beneath as
 * checkable bands. The caller sets addtype, calls GetUser with the topic, fills both tables, calls
 * Filltree and runs the dialog. btnAddClick then writes the checked user ids and their count into
 * NewChat, and the caption as well when addtype is 1. The search marks the first band label
 * containing the typed text; m_markedLabel and m_nextBand hold where the search stands.
 */
#include "chat/pages/kqPanelGrid.SelectUser.h"

#include "chat/kqChat.Base.h"
#include "chat/pages/ChatPageTools.h"
#include "chat/pages/ConversationLogic.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/FormWidgets.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/Teardown.h"
#include "platform/widgets/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace kq {

namespace {

constexpr int kWidth = 486;
constexpr int kHeight = 393;
constexpr int kBandWidth = 440;
const QColor kHead(79, 129, 189);
const QColor kOnline(255, 255, 0);
const QColor kOffline(128, 128, 128);
// Tag set in CountUserData1 of the user template; appendBand, Filltree and btnAddClick use it to
// tell user bands from group bands.
const QString kUserBand = QStringLiteral("3");

QPixmap statusPicture(bool online)
{
    // A 16 by 16 transparent picture with a filled circle and a small bar below it, yellow-toned
    // when online and grey otherwise.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(online ? QColor(190, 150, 0) : QColor(110, 110, 110));
    painter.setBrush(online ? QColor(255, 200, 40) : QColor(170, 170, 170));
    painter.drawEllipse(QRectF(2.5, 1.5, 11, 11));
    painter.drawRect(QRectF(4.5, 12.5, 7, 2));
    return p;
}

QString text(const MemTable& t, const char16_t* field)
{
    // Reads the field from the table's current row, so the result depends on where the table
    // stands.
    return t.value(QStringView(field)).toString();
}

}  // namespace

TfrmKqSelectUser::TfrmKqSelectUser(ui::UiServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_ui(services)
{
    setObjectName(QStringLiteral("frmKqSelectUser"));
    setWindowTitle(QStringLiteral("用户选择"));
    setFixedSize(kWidth, kHeight);
    setStyleSheet(QStringLiteral("QDialog#frmKqSelectUser { background: #f4f8fc; border: 1px solid #4f81bd; }"));
    QFont f = chat::MessageStyles::font();
    f.setPointSize(10);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(buildHead());
    layout->addLayout(buildSearchRow());
    layout->addWidget(buildList(), 1);

    btnAdd = forms::button(this, QStringLiteral("添加"), "btnAdd", 80);
    auto* bottom = forms::trailingButtons({btnAdd});
    bottom->setContentsMargins(8, 6, 8, 8);
    layout->addLayout(bottom);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmKqSelectUser::btnAddClick);
}

QWidget* TfrmKqSelectUser::buildHead()
{
    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("pnlTop"));
    // The 64-pixel height is also the drag area tested in mousePressEvent, so change both
    // together.
    head->setFixedHeight(64);
    head->setAutoFillBackground(true);
    QPalette hp = head->palette();
    hp.setColor(QPalette::Window, kHead);
    hp.setColor(QPalette::WindowText, Qt::white);
    head->setPalette(hp);
    auto* headRows = new QVBoxLayout(head);
    headRows->setContentsMargins(10, 4, 4, 6);
    headRows->setSpacing(4);

    auto* top = new QHBoxLayout;
    QFont bf = font();
    bf.setBold(true);
    bf.setPointSize(11);
    top->addWidget(forms::caption(head, QStringLiteral("澄岚商联网"), bf));
    top->addStretch(1);
    btnClose = new QToolButton(head);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("×"));
    btnClose->setAutoRaise(true);
    btnClose->setStyleSheet(QStringLiteral("QToolButton { color: white; font-size: 14pt; }"));
    connect(btnClose, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(btnClose);
    headRows->addLayout(top);

    auto* captionRow = new QHBoxLayout;
    lblHint = new QLabel(QStringLiteral("添加成员至:"), head);
    lblCaption = new QLabel(head);
    // Plain text, so a caption from the topic record is shown literally and not read as markup.
    lblCaption->setTextFormat(Qt::PlainText);
    edtCaption = forms::lineEdit(head, "edtCaption");
    edtCaption->setPlaceholderText(QStringLiteral("输入交流话题"));
    edtCaption->setMaxLength(100);
    captionRow->addWidget(lblHint);
    captionRow->addWidget(lblCaption, 1);
    captionRow->addWidget(edtCaption, 1);
    headRows->addLayout(captionRow);
    return head;
}

QHBoxLayout* TfrmKqSelectUser::buildSearchRow()
{
    auto* search = new QHBoxLayout;
    search->setContentsMargins(8, 6, 8, 6);
    Edit2 = forms::lineEdit(this, "Edit2");
    Edit2->setPlaceholderText(QStringLiteral("输入昵称或姓名搜索"));
    btnNext = forms::button(this, QStringLiteral("下一个"), "btnNext");
    search->addWidget(Edit2, 1);
    search->addWidget(btnNext);
    connect(btnNext, &QPushButton::clicked, this, &TfrmKqSelectUser::btnNextClick);
    // Every change of the search text starts over from the top.
    connect(Edit2, &QLineEdit::textEdited, this, [this] {
        clearMarks();
        markFrom(0);
    });
    return search;
}

TkqScrollBox* TfrmKqSelectUser::buildList()
{
    m_box = new TkqScrollBox(this);
    m_box->setFrameShape(QFrame::NoFrame);
    grid = new TkqPanelGrid;
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(0, 0, kBandWidth + 10, 100);
    grid->style().Color = QColor(255, 255, 255);
    grid->Leftwidth = 4;
    grid->Topwidth = 2;
    grid->setMasterDataSource(&kbmtbl3);
    grid->setUiServices(&m_ui);
    buildTemplates();
    m_box->setPanelGrid(grid);
    return m_box;
}

TfrmKqSelectUser::~TfrmKqSelectUser()
{
    // The base destructor hides the window after this: the focused field's last signals must not reach it.
    ui::disconnectChildrenFrom(this);
    // The grid watches the tables: it goes before them.
    delete m_box;
}

void TfrmKqSelectUser::buildTemplates()
{
    grid->OnAppenBandWithOutItems = [this](TkqBand* b) { appendBand(b); };

    // Group bands over kbmtbl3, told apart by DocEntry, each with a fold button and a check box.
    TkqBandTemplate& g = grid->gFirstBand();
    g.DataSource = &kbmtbl3;
    g.GuidField = QStringLiteral("DocEntry");
    g.Width = kBandWidth;
    g.Height = 28;
    g.style.Gradient = true;
    g.style.GradientStartColor = QColor(225, 225, 225);
    g.style.GradientEndColor = QColor(255, 255, 255);
    g.style.GradientPosition = gpTopToBottom;
    g.style.BottomLime = true;
    g.style.BottomLimeColor = QColor(200, 208, 220);
    g.ShowTreeBtn = true;
    g.showCheckBtn = true;
    LabelSpec& name = g.addLabel(QRect(50, 4, 300, 20));
    name.kqFieldName = QStringLiteral("Name");
    QFont bold = font();
    bold.setBold(true);
    name.Font = bold;

    // User bands over kbmtbl4, linked to their group by DepID against the group's DocEntry and
    // told apart by USERGUID; they are indented 20 pixels.
    TkqBandTemplate& u = g.subBand();
    u.DataSource = &kbmtbl4;
    u.KeyField = QStringLiteral("DepID");
    u.KeyFieldParent = QStringLiteral("DocEntry");
    u.GuidField = QStringLiteral("USERGUID");
    u.CountUserData1 = kUserBand;
    u.Left = 20;
    u.Width = kBandWidth - 20;
    u.Height = 30;
    u.showCheckBtn = true;
    u.style.Gradient = true;
    u.style.GradientPosition = gpLeftToRight;
    u.style.GradientEndColor = QColor(255, 255, 255);
    u.style.BottomLime = true;
    u.style.BottomLimeColor = QColor(226, 232, 240);
    ImageSpec& status = u.addImage(QRect(30, 7, 16, 16));
    status.tags.ConstUserData1 = QStringLiteral("state");
    LabelSpec& who = u.addLabel(QRect(54, 5, 150, 20));
    who.kqFieldName = QStringLiteral("Name");
    LabelSpec& shown = u.addLabel(QRect(210, 5, 180, 20));
    shown.kqFieldName = QStringLiteral("ShowName");
    shown.FontColor = QColor(128, 128, 128);
    // The band's UserData1 is the online flag set by appendBand; an image that is not inside a
    // TkqBand gets no picture.
    u.OnAppenImg = [](TkqImage* image) {
        if (auto* band = qobject_cast<TkqBand*>(image->parentWidget()))
            image->setPixmap(statusPicture(band->UserData1 == u"1"));
    };
}

void TfrmKqSelectUser::appendBand(TkqBand* band)
{
    if (band->CountUserData1 != kUserBand)
        return;
    // The user's fields come from kbmtbl4's current row, so this must run while that table stands
    // on the band's user.
    const bool online = text(kbmtbl4, u"state") == u"1";
    // UserData1 holds the online flag as "1" or "0" for the status picture; UserData2 holds the
    // user's GUID, which Filltree and btnAddClick match and collect.
    band->UserData1 = online ? QStringLiteral("1") : QStringLiteral("0");
    band->UserData2 = text(kbmtbl4, u"USERGUID");
    band->style().GradientStartColor = online ? kOnline : kOffline;
}

void TfrmKqSelectUser::GetUser(const TChatData& chat)
{
    edtCaption->clear();
    Edit2->clear();
    // The whole record is kept; btnAddClick later overwrites only its user list and count, and its
    // caption for addtype 1.
    NewChat = chat;
    ordercaption = chat.OrderCaption.trimmed();
    lblHint->setText(QStringLiteral("添加成员至:"));
    // addtype must be set before this call. With 0, users are added to an existing topic: its
    // caption is shown read-only, or, when it has none, a longer hint stands alone. Any other
    // value shows the caption field.
    if (addtype == 0) {
        edtCaption->hide();
        if (!ordercaption.isEmpty()) {
            lblCaption->setText(ordercaption);
            lblCaption->show();
        } else {
            lblHint->setText(QStringLiteral("添加成员至当前沟通话题"));
            lblCaption->hide();
        }
    } else {
        edtCaption->show();
        lblCaption->hide();
    }
}

void TfrmKqSelectUser::Filltree()
{
    // Marks are cleared first, so that m_markedLabel and m_nextBand do not refer to the bands as
    // they were before the refill.
    clearMarks();
    grid->close();
    if (!kbmtbl3.active() || !kbmtbl4.active())
        return;
    kbmtbl3.first();
    kbmtbl4.first();
    if (!grid->firstBand())
        grid->open();
    // Only the first DestUserCount ids count as present members: a count of 2 with [a,b,c]
    // pre-checks a and b only.
    const QStringList members = NewChat.DestUserIDs.mid(0, NewChat.DestUserCount);
    for (TkqBand* b : grid->bands())
        if (b->CountUserData1 == kUserBand && members.contains(b->UserData2) && b->CtlCheckBtn())
            b->CtlCheckBtn()->setChecked(true);
    m_box->relayout();
}

void TfrmKqSelectUser::btnAddClick()
{
    // The list is rebuilt from the check boxes alone, so members unchecked here are dropped from
    // NewChat.
    NewChat.DestUserCount = 0;
    NewChat.DestUserIDs.clear();
    if (addtype == 1) {
        // An empty or blank caption for a new group becomes the default caption, built from the
        // time the page tools' clock gives.
        if (edtCaption->text().trimmed().isEmpty())
            edtCaption->setText(chatpages::defaultGroupCaption(chatpages::tools().now()));
        ordercaption = edtCaption->text();
        NewChat.OrderCaption = ordercaption;
    }
    for (TkqBand* b : grid->bands())
        if (b->CountUserData1 == kUserBand && b->CtlCheckBtn() && b->CtlCheckBtn()->Checked()) {
            NewChat.DestUserIDs << b->UserData2;
            ++NewChat.DestUserCount;
        }
    accept();
}

void TfrmKqSelectUser::clearMarks()
{
    grid->MarkCanel();
    m_markedLabel = nullptr;
    m_nextBand = 0;
}

bool TfrmKqSelectUser::markFrom(int from)
{
    const QString word = Edit2->text();
    const QList<TkqBand*>& bands = grid->bands();
    if (word.isEmpty() || from < 0)
        return false;
    // Bands are searched in grid order and labels in band order. After a match the next search
    // resumes at the following band, so a second matching label in the same band is passed over.
    for (int i = from; i < bands.size(); ++i)
        for (TkqDBLable* l : bands[i]->labels()) {
            if (!l->text().contains(word))  // letter case counts
                continue;
            grid->MarkCanel();
            l->setBackground(false, ui::bgrColor(0x00C080FF));
            // A user band hidden under a folded group is made visible by clicking its group's
            // band, and only then scrolled to.
            if (!bands[i]->isShownInGrid() && bands[i]->BParentBand)
                bands[i]->BParentBand->DoCtlLBclick();  // opens the folded group
            m_box->ensureWidgetVisible(bands[i]);
            m_markedLabel = l;
            // -1 marks the end. After a match in the last band, or after no match, markFrom
            // returns false at once until an edit of the text calls clearMarks, which resets it to
            // 0.
            m_nextBand = i + 1 < bands.size() ? i + 1 : -1;
            return true;
        }
    m_nextBand = -1;
    return false;
}

void TfrmKqSelectUser::btnNextClick()
{
    if (Edit2->text().isEmpty()) {
        m_ui.messageDlg(QStringLiteral("请输入搜索关键字"), ui::Icon::Information, ui::Ok, this);
        return;
    }
    // After the last match the highlight stays where it is.
    markFrom(m_nextBand);
}

void TfrmKqSelectUser::mousePressEvent(QMouseEvent* event)
{
    // Only a left press within the head's 64 pixels starts a drag. windowHandle can be null, and
    // the base handler still gets the event.
    if (event->button() == Qt::LeftButton && event->position().y() < 64 && windowHandle())
        windowHandle()->startSystemMove();
    QDialog::mousePressEvent(event);
}

}  // namespace kq
