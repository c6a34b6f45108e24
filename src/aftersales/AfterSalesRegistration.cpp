/*
 * Registers the three after-sales list forms and the two after-sales dialog contracts with the
 * form registry. addList records each form twice, once as a list form with its function id, right
 * and business, and once as a ribbon entry under "交易平台" / "取消采购/退货管理". The entry's run opens that
 * same function id through the host. The two contracts are bound to free functions that apply for
 * a cancellation or a return.
 */
#include "aftersales/AfterSalesRegistration.h"

#include "aftersales/cancel/CancelGoodsRules.h"
#include "aftersales/cancel/CancellationApplication.h"
#include "aftersales/cancel/uCancelGoodsApply.h"
#include "aftersales/returns/ReturnListText.h"
#include "aftersales/returns/uReturnGoodsSet.h"
#include "aftersales/returns/uReturngoodManage.h"
#include "aftersales/returns/uReturngoodsApply.h"
#include "forms/ContractTable.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/AfterSales.h"
#include "remote/Rights.h"

namespace {

// A list form of the group "取消采购/退货管理" and its entry, opened through OpenFunction with its right.
struct AfterSalesList {
    QString id;
    QString caption;
    ui::Glyph glyph;
    // Sets the order within the ribbon group; the three forms use 2200, 2201 and 2202.
    int position;
    // The list form and the entry's run share this id, so the entry opens the same function that
    // the list form is registered under.
    int functionId;
    QString right;
    QString business;
    // Creates the form's widget from the application context when the list form is opened.
    std::function<QWidget*(AppContext&)> make;
};

void addList(forms::FormRegistry& registry, const AfterSalesList& list)
{
    const QString provider = QStringLiteral("aftersales");
    registry.listForms.add({.id = list.id,
                            .provider = provider,
                            .functionId = list.functionId,
                            .rights = {list.right},
                            .business = list.business,
                            .make = list.make});
    // The id is copied so the lambda captures an int. The list argument is a temporary that is
    // gone once addList returns.
    const int functionId = list.functionId;
    registry.entries.add({.id = list.id,
                          .provider = provider,
                          .caption = list.caption,
                          .glyph = list.glyph,
                          .ribbon = {{QStringLiteral("交易平台"), QStringLiteral("取消采购/退货管理"), list.position, true}},
                          .listForm = list.id,
                          .business = list.business,
                          .run = [functionId](forms::EntryHost& host) { host.OpenFunction(functionId); }});
}

}  // namespace

void registerAfterSalesForms(forms::FormRegistry& registry)
{
    addList(registry, {QStringLiteral("CancelApply"), QStringLiteral("取消采购申请"), ui::Glyph::Cancel, 2200, 30,
                       rights::cancelApply, cancelgoods::kBusiness,
                       [](AppContext& context) -> QWidget* { return new TfrmCancelGoodsApply(context); }});
    addList(registry, {QStringLiteral("ReturnApply"), QStringLiteral("退货申请"), ui::Glyph::Return, 2201, 31,
                       rights::returnApply, returns::kApplyBusiness,
                       [](AppContext& context) -> QWidget* { return new TfrmReturngoodsApply(context); }});
    addList(registry, {QStringLiteral("ReturnManage"), QStringLiteral("退货管理"), ui::Glyph::ReturnManage, 2202, 32,
                       rights::returnManage, returns::kReturnsBusiness,
                       [](AppContext& context) -> QWidget* { return new TfrmReturngoodManage(context); }});
    // Binds each contract type to the function that serves it.
    registry.contracts.provide<contracts::CancellationDialog>(&cancelgoods::applyForCancellation);
    registry.contracts.provide<contracts::ReturnDialog>(&returns::applyForReturn);
}
