#pragma once
// The VIN edits of the lookup forms: upper case, at most 17 characters, no input method; with a length label
// "【号码长度：n位】" and a search button that is enabled only at 17 characters.

class QLabel;
class QLineEdit;
class QPushButton;

namespace vinedit {

void setUp(QLineEdit* edit, QLabel* lengthLabel, QPushButton* searchButton);

}  // namespace vinedit
