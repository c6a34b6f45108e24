// The same vehicle and part presenters under a delivery view's own note band: the vehicles hang on the note by
// DlvCfmID, the parts show the invoice icon and the receipt link instead of "申", the remark is cut at 20, and the
// part numbers restart on every note.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "purchasing/orders/OrderBands.h"
#include "remote/uTools.h"
#include "tests/purchasing/orders/bands/OrderSamples.h"
#include "tests/support/ClientFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ordersamples;
using orderbands::BandView;
namespace tag = orderbands::tag;

namespace {

// Two notes: N1 with the vehicles V1 (P1, P2) and V2 (P3), N2 with V3 (P5).
QList<rpc::Table> deliveryTables()
{
    QList<rpc::Table> d = details();
    rpc::Table notes = ScriptedTransport::table({u"DocEntry"_s, u"FrDocNum"_s, u"IsAbnormal"_s},
                                                {{u"N1"_s, u"FH001"_s, u"3"_s}, {u"N2"_s, u"FH002"_s, u"0"_s}});
    d[0] = notes;
    d[1].fields.append({u"DlvCfmID"_s, FieldType::String, 36});
    for (auto& row : d[1].rows)
        row.append(row.at(1).toText() == kOrderA ? u"N1"_s : u"N2"_s);
    d[2].fields.append({u"CanRtnNum"_s, FieldType::Integer, 0});
    const int note = d[2].fieldIndex(u"DlvCfmID"), order = d[2].fieldIndex(u"PurchaseID");
    const int bill = d[2].fieldIndex(u"BillType"), odStat = d[2].fieldIndex(u"OdStat");
    for (auto& row : d[2].rows) {
        row[note] = row.at(order).toText() == kOrderA ? u"N1"_s : u"N2"_s;
        row.append(row.at(0).toText() == u"P3"_s ? 0 : 2);
        if (row.at(0).toText() == u"P4"_s) {  // no invoice, ordered
            row[bill] = code(kq::codes::invNone);
            row[odStat] = u"1"_s;
        }
    }
    return d;
}

class DeliveryBands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(client.login());
        for (auto& t : tables) {
            t = std::make_unique<MemTable>();
            SetupMemTable(*t);
        }
        grid = new kq::TkqPanelGrid(&host);
        grid->setGeometry(0, 0, orderbands::kBandWidth + 10, 100);
        grid->setMasterDataSource(tables[0].get());
        bands = std::make_unique<orderbands::OrderBands>(
            client.context, &host, BandView::DeliveryList,
            orderbands::BandTables{nullptr, tables[1].get(), tables[2].get(), tables[3].get(), nullptr, tables[5].get(),
                                   tables[7].get()});
        kq::TkqBandTemplate& note = grid->gFirstBand();
        note.DataSource = tables[0].get();
        note.CountUserData1 = u"Note"_s;
        note.Width = orderbands::kBandWidth;
        note.Height = 30;
        bands->setUpVehicleTemplates(note);
        // The view keeps its note's IsAbnormal in UserData5 and hands the other bands to the presenters.
        grid->OnAppenBandWithOutItems = [this](kq::TkqBand* b) {
            if (b->CountUserData1 == u"Note"_s)
                b->UserData5 = tables[0]->fieldByName(u"IsAbnormal").asString();
            else
                bands->appendBand(b);
        };
        const QList<rpc::Table> d = deliveryTables();
        for (int i : {7, 5, 3, 2, 1})
            rpc::tableToMemTable(d.at(i), *tables[i]);
        rpc::tableToMemTable(d.at(0), *tables[0]);
        if (!grid->firstBand())
            grid->open();
    }

    kq::TkqBand* part(const QString& id) const
    {
        for (kq::TkqBand* b : grid->bands())
            if (b->CountUserData1 == u"Part"_s && b->UserData1 == id)
                return b;
        return nullptr;
    }

    testsupport::ScriptedClient client;
    QWidget host;
    std::unique_ptr<MemTable> tables[8];
    kq::TkqPanelGrid* grid = nullptr;
    std::unique_ptr<orderbands::OrderBands> bands;
};

}  // namespace

TEST_F(DeliveryBands, PartsUnderTheNotesOfTheDeliveryList)
{
    QStringList names;
    for (kq::TkqBand* b : grid->bands())
        if (b->CountUserData1 == u"Part"_s)
            names << b->labelByTag(tag::PartName)->text();
    EXPECT_EQ(names, (QStringList{u"1.前刹车片"_s, u"2.自编件"_s, u"3.点火线圈"_s, u"4.后刹车盘"_s, u"1.机油滤清器"_s}));

    kq::TkqBand* p1 = part(u"P1"_s);
    ASSERT_TRUE(p1);
    EXPECT_EQ(p1->UserData12, u"N1"_s);
    EXPECT_TRUE(p1->UserData2.isEmpty());
    EXPECT_FALSE(p1->labelByTag(tag::RtApply));
    EXPECT_FALSE(p1->labelByTag(tag::PartLink));
    // The invoice icon sits between the quality and the order period.
    kq::TkqImage* tax = p1->imageByTag(tag::Tax);
    ASSERT_TRUE(tax);
    EXPECT_FALSE(tax->isHidden());
    EXPECT_EQ(tax->toolTip(), u"增值税发票"_s);
    EXPECT_EQ(p1->imageByTag(tag::OdStat)->x(), tax->x() + tax->width() + 1);
    EXPECT_EQ(p1->labelByTag(tag::Remark)->text(), u"尽快"_s);
    // No invoice: the order period takes the invoice icon's place, the price remark follows it.
    kq::TkqBand* p4 = part(u"P4"_s);
    EXPECT_TRUE(p4->imageByTag(tag::Tax)->isHidden());
    EXPECT_FALSE(p4->imageByTag(tag::OdStat)->isHidden());
    EXPECT_EQ(p4->imageByTag(tag::OdStat)->x(), p4->imageByTag(tag::Tax)->x());
    EXPECT_EQ(p4->imageByTag(tag::Bak)->x(), p4->imageByTag(tag::OdStat)->x() + 16 + 1);

    // Shipped: "确认收货" whatever can still be returned; the remark has no prompt in the delivery list.
    kq::TkqBand* p3 = part(u"P3"_s);
    EXPECT_EQ(p3->labelByTag(tag::Receipt)->text(), u"确认收货"_s);
    EXPECT_EQ(p3->labelByTag(tag::Receipt)->tags.HookString, u"1"_s);
    EXPECT_FALSE(p3->labelByTag(tag::Receipt)->isHidden());
    EXPECT_EQ(part(u"P2"_s)->labelByTag(tag::Remark)->text(), QString());
    EXPECT_EQ(part(u"P4"_s)->labelByTag(tag::Remark)->text(), QString(20, u'备') + u"..."_s);
    EXPECT_TRUE(part(u"P1"_s)->labelByTag(tag::Receipt)->isHidden());

    // The note's IsAbnormal decides the change kind, as the order's does in the order views.
    EXPECT_EQ(part(u"P1"_s)->labelByTag(tag::LastKind)->text(), u"拆分"_s);
    kq::TkqDBLable* owner = nullptr;
    for (kq::TkqBand* b : grid->bands())
        if (b->CountUserData1 == u"CarType"_s && b->UserData1 == u"V1"_s)
            owner = b->labelByTag(tag::Owner);
    ASSERT_TRUE(owner);
    EXPECT_TRUE(owner->toolTip().isEmpty());
}

TEST_F(DeliveryBands, ReceiptLinkGoesToTheView)
{
    QStringList seen;
    bands->command = [&](const QString& key, kq::TkqBand* band) { seen << key + u':' + band->UserData1; };
    kq::TkqDBLable* link = part(u"P3"_s)->labelByTag(tag::Receipt);
    link->events.OnClick(link);
    EXPECT_EQ(seen, QStringList{u"DlvDetail:P3"_s});
}
