/*
 * A modal picker over one part's quotations. The caller fills kbmtblTempPrice, and PriceModel
 * shows that table in a read-only grid that selects one row at a time. When the model resets, the
 * first row becomes current, so "确定" without a click takes the first quotation. "确定" or a double
 * click stores the current row's DatarowID in BPriceID and closes with Ok. "取消" closes with Cancel
 * and leaves BPriceID unset.
 */
#include "enquiry/batch/uBatchPrice.h"

#include "enquiry/batch/BatchPurchaseRules.h"
#include "forms/FormWidgets.h"
#include "forms/TableRowsModel.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "platform/core/MemTableModel.h"
#include "platform/widgets/UiServices.h"
#include "remote/uTools.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The quotations as the dialog shows them: ordering, days, price, quality name and the two remarks.
class PriceModel : public forms::TableRowsModel {
public:
    // The first column shows no text of its own. Its content is the tooltip here and the icon that
    // data() adds.
    PriceModel(MemTable* prices, QObject* parent) : TableRowsModel(prices, parent)
    {
        setColumns({
            {.caption = QStringLiteral("是否订货"),
             .alignment = kCentred,
             .tip = [this](int row) { return ordered(row) ? QStringLiteral("需订货") : QStringLiteral("现货"); }},
            {.caption = QStringLiteral("订货天数"), .shown = field(QStringLiteral("ODDay")), .alignment = kCentred},
            {.caption = QStringLiteral("单价"),
             .shown = [this](int row) { return MemTableModel::displayText(FieldType::Currency, value(row, u"Price"), 2); },
             .alignment = kRight},
            {.caption = QStringLiteral("价格品质"), .shown = qualityName(QStringLiteral("Quality")), .alignment = kCentred},
            {.caption = QStringLiteral("品质说明"), .shown = field(QStringLiteral("QltBak")), .alignment = kCentred},
            {.caption = QStringLiteral("价格备注"), .shown = field(QStringLiteral("PriceBak")), .alignment = kCentred},
        });
    }
    // Only horizontal display captions are answered. The vertical header is hidden anyway.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return captions().value(section);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only column 0 gets an icon, and the OdStat test picks between the ordering icon and the
        // green tick.
        if (role == Qt::DecorationRole && index.column() == 0)
            return ordered(index.row()) ? enquirycards::orderPeriodIcon() : inStockIcon();
        return TableRowsModel::data(index, role);
    }

private:
    // Only OdStat 1 counts as ordered. Any other value, including an empty one, counts as in
    // stock.
    bool ordered(int row) const { return value(row, u"OdStat").toInt() == 1; }
    // A green tick: the part is in stock.
    static QPixmap inStockIcon()
    {
        QPixmap pm(16, 16);
        // The pixmap starts uninitialised, so it is cleared to transparent before the tick is
        // drawn.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(34, 139, 34), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)});
        return pm;
    }
};

}  // namespace

TFrmBatchPrice::TFrmBatchPrice(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmBatchPrice"), batchpurchase::kPriceCaption);
    // The table is prepared before the model that reads it is constructed.
    SetupMemTable(kbmtblTempPrice);

    m_model = new PriceModel(&kbmtblTempPrice, this);
    grdPrice = new QTableView(this);
    grdPrice->setObjectName(QStringLiteral("grdPrice"));
    grdPrice->setModel(m_model);
    grdPrice->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPrice->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPrice->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPrice->verticalHeader()->hide();
    grdPrice->verticalHeader()->setDefaultSectionSize(24);
    grdPrice->horizontalHeader()->setStretchLastSection(true);
    // Columns 0 to 3 are 64 pixels wide and the quality remark column is 100. The last column, the
    // price remark, takes the remaining width.
    for (int c = 0; c < 4; ++c)
        grdPrice->setColumnWidth(c, 64);
    grdPrice->setColumnWidth(4, 100);

    btnOK = forms::button(this, QStringLiteral("确定"), "btnOK");
    btnCancel = forms::button(this, QStringLiteral("取消"), "btnCancel");
    // With auto-default off, neither button becomes the default button when it gets focus.
    for (QPushButton* b : {btnOK, btnCancel})
        b->setAutoDefault(false);
    auto* buttons = forms::trailingButtons({btnOK, btnCancel});
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(6, 6, 6, 6);
    main->addWidget(grdPrice, 1);
    main->addLayout(buttons);
    setFixedSize(510, 172);

    connect(btnOK, &QPushButton::clicked, this, &TFrmBatchPrice::pick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(ui::modal::Cancel); });
    // Double clicks only pick when the table has rows.
    connect(grdPrice, &QTableView::doubleClicked, this, [this] {
        if (kbmtblTempPrice.recordCount() > 0)
            pick();
    });
    // The current row is the first one until the buyer picks another.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_model->rowCount() > 0)
            grdPrice->setCurrentIndex(m_model->index(0, 0));
    });
    FormCreate();
}

TFrmBatchPrice::~TFrmBatchPrice() = default;

// "确定" takes the current row; on an empty list it closes without a choice.
void TFrmBatchPrice::pick()
{
    const QModelIndex current = grdPrice->currentIndex();
    // The bound check keeps a current index left from an earlier reset from reading past the
    // table. If it fails, BPriceID stays as it was, and the dialog still closes with Ok.
    if (current.isValid() && current.row() < kbmtblTempPrice.recordCount())
        BPriceID = kbmtblTempPrice.value(current.row(), u"DatarowID").toString();
    done(ui::modal::Ok);
}
