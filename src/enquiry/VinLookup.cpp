/*
 * Runs one VIN lookup from start to finish. decodeAndChoose shows progress, rejects a VIN that is
 * too short, normalises it and lets TFrmVINSearchResult search. vin::chooseModel then decides
 * between showing the result dialog and taking one row directly, and the chosen record of
 * kbmtblDataSel is copied into the result. QPointer checks after each step that can run the event
 * loop guard against the dialog having been deleted. ResultLabels binds references to a form's own
 * label pointers, so build assigns them and show and clear fill or empty them.
 */
#include "enquiry/VinLookup.h"

#include "enquiry/uVINSearchResult.h"
#include "forms/Dialogs.h"
#include "forms/vin/VinRules.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

namespace vinlookup {

contracts::VinDecode::Result decodeAndChoose(AppContext& context, QWidget* parent, const contracts::VinDecode::Input& in)
{
    ui::UiServices& ui = context.services();
    const QString& editText = in.vin;
    contracts::VinDecode::Result out;
    ui.showProgress(parent, QStringLiteral("正在为您查询车架号码信息"), 100);
    // The guard takes the progress bar down on every return. The explicit hideProgress calls
    // before a message box or the dialog take it down before those show.
    const auto hide = qScopeGuard([&] { ui.hideProgress(); });
    // A VIN that is too short after trimming returns with ran still false and no result.
    if (editText.trimmed().size() < vin::kLength) {
        ui.hideProgress();
        if (in.offerNoVinSearch)
            ui.showInfoBox(vin::tooShortText(), parent);
        else
            ui.messageDlg(vin::tooShortText(), ui::Icon::None, ui::Ok, parent);
        return out;
    }
    out.ran = true;
    out.normalizedVin = vin::NormalizeVIN(editText);
    ui.updateProgress(20);

    QPointer<TFrmVINSearchResult> dlg = new TFrmVINSearchResult(context, parent);
    // Deleting through the QPointer does nothing when the dialog is already gone, so the guard
    // cannot free it twice.
    const auto free = qScopeGuard([&] { delete dlg.data(); });
    if (!in.offerNoVinSearch)
        dlg->hideNoVinButton();
    dlg->setProgressShown(true);
    ui.updateProgress(30);
    dlg->SearchVin(out.normalizedVin, editText);
    // SearchVin may end with the dialog deleted. The result then has ran set but no chosen model.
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
        // The table's record numbers count from 1, while choice.row counts from 0.
        dlg->kbmtblDataSel.setRecNo(choice.row + 1);
        out.result = TFrmVINSearchResult::kChosen;
    }
    if (out.result == TFrmVINSearchResult::kChosen && dlg->kbmtblDataSel.active()) {
        const MemTable& t = dlg->kbmtblDataSel;
        // The fields are read from the table's current record, whether the user picked it in the
        // dialog or it was set just above.
        const int row = t.recNo() - 1;
        const auto field = [&](const char16_t* name) { return t.value(row, QString::fromUtf16(name)).toString(); };
        out.DocEntry = field(u"DocEntry");
        out.Name = field(u"Name");
        out.CarType = field(u"CarType");
        out.OutpVolu = field(u"OutpVolu");
        out.GboxTyp = field(u"GboxTyp");
        out.ModlYear = field(u"ModlYear");
        out.Brand = field(u"Brand");
    }
    return out;
}

std::optional<contracts::VinDecode::Result> searchFromForm(AppContext& context, QWidget* form, QLabel* notice,
                                                           const contracts::VinDecode::Input& in)
{
    // The notice is set before the decode, so it is already showing while the search runs.
    notice->setVisible(vin::normalizerChanges(in.vin));
    return forms::unlessClosed(form, [&] { return std::optional(decodeAndChoose(context, form, in)); });
}

void ResultLabels::build(QFormLayout* form, QWidget* parent, MakeLabel make, std::initializer_list<Row> order) const
{
    // label refers to the ResultLabels member, which itself refers to the form's pointer, so
    // assigning it below stores the new label in the form.
    struct Place {
        QLabel*& label;
        QString name;
        QString caption;
    };
    // In the order of Row.
    const Place places[] = {{VIN, QStringLiteral("lblVIN"), QStringLiteral("车架号码：")},
                            {Name, QStringLiteral("lblName"), QStringLiteral("KQ车型简称：")},
                            {CarType, QStringLiteral("lblCarType"), QStringLiteral("车型：")},
                            {ModlYear, QStringLiteral("lblModlYear"), QStringLiteral("年款：")},
                            {GboxTyp, QStringLiteral("lblGboxTyp"), QStringLiteral("变速箱种类：")},
                            {Brand, QStringLiteral("lblBrand"), QStringLiteral("品牌：")},
                            {OutpVolu, QStringLiteral("lblOutpVolu"), QStringLiteral("排量：")}};
    for (const Row row : order) {
        // places is indexed by the Row value, so its entries must stay in the order of enum Row.
        // Rows left out of order keep their pointers untouched.
        const Place& p = places[int(row)];
        p.label = make(p.name, parent);
        form->addRow(p.caption, p.label);
    }
}

void ResultLabels::show(const contracts::VinDecode::Result& chosen) const
{
    // Every one of the seven labels must already exist; build has to have placed all of them
    // before show or clear is called.
    Name->setText(chosen.Name);
    CarType->setText(chosen.CarType);
    OutpVolu->setText(chosen.OutpVolu);
    GboxTyp->setText(chosen.GboxTyp);
    ModlYear->setText(chosen.ModlYear);
    Brand->setText(chosen.Brand);
    // The VIN label shows the normalised VIN, not the text as typed.
    VIN->setText(chosen.normalizedVin);
}

void ResultLabels::clear() const
{
    for (QLabel* l : {VIN, Name, CarType, OutpVolu, GboxTyp, ModlYear, Brand})
        l->clear();
}

}  // namespace vinlookup
