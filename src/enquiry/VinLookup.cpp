#include "enquiry/VinLookup.h"

#include "enquiry/VinRules.h"
#include "enquiry/uVINSearchResult.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QPointer>
#include <QScopeGuard>

namespace vinlookup {

Outcome decodeAndChoose(AppContext& context, QWidget* parent, const QString& editText, Caller caller)
{
    ui::UiServices& ui = context.services();
    Outcome out;
    ui.showProgress(parent, QStringLiteral("正在为您查询车架号码信息"), 100);
    const auto hide = qScopeGuard([&] { ui.hideProgress(); });
    if (editText.trimmed().size() < vin::kLength) {
        ui.hideProgress();
        if (caller == Caller::ModelSelection)
            ui.showInfoBox(vin::tooShortText(), parent);
        else
            ui.messageDlg(vin::tooShortText(), ui::Icon::None, ui::Ok, parent);
        return out;
    }
    out.ran = true;
    out.normalizedVin = vin::NormalizeVIN(editText);
    ui.updateProgress(20);

    QPointer<TFrmVINSearchResult> dlg = new TFrmVINSearchResult(&context, parent);
    const auto free = qScopeGuard([&] { delete dlg.data(); });
    if (caller == Caller::QuickSearch)
        dlg->hideNoVinButton();
    dlg->setProgressShown(true);
    ui.updateProgress(30);
    dlg->SearchVin(out.normalizedVin, editText);
    if (!dlg)
        return out;
    ui.updateProgress(80);
    ui.hideProgress();

    const vin::Choice choice = vin::chooseModel(dlg->kbmtblDataSel);
    if (choice.showDialog) {
        out.result = ui.execDialog(dlg);
        if (!dlg)
            return out;
    } else {
        dlg->kbmtblDataSel.setRecNo(choice.row + 1);
        out.result = TFrmVINSearchResult::kChosen;
    }
    if (out.result == TFrmVINSearchResult::kChosen && dlg->kbmtblDataSel.active()) {
        const MemTable& t = dlg->kbmtblDataSel;
        const int row = t.recNo() - 1;
        for (const char16_t* f : {u"DocEntry", u"Name", u"CarType", u"OutpVolu", u"GboxTyp", u"ModlYear", u"Brand"})
            out.model.insert(QString::fromUtf16(f), t.value(row, QString::fromUtf16(f)).toString());
    }
    return out;
}

}  // namespace vinlookup
