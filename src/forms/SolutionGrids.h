#pragma once
// What the solution dialogs of enquiries and of purchase orders share: two read-only grids (the platform's
// solution lines beside the old lines) tied by link ids. Neighbouring rows of one link merge their kind cells, a
// click follows the link to the other grid, and every row of the selected link is drawn white on the highlight
// colour. Also the invoice requirement both headers show and the rule for when a solution can be accepted.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QPlainTextEdit;
class QTableView;
class QWidget;

namespace solutiongrids {

// Link kinds of old and solution lines: kept, merged, split, replaced; 4 (and anything else) drops the line.
inline constexpr int lkNormal = 0;
inline constexpr int lkMerged = 1;
inline constexpr int lkSplit = 2;
inline constexpr int lkReplaced = 3;

// "开票要求：普通发票" / "开票要求：增值税发票"; "开票要求：无" for anything else.
QString invoiceText(const QString& billType);
// A solution can be accepted when at least one of its lines keeps, merges, splits or replaces a line.
bool mayAccept(const QList<int>& solutionKinds);

// Runs of neighbouring rows with the same non-empty link id: where the kind cells merge.
struct Run {
    int first = 0;
    int count = 0;
    bool operator==(const Run&) const = default;
};
QList<Run> linkRuns(const QStringList& linkIds);
// Merges the cells of `column` over each run (after every load; the grids are never sorted).
void mergeRuns(QTableView* grid, const QStringList& linkIds, int column);

// A grid of a solution dialog: row numbers, read-only, rows selected (several at once), wrapped text, no sorting.
void setUpGrid(QTableView* grid, QAbstractItemModel* model, const QList<int>& widths);
// The header of a line grid: the captions centred across, the 1-based row numbers down (which the row-number
// header paints).
QVariant gridHeader(const QStringList& captions, int section, Qt::Orientation orientation, int role);
// Makes `row` the current row of the grid and scrolls to it (no-op for -1).
void moveTo(QTableView* grid, int row, int column);

// The body of a solution dialog under its header: the solution lines in a group at the left (captioned for a made
// order or document when `made`), the old lines in "  原 单 信 息   " at the right, the hidden reason panel
// (`reasonCaption` beside a read-only memo) and the button row, right-aligned.
struct Body {
    QGroupBox* solutionGroup = nullptr;
    QGroupBox* oldGroup = nullptr;
    QWidget* reasonPanel = nullptr;
    QPlainTextEdit* reason = nullptr;
    QHBoxLayout* buttons = nullptr;
};
Body layOut(QWidget* form, QLayout* head, QTableView* solutionGrid, QTableView* oldGrid, bool made,
            const QString& reasonCaption);

// The colours of a row: white on the highlight colour while its link is the selected one.
bool isHighlighted(const QString& rowLink, const QString& selectedLink);
QVariant highlightBackground();
QVariant highlightForeground();

}  // namespace solutiongrids
