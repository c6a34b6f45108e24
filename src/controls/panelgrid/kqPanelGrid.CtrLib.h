#pragma once
// The controls a band carries and the grid copies for every record: data labels, images, separator lines,
// speed buttons and the band's check box.

#include "controls/panelgrid/kqPanelGrid.Events.h"
#include "controls/panelgrid/kqPanelGrid.Layout.h"
#include "platform/core/Money.h"

#include <QCheckBox>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

#include <optional>

class QContextMenuEvent;
class QMouseEvent;
class QPainter;
class QStyleOption;

namespace kq {

class AnimationClock;
class TkqBand;

enum TsumType { kqSum = 0, kqCount = 1, kqSubsCount = 2, kqSubsSum = 3 };
enum TkqCtlAlign { kqAlNone, kqAlTop, kqAlLeft };

// The tag texts forms hang on copied controls.
struct ControlTags {
    QString ConstUserData1, ConstUserData2;
    QString UserData1, UserData2, UserData3, UserData4, UserData5;
    QString HookString;
};

// What a band paints for itself instead of carrying a widget: a text cell or a picture. Its band hands it the mouse
// events that land on it (clicks, double clicks, the context menu, hover), and shows its tooltip and its cursor.
// A page of cards carries thousands of these; as widgets each paid for its own palette, show events and
// accessibility updates, which made building and showing a page several times slower than a table.
class TkqBandItem : public QObject {
    Q_OBJECT
public:
    explicit TkqBandItem(TkqBand* band = nullptr);

    ControlTags tags;
    ControlEvents events;

    // Its place in the band, in the band's coordinates.
    QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect& r);
    void setGeometry(int x, int y, int w, int h) { setGeometry(QRect(x, y, w, h)); }
    void move(int x, int y) { setGeometry(QRect(QPoint(x, y), m_geometry.size())); }
    void move(const QPoint& p) { move(p.x(), p.y()); }
    void resize(int w, int h) { setGeometry(QRect(m_geometry.topLeft(), QSize(w, h))); }
    void resize(const QSize& s) { resize(s.width(), s.height()); }
    int x() const { return m_geometry.x(); }
    int y() const { return m_geometry.y(); }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }
    QPoint pos() const { return m_geometry.topLeft(); }
    QSize size() const { return m_geometry.size(); }
    QRect rect() const { return QRect(QPoint(0, 0), m_geometry.size()); }

    // Shown or hidden within its band; isVisible also needs the band shown.
    void setVisible(bool visible);
    void setHidden(bool hidden) { setVisible(!hidden); }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    bool isHidden() const { return m_hidden; }
    bool isVisible() const;
    bool isVisibleTo(const QWidget* ancestor) const;
    // A disabled item takes no mouse events (a form disables one while the call it started runs).
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);

    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& tip) { m_toolTip = tip; }
    int toolTipDuration() const { return m_toolTipDuration; }
    void setToolTipDuration(int msec) { m_toolTipDuration = msec; }
    QCursor cursor() const { return m_cursor.value_or(QCursor()); }
    Qt::CursorShape cursorShape() const { return m_cursor ? m_cursor->shape() : Qt::ArrowCursor; }
    void setCursor(const QCursor& cursor) { m_cursor = cursor; }

    TkqBand* band() const;
    QWidget* parentWidget() const;
    // Repaints the item's place in its band.
    void update();
    bool isHovered() const { return m_hover; }

    // Called by the band, with positions in the item's own coordinates.
    virtual void paint(QPainter& p) = 0;
    virtual void hoverEnter();
    virtual void hoverLeave();
    virtual void pressed(QMouseEvent* event, const QPoint& pos);
    virtual void released(QMouseEvent* event, const QPoint& pos);
    virtual void doubleClicked();
    // Whether a click or a double click on the item does anything: the keys can choose it.
    virtual bool acts() const { return events.OnClick || events.OnDblClick; }
    // What Enter on the item, chosen by the keys, does: what its click does, or its double click where that is
    // all it has.
    virtual void keyClicked();
    void contextMenu(QContextMenuEvent* event, const QPoint& pos);
    // Back to what a new item of its kind is, before its band is filled from its template again for another record.
    virtual void clearForReuse();

protected:
    // A click that went down and up on the item; false when the item went away in the handlers.
    bool releasedAsClick(QMouseEvent* event, const QPoint& pos);

    bool m_hover = false;
    bool m_clickArmed = false;

private:
    TkqBand* m_band;  // made on a band or on nothing, never moved; the band frees it
    QRect m_geometry;
    QString m_toolTip;
    int m_toolTipDuration = -1;
    // Most items keep the arrow: a page of cards makes thousands of items, and each would make a cursor of its own.
    std::optional<QCursor> m_cursor;
    bool m_hidden = false;
    bool m_enabled = true;
};

// The band an event's sender sits on: a label, picture or button of the band, or a widget on it; nullptr otherwise.
TkqBand* bandOf(QObject* sender);

// A band item that shows a text. Its font is the one it was given, completed from its band's font (the band's font
// when it has none of its own).
template <class Item>
class TkqBandCaptioned : public Item {
public:
    using Item::Item;
    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const;
    void setFont(const QFont& font);

protected:
    QString m_text;
    std::optional<QFont> m_font;
};

// A text cell of a band: a caption, a field value or a summary.
class TkqDBLable : public TkqBandCaptioned<TkqBandItem> {
    Q_OBJECT
public:
    explicit TkqDBLable(TkqBand* band = nullptr);

    QString kqFieldName;
    QString FieldCaption;
    QString FieldValue;
    int RecNo = 0;
    bool ParentHot = false;
    bool MouseHot = false;
    bool DoParentClick = false;
    bool DoParentDBLClick = false;
    bool sumUsed = false;
    TsumType sumType = kqSum;
    QString sumSubField;
    TkqCtlAlign CtlAlign = kqAlNone;
    TBorderLine BorderLine = 0;
    int BorderLineWidthkq = 0;
    QColor BorderColor = QColor(0, 0, 0);
    // A summary keeps its running value exactly; FieldValue is only its "0.00" text.
    Money sumValue;

    // The caption is FieldCaption + FieldValue. Record values are shown as typed: never read as markup.
    void refreshCaption() { setText(FieldCaption + FieldValue); }
    QString Caption() const { return m_text; }
    Qt::TextFormat textFormat() const { return Qt::PlainText; }

    // Font colour and the hover colour; MouseHotColor reads the normal colour while the label is hovered.
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& c);
    QColor MouseHotColor() const { return m_hover ? m_fontColor : m_mouseHotColor; }
    void setMouseHotColor(const QColor& c) { m_mouseHotColor = c; }
    // The colour the text is painted in now (the hover colour while a MouseHot label is hovered).
    QColor textColour() const { return m_hover && MouseHot ? m_mouseHotColor : m_fontColor; }

    // Background: transparent (or the parent's colour) unless a colour of its own is set.
    void setBackground(bool transparent, const QColor& colour);
    bool isTransparentBackground() const { return m_transparent; }
    QColor backgroundColour() const { return m_background; }

    // Fits the size to the text, as a label's own size hint would.
    void adjustSize();

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a);

    void paint(QPainter& p) override;
    void hoverEnter() override;
    void hoverLeave() override;
    void released(QMouseEvent* event, const QPoint& pos) override;
    void doubleClicked() override;
    void keyClicked() override;
    void clearForReuse() override;

private:
    // The click of the user, once it is known to be one.
    void clickedByUser();
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor m_fontColor = QColor(0, 0, 0);
    QColor m_mouseHotColor = QColor(0, 0, 0);
    QColor m_background;
    bool m_transparent = true;
    bool m_wordWrap = false;
};

// A band item the user presses and releases: it looks pressed while the left button is down on it, hovered while
// under the pointer, and a release over it counts as the user's click.
class TkqBandPressable : public TkqBandItem {
public:
    using TkqBandItem::TkqBandItem;
    bool isDown() const { return m_down; }

    void hoverEnter() override;
    void hoverLeave() override;
    void pressed(QMouseEvent* event, const QPoint& pos) override;
    void released(QMouseEvent* event, const QPoint& pos) override;
    void clearForReuse() override;

protected:
    // The user's click, after the item was drawn released again.
    virtual void userClicked() = 0;
    // What the style is given to draw the item in a widget's look on its band: the band's palette, the item's
    // place, and the pointer over it, pressed or disabled as the item is (never the band's own hover and focus).
    // False when there is nothing to draw: the item is hidden, has no size or no band.
    bool initStyleOption(QStyleOption& opt) const;
    bool m_down = false;
};

// A command button of a band, painted by the band in the style's tool-button look (flat ones show their panel only
// while hovered or pressed). A page carries hundreds of them and most are never pressed; as widgets each paid for
// its creation, polish, show and deletion on every page.
class TkqBandButton : public TkqBandCaptioned<TkqBandPressable> {
    Q_OBJECT
public:
    explicit TkqBandButton(TkqBand* band = nullptr);

    // The caption's colour (the style's button text colour until one is set).
    QColor textColor() const;
    void setTextColor(const QColor& c);
    bool Flat() const { return m_flat; }
    void setFlat(bool flat);
    void setGlyph(const QPixmap& glyph);
    QIcon icon() const { return m_icon; }
    // What a click of the user does: OnClick, unless the button is disabled.
    void click();

    void keyClicked() override { click(); }
    void paint(QPainter& p) override;
    void clearForReuse() override;

protected:
    void userClicked() override;

private:
    QColor m_textColor;
    QIcon m_icon;
    QSize m_iconSize;
    bool m_flat = true;
};

class TKqSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TKqSpeedButton(QWidget* parent = nullptr);

    QPointer<TKqSpeedButton> NextButton;
    ControlTags tags;
    ControlEvents events;
    bool Flat() const { return autoRaise(); }
    void setFlat(bool flat) { setAutoRaise(flat); }
    void setGlyph(const QPixmap& glyph);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The check box of a band, painted by the band in the style's check-box look. OnKqClick fires only for the user's
// toggles (and click()), after the state changed; states set from code fire nothing. With AllowGrayed a click
// cycles unchecked -> grayed -> checked -> unchecked.
class TkqBandCheckBox : public TkqBandPressable {
    Q_OBJECT
public:
    explicit TkqBandCheckBox(TkqBand* band = nullptr);
    bool AllowGrayed() const { return m_tristate; }
    void setAllowGrayed(bool on) { m_tristate = on; }
    bool Checked() const { return m_state == Qt::Checked; }
    void setChecked(bool on) { setState(on ? Qt::Checked : Qt::Unchecked); }
    Qt::CheckState State() const { return m_state; }
    void setState(Qt::CheckState s);
    // What a click of the user does: the next state, then OnKqClick (nothing while disabled).
    void click();

    void paint(QPainter& p) override;

signals:
    void OnKqClick();

protected:
    void userClicked() override { click(); }

private:
    Qt::CheckState m_state = Qt::Unchecked;
    bool m_tristate = false;
};

// A picture of a band, centred in its place: a picture of its own, one of its band's image list, or the link-marker
// animation.
class TkqImage : public TkqBandItem {
    Q_OBJECT
public:
    explicit TkqImage(TkqBand* band = nullptr);
    ~TkqImage() override;

    bool DoParentMouseDown = false;
    bool DoParentMouseUp = false;
    TkqCtlAlign CtlAlign = kqAlNone;

    int ImageIndex() const { return m_imageIndex; }
    // Stores the index; in a band with an image list the picture is taken from the list.
    void setImageIndex(int index);
    // Draws image `index` of the band's list with the top-left pixel's colour made transparent.
    void ReloadImage(int index);

    bool UserGif() const { return m_userGif; }
    // True shows the 26x26 link-marker animation, on the clock all such pictures share; false only clears the
    // flag.
    void setUserGif(bool on);
    // The clock whose frames the picture shows, or nullptr.
    AnimationClock* animation() const { return m_animation; }
    // Whether the picture can be seen now: shown, its band shown and not scrolled out of its list, its window
    // not minimised.
    bool inSight() const;

    void setPicture(const QPixmap& picture) { setPixmap(picture); }
    void setPixmap(const QPixmap& picture);
    QPixmap pixmap() const { return m_pixmap; }

    void paint(QPainter& p) override;
    void pressed(QMouseEvent* event, const QPoint& pos) override;
    void released(QMouseEvent* event, const QPoint& pos) override;
    void clearForReuse() override;

private:
    QPixmap m_pixmap;
    int m_imageIndex = 0;
    bool m_userGif = false;
    AnimationClock* m_animation = nullptr;
};

// A separator line of a band: painted by the band over its whole height, never hit by the mouse.
class TkqLine {
public:
    TkqLine* NextLinekq = nullptr;
    QColor PenColor = QColor(0, 0, 0);
    QRect geometry() const { return m_geometry; }
    void setGeometry(const QRect& r) { m_geometry = r; }
    void setGeometry(int x, int y, int w, int h) { m_geometry = QRect(x, y, w, h); }
    int x() const { return m_geometry.x(); }
    int y() const { return m_geometry.y(); }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }

private:
    QRect m_geometry;
};

// Check box whose OnKqClick fires only for the user's toggles, after the state changed; states set from code
// fire nothing. With AllowGrayed a click cycles unchecked -> grayed -> checked -> unchecked.
class TkqCustomCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TkqCustomCheckBox(QWidget* parent = nullptr);
    bool AllowGrayed() const { return isTristate(); }
    void setAllowGrayed(bool on) { setTristate(on); }
    bool Checked() const { return checkState() == Qt::Checked; }
    void setChecked(bool on) { setCheckState(on ? Qt::Checked : Qt::Unchecked); }
    Qt::CheckState State() const { return checkState(); }
    void setState(Qt::CheckState s) { setCheckState(s); }

signals:
    void OnKqClick();

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TkqCheckBox : public TkqCustomCheckBox {
    Q_OBJECT
public:
    using TkqCustomCheckBox::TkqCustomCheckBox;
};

}  // namespace kq
