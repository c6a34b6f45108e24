#pragma once
// TFrmAccessoriesEnquiry ("价格管理"): the company's car-model enquiries as cards, page by page from the server.
// An MDI child whose ribbon tab "询价" merges into the main ribbon. The head searches by part name, plate,
// purchasable quotations, status and (in its second row) document number, vehicle and entry dates; the cards show
// each enquiry with its parts and, beside each part, the suppliers' quotations.
//
// Paging is PagedListController's: the head's conditions are read when a count is made, and every page of that
// count keeps them. "清空查询条件" empties the fields and the kept search lines for the next count only. Quoted
// prices are shown only to a user with the right to see them (the server sends none to anybody else).

#include "enquiry/uAccessoriesEnquiry.ActionRules.h"
#include "forms/CardListForm.h"
#include "forms/FormRegistry.h"
#include "frame/uBase.h"
#include "platform/widgets/Ribbon.h"

#include <QHash>
#include <QSet>

class MemTable;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace kq {
class TkqBand;
class TkqDBLable;
class TkqImage;
class TkqPanelGrid;
class TkqScrollBox;
class TkqBandButton;
class TBasePanel;
struct TkqBandTemplate;
}  // namespace kq
namespace bandcontrols {
struct CardLook;
}
namespace paging {
class CardListFrame;
class SearchHead;
class PagerBar;
}

class TFrmAccessoriesEnquiry : public TFrmBase,
                               public paging::CardListForm,
                               public ui::IRibbonProvider,
                               public forms::IEnquiryListForm {
    Q_OBJECT
public:
    explicit TFrmAccessoriesEnquiry(AppContext& context, QWidget* parent = nullptr);
    ~TFrmAccessoriesEnquiry() override;

    // ui::IRibbonProvider
    QString ribbonDocumentName() const override { return QStringLiteral("车型询价单管理"); }
    QList<ui::RibbonTabSpec> ribbonTabs() const override;
    // forms::IEnquiryListForm: "新增车型询价单" (the wizard, once a subsystem provides it).
    void startCarModelEnquiry() override;

    // The list's state (FDocKind: "0" own enquiries, "1" voided ones; ten a page).
    QString FDocStatus;               // the status filter of the last search
    bool FIsCanLookPrice = false;     // the user may see quoted prices

    // The page's tables, filled by the details request (the enquiries in kbmtblOrder).
    MemTable* kbmtblPart = nullptr;
    MemTable* kbmtblPrice = nullptr;
    MemTable* kbmtblConfig = nullptr;
    MemTable* kbmtblDocImgNum = nullptr;
    MemTable* kbmtblPartImgNum = nullptr;

    // The search head.
    QLabel* lblTitle = nullptr;       // "我的询价单" / "已作废询价单"
    QLineEdit* edtPartName = nullptr;
    QLineEdit* edtPlateNum = nullptr;
    QCheckBox* chkPch = nullptr;      // "仅显示可采购单据"
    QComboBox* cbbStatus = nullptr;   // "询价单状态："
    QPushButton* btnSearch = nullptr; // "搜索/刷新"
    QLabel* lnkMore = nullptr;        // "更多筛选条件" / "精简筛选条件"
    QPushButton* btnPrior = nullptr;  // "<<"
    QPushButton* btnNext = nullptr;   // "下一页>>"
    QWidget* pnlMore = nullptr;       // the second row
    QLineEdit* edtDocNum = nullptr;
    QLineEdit* edtOwner = nullptr;    // "车辆称呼：", read-only
    QToolButton* btnOwner = nullptr;  // the vehicle picker
    QCheckBox* chkFrom = nullptr;
    QDateEdit* dtpFrom = nullptr;
    QCheckBox* chkTo = nullptr;
    QDateEdit* dtpTo = nullptr;
    QPushButton* btnClear = nullptr;  // "清空查询条件"

    QTimer* tmr2 = nullptr;           // the reload after an action (100 ms, once)

    QAction* actNewEnquiry = nullptr;  // "新增车型询价单"
    QAction* actOwnList = nullptr;     // "我的车型询价单"
    QAction* actVoidedList = nullptr;  // "已作废询价单"
    QAction* actShopCart = nullptr;    // "我的购物车"

    // ---- Actions (uAccessoriesEnquiry.Actions.cpp) ----------------------------------------------------------
    // The edit lock read: true when nobody else holds the enquiry. A failed read shows the query error.
    bool CheckEnquiryLock(const QString& enquiryId);
    // The print of an enquiry: the template from the server (or the program's own) filled with the enquiry and
    // its parts, in the print preview.
    void PrintEnquiry(const QString& enquiryId);
    // What the print fills in besides the parts; set by "打印询价单" for the one print and cleared afterwards.
    QString PDocNum, PCarTypeName, PVIN, PCustName;

    // A button of an enquiry, part or quotation card, by its tag (the controls' click events come here).
    void enquiryButtonClick(kq::TkqBand* band, const QString& key);
    void partButtonClick(kq::TkqBand* band, const QString& key);
    void addQuotationToCart(kq::TkqBand* quotation);
    // The clickable pictures and labels of the cards.
    void showCarPictures(kq::TkqBand* enquiry);
    void showPartPictures(kq::TkqBand* part);
    void openWholeEnquiryChat(kq::TkqBand* enquiry);
    void openSupplierChat(kq::TkqBand* quotation);
    void showCorrectedCarModel(kq::TkqBand* enquiry);
    void showPartRemarks(kq::TkqBand* part);
    // "我的购物车": the cart, and after a checkout the purchase orders.
    void openShopCart();

public slots:
    void btnSearchClick() { search(); }
    void lnkMoreClick() { toggleMore(); }
    void btnClearClick();
    void btnOwnerClick() { pickOwner(); }
    void showOwnList();
    void showVoidedList();
    // Counts with the kept conditions and shows page 1.
    void QueryPageCount() { countDocuments(); }
    // Reloads the list from its first page once control is back in the event loop (after an action).
    void reloadList() { reloadLater(); }

protected:
    // paging::CardListForm
    paging::CardListHead buildHead() override;
    void describeCards() override { setUpTemplates(); }
    void readSearch() override;
    ParamText listLines() const override;
    // The tick "仅显示可采购单据" counts as a condition of every count, not only of a search.
    QStringList countFilter() const override;
    QString nothingFoundText() const override;
    void initialLoad() override;
    // The enquiries with a quotation in force.
    void readDetails(const QList<rpc::Table>& tables) override;
    // While the part-name field holds a search, the part cards none of whose texts holds a word of it are hidden;
    // a cleared field shows every part again, whatever the last search was.
    QString pageFilter() const override;

private:
    void switchList(const QString& kind);

    // Cards (uAccessoriesEnquiry.Cards.cpp).
    void setUpTemplates();
    // The three levels of a card, each on its parent's template: the enquiry, its parts, their quotations.
    void setUpEnquiryBand(const bandcontrols::CardLook& card, kq::TkqBandTemplate& e);
    void setUpPartBand(const bandcontrols::CardLook& card, kq::TkqBandTemplate& p);
    void setUpQuotationBand(const bandcontrols::CardLook& card, kq::TkqBandTemplate& q);
    void onAppendBand(kq::TkqBand* band);
    void onEnquiryLabel(kq::TkqDBLable* label, kq::TkqBand* band);
    void onEnquiryButton(kq::TkqBandButton* button);
    void onEnquiryImage(kq::TkqImage* image);
    void onPartLabel(kq::TkqDBLable* label, kq::TkqBand* band);
    void onPartButton(kq::TkqBandButton* button);
    void onPartImage(kq::TkqImage* image);
    void onPriceLabel(kq::TkqDBLable* label, kq::TkqBand* band);
    void onPriceButton(kq::TkqBandButton* button);
    void onPriceImage(kq::TkqImage* image);
    void showStatusDiagram(const QString& inqStats, const QString& caption);
    void wireCardEvents();

    // Actions (uAccessoriesEnquiry.Actions.cpp).
    // The row of a record in one of the page's tables, with the filter the cards left cleared; -1 when missing.
    int rowOf(MemTable* table, const QString& field, const QString& id) const;
    QString enquiryValue(const QString& enquiryId, const char16_t* field) const;
    QString partValue(const QString& partId, const char16_t* field) const;
    void changeVehicle(kq::TkqBand* enquiry);
    void voidEnquiry(kq::TkqBand* enquiry);
    void deletePart(kq::TkqBand* part);
    void showPartDetail(kq::TkqBand* part);
    void openWizard(kq::TkqBand* enquiry, int mode);
    void openSolution(kq::TkqBand* enquiry);
    void openBatchPurchase(kq::TkqBand* enquiry);
    void printEnquiryClick(kq::TkqBand* enquiry);
    // The picture gallery of a document; once pictures were added, the enquiry's counterpart gets `reminder` and
    // the list reloads. Everything shown is read before the gallery opens (the list may be rebuilt meanwhile).
    void addPictures(const QString& caption, const QString& docId, const QString& group, const QString& reminder,
                     const QString& enquiryId);
    // The cart line of a quotation ("GetShopCart" 3): nullopt when it has none or the lookup failed (`ok` false,
    // the error shown).
    std::optional<enquiryactions::CartLine> GetCartLine(const QString& quotationId, bool* ok);
    // The vehicle's name as the card shows it.
    QString vehicleCaption(const QString& enquiryId) const;
    // "KQ车型简称：…" and "车辆称呼：…" of a dialog's input (used in the .Actions part only).
    template <class Input>
    void setVehicleCaptions(Input& in, const QString& enquiryId) const;
    bool hasEffectiveQuote(const QString& enquiryId) const;
    int pictureCount(MemTable* counts, const QString& docId, const QString& field) const;

    // The enquiries of the page with a quotation in force (the quotation table itself is filtered per part while
    // the cards are built).
    QSet<QString> m_effectiveQuotes;
    int m_nowOrderLeft = 3;   // FNowOrderLeft1: the next visible enquiry button's left
    int m_nowPartTop = 3;     // FNowPartTop1
    int m_nowPartLeft = 620;  // FNowPartLeft1
    int m_nowPriceLeft = 218; // FNowPriceLeft1
};
