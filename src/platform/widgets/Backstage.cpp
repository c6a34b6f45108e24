#include "platform/widgets/Backstage.h"

#include "platform/widgets/Colors.h"
#include "platform/widgets/Ribbon.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ui {

Backstage::Backstage(QWidget* host)
    : QWidget(host)
    , m_host(host)
    , m_accent(kRibbonAccent)
{
    setObjectName(QStringLiteral("backstage"));
    ui::fillBackground(this, Qt::white);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_side = new QWidget(this);
    m_side->setObjectName(QStringLiteral("backstageSide"));
    m_side->setFixedWidth(150);
    m_side->setAttribute(Qt::WA_StyledBackground, true);
    m_sideLayout = new QVBoxLayout(m_side);
    m_sideLayout->setContentsMargins(0, 12, 0, 12);
    m_sideLayout->setSpacing(0);
    m_back = new QPushButton(QStringLiteral("←"), m_side);
    m_back->setObjectName(QStringLiteral("backstageBack"));
    m_back->setFixedSize(36, 36);
    m_back->setCursor(Qt::PointingHandCursor);
    connect(m_back, &QPushButton::clicked, this, &Backstage::close);
    auto* backRow = new QHBoxLayout;
    backRow->setContentsMargins(16, 0, 0, 0);
    backRow->addWidget(m_back);
    backRow->addStretch(1);
    m_sideLayout->addLayout(backRow);
    m_sideLayout->addSpacing(16);
    m_sideLayout->addStretch(1);
    m_commandInsert = 2;
    row->addWidget(m_side);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(36, 20, 36, 20);
    right->setSpacing(14);
    m_title = new QLabel(this);
    QFont tf = m_title->font();
    tf.setPixelSize(26);
    tf.setWeight(QFont::Light);
    m_title->setFont(tf);
    m_title->setStyleSheet(QStringLiteral("color: #444444;"));
    right->addWidget(m_title);
    m_stack = new QStackedWidget(this);
    right->addWidget(m_stack, 1);
    row->addLayout(right, 1);

    restyle();
    hide();
    m_host->installEventFilter(this);
}

void Backstage::setAccentColor(const QColor& color)
{
    m_accent = color;
    restyle();
}

void Backstage::restyle()
{
    const QString accent = m_accent.name();
    const QString light = m_accent.lighter(130).name();
    m_side->setStyleSheet(
        QStringLiteral("QWidget#backstageSide { background: %1; }"
                       "QPushButton { color: white; background: transparent; border: none; text-align: left;"
                       " padding: 9px 22px; font-size: 14px; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:checked { background: %2; font-weight: bold; }"
                       "QPushButton#backstageBack { border: 2px solid white; border-radius: 18px; padding: 0;"
                       " text-align: center; font-size: 18px; font-weight: bold; }")
            .arg(accent, light));
}

int Backstage::addPage(const QString& caption, QWidget* content)
{
    auto* b = new QPushButton(caption, m_side);
    b->setObjectName(caption);
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    const int index = int(m_tabButtons.size());
    connect(b, &QPushButton::clicked, this, [this, index] { setCurrentIndex(index); });
    m_sideLayout->insertWidget(m_commandInsert++, b);
    m_tabButtons.append(b);
    m_stack->addWidget(content);
    if (m_current < 0)
        setCurrentIndex(0);
    return index;
}

QPushButton* Backstage::addCommand(const QString& caption)
{
    auto* b = new QPushButton(caption, m_side);
    b->setObjectName(caption);
    b->setCursor(Qt::PointingHandCursor);
    m_sideLayout->insertWidget(m_commandInsert + int(m_commands.size()), b);
    m_commands.append(b);
    return b;
}

void Backstage::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_tabButtons.size())
        return;
    m_current = index;
    for (int i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons[i]->setChecked(i == index);
    m_stack->setCurrentIndex(index);
    m_title->setText(m_tabButtons[index]->text());
    emit currentChanged(index);
}

QWidget* Backstage::page(int index) const
{
    return m_stack->widget(index);
}

QStringList Backstage::captions() const
{
    QStringList out;
    for (QPushButton* b : m_tabButtons)
        out << b->text();
    return out;
}

void Backstage::open()
{
    if (QWidget* focus = window()->focusWidget(); !focus || !isAncestorOf(focus))
        m_focusBefore = focus;
    setGeometry(m_host->rect());
    raise();
    show();
    setFocus();
    emit opened();
}

void Backstage::close()
{
    if (!isVisible())
        return;
    // The focus goes back to where the user was. Hidden with the focus inside, the view would hand it on to the
    // next control of the window, and a control of a list in another tab takes its list to the front.
    QWidget* back = m_focusBefore;
    m_focusBefore.clear();
    if (back && back->window() == window() && back->isVisible() && back->isEnabled())
        back->setFocus(Qt::OtherFocusReason);
    else if (QWidget* focus = window()->focusWidget(); focus && (focus == this || isAncestorOf(focus)))
        focus->clearFocus();
    hide();
    emit closed();
}

bool Backstage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize && isVisible())
        setGeometry(m_host->rect());
    return QWidget::eventFilter(watched, event);
}

void Backstage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace ui
