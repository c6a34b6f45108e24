// Choosing a car model (decoded VIN, cascade, custom model), accepting the platform's correction of a vehicle's
// model, and browsing the library page by page, against the server's demo data.

#include "VehicleFixture.h"
#include "enquiry/CarParamGrid.h"
#include "enquiry/LibraryWidgets.h"
#include "enquiry/kqPublic.Common.CarTypeExpand.h"
#include "enquiry/uCarModelSelection.h"
#include "enquiry/uCarTypeViewOrigin.h"
#include "enquiry/uShowcheckCarType.h"
#include "enquiry/uVINSearchResult.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace vehicletest;
using testsupport::findChild;

namespace {

using ModelChoiceForms = VehicleFixture;

// Fails when the combo is still disabled, naming the combo, so a cascade level that never unlocked
// is caught here. Because the ASSERT sits in a void helper, it only returns from the helper; the
// test carries on. Qt emits activated only for user picks, not for setCurrentIndex, so the signal
// is emitted by hand to mimic one.
void choose(QComboBox* combo, int index)
{
    ASSERT_TRUE(combo->isEnabled()) << combo->objectName().toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Types text key by key as the user would (Chinese characters included).
void type(QWidget* w, const QString& text)
{
    // Each character is sent as its own key click carrying that character as text, so key and
    // text-change handlers fire once per character, as they would while typing. A plain setText
    // would not do this.
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// findChildren searches recursively, so this counts tiles nested inside row containers as well,
// matching them by object name.
int tileCount(QWidget* tiles, const char* name)
{
    return int(tiles->findChildren<QFrame*>(QString::fromLatin1(name)).size());
}

}  // namespace

// The origins' emblems read as their flags: sample the parts that tell the Czech, the Australian and the Malaysian
// flag apart from a tricolour.
TEST(OriginFlags, TheCzechAustralianAndMalaysianFlagsHaveTheirOwnParts)
{
    // One probe: the origin, a pixel position in its small emblem, and the colour expected there.
    struct Sample {
        const char16_t* origin;
        QPoint at;
        QColor colour;
    };
    const QColor white(0xFF, 0xFF, 0xFF);
    const Sample samples[] = {
        {u"捷克", {36, 5}, white},           {u"捷克", {36, 21}, QColor(0xD7, 0x14, 0x1A)},
        {u"捷克", {4, 13}, QColor(0x11, 0x45, 0x7E)},
        {u"澳大利亚", {36, 24}, QColor(0x01, 0x21, 0x69)}, {u"澳大利亚", {34, 3}, QColor(0x01, 0x21, 0x69)},
        {u"澳大利亚", {10, 7}, QColor(0xC8, 0x10, 0x2E)},  {u"澳大利亚", {10, 19}, white},
        {u"马来西亚", {36, 1}, QColor(0xCC, 0x00, 0x01)}, {u"马来西亚", {36, 3}, white},
        {u"马来西亚", {3, 3}, QColor(0x01, 0x00, 0x66)},
    };
    // Each sample is checked as the Manhattan distance over RGB against the expected colour. The
    // limit of 90 tolerates smoothing; for example, a pixel of (0xD0,0x20,0x20) against
    // (0xD7,0x14,0x1A) gives 7+12+6 = 25, which passes.
    for (const Sample& s : samples) {
        const QImage flag = libraryart::originSmall(QString::fromUtf16(s.origin)).toImage();
        const QColor got = flag.pixelColor(s.at);
        const int distance = std::abs(got.red() - s.colour.red()) + std::abs(got.green() - s.colour.green())
                             + std::abs(got.blue() - s.colour.blue());
        EXPECT_LT(distance, 90) << QString::fromUtf16(s.origin).toStdString() << " at " << s.at.x() << "," << s.at.y()
                                << ": " << got.name().toStdString();
    }
    // Three emblems at a 44-pixel pitch with a 2-pixel margin, scaled four times, are saved for
    // visual inspection; only the save itself is asserted.
    QImage strip(3 * 44, 30, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    {
        QPainter p(&strip);
        int x = 2;
        for (const char16_t* o : {u"捷克", u"澳大利亚", u"马来西亚"}) {
            p.drawPixmap(x, 2, libraryart::originSmall(QString::fromUtf16(o)));
            x += 44;
        }
    }
    QLabel shown;
    shown.setPixmap(QPixmap::fromImage(strip.scaled(strip.size() * 4)));
    EXPECT_TRUE(testsupport::saveScreenshot(&shown, u"origin_flags"_s));
}

TEST_F(ModelChoiceForms, CustomModelIsSavedAndReadBack)
{
    // The VIN typed on the VIN page is expected to show up in the manual page's VIN field once the
    // tab changes. Select stays disabled until every manual field is filled.
    TFrmCarModelSelection f(context);
    f.show();
    f.edtVIN->setText(u"LABCD123456789012"_s);
    f.tabs()->setCurrentIndex(TFrmCarModelSelection::pgManual);
    EXPECT_EQ(f.edtMVIN->text(), u"LABCD123456789012"_s);
    EXPECT_FALSE(f.btnSelect->isEnabled());
    // Years run to this year, whatever year it is.
    EXPECT_EQ(f.cmbMProdYear->itemText(f.cmbMProdYear->count() - 1), QString::number(QDate::currentDate().year()));
    // Brand and displacement deliberately carry surrounding blanks. The composed KQName is
    // trimmed, while the stored Brand and OutpVolu keep their blanks, as the SQL check below
    // shows.
    f.edtMBrand->setText(u"  远程 "_s);
    f.edtMCarType->setText(u"远程 V6"_s);
    f.edtMOutpVolu->setText(u" 1.5T"_s);
    f.cmbMGbox->setCurrentIndex(1);
    f.cmbMProdYear->setCurrentIndex(f.cmbMProdYear->count() - 1);
    EXPECT_FALSE(f.btnSelect->isEnabled());
    // Origin is the last field still missing, so setting it is what enables Select.
    f.cmbMOrigin->setCurrentIndex(0);
    ASSERT_TRUE(f.btnSelect->isEnabled());
    testsupport::saveScreenshot(&f, u"vehicle_model_selection_manual"_s);

    // A refused save keeps the dialog open with the message; the retry stores the model.
    srv.faults().failNextCalls(1, u"E1234"_s);
    f.btnSelect->click();
    EXPECT_EQ(ui.lastText(), u"保存自定义车型失败！请稍后再尝试重新保存或者取消退出!"_s);
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_TRUE(f.btnSelect->isEnabled());
    f.btnSelect->click();
    ASSERT_EQ(f.result(), QDialog::Accepted);
    const QString year = QString::number(QDate::currentDate().year());
    // The name joins brand, car type, year, displacement and gearbox, each trimmed, with single
    // spaces; gearbox index 1 reads 自动档. A custom model gives org 1 and VOrg 0.
    EXPECT_EQ(f.KQName, u"远程 远程 V6 "_s + year + u" 1.5T 自动档"_s);
    EXPECT_EQ(f.org, 1);
    EXPECT_EQ(f.VOrg, 0);
    EXPECT_EQ(f.vin, u"LABCD123456789012"_s);
    // Reads the saved row back by the returned CTid, with Brand, OutpVolu and Name joined by '|',
    // so any blanks kept in the stored texts stay visible.
    EXPECT_EQ(srv.scalar(u"SELECT Brand || '|' || OutpVolu || '|' || Name FROM CarModelCustom WHERE DocEntry = ?"_s,
                         {f.CTid})
                  .toString(),
              u"  远程 | 1.5T|"_s + f.KQName);

    // With IDSign 1, the expand form loads the model as a custom one and switches to its custom
    // page; the labels show the stored text untrimmed.
    TFrmCarTypeExpand shown(context);
    shown.cartypeid = f.CTid;
    shown.IDSign = 1;
    shown.getcartype();
    EXPECT_EQ(shown.pages()->currentWidget(), shown.customPage());
    EXPECT_EQ(findChild<QLabel>(&shown, u"lblProdYear"_s)->text(), year);
    EXPECT_EQ(findChild<QLabel>(&shown, u"lblBrand"_s)->text(), u"  远程 "_s);
    shown.show();
    testsupport::saveScreenshot(&shown, u"vehicle_car_type_expand_custom"_s);
}

TEST_F(ModelChoiceForms, CascadeWalksDownToTheBrandAndAChangeAboveClearsIt)
{
    // Choosing a gearbox is what unlocks the car type edit. An unknown car type shows the error
    // label and leaves the production year locked.
    TFrmCarModelSelection f(context);
    f.show();
    f.tabs()->setCurrentIndex(TFrmCarModelSelection::pgCascade);
    choose(f.cmbGbox, 1);  // 自动档
    ASSERT_TRUE(f.edtCarType->isEnabled());
    f.edtCarType->setFocus();
    type(f.edtCarType, u"不存在"_s);
    EXPECT_TRUE(f.lblError->isVisibleTo(&f));
    EXPECT_FALSE(f.cmbProdYear->isEnabled());

    // After the field is cleared and the known name typed, the suggestion list appears with it
    // first. Return accepts the suggestion and hides the list.
    f.edtCarType->clear();
    type(f.edtCarType, u"星途 T3"_s);
    ASSERT_TRUE(f.lstCarType->isVisibleTo(&f));
    EXPECT_EQ(f.lstCarType->item(0)->text(), u"星途 T3"_s);
    QTest::keyClick(f.edtCarType, Qt::Key_Return);
    EXPECT_FALSE(f.lstCarType->isVisibleTo(&f));
    // Since choose asserts that each combo is enabled, this sequence also checks that every level
    // unlocks the next one.
    choose(f.cmbProdYear, 0);
    choose(f.cmbOutpVolu, 0);
    choose(f.cmbEnginTyp, 0);
    choose(f.cmbModlYear, 0);
    ASSERT_EQ(f.cmbBrand->count(), 1);  // three models, one brand offered
    choose(f.cmbBrand, 0);
    ASSERT_TRUE(f.btnSelect->isEnabled());
    testsupport::saveScreenshot(&f, u"vehicle_model_selection_cascade"_s);

    // A new gearbox empties everything below it.
    choose(f.cmbGbox, 0);
    // Every combo below the gearbox must be both disabled and empty, not merely disabled.
    EXPECT_FALSE(f.btnSelect->isEnabled());
    for (QComboBox* c : {f.cmbProdYear, f.cmbOutpVolu, f.cmbEnginTyp, f.cmbModlYear, f.cmbBrand})
        EXPECT_TRUE(!c->isEnabled() && c->count() == 0) << c->objectName().toStdString();

    // The second walk takes the first item at every level. The accepted result must carry the demo
    // model's ID and name, with org and VOrg both 0 for a cascade choice.
    choose(f.cmbGbox, 1);
    type(f.edtCarType, u"星途 T3"_s);
    QTest::keyClick(f.edtCarType, Qt::Key_Return);
    for (QComboBox* c : {f.cmbProdYear, f.cmbOutpVolu, f.cmbEnginTyp, f.cmbModlYear, f.cmbBrand})
        choose(c, 0);
    f.btnSelect->click();
    ASSERT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.CTid, u"CA000000-0000-4000-8000-000000000301"_s);
    EXPECT_EQ(f.KQName, u"星途 T3 2013款 2.0L 自动"_s);
    EXPECT_EQ(f.CarType, u"星途 T3"_s);
    EXPECT_EQ(f.Brand, u"星途（星途汽车）"_s);
    EXPECT_EQ(f.org, 0);
    EXPECT_EQ(f.VOrg, 0);
}

TEST_F(ModelChoiceForms, DecodedModelSurvivesAVisitToTheManualPage)
{
    TFrmCarModelSelection f(context);
    f.show();
    // This VIN decodes to a single model, so Select enables at once without a choice dialog.
    f.edtVIN->setText(u"LSVAM4187C2184750"_s);
    f.btnSearch->click();
    EXPECT_TRUE(f.btnSelect->isEnabled());
    EXPECT_EQ(f.lblName->text(), u"澄驰 L7 2012款 1.6L 手动"_s);
    testsupport::saveScreenshot(&f, u"vehicle_model_selection_vin"_s);
    // Typing on the manual page and coming back must not drop the decoded choice: Select still
    // yields kModelSingle, with VOrg 1 marking a VIN-decoded model.
    f.tabs()->setCurrentIndex(TFrmCarModelSelection::pgManual);
    f.edtMBrand->setText(u"远程"_s);
    f.tabs()->setCurrentIndex(TFrmCarModelSelection::pgVin);
    ASSERT_TRUE(f.btnSelect->isEnabled());
    f.btnSelect->click();
    EXPECT_EQ(f.CTid, kModelSingle);
    EXPECT_EQ(f.org, 0);
    EXPECT_EQ(f.VOrg, 1);
    EXPECT_EQ(f.vin, u"LSVAM4187C2184750"_s);

    // "转为无车架号码查询" on the not-found page opens the cascade with the VIN.
    TFrmCarModelSelection g(context);
    g.show();
    // The handler takes the modal not-found dialog, clicks its btnNoVin button and hands the
    // dialog's result back to the code that opened it.
    ui.dialogHandler = [](QDialog* d) {
        findChild<QPushButton>(d, u"btnNoVin"_s)->click();
        return d->result();
    };
    g.edtVIN->setText(u"WDDGF4HB8CA612345"_s);
    g.btnSearch->click();
    // After the handler runs, the form must be on the cascade page with the VIN copied into the
    // cascade's VIN field.
    EXPECT_EQ(g.tabs()->currentIndex(), TFrmCarModelSelection::pgCascade);
    EXPECT_EQ(g.edtCVIN->text(), u"WDDGF4HB8CA612345"_s);
}

TEST_F(ModelChoiceForms, CorrectionIsShownAcceptedOnceAndViewedWithoutQuestion)
{
    TfrmShowcheckCarType accept(context);
    // pKQOwnID and the VIN are set before GetChkMessage. Kind "1" opens the form for accepting a
    // correction, showing the corrected model, its source and the question panel.
    accept.pKQOwnID = kVehicleCorrected;
    accept.edtNVIN->setText(u"LSVAM4187C2184750"_s);
    accept.GetChkMessage(u"1"_s, kVehicleCorrected);
    EXPECT_EQ(accept.edtLCarType->text(), u"澄驰 L7 2012款 1.6L 手动"_s);
    EXPECT_EQ(accept.edtLCarTpOrg->text(), u"青枫鹿车型库"_s);
    EXPECT_EQ(accept.pCarTypeID, kModelSingle);
    EXPECT_TRUE(accept.questionPanel()->isVisibleTo(&accept));
    ASSERT_TRUE(accept.acceptButton()->isEnabled());
    accept.show();
    testsupport::saveScreenshot(&accept, u"vehicle_correction_accept"_s);
    // Accepting writes the corrected CarTypeID into the vehicle's MCOI row, which the SQL check
    // reads back.
    accept.acceptButton()->click();
    EXPECT_EQ(ui.lastText(), u"校正车型信息已成功替换原车型信息！"_s);
    EXPECT_EQ(accept.result(), QDialog::Accepted);
    EXPECT_EQ(srv.scalar(u"SELECT CarTypeID FROM MCOI WHERE DocEntry = ?"_s, {kVehicleCorrected}).toString(),
              kModelSingle);

    // Nothing left to accept: the corrected group stays empty and nothing can be accepted.
    TfrmShowcheckCarType again(context);
    // A fresh form on the same vehicle finds no correction pending, because the earlier accept
    // already used it.
    again.GetChkMessage(u"1"_s, kVehicleCorrected);
    EXPECT_TRUE(again.edtLCarType->text().isEmpty());
    EXPECT_FALSE(again.acceptButton()->isEnabled());

    TfrmShowcheckCarType view(context);
    view.setWindowTitle(u"查看校正车型信息"_s);
    // Kind "0" opens the form for viewing only, so both the question panel and the accept button
    // stay hidden.
    view.GetChkMessage(u"0"_s, u"CE000000-0000-4000-8000-000000000001"_s);
    EXPECT_FALSE(view.questionPanel()->isVisibleTo(&view));
    EXPECT_FALSE(view.acceptButton()->isVisibleTo(&view));
}

TEST_F(ModelChoiceForms, LibraryIsBrowsedPageByPage)
{
    TFrmCarTypeViewOrigin f(context);
    // LoadOrigins fills the origin tiles together with their brand-count labels.
    f.LoadOrigins();
    f.show();
    EXPECT_EQ(f.countLabel(u"中国"_s)->text(), u"120个汽车品牌"_s);
    EXPECT_EQ(f.countLabel(u"荷兰"_s)->text(), u"1个汽车品牌"_s);
    testsupport::saveScreenshot(&f, u"vehicle_library_origins"_s);

    // 120 brands at 100 per page give two pages, so the first page shows 100 tiles and the pager
    // is shown.
    f.chooseOrigin(u"中国"_s);
    ASSERT_EQ(f.pages()->currentWidget(), f.brandsPage());
    EXPECT_EQ(tileCount(f.brandTiles(), "brandTile"), 100);
    ASSERT_TRUE(f.brandPager()->isVisibleTo(&f));
    EXPECT_EQ(f.brandPager()->pageList()->count(), 2);
    testsupport::saveScreenshot(&f, u"vehicle_library_brands"_s);
    // The clicks are consistent with buttons 0 to 3 being first, previous, next and last. Previous
    // on the first page only shows the first-page message; next moves to zero-based page 1, which
    // holds the remaining 20 brands.
    f.brandPager()->button(1)->click();
    EXPECT_EQ(ui.lastText(), u"已经是第一页了"_s);
    f.brandPager()->button(2)->click();
    EXPECT_EQ(f.brandPager()->currentPage(), 1);
    EXPECT_EQ(tileCount(f.brandTiles(), "brandTile"), 20);
    f.brandPager()->button(3)->click();
    EXPECT_EQ(ui.lastText(), u"已经是尾页了"_s);

    // A page change the server refuses keeps the page shown and the pager on it.
    srv.faults().failNextCalls(1, u"E1234"_s);
    // First would return to page 0, but the refused call leaves both the pager and the 20 tiles on
    // page 1.
    f.brandPager()->button(0)->click();
    EXPECT_EQ(f.brandPager()->currentPage(), 1);
    EXPECT_EQ(tileCount(f.brandTiles(), "brandTile"), 20);

    // 36 car types at 30 per page give two pages. The links are filtered by their carType
    // property, because lnkSale labels of every car type share one object name.
    f.chooseBrand(u"青驰"_s);
    ASSERT_EQ(f.pages()->currentWidget(), f.carTypesPage());
    EXPECT_EQ(tileCount(f.carTypeTiles(), "carTypeTile"), 30);
    EXPECT_EQ(f.carTypePager()->pageList()->count(), 2);
    // Six sales versions: four links on the tile, all six on the version page.
    QList<ClickLabel*> links;
    for (ClickLabel* l : f.carTypeTiles()->findChildren<ClickLabel*>(u"lnkSale"_s))
        if (l->property("carType").toString() == u"青驰 A1")
            links << l;
    ASSERT_EQ(links.size(), 4);
    testsupport::saveScreenshot(&f, u"vehicle_library_car_types"_s);
    // The link's docEntry property picks the version. The version list then holds all six
    // versions, and cell (0,1) of the parameter grid holds the car type name.
    f.chooseSaleVersion(u"青驰 A1"_s, links[0]->property("docEntry").toString());
    ASSERT_EQ(f.pages()->currentWidget(), f.salePage());
    EXPECT_EQ(f.versionList()->count(), 6);
    EXPECT_EQ(f.paramGrid()->cellText(0, 1), u"青驰 A1"_s);
    EXPECT_GT(f.paramGrid()->rowCount(), 4);
    testsupport::saveScreenshot(&f, u"vehicle_library_version"_s);

    // The car type with a quote in its name (on the last page) still finds its versions.
    f.chooseBrand(u"青驰"_s);
    // Last shows the remaining 36 − 30 = 6 tiles. Among them, the name containing a single quote
    // must still yield a sale link.
    f.carTypePager()->button(3)->click();
    EXPECT_EQ(tileCount(f.carTypeTiles(), "carTypeTile"), 6);
    bool quoted = false;
    for (ClickLabel* l : f.carTypeTiles()->findChildren<ClickLabel*>(u"lnkSale"_s))
        quoted = quoted || l->property("carType").toString() == u"青驰 R'S";
    EXPECT_TRUE(quoted);

    // An origin whose first page fails is not opened with the tiles of the origin before.
    f.pages()->setCurrentWidget(f.originsPage());
    srv.faults().failNextCalls(1, u"E1234"_s);
    f.chooseOrigin(u"日本"_s);
    EXPECT_EQ(f.pages()->currentWidget(), f.originsPage());
    EXPECT_EQ(f.FpOrigin, u"中国"_s);
    EXPECT_EQ(ui.lastText(), u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s);
    f.chooseOrigin(u"日本"_s);
    EXPECT_EQ(tileCount(f.brandTiles(), "brandTile"), 7);
    EXPECT_FALSE(f.brandPager()->isVisibleTo(&f));
}
