/*
 * Sets up a VIN edit so it holds at most kLength upper-case characters, and keeps its length label
 * and search button in step with the text.
 */
#include "forms/vin/VinEdit.h"

#include "forms/vin/VinRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vinedit {

void setUp(QLineEdit* edit, QLabel* lengthLabel, QPushButton* searchButton)
{
    edit->setMaxLength(vin::kLength);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText | Qt::ImhLatinOnly);
    searchButton->setEnabled(false);
    // The edit is the context object, so the handler is dropped together with the edit.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [=](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = edit->cursorPosition();
            // setText moves the cursor to the end, which is why the saved position is restored
            // afterwards.
            edit->setText(upper);  // comes back here once more with the upper-case text
            edit->setCursorPosition(pos);
            return;
        }
        if (lengthLabel)
            lengthLabel->setText(vin::lengthText(text));
        if (searchButton)
            searchButton->setEnabled(vin::searchable(text));
    });
}

}  // namespace vinedit
