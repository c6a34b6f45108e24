#pragma once
// Page "1查找车辆" of the enquiry wizard: the company's vehicles found by name, plate or VIN, 9 cards a page, the
// nothing-found sheet, a new vehicle record and the acceptance of a platform correction. "下一步" (or a double
// click on a card) hands the focused vehicle to the wizard.
//
// A page counts as shown only after its load succeeded: choosing a page whose load failed loads it again.

#include "enquiry/wizard/VehicleStep.h"

#include <QWidget>

class MemTable;
class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
struct AppContext;

namespace paging {
class PageBar;
}

namespace guide {
class CardView;
struct CardRow;
}

class GuideVehiclePage : public QWidget {
    Q_OBJECT
public:
    GuideVehiclePage(AppContext& context, QWidget* parent = nullptr);

    QLineEdit* edtCarSearch = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnADD = nullptr;
    QLabel* lblHint = nullptr;
    QStackedWidget* pgcVehicles = nullptr;
    guide::CardView* grdCarOwner = nullptr;
    QWidget* shtNothing = nullptr;
    QPushButton* btnReSearch = nullptr;
    QPushButton* btnADD2 = nullptr;
    paging::PageBar* pager = nullptr;   // hidden for one page or none
    QLabel* lblRedHint = nullptr;
    QPushButton* btnCarOwnNext = nullptr;
    QPushButton* btnCancel = nullptr;
    QAction* N2 = nullptr;  // "接受校正信息"

    MemTable* kbmtblCarOwner = nullptr;
    MemTable* kbmtblCompany = nullptr;

    // The vehicle the list is restricted to (a vehicle just added); empty: the search text decides.
    QString KQOwnID;

    // "搜索": counts the vehicles and shows page 1 with the focus on its first card, or the nothing-found handling.
    void btnSearchClick();
    // The search the wizard runs as it opens on this page: the focus is in 车辆搜索 and stays there, so that what
    // the user types meanwhile is kept and Enter searches it rather than taking the first vehicle.
    void searchOnOpening();
    // Loads one page (or, with KQOwnID set, the one vehicle); false when the request failed.
    bool LoadVehiclePage(paging::PageWindow window = {});
    // The selected page again, keeping the focused vehicle.
    void ReloadVehiclePage();
    void btnADDClick();
    void N2Click();
    void btnCarOwnNextClick();
    void btnReSearchClick();
    // The state of a new wizard ("继续询价").
    void reset();

    // The focused vehicle's row; -1 when none.
    int focusedVehicle() const;

signals:
    void headerChanged(int percent, const QString& caption);
    void vehicleTaken(const guidevehicles::VehicleChoice& vehicle);
    void cancelRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* buildSearchBar();
    QStackedWidget* buildVehicles();
    // The card of the vehicle at `row` of the found ones.
    QList<guide::CardRow> vehicleCard(int row) const;
    QHBoxLayout* buildBottomRow();
    void SearchVehicles();
    void showSearchHeader();
    void showCards(bool found);
    void showCardMenu(const QPoint& pos);

    AppContext& m_context;
    bool m_focusStaysInSearch = false;  // while the opening search runs
};
