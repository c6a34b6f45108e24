#pragma once
// TFrmCarOwnerSel ("车辆选择"): the picker of a customer vehicle, 9 a page, by a keyword (plate, nickname or VIN),
// shown as cards or as a table, with the quick add and edit of a vehicle. It loads itself when shown; after result
// 1 the caller reads KQOwnID, CarTypeID, CarTpOrg, CVIN and the chosen row's name.

#include "forms/PagedListController.h"
#include "forms/contracts/Vehicles.h"
#include "frame/uBase.h"

class MemTable;
class QHBoxLayout;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace paging {
class PageBar;
}

namespace records {
class RecordTableModel;
}

class TFrmCarOwnerSel : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmCarOwnerSel(AppContext& context, QWidget* parent = nullptr);
    ~TFrmCarOwnerSel() override;

    // Results (and KQOwnID, inside, the vehicle an add restricts the list to).
    QString KQOwnID;
    QString CarTypeID;
    QString CarTpOrg;
    QString CVIN;
    QString chosenName() const;
    // Run by forms::runModal: the chosen vehicle once accepted.
    using Result = contracts::VehiclePicker::Result;
    Result output() const { return {KQOwnID, CarTypeID, CarTpOrg, CVIN, chosenName()}; }

    QString keyword() const { return m_keyword; }

    // The count and page 1 of the current restriction (the added vehicle or the keyword of the last search).
    void CountVehicles();

    MemTable* kbmtblCarOwner = nullptr;
    MemTable* kbmtblCompany = nullptr;
    records::RecordTableModel* model = nullptr;
    QLineEdit* edtSearch = nullptr;
    QPushButton* btnSearch = nullptr;   // "查找车辆(&S)"
    QPushButton* btnView = nullptr;     // "显示为表格模式" / "显示为卡片模式"
    QStackedWidget* pgcView = nullptr;
    QListView* lvCards = nullptr;
    QTableView* grdTable = nullptr;
    paging::PageBar* pager = nullptr;   // nine vehicles a page; hidden for one page or none
    QPushButton* btnAdd = nullptr;      // "新增车辆(&A)"
    QPushButton* btnEdit = nullptr;     // "修改车辆(&E)"
    QPushButton* btnSelect = nullptr;   // "选定车辆(&D)"
    QPushButton* btnCancel = nullptr;   // "取消(&C)"

public slots:
    void btnSearchClick();
    void btnSelectClick();
    void btnAddClick();
    void btnEditClick();
    void btnViewClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The picker's parts, top to bottom: the search, the cards and the table, the pages, the buttons.
    QHBoxLayout* buildSearchHead();
    void buildViews();
    QHBoxLayout* buildButtons();
    // Loads a page, the vehicle `focusId` made current when it is on it; false when the load failed.
    bool loadPage(int page, const QString& focusId = {});
    void selectCurrentInViews();
    QString m_keyword;
    bool m_shown = false;
    quint64 m_load = 0;
};
