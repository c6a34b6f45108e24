#pragma once
// The parts the enquiry and the order solution dialogs build the same way around their grids: the header labels
// (number, time, the "【代】" mark, invoice requirement, state) and what they show of the document, the look of the
// dialog in its own colours, its buttons, the line grids, the colours of a line, the link a click follows and
// the reason panel of a line that drops out. The forms keep their own columns, texts and requests.

#include "forms/SolutionGrids.h"
#include "platform/core/ParamText.h"

#include <QString>
#include <QVariant>

#include <optional>

class MemTable;
class QAbstractItemModel;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

namespace solutiongrids {

class LinkedLinesModel;

// "正常", "合并", "拆分", "替换" for the kinds that keep a line; `dropped` for 4 and any other value.
QString linkKindText(int kind, const QString& dropped);
// DataAction 16 of either document business: the pending solution of the document.
ParamText pendingSolutionParams(const QString& orderId);
// The document behind one made from a solution, by the link it names (DataAction `action`).
ParamText sourceDocumentParams(int action, const QString& orderId, const QString& lastLinkId);

// The colours a solution dialog is drawn in: its background, the frame and title of its groups and the lines
// between the cells of its grids.
struct Palette {
    QString background;
    QString title;
    QString frame;
    QString gridLines;
};
// The style sheet of a form of class `formClass` in these colours.
QString dialogStyle(const QString& formClass, const Palette& palette);

// The labels of the header both dialogs show: "<numberCaption>…", "提交时间：…", the red "【代】" of a document a
// supplier entered (hidden until one is shown), "开票要求：…" and the bold red state text.
struct HeadLabels {
    QString numberCaption;
    QLabel* docNum = nullptr;
    QLabel* cmplDate = nullptr;
    QLabel* agentMark = nullptr;
    QLabel* billType = nullptr;
    QLabel* state = nullptr;

    // Shows the first record of the document's table (all empty without one).
    void show(const MemTable& order) const;
};
HeadLabels headLabels(QWidget* form, const QString& numberCaption, const QString& stateText);

// A button of the dialog's button row (never the default button).
QPushButton* dialogButton(QWidget* parent, const char* name, const QString& text);
// A line grid of the dialog over `model`, its columns of these widths, on white with lines of `gridLines`.
QTableView* lineGrid(QWidget* parent, const QString& name, QAbstractItemModel* model, const QList<int>& widths,
                     const QString& gridLines);

// The background or foreground of a line's cell: white on the highlight colour while its link is selected, the
// serial number white on red where the grid marks it so, the link kind in blue. Invalid for other roles.
QVariant lineColour(int role, bool selected, bool redSerial, bool kindColumn);

// A click on `row` of the grid over `clicked`: both models select the row's link and `otherGrid` moves to the
// link's first row in `other` (at `column`). The link, or nullopt for a row that is not there.
std::optional<QString> followLink(LinkedLinesModel* clicked, int row, LinkedLinesModel* other, QTableView* otherGrid,
                                  int column);
// The reason panel shows `reason` while `shown`, and hides empty otherwise.
void showReason(const Body& body, bool shown, const QString& reason);

}  // namespace solutiongrids
