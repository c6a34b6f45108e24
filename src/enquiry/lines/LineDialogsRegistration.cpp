#include "enquiry/lines/LineDialogsRegistration.h"

#include "controls/design/kqDesign.Design.h"
#include "enquiry/lines/LineDialogRules.h"
#include "enquiry/lines/uPartConfirm.h"
#include "enquiry/lines/uPartDescLog.h"
#include "forms/ContractTable.h"
#include "forms/contracts/PartDialogs.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>

void registerLineDialogs(forms::ContractTable& contracts)
{
    contracts.provide<contracts::PartRemarkLog>(
        [](AppContext& context, QWidget* parent, const contracts::PartRemarkLog::Input& in)
            -> std::optional<contracts::PartRemarkLog::Result> {
            QPointer<TfrmPartDescLog> dlg = new TfrmPartDescLog(context, parent);
            const auto free = qScopeGuard([&] { delete dlg.data(); });
            if (!in.caption.isEmpty())
                dlg->setWindowTitle(in.caption);
            dlg->CanAdd = in.CanAdd;
            dlg->SearchKind = in.SearchKind;
            dlg->pPartID = in.pPartID;
            dlg->pPartName = in.pPartName;
            dlg->FormShow();
            if (!dlg)
                return contracts::PartRemarkLog::Result{};
            const int result = context.services().execDialog(dlg);
            return contracts::PartRemarkLog::Result{result == linedialogs::kLogAppended};
        });

    contracts.provide<contracts::PartConfirm>(
        [](AppContext& context, QWidget* parent, const contracts::PartConfirm::Input& in)
            -> std::optional<contracts::PartConfirm::Result> {
            QPointer<TFrmPartConfirm> dlg = new TFrmPartConfirm(context, parent);
            const auto free = qScopeGuard([&] { delete dlg.data(); });
            dlg->pzBtn->setText(in.qualityCaption);
            dlg->slBtn->setText(in.quantityCaption);
            dlg->mmo1->setPlainText(in.remark);
            dlg->MyCreateData(in.AID, in.InquiryID, in.DocEntry);
            if (dlg)
                dlg->GreatePnl(in.KQPartID, in.DocEntry);
            if (!dlg)
                return contracts::PartConfirm::Result{};
            context.services().execDialog(dlg);
            return contracts::PartConfirm::Result{dlg && dlg->confirmed()};
        });
}
