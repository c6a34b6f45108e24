#pragma once
// The list forms of the main window: business lists opened as tabbed MDI children, one of each kind, and the
// ribbon tabs of the active one merged into the main ribbon as a coloured context.

#include "forms/FormRegistry.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>

struct AppContext;
class QMdiArea;
class QMdiSubWindow;

namespace ui {
class RibbonBar;
class RibbonContext;
}  // namespace ui

class TListFormHost : public QObject {
    Q_OBJECT
public:
    // Places the list forms in `area` and merges their ribbons into `ribbon`; both outlive the host.
    TListFormHost(AppContext& context, const forms::FormRegistry& registry, QMdiArea* area, ui::RibbonBar* ribbon,
                  QObject* parent = nullptr);
    // Takes the merged tabs off the ribbon and lets go of the area's signals.
    ~TListFormHost() override;

    // Brings the open list forms of the id to the front (activating the ribbon context) or makes one. Null when
    // the id is not registered or its form is being made. `wasOpen` tells which of the two happened.
    QWidget* showListForm(const QString& id, bool* wasOpen = nullptr);
    // The open list form of an id (the one in front when there are several), or null.
    QWidget* findListForm(const QString& id) const;

    // The ribbon context of the active child; null while the active child has none.
    ui::RibbonContext* mergedContext() const { return m_merged.get(); }
    void activateMergedContext();
    // True while the host itself changes the ribbon's tabs (the user did not choose a tab).
    bool changingContext() const { return m_changingContext; }

protected:
    // Escape on a list form, and a list form hiding itself.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createListForm(const QString& id);
    void raiseListForms(const QString& id);
    void subWindowActivated(QMdiSubWindow* window);
    void mergeChildRibbon(QMdiSubWindow* window);
    void clearMergedRibbon();
    void closeHiddenForm(QWidget* form);

    AppContext& m_context;
    const forms::FormRegistry& m_forms;
    QMdiArea* m_area;
    ui::RibbonBar* m_ribbon;
    QSet<QString> m_making;  // list forms whose factory runs (they may load from the server)
    std::unique_ptr<ui::RibbonContext> m_merged;  // deleting it takes the tabs off
    QPointer<QMdiSubWindow> m_mergedFor;
    bool m_changingContext = false;
};
