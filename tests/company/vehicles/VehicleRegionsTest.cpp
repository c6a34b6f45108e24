// "修改车辆信息" of a vehicle whose address is stored shows its region in the three "所在地区" lists: a demo vehicle
// (its address lies in 广州市天河区) and a vehicle whose region was saved through the dialog, opened from the
// vehicle list as the user opens it.

#include "company/vehicles/VehicleFormsRegistration.h"
#include "company/vehicles/uCarOwnerDetail.h"
#include "company/vehicles/uCarOwnerManage.h"
#include "platform/core/MemTable.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kDemoVehicleOne = u"CD000000-0000-4000-8000-000000000001"_s;

class VehicleRegions : public ::testing::Test {
protected:
    void SetUp() override
    {
        client.srv.options().demo = true;
        ASSERT_TRUE(client.start()) << client.ui.lastText().toStdString();
        registerVehicleForms(client.registry);
    }

    // The three lists' texts and the address as "修改车辆信息" shows them for `vehicle`; the dialog is cancelled.
    QStringList shownRegion(const QString& vehicle, const QString& screenshot)
    {
        QStringList shown;
        client.ui.dialogHandler = [&](QDialog* d) {
            auto* f = qobject_cast<TFrmCarOwnerDetail*>(d);
            if (!f)
                return 2;
            f->show();
            EXPECT_EQ(f->windowTitle(), u"修改车辆信息"_s);
            shown = {f->cbbDistrict2->currentText(), f->cbbDistrict3->currentText(), f->cbbDistrict4->currentText(),
                     f->edtAddress->text()};
            EXPECT_TRUE(testsupport::saveScreenshot(f, screenshot));
            return 2;
        };
        TFrmCarOwnerManage manage(client.context);
        manage.refreshList();
        EXPECT_TRUE(manage.kbmtblManage->locate(u"DocEntry", vehicle));
        manage.btnEditClick();
        return shown;
    }

    testsupport::LoggedInClient client;
};

TEST_F(VehicleRegions, ADemoVehicleShowsTheRegionOfItsAddress)
{
    EXPECT_EQ(shownRegion(kDemoVehicleOne, u"vehicle_edit_demo_region"_s),
              (QStringList{u"广东省"_s, u"广州市"_s, u"天河区"_s, u"广州市天河区示范路1号"_s}));
}

TEST_F(VehicleRegions, ARegionSavedThroughTheDialogIsShownAgain)
{
    const QString province = client.srv.scalar(u"SELECT DocEntry FROM District WHERE name = '浙江省' AND Level = 1"_s).toString();
    const QString city =
        client.srv.scalar(u"SELECT DocEntry FROM District WHERE name = '杭州市' AND Level = 2 AND parentid = ?"_s, {province})
            .toString();
    const QString district =
        client.srv.scalar(u"SELECT DocEntry FROM District WHERE Level = 3 AND parentid = ? ORDER BY SortOrder"_s, {city})
            .toString();
    ASSERT_FALSE(district.isEmpty());
    const QString districtName =
        client.srv.scalar(u"SELECT name FROM District WHERE DocEntry = ?"_s, {district}).toString();
    client.srv.exec(u"UPDATE MCOI SET District2 = ?, District3 = ?, District4 = ?, Address = '文三路1号' "
                    u"WHERE DocEntry = ?"_s,
                    {province, city, district, kDemoVehicleOne});
    EXPECT_EQ(shownRegion(kDemoVehicleOne, u"vehicle_edit_saved_region"_s),
              (QStringList{u"浙江省"_s, u"杭州市"_s, districtName, u"文三路1号"_s}));
}

}  // namespace
