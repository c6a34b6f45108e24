#pragma once
// The controls a band carries and the grid copies for every record: data labels, images, separator lines,
// speed buttons and the band's check box.

#include "controls/panelgrid/kqPanelGrid.Events.h"
#include "controls/panelgrid/kqPanelGrid.Layout.h"
#include "platform/core/Money.h"

#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

class QMovie;

namespace kq {

class TkqBand;

enum TsumType { kqSum = 0, kqCount = 1, kqSubsCount = 2, kqSubsSum = 3 };
enum TkqCtlAlign { kqAlNone, kqAlTop, kqAlLeft };

// The tag texts forms hang on copied controls.
struct ControlTags {
    QString ConstUserData1, ConstUserData2;
    QString UserData1, UserData2, UserData3, UserData4, UserData5;
    QString HookString;
};

class TkqDBLable : public QLabel {
    Q_OBJECT
public:
    explicit TkqDBLable(QWidget* parent = nullptr);

    QString kqFieldName;
    QString FieldCaption;
    QString FieldValue;
    int RecNo = 0;
    QPointer<TkqDBLable> NextLB;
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
    ControlTags tags;
    ControlEvents events;
    // A summary keeps its running value exactly; FieldValue is only its "0.00" text.
    Money sumValue;

    // The caption is FieldCaption + FieldValue.
    void refreshCaption() { setText(FieldCaption + FieldValue); }
    QString Caption() const { return text(); }

    // Font colour and the hover colour; MouseHotColor reads the normal colour while the label is hovered.
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& c);
    QColor MouseHotColor() const { return m_hover ? m_fontColor : m_mouseHotColor; }
    void setMouseHotColor(const QColor& c) { m_mouseHotColor = c; }

    // Background: transparent (or the parent's colour) unless a colour of its own is set.
    void setBackground(bool transparent, const QColor& colour);
    bool isTransparentBackground() const { return !autoFillBackground(); }
    QColor backgroundColour() const { return m_background; }

    TkqBand* band() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void applyFontColour();
    QColor m_fontColor = QColor(0, 0, 0);
    QColor m_mouseHotColor = QColor(0, 0, 0);
    QColor m_background;
    bool m_hover = false;
    bool m_clickArmed = false;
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

class TkqImage : public QLabel {
    Q_OBJECT
public:
    explicit TkqImage(QWidget* parent = nullptr);

    QPointer<TkqImage> NextImage;
    bool DoParentMouseDown = false;
    bool DoParentMouseUp = false;
    TkqCtlAlign CtlAlign = kqAlNone;
    ControlTags tags;
    ControlEvents events;

    int ImageIndex() const { return m_imageIndex; }
    // Stores the index; in a band with an image list the picture is taken from the list.
    void setImageIndex(int index);
    // Draws image `index` of the band's list with the top-left pixel's colour made transparent.
    void ReloadImage(int index);

    bool UserGif() const { return m_userGif; }
    // True loads and starts the 26x26 link-marker animation; false only clears the flag.
    void setUserGif(bool on);
    QMovie* gifMovie() const { return m_movie; }

    void setPicture(const QPixmap& picture);
    TkqBand* band() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_imageIndex = 0;
    bool m_userGif = false;
    bool m_clickArmed = false;
    QMovie* m_movie = nullptr;
};

class TkqLine : public QWidget {
    Q_OBJECT
public:
    explicit TkqLine(QWidget* parent = nullptr);
    QPointer<TkqLine> NextLinekq;
    QColor PenColor = QColor(0, 0, 0);

protected:
    void paintEvent(QPaintEvent* event) override;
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
};

class TkqCheckBox : public TkqCustomCheckBox {
    Q_OBJECT
public:
    using TkqCustomCheckBox::TkqCustomCheckBox;
};

}  // namespace kq
