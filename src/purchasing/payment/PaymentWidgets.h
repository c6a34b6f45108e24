#pragma once
// The looks the payment dialogs share: the heading of a section and the command that reads as a link.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace payment {

// A section's heading: bold, 14 pixels, in the payment pages' dark blue.
QLabel* heading(QWidget* parent, const QString& text);
// A flat, underlined button in link blue with the pointing hand, named `name`.
QPushButton* linkButton(QWidget* parent, const QString& text, const char* name);

}  // namespace payment
