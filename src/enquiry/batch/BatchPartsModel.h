#pragma once
// The grid of the batch purchase over its part table: one row per part as the table shows it (after the
// "purchasable only" filter), the columns in the form's order, the configuration text from the configuration
// table, the tick only where a quotation is chosen, quantity and purchase remark editable. The delegate paints
// the price button and the disabled tick, and edits the quantity (1 to 9999) and the remark (a memo).

#include "forms/TableRowsModel.h"

#include <QPointer>
#include <QStyledItemDelegate>

class MemTable;

namespace batchpurchase {

enum Column {
    ColSele,
    ColSerialNo,
    ColPartName,
    ColPartNO,
    ColCstQlt,
    ColConfig,
    ColOdStat,
    ColODDay,
    ColPrice,
    ColOfferQty,
    ColQltBak,
    ColPriceBak,
    ColNum,
    ColPurBak,
    ColPriceButton,
    ColumnCount
};

class BatchPartsModel : public forms::TableRowsModel {
    Q_OBJECT
public:
    BatchPartsModel(MemTable* parts, MemTable* config, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The part row's values the delegate needs.
    bool mayTick(int row) const;
    struct PriceButtonState {
        QString text;
        bool enabled = false;
    };
    PriceButtonState priceButton(int row) const;

private:
    QString configCell(int row) const;

    QPointer<MemTable> m_config;
};

class BatchPartsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit BatchPartsDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

signals:
    // The price button of a row was clicked (only while it is enabled).
    void priceButtonClicked(int row);

private:
    static QRect buttonRect(const QRect& cell);
};

}  // namespace batchpurchase
