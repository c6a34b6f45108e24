// The band commands against scripted answers, with fake openers for the other subsystems' dialogs and a recording
// chat facade: what each sends, what it opens with which input, the reminders it sends and the reloads it asks
// for, and that a failed lookup opens nothing.

#include "forms/ContractTable.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/PartDialogs.h"
#include "forms/contracts/Pictures.h"
#include "frame/kqPublic.Common.Information.h"
#include "platform/core/FileGroups.h"
#include "purchasing/orders/uPurchaseStatus.h"
#include "tests/purchasing/orders/bands/BandsHost.h"
#include "tests/purchasing/orders/bands/OrderSamples.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/RecordingChat.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ordersamples;
using orderbands::BandView;
using testsupport::ScriptedTransport;
using testsupport::ChatCall;
using testsupport::RecordingChat;
using Reminder = testsupport::ChatReminder;
namespace tag = orderbands::tag;

namespace {

// Every failed lookup in these tests must show exactly this text once through client.ui.
const QString kQueryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;

// Each dialog contract gets a fake opener that records its input and returns a fixed result. The
// results that matter read the fixture flags at call time, so flipping a flag between clicks
// changes what follows the next command.
class BandCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test needs a logged-in client, because the reminders start with the login's corp
        // short name.
        ASSERT_TRUE(client.login());
        client.context.setChat(&chat);
        auto& c = client.registry.contracts;
        c.provide<contracts::PartConfirm>([this](AppContext&, QWidget*, const contracts::PartConfirm::Input& in) {
            confirms.append(in);
            return std::optional<contracts::PartConfirm::Result>(contracts::PartConfirm::Result{});
        });
        c.provide<contracts::PictureGallery>([this](AppContext&, QWidget*, const contracts::PictureGallery::Input& in) {
            galleries.append(in);
            // Whether the gallery reports an upload decides whether a reminder and a reload
            // follow.
            return std::optional<contracts::PictureGallery::Result>(contracts::PictureGallery::Result{uploads});
        });
        c.provide<contracts::PartRemarkLog>([this](AppContext&, QWidget*, const contracts::PartRemarkLog::Input& in) {
            logs.append(in);
            // A log that reports an added remark leads to one reloadLater call.
            return std::optional<contracts::PartRemarkLog::Result>(contracts::PartRemarkLog::Result{remarkAdded});
        });
        c.provide<contracts::CarTypeView>([this](AppContext&, QWidget*, const contracts::CarTypeView::Input& in) {
            carTypes.append(in);
            return std::optional<contracts::CarTypeView::Result>(contracts::CarTypeView::Result{});
        });
    }

    // The client frees a facade it did not make itself: this one belongs to the test.
    void TearDown() override { client.context.setChat(nullptr); }

    // The reload hooks are replaced with counters before load, so every reload a command asks for
    // is counted. The default tables are the order samples.
    std::unique_ptr<BandsHost> show(BandView v, const QList<rpc::Table>& d = details())
    {
        auto view = std::make_unique<BandsHost>(client.context, v);
        view->bands->reloadLater = [this] { ++laterReloads; };
        view->bands->reloadNow = [this] { ++nowReloads; };
        view->load(d);
        return view;
    }

    // Builds a reply with one table holding one row of chat GUID and lever, as the conversation
    // lookups read it.
    static remote::RpcOutcome topic(const QString& guid, int lever)
    {
        return ScriptedTransport::withTables(
            {ScriptedTransport::table({u"ChatGUID"_s, u"Lever:i"_s}, {{guid, lever}})});
    }

    testsupport::ScriptedClient client;
    RecordingChat chat;
    QList<contracts::PartConfirm::Input> confirms;
    QList<contracts::PictureGallery::Input> galleries;
    QList<contracts::PartRemarkLog::Input> logs;
    QList<contracts::CarTypeView::Input> carTypes;
    bool uploads = false;
    bool remarkAdded = false;
    // laterReloads counts reloadLater calls and nowReloads counts reloadNow calls.
    int laterReloads = 0;
    int nowReloads = 0;
};

}  // namespace

TEST_F(BandCommands, PartDetailsLoadTheEnquiryLineAndOpenTheConfirmation)
{
    // Action 8 returns the enquiry line for the part. The quality code, the number 2 and the
    // remark reach the confirmation's captions and its remark.
    client.net->on(u"GetPurchaseDocumentsNew"_s, 8,
                   ScriptedTransport::withTables({ScriptedTransport::table(
                       {u"CstQlt"_s, u"Num:i"_s, u"Remark"_s, u"InquiryID"_s, u"KQPartID"_s},
                       {{kGenuine, 2, u"要原厂"_s, u"INQ-1"_s, u"KQP-9"_s}})}));
    auto view = show(BandView::OrderDetail);
    kq::TkqDBLable* link = view->part(u"P1"_s)->labelByTag(tag::PartDetail);
    link->events.OnClick(link);

    // Exactly one request is sent, and it is keyed by the part's enquiry line Q1 from the samples,
    // not by the part's own id.
    ASSERT_EQ(client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 8).size(), 1);
    EXPECT_EQ(client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 8).first().text(),
              u"DataAction=8\r\nDocEntry=Q1\r\nResultDataset=1\r\n"_s);
    ASSERT_EQ(confirms.size(), 1);
    const contracts::PartConfirm::Input& in = confirms.first();
    EXPECT_EQ(in.qualityCaption, u"原厂品质"_s);
    // The quantity caption is built from Num, so 2 gives "数量(2)".
    EXPECT_EQ(in.quantityCaption, u"数量(2)"_s);
    EXPECT_EQ(in.remark, u"要原厂"_s);
    EXPECT_EQ(in.AID, 0);
    EXPECT_EQ(in.InquiryID, u"INQ-1"_s);
    EXPECT_EQ(in.DocEntry, u"Q1"_s);
    EXPECT_EQ(in.KQPartID, u"KQP-9"_s);
}

TEST_F(BandCommands, AFailedLookupOpensNothing)
{
    auto view = show(BandView::OrderList);
    // Both an error reply and a refused call must each give one query error per command and open
    // nothing.
    for (auto answer : {ScriptedTransport::errorText(u"E1234"_s), ScriptedTransport::refused()}) {
        // The UI log is cleared so each round is counted on its own.
        client.ui.clear();
        client.net->on(u"GetPurchaseDocumentsNew"_s, 8, answer);
        client.net->on(u"GetPurchaseDocumentsNew"_s, 14, answer);
        view->bands->partDetails(view->part(u"P1"_s));
        view->bands->supplierChat(view->part(u"P1"_s), false);
        view->bands->wholeOrderChat(kOrderA);
        EXPECT_EQ(client.ui.texts(), (QStringList{kQueryError, kQueryError, kQueryError}));
    }
    // An answer without the line or the topic opens nothing either (nothing of an earlier lookup is shown).
    client.ui.clear();
    // An empty line table and a topic with an empty GUID are replies that succeed but carry
    // nothing. They show no message and open neither a confirmation nor a chat.
    client.net->on(u"GetPurchaseDocumentsNew"_s, 8, ScriptedTransport::withTables({ScriptedTransport::table(
                                                        {u"CstQlt"_s, u"Num:i"_s, u"Remark"_s, u"InquiryID"_s, u"KQPartID"_s}, {})}));
    client.net->on(u"GetPurchaseDocumentsNew"_s, 14, topic(QString(), 0));
    view->bands->partDetails(view->part(u"P1"_s));
    view->bands->supplierChat(view->part(u"P1"_s), false);
    EXPECT_TRUE(client.ui.texts().isEmpty());
    EXPECT_TRUE(confirms.isEmpty());
    EXPECT_TRUE(chat.chats.isEmpty());
}

TEST_F(BandCommands, Conversations)
{
    // Lever 3 from this topic reply reaches the chat call unchanged.
    client.net->on(u"GetPurchaseDocumentsNew"_s, 14, topic(u"CHAT-7"_s, 3));
    auto view = show(BandView::OrderDetail);

    // The supplier name and the link icon open the supplier's conversation about the order.
    kq::TkqDBLable* supplier = view->part(u"P1"_s)->labelByTag(tag::Supplier);
    // The label and the icon must make the same call, so the two clicks give two identical entries
    // and two lookups.
    supplier->events.OnClick(supplier);
    kq::TkqImage* gif = view->part(u"P1"_s)->imageByTag(tag::LinkGif);
    gif->events.OnClick(gif);
    const ChatCall partChat{u"CHAT-7"_s, kSupplier, kClerk, kOrderA, 3, 2, kSupplier, u"PO2026121001"_s};
    EXPECT_EQ(chat.chats, (QList<ChatCall>{partChat, partChat}));
    const auto sent = client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 14);
    ASSERT_EQ(sent.size(), 2);
    // For a part, Kind=1 is sent and DocEntry is the part id.
    EXPECT_EQ(sent.first().text(), u"DataAction=14\r\nKind=1\r\nDocEntry=P1\r\nResultDataset=1\r\n"_s);

    // The whole-order conversation is with the platform.
    chat.chats.clear();
    kq::TkqImage* whole = view->order(kOrderA)->imageByTag(tag::ChatGif);
    whole->events.OnClick(whole);
    kq::TkqDBLable* caption = view->order(kOrderA)->labelByTag(tag::WholeChat);
    caption->events.OnClick(caption);
    // The whole-order chat goes to orderbands::corpPlatform with no clerk, and action 14 is sent
    // with Kind=0 and the order id.
    const ChatCall orderChat{u"CHAT-7"_s, orderbands::corpPlatform, QString(), kOrderA, 3, 2, QString(), u"PO2026121001"_s};
    EXPECT_EQ(chat.chats, (QList<ChatCall>{orderChat, orderChat}));
    EXPECT_EQ(client.net->paramsOf(u"GetPurchaseDocumentsNew"_s, 14).last().text(),
              u"DataAction=14\r\nKind=0\r\nDocEntry="_s + kOrderA + u"\r\nResultDataset=1\r\n"_s);
}

TEST_F(BandCommands, PicturesRemindTheCounterpartAndReload)
{
    auto view = show(BandView::OrderDetail);
    const QString corp = client.net->corpShortName;

    // Nothing uploaded: no reminder, no reload.
    view->bands->partPictures(view->part(u"P1"_s), false);
    ASSERT_EQ(galleries.size(), 1);
    EXPECT_EQ(galleries.first().caption, u"配件图片管理"_s);
    EXPECT_EQ(galleries.first().DocID, u"P1"_s);
    EXPECT_EQ(galleries.first().ImageGroup, filegroups::fgPurchasePart);
    EXPECT_EQ(galleries.first().DocID2, u"Q1"_s);
    // The part gallery also gets the enquiry line Q1 with the enquiry-part group, so pictures from
    // both groups are reachable.
    EXPECT_EQ(galleries.first().ImgGrp2, filegroups::fgEnquiryPart);
    EXPECT_TRUE(chat.reminders.isEmpty());
    EXPECT_EQ(laterReloads + nowReloads, 0);

    // From here on the gallery reports an upload, so each click sends the counterpart a reminder.
    uploads = true;
    kq::TkqDBLable* link = view->part(u"P1"_s)->labelByTag(tag::PartImg);
    link->events.OnClick(link);
    kq::TkqImage* icon = view->part(u"P1"_s)->imageByTag(tag::ImgNum);
    icon->events.OnClick(icon);
    // The reminder text starts with the login's corp short name and names the order number and the
    // part.
    const Reminder part{u"采购单提醒"_s, corp + u"为采购单【PO2026121001】【前刹车片】添加了新的配件图片"_s, kOrderA, 2,
                        QString(), 1};
    EXPECT_EQ(chat.reminders, (QList<Reminder>{part, part}));
    EXPECT_EQ(laterReloads, 1);  // from the link, through the view's timer
    EXPECT_EQ(nowReloads, 1);    // from the icon, at once

    chat.reminders.clear();
    kq::TkqBandButton* manage = view->order(kOrderA)->buttonByTag(tag::ImgManage);
    // The order's manage button uses the order group and a reminder without the part name, and it
    // reloads through reloadLater.
    manage->events.OnClick(manage);
    EXPECT_EQ(galleries.last().caption, u"采购单图片管理"_s);
    EXPECT_EQ(galleries.last().DocID, kOrderA);
    EXPECT_EQ(galleries.last().ImageGroup, filegroups::fgPurchaseOrder);
    EXPECT_EQ(chat.reminders, (QList<Reminder>{{u"采购单提醒"_s, corp + u"为采购单【PO2026121001】添加了新的单据图片"_s,
                                                 kOrderA, 2, QString(), 1}}));
    EXPECT_EQ(laterReloads, 2);
}

TEST_F(BandCommands, RemarkAndConfigurationLogs)
{
    auto view = show(BandView::OrderList);
    auto dbl = [&](const QString& part, const QString& key) {
        kq::TkqDBLable* l = view->part(part)->labelByTag(key);
        l->events.OnDblClick(l);
    };
    // P5 is not yet submitted, so no log opens at all.
    dbl(u"P5"_s, tag::Remark);  // not submitted: nothing
    EXPECT_TRUE(logs.isEmpty());

    dbl(u"P3"_s, tag::Remark);  // shipped: read-only
    dbl(u"P2"_s, tag::Remark);  // cancellation applied: may add
    // Whether a remark may be added follows the part's status: a shipped part is read-only, while
    // one with a cancellation applied for may take a remark.
    ASSERT_EQ(logs.size(), 2);
    EXPECT_EQ(logs[0].caption, u"采购配件描述"_s);
    EXPECT_FALSE(logs[0].CanAdd);
    EXPECT_EQ(logs[0].SearchKind, u"2"_s);
    EXPECT_EQ(logs[0].pPartID, u"P3"_s);
    EXPECT_EQ(logs[0].pPartName, u"点火线圈"_s);
    EXPECT_TRUE(logs[1].CanAdd);
    EXPECT_EQ(laterReloads, 0);

    // From here on the log reports an added remark, so one reloadLater follows.
    remarkAdded = true;
    dbl(u"P1"_s, tag::Remark);
    EXPECT_EQ(laterReloads, 1);

    logs.clear();
    // The configuration log is keyed by the enquiry line, so P4, which has none, opens nothing. P1
    // opens it with SearchKind 1 and the id Q1.
    dbl(u"P4"_s, tag::Config);  // no enquiry line: nothing
    dbl(u"P1"_s, tag::Config);
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0].caption, u"询价配件配置及描述"_s);
    EXPECT_FALSE(logs[0].CanAdd);
    EXPECT_EQ(logs[0].SearchKind, u"1"_s);
    EXPECT_EQ(logs[0].pPartID, u"Q1"_s);
}

TEST_F(BandCommands, StatusCarTypeNotesAndOrderDetails)
{
    for (BandView v : {BandView::OrderList, BandView::OrderDetail}) {
        auto view = show(v);
        QStringList status;
        // Replacing showStatus catches the call instead of a dialog. The list passes a show name,
        // while the detail passes a caption.
        view->bands->showStatus = [&](const QString& s, const QString& name, const QString& caption) {
            status = {s, name, caption};
        };
        kq::TkqDBLable* l = view->part(u"P3"_s)->labelByTag(tag::PartStatus);
        l->events.OnClick(l);
        if (v == BandView::OrderList) {
            EXPECT_EQ(status, (QStringList{code(kq::codes::pstShipped), u"采购配件"_s, QString()}));
        } else {
            EXPECT_EQ(status, (QStringList{code(kq::codes::pstShipped), QString(), u"采购配件状态"_s}));
        }
    }

    auto view = show(BandView::OrderDetail);
    kq::TkqDBLable* car = view->vehicle(u"V2"_s)->labelByTag(tag::CarType);
    // The car type view gets the vehicle's car type id, IDSign 1 and the VIN.
    car->events.OnClick(car);
    ASSERT_EQ(carTypes.size(), 1);
    EXPECT_EQ(carTypes.first().cartypeid, u"CT-2"_s);
    EXPECT_EQ(carTypes.first().IDSign, 1);
    EXPECT_EQ(carTypes.first().SVIN, u"LGBH52E05DY123456"_s);

    kq::TkqImage* quality = view->part(u"P1"_s)->imageByTag(tag::Quality);
    quality->events.OnClick(quality);
    kq::TkqImage* bak = view->part(u"P1"_s)->imageByTag(tag::Bak);
    bak->events.OnClick(bak);
    // The quality and price-remark icons only show a message, and each click shows one.
    EXPECT_EQ(client.ui.texts(), (QStringList{u"该价格所提供的配件品质为：原厂品质（正品保障）"_s, u"含安装"_s}));

    QString caption, text;
    // Returning 0 closes every dialog at once; only the information dialog's caption and text are
    // kept.
    client.ui.dialogHandler = [&](QDialog* d) {
        if (auto* info = qobject_cast<TFrmInformation*>(d)) {
            caption = info->DisplayCaption;
            text = info->DisplayText;
        }
        return 0;
    };
    kq::TkqDBLable* details = view->order(kOrderA)->labelByTag(tag::Details);
    details->events.OnClick(details);
    EXPECT_EQ(caption, u"订单详情"_s);
    // The detail lines are joined with \r, and the labels are padded with leading spaces to one
    // width.
    EXPECT_EQ(text, u"订单单号：PO2026121001\r  收货人：王强\r    手机：13800000000\r    电话：020 88886666 12\r"
                    u"收货地址：广州市天河区体育西路1号\r订单备注：请上午送货"_s);
}

TEST_F(BandCommands, ListOnlyCommandsGoToTheView)
{
    auto view = show(BandView::OrderList);
    QStringList seen;
    // List-only commands are passed to the view with the band's UserData1: the order id for order
    // controls and the part id for the part's link.
    view->bands->command = [&](const QString& key, kq::TkqBand* band) { seen << key + u':' + band->UserData1; };
    for (const QString& key : {tag::WholeCancel, tag::Pay, tag::CancelOrder}) {
        kq::TkqBandButton* b = view->order(kOrderA)->buttonByTag(key);
        b->events.OnClick(b);
    }
    kq::TkqDBLable* status = view->order(kOrderA)->labelByTag(tag::Status);
    status->events.OnClick(status);
    kq::TkqDBLable* link = view->part(u"P3"_s)->labelByTag(tag::PartLink);
    link->events.OnClick(link);
    EXPECT_EQ(seen, (QStringList{u"WholeCancel:"_s + kOrderA, u"Pay:"_s + kOrderA, u"CancelOrder:"_s + kOrderA,
                                 u"PchStats:"_s + kOrderA, u"DlvCancel:P3"_s}));
}

TEST_F(BandCommands, PartStatusOpensThePurchaseStatusDialog)
{
    struct Seen {
        QString stats, showName, caption;
        bool operator==(const Seen&) const = default;
    };
    QList<Seen> seen;
    client.ui.dialogHandler = [&](QDialog* d) {
        if (auto* status = qobject_cast<TFrmPurchaseStatus*>(d)) {
            // Without a showStatus hook, PartStatus opens the purchase-status dialog. The list and
            // detail views differ only in ShowName, while the caption stays the same.
            status->show();  // the dialog settles its caption when shown
            seen.append({status->NowStats, status->ShowName, status->windowTitle()});
        }
        return 0;
    };
    for (BandView v : {BandView::OrderList, BandView::OrderDetail}) {
        auto view = show(v);
        kq::TkqDBLable* l = view->part(u"P3"_s)->labelByTag(tag::PartStatus);
        l->events.OnClick(l);
    }
    auto view = show(BandView::OrderList);
    // orderStatus reports the order's own status and names the order instead of the part.
    view->bands->orderStatus(view->order(kOrderA));
    const QString shipped = code(kq::codes::pstShipped);
    EXPECT_EQ(seen, (QList<Seen>{{shipped, u"采购配件"_s, u"采购配件状态"_s},
                                 {shipped, QString(), u"采购配件状态"_s},
                                 {code(kq::codes::pstConfirmed), u"采购单"_s, u"采购单状态"_s}}));
}

TEST_F(BandCommands, AViewClosedDuringACommandIsLeftAlone)
{
    auto view = show(BandView::OrderDetail);
    // The view goes away while the picture gallery is open: nothing is sent or reloaded afterwards.
    client.registry.contracts.provide<contracts::PictureGallery>(
        [&](AppContext&, QWidget*, const contracts::PictureGallery::Input&) {
            // The opener destroys the bands while the command is still running.
            view->bands.reset();
            return std::optional<contracts::PictureGallery::Result>(contracts::PictureGallery::Result{true});
        });
    // The raw pointer is taken before the reset, because view->bands is null once the gallery
    // returns.
    orderbands::OrderBands* bands = view->bands.get();
    bands->partPictures(view->part(u"P1"_s), false);
    EXPECT_TRUE(chat.reminders.isEmpty());
    EXPECT_EQ(laterReloads + nowReloads, 0);

    // The same while the topic of a conversation is asked for.
    auto second = show(BandView::OrderDetail);
    // Here the bands go away inside the action 14 call, before the topic reply reaches the
    // command.
    client.net->on(u"GetPurchaseDocumentsNew"_s, 14, [&](const remote::RpcCall&) {
        second->bands.reset();
        return topic(u"CHAT-7"_s, 3);
    });
    orderbands::OrderBands* secondBands = second->bands.get();
    secondBands->supplierChat(second->part(u"P1"_s), false);
    EXPECT_TRUE(chat.chats.isEmpty());
}
