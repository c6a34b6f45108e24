#include "aftersales/AfterSalesRegistration.h"

#include "aftersales/cancel/CancellationApplication.h"
#include "aftersales/cancel/uCancelGoodsApply.h"
#include "forms/ContractTable.h"
#include "aftersales/returns/uReturnGoodsSet.h"
#include "aftersales/returns/uReturngoodManage.h"
#include "aftersales/returns/uReturngoodsApply.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/AfterSales.h"

void registerAfterSalesForms(forms::FormRegistry& registry)
{
    // Each form of the subsystem adds its factory, entry or contract here as it is built.
    registry.registerListForm(forms::ListForm::CancelGoodsApply,
                              [](AppContext& context) -> QWidget* { return new TfrmCancelGoodsApply(context); });
    registry.contracts.provide<contracts::CancellationDialog>(&cancelgoods::applyForCancellation);
    registry.contracts.provide<contracts::ReturnDialog>(&returns::applyForReturn);
    registry.registerListForm(forms::ListForm::ReturnGoodsApply,
                              [](AppContext& context) -> QWidget* { return new TfrmReturngoodsApply(context); });
    registry.registerListForm(forms::ListForm::ReturnGoodManage,
                              [](AppContext& context) -> QWidget* { return new TfrmReturngoodManage(context); });
}
