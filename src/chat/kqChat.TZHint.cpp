/*
 * Shows the notices the poll found, one page of kPageSize captions at a time beside the selected
 * notice's caption and text. setNotices replaces the list and returns to page 0. Selecting a row
 * marks that notice read in memory only. "我知道了" refuses while any notice is unread; otherwise it
 * reports every notice id as read in a single request, clears the flag it shares with the worker
 * threads and closes the window.
 */
#include "chat/kqChat.TZHint.h"

#include "chat/kqChat.Base.h"
#include "chat/kqChat.KqMsgHint.h"
#include "platform/core/ParamText.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "platform/widgets/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

namespace chat {

TFrmTZHint::TFrmTZHint(AppContext& context, std::atomic<bool>& noticePending, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
    , m_context(context)
    , m_noticePending(noticePending)
{
    setObjectName(QStringLiteral("frmTZHint"));
    setWindowTitle(QStringLiteral("通知提醒"));
    resize(663, 525);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#frmTZHint { background: #f4f8fd; border: 1px solid #7cafe9; }"
        "#tzHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #7cafe9, stop:1 #e9f2fc);"
        " color: white; font-weight: bold; padding-left: 10px; }"
        "QListWidget { background: white; border: 1px solid #c5d7ea; }"
        "QListWidget::item { padding: 6px 4px; border-bottom: 1px solid #e3ecf6; }"
        "QListWidget::item:selected { background: #dbe9f8; color: black; }"
        "QLineEdit, QTextEdit { background: white; border: 1px solid #c5d7ea; }"));
    QFont font = MessageStyles::font();
    setFont(font);

    QVBoxLayout* layout = brandedColumn(this, QStringLiteral("tzHeader"), 32);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(10, 10, 10, 6);
    body->setSpacing(10);
    auto* left = new QVBoxLayout;
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("lstNotices"));
    List->setFixedWidth(220);
    left->addWidget(List, 1);
    auto* pager = new QHBoxLayout;
    BtnPrior = new QPushButton(QStringLiteral("上一页"), this);
    BtnNext = new QPushButton(QStringLiteral("下一页"), this);
    LblPage = new QLabel(this);
    pager->addWidget(BtnPrior);
    pager->addWidget(LblPage, 1, Qt::AlignCenter);
    pager->addWidget(BtnNext);
    left->addLayout(pager);
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignCenter);
    Edit1->setPlaceholderText(QStringLiteral("输入标题"));
    QFont captionFont = font;
    captionFont.setPointSize(12);
    captionFont.setBold(true);
    Edit1->setFont(captionFont);
    right->addWidget(Edit1);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setAcceptRichText(false);
    right->addWidget(RichEdit1, 1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 4, 10, 10);
    BtnOk = new QPushButton(QStringLiteral("我知道了"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    bottom->addStretch();
    bottom->addWidget(BtnOk);
    layout->addLayout(bottom);

    connect(List, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row in the list maps to the index page × kPageSize + row in the full list.
        if (row >= 0)
            selectNotice(m_page * kPageSize + row);
    });
    // showPage ignores a page outside the range, so a click on a disabled end adds nothing.
    connect(BtnPrior, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(BtnOk, &QPushButton::clicked, this, &TFrmTZHint::btnOkClick);
}

void TFrmTZHint::setNotices(const QList<TNoticeRow>& notices)
{
    m_notices = notices;
    m_page = 0;
    Edit1->clear();
    RichEdit1->clear();
    fillList();
}

void TFrmTZHint::showPage(int page)
{
    // Pages are rounded up and at least one: an empty list shows "1/1" with both page buttons
    // disabled.
    const int pages = std::max(1, int((m_notices.size() + kPageSize - 1) / kPageSize));
    if (page < 0 || page >= pages)
        return;
    m_page = page;
    fillList();
}

void TFrmTZHint::fillList()
{
    const int pages = std::max(1, int((m_notices.size() + kPageSize - 1) / kPageSize));
    // Blocked, so clearing and refilling the list fire no row change, which would mark a notice
    // read.
    QSignalBlocker block(List);
    List->clear();
    for (int i = m_page * kPageSize; i < std::min<qsizetype>(m_notices.size(), (m_page + 1) * kPageSize); ++i) {
        auto* item = new QListWidgetItem(m_notices[i].HintCaption, List);
        QFont f = List->font();
        // Unread notices, state "0", are shown in bold.
        f.setBold(m_notices[i].DatarowState == u"0");
        item->setFont(f);
    }
    LblPage->setText(QStringLiteral("%1/%2").arg(m_page + 1).arg(pages));
    BtnPrior->setEnabled(m_page > 0);
    BtnNext->setEnabled(m_page + 1 < pages);
}

void TFrmTZHint::selectNotice(int index)
{
    if (index < 0 || index >= m_notices.size())
        return;
    TNoticeRow& n = m_notices[index];
    Edit1->setText(n.HintCaption);
    RichEdit1->setPlainText(n.Content);
    // Only the copy held here is marked; the server learns of it when "我知道了" is pressed.
    n.DatarowState = QStringLiteral("1");
    // The item row within the page shown; the item's bold is cleared only when that row exists.
    const int row = index - m_page * kPageSize;
    if (QListWidgetItem* item = List->item(row)) {
        QFont f = item->font();
        f.setBold(false);
        item->setFont(f);
    }
}

void TFrmTZHint::btnOkClick()
{
    QStringList quoted;
    // The first unread notice stops the whole send, even after earlier ids were quoted.
    for (const TNoticeRow& n : m_notices) {
        if (n.DatarowState == u"0") {
            m_context.services().showMessage(
                this, ui::Message{QStringLiteral("您还有未查看的通知!"), QString(), ui::Icon::Information, ui::Ok, ui::NoButton});
            return;
        }
        // Ids are quoted and joined, giving a list like 'a','b'.
        quoted << u'\'' + n.GID + u'\'';
    }
    const QString list = quoted.join(u',');
    // With no notices, nothing is sent, yet the flag is still cleared and the window closes.
    if (!list.trimmed().isEmpty()) {
        ParamText p;
        p.add(QStringLiteral("DataAction"), 2).add(QStringLiteral("datarowid"), list);
        // DataAction 2 with the quoted id list; the request's answer is not read.
        remote::updateBusiness(m_context.remote(), QStringLiteral("HWX_MsgHint"), p);
    }
    // Cleared also after a failed request: the same notices come back with the next poll.
    m_noticePending.store(false);
    close();
}

void TFrmTZHint::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Selecting row 0 on show fires the row signal, so the first notice is shown and marked read
    // at once.
    if (!m_notices.isEmpty() && List->count() > 0 && List->currentRow() < 0)
        List->setCurrentRow(0);
}

void TFrmTZHint::mousePressEvent(QMouseEvent* event)
{
    // The window has no frame, so a left press on its free area drags it; windowHandle is null
    // before the first show.
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

}  // namespace chat
