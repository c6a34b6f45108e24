/*
 * Builds a logged-in client whose scripted server serves the enquiry list from `docs`: action 3
 * answers the count, action 4 the keys, and action 5 the details built by details(). SetUp
 * registers every fake opener and the quantity and cart contracts on the client's contract table,
 * then routes modal dialogs by type and object name. Tests first set `docs`, the opener answers
 * and the dialog results, then call open(). open() shows the form, waits for page 1 to load, and
 * clears the sent log and the UI record, so that assertions see only what the test's own actions
 * caused.
 */
#pragma once
// The enquiry list on a scripted server with one page of enquiries whose fields the test chooses, fake openers for
// the forms of the other subsystems (each records its input and answers what the test set), the recording chat
// facade, and a fake cart and quantity dialog.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "enquiry/EnquiryListRequests.h"
#include "enquiry/uAccessoriesEnquiry.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/Enquiries.h"
#include "forms/contracts/PartDialogs.h"
#include "forms/contracts/Pictures.h"
#include "forms/contracts/Vehicles.h"
#include "remote/uTools.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FakeShopCart.h"
#include "tests/support/RecordingChat.h"

#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace actionstest {

using namespace Qt::StringLiterals;
using testsupport::ScriptedTransport;

// Turns a code constant into the QString the Doc fields and server rows carry.
inline QString code(QStringView id)
{
    return id.toString();
}
// The number is zero-padded to 12 digits: enquiry 3 gives "E0000000-0000-4000-8000-000000000003".
inline QString enquiryId(int n)
{
    return u"E0000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0'));
}
inline QString partId(int n, int line)
{
    return u"P0000000-0000-4000-8000-%1%2"_s.arg(n, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}
// Same digits as partId, so a quote's id matches the part it quotes.
inline QString quoteId(int n, int line)
{
    return u"Q0000000-0000-4000-8000-%1%2"_s.arg(n, 8, 10, QChar(u'0')).arg(line, 4, 10, QChar(u'0'));
}

// One enquiry of the page with its parts (each quoted once when `quoted`).
struct Doc {
    // By default a live, pending enquiry with one unquoted part and a VAT invoice.
    QString status = code(kq::codes::recLive);
    QString inqStats = code(kq::codes::pstPending);
    QString subEqSt;
    QString lastLink;
    int parts = 1;
    bool quoted = false;
    int carPictures = -1;  // -1: no picture-count row
    QString billType = code(kq::codes::invVat);

    // Positional factory with the same defaults as the members, for tests that vary only the first
    // few fields.
    static Doc of(const QString& status, const QString& inqStats, const QString& subEqSt = {},
                  const QString& lastLink = {}, int parts = 1, bool quoted = false, int carPictures = -1,
                  const QString& billType = code(kq::codes::invVat))
    {
        return Doc{status, inqStats, subEqSt, lastLink, parts, quoted, carPictures, billType};
    }
};

using Call = testsupport::ChatCall;
using Reminder = testsupport::ChatReminder;
using testsupport::FakeCart;
using testsupport::RecordingChat;

// A fake opener: the inputs it was opened with, and the result it answers (nullopt: left without one).
template <typename Contract>
struct FakeOpener {
    QList<typename Contract::Input> inputs;
    std::optional<typename Contract::Result> answer;
    void provide(forms::ContractTable& contracts)
    {
        // The lambda captures this, so the opener must outlive every use of the table. Each call
        // appends its input and returns `answer` as it is at call time, so a test may change it
        // after SetUp.
        contracts.provide<Contract>([this](AppContext&, QWidget*, const typename Contract::Input& in)
                                        -> std::optional<typename Contract::Result> {
            inputs.append(in);
            return answer;
        });
    }
};

// Stands in for the quantity dialog: it keeps the input it was given and returns `answer` as its
// result.
class FakeNumSet : public QDialog, public forms::IPurchaseNumSetForm {
public:
    QDialog* dialog() override { return this; }
    void setInput(const forms::PurchaseNumSetInput& in) override { input = in; }
    forms::PurchaseNumSetResult result() const override { return answer; }
    forms::PurchaseNumSetInput input;
    forms::PurchaseNumSetResult answer;
};

class ActionsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed login stops the test here, before any fake is registered.
        ASSERT_TRUE(client.login());
        chat = new RecordingChat;  // the client frees it with the context
        client.context.setChat(chat);
        forms::ContractTable& c = client.registry.contracts;
        wizard.provide(c);
        solution.provide(c);
        batch.provide(c);
        remarks.provide(c);
        confirm.provide(c);
        gallery.provide(c);
        picker.provide(c);
        carType.provide(c);
        correction.provide(c);
        // The quantity contract runs a real modal so that dialogHandler decides its outcome.
        // Anything other than kAccepted from numSetResult yields nullopt, and on acceptance it
        // returns numSetAnswer.
        c.provide<contracts::PurchaseQuantity>(
            [this](AppContext& ctx, QWidget*, const contracts::PurchaseQuantity::Input& in)
                -> std::optional<contracts::PurchaseQuantity::Result> {
                FakeNumSet dialog;
                dialog.setObjectName(u"FakeNumSet"_s);
                dialog.answer = numSetAnswer;
                // A placeholder entry is appended first; dialogHandler then overwrites this last
                // entry with the input the dialog received, so there is one entry per opening.
                numSetInputs.append(forms::PurchaseNumSetInput{});
                dialog.setInput(in);
                if (forms::runModal(ctx, dialog) != forms::IPurchaseNumSetForm::kAccepted)
                    return std::nullopt;
                return dialog.result();
            });
        testsupport::provideShopCart(c, [this] { return std::make_unique<FakeCart>(&cartRefreshes); });
        // Routes the fake quantity dialog and the fake cart to the results the test set; any other
        // dialog is rejected.
        client.ui.dialogHandler = [this](QDialog* d) {
            if (auto* n = dynamic_cast<FakeNumSet*>(d))
                numSetInputs.last() = n->input;
            if (d->objectName() == u"FakeNumSet")
                return numSetResult;
            if (d->objectName() == u"FakeCart")
                return cartResult;
            return int(QDialog::Rejected);
        };
        const QString b = enquirylist::kBusiness;
        client.net->on(b, 3, [this](const remote::RpcCall&) {
            // The count is the number of docs, so the pager sees exactly one page of them.
            return ScriptedTransport::withTables({ScriptedTransport::table({u"count:i"_s}, {{qint64(docs.size())}})});
        });
        client.net->on(b, 4, [this](const remote::RpcCall&) {
            QList<QList<rpc::Value>> rows;
            // One key row per doc, all with the same owner, car type 0 and model.
            for (int n = 1; n <= docs.size(); ++n)
                rows.append({enquiryId(n), u"C0000000-0000-4000-8000-000000000001"_s, qint64(0), u"LY0100001"_s});
            return ScriptedTransport::withTables(
                {ScriptedTransport::table({u"DocEntry"_s, u"KQOwnID"_s, u"CarType:i"_s, u"CarID"_s}, rows)});
        });
        client.net->on(b, 5, [this](const remote::RpcCall&) { return details(); });
    }

    // Builds the six tables of action 5 from `docs` at the time of the call. Each row's values
    // must follow its table's column list in order: head, parts, quotes, an empty config table,
    // car picture counts and empty part picture counts.
    remote::RpcOutcome details() const
    {
        QList<QList<rpc::Value>> heads, parts, quotes, carImages;
        for (int n = 1; n <= docs.size(); ++n) {
            const Doc& d = docs.at(n - 1);
            const QString id = enquiryId(n);
            heads.append({id, u"XJ26121300%1"_s.arg(n), d.status, d.inqStats, d.subEqSt, d.lastLink, d.billType,
                          qint64(0), u"C0000000-0000-4000-8000-00000000000%1"_s.arg(n), u"张先生"_s, u"沪A3K521"_s,
                          u"LSVAM4187C2184750"_s, u"LY010000%1"_s.arg(n), qint64(0), u"朗行 2013款"_s, u"李华"_s,
                          rpc::Value(QDateTime(QDate(2026, 12, 3), QTime(9, 5))), u"C4A70000-0000-4000-8000-00000000000%1"_s.arg(n)});
            for (int l = 1; l <= d.parts; ++l) {
                parts.append({partId(n, l), id, qint64(l), l == 1 ? u"前刹车片"_s : u"机油滤清器"_s, qint64(0), d.inqStats,
                              u"1K0698151"_s, u""_s, pqNew, qint64(l + 1), u"原厂规格"_s,
                              u"KP000000-0000-4000-8000-00000000000%1"_s.arg(l), u"CP000000-0000-4000-8000-%1"_s.arg(n * 10000 + l, 12, 10, QChar(u'0')),
                              qint64(2)});
                // A quoted doc gets exactly one quote of price 268 per part, all from the same
                // supplier.
                if (d.quoted)
                    quotes.append({quoteId(n, l), partId(n, l), id, u"5A1E0000-0000-4000-8000-000000000001"_s,
                                   u"申城汽配城"_s, u"5A1E0001-0000-4000-8000-000000000001"_s, u"王强"_s,
                                   rpc::Value(Money::fromInteger(268)), qint64(1), qint64(0)});
            }
            // A car-picture row is added only when the test set a count, so -1 leaves the doc
            // without one.
            if (d.carPictures >= 0)
                carImages.append({id, qint64(d.carPictures)});
        }
        rpc::Table head = ScriptedTransport::table(
            {u"DocEntry"_s, u"DocNum"_s, u"Status"_s, u"InqStats"_s, u"SubEqSt"_s, u"LastLkID"_s, u"BillType"_s,
             u"InputKind:i"_s, u"KQOwnID"_s, u"KQOwnName"_s, u"PlateNum"_s, u"VIN"_s, u"CarID"_s, u"CarTpOrg:i"_s,
             u"CarTypeName"_s, u"CreManName"_s, u"Credate"_s, u"ChatGUID"_s},
            heads);
        // The entry-time column is marked DateTime after the table is built, so its value is read
        // as a time.
        head.fields[head.fieldIndex(u"Credate")].type = FieldType::DateTime;
        return ScriptedTransport::withTables(
            {head,
             ScriptedTransport::table({u"DocEntry"_s, u"InquiryID"_s, u"SerialNo:i"_s, u"PartName"_s, u"PartType:i"_s,
                                       u"InqStats"_s, u"CstPartNO"_s, u"BrkReson"_s, u"CstQlt"_s, u"Num:i"_s, u"Remark"_s,
                                       u"KQPartID"_s, u"ChatGUID"_s, u"Lever:i"_s},
                                      parts),
             ScriptedTransport::table({u"DatarowID"_s, u"DocEntry"_s, u"InquiryID"_s, u"SupplyID"_s, u"SupplyName"_s,
                                       u"CreMan"_s, u"CreManName"_s, u"Price:c"_s, u"IsEftv:i"_s, u"OdStat:i"_s},
                                      quotes),
             ScriptedTransport::table({u"DocEntry"_s, u"Name"_s, u"CfgValue"_s}, {}),
             ScriptedTransport::table({u"DocID"_s, u"CarImgNum:i"_s}, carImages),
             ScriptedTransport::table({u"DocID"_s, u"PartImgNum:i"_s}, {})});
    }

    void open()
    {
        form = std::make_unique<TFrmAccessoriesEnquiry>(client.context);
        form->resize(1100, 800);
        form->show();
        // Waits for the first page to finish loading before any band is read.
        ASSERT_TRUE(testsupport::waitFor([&] { return form->pager->currentPage() == 1 && !form->pager->isLoading(); }));
        // One master band per doc, in the order of `docs`.
        ASSERT_EQ(form->grid->masterBands().size(), docs.size());
        // Clearing here drops the load traffic and messages, so assertions see only what the
        // test's own actions caused.
        client.net->sent.clear();
        client.ui.clear();
    }

    // All of these are 1-based, and quote() takes the first sub-band of the part.
    kq::TkqBand* enquiry(int n) const { return form->grid->masterBands().at(n - 1); }
    kq::TkqBand* part(int n, int line = 1) const { return enquiry(n)->subBands().at(line - 1); }
    kq::TkqBand* quote(int n, int line = 1) const { return part(n, line)->subBands().first(); }
    // Clicks a card button by its tag.
    void click(kq::TkqBand* band, const QString& key)
    {
        kq::TkqBandButton* b = band->buttonByTag(key);
        ASSERT_TRUE(b) << key.toStdString();
        b->click();
    }
    // Parameters of every call sent for this action since open(), in order.
    QList<ParamText> sent(int action, const QString& business = enquirylist::kBusiness) const
    {
        return client.net->paramsOf(business, action);
    }
    // Whether the list will reload (its one-shot timer runs).
    bool reloading() const { return form->tmr2->isActive(); }

    testsupport::ScriptedClient client;
    RecordingChat* chat = nullptr;
    std::unique_ptr<TFrmAccessoriesEnquiry> form;
    // One default doc unless the test replaces the list before open().
    QList<Doc> docs{Doc{}};

    FakeOpener<contracts::EnquiryWizard> wizard;
    FakeOpener<contracts::EnquirySolution> solution;
    FakeOpener<contracts::EnquiryBatchPurchase> batch;
    FakeOpener<contracts::PartRemarkLog> remarks;
    FakeOpener<contracts::PartConfirm> confirm;
    FakeOpener<contracts::PictureGallery> gallery;
    FakeOpener<contracts::VehiclePicker> picker;
    FakeOpener<contracts::CarTypeView> carType;
    FakeOpener<contracts::CarModelCorrection> correction;

    QList<forms::PurchaseNumSetInput> numSetInputs;
    forms::PurchaseNumSetResult numSetAnswer;
    // By default the quantity dialog is accepted and the cart answers "continue shopping".
    int numSetResult = forms::IPurchaseNumSetForm::kAccepted;
    int cartRefreshes = 0;
    int cartResult = forms::IShopCartForm::kContinueShopping;
};

}  // namespace actionstest
