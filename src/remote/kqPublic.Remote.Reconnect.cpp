/*
 * Builds the network-failure dialog shown when a call loses its connection: a painted disconnected
 * icon, a notice, a wrapped hint, and a row with the re-login and exit buttons, centred on the
 * screen. Pressing re-login runs the function handed in by the session object. An accepted
 * re-login resumes through resumeAndAccept, and any other result shows one of two texts. The exit
 * button ends the program through the session dialog base.
 */
#include "remote/kqPublic.Remote.Reconnect.h"

#include "platform/widgets/DisabledWhile.h"
#include "platform/widgets/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// kRefusedText is shown when the server refused the stored credentials; kFailedText when no usable
// answer came or no re-login function was given.
const QString kRefusedText = QStringLiteral("用户或密码信息不正确，请退出后重新进行登录。");
const QString kFailedText = QStringLiteral("连接澄岚商联网平台服务失败，请检查网络并再次尝试。");

// A broken link between a computer and the network: the picture the user recognises before reading.
QPixmap disconnectedIcon(int size, qreal dpr)
{
    // The pixmap has size times dpr physical pixels but size logical ones: at size 64 and dpr 2 it
    // is 128 by 128 pixels and draws as 64 by 64.
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All shapes are drawn in a 64 by 64 space, and the scale maps it to the requested size; at
    // size 32, for example, every coordinate is halved.
    const qreal s = size / 64.0;
    p.scale(s, s);

    // Monitor.
    p.setPen(QPen(QColor(0x3B, 0x6E, 0xA8), 3));
    p.setBrush(QColor(0xE8, 0xF1, 0xFB));
    p.drawRoundedRect(QRectF(6, 8, 42, 30), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3B, 0x6E, 0xA8));
    p.drawRect(QRectF(22, 38, 10, 6));
    p.drawRoundedRect(QRectF(15, 44, 24, 4), 2, 2);

    // Broken cable.
    p.setPen(QPen(QColor(0x7A, 0x86, 0x94), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(27, 48), QPointF(27, 56));
    p.drawLine(QPointF(27, 56), QPointF(34, 56));

    // Red badge with a cross.
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0xD9, 0x3A, 0x32));
    p.drawEllipse(QPointF(48, 48), 13, 13);
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(43, 43), QPointF(53, 53));
    p.drawLine(QPointF(53, 43), QPointF(43, 53));
    return pixmap;
}

}  // namespace

TFrmReconnect::TFrmReconnect(Relogin relogin, IChatFacade* chat, ui::UiServices& services, QWidget* parent)
    : TSessionDialog(chat, services, ui::exitcode::ReconnectExit, parent)
    , m_relogin(std::move(relogin))
{
    setObjectName(QStringLiteral("FrmReconnect"));
    setWindowTitle(QStringLiteral("网络故障"));

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    // Painted at the widget's own pixel ratio, so the icon stays sharp on high-density screens.
    imgIcon->setPixmap(disconnectedIcon(64, devicePixelRatioF()));
    imgIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    imgIcon->setFixedWidth(76);

    lblNotice = noticeLabel(QStringLiteral("对不起，当前连接澄岚商联网系统平台失败！"));

    lblHint = new QLabel(QStringLiteral("请检查当前电脑连接网络是否正常，如果网络正常但是仍然出现本界面，"
                                        "请尝试关闭澄岚商联网系统再进行登录。"),
                         this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    lblHint->setStyleSheet(QStringLiteral("color: #404850;"));
    // Three lines for the wrapped hint, as the notice reads best in a narrow block.
    const int textWidth = lblHint->fontMetrics().horizontalAdvance(QStringLiteral("请检查当前电脑连接网络是否正常，如果网"));
    // The label is fixed to the measured width of the hint's opening stretch plus 4 pixels of
    // slack, so with the current font the wrap falls right after that stretch.
    lblHint->setFixedWidth(textWidth + 4);

    QHBoxLayout* buttons = buttonRow(btnRelogin, QStringLiteral("重新登录"), QStringLiteral("btnRelogin"), btnExit);

    auto* text = new QVBoxLayout;
    text->setSpacing(10);
    text->addWidget(lblNotice);
    text->addWidget(lblHint);
    text->addStretch();

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(imgIcon);
    top->addLayout(text, 1);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 20, 20, 16);
    root->setSpacing(18);
    root->addLayout(top);
    root->addLayout(buttons);

    connect(btnRelogin, &QPushButton::clicked, this, &TFrmReconnect::btnReloginClick);
    connect(btnExit, &QPushButton::clicked, this, &TFrmReconnect::btnExitClick);

    centreOnScreen();
    btnRelogin->setFocus();
}

void TFrmReconnect::btnReloginClick()
{
    // Off until the answer has been read, and then the focus is on it again: the next Enter tries once more.
    const auto busy = ui::disabledWhile(btnRelogin);
    // An empty function counts as a failed connection rather than a refusal.
    const remote::ReloginResult result = m_relogin ? m_relogin() : remote::ReloginResult::Failed;
    if (result == remote::ReloginResult::Accepted) {
        resumeAndAccept();
        return;
    }
    const QString text = result == remote::ReloginResult::Refused ? kRefusedText : kFailedText;
    m_services.showMessage(this, ui::Message{text, QString(), ui::Icon::None, ui::Ok, ui::NoButton});
}

void TFrmReconnect::btnExitClick()
{
    exitProgram();
}
