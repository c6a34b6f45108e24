#include "company/accounts/RecordWidgets.h"

#include "platform/widgets/GlyphIcons.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace accounts {

void limitPlainText(QPlainTextEdit* memo, int maxLength)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        const QString text = memo->toPlainText();
        if (text.size() <= maxLength)
            return;
        memo->setPlainText(text.left(maxLength));
        memo->moveCursor(QTextCursor::End);
    });
}

void addRecordRows(QWidget* parent, QGridLayout* grid, const QList<std::pair<QString, QWidget*>>& rows)
{
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(9);
    int row = grid->rowCount();
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(Qt::AlignRight | (qobject_cast<QPlainTextEdit*>(field) ? Qt::AlignTop : Qt::AlignVCenter));
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
}

QHBoxLayout* recordButtons(QPushButton* save, QPushButton* cancel)
{
    save->setObjectName(QStringLiteral("btnSave"));
    save->setIcon(ui::glyphIcon(ui::Glyph::Save));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {save, cancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    return buttons;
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
