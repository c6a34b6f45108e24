// The quick VIN search and the vehicle-type dialog against the server's demo data: a VIN decoded to one, several
// and no models, the log of every decoding, the vehicle found for the VIN and what the dialog hands back.

#include "VehicleFixture.h"
#include "enquiry/CarParamGrid.h"
#include "forms/vin/VinDecoder.h"
#include "enquiry/kqPublic.Common.CarTypeExpand.h"
#include "enquiry/uVINFastSearch.h"
#include "enquiry/uVINSearchResult.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using namespace vehicletest;
using testsupport::findChild;

namespace {

class VinSearchForms : public VehicleFixture {
protected:
    void search(TFrmVINFastSearch& f, const QString& typed)
    {
        f.edtVIN->setText(typed);
        auto* button = findChild<QPushButton>(&f, u"btnSearch"_s);
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }
    static bool shown(TFrmVINFastSearch& f, const char* name)
    {
        auto* w = findChild<QWidget>(&f, QString::fromLatin1(name));
        return w && w->isVisibleTo(&f);
    }
};

}  // namespace

TEST_F(VinSearchForms, TypedLettersAreCorrectedLoggedAndTheKnownVehicleOffered)
{
    TFrmVINFastSearch f(context);
    f.show();
    // Two models of different names: the user picks one in the result dialog.
    QStringList dialogs;
    ui.dialogHandler = [&](QDialog* d) {
        dialogs << d->objectName();
        auto* result = qobject_cast<TFrmVINSearchResult*>(d);
        EXPECT_TRUE(result && result->onMultiResultPage());
        EXPECT_FALSE(findChild<QPushButton>(d, u"btnNoVin"_s)->isVisibleTo(d));
        result->kbmtblDataSel.setRecNo(2);
        testsupport::saveScreenshot(d, u"vehicle_vin_result_models"_s);
        d->hide();
        return TFrmVINSearchResult::kChosen;
    };
    search(f, u"lfv2a21k8e3o52817"_s);
    EXPECT_EQ(f.edtVIN->text(), u"LFV2A21K8E3O52817"_s);
    EXPECT_TRUE(findChild<QLabel>(&f, u"lblNotice"_s)->isVisibleTo(&f));
    EXPECT_EQ(dialogs, QStringList{u"FrmVINSearchResult"_s});
    EXPECT_EQ(logRows(), QStringList{u"LFV2A21K8E3O52817|LFV2A21K8E3052817|LY0200001,LY0200002,LFV,E||"
                                     u"'LY0200001','LY0200002'"_s});
    // The workshop keeps a vehicle with this VIN (saved with the first model): the model chosen stays.
    EXPECT_TRUE(shown(f, "grpOwner"));
    EXPECT_FALSE(shown(f, "btnCreate"));
    EXPECT_EQ(findChild<QLabel>(&f, u"lblOwnerName"_s)->text(), u"王先生的车"_s);
    EXPECT_EQ(findChild<QLabel>(&f, u"lblPlateNum"_s)->text(), u"粤A12345"_s);
    EXPECT_EQ(f.lblName->text(), u"青驰 Q5 2014款 1.8T 自动"_s);
    EXPECT_EQ(f.KQOwnID, kVehicleTwin);
    EXPECT_EQ(f.CarID, kModelTwinB);
    EXPECT_EQ(f.CarTpOrg, 0);
    testsupport::saveScreenshot(&f, u"vehicle_vin_fast_search_owner"_s);

    findChild<QPushButton>(&f, u"btnEnquire"_s)->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.CloseState, TFrmVINFastSearch::csEnquire);
}

TEST_F(VinSearchForms, ModelsOfOneNameAreTakenSilentlyAndShownWhateverTheRecordsModel)
{
    TFrmVINFastSearch f(context);
    ui.dialogHandler = [&](QDialog*) {
        ADD_FAILURE() << "no dialog expected";
        return 8;
    };
    search(f, u"LGBH52E05DY123456"_s);
    EXPECT_FALSE(findChild<QLabel>(&f, u"lblNotice"_s)->isVisibleTo(&f));
    EXPECT_EQ(f.KQOwnID, kVehicleCustom);
    // The vehicle was saved with a custom model; the dialog shows the decoded library model, whose details open.
    EXPECT_TRUE(f.CarID.startsWith(u"CA000000-0000-4000-8000-00000000030"_s)) << qPrintable(f.CarID);
    EXPECT_EQ(f.CarTpOrg, 0);
    QStringList pages;
    ui.dialogHandler = [&](QDialog* d) {
        auto* expand = qobject_cast<TFrmCarTypeExpand*>(d);
        pages << expand->pages()->currentWidget()->objectName();
        pages << findChild<QLabel>(d, u"lblCarColor"_s)->text();
        return 0;
    };
    findChild<QPushButton>(&f, u"btnDetail"_s)->click();
    EXPECT_EQ(pages, (QStringList{u"tsLibrary"_s, QString()})) << "the custom model's page stays unfilled";
}

TEST_F(VinSearchForms, OneModelWithoutRecordOffersANewVehicle)
{
    srv.exec(u"DELETE FROM MCOI WHERE DocEntry = ?"_s, {kVehicleCorrected});
    TFrmVINFastSearch f(context);
    search(f, u"LSVAM4187C2184750"_s);
    EXPECT_TRUE(ui.dialogsRun.isEmpty());
    EXPECT_EQ(f.CarID, kModelSingle);
    EXPECT_EQ(f.lblVIN->text(), u"LSVAM4187C2184750"_s);
    EXPECT_EQ(f.lblBrand->text(), u"澄驰"_s);
    EXPECT_TRUE(f.KQOwnID.isEmpty());
    EXPECT_TRUE(shown(f, "btnCreate"));
    EXPECT_FALSE(shown(f, "grpOwner"));
    findChild<QPushButton>(&f, u"btnCreate"_s)->click();
    EXPECT_EQ(f.CloseState, TFrmVINFastSearch::csCreateVehicle);
}

TEST_F(VinSearchForms, NothingFoundKeepsTheHelpPageAndLogsTheLabelShown)
{
    TFrmVINFastSearch f(context);
    f.show();
    QString label;
    ui.dialogHandler = [&](QDialog* d) {
        auto* result = qobject_cast<TFrmVINSearchResult*>(d);
        label = result->notFoundLabelText();
        testsupport::saveScreenshot(d, u"vehicle_vin_result_not_found"_s);
        d->hide();
        findChild<QPushButton>(d, u"btnRetry"_s)->click();
        return d->result();
    };
    search(f, u"WDDGF4HB8CA612345"_s);
    EXPECT_EQ(label, u"当前车型库没有对应的车型信息"_s);
    EXPECT_EQ(findChild<QStackedWidget>(&f, u"pgcMain"_s)->currentWidget()->objectName(), u"tsHelp"_s);
    EXPECT_FALSE(shown(f, "btnCreate"));
    EXPECT_FALSE(shown(f, "btnEnquire"));
    EXPECT_EQ(logRows(), QStringList{u"WDDGF4HB8CA612345|WDDGF4HB8CA612345|LY0400001,WDD,C|当前车型库没有对应的车型信息|"
                                     u"'LY0400001'"_s});
    // A VIN the decoder does not know at all.
    search(f, u"LSVAM4187C2184751"_s);
    EXPECT_EQ(label, u"没有查询到对应的车型信息"_s);
    EXPECT_EQ(logRows().last(), u"LSVAM4187C2184751|LSVAM4187C2184751|没有返回数据|没有查询到对应的车型信息|"_s);

    findChild<QPushButton>(&f, u"btnClose"_s)->click();
    EXPECT_EQ(f.result(), TFrmVINFastSearch::kClosed);
    EXPECT_EQ(f.CloseState, TFrmVINFastSearch::csNone);
    testsupport::saveScreenshot(&f, u"vehicle_vin_fast_search_help"_s);
}

TEST_F(VinSearchForms, ShortVinIsRefusedBeforeAnythingIsAsked)
{
    TFrmVINFastSearch f(context);
    f.edtVIN->setText(u"LSVAM4187C218475"_s);
    EXPECT_EQ(findChild<QLabel>(&f, u"lblLength"_s)->text(), u"【号码长度：16位】"_s);
    EXPECT_FALSE(findChild<QPushButton>(&f, u"btnSearch"_s)->isEnabled());
    f.edtVIN->setText(u"LSVAM4187C21847500"_s);  // cut at 17
    EXPECT_EQ(f.edtVIN->text(), u"LSVAM4187C2184750"_s);
    EXPECT_TRUE(findChild<QPushButton>(&f, u"btnSearch"_s)->isEnabled());
}

TEST_F(VinSearchForms, VehicleTypeDialogShowsTheModelItsSiblingsAndTheirParameters)
{
    // A decoding of the VIN gives the history that names the model's external id.
    TFrmVINFastSearch search(context);
    this->search(search, u"LGBH52E05DY123456"_s);

    const QString trioC = u"CA000000-0000-4000-8000-000000000303"_s;
    TFrmCarTypeExpand dlg(context);
    dlg.cartypeid = trioC;
    dlg.IDSign = 0;
    dlg.SVIN = u"LGBH52E05DY123456"_s;
    dlg.getcartype();
    EXPECT_EQ(dlg.LiYangID, u"LY0300001"_s);
    EXPECT_EQ(dlg.pages()->currentWidget(), dlg.libraryPage());
    ASSERT_EQ(dlg.models().recordCount(), 3);
    EXPECT_EQ(dlg.models().value(0, u"DocEntry").toString(), trioC);
    CarParamGrid* grid = dlg.paramGrid();
    EXPECT_EQ(grid->cellText(0, 0), u"车型"_s);
    EXPECT_EQ(grid->cellText(0, 1), u"星途 T3"_s);
    EXPECT_EQ(grid->cellText(2, 3), u"星途（星途汽车）"_s);
    // 12 parameters, some unknown and left out, never the record's date.
    QStringList captions;
    for (int r = 4; r < grid->rowCount(); ++r)
        captions << grid->cellText(r, 0) << grid->cellText(r, 2);
    EXPECT_TRUE(captions.contains(u"涡轮增压"_s));
    EXPECT_FALSE(captions.contains(u"CreDate"_s));
    dlg.resize(1000, 560);
    dlg.show();
    testsupport::saveScreenshot(&dlg, u"vehicle_car_type_expand"_s);
    // A sales name longer than its line goes on in a second line instead of ending in "…": the card of nine
    // lines grows by the lines its long names take.
    auto* cards = dlg.libraryPage()->findChild<QListWidget*>();
    ASSERT_TRUE(cards);
    const int oneLineCard = 9 * 20 + 2 * 8;
    EXPECT_GE(cards->visualItemRect(cards->item(0)).height(), oneLineCard + 20);

    // Failures are silent: an unknown model opens an empty dialog without a message.
    ui.clear();
    TFrmCarTypeExpand empty(context);
    empty.cartypeid = u"CA000000-0000-4000-8000-00000000FFFF"_s;
    empty.getcartype();
    EXPECT_FALSE(empty.models().active());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(VinSearchForms, DecoderWorksWithoutAnyWindow)
{
    // As the vehicle record form uses it: decode, take the first model, show nothing.
    VinDecoder decoder(context, nullptr);
    ASSERT_TRUE(decoder.decode(u"LFV2A21K8E3052817"_s, u"LFV2A21K8E3052817"_s));
    EXPECT_TRUE(decoder.foundModels());
    ASSERT_EQ(decoder.models.recordCount(), 2);
    EXPECT_EQ(decoder.models.value(0, u"DocEntry").toString(), kModelTwinA);
    EXPECT_EQ(decoder.liYangID(), u"'LY0200001','LY0200002'"_s);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.dialogsRun.isEmpty());
    EXPECT_EQ(logRows().size(), 1);

    // A blank VIN is refused before it is sent: the text is shown, nothing is logged.
    VinDecoder blank(context, nullptr);
    EXPECT_FALSE(blank.decode(u"   "_s, u"   "_s));
    EXPECT_EQ(ui.lastText(), u"传入参数不能为空。"_s);
    EXPECT_FALSE(blank.models.active());
    EXPECT_EQ(logRows().size(), 1);
}

TEST_F(VinSearchForms, TheKnownVehiclesOwnerAndPlateAreShownAsStoredEvenWhenTheyLookLikeMarkup)
{
    srv.exec(u"UPDATE MCOI SET Name = '<b>王先生</b>', PlateNum = '<i>粤A12345</i>' WHERE DocEntry = ?"_s,
             {u"CD000000-0000-4000-8000-000000000001"_s});
    TFrmVINFastSearch f(context);
    f.show();
    ui.dialogHandler = [](QDialog* d) {
        qobject_cast<TFrmVINSearchResult*>(d)->kbmtblDataSel.setRecNo(2);
        d->hide();
        return TFrmVINSearchResult::kChosen;
    };
    search(f, u"LFV2A21K8E3052817"_s);
    ASSERT_TRUE(shown(f, "grpOwner"));
    auto* owner = findChild<QLabel>(&f, u"lblOwnerName"_s);
    auto* plate = findChild<QLabel>(&f, u"lblPlateNum"_s);
    EXPECT_EQ(owner->text(), u"<b>王先生</b>"_s);
    EXPECT_EQ(plate->text(), u"<i>粤A12345</i>"_s);
    EXPECT_TRUE(testsupport::drawnAsWritten(owner));
    EXPECT_TRUE(testsupport::drawnAsWritten(plate));
    // These labels are wider than their text, so the room taken cannot tell markup from text: their format does.
    EXPECT_EQ(owner->textFormat(), Qt::PlainText);
    EXPECT_EQ(plate->textFormat(), Qt::PlainText);
}
