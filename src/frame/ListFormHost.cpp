#include "frame/ListFormHost.h"

#include "forms/FirstShow.h"
#include "remote/BusinessCall.h"

#include "platform/widgets/Colors.h"
#include "platform/widgets/Ribbon.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Marks an MDI child with the id of the list form it is, so a second opening finds it whatever its class.
const char* const kListFormProperty = "orvaneListForm";
// The yellow of a merged child's context tabs ($00BBGGRR $FFFF).
constexpr std::uint32_t kContextColour = 0x0000FFFF;

}  // namespace

TListFormHost::TListFormHost(AppContext& context, const forms::FormRegistry& registry, QMdiArea* area,
                             ui::RibbonBar* ribbon, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_forms(registry)
    , m_area(area)
    , m_ribbon(ribbon)
{
    connect(m_area, &QMdiArea::subWindowActivated, this, &TListFormHost::subWindowActivated);
}

TListFormHost::~TListFormHost()
{
    // The children are destroyed after the host: their last signals must not reach it.
    m_area->disconnect(this);
    m_changingContext = true;
    m_merged.reset();
}

QWidget* TListFormHost::showListForm(const QString& id, bool* wasOpen)
{
    if (wasOpen)
        *wasOpen = false;
    if (!m_forms.listForms.has(id))
        return nullptr;
    if (findListForm(id)) {
        raiseListForms(id);
        activateMergedContext();
        if (wasOpen)
            *wasOpen = true;
        return findListForm(id);
    }
    return createListForm(id);
}

QWidget* TListFormHost::findListForm(const QString& id) const
{
    const QList<QMdiSubWindow*> windows = m_area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* form = (*it)->widget();
        // A closed form is only waiting to be freed.
        if (form && !form->isHidden() && form->property(kListFormProperty).toString() == id)
            return form;
    }
    return nullptr;
}

void TListFormHost::raiseListForms(const QString& id)
{
    // Bottom-most first, so the one the user had in front last ends in front.
    const QList<QMdiSubWindow*> windows = m_area->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* sub : windows) {
        QWidget* form = sub->widget();
        if (!form || form->isHidden() || form->property(kListFormProperty).toString() != id)
            continue;
        if (sub->isMinimized())
            sub->showNormal();
        m_area->setActiveSubWindow(sub);
        sub->raise();
    }
}

QWidget* TListFormHost::createListForm(const QString& id)
{
    const forms::ListFormDefinition* def = m_forms.listForms.find(id);
    if (!def)
        return nullptr;
    // A list form may load from the server while it is made, and the window stays live meanwhile: a second click
    // on its entry then must not make a second one.
    if (m_making.contains(id))
        return nullptr;
    m_making.insert(id);
    // A list whose own load the server refused for a right the user does not hold (the refusal was shown) does not
    // stay open, as when the right check of its entry refuses it: neither one refused while it is made or first
    // shown, nor one refused by the first load it runs once it is up.
    const remote::RightRefusals refusals;
    // A copy: the form may run a modal loop while it is made, in which the table is read again.
    const std::function<QWidget*(AppContext&)> make = def->make;
    QWidget* form = make(m_context);
    m_making.remove(id);
    if (!form)
        return nullptr;
    if (refusals.refused(form)) {
        delete form;
        return nullptr;
    }
    form->setProperty(kListFormProperty, id);
    QMdiSubWindow* sub = m_area->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(form->windowTitle());
    sub->setWindowIcon(form->windowIcon());
    // In the tabbed work area the sub-window is no frame one can see: never a Tab stop itself, where its form has
    // none (the home page in a window it fits) the round goes from the work area's tabs back to them.
    sub->setFocusPolicy(Qt::ClickFocus);
    // A form that frees itself takes its tab along.
    connect(form, &QObject::destroyed, sub, &QObject::deleteLater);
    form->installEventFilter(this);
    if (auto* firstLoad = form->findChild<forms::FirstShow*>(QString(), Qt::FindDirectChildrenOnly))
        connect(firstLoad, &forms::FirstShow::refusedForRight, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    const QPointer<QWidget> shown(form);
    form->show();
    sub->showMaximized();
    if (!shown || refusals.refused(form)) {
        if (shown)
            sub->close();
        return nullptr;
    }
    m_area->setActiveSubWindow(sub);
    return form;
}

bool TListFormHost::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // A list form is a dialog, and a dialog takes Escape as its cancel: the form would hide inside its tab.
        // Escape closes nothing in the work area; what a form's own field does with it has happened by now.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        break;
    case QEvent::HideToParent: {
        // A form that hides itself (its dialog ending) leaves a tab without a page, and the area then shows the
        // other lists as loose windows behind it: it is closed as its tab's close box would.
        auto* form = qobject_cast<QWidget*>(watched);
        QMetaObject::invokeMethod(this, [this, form = QPointer<QWidget>(form)] { closeHiddenForm(form); },
                                  Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TListFormHost::closeHiddenForm(QWidget* form)
{
    if (!form || !form->isHidden())
        return;
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    // A minimised child hides its form itself.
    if (!sub || sub->isMinimized())
        return;
    sub->close();
}

void TListFormHost::subWindowActivated(QMdiSubWindow* window)
{
    // Every tab's page fills the area: a child that lost its maximised state would show as a loose window.
    if (window && m_area->viewMode() == QMdiArea::TabbedView && !window->isMaximized())
        window->showMaximized();

    if (!window) {
        // The main window itself lost the focus (a dialog opened): the child is still the current one.
        if (m_mergedFor && m_area->currentSubWindow() == m_mergedFor)
            return;
        clearMergedRibbon();
        return;
    }
    if (window == m_mergedFor && m_merged)
        return;
    clearMergedRibbon();
    mergeChildRibbon(window);
}

void TListFormHost::mergeChildRibbon(QMdiSubWindow* window)
{
    QWidget* child = window->widget();
    auto* provider = dynamic_cast<ui::IRibbonProvider*>(child);
    const QList<ui::RibbonTabSpec> tabs = provider ? provider->ribbonTabs() : QList<ui::RibbonTabSpec>();
    if (tabs.isEmpty())
        return;
    m_changingContext = true;
    m_merged.reset(m_ribbon->addContext(provider->ribbonDocumentName(), ui::bgrColor(kContextColour), tabs));
    m_mergedFor = window;
    // The child's own ribbon, if it shows one, gives way to the merged tabs.
    for (ui::RibbonBar* own : child->findChildren<ui::RibbonBar*>())
        own->hide();
    m_ribbon->activateContext(m_merged.get());
    m_changingContext = false;
}

void TListFormHost::clearMergedRibbon()
{
    m_changingContext = true;
    m_merged.reset();
    m_mergedFor.clear();
    m_changingContext = false;
}

void TListFormHost::activateMergedContext()
{
    if (!m_merged)
        return;
    m_changingContext = true;
    m_ribbon->activateContext(m_merged.get());
    m_changingContext = false;
}
