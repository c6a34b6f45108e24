/*
 * Builds the widgets and layouts the forms are made of. Each widget is parented to the given
 * widget and gets its object name from the name argument. A width above zero fixes the width, and
 * zero or less leaves it free. Layouts come back without a parent, for the caller to install.
 * pickButton pairs a line edit with a tool button and installs a key filter, so the Right arrow
 * clicks that button.
 */
#include "forms/FormWidgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>

namespace forms {

QLabel* caption(QWidget* parent, const QString& text, const QFont& font)
{
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    return l;
}

// The caption is always right-aligned, and only its vertical alignment comes from the caller.
QLabel* fieldCaption(QWidget* parent, const QString& text, Qt::Alignment vertical)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | vertical);
    return l;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name, int width)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        b->setFixedWidth(width);
    return b;
}

// The other states are derived from the fill. Hover is 10% lighter (lighter(110)), pressed is
// darker(115), and the focus ring is darker(220), much darker, so it stands out against the fill.
// Disabled is a fixed grey whatever the fill.
void fillButton(QPushButton* button, const QColor& fill, bool bold)
{
    // The border is there in every state, in the fill's own colour, so that the ring of the focus moves nothing.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid %1;"
                                         " border-radius: 3px; padding: 4px 14px;%2 }"
                                         "QPushButton:hover { background: %3; border-color: %3; }"
                                         "QPushButton:pressed { background: %4; border-color: %4; }"
                                         "QPushButton:focus { border-color: %5; }"
                                         "QPushButton:disabled { background: #c8c8c8; border-color: #c8c8c8; }")
                              .arg(fill.name(), bold ? QStringLiteral(" font-weight: bold;") : QString(),
                                   fill.lighter(110).name(), fill.darker(115).name(), fill.darker(220).name()));
}

// The stretch pushes both buttons to the right. Neither button is connected here, so the caller
// wires them to accept and reject. OK is the default button, so Enter in the dialog clicks it.
DialogButtons okCancelRow(QWidget* parent)
{
    DialogButtons b;
    b.row = new QHBoxLayout;
    b.row->addStretch(1);
    b.ok = button(parent, QStringLiteral("确定"), "btnOK");
    b.ok->setDefault(true);
    b.cancel = button(parent, QStringLiteral("取消"), "btnCancel");
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const QString& text, const char* name, bool checked)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    return c;
}

QRadioButton* radio(QWidget* parent, const QString& text, const char* name)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

// Unlike lineEdit, the name is a QString. The length limit holds whether or not digits are
// enforced.
QLineEdit* limitedEdit(QWidget* parent, const QString& name, int maxLength, bool digitsOnly)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    if (digitsOnly) {
        // The validator must match the whole text, so only digits are accepted, and an empty field
        // is accepted too. It is parented to the edit and freed with it.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    return e;
}

QDateEdit* dateEdit(QWidget* parent, const char* name)
{
    // The date starts at today, and the caller sets the record's date afterwards.
    auto* d = new QDateEdit(QDate::currentDate(), parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

QComboBox* choiceBox(QWidget* parent, const QStringList& items, const char* name, int width)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    if (width > 0)
        c->setFixedWidth(width);
    return c;
}

// The caption and then the edit go into the row, and only the edit is returned for the caller to
// read.
QLineEdit* labelledEdit(QBoxLayout* row, QWidget* parent, const QString& text, const QFont& font, const char* name,
                        int width)
{
    row->addWidget(caption(parent, text, font));
    QLineEdit* e = lineEdit(parent, name, width);
    row->addWidget(e);
    return e;
}

QFormLayout* captionedForm(int rowSpacing)
{
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(rowSpacing);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

// Gives a read-only table that selects one whole row at a time and shows no row numbers. Every row
// has the given height.
QTableView* rowTable(QWidget* parent, const QString& name, QAbstractItemModel* model, int rowHeight)
{
    auto* table = new QTableView(parent);
    table->setObjectName(name);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    return table;
}

QHBoxLayout* trailingButtons(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

namespace {

// The Right arrow key in a picking field clicks its button: anywhere in a read-only field, at the end of the text in
// one that can be typed in.
class PickOnRightKey : public QObject {
public:
    // Parented to the button, so the filter is freed along with it.
    PickOnRightKey(QLineEdit* field, QToolButton* button) : QObject(button), m_field(field), m_button(button)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // In an editable field the key only picks at the end of the text. With text "AB" and the
        // cursor at 2 it clicks, while at 1 the cursor moves as usual.
        if (watched == m_field && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right
            && (m_field->isReadOnly() || m_field->cursorPosition() == m_field->text().size())) {
            if (m_button->isEnabled())
                m_button->click();
            // The key is consumed even when the button is disabled, so in that case it does not
            // reach the field.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_field;
    QToolButton* m_button;
};

}  // namespace

QToolButton* pickButton(QLineEdit* field, const QString& name, const QIcon& icon, const QString& toolTip)
{
    // The button is made on the field's parent but not put in any layout, so the caller places it.
    auto* button = new QToolButton(field->parentWidget());
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    new PickOnRightKey(field, button);
    // Right after its field in the Tab chain, wherever it was made.
    QWidget::setTabOrder(field, button);
    return button;
}

}  // namespace forms
