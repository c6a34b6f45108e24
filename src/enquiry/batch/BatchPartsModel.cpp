/*
 * Presents the parts table of a batch purchase as fifteen grid columns, each described by a Column
 * with its text, tooltip and alignment. data adds the roles that text alone does not carry: the
 * tick box, the order icon and the colours of rows that cannot be bought. setData writes the tick,
 * the quantity and the remark through the table's current record. BatchPartsDelegate draws the
 * price column as a push button and the tick cell of an untickable row as a disabled blank button,
 * and reports clicks on the price button. It also supplies a spin box and a memo editor that
 * commit on every change.
 */
#include "enquiry/batch/BatchPartsModel.h"

#include "enquiry/LineGridHeader.h"
#include "enquiry/batch/BatchPurchaseRules.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableModel.h"

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>

namespace batchpurchase {

namespace {

// The serial column is always red with white text, even on a greyed row.
const QColor kSerialBack(220, 20, 20);
const QColor kGreyText(128, 128, 128);
const QColor kGreyBack(236, 236, 236);

}  // namespace

BatchPartsModel::BatchPartsModel(MemTable* parts, MemTable* config, QObject* parent)
    : TableRowsModel(parts, parent), m_config(config)
{
    // The order days and the price show only once a quotation is chosen.
    const auto ifChosen = [this](Cell cell) -> Cell {
        // An empty DefPrcID means no quotation is chosen yet, so the wrapped cell shows nothing.
        return [this, cell](int row) { return text(row, u"DefPrcID").isEmpty() ? QString() : cell(row); };
    };
    // The columns without shown text ("选择", "是否订货") get their content from the check-state and
    // decoration roles in data. The list's order must follow the Col constants used in data and
    // flags; the assert below checks only the count.
    QList<Column> columns{
        {.caption = QStringLiteral("选择")},
        {.caption = QStringLiteral("序号"), .shown = field(QStringLiteral("SerialNo")), .alignment = kCentred},
        {.caption = QStringLiteral("配件名称"), .shown = field(QStringLiteral("PartName"))},
        {.caption = QStringLiteral("配件编码"), .shown = field(QStringLiteral("PartNO"))},
        {.caption = QStringLiteral("需求\n品质"), .shown = qualityName(QStringLiteral("CstQlt")), .alignment = kCentred},
        {.caption = QStringLiteral("功能配置及描述"), .shown = [this](int row) { return configCell(row); }},
        {.caption = QStringLiteral("是否订货")},
        {.caption = QStringLiteral("订货天数"), .shown = ifChosen(field(QStringLiteral("ODDay"))), .alignment = kCentred},
        {.caption = QStringLiteral("单价"),
         .shown = ifChosen([this](int row) {
             // The price is formatted as currency with two decimals.
             return MemTableModel::displayText(FieldType::Currency, value(row, u"Price"), 2);
         }),
         .alignment = kRight},
        {.caption = QStringLiteral("价格\n品质"), .shown = qualityName(QStringLiteral("OfferQty")), .alignment = kCentred},
        {.caption = QStringLiteral("品质说明"), .shown = field(QStringLiteral("QltBak"))},
        {.caption = QStringLiteral("价格备注"), .shown = field(QStringLiteral("PriceBak"))},
        {.caption = QStringLiteral("数量"), .shown = field(QStringLiteral("Num")), .alignment = kCentred},
        // On one line in the cell; the tooltip has it as typed.
        {.caption = QStringLiteral("采购备注"),
         .shown = [this](int row) { return text(row, u"PurBak").replace(u'\n', u' '); },
         .tip = field(QStringLiteral("PurBak"))},
        {.caption = QStringLiteral("选择\n价格"), .shown = [this](int row) { return priceButton(row).text; }},
    };
    // The tooltip of a cell is its text (the remark's, as typed).
    for (Column& column : columns)
        column.tipShown = true;
    Q_ASSERT(columns.size() == ColumnCount);
    setColumns(std::move(columns));
    watch(config);
    // A change to one record refreshes its whole row, so the tick box, the grey colours and the
    // price button are redrawn along with the text.
    connect(parts, &MemTable::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); });
}

QString BatchPartsModel::configCell(int row) const
{
    // The configuration rows are found by the line's DocEntry and combined with its Remark.
    return configText(lineConfigRows(m_config, text(row, u"DocEntry")), text(row, u"Remark"));
}

bool BatchPartsModel::mayTick(int row) const
{
    // With no table nothing can be ticked. Otherwise the purchase rules decide from the chosen
    // quotation and CanPch.
    return table() && batchpurchase::mayTick(text(row, u"DefPrcID"), value(row, u"CanPch"));
}

BatchPartsModel::PriceButtonState BatchPartsModel::priceButton(int row) const
{
    // With no table the button has an empty default state; otherwise the text and enabled state
    // come from CanPch and the number of prices.
    if (!table())
        return {};
    const PriceButton b = batchpurchase::priceButton(value(row, u"CanPch"), value(row, u"PrcNum").toInt());
    return {b.text, b.enabled};
}

QVariant BatchPartsModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end of the table give no data.
    if (!index.isValid() || !table() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const bool canBuy = purchasable(value(row, u"CanPch"));
    switch (role) {
    case Qt::EditRole:
        // An edit value exists only in the two editable columns; it is what the editors load.
        if (index.column() == ColNum)
            return value(row, u"Num").toInt();
        if (index.column() == ColPurBak)
            return text(row, u"PurBak");
        return {};
    case Qt::CheckStateRole:
        // Returning no check state leaves the cell without a tick box, which the delegate then
        // covers with a blank button.
        if (index.column() == ColSele && mayTick(row))
            return value(row, u"Sele").toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        // The order icon shows only once a quotation is chosen and OdStat is 1.
        if (index.column() == ColOdStat && !text(row, u"DefPrcID").isEmpty() && value(row, u"OdStat").toInt() == 1)
            return enquirycards::orderPeriodIcon();
        return {};
    case Qt::BackgroundRole:
        if (index.column() == ColSerialNo)
            return kSerialBack;
        // A row that cannot be bought is drawn grey on a light grey background; the serial cell
        // keeps its own colours.
        return canBuy ? QVariant() : QVariant(kGreyBack);
    case Qt::ForegroundRole:
        if (index.column() == ColSerialNo)
            return QColor(Qt::white);
        return canBuy ? QVariant() : QVariant(kGreyText);
    default:
        return TableRowsModel::data(index, role);
    }
}

QVariant BatchPartsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return lineGridHeader(captions(), section, orientation, role);
}

Qt::ItemFlags BatchPartsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
    case ColSele:
        // The tick is checkable only when mayTick allows it, the same test used by data and
        // setData.
        if (mayTick(index.row()))
            f |= Qt::ItemIsUserCheckable;
        break;
    case ColNum:
    case ColPurBak:
        f |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return f;
}

bool BatchPartsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // setValue writes to the current record, so the row is made current first; a row that cannot
    // be positioned is rejected.
    if (!index.isValid() || !table() || !table()->setRecNo(index.row() + 1))
        return false;
    QVariant stored;
    const char16_t* field = nullptr;
    if (index.column() == ColSele && role == Qt::CheckStateRole && mayTick(index.row())) {
        field = u"Sele";
        // The check state is stored as a bool: true only for Qt::Checked.
        stored = value.toInt() == Qt::Checked;
    } else if (index.column() == ColNum && role == Qt::EditRole) {
        bool ok = false;
        const int n = value.toInt(&ok);
        // A value that is not a number or is outside kMinQuantity..kMaxQuantity is refused before
        // the table is touched.
        if (!ok || n < kMinQuantity || n > kMaxQuantity)
            return false;
        field = u"Num";
        stored = n;
    } else if (index.column() == ColPurBak && role == Qt::EditRole) {
        field = u"PurBak";
        stored = value.toString();
    } else {
        return false;
    }
    // The result is whether the field was written; post runs after setValue either way.
    table()->edit();
    const bool ok = table()->setValue(field, stored);
    table()->post();
    return ok;
}

// ---- delegate -----------------------------------------------------------------------------------------------------

QRect BatchPartsDelegate::buttonRect(const QRect& cell)
{
    // paint and editorEvent share this 3-pixel inset, so clicks count exactly on the button that
    // is drawn.
    return cell.adjusted(3, 3, -3, -3);
}

void BatchPartsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const BatchPartsModel*>(index.model());
    const bool priceColumn = index.column() == ColPriceButton;
    // A tick cell of an untickable row is drawn as a disabled button with no text.
    const bool blankTick = index.column() == ColSele && model && !model->mayTick(index.row());
    if (!model || (!priceColumn && !blankTick)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell's background first (grey rows, the selection), then a push button.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Clearing the text and the check indicator leaves the base drawing only the background and
    // the selection.
    cell.text.clear();
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);

    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.fontMetrics = option.fontMetrics;
    button.palette = option.palette;
    // Only the price column gets text and can be enabled. The blank tick button stays disabled and
    // is drawn with the disabled palette.
    if (priceColumn) {
        const BatchPartsModel::PriceButtonState s = model->priceButton(index.row());
        button.text = s.text;
        if (s.enabled)
            button.state |= QStyle::State_Enabled;
    }
    if (!(button.state & QStyle::State_Enabled))
        button.palette.setCurrentColorGroup(QPalette::Disabled);
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

bool BatchPartsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index)
{
    // Every event in the price column stops here, so the base class never edits or toggles these
    // cells. A click outside the button or on a disabled button does nothing.
    if (index.column() == ColPriceButton) {
        const auto* parts = qobject_cast<const BatchPartsModel*>(model);
        if (event->type() == QEvent::MouseButtonRelease && parts && parts->priceButton(index.row()).enabled) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
                emit priceButtonClicked(index.row());
                return true;
            }
        }
        return false;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget* BatchPartsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const
{
    if (index.column() == ColNum) {
        auto* spin = new QSpinBox(parent);
        spin->setObjectName(QStringLiteral("edtNum"));
        // The editor uses the same range that setData checks.
        spin->setRange(kMinQuantity, kMaxQuantity);
        spin->setFrame(false);
        // Each change reaches the table at once, so "加入购物车" sends what the editor shows.
        auto* self = const_cast<BatchPartsDelegate*>(this);
        connect(spin, &QSpinBox::valueChanged, self, [self, spin] { emit self->commitData(spin); });
        return spin;
    }
    if (index.column() == ColPurBak) {
        // A memo that stands over the cells below it, like a drop-down.
        auto* memo = new QPlainTextEdit(parent);
        memo->setObjectName(QStringLiteral("edtPurBak"));
        memo->setTabChangesFocus(true);
        auto* self = const_cast<BatchPartsDelegate*>(this);
        // Each keystroke is committed, so the table holds the remark exactly as the memo shows it.
        connect(memo, &QPlainTextEdit::textChanged, self, [self, memo] { emit self->commitData(memo); });
        return memo;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void BatchPartsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* spin = qobject_cast<QSpinBox*>(editor))
        spin->setValue(index.data(Qt::EditRole).toInt());
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        memo->setPlainText(index.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void BatchPartsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Takes typed text that has not been confirmed yet before the value is read.
        spin->interpretText();
        model->setData(index, spin->value());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        model->setData(index, memo->toPlainText());
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

void BatchPartsDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    if (qobject_cast<QPlainTextEdit*>(editor)) {
        QRect r = option.rect;
        // The memo keeps the cell's top-left corner but is at least 220 pixels wide and 96 pixels
        // high, so it reaches over the cells below.
        r.setWidth(qMax(r.width(), 220));
        r.setHeight(96);
        editor->setGeometry(r);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

}  // namespace batchpurchase
