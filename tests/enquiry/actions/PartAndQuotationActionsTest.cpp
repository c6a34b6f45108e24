// The part and quotation cards' actions and the list's cart on a scripted server: deleting a part, its details
// and remark log, the supplier's chat, a quotation into the cart (new, changed, and a failed lookup that edits
// nothing), the print, and "我的购物车" with its right and the purchase orders after a checkout.

#include "tests/enquiry/actions/ActionsFixture.h"

#include "enquiry/uAccessoriesEnquiry.ActionRules.h"
#include "forms/EntryTable.h"
#include "platform/core/RightIds.h"
#include "remote/uApplicationDatabase.h"

#include <QAction>
#include <QMainWindow>

namespace {

using namespace actionstest;

// The cart service's business name. sent(n, kCart) filters requests to it, apart from the enquiry
// list's own business.
const QString kCart = u"GetShopCart"_s;

class PartAndQuotationActions : public ActionsFixture {};

TEST_F(PartAndQuotationActions, DeletingAPartAsksAndReloadsWhateverTheServerSaid)
{
    docs = {Doc::of(code(kq::codes::recDraft), code(kq::codes::pstNotSubmitted), {}, {}, 2)};
    open();
    client.ui.answers = {ui::No};
    // part(1, 2) is the second part of the first enquiry; its name is quoted in the question.
    click(part(1, 2), u"PartDel"_s);
    ASSERT_EQ(client.ui.messages.size(), 1);
    EXPECT_EQ(client.ui.messages.first().text, u"您确定要删除名称为:机油滤清器的配件信息吗？"_s);
    EXPECT_EQ(client.ui.messages.first().caption, u"删除提示"_s);
    EXPECT_TRUE(sent(7).isEmpty());
    EXPECT_FALSE(reloading());

    // The delete is refused by the server, yet the test expects the list to reload anyway.
    client.net->on(enquirylist::kBusiness, 7, ScriptedTransport::refused(u"数据递交后，此单不能修改或者取消配件"_s));
    click(part(1, 2), u"PartDel"_s);
    ASSERT_EQ(sent(7).size(), 1);
    // The delete (action 7) sends the part's own id as DocEntry, not the enquiry's.
    EXPECT_EQ(sent(7).first().text(), u"DataAction=7\r\nDocEntry="_s + partId(1, 2) + u"\r\nResultDataset=0\r\n"_s);
    EXPECT_EQ(client.ui.lastText(), u"删除配件失败，请稍后重试或者联系青枫鹿：400-613-2870"_s);
    // The reload follows a delete whether it failed or not, so the card always shows what the
    // server holds.
    EXPECT_TRUE(reloading());
}

TEST_F(PartAndQuotationActions, PartDetailsAndRemarksGetThePartsValues)
{
    // Three enquiries, so part(n) is the part of enquiry n. The second is a not-submitted draft;
    // the third is confirmed and quoted.
    docs = {Doc{}, Doc::of(code(kq::codes::recDraft), code(kq::codes::pstNotSubmitted)),
            Doc::of(code(kq::codes::recLive), code(kq::codes::pstConfirmed))};
    open();
    click(part(1), u"PartDetail"_s);
    ASSERT_EQ(confirm.inputs.size(), 1);
    const contracts::PartConfirm::Input& in = confirm.inputs.first();
    EXPECT_EQ(in.qualityCaption, u"新件"_s);
    EXPECT_EQ(in.quantityCaption, u"数量(2)"_s);
    EXPECT_EQ(in.remark, u"原厂规格"_s);
    EXPECT_EQ(in.AID, 0);
    EXPECT_EQ(in.InquiryID, enquiryId(1));
    EXPECT_EQ(in.DocEntry, partId(1, 1));
    EXPECT_EQ(in.KQPartID, u"KP000000-0000-4000-8000-000000000001"_s);
    EXPECT_FALSE(reloading());

    // Config is a label, so its OnDblClick is fired directly. An ASSERT inside this lambda returns
    // only from the lambda, not from the test.
    const auto dblClickConfig = [&](int n) {
        kq::TkqDBLable* config = part(n)->labelByTag(u"Config"_s);
        ASSERT_TRUE(config);
        config->events.OnDblClick(config);
    };
    // A part not yet submitted has no log; a quoting part of the own list may get a remark; a quoted one not.
    dblClickConfig(2);
    EXPECT_TRUE(remarks.inputs.isEmpty());
    // Result{true} from the log means a remark was added, which makes the list reload.
    remarks.answer = contracts::PartRemarkLog::Result{true};
    dblClickConfig(1);
    dblClickConfig(3);
    ASSERT_EQ(remarks.inputs.size(), 2);
    EXPECT_EQ(remarks.inputs[0].caption, u"询价配件配置及描述"_s);
    EXPECT_TRUE(remarks.inputs[0].CanAdd);
    // The log is searched with kind "1" by the part's id, and titled with its name.
    EXPECT_EQ(remarks.inputs[0].SearchKind, u"1"_s);
    EXPECT_EQ(remarks.inputs[0].pPartID, partId(1, 1));
    EXPECT_EQ(remarks.inputs[0].pPartName, u"前刹车片"_s);
    EXPECT_FALSE(remarks.inputs[1].CanAdd);
    EXPECT_TRUE(reloading());

    // In the voided list the log opens without the right to add.
    form->tmr2->stop();
    // The docs are replaced before showVoidedList(), so the next load serves one voided enquiry.
    docs = {Doc::of(code(kq::codes::recVoided), code(kq::codes::pstPending))};
    form->showVoidedList();
    // Waits for the voided list's load before reading its bands.
    ASSERT_TRUE(testsupport::waitFor([&] { return !form->pager->isLoading(); }));
    ASSERT_EQ(form->grid->masterBands().size(), 1);
    dblClickConfig(1);
    ASSERT_EQ(remarks.inputs.size(), 3);
    EXPECT_FALSE(remarks.inputs.last().CanAdd);
}

TEST_F(PartAndQuotationActions, TheSuppliersChatIsAboutThePartOfTheEnquiry)
{
    // The sixth argument true gives the enquiry a quotation, which quote(1) finds.
    docs = {Doc::of(code(kq::codes::recLive), code(kq::codes::pstConfirmed), {}, {}, 1, true)};
    open();
    kq::TkqImage* link = quote(1)->imageByTag(u"PrcLink"_s);
    ASSERT_TRUE(link);
    link->events.OnClick(link);
    ASSERT_EQ(chat->chats.size(), 1);
    const Call& c = chat->chats.first();
    // The chat goes to the quoting supplier's corp and user, with the enquiry as the order and the
    // supplier's corp as chatCorp.
    EXPECT_EQ(c.chatguid, u"CP000000-0000-4000-8000-000000010001"_s);
    EXPECT_EQ(c.CorpGUID, u"5A1E0000-0000-4000-8000-000000000001"_s);
    EXPECT_EQ(c.DesUserGUID, u"5A1E0001-0000-4000-8000-000000000001"_s);
    EXPECT_EQ(c.order, enquiryId(1));
    EXPECT_EQ(c.lever, 2);
    EXPECT_EQ(c.chattype, 2);
    EXPECT_EQ(c.chatCorp, c.CorpGUID);
    EXPECT_EQ(c.caption, u"XJ261213001"_s);
}

TEST_F(PartAndQuotationActions, AQuotationGoesIntoTheCartAsANewOrAChangedLine)
{
    docs = {Doc::of(code(kq::codes::recLive), code(kq::codes::pstConfirmed), {}, {}, 1, true)};
    open();
    // Num is typed as an integer field, matching the qint64 given in the found row further down.
    const QStringList lineFields{u"DocEntry"_s, u"Num:i"_s, u"Remark"_s};
    // The lookup (action 3) finds no line, so the quotation is not yet in the cart and the dialog
    // opens as a new line.
    client.net->on(kCart, 3, ScriptedTransport::withTables({ScriptedTransport::table(lineFields, {})}));
    // The dialog answers quantity 3, two remark lines, and "don't open the cart".
    numSetAnswer = {u"3"_s, {u"周五前送到"_s, u"走物流"_s}, false};
    click(quote(1), u"ShorCart"_s);
    ASSERT_EQ(numSetInputs.size(), 1);
    const forms::PurchaseNumSetInput& fresh = numSetInputs.first();
    // A new line starts at quantity 1 with an empty remark and the quote's price of 268; the
    // change-mode caption and warning stay empty.
    EXPECT_EQ(fresh.pNum, u"1"_s);
    EXPECT_TRUE(fresh.pRemark.isEmpty());
    EXPECT_EQ(fresh.partName, u"前刹车片"_s);
    EXPECT_EQ(fresh.pPrice, Money::fromInteger(268));
    EXPECT_TRUE(fresh.caption.isEmpty());
    EXPECT_TRUE(fresh.warningText.isEmpty());
    EXPECT_EQ(fresh.confirmText, u"您选择的配件已经添加到购物车！"_s);
    // The lookup is keyed by the quotation's id and asks for a dataset back.
    EXPECT_EQ(sent(3, kCart).first().text(), u"DataAction=3\r\nInqPrcID="_s + quoteId(1, 1) + u"\r\nResultDataset=1\r\n"_s);
    ASSERT_EQ(sent(1, kCart).size(), 1);
    // The two remark lines travel as one value.
    EXPECT_EQ(sent(1, kCart).first().text(), u"DataAction=1\r\nInqPrcID="_s + quoteId(1, 1)
                                                 + u"\r\nDocEntry=\r\nNum=3\r\nRemark=周五前送到\u000B走物流\r\n"
                                                   u"ResultDataset=0\r\n"_s);
    // IsOpenShopCart was false, so the cart is not opened.
    EXPECT_EQ(cartRefreshes, 0);
    EXPECT_FALSE(reloading());

    // Already in the cart: the change mode with the line's quantity and remark; the cart opens when asked for.
    client.net->on(kCart, 3, ScriptedTransport::withTables({ScriptedTransport::table(
                                 lineFields, {{u"CL000000-0000-4000-8000-000000000001"_s, qint64(3), u"走物流"_s}})}));
    numSetAnswer = {u"5"_s, {u"走物流"_s}, true};
    click(quote(1), u"ShorCart"_s);
    ASSERT_EQ(numSetInputs.size(), 2);
    const forms::PurchaseNumSetInput& change = numSetInputs.last();
    EXPECT_EQ(change.pNum, u"3"_s);
    EXPECT_EQ(change.pRemark, u"走物流"_s);
    EXPECT_EQ(change.caption, u"修改采购配件信息"_s);
    EXPECT_EQ(change.okText, u"确认修改"_s);
    EXPECT_EQ(change.confirmText, u"您已经成功修改采购配件信息！"_s);
    EXPECT_EQ(change.warningText, u"您选择的配件已经加入购物车，是否确定修改采购信息？"_s);
    EXPECT_EQ(sent(1, kCart).last().value(u"DocEntry"), u"CL000000-0000-4000-8000-000000000001"_s);
    EXPECT_EQ(sent(1, kCart).last().value(u"Num"), u"5"_s);
    // IsOpenShopCart true opens the cart once.
    EXPECT_EQ(cartRefreshes, 1);

    // A failed save says so.
    client.net->on(kCart, 1, ScriptedTransport::refused(u"报价已失效"_s));
    numSetAnswer.IsOpenShopCart = false;
    click(quote(1), u"ShorCart"_s);
    // The lookup still finds the line, so this is a change, and a refused save shows the
    // change-failure message.
    EXPECT_EQ(client.ui.lastText(), u"修改配件失败，请稍后重试或者联系青枫鹿：400-613-2870"_s);

    // A failed lookup leaves the earlier line alone: no dialog, nothing saved.
    client.ui.clear();
    // Counts the saves before the failing lookup, so the check afterwards shows nothing new was
    // sent.
    const qsizetype saves = sent(1, kCart).size();
    client.net->on(kCart, 3, ScriptedTransport::errorText(u"数据库忙"_s));
    click(quote(1), u"ShorCart"_s);
    // Stays at 3 (the third dialog came from the refused save), because a failed lookup opens no
    // dialog.
    EXPECT_EQ(numSetInputs.size(), 3);
    EXPECT_EQ(client.ui.texts(), QStringList{u"查询错误，请再次尝试操作或联系青枫鹿客服(400-613-2870)。"_s});
    EXPECT_EQ(sent(1, kCart).size(), saves);
}

TEST_F(PartAndQuotationActions, ThePrintFillsTheTemplateWithThisEnquiryOnly)
{
    // The first enquiry has two parts and a second enquiry exists too. The print must pick only
    // the first enquiry's parts.
    docs = {Doc::of(code(kq::codes::recLive), code(kq::codes::pstConfirmed), {}, {}, 2), Doc{}};
    open();
    click(enquiry(1), u"Print"_s);
    ASSERT_EQ(client.ui.previews.size(), 1);
    // The template is read with action 21, asking for a dataset back.
    EXPECT_EQ(sent(21).first().text(), u"DataAction=21\r\nResultDataset=1\r\n"_s);
    const QString page = client.ui.previews.first().second;
    EXPECT_TRUE(page.contains(u"询价单号：XJ261213001"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"示例汽修 询价单"_s));
    EXPECT_TRUE(page.contains(u"KQ车型简称：朗行 2013款"_s));
    EXPECT_EQ(page.count(u"前刹车片"_s), 1) << "the other enquiry's part is left out";
    EXPECT_EQ(page.count(u"机油滤清器"_s), 1);
    EXPECT_TRUE(page.contains(u"新件"_s)) << "the quality by name";
    // The print's header fields on the form are empty again after printing.
    EXPECT_TRUE(form->PDocNum.isEmpty() && form->PVIN.isEmpty() && form->PCustName.isEmpty());

    // The server's own template, filled as data.
    rpc::Table plate;
    plate.fields = {{u"FileCont"_s, FieldType::Blob, 0}};
    plate.rows = {{rpc::Value(QByteArray("<p>单号 {{DocNum}} / {{#parts}}[{{SerialNo}}:{{PartName}}]{{/parts}}</p>"))}};
    client.net->on(enquirylist::kBusiness, 21, ScriptedTransport::withTables({plate}));
    click(enquiry(1), u"Print"_s);
    EXPECT_EQ(client.ui.previews.last().second, u"单号 XJ261213001 / [1:前刹车片][2:机油滤清器]"_s);

    // A failed template read adds no preview (the count stays at 2) and shows the data-query error
    // message instead.
    client.net->on(enquirylist::kBusiness, 21, ScriptedTransport::errorText(u"E1234"_s));
    click(enquiry(1), u"Print"_s);
    EXPECT_EQ(client.ui.previews.size(), 2);
    EXPECT_EQ(client.ui.lastText(), u"数据查询发生错误，请稍后重试或者联系开发中心"_s);
}

// The main window as far as the cart needs it: it shows the purchase orders.
class OrdersHost : public QMainWindow, public forms::EntryHost {
public:
    explicit OrdersHost(AppContext& context) : m_context(context) {}
    AppContext& context() const override { return m_context; }
    QWidget* dialogParent() override { return this; }
    // Records every requested form id and reports through wasOpen whether it was already open. It
    // always hands back the same orders widget.
    QWidget* showListForm(const QString& id, bool* wasOpen) override
    {
        shown.append(id);
        if (wasOpen)
            *wasOpen = ordersOpen;
        return &orders;
    }
    void OpenFunction(int) override {}
    void openContactsPanel() override {}
    void runEntry(const QString&) override {}

    // Counts reloads, so the test can tell reloading an open list from opening a new one.
    struct Orders : QWidget, forms::IPurchaseListForm {
        void reloadList() override { ++reloads; }
        int reloads = 0;
    } orders;
    QStringList shown;
    bool ordersOpen = false;

private:
    AppContext& m_context;
};

TEST_F(PartAndQuotationActions, TheCartNeedsThePurchasingRightAndLeadsToThePurchaseOrders)
{
    // The form becomes the host's central widget, so the host is its window.
    OrdersHost host(client.context);
    form = std::make_unique<TFrmAccessoriesEnquiry>(client.context);
    host.setCentralWidget(form.get());
    // The cart fake's result: a checkout leads to the PurchaseOrders list.
    cartResult = forms::IShopCartForm::kCheckedOut;
    form->actShopCart->trigger();
    EXPECT_EQ(cartRefreshes, 1);
    EXPECT_EQ(host.shown, QStringList{QStringLiteral("PurchaseOrders")});
    EXPECT_EQ(host.orders.reloads, 0) << "a new list loads itself";
    host.ordersOpen = true;
    form->actShopCart->trigger();
    // Once the orders list counts as open, a checkout reloads it instead.
    EXPECT_EQ(host.orders.reloads, 1);
    // Continuing to shop asks for no list, so shown stays at two entries.
    cartResult = forms::IShopCartForm::kContinueShopping;
    form->actShopCart->trigger();
    EXPECT_EQ(host.shown.size(), 2);
    // The host deletes its central widget, so without release() both the pointer and the host
    // would delete the form.
    form.release();  // the host owns it now

    // A clerk without the purchasing right is refused before the cart loads.
    client.net->on(u"GetRightsList"_s, -1,
                   ScriptedTransport::withTables({ScriptedTransport::table({u"RightID"_s, u"Enabled:b"_s}, {}),
                                                  ScriptedTransport::table({u"RightID"_s, u"Enabled:b"_s},
                                                                           {{rights::priceManage, true}})}));
    // Logs in as a clerk whose rights, as scripted above, include priceManage but no purchasing
    // right.
    ASSERT_TRUE(client.login(u"8800000001"_s, u"wangli"_s, u"Pw-Wangli1"_s));
    // Loads the rights the cart check reads.
    ASSERT_TRUE(client.database().GetCurrentUserRights());
    TFrmAccessoriesEnquiry clerkList(client.context);
    clerkList.actShopCart->trigger();
    EXPECT_EQ(cartRefreshes, 3);
    // The refusal shows the no-right message.
    EXPECT_EQ(client.ui.lastText(), u"对不起，您当前没有权限进行本操作，\r\r如果您要进行操作，请联系系统管理员协助。"_s);
}

}  // namespace
