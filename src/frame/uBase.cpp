#include "frame/uBase.h"

#include "platform/widgets/Colors.h"
#include "platform/widgets/Teardown.h"
#include "platform/widgets/UiServices.h"
#include "platform/widgets/WindowPlacement.h"
#include "remote/AppContext.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace {

QString sessionDefImeName(const AppContext& context)
{
    return context.remote().DefImeName();
}

}  // namespace

// --- EnterAsTab ------------------------------------------------------------------------------------------------

void EnterAsTab::bind(QWidget* field)
{
    if (!field)
        return;
    field->removeEventFilter(this);
    field->installEventFilter(this);
    m_targets.remove(field);
}

void EnterAsTab::bindTo(QWidget* field, QWidget* target)
{
    if (!field)
        return;
    field->removeEventFilter(this);
    field->installEventFilter(this);
    m_targets.insert(field, target);
    connect(field, &QObject::destroyed, this, [this, field] { m_targets.remove(field); });
}

bool EnterAsTab::isEnterKey(const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

void EnterAsTab::focusNext(QWidget* from)
{
    if (!from)
        return;
    // Walk the tab chain from the field itself (not from whatever has the focus), skipping what cannot take it.
    QWidget* w = from->nextInFocusChain();
    QWidget* window = from->window();
    while (w && w != from) {
        if (w->window() == window && w->isVisibleTo(window) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
        w = w->nextInFocusChain();
    }
}

bool EnterAsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent*>(event))) {
        auto* field = qobject_cast<QWidget*>(watched);
        const auto it = m_targets.constFind(watched);
        if (it != m_targets.constEnd()) {
            if (QWidget* target = it->data())
                target->setFocus(Qt::TabFocusReason);
        } else {
            focusNext(field);
        }
        return true;  // swallowed: the Enter is never inserted nor reaches a default button
    }
    return QObject::eventFilter(watched, event);
}

// --- helpers ---------------------------------------------------------------------------------------------------

void disableInputMethod(QWidget* field)
{
    if (!field)
        return;
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    Qt::InputMethodHints hints = field->inputMethodHints() | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    if (auto* line = qobject_cast<QLineEdit*>(field); line && line->echoMode() != QLineEdit::Normal)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData;
    field->setInputMethodHints(hints);
}

QFont formFont(int pixelSize)
{
    QFont font(QApplication::font());
    static const QStringList families = [] {
        // Looked up among the installed families by name: asking the font database for each one would have the
        // font system resolve every name as an alias first, a full pass over its rules per name at every start.
        const QStringList installed = QFontDatabase::families();
        QStringList found;
        for (const char* name : {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei", "Source Han Sans SC"}) {
            const QString family = QString::fromLatin1(name);
            if (installed.contains(family, Qt::CaseInsensitive))
                found << family;
        }
        return found;
    }();
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

// --- TFrmBase --------------------------------------------------------------------------------------------------

TFrmBase::TFrmBase(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("FrmBase"));
    setWindowTitle(QStringLiteral("基础窗体"));
    setFont(formFont(12));
    ui::fillBackground(this, Qt::white);
    m_enterAsTab = new EnterAsTab(this);
    setFormStyle(FormStyle::MdiChild);
}

ui::UiServices& TFrmBase::services() const
{
    return m_context.services();
}

TFrmBase::~TFrmBase()
{
    // QDialog's destructor hides the form after this, and the focused field's last signals would reach slots of a
    // descendant that is gone already.
    ui::disconnectChildrenFrom(this);
}

void TFrmBase::setFormStyle(FormStyle style)
{
    m_style = style;
    // Only a child that nobody else owns may free itself; a caller-owned dialog deleted on close would be freed
    // twice (once here, once by its caller right after the modal loop).
    setAttribute(Qt::WA_DeleteOnClose, style == FormStyle::MdiChild);
    if (style == FormStyle::Dialog)
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
}

void TFrmBase::openAsDialog(const QString& objectName, const QString& title, TitleBar titleBar, QSize fixedSize)
{
    setFormStyle(FormStyle::Dialog);
    setObjectName(objectName);
    setWindowTitle(title);
    switch (titleBar) {
    case TitleBar::Standard:
        break;
    case TitleBar::TitleOnly:
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        break;
    case TitleBar::FixedTitleOnly:
        ui::setTitleBarButtons(this, ui::TitleBarButtons::None);
        break;
    case TitleBar::FixedWithClose:
        ui::setTitleBarButtons(this, ui::TitleBarButtons::Close);
        break;
    }
    if (!fixedSize.isEmpty())
        setFixedSize(fixedSize);
}

void TFrmBase::FormCreate()
{
    m_defImeName = sessionDefImeName(m_context);
    const auto widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        auto* line = qobject_cast<QLineEdit*>(w);
        const bool edit = line || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        if (!edit)
            continue;
        if (line && line->echoMode() != QLineEdit::Normal) {
            disableInputMethod(line);
            continue;
        }
        if (!m_defImeName.isEmpty())
            w->setProperty("imeName", m_defImeName);
    }
    if (m_style == FormStyle::Dialog && !parentWidget()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            adjustSize();
            move(screen->availableGeometry().center() - rect().center());
        }
    }
}

QObject* TFrmBase::GetComponent(const QString& componentName) const
{
    if (componentName.isEmpty())
        return nullptr;
    const auto children = findChildren<QObject*>();
    for (QObject* child : children)
        if (child->objectName().compare(componentName, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

void TFrmBase::bindEnterAsTab(QWidget* field)
{
    m_enterAsTab->bind(field);
}

void TFrmBase::keyPressEvent(QKeyEvent* event)
{
    // Enter on the form itself (no field has the focus) moves on instead of accepting the dialog.
    if (EnterAsTab::isEnterKey(event) && (!focusWidget() || focusWidget() == this)) {
        focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmBase::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    if (!event->isAccepted() || !isMdiChild())
        return;
    // The tab that holds the child goes with it, so the main window shows no empty tab.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setAttribute(Qt::WA_DeleteOnClose);
        QMetaObject::invokeMethod(sub, &QWidget::close, Qt::QueuedConnection);
    }
}
