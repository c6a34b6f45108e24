// The entries of the main window: the rights check of each, OpenFunction and the single list forms, and the
// modal forms the entries open.

#include "frame/uMain.h"

#include "platform/core/MemTable.h"
#include "platform/widgets/Backstage.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/Rights.h"
#include "remote/uApplicationDatabase.h"

#include <QMdiArea>
#include <QMdiSubWindow>

using mainwindow::Entry;
using mainwindow::Refusal;

namespace {

// Marks an MDI child with the kind of list form it is, so a second opening finds it whatever its class.
const char* const kListFormProperty = "orvaneListForm";

// Chooses the message for an entry's refusal; every refusal kind other than RightsAdmin gets the
// general no-right text.
QString refusalText(Refusal refusal)
{
    return refusal == Refusal::RightsAdmin ? RightsGate::noRightsAdminText() : RightsGate::noRightText();
}

// Runs a modal form and frees it; answers its result.
int runModal(ui::UiServices& services, forms::IModalForm& form)
{
    return services.execDialog(form.dialog());
}

}  // namespace

// The right is checked only when the entry is available, and doEntry runs only after both pass.
void TFrmMain::runEntry(Entry entry)
{
    if (!entryAvailable(entry) || !checkEntryRight(entry))
        return;
    doEntry(entry);
}

// An entry without a right id always passes; otherwise the right must be confirmed by the
// application database, and with no database the entry is refused with the warning shown.
bool TFrmMain::checkEntryRight(Entry entry)
{
    const mainwindow::EntryRule& rule = mainwindow::entryRule(entry);
    if (rule.rightId.isEmpty())
        return true;
    if (m_context.applicationDatabase && m_context.applicationDatabase->CheckOperateRights(rule.rightId))
        return true;
    m_context.services().messageDlg(refusalText(rule.refusal), ui::Icon::Warning, ui::Ok, this);
    return false;
}

void TFrmMain::doEntry(Entry entry)
{
    const forms::FormRegistry& f = m_forms;
    AppContext& ctx = m_context;
    switch (entry) {
    case Entry::ExitSystem:
        close();
        return;
    case Entry::AddDepartment:
    case Entry::AddStaff: {
        // The factory is picked by entry and called with the context; a null form ends the entry
        // without a message.
        auto form = (entry == Entry::AddDepartment ? f.companyDepartDetail : f.companyStaff)(ctx);
        if (!form)
            return;
        form->prepareAppend();
        runModal(m_context.services(), *form);
        return;
    }
    case Entry::AddVehicle:
        f.newVehicleEnquiry(*this);
        return;
    case Entry::VinSearch:
        f.quickVinSearch(*this);
        return;
    case Entry::PriceManage:
    case Entry::PurchaseOrders:
    case Entry::Deliveries:
    case Entry::CancelApply:
    case Entry::ReturnApply:
    case Entry::ReturnManage:
    case Entry::Withdrawal:
        OpenFunction(mainwindow::entryRule(entry).functionId);
        return;
    case Entry::ShopCart: {
        int result = 0;
        {
            auto cart = f.shopCart(ctx);
            if (!cart)
                return;
            cart->refreshCart();
            result = runModal(m_context.services(), *cart);
        }
        // A checked-out cart opens the purchase list through OpenFunction, so that list's rights
        // check still applies.
        if (result == forms::IShopCartForm::kCheckedOut)
            OpenFunction(int(forms::ListForm::Purchase));
        return;
    }
    case Entry::Payment:
    case Entry::AccountBook: {
        auto form = (entry == Entry::Payment ? f.paymentOnline : f.corpAccount)(ctx);
        if (form)
            runModal(m_context.services(), *form);
        return;
    }
    case Entry::Vehicles:
        runRefreshList(f.carOwnerManage);
        return;
    case Entry::OwnerCompanies:
        runRefreshList(f.carOwnerCompanyManage);
        return;
    case Entry::InternalChat:
        openContactsPanel();
        return;
    case Entry::ChatHistory:
        f.chatHistory(*this);
        return;
    case Entry::RightsAdmin:
        showListForm(forms::ListForm::RightSet);
        return;
    case Entry::ExclusiveService:
        f.exclusiveServiceChat(*this);
        return;
    case Entry::Complaints:
        f.complaintsChat(*this);
        return;
    case Entry::DepartStaff:
        runRefreshList(f.companyDepartment);
        return;
    case Entry::LoginUsers:
        runRefreshList(f.userInfoManage);
        return;
    case Entry::CompanyInfo:
        runCompanyRegistration();
        return;
    case Entry::BankInfo:
        runRefreshList(f.companyBankManage);
        return;
    case Entry::DeliveryAddress:
        runRefreshList(f.companyDlvAdressManage);
        return;
    case Entry::ChangePassword:
    case Entry::InputMethodSettings: {
        auto form = f.userManagement(ctx);
        if (!form)
            return;
        form->showOnly(entry == Entry::ChangePassword ? forms::IUserManagementForm::Page::Password
                                                      : forms::IUserManagementForm::Page::InputMethod);
        runModal(m_context.services(), *form);
        return;
    }
    }
}

// The list is refreshed before the modal run, so the form opens showing current data.
void TFrmMain::runRefreshList(const forms::Factory<forms::IRefreshListForm>& factory)
{
    auto form = factory(m_context);
    if (!form)
        return;
    form->refreshList();
    runModal(m_context.services(), *form);
}

// With no application database the registration stays default-built; otherwise each field is read
// from the company table's current record as a string.
forms::CompanyRegistration TFrmMain::companyRegistration() const
{
    forms::CompanyRegistration data;
    if (!m_context.applicationDatabase)
        return data;
    MemTable& company = *m_context.applicationDatabase->kbmtblCompany;
    auto text = [&](QStringView field) { return company.value(field).toString(); };
    data.DocNum = text(u"DocNum");
    data.Name = text(u"Name");
    data.LinkMan = text(u"LinkMan");
    data.ShortName = text(u"ShortName");
    data.AreaCode = text(u"AreaCode");
    data.Telephone = text(u"Telephone");
    data.ExtsNum = text(u"ExtsNum");
    data.Mobile = text(u"Mobile");
    data.NatinTax = text(u"NatinTax");
    data.LandTax = text(u"LandTax");
    data.District2 = text(u"District2");
    data.District3 = text(u"District3");
    data.District4 = text(u"District4");
    data.CorpKind = mainwindow::corpKindText(text(u"CorpKind"));
    // Source is set only when sourceText returns a value; otherwise it keeps its default.
    if (const auto source = mainwindow::sourceText(text(u"Source"), text(u"OthSourc")))
        data.Source = *source;
    return data;
}

// Order matters: the registration is set before GetDetail, and both happen before the modal run.
void TFrmMain::runCompanyRegistration()
{
    auto form = m_forms.companyWellRegister(m_context);
    if (!form)
        return;
    form->setRegistration(companyRegistration());
    form->GetDetail();
    runModal(m_context.services(), *form);
}

// ---- List forms ---------------------------------------------------------------------------------------------------

void TFrmMain::OpenFunction(int FunctionID)
{
    // An empty optional means no known function, so nothing opens; an empty list means no right is
    // needed; otherwise holding any one listed right is enough.
    const std::optional<QStringList> rights = mainwindow::functionRights(FunctionID);
    const auto kind = forms::ListForm(FunctionID);
    if (!rights || !m_forms.hasListForm(kind))
        return;
    if (!rights->isEmpty()) {
        bool held = false;
        for (const QString& right : *rights)
            held = held || (m_context.applicationDatabase && m_context.applicationDatabase->CheckOperateRights(right));
        if (!held) {
            m_context.services().messageDlg(RightsGate::noRightText(), ui::Icon::Warning, ui::Ok, this);
            return;
        }
    }
    bool wasOpen = false;
    QWidget* form = showListForm(kind, &wasOpen);
    // Only a purchase list that was already open is reloaded; a newly made one loaded its data
    // while it was created.
    if (wasOpen && kind == forms::ListForm::Purchase)
        if (auto* list = dynamic_cast<forms::IPurchaseListForm*>(form))
            list->reloadList();
}

QWidget* TFrmMain::showListForm(forms::ListForm kind, bool* wasOpen)
{
    // The out flag is cleared first, so it reads false on every path that makes a form or finds
    // none.
    if (wasOpen)
        *wasOpen = false;
    if (!m_forms.hasListForm(kind))
        return nullptr;
    if (findListForm(kind)) {
        raiseListForms(kind);
        activateMergedContext();
        if (wasOpen)
            *wasOpen = true;
        // Searched again after raising, so the answer is the copy now in front.
        return findListForm(kind);
    }
    return createListForm(kind);
}

QWidget* TFrmMain::findListForm(forms::ListForm kind) const
{
    // StackingOrder lists from bottom to top, so walking it backwards returns the front-most
    // matching form.
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* form = (*it)->widget();
        // A closed form is only waiting to be freed.
        if (form && !form->isHidden() && form->property(kListFormProperty).toInt() == int(kind))
            return form;
    }
    return nullptr;
}

void TFrmMain::raiseListForms(forms::ListForm kind)
{
    // Bottom-most first, so the one the user had in front last ends in front.
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* sub : windows) {
        QWidget* form = sub->widget();
        if (!form || form->isHidden() || form->property(kListFormProperty).toInt() != int(kind))
            continue;
        if (sub->isMinimized())
            sub->showNormal();
        mdiArea->setActiveSubWindow(sub);
        sub->raise();
    }
}

QWidget* TFrmMain::createListForm(forms::ListForm kind)
{
    // A kind with no factory, or with a null one, is treated as not available.
    const auto it = m_forms.listForms.find(kind);
    if (it == m_forms.listForms.end() || !it->second)
        return nullptr;
    // A list form may load from the server while it is made, and the window stays live meanwhile: a second click
    // on its entry then must not make a second one.
    if (m_makingListForms.contains(int(kind)))
        return nullptr;
    // The kind stays marked only while its factory runs, so a re-entrant call for the same kind
    // returns null instead of making a second form.
    m_makingListForms.insert(int(kind));
    QWidget* form = it->second(m_context);
    m_makingListForms.remove(int(kind));
    if (!form)
        return nullptr;
    // The kind is stamped on the form so findListForm and raiseListForms recognise it whatever its
    // class.
    form->setProperty(kListFormProperty, int(kind));
    QMdiSubWindow* sub = mdiArea->addSubWindow(form);
    // Closing the sub-window frees it together with the form inside.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(form->windowTitle());
    sub->setWindowIcon(form->windowIcon());
    // A form that frees itself takes its tab along.
    connect(form, &QObject::destroyed, sub, &QObject::deleteLater);
    form->show();
    // Every new list form opens maximised and becomes the active sub-window.
    sub->showMaximized();
    mdiArea->setActiveSubWindow(sub);
    return form;
}
