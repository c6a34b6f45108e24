#pragma once
// The panels the panel grid rests on: TkqBasePanel paints gradient, border lines, a hot bottom line, a
// two-pixel bottom line and head/footer strips, and can look pressed; TkqCustomPanel adds the record
// identity of a band and a hover effect; TBasePanel is a plain borderless panel.
//
// Hover and press are kept as state flags and the effective colours are derived from them, so events that
// arrive out of order (a leave between press and release, a child passing its hover on twice) never leave
// the colours swapped for good.

#include "controls/panelgrid/kqPanelGrid.Layout.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace kq {

// The look of a panel as plain data: templates carry one and clones copy it.
struct PanelStyle {
    QColor Color = QColor(0xF0, 0xF0, 0xF0);
    QColor FontColor = QColor(0, 0, 0);
    Qt::Alignment Alignment = Qt::AlignHCenter;
    bool Gradient = false;
    QColor GradientStartColor = QColor(0, 0, 0);
    QColor GradientEndColor = QColor(0, 0, 0);
    TGradientPosition GradientPosition = gpLeftToRight;
    bool ClickColorChange = false;
    QColor GradientOnClickColor = QColor(0, 0, 0);
    QColor BorderColor = QColor(0, 0, 0);
    TBorderLine BorderLine = 0;
    int BorderLineWidthkq = 0;
    bool BottomLime = false;
    QColor BottomLimeColor = QColor(0, 0, 0);
    bool BottomLimeBig = false;
    QColor BottomLimeBigColor = QColor(0, 0, 0);
    bool isCurrently = false;
    QColor isCurrentlyColor = QColor(0, 0, 0);
    bool HeadLine1 = false, HeadLine2 = false;
    int HeadLineHeight1 = 0, HeadLineHeight2 = 0;
    QColor HeadLineColor1 = QColor(0, 0, 0), HeadLineColor2 = QColor(0, 0, 0);
    bool FooterLine1 = false, FooterLine2 = false;
    int FooterLineHeight1 = 0, FooterLineHeight2 = 0;
    QColor FooterLineColor1 = QColor(0, 0, 0), FooterLineColor2 = QColor(0, 0, 0);
};

class TkqBasePanel : public QWidget {
    Q_OBJECT
public:
    explicit TkqBasePanel(QWidget* parent = nullptr);

    // The stored look. Changing it repaints nothing until the panel paints next (call update()).
    PanelStyle& style() { return m_style; }
    const PanelStyle& style() const { return m_style; }
    void setStyle(const PanelStyle& style) { m_style = style; }

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // Colours as seen from outside: swapped while hovered (start/end) and pressed (start/on-click).
    QColor GradientStartColor() const;
    QColor GradientEndColor() const;
    QColor GradientOnClickColor() const;
    int BorderLineWidthkq() const { return m_style.BorderLineWidthkq; }
    QColor DEFAULTCOLOR() const { return m_defaultColor; }
    void setDEFAULTCOLOR(const QColor& c) { m_defaultColor = c; }

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    bool isHot() const { return m_hovered && m_style.BottomLime; }

    // The filter's restore strip at the panel's bottom; the footer strips are drawn above it.
    TkqBasePanel* restoreStrip() const { return m_restoreStrip; }
    void setRestoreStrip(TkqBasePanel* strip) { m_restoreStrip = strip; }
    int restoreStripHeight() const;

    // What the panel draws for its current size and state (used by paintEvent, and by tests).
    PanelPlan paintPlan() const;

    // Run the panel's own mouse handling as if the event had happened on it (child controls pass theirs on).
    void DoMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void doMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A completed left click (press and release on the panel).
    virtual void Click();
    // The panel's own reaction to a press or release, before the signals go out (a band hands it to its
    // template's events: a connection per band cost more than the band's other set-up).
    virtual void mouseWentDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {}
    virtual void mouseWentUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint) {}
    // Colour the background is filled with (bands apply the current-item colour here).
    virtual QColor backgroundColor() const { return m_style.Color; }
    // What paintEvent paints, with the painter of a subclass that paints more over it (one painter per paint).
    void paintPanel(QPainter& p);
    // Hover, press and caption as a new panel has them (a band taken again for another record).
    void clearPanelState();

    bool m_hovered = false;

private:
    void paintCaption(QPainter& p);

    PanelStyle m_style;
    QString m_caption;
    QColor m_defaultColor;
    bool m_pressed = false;
    bool m_clickArmed = false;
    QRect m_keptBounds;
    QPointer<TkqBasePanel> m_restoreStrip;
};

class TkqCustomPanel : public TkqBasePanel {
    Q_OBJECT
public:
    explicit TkqCustomPanel(QWidget* parent = nullptr);

    QString DataRecordGuid;
    QString GuidField;
    bool UsesGuid = false;
    QString HookString;

    // The hover effect; idempotent, repaints nothing by itself.
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    // Click handling of the panel as if the user had clicked (labels pass theirs on).
    virtual void DoClick() { Click(); }
    virtual void DoDBLClick() {}

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// A plain borderless panel.
class TBasePanel : public QWidget {
    Q_OBJECT
public:
    explicit TBasePanel(QWidget* parent = nullptr);
    void setColor(const QColor& colour);
};

}  // namespace kq
