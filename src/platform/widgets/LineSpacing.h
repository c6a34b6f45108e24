#pragma once
// SetLineSpacing: gives every paragraph of a rich-text view 1.5 line spacing (the news, notices and chat views
// read better with it). Does nothing for null.

class QTextEdit;

void SetLineSpacing(QTextEdit* richEdit);
