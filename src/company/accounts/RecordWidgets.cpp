#include "company/accounts/RecordWidgets.h"

#include "forms/FormWidgets.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

namespace accounts {

namespace {
constexpr int kRemarkLength = 500;
}  // namespace

QPlainTextEdit* remarkMemo(QWidget* parent, int height)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("mmoRemark"));
    memo->setFixedHeight(height);
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString text = memo->toPlainText();
        if (text.size() <= kRemarkLength)
            return;
        memo->setPlainText(text.left(kRemarkLength));
        memo->moveCursor(QTextCursor::End);
    });
    return memo;
}

void addRecordRows(QWidget* parent, QGridLayout* grid, const QList<std::pair<QString, QWidget*>>& rows,
                   int captionWidth)
{
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(9);
    int row = grid->rowCount();
    for (const auto& [caption, field] : rows) {
        const bool memo = qobject_cast<QPlainTextEdit*>(field);
        grid->addWidget(forms::fieldCaption(parent, caption, memo ? Qt::AlignTop : Qt::AlignVCenter), row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    if (captionWidth > 0)
        grid->setColumnMinimumWidth(0, captionWidth);
}

QWidget* fieldsInRow(QWidget* parent, const QList<QWidget*>& fields, const QList<int>& stretch)
{
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < fields.size(); ++i)
        layout->addWidget(fields[i], stretch.value(i, qobject_cast<QLabel*>(fields[i]) ? 0 : 1));
    return w;
}

void addGridFields(QWidget* parent, QGridLayout* grid, const QList<GridField>& cells)
{
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    placeGridFields(parent, grid, cells);
}

void placeGridFields(QWidget* parent, QGridLayout* grid, const QList<GridField>& cells)
{
    for (const GridField& c : cells) {
        grid->addWidget(forms::fieldCaption(parent, c.caption), c.row, c.column);
        if (c.field)
            grid->addWidget(c.field, c.row, c.column + 1, 1, c.span);
        else
            grid->addLayout(c.fields, c.row, c.column + 1, 1, c.span);
        grid->setColumnStretch(c.column + 1, 1);
    }
}

QHBoxLayout* recordButtons(QPushButton* save, QPushButton* cancel)
{
    save->setObjectName(QStringLiteral("btnSave"));
    save->setIcon(ui::glyphIcon(ui::Glyph::Save));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {save, cancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    return forms::trailingButtons({save, cancel});
}

QHBoxLayout* pickerButtons(QPushButton* add, QPushButton* edit, QPushButton* select, QPushButton* cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addStretch(1);
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    for (QPushButton* b : {add, edit, select, cancel})
        b->setAutoDefault(false);
    return buttons;
}

void layRecordDialog(QWidget* dialog, QLayout* rows, QWidget* more, QPushButton* save, QPushButton* cancel,
                     int spacing)
{
    auto* root = new QVBoxLayout(dialog);
    root->setContentsMargins(20, 18, 20, 14);
    root->setSpacing(spacing);
    root->addLayout(rows);
    if (more)
        root->addWidget(more);
    root->addLayout(recordButtons(save, cancel));
}

void addMoreRows(QWidget* dialog, QWidget* panel, QCheckBox* more, const QList<std::pair<QString, QWidget*>>& rows,
                 QWidget* first)
{
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    addRecordRows(panel, grid, rows, 84);
    panel->setVisible(false);
    QObject::connect(more, &QCheckBox::toggled, dialog, [dialog, panel, first](bool on) {
        panel->setVisible(on);
        dialog->adjustSize();
        if (on)
            first->setFocus();
    });
}

QLineEdit* readOnlyEdit(QWidget* parent, const QString& name, int maxLength)
{
    QLineEdit* edit = forms::limitedEdit(parent, name, maxLength);
    edit->setReadOnly(true);
    return edit;
}

namespace {

class PickOnRightKey : public QObject {
public:
    PickOnRightKey(QLineEdit* edit, std::function<void()> pick) : QObject(edit), m_edit(edit), m_pick(std::move(pick))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right &&
            (m_edit->isReadOnly() || m_edit->cursorPosition() == m_edit->text().size())) {
            m_pick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_edit;
    std::function<void()> m_pick;
};

}  // namespace

QAction* addPickAction(QLineEdit* edit, std::function<void()> pick)
{
    QAction* action =
        edit->addAction(edit->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    QObject::connect(action, &QAction::triggered, edit, pick);
    new PickOnRightKey(edit, std::move(pick));
    return action;
}

QString dateTimeText(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toString();
}

}  // namespace accounts
