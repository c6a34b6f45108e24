#pragma once
// The look the company's record dialogs share: labelled rows of fields, length-limited edits (digits only where
// a number is typed), a memo with a character limit, and the save and cancel buttons at the bottom right.

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace accounts {

// A memo that refuses text past `maxLength` characters (what was typed beyond is cut off).
void limitPlainText(QPlainTextEdit* memo, int maxLength);
// Rows of "caption：field", captions right-aligned, the fields taking the rest of the width.
void addRecordRows(QWidget* parent, QGridLayout* grid, const QList<std::pair<QString, QWidget*>>& rows);
QHBoxLayout* recordButtons(QPushButton* save, QPushButton* cancel);
// A stored time as the dialogs show it ("2026-12-12 23:40:05"); empty for none.
QString dateTimeText(const QVariant& value);

}  // namespace accounts
