#pragma once
// The card lists' "清空查询条件": the last control of a row of search conditions.

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace paging {

// "清空查询条件" ("btnClear") on `parent`, added to `row` `gap` pixels after the conditions before it; the rest of
// the row stays empty behind it.
QPushButton* clearConditionsButton(QHBoxLayout* row, QWidget* parent, int gap);

}  // namespace paging
