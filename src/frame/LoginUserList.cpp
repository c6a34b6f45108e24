/*
 * A popup frame of remembered logins. The constructor builds one label and one delete button per
 * account, and layoutRows stacks them in 20-pixel rows. The frame filters each label's events and
 * turns a left-button release into accountChosen. Deleting looks the row up by its button, removes
 * it, closes the gap and reports the row's position at that moment. Rows hold plain pointers to
 * child widgets of the frame.
 */
#include "frame/LoginUserList.h"

#include "frame/uBase.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

LoginUserList::LoginUserList(const QStringList& accounts, int width, QWidget* anchor, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_anchor(anchor), m_width(width)
{
    setObjectName(QStringLiteral("pnlUserList"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "LoginUserList { background: white; border: 1px solid #b9c4bf; }"
        "QLabel { padding-left: 6px; color: #222a26; }"
        "QLabel:hover { background: #e8f3ee; }"
        "QToolButton { border: none; color: #8a948f; }"
        "QToolButton:hover { color: white; background: #d9534f; }"));
    for (int i = 0; i < accounts.size(); ++i) {
        Row row;
        row.account = accounts[i];
        row.label = new QLabel(row.account, this);
        row.label->setObjectName(QStringLiteral("ULB%1").arg(i));
        row.label->setFont(formFont(12));
        row.label->setTextFormat(Qt::PlainText);
        row.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row.label->setCursor(Qt::PointingHandCursor);
        // The frame watches the label's events; eventFilter turns a left release on it into
        // accountChosen.
        row.label->installEventFilter(this);
        row.button = new QToolButton(this);
        row.button->setObjectName(QStringLiteral("UBTN%1").arg(i));
        row.button->setText(QStringLiteral("X"));
        row.button->setToolTip(QStringLiteral("删除此登录记录"));
        row.button->setFocusPolicy(Qt::NoFocus);
        row.button->setFixedSize(kRowHeight, kRowHeight);
        QToolButton* button = row.button;
        // The lambda captures the button, not i, because i no longer matches the row once rows
        // above it have been removed.
        connect(button, &QToolButton::clicked, this, [this, button] { removeRow(button); });
        m_rows.append(row);
    }
    layoutRows();
}

QStringList LoginUserList::accounts() const
{
    QStringList out;
    for (const Row& r : m_rows)
        out << r.account;
    return out;
}

QLabel* LoginUserList::label(int row) const
{
    // Out-of-range positions give null, for example label(3) when three rows remain.
    return row >= 0 && row < m_rows.size() ? m_rows[row].label : nullptr;
}

QToolButton* LoginUserList::deleteButton(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].button : nullptr;
}

void LoginUserList::layoutRows()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // The label takes the width minus one row height, and the square button fills the right
        // end. With width 200, row 1 has its label at x 0..180 and its button at x 180..200, both
        // at y 20.
        m_rows[i].label->setGeometry(0, i * kRowHeight, m_width - kRowHeight, kRowHeight);
        m_rows[i].button->setGeometry(m_width - kRowHeight, i * kRowHeight, kRowHeight, kRowHeight);
    }
    // The frame never has zero height: with no rows left it keeps one row's height of 20.
    setFixedSize(m_width, qMax(1, int(m_rows.size())) * kRowHeight);
}

void LoginUserList::removeRow(QToolButton* button)
{
    // Look the row up by its button now: positions change as rows above are deleted.
    int index = -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].button == button)
            index = i;
    if (index < 0)
        return;
    // The row is taken out before layoutRows, so the rows below move up to close the gap.
    const Row row = m_rows.takeAt(index);
    row.label->hide();
    row.button->hide();
    // The row runs inside the button's own clicked signal, so its widgets are hidden now and
    // destroyed later rather than deleted while that signal is still being delivered.
    row.label->deleteLater();
    row.button->deleteLater();
    layoutRows();
    if (m_rows.isEmpty())
        hide();
    // The index is the removed row's former position. Deleting the second of three rows emits 1
    // while rowCount is already 2.
    emit deleteRequested(index, row.account);
}

bool LoginUserList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (const Row& r : std::as_const(m_rows)) {
            if (r.label == watched) {
                const QString account = r.account;
                // The account is copied and the list hidden before the signal, so handlers see a
                // closed list and a value that does not depend on m_rows.
                hide();
                emit accountChosen(account);
                // Returning true consumes the release, so the label itself does nothing more with
                // it.
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

void LoginUserList::mousePressEvent(QMouseEvent* event)
{
    // A press outside closes the list. On the button that opened it the press must not reach that button as
    // well, or it would open the list again at once.
    const bool onAnchor = m_anchor && m_anchor->isVisible()
        && m_anchor->rect().contains(m_anchor->mapFromGlobal(event->globalPosition().toPoint()));
    // The flag is set anew for each press. Presses inside the anchor are not replayed after the
    // popup closes, while presses anywhere else are still replayed to the widget under them.
    setAttribute(Qt::WA_NoMouseReplay, onAnchor);
    QFrame::mousePressEvent(event);
}
