/*
 * Builds a bordered frame whose grid layout holds the category label in row 0, spanning both
 * columns. Item row i sits in grid row i + 1, with its caption label in column 0 and its option
 * editor in column 1. m_rows and m_widgets are parallel lists indexed by row and must grow and
 * shrink together. A single-choice row's value is keptId, which is set on click and by
 * setSingleValue, never read back from the radio buttons. One event filter, on both captions and
 * buttons, blocks input when read-only, highlights the row that takes focus, and focuses a row
 * whose caption is clicked.
 */
#include "forms/ConfigChoiceGrid.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>


namespace forms {

namespace {

// Each option button carries its option id under this property. Clicks and setSingleValue read it
// back to match ids.
const char* const kOptionIdProperty = "optionId";

// The caption as rich text: a leading "*" (a required item) in red.
QString captionHtml(const QString& caption)
{
    // Captions are shown as rich text, so the remainder is HTML-escaped to keep characters such as
    // "<" literal.
    if (caption.startsWith(u'*'))
        return QStringLiteral("<span style=\"color:#D40000\">*</span>") + caption.mid(1).toHtmlEscaped();
    return caption.toHtmlEscaped();
}

QString headerStyle(bool current)
{
    return QStringLiteral("QLabel { background:%1; border-right:1px solid #D5D9DE; border-bottom:1px solid #D5D9DE; "
                          "padding-right:4px; }")
        .arg(current ? QStringLiteral("#D6E6F7") : QStringLiteral("#F4F5F7"));
}

const QString kEditorStyle =
    QStringLiteral("QWidget#choiceEditor { background:white; border-bottom:1px solid #D5D9DE; }");

}  // namespace

ConfigChoiceGrid::ConfigChoiceGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigChoiceGrid"));
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("choiceFrame"));
    // The object-name selector keeps the border and background on this frame only, instead of
    // cascading them to the labels and buttons inside it.
    frame->setStyleSheet(QStringLiteral("QWidget#choiceFrame { border:1px solid #C3C8CF; background:white; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    m_layout = new QGridLayout(frame);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    m_layout->setColumnMinimumWidth(0, kHeaderWidth);
    // Column 0 is at least the header width, and column 1 takes all the extra width.
    m_layout->setColumnStretch(1, 1);

    m_category = new QLabel(frame);
    m_category->setObjectName(QStringLiteral("choiceCategory"));
    m_category->setFixedHeight(kCategoryHeight);
    m_category->setStyleSheet(QStringLiteral("QLabel { background:#E4E8ED; color:#2E3A46; font-weight:bold; "
                                             "padding-left:8px; border-bottom:1px solid #C3C8CF; }"));
    m_layout->addWidget(m_category, 0, 0, 1, 2);
}

ConfigChoiceGrid::~ConfigChoiceGrid() = default;

void ConfigChoiceGrid::setCategoryCaption(const QString& caption)
{
    m_category->setText(caption);
}

QString ConfigChoiceGrid::categoryCaption() const
{
    return m_category->text();
}

void ConfigChoiceGrid::clearRows()
{
    // Deleting the editor also deletes its group and buttons, since they are its children.
    // Clearing both lists together keeps them aligned, and resetting m_current leaves no highlight
    // pointing past the end.
    for (RowWidgets& w : m_widgets) {
        delete w.caption;
        delete w.editor;  // owns its group and buttons
    }
    m_widgets.clear();
    m_rows.clear();
    m_current = -1;
}

int ConfigChoiceGrid::addRow(const ChoiceRow& row)
{
    const int index = int(m_rows.size());
    // The frame is reached through the category label's parent, because it is the widget the grid
    // layout manages.
    QWidget* frame = m_category->parentWidget();
    RowWidgets w;
    w.caption = new QLabel(frame);
    w.caption->setObjectName(QStringLiteral("choiceCaption%1").arg(index));
    w.caption->setTextFormat(Qt::RichText);
    w.caption->setText(captionHtml(row.caption));
    w.caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    w.caption->setFixedWidth(kHeaderWidth);
    w.caption->setFixedHeight(kRowHeight);
    // Captions are filtered so that a click on one makes its row current.
    w.caption->installEventFilter(this);

    w.editor = new QWidget(frame);
    w.editor->setObjectName(QStringLiteral("choiceEditor"));
    w.editor->setAttribute(Qt::WA_StyledBackground);
    w.editor->setStyleSheet(kEditorStyle);
    w.editor->setFixedHeight(kRowHeight);
    auto* buttons = new QHBoxLayout(w.editor);
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->setSpacing(12);
    // Only a single-choice row gets a QButtonGroup (exclusive by default). Any kind other than
    // Single or Multiple gets no buttons, just the stretch, which makes a caption-only row.
    const bool single = row.selModel == ChoiceRow::Single;
    if (single || row.selModel == ChoiceRow::Multiple) {
        if (single)
            w.group = new QButtonGroup(w.editor);
        for (const ChoiceOption& option : row.options) {
            // The position in the row doubles as the group id and the name suffix, so the third
            // option of row 2 is "choice2_2".
            const int position = int(w.buttons.size());
            QAbstractButton* b = single ? static_cast<QAbstractButton*>(new QRadioButton(option.caption, w.editor))
                                        : new QCheckBox(option.caption, w.editor);
            b->setObjectName(QStringLiteral("choice%1_%2").arg(index).arg(position));
            b->setProperty(kOptionIdProperty, option.id);
            b->installEventFilter(this);
            if (w.group)
                w.group->addButton(b, position);
            w.buttons.append(b);
            buttons->addWidget(b, 1);
            connect(b, &QAbstractButton::clicked, this, [this, index, b] {
                // The row is looked up at click time through the captured index, because the local
                // w was copied into m_widgets. Only a single choice stores the clicked option's
                // id, while a multiple choice is read from its check states later.
                RowWidgets& rw = m_widgets[index];
                if (m_rows[index].selModel == ChoiceRow::Single)
                    rw.keptId = b->property(kOptionIdProperty).toString();
                setCurrentRow(index);
                emit choiceChanged(index);
            });
        }
    }
    buttons->addStretch(0);

    // The offset of one skips the category row.
    const int gridRow = index + 1;
    m_layout->addWidget(w.caption, gridRow, 0);
    m_layout->addWidget(w.editor, gridRow, 1);
    m_rows.append(row);
    m_widgets.append(w);
    applyRowStyle(index);
    // Applying the grid's current read-only state again gives the new row's buttons the matching
    // focus policy.
    setReadOnly(m_readOnly);
    return index;
}

const ChoiceRow& ConfigChoiceGrid::row(int index) const
{
    return m_rows.at(index);
}

QString ConfigChoiceGrid::singleValue(int index) const
{
    // An invalid index or a row that is not single-choice answers empty, the same as "nothing
    // chosen".
    if (index < 0 || index >= rowCount() || m_rows[index].selModel != ChoiceRow::Single)
        return {};
    return m_widgets[index].keptId;
}

void ConfigChoiceGrid::setSingleValue(int index, const QString& id)
{
    if (index < 0 || index >= rowCount() || m_rows[index].selModel != ChoiceRow::Single)
        return;
    RowWidgets& w = m_widgets[index];
    w.keptId = id;
    // An exclusive group never lets its last checked button go; clear it with exclusivity off.
    w.group->setExclusive(false);
    for (QAbstractButton* b : w.group->buttons())
        b->setChecked(!id.isEmpty() && b->property(kOptionIdProperty).toString() == id);
    w.group->setExclusive(true);
}

QList<int> ConfigChoiceGrid::tickedPositions(int index) const
{
    QList<int> out;
    if (index < 0 || index >= rowCount() || m_rows[index].selModel != ChoiceRow::Multiple)
        return out;
    const QList<QAbstractButton*> all = buttons(index);
    // The loop walks positions upward, so the answer is ascending.
    for (int p = 0; p < all.size(); ++p)
        if (all[p]->isChecked())
            out << p;
    return out;
}

void ConfigChoiceGrid::setTickedPositions(int index, const QList<int>& positions)
{
    if (index < 0 || index >= rowCount() || m_rows[index].selModel != ChoiceRow::Multiple)
        return;
    const QList<QAbstractButton*> all = buttons(index);
    // Positions beyond the row's buttons are ignored, and a duplicated position ticks its box only
    // once.
    for (int p = 0; p < all.size(); ++p)
        all[p]->setChecked(positions.contains(p));
}

bool ConfigChoiceGrid::hasChoice(int index) const
{
    if (index < 0 || index >= rowCount())
        return false;
    switch (m_rows[index].selModel) {
    case ChoiceRow::Single:
        // This tests the kept id, so a row whose stored id matches no option still counts as
        // chosen.
        return !singleValue(index).isEmpty();
    case ChoiceRow::Multiple:
        return !tickedPositions(index).isEmpty();
    default:
        return false;
    }
}

void ConfigChoiceGrid::focusRow(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    setCurrentRow(index);
    const QList<QAbstractButton*> all = buttons(index);
    // Focus goes to the first button even when another one is checked. A caption-only row has no
    // buttons and is only highlighted.
    if (!all.isEmpty())
        all.first()->setFocus(Qt::OtherFocusReason);
}

void ConfigChoiceGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (int r = 0; r < rowCount(); ++r) {
        for (QAbstractButton* b : buttons(r)) {
            // Shown as they are (not greyed out), out of the tab order; the event filter swallows clicks and keys.
            b->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
        }
    }
}

QList<QAbstractButton*> ConfigChoiceGrid::buttons(int index) const
{
    if (index < 0 || index >= rowCount())
        return {};
    return m_widgets[index].buttons;
}

bool ConfigChoiceGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the event, so a read-only button neither toggles nor reacts to keys.
    // Captions are not blocked here, but their clicks are acted on below only when the grid is
    // editable.
    if (m_readOnly && rowOfButton(watched) >= 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            break;
        }
    }
    // Tabbing or clicking into a button highlights its row through the focus event.
    if (event->type() == QEvent::FocusIn) {
        if (const int r = rowOfButton(watched); r >= 0)
            setCurrentRow(r);
    } else if (event->type() == QEvent::MouseButtonPress && !m_readOnly) {
        for (int r = 0; r < rowCount(); ++r)
            if (m_widgets[r].caption == watched)
                focusRow(r);
    }
    return QWidget::eventFilter(watched, event);
}

void ConfigChoiceGrid::setCurrentRow(int index)
{
    // Setting the same row again does nothing. Otherwise the old and the new row are restyled, and
    // applyRowStyle ignores -1.
    if (index == m_current)
        return;
    const int previous = m_current;
    m_current = index;
    applyRowStyle(previous);
    applyRowStyle(index);
}

void ConfigChoiceGrid::applyRowStyle(int index)
{
    if (index < 0 || index >= rowCount())
        return;
    m_widgets[index].caption->setStyleSheet(headerStyle(index == m_current));
}

int ConfigChoiceGrid::rowOfButton(QObject* button) const
{
    // qobject_cast gives null for anything that is not a button, such as a caption. No list holds
    // null, so such an object answers -1.
    for (int r = 0; r < rowCount(); ++r)
        if (m_widgets[r].buttons.contains(qobject_cast<QAbstractButton*>(button)))
            return r;
    return -1;
}

}  // namespace forms
