#pragma once
// TFrmCarTypeViewOrigin ("车型数据"): the platform's car-model library browsed without a vehicle at hand: origin,
// then brand, then car type with its sales versions, then the parameter sheet of one sales version. Brands and
// car types arrive a page at a time and are shown as tiles. Opened modally from the dashboard; nothing is
// handed back.

#include "forms/contracts/CarModels.h"
#include "frame/uBase.h"
#include "platform/core/MemTable.h"

#include <QHash>

#include <initializer_list>

class CarParamGrid;
class PageBar;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QScrollArea;
class QStackedWidget;

class TFrmCarTypeViewOrigin : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmCarTypeViewOrigin(AppContext& context, QWidget* parent = nullptr);

    // Run by forms::runModalWith once it was made ready.
    using Result = contracts::CarModelLibrary::Result;
    Result output() const { return {}; }
    ~TFrmCarTypeViewOrigin() override;

    // Asks for the origins' numbers of brands; called by the opener before showing.
    void LoadOrigins();

    // What the tests and the dashboard read and drive.
    QStackedWidget* pages() const { return pgcMain; }
    QWidget* originsPage() const { return tsOrigins; }
    QWidget* brandsPage() const { return tsBrands; }
    QWidget* carTypesPage() const { return tsCarTypes; }
    QWidget* salePage() const { return tsSale; }
    PageBar* brandPager() const { return pgrBrand; }
    PageBar* carTypePager() const { return pgrCarType; }
    QLabel* countLabel(const QString& origin) const { return m_countLabels.value(origin); }
    QWidget* brandTiles() const;
    QWidget* carTypeTiles() const;
    QListWidget* versionList() const { return lstSale; }
    CarParamGrid* paramGrid() const { return grdParams; }
    QString FpOrigin, FpBrand;
    int FpCountBrand = 0;
    int FpCountCar = 0;

    void chooseOrigin(const QString& origin);
    void chooseBrand(const QString& brand);
    void chooseSaleVersion(const QString& carType, const QString& docEntry);

private:
    QWidget* buildOriginsPage();
    QWidget* buildBrandsPage();
    QWidget* buildCarTypesPage();
    QWidget* buildSalePage();
    // The head of a page: the back button to `target`, then the labels of the path, ">" between them.
    QHBoxLayout* pathHead(QWidget* target, QWidget* page, std::initializer_list<QLabel*> path);
    // A page of tiles: its head over the tiles over their pager, which answers `chosen`.
    PageBar* layTilesPage(QWidget* page, QHBoxLayout* head, QScrollArea* tiles, void (TFrmCarTypeViewOrigin::*chosen)(int));

    bool LoadBrandPage(int page);
    bool LoadCarTypePage(int page);
    void ShowBrandTiles(int page);
    void ShowCarTypeTiles(int page);
    void brandPageChosen(int page);
    void carTypePageChosen(int page);

    // The two levels of tiles, brands of the chosen origin and car types of the chosen brand: what a choice one
    // level up sets, how a page of the level loads and shows, and where the level stands.
    struct TileLevel {
        QString progressText;
        QString* choice;
        bool (TFrmCarTypeViewOrigin::*load)(int page);
        void (TFrmCarTypeViewOrigin::*show)(int page);
        PageBar* pager;
        const int* count;
        int perPage;
        const int* pageShown;
        QWidget* page;
        QScrollArea* tiles;
    };
    TileLevel brandLevel();
    TileLevel carTypeLevel();
    // Opens the level's first page for the choice; a first page that fails to load keeps the choice before.
    void choose(const TileLevel& level, const QString& choice);
    // Shows another page of the level; one that fails to load leaves the pager on the page shown.
    void pageChosen(const TileLevel& level, int page);
    void fillParams(int row);
    void setHeaderLabels();

    MemTable kbmtblOrigin, kbmtblBrand, kbmtblCarType, kbmtblCarTypeSale, kbmFLDCH;
    int m_brandPageShown = 0;
    int m_carTypePageShown = 0;

    QStackedWidget* pgcMain = nullptr;
    QWidget *tsOrigins = nullptr, *tsBrands = nullptr, *tsCarTypes = nullptr, *tsSale = nullptr;
    QHash<QString, QLabel*> m_countLabels;
    QLabel *lblBrandOrigin = nullptr, *lblCarOrigin = nullptr, *lblCarBrand = nullptr;
    QLabel *lblSaleOrigin = nullptr, *lblSaleBrand = nullptr, *lblSaleName = nullptr;
    QScrollArea* scbBrand = nullptr;
    QScrollArea* scbCarType = nullptr;
    PageBar* pgrBrand = nullptr;
    PageBar* pgrCarType = nullptr;
    QListWidget* lstSale = nullptr;
    CarParamGrid* grdParams = nullptr;
    QList<int> m_saleRows;  // rows of kbmtblCarTypeSale in the version list
};
