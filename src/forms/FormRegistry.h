#pragma once
// What the subsystems make known to the rest of the program, filled by their registration functions before the
// main window is made (src/app builds one registry and hands it on; there is no global one). Each subsystem adds,
// in its one registration file:
// - its entries of the main window, as data (`entries`, see EntryTable.h): the main window names none of them;
// - its MDI list forms, by id (`listForms`);
// - the forms other subsystems open in it (`contracts`, see ContractTable.h and forms/contracts/).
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
#include <memory>

struct AppContext;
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
    // Clicks "刷新列表". False when the server refused the list for a right the user does not hold (the refusal was
    // shown): the list is then not opened. Any other failure leaves it to be opened and refreshed.
    virtual bool refreshList() = 0;
};

// A record dialog opened for a new record: TableAction taAppend, then GetDetail loads the empty template.
class IAppendRecordForm : public IModalForm {
public:
    // False when the server refused the template for a right the user does not hold (as refreshList).
    virtual bool prepareAppend() = 0;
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

// What an entry runs for the usual kinds of form, made by `make` when the entry runs and freed when it closed:
// a list dialog loaded on demand, a record dialog opened for a new record, a plain modal form.
EntryAction refreshListAction(Factory<IRefreshListForm> make);
EntryAction appendRecordAction(Factory<IAppendRecordForm> make);
EntryAction modalAction(Factory<IModalForm> make);
// Runs a modal form through the UI services; the dialog's result.
int runModal(AppContext& context, IModalForm& form);

// The one registry of the program: what each subsystem's registration function plugs in.
struct FormRegistry {
    // The main window's entries.
    EntryTable entries;
    // The MDI list forms, by id.
    ListFormTable listForms;
    // The forms one subsystem opens in another (and the chat client's facade and contacts page).
    ContractTable contracts;
};

}  // namespace forms
