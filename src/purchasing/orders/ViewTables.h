#pragma once
// The page tables of a view of the order bands: the order list, the order detail, the delivery list and the
// delivery detail each derive from this, so each has the same tables under the same names, read from the same
// datasets of its reply in the same order and handed to the bands alike. The view keeps its documents (the orders,
// or the delivery notes: Dataset0) itself.
//
//     class TFrmPurchaseDetail : public TFrmBase, public orderbands::ViewTables { … };
//     TFrmPurchaseDetail::TFrmPurchaseDetail(…) : TFrmBase(…), ViewTables(this, BandView::OrderDetail) { … }
//     for (const auto& [index, table] : datasets()) rpc::tableToMemTable(reply->dataset(index), *table);
//     bands = new orderbands::OrderBands(context, this, BandView::OrderDetail, bandTables(kbmtblOrder));

#include "purchasing/orders/OrderBands.h"

#include <QList>

#include <utility>

class MemTable;
class QObject;

namespace orderbands {

class ViewTables {
public:
    MemTable* kbmtblCarType = nullptr;     // Dataset1: the vehicles
    MemTable* kbmtblPart = nullptr;        // Dataset2: the parts
    MemTable* kbmtblConfig = nullptr;      // Dataset3: the configuration values of the enquiry parts
    MemTable* kbmtblDocImgNum = nullptr;   // Dataset4: the documents' picture counts
    MemTable* kbmtblPartImgNum = nullptr;  // Dataset5: the parts' picture counts
    MemTable* kbmtblPay = nullptr;         // Dataset6 of the order views: the payments, kept and not shown
    MemTable* kbmtblRemark = nullptr;      // the enquiry remarks: Dataset7 of the order views, Dataset6 of the
                                           // delivery list; the delivery detail has none

    ViewTables(const ViewTables&) = delete;
    ViewTables& operator=(const ViewTables&) = delete;

protected:
    // Makes the tables the view reads, on `owner`.
    ViewTables(QObject* owner, BandView view);
    ~ViewTables() = default;

    // The tables by their dataset in the view's reply, in the order they are filled: the side tables, the parts,
    // and the vehicles last (the cards look the others up as they are built; the documents come after them all).
    const QList<std::pair<int, MemTable*>>& datasets() const { return m_datasets; }
    // What the bands read, with `documents` the view's orders or notes.
    BandTables bandTables(MemTable* documents) const;

private:
    QList<std::pair<int, MemTable*>> m_datasets;
};

}  // namespace orderbands
