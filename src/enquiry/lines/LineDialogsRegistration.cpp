/*
 * Registers the two line dialogs on the contract table. Each provider builds its dialog through
 * forms::runModalWith, with a prepare step that copies the contract input into the dialog before
 * it shows. When runModalWith yields no result, for example when the dialog went away during
 * preparation, the provider returns a default-constructed Result rather than nullopt. Callers
 * therefore always receive a value.
 */
#include "enquiry/lines/LineDialogsRegistration.h"

#include "controls/design/kqDesign.Design.h"
#include "enquiry/lines/uPartConfirm.h"
#include "enquiry/lines/uPartDescLog.h"
#include "forms/ContractTable.h"
#include "forms/Dialogs.h"
#include "forms/contracts/PartDialogs.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QPlainTextEdit>

void registerLineDialogs(forms::ContractTable& contracts)
{
    contracts.provide<contracts::PartRemarkLog>(
        [](AppContext& context, QWidget* parent, const contracts::PartRemarkLog::Input& in)
            -> std::optional<contracts::PartRemarkLog::Result> {
            // A log closed without a new remark, or one that went away before it showed, appended nothing.
            const auto prepare = [&](TfrmPartDescLog& dlg) {
                // An empty caption keeps the dialog's own title.
                if (!in.caption.isEmpty())
                    dlg.setWindowTitle(in.caption);
                dlg.CanAdd = in.CanAdd;
                dlg.SearchKind = in.SearchKind;
                dlg.pPartID = in.pPartID;
                dlg.pPartName = in.pPartName;
                // FormShow runs last, after every field from the input has been set on the dialog.
                dlg.FormShow();
            };
            return forms::runModalWith<TfrmPartDescLog>(context.services(), context, parent, prepare)
                .value_or(contracts::PartRemarkLog::Result{});
        });

    contracts.provide<contracts::PartConfirm>(
        [](AppContext& context, QWidget* parent, const contracts::PartConfirm::Input& in)
            -> std::optional<contracts::PartConfirm::Result> {
            // Loading waits for the server: the dialog goes with its opener meanwhile, and then is not shown.
            const auto prepare = [&](TFrmPartConfirm& dlg) {
                // Captions and remark are set before loading, because BuildCheckItems, called from
                // MyCreateData, reads mmo1's text to choose between the description and the
                // no-description note.
                dlg.pzBtn->setText(in.qualityCaption);
                dlg.slBtn->setText(in.quantityCaption);
                dlg.mmo1->setPlainText(in.remark);
                // If the dialog is destroyed during loading, prepare returns false and GreatePnl
                // is never called on it.
                if (!forms::survives(&dlg, [&] { dlg.MyCreateData(in.AID, in.InquiryID, in.DocEntry); }))
                    return false;
                dlg.GreatePnl(in.KQPartID, in.DocEntry);
                return true;
            };
            return forms::runModalWith<TFrmPartConfirm>(context.services(), context, parent, prepare)
                .value_or(contracts::PartConfirm::Result{});
        });
}
