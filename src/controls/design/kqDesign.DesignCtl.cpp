/*
 * Implements the controls a template renders: a line edit, a combo box, a label, a memo and a
 * three-state answer box. The edit, the combo box's line edit and the memo limit typed text to
 * kDesignValueMaxLength. Any control can get a TGlass overlay through setUsesModel(true). The
 * overlay sits in the control's parent widget, points back at the control through setCTL, and is
 * removed by setUsesModel(false) or by the control's destruction. showValue loads a stored value
 * into a control, and validBinding decides which controls take part in loading and collecting
 * values. The answer box paints its caption and state glyph itself and changes state on each
 * click.
 */
#include "controls/design/kqDesign.DesignCtl.h"

#include "controls/design/kqDesign.DesignDB.h"
#include "controls/design/kqDesign.TranPanel.h"
#include "platform/core/ParamText.h"
#include "platform/widgets/Colors.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace kq {

// ---- TkqDesignControl ------------------------------------------------------------------------------------------

TkqDesignControl::~TkqDesignControl()
{
    // The overlay belongs to the panel, not to the control; without its control it has nothing to cover.
    if (m_glass) {
        m_glass->setCTL(nullptr);
        m_glass->hide();
        m_glass->deleteLater();
    }
}

// Both directions can be repeated: a second true keeps the existing overlay, and false without an
// overlay does nothing.
void TkqDesignControl::setUsesModel(bool on)
{
    if (on) {
        if (!m_glass) {
            QWidget* w = widget();
            // The overlay is a sibling in the control's parent rather than a child of the control,
            // and raise stacks it above the control.
            auto* glass = new TGlass(w->parentWidget());
            // The overlay's address makes the object name unique for as long as the overlay lives.
            glass->setObjectName(QStringLiteral("DPanel") + QString::number(quintptr(glass)));
            glass->CtlGuid = c_Guid;
            glass->CtlType = ctlType();
            m_glass = glass;
            glass->setCTL(w);
            glass->show();
            glass->raise();
        }
        return;
    }
    if (m_glass) {
        TGlass* glass = m_glass.data();
        // The pointer is cleared before deleteLater so that this control no longer reaches the
        // overlay while the deletion is pending.
        m_glass.clear();
        glass->setCTL(nullptr);
        glass->hide();
        glass->deleteLater();
    }
}

QString TkqDesignControl::validBinding() const
{
    // info counts as a binding only when valueFieldNumber reads a positive number from it.
    // Otherwise the control is neither filled by UpdateData nor collected by CommitUserData.
    return valueFieldNumber(info) > 0 ? info : QString();
}

TkqDesignControl* asDesignControl(QObject* object)
{
    // Answers null for a null object or for any object that is not a design control.
    return dynamic_cast<TkqDesignControl*>(object);
}

// ---- TkqDesignEdit ---------------------------------------------------------------------------------------------

TkqDesignEdit::TkqDesignEdit(QWidget* parent) : QLineEdit(parent)
{
    // Keeps the current width and sets the height to 20.
    resize(width(), 20);
    setMaxLength(kDesignValueMaxLength);
}

// ---- TkqDesignComboBox -----------------------------------------------------------------------------------------

TkqDesignComboBox::TkqDesignComboBox(QWidget* parent) : QComboBox(parent)
{
    // A drop-down that also takes typed text, until the template says otherwise.
    setEditable(true);
    // NoInsert keeps typed text out of the item list.
    setInsertPolicy(QComboBox::NoInsert);
    applyEditLimit();
    resize(width(), 20);
}

void TkqDesignComboBox::applyEditLimit()
{
    if (QLineEdit* edit = lineEdit())
        edit->setMaxLength(kDesignValueMaxLength);
}

// Only 1 (editable) and 2 (list only) change the box. Any other value is stored and leaves the box
// as it is.
void TkqDesignComboBox::setcbbType(int value)
{
    m_cbbType = value;
    if (value != 1 && value != 2)
        return;
    // The shown text is read before setEditable changes the box. Switching from editable to list
    // only selects the item matching that text, ignoring case, or no item (-1) when none matches.
    const QString shown = currentText();
    const bool wasEditable = isEditable();
    setEditable(value == 1);
    if (value == 1) {
        // The line edit may be a new one after setEditable(true), so the length limit is applied
        // again.
        applyEditLimit();
        setEditText(shown);
    } else if (wasEditable) {
        setCurrentIndex(findText(shown, Qt::MatchFixedString));
    }
}

void TkqDesignComboBox::showValue(const QString& value)
{
    if (isEditable()) {
        setEditText(value);
        return;
    }
    setCurrentIndex(findText(value, Qt::MatchFixedString));  // MatchFixedString ignores letter case
}

void TkqDesignComboBox::setItems(const QStringList& items)
{
    // Signals are blocked so that clearing and refilling reports no index changes. The shown text
    // survives: as edit text when editable, or as the matching item (or none) when list only.
    const QString shown = currentText();
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    if (isEditable()) {
        setCurrentIndex(-1);
        setEditText(shown);
    } else {
        setCurrentIndex(shown.isEmpty() ? -1 : findText(shown, Qt::MatchFixedString));
    }
}

QStringList TkqDesignComboBox::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

// ---- TkqDesignLable --------------------------------------------------------------------------------------------

TkqDesignLable::TkqDesignLable(QWidget* parent) : QLabel(parent)
{
    // Captions and stored values are shown as typed, never read as markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
    resize(width(), 20);
}

// ---- TkqDesignMemo ---------------------------------------------------------------------------------------------

TkqDesignMemo::TkqDesignMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &TkqDesignMemo::limitTypedText);
}

void TkqDesignMemo::showValue(const QString& value)
{
    // Line breaks are first restored from their stored form, then CR LF pairs and lone CRs become
    // LF for the editor.
    QString text = ParamText::restoreLineBreaks(value);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // m_showing marks this programmatic set, so limitTypedText leaves a longer stored value whole.
    m_showing = true;
    setPlainText(text);
    m_showing = false;
}

void TkqDesignMemo::limitTypedText()
{
    // A stored value is shown whole; only typing or pasting stops at the field's length.
    if (m_showing)
        return;
    const QString text = toPlainText();
    if (text.size() <= kDesignValueMaxLength)
        return;
    // The signals are blocked so the truncating setPlainText does not re-enter this slot. The
    // cursor stays where it was, capped at the limit; for example, with a limit of 100 a paste
    // ending at 130 leaves the cursor at 100.
    const QSignalBlocker block(this);
    QTextCursor cursor = textCursor();
    const int position = qMin(cursor.position(), kDesignValueMaxLength);
    setPlainText(text.left(kDesignValueMaxLength));
    cursor = textCursor();
    cursor.setPosition(position);
    setTextCursor(cursor);
}

// ---- TkqDesignCheckBox -----------------------------------------------------------------------------------------

namespace {

// Draws one 16 by 16 glyph; every state other than 0 and 1 gets the cross.
QPixmap drawGlyph(int state)
{
    constexpr int size = 16;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (state) {
    case 0: {  // not yet answered: a blue dot
        QRadialGradient g(QPointF(6.5, 6.0), 7.5);
        g.setColorAt(0, QColor(0x7F, 0xB2, 0xF0));
        g.setColorAt(1, QColor(0x1E, 0x5F, 0xC8));
        p.setPen(QPen(QColor(0x17, 0x4A, 0x9C), 1));
        p.setBrush(g);
        p.drawEllipse(QRectF(3, 3, 10, 10));
        break;
    }
    case 1: {  // ticked: a green tick
        QPen pen(QColor(0x1E, 0x9E, 0x3A), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath path;
        path.moveTo(2.5, 8.5);
        path.lineTo(6.3, 12.3);
        path.lineTo(13.5, 3.8);
        p.drawPath(path);
        break;
    }
    default: {  // crossed: a red cross
        QPen pen(QColor(0xD3, 0x2F, 0x2F), 2.6, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    }
    }
    return pixmap;
}

}  // namespace

QPixmap TkqDesignCheckBox::stateGlyph(int state)
{
    // The glyphs are drawn once, on first use, and shared. A state outside 0 to 2 gets an empty
    // pixmap.
    static const QPixmap glyphs[3] = {drawGlyph(0), drawGlyph(1), drawGlyph(2)};
    return state >= 0 && state <= 2 ? glyphs[state] : QPixmap();
}

TkqDesignCheckBox::TkqDesignCheckBox(QWidget* parent) : TKqSpeedButton(parent)
{
    setFlat(true);
    setText(QString());
    resize(100, 22);
    // A new box starts as not yet answered.
    setCheck(0);
    // After the inherited click handling (the base's OnClick runs first, as it is connected first).
    connect(this, &QToolButton::clicked, this, &TkqDesignCheckBox::advance);
}

// m_check keeps any value, but only 0 to 2 change the glyph, so an out-of-range value leaves the
// previous glyph showing. CheckChanged is emitted even when the value did not change.
void TkqDesignCheckBox::setCheck(int value)
{
    m_check = value;
    if (value >= 0 && value <= 2) {
        m_glyphState = value;
        setIcon(QIcon(stateGlyph(value)));
    }
    update();
    emit CheckChanged(value);
}

void TkqDesignCheckBox::showValue(const QString& value)
{
    bool ok = false;
    const int state = value.trimmed().toInt(&ok);
    // Text that is not a number reads as 0 (not yet answered); for example, " 2 " gives 2 and an
    // empty value gives 0.
    setCheck(ok ? state : 0);
}

void TkqDesignCheckBox::advance()
{
    // Once answered the box alternates between tick and cross; it never goes back to "not yet answered".
    setCheck(m_check == 0 || m_check == 2 ? 1 : 2);
}

void TkqDesignCheckBox::paintEvent(QPaintEvent*)
{
    // A flat button with the caption and the glyph right of it, centred as one group.
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    // The option's text and icon are cleared because both are drawn by hand below. The hover panel
    // is drawn only for an enabled box.
    opt.text.clear();
    opt.icon = QIcon();
    if (opt.state & QStyle::State_MouseOver && isEnabled())
        p.drawPrimitive(QStyle::PE_PanelButtonTool, opt);

    const QPixmap glyph = stateGlyph(m_glyphState);
    const int spacing = text().isEmpty() ? 0 : 4;
    const QFontMetrics fm(font());
    const QRect area = rect().adjusted(3, 0, -3, 0);
    // The caption is elided to the width left after the glyph and the spacing. For example, a
    // 100-wide box has a 94-wide area, and subtracting the 16-wide glyph and 4 of spacing leaves
    // 74 for the caption.
    const int available = qMax(0, area.width() - glyph.width() - spacing);
    const QString caption = fm.elidedText(text(), Qt::ElideRight, available);
    const int textWidth = fm.horizontalAdvance(caption);
    const int groupWidth = textWidth + spacing + glyph.width();
    // The group is centred, or starts at the area's left edge when it is wider than the area.
    int x = area.left() + qMax(0, (area.width() - groupWidth) / 2);
    if (!caption.isEmpty()) {
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(QRect(x, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, caption);
        x += textWidth + spacing;
    }
    // A read-only box still shows its answer in colour, only fainter.
    if (!isEnabled())
        p.setOpacity(0.55);
    p.drawPixmap(x, (height() - glyph.height()) / 2, glyph);
}

}  // namespace kq
