#pragma once
// The main window's ribbon: a row of tabs (with the application button and the quick-access bar), a page of
// groups per tab with large and small buttons, and coloured context tabs that the active MDI child merges in.
// Buttons are bound to QActions, so a merged context tab drives the child's own actions.
//
// The keyboard reaches it as a menu bar: F10, or Alt pressed and let go alone, puts the focus on the current tab.
// Left and Right go along the tabs (the application button first), showing each tab's page and choosing none: the
// current tab (and what the window shows for it) stays until Down, Enter, Space or Tab chooses the tab and goes
// into its page, where the arrows and Tab move between its buttons and Enter or Space presses one; Escape (or F10,
// or Alt, again) goes back to where the focus was, the current tab's page shown again. Tab in the work area never
// stops in the ribbon.

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QAction;
class QStackedWidget;
class QKeyEvent;
class QToolButton;
class QHBoxLayout;
class QGridLayout;

namespace ui {

// The ribbon's accent until the window gives it its own; the backstage it opens starts with the same.
inline const QColor kRibbonAccent(0x68, 0x21, 0x7A);

struct RibbonItem {
    QAction* action = nullptr;
    bool large = true;
};

struct RibbonGroupSpec {
    QString caption;
    QList<RibbonItem> items;
};

struct RibbonTabSpec {
    QString caption;
    QList<RibbonGroupSpec> groups;
};

// What an MDI child offers the main ribbon while it is active.
class IRibbonProvider {
public:
    virtual ~IRibbonProvider() = default;
    virtual QString ribbonDocumentName() const = 0;
    virtual QList<RibbonTabSpec> ribbonTabs() const = 0;
};

class RibbonGroup : public QFrame {
    Q_OBJECT
public:
    explicit RibbonGroup(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    QToolButton* addLargeButton(QAction* action);
    QToolButton* addSmallButton(QAction* action);
    QList<QToolButton*> buttons() const { return m_buttons; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QHBoxLayout* m_row = nullptr;
    QGridLayout* m_smallColumn = nullptr;  // three small buttons stack in one column
    int m_smallCount = 0;
    QList<QToolButton*> m_buttons;
};

class RibbonPage : public QWidget {
    Q_OBJECT
public:
    explicit RibbonPage(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    RibbonGroup* addGroup(const QString& caption);
    QList<RibbonGroup*> groups() const { return m_groups; }
    RibbonGroup* group(const QString& caption) const;

private:
    QString m_caption;
    QHBoxLayout* m_layout = nullptr;
    QList<RibbonGroup*> m_groups;
};

class RibbonBar;

// The tabs a context added; deleting it takes them off the ribbon.
class RibbonContext : public QObject {
    Q_OBJECT
public:
    ~RibbonContext() override;
    QString caption() const { return m_caption; }
    QColor color() const { return m_color; }
    QList<RibbonPage*> pages() const { return m_pages; }

private:
    friend class RibbonBar;
    RibbonContext(RibbonBar* bar, const QString& caption, const QColor& color);
    QPointer<RibbonBar> m_bar;
    QString m_caption;
    QColor m_color;
    QList<RibbonPage*> m_pages;
};

// Geometry of the tab row, computed once per change and used for painting and hit tests.
struct RibbonTabRowLayout {
    QRect applicationButton;
    QList<QRect> tabs;          // in tab order
    QList<QRect> contextBands;     // one per context, above its tabs
    QList<QRect> contextCaptions;  // one per context, after its tabs: the document the context belongs to
};

class RibbonTabRow;

class RibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit RibbonBar(QWidget* parent = nullptr);
    ~RibbonBar() override;

    void setApplicationButtonText(const QString& text);
    QString applicationButtonText() const { return m_appText; }
    void setAccentColor(const QColor& color);
    QColor accentColor() const { return m_accent; }

    RibbonPage* addTab(const QString& caption);
    RibbonPage* addTab(const RibbonTabSpec& spec);
    void addQuickAccessAction(QAction* action);
    QList<QAction*> quickAccessActions() const { return m_quickAccess; }

    // Adds coloured context tabs after the normal tabs; the caller owns the returned object.
    RibbonContext* addContext(const QString& caption, const QColor& color, const QList<RibbonTabSpec>& tabs);
    // Selects the first tab of the context.
    void activateContext(RibbonContext* context);

    int count() const { return int(m_pages.size()); }
    RibbonPage* page(int index) const { return m_pages.value(index); }
    int indexOf(RibbonPage* page) const { return int(m_pages.indexOf(page)); }
    int currentIndex() const { return m_current; }
    RibbonPage* currentPage() const { return page(m_current); }
    void setCurrentIndex(int index);
    // The context a tab belongs to, or nullptr for a normal tab.
    RibbonContext* contextOf(int index) const;
    QStringList tabCaptions() const;

    const RibbonTabRowLayout& tabRowLayout() const;
    // Index of the tab under a point of the tab row, -1 for none, -2 for the application button.
    int tabAt(const QPoint& tabRowPos) const;
    QWidget* tabRow() const;
    static constexpr int kApplicationButton = -2;

    // The keyboard's way in (F10, Alt) and out (Escape): the focus on the current tab, and back where it was.
    void enterKeys();
    void leaveKeys();
    // True while the focus is in the ribbon.
    bool hasKeys() const;
    // The place of the tab row the keyboard is on: a tab's index or kApplicationButton.
    int keyTab() const { return m_keyTab; }

signals:
    void currentChanged(int index);
    void applicationButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class RibbonContext;
    friend class RibbonTabRow;
    void removeContextPages(RibbonContext* context);
    void relayoutTabs();
    // Keys of the window the ribbon is in, before the focused control sees them; true when the ribbon took one.
    bool windowKey(QWidget* receiver, QEvent* event);
    bool tabRowKey(const QKeyEvent& key);
    bool buttonKey(QToolButton* button, const QKeyEvent& key);
    void moveKeyTab(int step);
    // The current tab's page back in place of one the keys looked at, once the keys left the tab row.
    void showCurrentPage();
    void focusButton(QToolButton* button);
    void pressButton(QToolButton* button);
    // The buttons of the current page that can be pressed, in the order of the page.
    QList<QToolButton*> pageButtons() const;
    // The button above or below `from` in its column of small buttons, or null.
    QToolButton* buttonInColumn(QToolButton* from, int direction) const;
    // Something laid over the ribbon (the backstage view) hides it from the keyboard too.
    bool isCovered() const;

    QString m_appText;
    QColor m_accent;
    RibbonTabRow* m_tabRow = nullptr;
    QStackedWidget* m_stack = nullptr;
    QHBoxLayout* m_quickLayout = nullptr;
    QList<RibbonPage*> m_pages;
    QList<RibbonContext*> m_contexts;
    QList<QAction*> m_quickAccess;
    int m_current = -1;
    int m_keyTab = -1;
    QPointer<QWidget> m_focusBefore;  // where Escape returns to
    bool m_altAlone = false;           // Alt is down and no other key came since
};

}  // namespace ui
