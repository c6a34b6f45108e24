#pragma once
// The line model under both grids of a solution dialog: the rows of an in-memory line table, each with a link kind
// and a link id (NextKind/NextLkID on old lines, LastKind/LastLkID on solution lines). It resets when its tables
// load and keeps the selected link, whose rows the subclasses draw highlighted; they give the columns.

#include "forms/TableRowsModel.h"

namespace solutiongrids {

class LinkedLinesModel : public forms::TableRowsModel {
    Q_OBJECT
public:
    LinkedLinesModel(MemTable* lines, QString kindField, QString linkField, QObject* parent = nullptr);

    void setSelectedLink(const QString& link);

    QString linkOf(int row) const;
    QString kindText(int row) const;
    // The first row whose link id is the given one; -1 when none (or when it is empty).
    int firstRowOfLink(const QString& link) const;
    QStringList linkIds() const;
    // The texts of one field, row by row.
    QStringList texts(QStringView field) const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    // The row belongs to the selected link.
    bool highlighted(int row) const;
    void refreshColumn(int column) { refreshColumns(column, column); }

private:
    QString m_kind;
    QString m_link;
    QString m_selectedLink;
};

}  // namespace solutiongrids
