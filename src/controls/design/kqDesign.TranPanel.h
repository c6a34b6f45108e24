#pragma once
// TGlass: the see-through overlay that lies over a designed control in design state. It is the control
// widened by 2 pixels on each side, paints only its two round resize handles, and lets the designer select
// (several at once through the overlay chain), drag, resize, snap to the designer panel's 24-pixel grid, open
// the property dialog and delete.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

namespace kq {

class TkqDesignControl;

class TGlass : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHandleSize = 6;
    static constexpr int kMinSize = 6;
    static constexpr int kGridStep = 24;

    enum MoveType { mtMove = 0, mtRight = 6, mtLeft = 8 };

    explicit TGlass(QWidget* parent = nullptr);
    ~TGlass() override;

    // The covered control; setting it places the overlay around it.
    QWidget* CTL() const { return m_ctl.data(); }
    void setCTL(QWidget* control);
    TkqDesignControl* designControl() const;

    int CtlType = 0;
    QString CtlGuid;
    bool IsFocus = false;
    bool CanMove = false;
    int movetype = mtMove;
    QPointer<TGlass> FirstPanel;
    QPointer<TGlass> NextPanel;
    // Called after the overlay painted itself.
    std::function<void(TGlass*)> OnPaint;

    void setSelected(bool on);

    // The control follows the overlay: at its left + 2, its top, its width - 4 and its height.
    void placeControl();
    // The overlay around its control: left - 2, same top and height, width + 4.
    void fitToControl();
    // Moves the overlay and its control together.
    void moveWithControl(int left, int top);
    // Sets the overlay's bounds and lets the control follow.
    void setBounds(int left, int top, int width, int height);

    // Grid snap of a top edge: (top div 24) * 24 + 2, truncating toward zero like the division it mirrors.
    static int snapTop(int top) { return (top / kGridStep) * kGridStep + 2; }

    // The overlays of a chain, from its first, in order.
    static QList<TGlass*> chain(TGlass* first);
    QRect leftHandle() const;
    QRect rightHandle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool inHandle(const QPoint& p, bool right) const;
    TGlass* chainHead();
    // What a drag carries: the selected overlays of the chain, and this one.
    QList<TGlass*> draggedGroup();

    QPointer<QWidget> m_ctl;
    QPoint FBeginMovePoint;
};

}  // namespace kq
