// The card commands only the purchase-order list has: the order's solution (or the order behind a solution), the
// whole-order cancellation application, paying, cancelling the order, the part's cancellation application or its
// delivery note, and the order's status. The commands every order view shares (details, pictures, conversations,
// part details, logs) are the order bands' own.
//
// Each command reads what it needs from its band before it opens anything: the list may be rebuilt while a dialog
// or a call waits. A command that changed data never rebuilds the cards itself: it asks for the search again (the
// 100 ms timer) or the count step, both run once the event that raised the command is over.

#include "controls/panelgrid/kqPanelGrid.CtrLib.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/Dialogs.h"
#include "forms/ContractTable.h"
#include "forms/FormRegistry.h"
#include "forms/OpenContract.h"
#include "forms/contracts/AfterSales.h"
#include "forms/contracts/Orders.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/orders/CommandGuard.h"
#include "purchasing/orders/OrderBands.h"
#include "purchasing/orders/PurchaseListRequests.h"
#include "purchasing/orders/uAccessoriesPurchase.h"
#include "purchasing/solutions/PurchaseSolutionRules.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"

#include <QPointer>
#include <QTimer>

namespace {

namespace tag = orderbands::tag;
using orderbands::CommandGuard;

}  // namespace

const QString TFrmAccessoriesPurchase::kOrderCancelled = QStringLiteral("取消采购已经处理完成!");

QString TFrmAccessoriesPurchase::cancelOrderQuestion(const QString& docNum)
{
    return QStringLiteral("您确定要取消单号为:") + docNum + QStringLiteral("的采购单吗？");
}

void TFrmAccessoriesPurchase::cardCommand(const QString& key, kq::TkqBand* band)
{
    if (!band)
        return;
    if (key == tag::Status) {
        // The order's status steps, in my orders only: a voided order's label says so and nothing more.
        if (FDocKind == purchaselist::kOwnList)
            bands->orderStatus(band);
    } else if (key == tag::Solution) {
        solutionClick(band);
    } else if (key == tag::WholeCancel) {
        wholeCancelClick(band);
    } else if (key == tag::Pay) {
        payClick(band);
    } else if (key == tag::CancelOrder) {
        cancelOrderClick(band);
    } else if (key == tag::PartLink) {
        partLinkClick(band);
    }
}

void TFrmAccessoriesPurchase::countLater()
{
    QTimer::singleShot(0, this, &TFrmAccessoriesPurchase::CountOrders);
}

bool TFrmAccessoriesPurchase::readRecord(MemTable* table, const QString& id, const std::function<void(MemTable&)>& read)
{
    if (!table || !table->active() || id.isEmpty())
        return false;
    // The grid filters the detail tables per band while it builds the cards: the record is looked for among all
    // rows, and the filter is left as it was found.
    const bool filtered = table->filtered();
    table->setFiltered(false);
    const bool found = table->locate(u"DocEntry", id);
    if (found)
        read(*table);
    table->setFiltered(filtered);
    return found;
}

void TFrmAccessoriesPurchase::solutionClick(kq::TkqBand* band)
{
    CommandGuard guard(this, m_cardBusy);
    const forms::FormRegistry& registry = context().forms();
    if (!guard.taken())
        return;
    const orderbands::OrderSlots order = orderbands::orderSlots(band);
    const orderbands::SolutionCommand kind = orderbands::orderCommands(order, false).solution;
    contracts::OrderSolution::Input in;
    in.EOrderID = order.DocEntry;
    if (kind == orderbands::SolutionCommand::Original) {
        if (order.LastLkID.isEmpty())
            return;
        in.ELastLkID = order.LastLkID;
        in.viewOnly = true;
        registry.contracts.open<contracts::OrderSolution>(context(), this, in);
        return;
    }
    if (kind != orderbands::SolutionCommand::Solution)
        return;
    const auto result = forms::openContract<contracts::OrderSolution>(this, context(), in);
    if (result && result->changed)
        researchLater();
}

void TFrmAccessoriesPurchase::wholeCancelClick(kq::TkqBand* band)
{
    CommandGuard guard(this, m_cardBusy);
    if (!guard.taken())
        return;
    contracts::CancellationDialog::Input in;
    in.PurchaseID = band->UserData1;
    in.DocNum = band->UserData9;
    // The dialog sends the application and says how it went; the whole order tells no counterpart.
    const auto result = forms::openContract<contracts::CancellationDialog>(this, context(), in);
    if (result && result->submitted)
        researchLater();
}

void TFrmAccessoriesPurchase::payClick(kq::TkqBand* band)
{
    CommandGuard guard(this, m_cardBusy);
    if (!guard.taken())
        return;
    contracts::OrderPayment::Input in;
    in.DocEntry = band->UserData1;
    in.VehicleCount = band->SubCount;
    const bool found = readRecord(kbmtblOrder, in.DocEntry, [&in](MemTable& t) {
        in.DocNum = t.fieldByName(u"DocNum").asString();
        in.OrderAmount = t.fieldByName(u"PchAmnt").asCurrency().toString();
        in.Deposit = t.fieldByName(u"OthrPay").asCurrency().toString();
        in.Deduction = t.fieldByName(u"DdtnPay").asCurrency().toString();
        in.ByTransfer = t.fieldByName(u"Settlment").asString() == QStringLiteral("转账");
    });
    if (!found)
        return;
    const auto result = forms::openContract<contracts::OrderPayment>(this, context(), in);
    if (result && result->ModalResult == ui::modal::Ok)
        researchLater();
}

void TFrmAccessoriesPurchase::cancelOrderClick(kq::TkqBand* band)
{
    CommandGuard guard(this, m_cardBusy);
    if (!guard.taken())
        return;
    const QString orderId = band->UserData1;
    // The card may be rebuilt while the question is open: only the button is looked at afterwards, guarded.
    const QPointer<kq::TkqBandButton> button = band->buttonByTag(tag::CancelOrder);
    const auto sure = forms::unlessClosed(this, [&] {
        return std::optional(
            services().askYesNo(cancelOrderQuestion(band->UserData9), purchasesolution::kQuestionCaption, this));
    });
    if (!sure.value_or(false))
        return;
    if (button)
        button->setEnabled(false);
    const auto reply =
        remote::callForForm(this, context(), purchaselist::kBusiness, purchasesolution::cancelParams(orderId));
    if (button)
        button->setEnabled(true);
    // A failed call was shown as a query failure: nothing changed, nothing to reload.
    if (!reply)
        return;
    const QString message = reply->msgId() == 1 ? kOrderCancelled : reply->msg();
    const auto tell = [&] {
        services().messageDlg(message.isEmpty() ? remote::queryErrorText() : message, ui::Icon::Information, ui::Ok, this);
    };
    // Refused or done, the list shows the order as the server has it.
    if (forms::survives(this, tell))
        countLater();
}

void TFrmAccessoriesPurchase::partLinkClick(kq::TkqBand* band)
{
    CommandGuard guard(this, m_cardBusy);
    if (!guard.taken())
        return;
    contracts::CancellationDialog::Input in;
    in.PurchaseID = band->UserData12;
    in.PartID = band->UserData1;
    int isRtApply = 0;
    const bool found = readRecord(kbmtblPart, in.PartID, [&](MemTable& t) {
        isRtApply = t.fieldByName(u"IsRtApply").asInteger();
        in.PartName = t.fieldByName(u"PartName").asString();
        in.Quantity = t.fieldByName(u"Num").asString();
    });
    const auto link = orderbands::orderPartLink(isRtApply, band->UserData14);
    if (!found || !link)
        return;
    if (link->mode == QLatin1String("1")) {
        const contracts::DeliveryNote::Input note{band->UserData2};
        const auto result = forms::openContract<contracts::DeliveryNote>(this, context(), note);
        if (result && result->IsChange)
            researchLater();
        return;
    }
    readRecord(kbmtblOrder, in.PurchaseID, [&in](MemTable& t) { in.DocNum = t.fieldByName(u"DocNum").asString(); });
    const auto result = forms::openContract<contracts::CancellationDialog>(this, context(), in);
    if (result && result->submitted)
        researchLater();
}
