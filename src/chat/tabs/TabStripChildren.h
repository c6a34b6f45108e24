#pragma once
// The small widgets the tab control places on its strip: the pair of scroll arrows, the window buttons (close,
// maximise/restore, minimise), the close button on the current tab and the tab menu button. Their click timing is
// their own (a held scroll arrow clicks after 400 ms, then every 100 ms, and once more at release), so they are
// plain widgets rather than tool buttons.

#include "chat/tabs/TabTypes.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kq {

class Tkqcustomtabcontrol;

class StripChild : public QWidget {
    Q_OBJECT
public:
    explicit StripChild(Tkqcustomtabcontrol* tabcontrol);
    QColor Framecolor() const { return Fframecolor; }
    void setFramecolor(const QColor& c);
    bool Pressed() const { return Fpressed; }
    bool Down() const { return Fdown; }
    bool Mouseover() const { return Fmouseover; }

protected:
    bool event(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    QColor symbolColor(bool enabled) const;
    // The press rule the buttons share: a press holds the button down, the pointer leaving it lets it up and
    // coming back pushes it again, and a release while down is a click (`clicked`). `hover` marks the button
    // hovered when the pointer moves in without a press.
    void startPress();
    void followPress(bool inside, bool hover = true);
    // True when the release is a click.
    bool endPress();
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    virtual void clicked(QMouseEvent*) {}

    Tkqcustomtabcontrol* Ftabcontrol;
    QColor Fframecolor = syscolor::btnShadow();
    bool Fpressed = false;
    bool Fdown = false;
    bool Fmouseover = false;
    bool FleftButtonOnly = false;   // other buttons do not press it
    bool FhoverOnMove = true;       // a move without a press marks it hovered (besides entering it)
};

enum class Tkqtabscrollerbtn { Sbnone, Sbdownleft, Sbupright };

class Tkqtabscroller : public StripChild {
    Q_OBJECT
public:
    explicit Tkqtabscroller(Tkqcustomtabcontrol* tabcontrol);
    Qt::Orientation Orientation() const { return Forientation; }
    void setOrientation(Qt::Orientation o);
    // The half under a point (the halves of the press rule).
    Tkqtabscrollerbtn Halfat(QPoint pos) const;
    QRect Halfrect(Tkqtabscrollerbtn half) const;
    Tkqtabscrollerbtn Pressedhalf() const { return Fpressedhalf; }
    QTimer* Repeattimer() const { return Frepeattimer; }

public slots:
    void Timertick();

signals:
    void Ondownleftclick();
    void Onuprightclick();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void click(Tkqtabscrollerbtn half);
    Qt::Orientation Forientation = Qt::Horizontal;
    Tkqtabscrollerbtn Fpressedhalf = Tkqtabscrollerbtn::Sbnone;
    Tkqtabscrollerbtn Fhoverhalf = Tkqtabscrollerbtn::Sbnone;
    QTimer* Frepeattimer = nullptr;
};

class Tkqtabcontrolclosebutton : public StripChild {
    Q_OBJECT
public:
    Tkqtabcontrolclosebutton(Tkqcustomtabcontrol* tabcontrol, WindowButtonType buttontype);
    WindowButtonType Buttontype() const { return Fbuttontype; }
    void setButtontype(WindowButtonType t);

signals:
    void Onclose();

protected:
    void paintEvent(QPaintEvent*) override;
    void clicked(QMouseEvent* e) override;

private:
    WindowButtonType Fbuttontype;
};

class Tkqactivetabclosebutton : public StripChild {
    Q_OBJECT
public:
    explicit Tkqactivetabclosebutton(Tkqcustomtabcontrol* tabcontrol);

signals:
    void Onclose();

protected:
    void paintEvent(QPaintEvent*) override;
    void clicked(QMouseEvent* e) override;
};

// One entry of the tab menu.
struct TabMenuEntry {
    QString Caption;
    bool Enabled = true;
    bool Checked = false;
    QString Hint;
    int Imageindex = -1;
    int Tag = -1;   // the tab index
};

// Visible tabs, sorted by caption when asked (duplicates kept, ties in tab order).
std::vector<TabMenuEntry> tabMenuEntries(const Tkqtabdatalist& tabs, bool sorted, int tabindex);

class Tkqtabmenubutton : public StripChild {
    Q_OBJECT
public:
    explicit Tkqtabmenubutton(Tkqcustomtabcontrol* tabcontrol);
    QMenu* Menu() const { return Fmenu; }
    // Fills the menu and returns where it pops up (screen coordinates, already right-aligned where asked).
    QPoint Preparemenu();
    void Displaymenu();

signals:
    void Ondisplaymenu();

protected:
    void paintEvent(QPaintEvent*) override;
    void clicked(QMouseEvent* e) override;

private:
    QMenu* Fmenu = nullptr;
};

}  // namespace kq
