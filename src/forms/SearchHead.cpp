/*
 * Routes mouse and key events on widgets the form registers to callbacks the form supplies, and
 * keeps the search from running twice at once. Each registering call stores the widget in a
 * guarded pointer and installs this object as its event filter, so eventFilter decides by
 * comparing the watched object with those pointers. An empty callback is skipped. run sets a busy
 * flag and disables the listed buttons around the form's search, and restores both only when the
 * head outlived it.
 */
#include "forms/SearchHead.h"

#include "forms/CardListFrame.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/OpenContract.h"
#include "forms/contracts/Vehicles.h"
#include "remote/AppContext.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace paging {

namespace {

// Return or keypad Enter without Ctrl, Alt or Meta (the forms' rule for Enter; this folder is below theirs).
bool isEnter(const QKeyEvent* key)
{
    // Shift still counts: Shift+Return is Enter here, Ctrl+Return is not.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

void pickOwner(AppContext& context, QWidget* form, QLineEdit* field, QString& ownerId)
{
    const forms::FormRegistry& registry = context.forms();
    if (!registry.contracts.has<contracts::VehiclePicker>())
        return;
    const auto picked = forms::openContract<contracts::VehiclePicker>(form, context);
    if (!picked)
        return;
    // The id is set before the text, so whatever reacts to the text change already finds the new
    // id.
    ownerId = picked->KQOwnID;
    field->setText(picked->Name);
}

SearchHead::SearchHead(QObject* parent, Actions actions) : QObject(parent), m_actions(std::move(actions)) {}

void SearchHead::setMore(QLabel* link, QWidget* further)
{
    m_link = link;
    m_further = further;
    link->installEventFilter(this);
}

bool SearchHead::moreShown() const
{
    return m_further && !m_further->isHidden();
}

void SearchHead::toggleMore()
{
    const bool show = !moreShown();
    // Needs setMore first, since m_further is used here without a check.
    m_further->setVisible(show);
    setMoreLinkShown(static_cast<QLabel*>(m_link.data()), show);
    if (m_actions.relayout)
        m_actions.relayout();
}

void SearchHead::pickOnRight(QWidget* field)
{
    m_picker = field;
    field->installEventFilter(this);
}

void SearchHead::searchOnEnter(QWidget* field)
{
    m_searcher = field;
    field->installEventFilter(this);
}

void SearchHead::enterToFurther(QWidget* selector, QWidget* furtherField)
{
    m_selector = selector;
    m_furtherField = furtherField;
    selector->installEventFilter(this);
}

void SearchHead::setSearchButtons(const QList<QPushButton*>& buttons)
{
    // Replaces any earlier list; guarded pointers let run skip buttons deleted meanwhile.
    m_searchButtons.clear();
    for (QPushButton* b : buttons)
        m_searchButtons << b;
}

bool SearchHead::run(const std::function<void()>& search)
{
    // A second call while a search is still inside `search` returns false and runs nothing.
    if (m_searching)
        return false;
    m_searching = true;
    for (const QPointer<QPushButton>& b : std::as_const(m_searchButtons))
        if (b)
            b->setEnabled(false);
    // A child of the form: gone when the form is.
    if (!forms::survives(this, search))
        return false;
    m_searching = false;
    for (const QPointer<QPushButton>& b : std::as_const(m_searchButtons))
        if (b)
            b->setEnabled(true);
    return true;
}

bool SearchHead::eventFilter(QObject* watched, QEvent* event)
{
    // The link click is checked before the key handling; the release is consumed so the label does
    // nothing more with it.
    if (m_link && watched == m_link && event->type() == QEvent::MouseButtonRelease) {
        toggleMore();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (m_picker && watched == m_picker && key->key() == Qt::Key_Right) {
        if (m_actions.pickOwner)
            m_actions.pickOwner();
        // Right is consumed even without a picker action, so the field never receives that key.
        return true;
    }
    if (!isEnter(key))
        return QObject::eventFilter(watched, event);
    // The selector is checked before the plain searcher, so a widget registered as both follows
    // the further-conditions rule.
    if (m_selector && watched == m_selector) {
        if (moreShown() && m_furtherField)
            m_furtherField->setFocus();
        else if (m_actions.search)
            m_actions.search();
        return true;
    }
    if (m_searcher && watched == m_searcher) {
        if (m_actions.search)
            m_actions.search();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace paging
