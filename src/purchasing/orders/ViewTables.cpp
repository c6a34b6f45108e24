/*
 * Creates the view's tables on the owner and records which reply dataset fills each one, so the
 * view can load a reply in a single loop.
 */
#include "purchasing/orders/ViewTables.h"

#include "platform/core/MemTable.h"
#include "remote/uTools.h"

namespace orderbands {

ViewTables::ViewTables(QObject* owner, BandView view)
{
    const auto make = [owner] {
        auto* t = new MemTable(owner);
        SetupMemTable(*t);
        return t;
    };
    const bool orderView = isOrderView(view);
    kbmtblCarType = make();
    kbmtblPart = make();
    kbmtblConfig = make();
    kbmtblDocImgNum = make();
    kbmtblPartImgNum = make();
    // Only the order views keep payments, as dataset 6, listed first.
    if (orderView) {
        kbmtblPay = make();
        m_datasets.append({6, kbmtblPay});
    }
    m_datasets.append({{5, kbmtblPartImgNum}, {4, kbmtblDocImgNum}});
    if (view != BandView::DeliveryDetail) {
        kbmtblRemark = make();
        // Dataset 6 carries the remarks in the delivery list because that view has no payments;
        // the delivery detail leaves kbmtblRemark null, and bandTables passes it on as null.
        m_datasets.append({orderView ? 7 : 6, kbmtblRemark});
    }
    m_datasets.append({{3, kbmtblConfig}, {2, kbmtblPart}, {1, kbmtblCarType}});
}

BandTables ViewTables::bandTables(MemTable* documents) const
{
    return {documents, kbmtblCarType, kbmtblPart, kbmtblConfig, kbmtblDocImgNum, kbmtblPartImgNum, kbmtblRemark};
}

}  // namespace orderbands
