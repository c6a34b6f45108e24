#pragma once
// The backstage view the ribbon's application button opens: a full-window page with a coloured list of tab
// sheets (and commands such as "退出系统") on the left and the chosen sheet on the right.
//
// By keyboard it is a window of its own while open: it opens with the focus on the current sheet's entry of the
// menu; Up and Down go along the menu (round and round), a sheet's entry showing its sheet as the focus reaches it;
// the menu is one Tab stop, and Tab and Shift+Tab go round it and the shown sheet's controls, never out of the view;
// Escape leaves it from anywhere in it, the focus going back where it was before it opened.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QLabel;

namespace ui {

class Backstage : public QWidget {
    Q_OBJECT
public:
    // The view covers `host` while open and follows its size.
    explicit Backstage(QWidget* host);

    void setAccentColor(const QColor& color);
    // Adds a tab sheet; returns its index.
    int addPage(const QString& caption, QWidget* content);
    // Adds a command button after the tab sheets.
    QPushButton* addCommand(const QString& caption);

    int count() const { return int(m_tabButtons.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QWidget* page(int index) const;
    QPushButton* tabButton(int index) const { return m_tabButtons.value(index); }
    QStringList captions() const;

    void open();
    void close();
    bool isOpen() const { return isVisible(); }

signals:
    void opened();
    void closed();
    void currentChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void restyle();
    // The keys of the window while the view is open, before the focused control sees them; true when taken.
    bool viewKey(QWidget* receiver, const QKeyEvent& key);
    // The menu's entries that can take the focus, top to bottom: the way back, the sheets, the commands.
    QList<QPushButton*> menu() const;
    // The Tab stops: the menu's entry (the one last focused, else the shown sheet's), then the shown sheet's controls.
    QList<QWidget*> tabStops() const;
    void moveInMenu(QPushButton* from, int step);
    void moveTab(bool next);

    QWidget* m_host;
    QColor m_accent;
    QWidget* m_side = nullptr;
    QVBoxLayout* m_sideLayout = nullptr;
    int m_commandInsert = 0;
    QPushButton* m_back = nullptr;
    QLabel* m_title = nullptr;
    QStackedWidget* m_stack = nullptr;
    QList<QPushButton*> m_tabButtons;
    QList<QPushButton*> m_commands;
    int m_current = -1;
    QPointer<QWidget> m_focusBefore;  // where the focus goes back to when the view closes
    QPointer<QPushButton> m_menuFocus; // the menu's entry the keyboard was on last
};

}  // namespace ui
