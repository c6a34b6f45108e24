/*
 * Builds and fills the widgets both solution dialogs share, and the parameters of their requests.
 * headLabels creates the header labels on the form, and HeadLabels::show later fills them from row
 * 0 of the order table. lineGrid adds the grid-line colour to setUpGrid, and lineColour picks cell
 * colours from flags the model passes in. followLink ties the two LinkedLinesModel grids by
 * selecting one link in both, and showReason drives the panel layOut created hidden.
 */
#include "forms/SolutionDialogParts.h"

#include "forms/FormWidgets.h"
#include "forms/LinkedLinesModel.h"
#include "forms/cards/EnquiryCardText.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"

#include <QColor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace solutiongrids {

QString linkKindText(int kind, const QString& dropped)
{
    switch (kind) {
    case lkNormal:
        return QStringLiteral("正常");
    case lkMerged:
        return QStringLiteral("合并");
    case lkSplit:
        return QStringLiteral("拆分");
    case lkReplaced:
        return QStringLiteral("替换");
    default:
        // Example: kind 4 returns `dropped`, as does a negative or any other unlisted kind.
        return dropped;
    }
}

ParamText pendingSolutionParams(const QString& orderId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 16).add(QStringLiteral("DocEntry"), orderId).add(QStringLiteral("ResultDataset"), 1);
    return p;
}

ParamText sourceDocumentParams(int action, const QString& orderId, const QString& lastLinkId)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), action)
        .add(QStringLiteral("DocEntry"), orderId)
        .add(QStringLiteral("LastLkID"), lastLinkId)
        .add(QStringLiteral("ResultDataset"), 1);
    return p;
}

QString dialogStyle(const QString& formClass, const Palette& palette)
{
    // The form's class selector is grouped with QGroupBox in the first rule, so form and groups
    // share the background: formClass "TfrmA" gives a sheet beginning "TfrmA, QGroupBox {
    // background:". In the second rule margin-top makes room for the title, which sits in that
    // margin 8px from the left.
    return formClass + QStringLiteral(", QGroupBox { background:") + palette.background
           + QStringLiteral("; }QGroupBox { font-weight:bold; color:") + palette.title
           + QStringLiteral("; border:1px solid ") + palette.frame
           + QStringLiteral("; margin-top:10px; padding-top:6px; }"
                            "QGroupBox::title { subcontrol-origin: margin; left:8px; padding:0 2px; }");
}

namespace {

QLabel* headLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

HeadLabels headLabels(QWidget* form, const QString& numberCaption, const QString& stateText)
{
    HeadLabels h;
    h.numberCaption = numberCaption;
    h.docNum = headLabel(form, QStringLiteral("lblDocNum"), numberCaption);
    h.cmplDate = headLabel(form, QStringLiteral("lblCmplDate"), QStringLiteral("提交时间："));
    h.agentMark = headLabel(form, QStringLiteral("lblDai"), QStringLiteral("【代】"));
    h.agentMark->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
    h.agentMark->setToolTip(QStringLiteral("供应商代录入"));
    // Hidden from creation, so the mark appears only once show finds a supplier-entered document.
    h.agentMark->hide();
    h.billType = headLabel(form, QStringLiteral("lblBillType"), QStringLiteral("开票要求："));
    h.state = headLabel(form, QStringLiteral("lblState"), stateText);
    h.state->setStyleSheet(QStringLiteral("color:#C0392B; font-weight:bold;"));
    return h;
}

void HeadLabels::show(const MemTable& order) const
{
    // Only row 0 is read. With an empty table the number and time labels fall back to their
    // captions alone and the mark hides; the state label is never touched here.
    const bool has = order.recordCount() > 0;
    docNum->setText(numberCaption + (has ? order.value(0, u"DocNum").toString() : QString()));
    cmplDate->setText(QStringLiteral("提交时间：")
                      + (has ? enquirycards::cardDate(order.value(0, u"CmplDate").toDateTime()) : QString()));
    agentMark->setVisible(has && order.value(0, u"InputKind").toInt() == 1);
    billType->setText(invoiceText(has ? order.value(0, u"BillType").toString() : QString()));
}

QPushButton* dialogButton(QWidget* parent, const char* name, const QString& text)
{
    QPushButton* b = forms::button(parent, text, name);
    // Not auto-default, so the button does not become the default when it gets focus, and Enter
    // does not press it that way.
    b->setAutoDefault(false);
    b->setMinimumSize(96, 30);
    return b;
}

QTableView* lineGrid(QWidget* parent, const QString& name, QAbstractItemModel* model, const QList<int>& widths,
                     const QString& gridLines)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    setUpGrid(grid, model, widths);
    grid->setStyleSheet(QStringLiteral("QTableView { background:white; gridline-color:") + gridLines
                        + QStringLiteral("; }"));
    return grid;
}

QVariant lineColour(int role, bool selected, bool redSerial, bool kindColumn)
{
    // Selection wins over the red mark: a selected serial cell takes the highlight colours, an
    // unselected one is white on red (220, 20, 20).
    if (role == Qt::BackgroundRole) {
        if (selected)
            return highlightBackground();
        return redSerial ? QVariant(QColor(220, 20, 20)) : QVariant();
    }
    if (role == Qt::ForegroundRole) {
        if (selected)
            return highlightForeground();
        if (redSerial)
            return QColor(Qt::white);
        // An invalid QVariant leaves the view's own colour: an unselected kind cell without the
        // red mark gets blue text on the default background.
        return kindColumn ? QVariant(QColor(0, 0, 200)) : QVariant();
    }
    return {};
}

std::optional<QString> followLink(LinkedLinesModel* clicked, int row, LinkedLinesModel* other, QTableView* otherGrid,
                                  int column)
{
    // A negative or too large row changes no selection.
    if (row < 0 || row >= clicked->rowCount())
        return std::nullopt;
    const QString link = clicked->linkOf(row);
    // Both models take the same link, so its rows highlight in both grids; an empty link
    // highlights nothing, since isHighlighted ignores an empty selection.
    clicked->setSelectedLink(link);
    other->setSelectedLink(link);
    // If the link has no row in the other grid and a negative row comes back, moveTo does nothing,
    // and only the highlight changes.
    moveTo(otherGrid, other->firstRowOfLink(link), column);
    return link;
}

void showReason(const Body& body, bool shown, const QString& reason)
{
    // The memo is emptied when hidden, so the hidden panel keeps no earlier line's reason.
    body.reason->setPlainText(shown ? ui::displayText(reason) : QString());
    body.reasonPanel->setVisible(shown);
}

}  // namespace solutiongrids
