#include "platform/widgets/LineSpacing.h"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

void SetLineSpacing(QTextEdit* richEdit)
{
    if (!richEdit)
        return;
    // A cursor of our own over the whole document: the user's selection and scroll position stay as they are.
    QTextCursor cursor(richEdit->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
}
