#include "company/CompanyOwnForms.h"

#include "company/account/uCorpAccount.h"
#include "company/account/uRefundApplyManage.h"
#include "company/accounts/uCompanyBankManage.h"
#include "company/accounts/uCompanyDlvAdressDetail.h"
#include "company/accounts/uCompanyDlvAdressManage.h"
#include "company/info/uCompanyWellRegister.h"
#include "company/staff/StaffPicker.h"
#include "company/staff/uCompanyDepartDetail.h"
#include "company/staff/uCompanyDepartment.h"
#include "company/staff/uCompanyStaff.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/Addresses.h"
#include "forms/contracts/Staff.h"

void registerCompanyOwnForms(forms::FormRegistry& registry)
{
    registry.companyDepartment = [](AppContext& context) -> std::unique_ptr<forms::IRefreshListForm> {
        return std::make_unique<TFrmCompanyDepartment>(context);
    };
    registry.companyDepartDetail = [](AppContext& context) -> std::unique_ptr<forms::IAppendRecordForm> {
        return std::make_unique<TFrmCompanyDepartDetail>(context);
    };
    registry.companyStaff = [](AppContext& context) -> std::unique_ptr<forms::IAppendRecordForm> {
        return std::make_unique<TFrmCompanyStaff>(context);
    };
    registry.companyBankManage = [](AppContext& context) -> std::unique_ptr<forms::IRefreshListForm> {
        return std::make_unique<TFrmCompanyBankManage>(context);
    };
    registry.companyDlvAdressManage = [](AppContext& context) -> std::unique_ptr<forms::IRefreshListForm> {
        return std::make_unique<TFrmCompanyDlvAdressManage>(context);
    };
    registry.companyWellRegister = [](AppContext& context) -> std::unique_ptr<forms::ICompanyWellRegisterForm> {
        return std::make_unique<TFrmCompanyWellRegister>(context);
    };
    registry.corpAccount = [](AppContext& context) -> std::unique_ptr<forms::IModalForm> {
        return std::make_unique<TFrmCorpAccount>(context);
    };
    registry.registerListForm(forms::ListForm::RefundApply,
                              [](AppContext& context) -> QWidget* { return new TFrmRefundApplyManage(context); });
    registry.contracts.provide<contracts::StaffPicker>(
        [](AppContext& context, QWidget* parent,
           const contracts::StaffPicker::Input&) -> std::optional<contracts::StaffPicker::Result> {
            const std::optional<staff::StaffPick> pick = staff::runStaffPicker(context, parent);
            if (!pick)
                return std::nullopt;
            return contracts::StaffPicker::Result{pick->id,        pick->name,      pick->areaCode,
                                                  pick->telephone, pick->extension, pick->mobile};
        });
    registry.contracts.provide<contracts::AddressDialog>(
        [](AppContext& context, QWidget* parent,
           const contracts::AddressDialog::Input& in) -> std::optional<contracts::AddressDialog::Result> {
            const QString id =
                runCompanyDlvAdressDetail(context, parent, in.append ? QString() : in.DocEntry, in.SetCheck);
            if (id.isEmpty())
                return std::nullopt;
            return contracts::AddressDialog::Result{id};
        });
}
