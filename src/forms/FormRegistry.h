#pragma once
// What the subsystems make known to the rest of the program, filled by their registration functions before the
// main window is made (src/app builds one registry and hands it on; there is no global one):
// - the forms the main window opens but other subsystems build (purchasing, after-sales and company, chat, the
//   enquiry list, the dashboard, the login users and rights), reached through typed interfaces instead of their
//   controls. The main window shows an entry only when everything it opens is registered, so no entry leads to a
//   missing form;
// - entries of their own for the ribbon (`entries`, see EntryTable.h);
// - the forms one subsystem opens in another (`contracts`, see ContractTable.h and forms/contracts/).
//
// Modal forms are "values in, result out": the caller sets the typed inputs, runs the dialog through the UI
// services, reads the typed results and frees the form. List forms are MDI children that free themselves when
// closed; the main window keeps at most one of each kind.

#include "forms/ContractTable.h"
#include "forms/EntryTable.h"
#include "platform/core/Money.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

struct AppContext;
class IChatFacade;
class QWidget;

namespace forms {

// ---- Modal dialogs ---------------------------------------------------------------------------------------------

// A modal form: the dialog to run. Implemented by the form itself (it derives from QDialog and the interface).
class IModalForm {
public:
    virtual ~IModalForm() = default;
    virtual QDialog* dialog() = 0;
};

// A list dialog that loads its list on demand ("刷新列表") and is then shown modally: vehicles, owner companies,
// departments and staff, bank accounts, delivery addresses, login users.
class IRefreshListForm : public IModalForm {
public:
    virtual void refreshList() = 0;
};

// A record dialog opened for a new record: TableAction taAppend, then GetDetail loads the empty template.
class IAppendRecordForm : public IModalForm {
public:
    virtual void prepareAppend() = 0;
};

// The shopping cart ("我的购物车"). Run after refreshCart(); the result tells how it was left.
class IShopCartForm : public IModalForm {
public:
    static constexpr int kCheckedOut = 1;        // "完成" after a checkout: the caller opens the purchase orders
    static constexpr int kContinueShopping = 8;  // "<< 返回继续采购"
    virtual void refreshCart() = 0;
};

// The quantity dialog of one quotation ("采购配件确认").
struct PurchaseNumSetInput {
    QString pNum;            // the quantity as text
    QString pRemark;
    Money pPrice;
    bool IsSC = false;       // true: "确定" closes at once; false: the confirmation page asks cart or continue
    QString caption;         // empty: "采购配件确认"
    QString partName;        // edtPartName
    QString priceText;       // edtPrice
    QString moneyText;       // edtMoney
    QString confirmText;     // lbl1, the text of the confirmation page
    QString warningText;     // lblShowMsg; empty keeps the warning hidden
    QString okText;          // btnOK; empty keeps "确定"
};
struct PurchaseNumSetResult {
    QString quantity;        // the text of the quantity field
    QStringList remarkLines;
    bool IsOpenShopCart = false;
};
class IPurchaseNumSetForm : public IModalForm {
public:
    static constexpr int kAccepted = 1;
    virtual void setInput(const PurchaseNumSetInput& input) = 0;
    // Valid after the dialog closed with kAccepted.
    virtual PurchaseNumSetResult result() const = 0;
};

// The company data the main window hands to the company-information dialog ("完善企业信息") before GetDetail;
// the dialog shows them read-only.
struct CompanyRegistration {
    QString DocNum, Name, LinkMan, ShortName, AreaCode, Telephone, ExtsNum, Mobile, NatinTax, LandTax;
    QString District2, District3, District4;
    QString CorpKind;  // the company kind as text
    QString Source;    // the source as text
};
class ICompanyWellRegisterForm : public IModalForm {
public:
    virtual void setRegistration(const CompanyRegistration& data) = 0;
    virtual void GetDetail() = 0;
};

// The user's own settings ("个人设置"), opened on one page with the page tabs hidden.
class IUserManagementForm : public IModalForm {
public:
    enum class Page { Password, InputMethod };  // "登录密码修改", "输入法设置"
    virtual void showOnly(Page page) = 0;
};

// ---- MDI list forms ----------------------------------------------------------------------------------------------

// The list forms the main window keeps once each. The numbers of the function ids are those of OpenFunction.
enum class ListForm {
    Enquiry = 21,          // TFrmAccessoriesEnquiry, "价格管理"
    Purchase = 24,         // TFrmAccessoriesPurchase, "采购订单"
    Delivery = 25,         // TFrmAccessoriesDelivery, "发货单管理"
    RefundApply = 29,      // TFrmRefundApplyManage, "提现申请"
    CancelGoodsApply = 30, // TfrmCancelGoodsApply, "取消采购申请"
    ReturnGoodsApply = 31, // TfrmReturngoodsApply, "退货申请"
    ReturnGoodManage = 32, // TfrmReturngoodManage, "退货管理"
    RightSet = 100,        // TFrmRightSet, "权限管理"
    Dashboard = 101,       // TFrmMenu, "主界面"
};

// What the purchase-order list offers its openers: "我的采购单" reloads the list.
class IPurchaseListForm {
public:
    virtual ~IPurchaseListForm() = default;
    virtual void reloadList() = 0;
};
// What the delivery-note list offers: "待收货" shows the notes awaiting receipt.
class IDeliveryListForm {
public:
    virtual ~IDeliveryListForm() = default;
    virtual void showPending() = 0;
};
// What the enquiry list offers: "新增车型询价单" starts a new car-model enquiry.
class IEnquiryListForm {
public:
    virtual ~IEnquiryListForm() = default;
    virtual void startCarModelEnquiry() = 0;
};

// ---- The right-hand chat contacts and the service chats -------------------------------------------------------------

// The page " 朵朵慧问讯 " of the main window's right-hand area. The main window owns the widget.
class IContactsPanel {
public:
    virtual ~IContactsPanel() = default;
    virtual QWidget* widget() = 0;
    // Runs each time the area opens: the contact lists are loaded anew.
    virtual void panelOpening() = 0;
};

// ---- The registry ------------------------------------------------------------------------------------------------

template <typename Form>
using Factory = std::function<std::unique_ptr<Form>(AppContext&)>;
// A new MDI list form (parentless; the main window places it in its MDI area and the form frees itself).
using ListFormFactory = std::function<QWidget*(AppContext&)>;
// A routine of the main window that another subsystem supplies (the vehicle entries, the service chats).
using MainAction = EntryAction;

struct FormRegistry {
    // Purchasing, delivery and payment.
    Factory<IShopCartForm> shopCart;
    Factory<IPurchaseNumSetForm> purchaseNumSet;
    Factory<IModalForm> paymentOnline;   // "充值支付"
    Factory<IModalForm> corpAccount;     // "我的账目"

    // After-sales and company administration.
    Factory<IAppendRecordForm> companyDepartDetail;       // "企业部门信息"
    Factory<IAppendRecordForm> companyStaff;              // "企业员工信息"
    Factory<IRefreshListForm> companyDepartment;          // "企业部门与员工"
    Factory<IRefreshListForm> carOwnerManage;             // "车辆信息管理"
    Factory<IRefreshListForm> carOwnerCompanyManage;      // "车辆单位信息管理"
    Factory<IRefreshListForm> companyBankManage;          // "企业收款银行信息"
    Factory<IRefreshListForm> companyDlvAdressManage;     // "企业收货地址管理"
    Factory<ICompanyWellRegisterForm> companyWellRegister;

    // Login users and the user's own settings.
    Factory<IRefreshListForm> userInfoManage;             // "用户信息管理"
    Factory<IUserManagementForm> userManagement;          // "个人设置"

    // The chat client's facade, made by the login after a successful login and owned by the application object;
    // without one the program runs with the no-chat facade (reminders are stored all the same).
    std::function<IChatFacade*(AppContext&)> chatFacade;

    // The chat contacts page and the chat client's entries.
    std::function<std::unique_ptr<IContactsPanel>(AppContext&, QWidget* parent)> contactsPanel;
    MainAction exclusiveServiceChat;  // "企业专属客服"
    MainAction complaintsChat;        // "投诉与建议"
    MainAction chatHistory;           // "沟通记录"

    // The vehicle entries of the main window.
    MainAction newVehicleEnquiry;     // "增加车辆"
    MainAction quickVinSearch;        // "车架号码查询"

    // MDI list forms, the dashboard and the rights administration.
    std::map<ListForm, ListFormFactory> listForms;

    bool hasListForm(ListForm kind) const { return listForms.count(kind) > 0; }
    void registerListForm(ListForm kind, ListFormFactory factory) { listForms[kind] = std::move(factory); }

    // Entries of the subsystems' own, shown beside the main window's.
    EntryTable entries;
    // The forms one subsystem opens in another.
    ContractTable contracts;
};

}  // namespace forms
