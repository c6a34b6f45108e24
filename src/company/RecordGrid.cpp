#include "company/RecordGrid.h"

#include "controls/panelgrid/kqPanelGrid.RowNumberHeader.h"
#include "forms/records/RecordTableModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace company {

QTableView* makeRecordGrid(QWidget* owner, const QString& objectName, records::RecordTableModel* model)
{
    auto* grid = new QTableView(owner);
    grid->setObjectName(objectName);
    grid->setVerticalHeader(new kq::TkqRowNumberHeader(grid));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [model](const QModelIndex& current) {
                         if (current.isValid())
                             model->setCurrentRow(current.row());
                     });
    return grid;
}

}  // namespace company
