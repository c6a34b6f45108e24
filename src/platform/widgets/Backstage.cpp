#include "platform/widgets/Backstage.h"

#include "platform/widgets/Colors.h"
#include "platform/widgets/Ribbon.h"
#include "platform/widgets/TabChain.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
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
    // The menu is one Tab stop, its entries reached by Up and Down.
    ui::markOneTabStop(m_side);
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
                       " padding: 9px 22px; font-size: 14px; outline: none; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:checked { background: %2; font-weight: bold; }"
                       // The keyboard's place in the menu, a sheet's entry or a command alike.
                       "QPushButton:focus { border-left: 4px solid white; padding-left: 18px; }"
                       "QPushButton#backstageBack { border: 2px solid white; border-radius: 18px; padding: 0;"
                       " text-align: center; font-size: 18px; font-weight: bold; }"
                       "QPushButton#backstageBack:focus { background: %2; }")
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
    // The keys of the whole program pass the view first while it is open (see viewKey).
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    m_menuFocus = m_tabButtons.value(m_current);
    if (m_menuFocus)
        m_menuFocus->setFocus(Qt::OtherFocusReason);
    else
        setFocus();
    emit opened();
}

void Backstage::close()
{
    if (!isVisible())
        return;
    qApp->removeEventFilter(this);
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
    // The menu's stop is the entry the focus was on last, however it came there (the arrows, a click, a control
    // given the focus): Tab round the sheet comes back to it.
    if (event->type() == QEvent::FocusIn && isVisible())
        if (auto* entry = qobject_cast<QPushButton*>(watched); entry && menu().contains(entry))
            m_menuFocus = entry;
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible())
        return viewKey(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool Backstage::viewKey(QWidget* receiver, const QKeyEvent& key)
{
    // A key goes to the focused control first and then up to its parents: it is looked at once, at the first. Keys
    // of another window (a dialog a command opened) are that window's.
    QWidget* focus = QApplication::focusWidget();
    if (receiver != (focus ? focus : receiver->window()) || receiver->window() != window())
        return false;
    // The focus in the window but outside the view (nothing of it can be seen): back into the view.
    if (receiver != this && !isAncestorOf(receiver)) {
        if (key.key() == Qt::Key_Escape) {
            close();
            return true;
        }
        const QList<QWidget*> stops = tabStops();
        if (!stops.isEmpty())
            stops.first()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (key.key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // A text goes along its own links first, and then asks the view for its next stop (focusNextPrevChild).
        if (modifiers != Qt::NoModifier || qobject_cast<QTextBrowser*>(receiver))
            return false;
        moveTab(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (auto* entry = qobject_cast<QPushButton*>(receiver); entry && menu().contains(entry)) {
            if (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down)
                moveInMenu(entry, key.key() == Qt::Key_Down ? 1 : -1);
            return true;  // a menu goes up and down; sideways there is nowhere to go
        }
        return false;
    default:
        return false;
    }
}

QList<QPushButton*> Backstage::menu() const
{
    QList<QPushButton*> out;
    for (QPushButton* b : QList<QPushButton*>{m_back} + m_tabButtons + m_commands)
        if (b->isVisibleTo(this) && b->isEnabled())
            out.append(b);
    return out;
}

QList<QWidget*> Backstage::tabStops() const
{
    QList<QWidget*> stops;
    const QList<QPushButton*> entries = menu();
    if (m_menuFocus && entries.contains(m_menuFocus.data()))
        stops.append(m_menuFocus.data());
    else if (QPushButton* shown = m_tabButtons.value(m_current); shown && entries.contains(shown))
        stops.append(shown);
    else if (!entries.isEmpty())
        stops.append(entries.first());
    // The shown sheet's controls in the window's Tab order (the sheets not shown are not there); a sheet without
    // controls of its own (a text to read) is one itself. Its scrolling frame is no stop.
    const auto takesTab = [this](QWidget* w) {
        return w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
    };
    QWidget* sheet = m_stack->currentWidget();
    if (!sheet)
        return stops;
    QList<QWidget*> controls;
    for (QWidget* w = sheet->nextInFocusChain(); w && w != sheet; w = w->nextInFocusChain())
        if (sheet->isAncestorOf(w) && takesTab(w))
            controls.append(w);
    if (controls.isEmpty() && takesTab(sheet))
        controls.append(sheet);
    return stops + controls;
}

void Backstage::moveInMenu(QPushButton* from, int step)
{
    const QList<QPushButton*> entries = menu();
    const int n = int(entries.size());
    const int at = int(entries.indexOf(from));
    if (n == 0 || at < 0)
        return;
    QPushButton* to = entries[((at + step) % n + n) % n];
    if (const int sheet = int(m_tabButtons.indexOf(to)); sheet >= 0)
        setCurrentIndex(sheet);
    to->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void Backstage::moveTab(bool next)
{
    const QList<QWidget*> stops = tabStops();
    if (stops.isEmpty())
        return;
    QWidget* focus = QApplication::focusWidget();
    // On the menu, any of its entries stands for the menu's stop.
    int at = int(stops.indexOf(focus));
    if (at < 0 && menu().contains(qobject_cast<QPushButton*>(focus)))
        at = 0;
    // Where a control that is no stop of its own has the focus (a part of a field), its stop is the one holding it.
    for (int i = 0; at < 0 && i < stops.size(); ++i)
        if (stops[i]->isAncestorOf(focus))
            at = i;
    const int n = int(stops.size());
    const int to = at < 0 ? (next ? 0 : n - 1) : ((at + (next ? 1 : -1)) % n + n) % n;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool Backstage::focusNextPrevChild(bool next)
{
    // What a control inside asks of its parents (a button's Left and Right): round the view's own stops.
    if (!isVisible())
        return QWidget::focusNextPrevChild(next);
    moveTab(next);
    return true;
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
