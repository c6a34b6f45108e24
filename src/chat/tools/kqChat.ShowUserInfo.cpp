/*
 * Builds a member card window: a header that carries the member's name beside a user glyph, over a
 * grid of seven caption and value rows. setCard fills the name and the seven values from one
 * UserCardData, and can be called again to refill them.
 */
#include "chat/tools/kqChat.ShowUserInfo.h"

#include "chat/pages/ConversationLogic.h"
#include "chat/tools/ToolWindowFrame.h"
#include "platform/widgets/GlyphIcons.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace chat::tools {

TfrmShowUserInfo::TfrmShowUserInfo(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmShowUserInfo"));
    setWindowTitle(QStringLiteral("澄岚商联网"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(360, 290);
    // The style sheet given to the frame colours every caption cell, since all of them share the
    // object name lblCaptionCell.
    QVBoxLayout* column = makeToolFrame(this, QStringLiteral("#lblCaptionCell { color: #5b6b7f; }"));
    QWidget* frame = column->parentWidget();

    pnlHeader = new ToolHeader(QStringLiteral("澄岚商联网"), 48, frame);
    lblName = pnlHeader->captionLabel();
    lblName->setObjectName(QStringLiteral("lblName"));
    auto* picture = new QLabel(pnlHeader);
    picture->setObjectName(QStringLiteral("imgUser"));
    picture->setPixmap(ui::glyphIcon(ui::Glyph::User).pixmap(32, 32));
    // Mouse presses on the glyph pass through to the header beneath it.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The glyph goes in front of the header's caption; this cast relies on the header's layout
    // being a box layout.
    static_cast<QBoxLayout*>(pnlHeader->layout())->insertWidget(0, picture);
    column->addWidget(pnlHeader);

    auto* body = new QWidget(frame);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(18, 14, 18, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(9);
    // The short captions are padded with ideographic spaces to the width of four characters.
    const QStringList captions = {
        QStringLiteral("企业账号:"), QStringLiteral("企业名称:"), QStringLiteral("昵\u3000\u3000称:"),
        QStringLiteral("电\u3000\u3000话:"), QStringLiteral("传\u3000\u3000真:"), QStringLiteral("地\u3000\u3000址:"),
        QStringLiteral("个性签名:")};
    // Row i's value label is stored through values[i], so this order has to follow the order of
    // the captions.
    QLabel** values[] = {&dblb1, &dblb2, &dblb3, &dblb4, &dblb5, &dblb6, &dblb7};
    for (int i = 0; i < captions.size(); ++i) {
        auto* caption = new QLabel(captions.at(i), body);
        caption->setObjectName(QStringLiteral("lblCaptionCell"));
        grid->addWidget(caption, i, 0, Qt::AlignTop);
        auto* value = new QLabel(body);
        value->setObjectName(QStringLiteral("dblb%1").arg(i + 1));
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, i, 1);
        *values[i] = value;
    }
    grid->setColumnStretch(1, 1);
    // The stretch on the row after the last one keeps the rows packed at the top when the window
    // is taller than they need.
    grid->setRowStretch(captions.size(), 1);
    column->addWidget(body, 1);
}

void TfrmShowUserInfo::setCard(const UserCardData& card)
{
    // The header falls back to the window's caption text when the member has no display name; the
    // nickname row is then simply left empty.
    lblName->setText(card.showname.isEmpty() ? QStringLiteral("澄岚商联网") : card.showname);
    dblb1->setText(chatpages::cardAccountText(card.DocNum));
    dblb2->setText(card.Name);
    dblb3->setText(card.showname);
    dblb4->setText(card.Mobile1);
    dblb5->setText(card.Telephone);
    dblb6->setText(card.Address);
    dblb7->setText(card.signature);
}

}  // namespace chat::tools
