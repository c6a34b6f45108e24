#include "enquiry/lines/LineDialogsRegistration.h"

#include "enquiry/lines/LineDialogRules.h"
#include "enquiry/lines/uPartDescLog.h"
#include "forms/ContractTable.h"
#include "forms/contracts/PartDialogs.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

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
}
