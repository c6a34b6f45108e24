// The buttons of the enquiry card on a scripted server: the edit lock before the wizard, submitting, the vehicle
// change, voiding, copying, the solutions and the batch purchase, with the requests they send, the forms they open
// (fake openers record their inputs) and whether the list reloads.

#include "tests/enquiry/actions/ActionsFixture.h"

#include "enquiry/uAccessoriesEnquiry.ActionRules.h"
#include "platform/core/FileGroups.h"
#include "platform/core/Vocabulary.h"

namespace {

using namespace actionstest;
using Mode = contracts::EnquiryWizard::Input::Mode;

// The message a failed server query produces. The failed-read lock case expects it ahead of the
// lock refusal, so a read error blocks the wizard just as a held lock does.
const QString kQueryError = u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s;

// Every test below uses the fixture's scripted client, the fake openers that record their inputs
// (wizard, picker, solution, batch, gallery, carType, correction), and its helpers open(),
// click(), sent() and reloading().
class EnquiryCardActions : public ActionsFixture {};

// One scripted answer to the lock read (action 18) and what the list must do with it. `free` says
// whether the wizard opens and the list reloads, and `texts` lists the messages shown, in order.
struct LockCase {
    const char* name;
    // Receives the logged-in user's id, so the own-lock case can answer with exactly the holder
    // that counts as the user.
    std::function<remote::RpcOutcome(const QString& ownUser)> answer;
    bool free;
    QStringList texts;
};

TEST_F(EnquiryCardActions, AddingPartsFirstReadsTheEditLock)
{
    // Five answers cover the lock rule. No row, or a row held by the user, leaves the enquiry
    // free. A row with an empty holder or another user's id blocks it. A failed read blocks it as
    // well, after the query error.
    const LockCase cases[] = {
        {"no lock row", [](const QString&) {
             return ScriptedTransport::withTables({ScriptedTransport::table({u"DocEntry"_s, u"LockMan"_s}, {})});
         }, true, {}},
        {"own lock", [](const QString& own) {
             return ScriptedTransport::withTables(
                 {ScriptedTransport::table({u"DocEntry"_s, u"LockMan"_s}, {{enquiryId(1), own}})});
         }, true, {}},
        {"empty holder", [](const QString&) {
             return ScriptedTransport::withTables(
                 {ScriptedTransport::table({u"DocEntry"_s, u"LockMan"_s}, {{enquiryId(1), u""_s}})});
         }, false, {QStringLiteral("此单已被他人锁定，请等待解锁后再尝试操作")}},
        {"another user", [](const QString&) {
             return ScriptedTransport::withTables(
                 {ScriptedTransport::table({u"DocEntry"_s, u"LockMan"_s}, {{enquiryId(1), u"99999999-0000-4000-8000-000000000001"_s}})});
         }, false, {QStringLiteral("此单已被他人锁定，请等待解锁后再尝试操作")}},
        {"failed read", [](const QString&) { return ScriptedTransport::errorText(u"数据库忙"_s); }, false,
         {kQueryError, QStringLiteral("此单已被他人锁定，请等待解锁后再尝试操作")}},
    };
    // A single not-submitted draft, so AddPart is offered on enquiry 1.
    docs = {Doc::of(code(kq::codes::recDraft), code(kq::codes::pstNotSubmitted))};
    open();
    // The wizard answers with the same enquiry, so the free cases end with a result and start the
    // reload.
    wizard.answer = contracts::EnquiryWizard::Result{enquiryId(1), {}};
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing: messages, wizard inputs and the reload timer are reset.
        // Otherwise the previous case's click would still count in texts(), inputs.size() and
        // reloading().
        client.ui.clear();
        wizard.inputs.clear();
        form->tmr2->stop();
        const QString own = client.net->userGuid;
        // The handler for action 18 is replaced for each case. The lambda captures `c` and `own`
        // by reference, which holds because the click runs within this iteration.
        client.net->on(enquirylist::kBusiness, 18, [&](const remote::RpcCall&) { return c.answer(own); });
        click(enquiry(1), u"AddPart"_s);
        EXPECT_EQ(client.ui.texts(), c.texts);
        // Whatever the answer, the lock read names only the enquiry and asks for a dataset back
        // (ResultDataset=1).
        EXPECT_EQ(sent(18).last().text(), u"DataAction=18\r\nDocEntry="_s + enquiryId(1) + u"\r\nResultDataset=1\r\n"_s);
        // ASSERT rather than EXPECT, so the first() reads below never run on an empty list.
        ASSERT_EQ(wizard.inputs.size(), c.free ? 1 : 0);
        EXPECT_EQ(reloading(), c.free);
        if (c.free) {
            EXPECT_EQ(wizard.inputs.first().mode, Mode::AddParts);
            EXPECT_EQ(wizard.inputs.first().EInquiryDocEntry, enquiryId(1));
            EXPECT_EQ(wizard.inputs.first().CarTypeName, u"朗行 2013款"_s);
        }
    }
}

TEST_F(EnquiryCardActions, SubmittingRefusesAnEnquiryWithoutPartsBeforeAskingAnything)
{
    // The fifth argument is the part count (the voiding test shows it as 配件项目数). The first enquiry
    // has 0 parts, the second the default.
    docs = {Doc::of(code(kq::codes::recDraft), code(kq::codes::pstNotSubmitted), {}, {}, 0),
            Doc::of(code(kq::codes::recDraft), code(kq::codes::pstNotSubmitted))};
    open();
    click(enquiry(1), u"CmplDoc"_s);
    EXPECT_EQ(client.ui.texts(), QStringList{QStringLiteral("该询价单下无任何询价配件信息，不能提交！")});
    // The empty enquiry is refused before the lock is read: no action-18 request goes out.
    EXPECT_TRUE(sent(18).isEmpty());
    EXPECT_TRUE(wizard.inputs.isEmpty());

    // With parts: the lock, the question, and the wizard that submits; "否" opens nothing.
    client.ui.clear();
    client.ui.answers = {ui::No};
    click(enquiry(2), u"CmplDoc"_s);
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages.first().text, u"是否确定提交此单？"_s);
    EXPECT_EQ(client.ui.messages.first().caption, u"提交提示"_s);
    // The lock is read before the question is asked, so declining still leaves exactly one
    // action-18 request.
    EXPECT_EQ(sent(18).size(), 1);
    EXPECT_TRUE(wizard.inputs.isEmpty());
    // The second click reaches the wizard in Submit mode. Its result carries the live status, and
    // the list reloads.
    wizard.answer = contracts::EnquiryWizard::Result{enquiryId(2), code(kq::codes::recLive)};
    click(enquiry(2), u"CmplDoc"_s);
    ASSERT_EQ(wizard.inputs.size(), 1);
    EXPECT_EQ(wizard.inputs.first().mode, Mode::Submit);
    EXPECT_EQ(wizard.inputs.first().EInquiryDocEntry, enquiryId(2));
    EXPECT_TRUE(reloading());
}

TEST_F(EnquiryCardActions, ChangingTheVehicleSendsOnlyAnotherVehicle)
{
    docs = {Doc::of(code(kq::codes::recDraft), code(kq::codes::pstNotSubmitted))};
    open();
    // The same vehicle and model: nothing is sent, nothing reloads.
    picker.answer = contracts::VehiclePicker::Result{u"C0000000-0000-4000-8000-000000000001"_s, u"LY0100001"_s,
                                                      u"0"_s, u"LSVAM4187C2184750"_s, u"张先生"_s};
    click(enquiry(1), u"ChangeCar"_s);
    EXPECT_EQ(picker.inputs.size(), 1);
    EXPECT_TRUE(sent(8).isEmpty());
    EXPECT_FALSE(reloading());

    picker.answer = contracts::VehiclePicker::Result{u"C0000000-0000-4000-8000-000000000002"_s, u"LY0200001"_s,
                                                      u"1"_s, u"LFV2A21K8E3052817"_s, u"李女士"_s};
    click(enquiry(1), u"ChangeCar"_s);
    ASSERT_EQ(sent(8).size(), 1);
    // The change request carries the picked vehicle's id, its owner as KQOwnID, its type sign and
    // its VIN, and asks for no dataset back.
    EXPECT_EQ(sent(8).first().text(), u"DataAction=8\r\nDocEntry="_s + enquiryId(1)
                                          + u"\r\nCarID=LY0200001\r\nKQOwnID=C0000000-0000-4000-8000-000000000002\r\n"
                                            u"CarType=1\r\nVIN=LFV2A21K8E3052817\r\nResultDataset=0\r\n"_s);
    EXPECT_TRUE(reloading());
    // A successful change shows no message at all.
    EXPECT_TRUE(client.ui.messages.isEmpty());

    // Stops the reload started by the successful change, so the reloading() check below reflects
    // only the refused one.
    form->tmr2->stop();
    // The server's own refusal text is not shown. The list replaces it with its generic failure
    // message under the caption 提示.
    client.net->on(enquirylist::kBusiness, 8, ScriptedTransport::refused(u"此单已提交，不能更换车辆。"_s));
    click(enquiry(1), u"ChangeCar"_s);
    EXPECT_EQ(client.ui.lastText(), u"更换车辆失败，请稍后重试或者联系青枫鹿：400-613-2870"_s);
    EXPECT_EQ(client.ui.messages.last().caption, u"提示"_s);
    EXPECT_FALSE(reloading());
}

TEST_F(EnquiryCardActions, VoidingAsksWithTheVehicleAndSaysWhereTheEnquiryWent)
{
    // Two parts, which the question shows as 配件项目数：2.
    docs = {Doc::of(code(kq::codes::recDraft), code(kq::codes::pstNotSubmitted), {}, {}, 2)};
    open();
    client.ui.answers = {ui::No};
    click(enquiry(1), u"CloseDoc"_s);
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages.first().text,
              u"您确定要作废单号为:XJ261213001的询价单吗？\r\n\r\n---------------------车辆信息---------------------\r\n"
              u"车辆称呼：张先生\r\n车牌号：沪A3K521\r\nKQ车型简称：朗行 2013款\r\n配件项目数：2\r\n录入时间：2026-12-03 9:5"_s);
    EXPECT_EQ(client.ui.messages.first().caption, u"信息"_s);
    EXPECT_EQ(client.ui.messages.first().buttons, ui::Yes | ui::No);
    EXPECT_TRUE(sent(6).isEmpty());

    client.ui.clear();
    // With the queued No answers cleared, the confirmation passes and the void request (action 6)
    // goes out with the enquiry's id.
    click(enquiry(1), u"CloseDoc"_s);
    ASSERT_EQ(sent(6).size(), 1);
    EXPECT_EQ(sent(6).first().text(), u"DataAction=6\r\nDocEntry="_s + enquiryId(1) + u"\r\nResultDataset=0\r\n"_s);
    EXPECT_EQ(client.ui.lastText(), u"此单已作废，如需查看，请点击“已作废询价单”"_s);
    EXPECT_TRUE(reloading());

    form->tmr2->stop();
    // A failed void shows its own message, names the failure and leaves the list as it is.
    client.net->on(enquirylist::kBusiness, 6, ScriptedTransport::errorText(u"数据库忙"_s));
    click(enquiry(1), u"CloseDoc"_s);
    EXPECT_EQ(client.ui.lastText(), u"作废询价单失败，请稍后重试或者联系青枫鹿：400-613-2870"_s);
    EXPECT_FALSE(reloading());
}

TEST_F(EnquiryCardActions, CopyingHandsTheWizardTheSourceAndItsPictures)
{
    // The seventh argument fills the picture-count row, here 3. The second enquiry keeps the
    // default and has no such row, so HasCarImg must be false for it.
    docs = {Doc::of(code(kq::codes::recLive), code(kq::codes::pstConfirmed), {}, {}, 1, false, 3),
            Doc::of(code(kq::codes::recLive), code(kq::codes::pstCancelled))};
    open();
    // Copy works on a confirmed and on a cancelled enquiry alike; each click opens the wizard in
    // Copy mode.
    click(enquiry(1), u"CopyDoc"_s);
    click(enquiry(2), u"CopyDoc"_s);
    ASSERT_EQ(wizard.inputs.size(), 2);
    EXPECT_EQ(wizard.inputs[0].mode, Mode::Copy);
    EXPECT_EQ(wizard.inputs[0].EInquiryDocEntry, enquiryId(1));
    EXPECT_EQ(wizard.inputs[0].VIN, u"LSVAM4187C2184750"_s);
    EXPECT_TRUE(wizard.inputs[0].HasCarImg);
    EXPECT_FALSE(wizard.inputs[1].HasCarImg) << "no picture-count row";
    // Left without "完成": nothing to reload; the copy is never locked first.
    EXPECT_FALSE(reloading());
    EXPECT_TRUE(sent(18).isEmpty());
}

TEST_F(EnquiryCardActions, SolutionsReloadOnlyWhenTheReviewChangedSomething)
{
    // Enquiry 1 is pending with a solution. Enquiry 2 is confirmed and carries enquiry 1 as its
    // fourth argument, the link that turns its button into 查看原单.
    docs = {Doc::of(code(kq::codes::recLive), code(kq::codes::pstPending), code(kq::codes::ssHasSolution)),
            Doc::of(code(kq::codes::recLive), code(kq::codes::pstConfirmed), {}, enquiryId(1))};
    open();
    // Result{false} means the review was closed with nothing changed, so the list stays as it is.
    solution.answer = contracts::EnquirySolution::Result{false};
    click(enquiry(1), u"Solution"_s);
    EXPECT_FALSE(reloading());
    solution.answer = contracts::EnquirySolution::Result{true};
    click(enquiry(1), u"Solution"_s);
    EXPECT_TRUE(reloading());
    ASSERT_EQ(solution.inputs.size(), 2);
    // The first review gets the enquiry's id and captions built from the model, the owner's name
    // and the plate.
    const auto& review = solution.inputs.first();
    EXPECT_FALSE(review.viewOnly);
    EXPECT_EQ(review.EOrderID, enquiryId(1));
    EXPECT_EQ(review.carTypeCaption, u"KQ车型简称：朗行 2013款"_s);
    EXPECT_EQ(review.ownerCaption, u"车辆称呼：张先生(沪A3K521)"_s);

    // "查看原单" never reloads, whatever the view returns.
    form->tmr2->stop();
    // Checks the link first; the rest of the test relies on this button being the view-only one.
    ASSERT_EQ(enquiry(2)->buttonByTag(u"Solution"_s)->text(), u"查看原单"_s);
    click(enquiry(2), u"Solution"_s);
    EXPECT_FALSE(reloading());
    ASSERT_EQ(solution.inputs.size(), 3);
    EXPECT_TRUE(solution.inputs.last().viewOnly);
    // The view is given the source enquiry through ELastLkID and opens read-only.
    EXPECT_EQ(solution.inputs.last().ELastLkID, enquiryId(1));
}

TEST_F(EnquiryCardActions, BatchPurchaseOpensTheCartWhenTheUserAsksForIt)
{
    // The eighth argument sets the invoice kind; invNone shows as 不开票 in the dialog's caption. The
    // value -1 for pictures is just passed through here.
    docs = {Doc::of(code(kq::codes::recLive), code(kq::codes::pstConfirmed), {}, {}, 2, true, -1, code(kq::codes::invNone))};
    open();
    // Result{true} means the user asked to see the cart: cartRefreshes rises, but the enquiry list
    // itself does not reload.
    batch.answer = contracts::EnquiryBatchPurchase::Result{true};
    click(enquiry(1), u"BatchPch"_s);
    ASSERT_EQ(batch.inputs.size(), 1);
    EXPECT_EQ(batch.inputs.first().InquiryID, enquiryId(1));
    EXPECT_EQ(batch.inputs.first().vinCaption, u"车架号码：LSVAM4187C2184750"_s);
    EXPECT_EQ(batch.inputs.first().billTypeCaption, u"开票类型：不开票"_s);
    EXPECT_EQ(cartRefreshes, 1);
    EXPECT_FALSE(reloading());
    // Declined this time, so the count stays at 1.
    batch.answer = contracts::EnquiryBatchPurchase::Result{false};
    click(enquiry(1), u"BatchPch"_s);
    EXPECT_EQ(cartRefreshes, 1);
}

TEST_F(EnquiryCardActions, PicturesRemindTheSuppliersOnlyWhenSomeWereAdded)
{
    open();
    // Result{false} means no picture was added: no reminder, no reload.
    gallery.answer = contracts::PictureGallery::Result{false};
    click(enquiry(1), u"AddCarImg"_s);
    EXPECT_TRUE(chat->reminders.isEmpty());
    EXPECT_FALSE(reloading());
    gallery.answer = contracts::PictureGallery::Result{true};
    click(enquiry(1), u"AddCarImg"_s);
    ASSERT_EQ(gallery.inputs.size(), 2);
    EXPECT_EQ(gallery.inputs.first().caption, u"车型图片管理"_s);
    EXPECT_EQ(gallery.inputs.first().DocID, enquiryId(1));
    EXPECT_EQ(gallery.inputs.first().ImageGroup, filegroups::fgCarModel);
    // One reminder per gallery that added pictures. It has no target user (hintUser empty), lever
    // 1 and orderType 1.
    ASSERT_EQ(chat->reminders.size(), 1);
    const Reminder& r = chat->reminders.first();
    EXPECT_EQ(r.caption, u"询价单提醒"_s);
    EXPECT_EQ(r.content, u"示例汽修为询价单【XJ261213001】添加了新的车型图片"_s);
    EXPECT_EQ(r.orderId, enquiryId(1));
    EXPECT_EQ(r.lever, 1);
    EXPECT_TRUE(r.hintUser.isEmpty());
    EXPECT_EQ(r.orderType, 1);
    EXPECT_TRUE(reloading());

    // Stops the earlier reload, so the part-picture click's own reload is seen on its own.
    form->tmr2->stop();
    // Part pictures use the part's id and the part file group. Their reminder names the part after
    // the document number, but it is still filed under the enquiry's id.
    click(part(1), u"PartImg"_s);
    EXPECT_EQ(gallery.inputs.last().caption, u"配件图片管理"_s);
    EXPECT_EQ(gallery.inputs.last().DocID, partId(1, 1));
    EXPECT_EQ(gallery.inputs.last().ImageGroup, filegroups::fgEnquiryPart);
    ASSERT_EQ(chat->reminders.size(), 2);
    EXPECT_EQ(chat->reminders.last().content, u"示例汽修为询价单【XJ261213001】【前刹车片】添加了新的配件图片"_s);
    EXPECT_EQ(chat->reminders.last().orderId, enquiryId(1));
    EXPECT_TRUE(reloading());
}

TEST_F(EnquiryCardActions, ViewsOfTheCarModelAndTheWholeEnquiryChatGetTheEnquirysValues)
{
    open();
    // The car-model view gets the enquiry's car type id, its sign 0 and its VIN.
    click(enquiry(1), u"CarDetail"_s);
    ASSERT_EQ(carType.inputs.size(), 1);
    EXPECT_EQ(carType.inputs.first().cartypeid, u"LY0100001"_s);
    EXPECT_EQ(carType.inputs.first().IDSign, 0);
    EXPECT_EQ(carType.inputs.first().SVIN, u"LSVAM4187C2184750"_s);

    // The whole-enquiry chat hangs on an image, not a button, so its OnClick handler is fired
    // directly.
    kq::TkqImage* whole = enquiry(1)->imageByTag(u"WholeLink"_s);
    ASSERT_TRUE(whole);
    whole->events.OnClick(whole);
    ASSERT_EQ(chat->chats.size(), 1);
    const Call& c = chat->chats.first();
    EXPECT_EQ(c.chatguid, u"C4A70000-0000-4000-8000-000000000001"_s);
    // The chat goes to the platform's corp with no target user, order or chat corp, at lever 2 and
    // chattype 2, captioned with the document number.
    EXPECT_EQ(c.CorpGUID, domain::codes::corpPlatform);
    EXPECT_TRUE(c.DesUserGUID.isEmpty() && c.order.isEmpty() && c.chatCorp.isEmpty());
    EXPECT_EQ(c.lever, 2);
    EXPECT_EQ(c.chattype, 2);
    EXPECT_EQ(c.caption, u"XJ261213001"_s);

    // The HasChk label opens the correction view with kind "0", the enquiry's id and the car type
    // already known. It reloads nothing.
    kq::TkqDBLable* corrected = enquiry(1)->labelByTag(u"HasChk"_s);
    ASSERT_TRUE(corrected);
    corrected->events.OnClick(corrected);
    ASSERT_EQ(correction.inputs.size(), 1);
    EXPECT_EQ(correction.inputs.first().Kind, u"0"_s);
    EXPECT_EQ(correction.inputs.first().ID, enquiryId(1));
    EXPECT_EQ(correction.inputs.first().caption, u"查看校正车型信息"_s);
    EXPECT_EQ(correction.inputs.first().knownCarTypeID, u"LY0100001"_s);
    EXPECT_FALSE(reloading());
}

}  // namespace
