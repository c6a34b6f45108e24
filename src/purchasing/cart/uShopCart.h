#pragma once
// TFrmShopCart ("我的购物车"): the server-side shopping cart and its checkout in one fixed-size modal dialog of
// five pages: the cart (its lines ticked, edited, deleted), the order page (address, settlement, logistics and
// freight depot, balance deduction, remark), the sending page, and the success and failure pages. The cart page
// is uShopCart.cpp and uShopCart.Cards.cpp, the order and result pages uShopCart.Order.cpp and
// uShopCart.Options.cpp; what needs no widget is CartLogic.
//
// Callers create it, call refreshCart() (btnRefreshClick), run it through the UI services and read the result:
// 1 after "完成" (orders were submitted), 8 after "<< 返回继续采购", 2 after "取消" on an order page.

#include "forms/FormRegistry.h"
#include "frame/uBase.h"
#include "platform/core/Money.h"
#include "purchasing/cart/CartLogic.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

class MemTable;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace kq {
class TkqBand;
class TkqCheckBox;
class TkqDBLable;
class TkqImage;
class TkqPanelGrid;
class TkqScrollBox;
class TkqBandButton;
}  // namespace kq

class TFrmShopCart : public TFrmBase, public forms::IShopCartForm {
    Q_OBJECT
public:
    explicit TFrmShopCart(AppContext& context, QWidget* parent = nullptr);
    ~TFrmShopCart() override;

    QDialog* dialog() override { return this; }

    // The orange of the buttons that order ("立即下单 >>", "提交").
    static inline const QColor kOrderOrange{230, 80, 40};
    void refreshCart() override { btnRefreshClick(); }

    enum Page { pgCart = 0, pgOrder = 1, pgSending = 2, pgSuccess = 3, pgFailure = 4 };

    // ---- header ----
    QLabel* lblCaption = nullptr;
    QProgressBar* pbGuide = nullptr;
    QStackedWidget* pages = nullptr;

    // ---- cart page ----
    QRadioButton* rbValid = nullptr;    // "显示有效报价配件"
    QRadioButton* rbExpired = nullptr;  // "显示报价失效配件"
    QPushButton* btnRefresh = nullptr;
    QLabel* lblCount = nullptr;  // "(n)" after "购物车商品总数："
    kq::TkqScrollBox* scrollBox = nullptr;
    kq::TkqPanelGrid* grid = nullptr;
    kq::TkqCheckBox* chkAll = nullptr;  // "全选"
    QLabel* lblTotalNum = nullptr;
    QLabel* lblTotalM = nullptr;
    QPushButton* btnDelBatch = nullptr;
    QPushButton* btnDelAll = nullptr;
    QPushButton* btnPch = nullptr;
    QPushButton* btnClose = nullptr;
    MemTable* kbmtblCarType = nullptr;
    MemTable* kbmtblPart = nullptr;
    MemTable* kbmtblConfig = nullptr;

    // ---- order page ----
    kq::TkqScrollBox* viewBox = nullptr;
    kq::TkqPanelGrid* gridView = nullptr;
    QLabel* lblSplit = nullptr;
    QTableView* tvAddress = nullptr;
    QStandardItemModel* addressModel = nullptr;
    QPushButton* btnAddress = nullptr;
    QCheckBox* chkSendMsg = nullptr;
    QCheckBox* chkDefault = nullptr;
    QGroupBox* grpSettlement = nullptr;
    QButtonGroup* settlementGroup = nullptr;
    QLabel* lblBalance = nullptr;
    QPushButton* btnBalance = nullptr;
    QGroupBox* grpLogistics = nullptr;
    QButtonGroup* logisticsGroup = nullptr;
    QGroupBox* grpDepot = nullptr;
    QLineEdit* btnFrDpNtNm = nullptr;  // the depot in use: text OtherName, tool tip its DatarowID
    QToolButton* btnDepotPick = nullptr;
    QLabel* lblShortName = nullptr;
    QLineEdit* edtShortName = nullptr;
    QLabel* lblDepotAddress = nullptr;
    QLineEdit* edtDepotAddress = nullptr;
    QLineEdit* edtArriveTo = nullptr;
    QCheckBox* chkDDt = nullptr;  // "使用余额抵扣："
    QLineEdit* cxcrncydtDdt = nullptr;
    QLabel* lblOrderTotal = nullptr;
    QLabel* lblToPay = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btn4 = nullptr;        // "上一步"
    QPushButton* btnCancel = nullptr;   // "取消"
    // ---- result pages ----
    QPushButton* btnOK = nullptr;       // "完成"
    QPushButton* btn3 = nullptr;        // "返回上一步"
    QPushButton* btnCancelFail = nullptr;
    MemTable* kbmtblAddress = nullptr;
    MemTable* kbmtblFreight = nullptr;
    MemTable* kbmtblCarTypeView = nullptr;
    MemTable* kbmtblPartView = nullptr;

    // ---- state ----
    Money FTotalM;
    int FTotalNum = 0;
    int FIsMustPay = 0;
    QStringList FCarTypeIDList, FPartIDList;
    QString FPurchaseID1, FPurchaseID2, FPurchaseID3;
    QString FNowAddressID;
    cart::Districts FNow;
    bool FOptionsComputed = false;  // the options were computed for FNow (cleared by "上一步")
    QString FNowSettlment;
    int FIsSprtDtrt = 0;
    Money BlnMny, CanUseMny;
    QString LockErrorMsg;
    QString lastTempId() const { return m_lastTempId; }

    // ---- handlers ----
    void btnRefreshClick();
    void btnPchClick();
    void btnCloseClick();
    void btnDelBatchClick();
    void btnDelAllClick();
    void kqdblblEditRemarkClick(kq::TkqDBLable* label);
    void kqdblblPartDelClick(kq::TkqDBLable* label);
    void kqdblblCarTypeNameClick(kq::TkqDBLable* label);
    void btnSendClick();
    void btnCancelClick();
    void btn4Click();
    void btn3Click();
    void btnOKClick();
    void btnAddressClick();
    void btnBalanceClick();
    void btnFrDpNtNmPropertiesButtonClick();
    void chkDDtClick();
    void deductionChanged();
    void takeDeduction(Money v);
    void settlementChanged();
    void logisticsChanged();
    void addressRowChanged(int row);
    void EditDlvAddress();

    // The totals shown: recomputed from the ticked lines with a tick box.
    cart::Totals currentTotals() const;

protected:
    // Escape leaves as the title bar's close does: by the shown page's own way out, nothing while the orders go.
    void reject() override { close(); }
    void closeEvent(QCloseEvent* event) override;

private:
    void buildHeader(QVBoxLayout* root);
    QWidget* buildCartPage();
    QWidget* buildOrderPage();
    // The order page's sections, top to bottom, and what their widgets run.
    void buildAddresses(QWidget* page, QVBoxLayout* col);
    QHBoxLayout* buildDeliveryOptions(QWidget* page);
    void buildDepotBox(QWidget* page);
    QHBoxLayout* buildDeductionRow(QWidget* page);
    void buildOrderCommands(QWidget* page, QVBoxLayout* col);
    void connectOrderPage();
    QWidget* buildResultPage(bool success);
    // A label of the pages' large texts: the form's font at `pixels`, bold, in `colour` (a style sheet colour).
    static QLabel* largeLabel(QWidget* parent, const QString& text, const QString& name, int pixels,
                              const QString& colour);
    // A scroll box on `page` holding a grid of the cards of these tables, the vehicles as its master (the object
    // names of the box and the grid in that order; `preview`: the order page's cards).
    std::pair<kq::TkqScrollBox*, kq::TkqPanelGrid*> cardsBox(QWidget* page, const std::array<const char*, 2>& names,
                                                             MemTable* vehicles, MemTable* lines, bool preview);
    void setUpTemplates(kq::TkqPanelGrid* target, MemTable* vehicles, MemTable* lines, bool preview);
    void onAppendBand(kq::TkqBand* band, MemTable* vehicles, MemTable* lines, bool preview);
    void onCarTypeLabel(kq::TkqDBLable* label, kq::TkqBand* band, MemTable* lines);
    void onPartLabel(kq::TkqDBLable* label, kq::TkqBand* band, bool preview);
    void onPartImage(kq::TkqImage* image);
    void showPage(Page page);
    bool GetShopCartData();
    void showTotals();
    void scheduleRefresh();
    QList<kq::TkqBand*> lineBands() const;

    void CollectSelectedLines();
    void BuildOrderPreview();
    void GetDlvAddress();
    void fillAddressModel();
    void RefreshDlvOptions();
    void rebuildGroup(QButtonGroup* group, QGroupBox* box, const QStringList& items, const QStringList& values);
    void chainRebuiltControls();
    void GetTrStyles();
    void GetFreightDepots(const QString& style);
    void takeDepot(const QString& id, const QString& otherName, const QString& shortName, const QString& address);
    void clearDepot();
    int currentAddressRow() const;
    bool CheckDeduction(Money amount);
    bool SubmitOrders();
    void sendReminders();
    std::optional<Money> deductionValue() const;

    QTimer* tmr1 = nullptr;
    QWidget* m_cartFooter = nullptr;
    int m_iconLeft = 218;  // where the next small icon of a line goes (FNowPriceLeft1)
    bool m_inDeductionMessage = false;  // a message of the deduction box is up: changes wait for it
    QString m_acceptedDeduction = QStringLiteral("0.00");  // the deduction box's last amount within the balance
    bool m_inAddressQuestion = false;   // the change-address question is up: selection changes are not asked again
    bool m_sending = false;             // a submission waits for its answer: "提交" does nothing more
    bool m_ownArea = false;
    QString m_lastTempId;
    // Lines and amount per cart vehicle, taken from the whole line table before a list is built: the grid shows
    // the line table filtered to one vehicle while it builds.
    QHash<QString, std::pair<int, Money>> m_vehicleSums, m_viewSums;
    static QHash<QString, std::pair<int, Money>> sumsByVehicle(MemTable* lines);
};
