#include "platform/widgets/PasswordField.h"

#include <QLineEdit>

namespace ui {

void makePasswordField(QLineEdit* edit)
{
    edit->setEchoMode(QLineEdit::Password);
    // 42 is "*". A line edit reads its mask character when its style changes, which setting this rule causes.
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

}  // namespace ui
