#pragma once
// TFrmFreightDpmSel ("选择货运部"): picks one freight depot of the list the checkout loaded. A filter narrows the
// list to depots whose short name, or else whose outlet name, contains the typed text (letter case ignored);
// neighbouring rows of one short name share its cell.

#include "frame/uBase.h"

#include <QSortFilterProxyModel>

#include <optional>

class MemTable;
class MemTableModel;
class QLineEdit;
class QPushButton;
class QTableView;

class DepotFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Empty (after trimming): every row passes.
    void setText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_text;  // upper-cased, trimmed
};

class TFrmFreightDpmSel : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmFreightDpmSel(AppContext& context, QWidget* parent = nullptr);

    struct Depot {
        QString id, otherName, shortName, address;
    };
    // A copy of the checkout's depots (kbmtblFreightSel).
    void setDepots(const MemTable& depots);
    // The current row after "选中".
    std::optional<Depot> chosen() const;

    MemTable* kbmtblFreightSel = nullptr;
    QLineEdit* edtFilter = nullptr;
    QTableView* grid = nullptr;
    QPushButton* btnSelect = nullptr;  // "选中"
    QPushButton* btnCancel = nullptr;  // "取消"
    DepotFilter* filter = nullptr;

protected:
    void reject() override {}
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mergeShortNames();
    MemTableModel* m_model = nullptr;
};
