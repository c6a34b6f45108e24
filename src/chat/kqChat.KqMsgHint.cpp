/*
 * Builds the pop-up that announces new chat messages, notices and order reminders, plus two
 * helpers: parseReminder splits a "label||digit" reminder text, and brandedColumn builds the
 * header-topped column the notice window also uses. A pop-up needs placeIn before popup, because
 * rise reads the work area that placeIn stored. popup shows the pop-up just below that area and
 * plays the sound; 500 ms later rise lifts it onto the area's bottom edge, and only an AutoClose
 * pop-up in edition "PT" then closes itself after 8 s.
 */
#include "chat/kqChat.KqMsgHint.h"

#include "chat/kqChat.Base.h"
#include "chat/kqPanelGrid.kqPublic.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace chat {

// Only the one character after the first "||" is read: "Order||2x" gives label "Order" and type 2,
// "a||12" gives type 1, and "a||" or "a||x" give type -1.
ReminderText parseReminder(const QString& text)
{
    const qsizetype sep = text.indexOf(QStringLiteral("||"));
    if (sep < 0)
        return {text, -1};
    const QString after = text.mid(sep + 2, 1);
    // QChar::isDigit also accepts non-ASCII digits; the check below 128 leaves only '0' to '9',
    // the ones toInt reads.
    const bool digit = after.size() == 1 && after[0].isDigit() && after[0].unicode() < 128;
    return {text.left(sep), digit ? after.toInt() : -1};
}

QVBoxLayout* brandedColumn(QWidget* window, const QString& headerName, int headerHeight)
{
    // The layout is installed on `window`, which owns it and the header label.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* header = new QLabel(QStringLiteral("澄岚商联网"), window);
    header->setObjectName(headerName);
    header->setFixedHeight(headerHeight);
    layout->addWidget(header);
    return layout;
}

// Tool window, no-focus flag and WA_ShowWithoutActivating together keep the pop-up from taking the
// focus away from the window the user works in.
TFrmKqMsgHint::TFrmKqMsgHint(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FrmKqMsgHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("新消息提示"));
    setFixedSize(295, 206);
    setStyleSheet(QStringLiteral(
        "#FrmKqMsgHint { background: white; border: 1px solid #7cafe9; }"
        "#hintHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #7cafe9, stop:1 #e9f2fc);"
        " color: white; font-weight: bold; padding-left: 8px; }"
        "#hintBar { background: #eef4fb; border-top: 1px solid #c5d7ea; }"
        "QPushButton { min-width: 64px; padding: 3px 10px; }"));
    // A plain QWidget paints its style-sheet background only with this attribute, so the white
    // body and border need it.
    setAttribute(Qt::WA_StyledBackground);

    QVBoxLayout* layout = brandedColumn(this, QStringLiteral("hintHeader"), 25);

    LblText = new QLabel(QStringLiteral("您有新的消息"), this);
    LblText->setObjectName(QStringLiteral("LblText"));
    // Plain text, so the text of a message is never read as rich text or HTML.
    LblText->setTextFormat(Qt::PlainText);
    LblText->setWordWrap(true);
    LblText->setAlignment(Qt::AlignCenter);
    QFont f = MessageStyles::font();
    f.setPointSize(11);
    LblText->setFont(f);
    LblText->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(LblText, 1);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("hintBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 7, 6, 7);
    BtnView = new QPushButton(QStringLiteral("查看"), bar);
    BtnView->setObjectName(QStringLiteral("BtnView"));
    BtnClose = new QPushButton(QStringLiteral("关闭"), bar);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    barLayout->addStretch();
    barLayout->addWidget(BtnView);
    barLayout->addWidget(BtnClose);
    layout->addWidget(bar);

    TmrPopup = new QTimer(this);
    TmrPopup->setSingleShot(true);
    TmrPopup->setInterval(500);
    TmrClose = new QTimer(this);
    TmrClose->setSingleShot(true);
    TmrClose->setInterval(8000);
    connect(TmrPopup, &QTimer::timeout, this, &TFrmKqMsgHint::rise);
    connect(TmrClose, &QTimer::timeout, this, &QWidget::close);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnView, &QPushButton::clicked, this, &TFrmKqMsgHint::view);
    // A new pop-up starts with only "查看" shown.
    ShowButton(0);
}

void TFrmKqMsgHint::ShowButton(int kind)
{
    if (kind == 0) {
        BtnClose->hide();
        BtnView->show();
    } else if (kind == 1) {
        BtnView->hide();
        BtnClose->show();
    }
}

void TFrmKqMsgHint::setText(const QString& text, const QColor& color)
{
    LblText->setText(text);
    // An invalid colour leaves the label's style sheet as it was, so a colour set earlier stays
    // until another valid one is given.
    if (color.isValid())
        LblText->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

void TFrmKqMsgHint::placeIn(const QRect& workArea)
{
    m_workArea = workArea;
    // With a work area whose right is 1919 and bottom is 1039, the 295×206 pop-up goes to (1624,
    // 1040), its top just under the area.
    move(workArea.right() - width(), workArea.bottom() + 1);
}

void TFrmKqMsgHint::popup()
{
    PlayMailBeep();
    show();
    TmrPopup->start();
}

void TFrmKqMsgHint::rise()
{
    // One jump, not an animation: with bottom 1039 the new y is 1040 - 206 = 834, so the pop-up's
    // bottom row lands on the area's last row.
    move(x(), m_workArea.bottom() + 1 - height());
    if (AutoClose && Edition == u"PT")
        TmrClose->start();
}

void TFrmKqMsgHint::view()
{
    // Read into a local before close(), so the target is still at hand once the pop-up has closed.
    QPointer<QWidget> target = AssociateFrm;
    // The notice window, matched by object name in any case, is not restored from minimized; any
    // other associated window is.
    if (target && target->objectName().compare(QStringLiteral("frmTZHint"), Qt::CaseInsensitive) != 0
        && target->isMinimized())
        target->showNormal();
    close();
    if (target) {
        target->show();
        target->raise();
        target->activateWindow();
    }
    // Runs last, after the associated window has been raised.
    if (OnView)
        OnView();
}

}  // namespace chat
