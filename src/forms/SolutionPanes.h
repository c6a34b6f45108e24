#pragma once
// What the enquiry and the order solution forms build and do the same way around their two line grids: the dialog
// in its colours, the header labels, the grids side by side in the body under the form's own header, the kind
// cells of one link merged after each load, and the link a click on either grid follows into the other. The forms
// keep their header layout, their columns and what a line's reason is.

#include "forms/SolutionDialogParts.h"
#include "forms/SolutionGrids.h"

#include <QList>
#include <QString>

#include <optional>

class MemTable;
class QLayout;
class QTableView;
class QWidget;

namespace solutiongrids {

class LinkedLinesModel;

class SolutionPanes {
public:
    struct Look {
        QString caption;    // the window title
        QString formClass;  // the class the style sheet names
        Palette palette;
        QString numberCaption;  // "询价单号：" / "采购单号："
        QString stateText;
        QString reasonCaption;
    };
    // Makes `form` a fixed dialog with a title bar only, in its caption and colours, and makes its header labels;
    // the form lays them out in its head, then calls build().
    void makeHead(QWidget* form, Look look);

    // The grids "grdPartSL" and "grdPart" over the models, columns of `widths`, in the body under `head` (the made
    // document's captions when `made`); their kind cells (`kindColumn`) merge by link after each load.
    void build(QLayout* head, LinkedLinesModel* solution, LinkedLinesModel* old, const QList<int>& widths, bool made,
               int kindColumn);

    // A click on a row of the old or the solution grid: both grids select the row's link and the other grid moves
    // to the link's first row (at `column`). The link and the solution row whose reason is to show (an old row's
    // link's first); nullopt for a row that is not there.
    struct Followed {
        QString link;
        int solutionRow = -1;
    };
    std::optional<Followed> clickOld(int row, int column) const;
    std::optional<Followed> clickSolution(int row, int column) const;

    // The header from the first record of the document's table; the rows fit their wrapped text again.
    void showHeader(const MemTable& order) const;

    HeadLabels head;
    Body body;
    QTableView* solutionGrid = nullptr;
    QTableView* oldGrid = nullptr;

private:
    QWidget* m_form = nullptr;
    Look m_look;
    LinkedLinesModel* m_solution = nullptr;
    LinkedLinesModel* m_old = nullptr;
};

}  // namespace solutiongrids
