/*
 * Hosts the order bands over a panel grid inside a plain widget, with eight in-memory tables
 * standing for the datasets of a details reply. The constructor sets up the tables, the scroll
 * box, the grid and the band templates. load then fills the tables from a reply, the detail tables
 * first and the master last, so the grid builds the cards while every detail row is already
 * present. The finders look up built bands by their kind and id.
 */
#pragma once
// A view that shows the order bands of a set of detail tables in a panel grid, as the order list and the order
// detail do: the tables filled detail tables first and the orders last, which builds the cards.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "purchasing/orders/OrderBands.h"
#include "remote/AppContext.h"
#include "remote/uTools.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace ordersamples {

class BandsHost {
public:
    BandsHost(AppContext& context, orderbands::BandView view)
    {
        host.resize(orderbands::kBandWidth + 40, 700);
        // Each of the eight tables gets the shared MemTable setup before anything reads it.
        for (auto& t : tables) {
            t = std::make_unique<MemTable>();
            SetupMemTable(*t);
        }
        scrollBox = new kq::TkqScrollBox(&host);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scrollBox);
        grid = new kq::TkqPanelGrid;
        grid->setGeometry(0, 0, orderbands::kBandWidth + 10, 100);
        grid->style().Color = QColor(244, 246, 249);
        grid->Leftwidth = 5;
        grid->Rightwidth = 5;
        grid->Topwidth = 5;
        // Table 0, the heads, drives the grid; the other tables reach the cards only through the
        // bands.
        grid->setMasterDataSource(tables[0].get());
        bands = std::make_unique<orderbands::OrderBands>(
            context, &host, view,
            orderbands::BandTables{tables[0].get(), tables[1].get(), tables[2].get(), tables[3].get(), tables[4].get(),
                                   tables[5].get(), tables[7].get()});
        // The templates go on the grid before it is attached to the scroll box and before any data
        // is loaded.
        bands->setUpOrderTemplates(*grid);
        scrollBox->setPanelGrid(grid);
    }

    void load(const QList<rpc::Table>& d)
    {
        // The master is closed before the detail tables change, and it is filled again last at the
        // end of this method.
        tables[0]->close();
        for (int i : {6, 5, 4, 7, 3, 2, 1})
            rpc::tableToMemTable(d.at(i), *tables[i]);
        rpc::tableToMemTable(d.at(0), *tables[0]);
        // The grid is opened only when no band exists yet; on later loads, refilling the master is
        // relied on instead.
        if (!grid->firstBand())
            grid->open();
        scrollBox->relayout();
    }

    // The kind is the template name kept in CountUserData1, such as "Part", "Order" or "CarType".
    QList<kq::TkqBand*> bandsOf(const QString& kind) const
    {
        QList<kq::TkqBand*> out;
        for (kq::TkqBand* b : grid->bands())
            if (b->CountUserData1 == kind)
                out.append(b);
        return out;
    }
    // Returns the first band whose UserData1 is the id, or nullptr when no band matches.
    kq::TkqBand* part(const QString& id) const
    {
        for (kq::TkqBand* b : bandsOf(QStringLiteral("Part")))
            if (b->UserData1 == id)
                return b;
        return nullptr;
    }
    kq::TkqBand* order(const QString& id) const
    {
        for (kq::TkqBand* b : bandsOf(QStringLiteral("Order")))
            if (b->UserData1 == id)
                return b;
        return nullptr;
    }
    kq::TkqBand* vehicle(const QString& id) const
    {
        for (kq::TkqBand* b : bandsOf(QStringLiteral("CarType")))
            if (b->UserData1 == id)
                return b;
        return nullptr;
    }

    QWidget host;
    // Indexed the same way as the reply's datasets.
    std::unique_ptr<MemTable> tables[8];
    kq::TkqScrollBox* scrollBox = nullptr;
    kq::TkqPanelGrid* grid = nullptr;
    std::unique_ptr<orderbands::OrderBands> bands;
};

}  // namespace ordersamples
