// The order page's choices: the delivery addresses, the settlement and logistics options of the address's
// district, the freight depots, the balance and the deduction box.
//
// Options are recomputed whenever the address in use changes district and whenever the order page is entered
// anew ("上一步" forgets them), so an address without districts gets its options too. Questions asked from inside
// a change handler (the address change, the deduction limit) are guarded so that the changes they cause are not
// asked about again.

#include "purchasing/cart/uShopCart.h"

#include "forms/Dialogs.h"
#include "forms/OpenContract.h"
#include "forms/contracts/Addresses.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/TabChain.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/cart/uFreightDpmSel.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uApplicationDatabase.h"
#include "remote/uTools.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The foreground of every cell in the default address's row.
const QColor kDefaultAddress(255, 0, 255);

// Locks the painting of a panel while its option lists are rebuilt, released on every path.
class UpdatesLocked {
public:
    explicit UpdatesLocked(QWidget* w) : m_widget(w) { m_widget->setUpdatesEnabled(false); }
    ~UpdatesLocked()
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(true);
    }

private:
    // A QPointer, so a panel destroyed while locked is left alone on release.
    QPointer<QWidget> m_widget;
};

}  // namespace

// ---- addresses -----------------------------------------------------------------------------------------------

int TFrmShopCart::currentAddressRow() const
{
    // Gives -1 when the address table is closed or no address is in use. Otherwise it gives
    // findRow's answer, which callers treat as "not found" when negative.
    if (!kbmtblAddress->active() || FNowAddressID.isEmpty())
        return -1;
    return kbmtblAddress->findRow({QStringLiteral("DatarowID")}, {FNowAddressID});
}

// Reloads the addresses and keeps the one in use if it is still there. On a failed call nothing
// changes. An empty answer closes the table, forgets the address, empties the grid and leaves the
// options as they were.
void TFrmShopCart::GetDlvAddress()
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 6).add(QStringLiteral("ResultDataset"), 1);
    const auto reply = remote::callForForm(this, context(), cart::kAddressBusiness, p);
    if (!reply)
        return;
    const rpc::Table rows = reply->dataset(0);
    if (rows.rows.isEmpty()) {
        kbmtblAddress->close();
        FNowAddressID.clear();
        fillAddressModel();
        return;
    }
    chkSendMsg->hide();
    RtcDataSetToMemTable(rows, *kbmtblAddress);
    // When the address in use is gone, the first default row is taken, or row 0 when none is
    // marked. With three rows and IsDef on the third, row 2 is chosen.
    if (currentAddressRow() < 0) {
        int row = 0;
        for (int r = 0; r < kbmtblAddress->recordCount(); ++r)
            if (kbmtblAddress->value(r, u"IsDef").toBool()) {
                row = r;
                break;
            }
        FNowAddressID = kbmtblAddress->value(row, u"DatarowID").toString();
    }
    fillAddressModel();
    const int row = currentAddressRow();
    // The text-message choice is offered only when the address has a mobile number.
    chkSendMsg->setVisible(!kbmtblAddress->value(row, u"LinkPhone").toString().trimmed().isEmpty());
    RefreshDlvOptions();
}

// Rebuilds the address grid's rows from kbmtblAddress, one per record. Column 5 holds each row's
// edit button.
void TFrmShopCart::fillAddressModel()
{
    // Filling the grid moves its current row: that is no change of address the user asked for.
    const bool asking = std::exchange(m_inAddressQuestion, true);
    // The previous value is restored rather than cleared. A call from inside the address question
    // (through EditDlvAddress) therefore leaves that question's guard up.
    auto release = qScopeGuard([this, asking] { m_inAddressQuestion = asking; });
    addressModel->removeRows(0, addressModel->rowCount());
    const int rows = kbmtblAddress->active() ? kbmtblAddress->recordCount() : 0;
    for (int r = 0; r < rows; ++r) {
        const bool isDefault = kbmtblAddress->value(r, u"IsDef").toBool();
        QList<QStandardItem*> items;
        for (const QString& text : {isDefault ? QStringLiteral("是") : QStringLiteral("否"),
                                    kbmtblAddress->value(r, u"Linkman").toString(),
                                    kbmtblAddress->value(r, u"LinkPhone").toString(),
                                    kbmtblAddress->value(r, u"TelPhone").toString(),
                                    kbmtblAddress->value(r, u"ShowAddress").toString(), QString()}) {
            auto* item = new QStandardItem(text);
            item->setToolTip(text);
            if (isDefault)
                item->setForeground(kDefaultAddress);
            items << item;
        }
        addressModel->appendRow(items);
        auto* edit = new QPushButton(QStringLiteral("修改本地址"));
        edit->setFlat(true);
        edit->setCursor(Qt::PointingHandCursor);
        edit->setStyleSheet(QStringLiteral("color: rgb(30,90,180);"));
        // The button first makes its row current, which may ask to change address. The edit opens
        // only if the row is then the address in use, either because it already was or because the
        // change was accepted.
        connect(edit, &QPushButton::clicked, this, [this, r] {
            tvAddress->setCurrentIndex(addressModel->index(r, 0));
            if (currentAddressRow() == r)
                EditDlvAddress();
        });
        tvAddress->setIndexWidget(addressModel->index(r, 5), edit);
    }
    // The grid is left on the address in use, still under the guard, so that no question is asked.
    const int current = currentAddressRow();
    if (current >= 0)
        tvAddress->setCurrentIndex(addressModel->index(current, 0));
    chainRebuiltControls();
}

// The addresses' edit buttons and the radio buttons are made anew for each order, so they would join the Tab chain
// after "取消": they take their places, the edit buttons after the addresses and each group's radios in their box.
void TFrmShopCart::chainRebuiltControls()
{
    QList<QWidget*> addresses{tvAddress};
    for (int r = 0; r < addressModel->rowCount(); ++r)
        addresses << tvAddress->indexWidget(addressModel->index(r, 5));
    // This is called from both fillAddressModel and rebuildGroup, so every rebuild re-chains all
    // three groups.
    ui::chainTabOrder(addresses);
    QList<QWidget*> settlements{chkDefault};
    for (QAbstractButton* b : settlementGroup->buttons())
        settlements << b;
    ui::chainTabOrder(settlements);
    QList<QWidget*> logistics{btnBalance};
    for (QAbstractButton* b : logisticsGroup->buttons())
        logistics << b;
    ui::chainTabOrder(logistics);
}

// Reacts to the user moving the address grid's current row. The guard and the range checks drop
// moves made by code and rows outside the table.
void TFrmShopCart::addressRowChanged(int row)
{
    if (m_inAddressQuestion || row < 0 || !kbmtblAddress->active() || row >= kbmtblAddress->recordCount())
        return;
    // The text-message choice follows the highlighted row at once, even before the change is
    // accepted.
    chkSendMsg->setVisible(!kbmtblAddress->value(row, u"LinkPhone").toString().trimmed().isEmpty());
    const QString id = kbmtblAddress->value(row, u"DatarowID").toString();
    if (id == FNowAddressID)
        return;
    // The question and the way back to the address in use change the grid's row again: those are not asked.
    m_inAddressQuestion = true;
    auto release = qScopeGuard([this] { m_inAddressQuestion = false; });
    if (services().askYesNo(cart::text::changeAddress, cart::text::changeAddressCaption, this)) {
        FNowAddressID = id;
        // RefreshDlvOptions recomputes the options only if the new address lies in other
        // districts; otherwise it just updates the address-bound fields.
        RefreshDlvOptions();
    } else {
        const int current = currentAddressRow();
        if (current >= 0)
            tvAddress->setCurrentIndex(addressModel->index(current, 0));
        // Refused: the checkbox goes back to match the address still in use.
        chkSendMsg->setVisible(!kbmtblAddress->value(current, u"LinkPhone").toString().trimmed().isEmpty());
    }
}

void TFrmShopCart::btnAddressClick()
{
    contracts::AddressDialog::Input in;
    in.append = true;
    // SetCheck is set only when there is no address yet. After a save, the list is reloaded, which
    // also refreshes the options.
    in.SetCheck = !kbmtblAddress->active() || kbmtblAddress->isEmpty();
    const auto saved = forms::openContract<contracts::AddressDialog>(this, context(), in);
    if (saved)
        GetDlvAddress();
}

void TFrmShopCart::EditDlvAddress()
{
    const int row = currentAddressRow();
    if (row < 0)
        return;
    contracts::AddressDialog::Input in;
    in.append = false;
    // The address is passed by its DatarowID. After a save the same id is still in use, since
    // GetDlvAddress keeps an address that is still present.
    in.DocEntry = kbmtblAddress->value(row, u"DatarowID").toString();
    const auto saved = forms::openContract<contracts::AddressDialog>(this, context(), in);
    if (saved) {
        // An edited address may lie in another district now.
        FOptionsComputed = false;
        GetDlvAddress();
    }
}

// ---- options -------------------------------------------------------------------------------------------------

void TFrmShopCart::rebuildGroup(QButtonGroup* group, QGroupBox* box, const QStringList& items, const QStringList& values)
{
    // This is the "radios" container that group() made inside the box.
    QWidget* radios = box->findChild<QWidget*>(QStringLiteral("radios"));
    // While blocked, the removals and additions fire no idToggled, so the change handlers do not
    // run mid-rebuild. The block ends when this method returns.
    const QSignalBlocker blocked(group);
    for (QAbstractButton* b : group->buttons()) {
        group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items.at(i), radios);
        r->setProperty("value", values.value(i));
        r->setFont(formFont(12));
        group->addButton(r, i);
        radios->layout()->addWidget(r);
    }
    chainRebuiltControls();
}

// Recomputes the settlement and logistics choices only when they have not been computed or the
// address's districts differ from FNow. Otherwise only the fields tied to the address are
// refreshed.
void TFrmShopCart::RefreshDlvOptions()
{
    UpdatesLocked locked(pages->widget(pgOrder));
    const int row = currentAddressRow();
    const cart::Districts d{kbmtblAddress->value(row, u"District2").toString(),
                            kbmtblAddress->value(row, u"District3").toString(),
                            kbmtblAddress->value(row, u"District4").toString()};
    if (!FOptionsComputed || !(d == FNow)) {
        FNow = d;
        FOptionsComputed = true;
        FNowSettlment.clear();
        clearDepot();
        grpDepot->hide();
        // Logistics stays disabled until a settlement is chosen, because only GetTrStyles enables
        // it. In an own area it therefore stays disabled, holding its single checked option.
        grpLogistics->setEnabled(false);
        TdmApplicationDatabase* database = &context().database();
        // The own-area list is fetched once and then reused.
        if (!database->kbmtblSelfArea->active())
            database->GetSelfArea();
        // An address is in an own area only when its fourth-level district is set and appears in
        // that list.
        m_ownArea = !d.d4.isEmpty() && database->kbmtblSelfArea->active()
                    && database->kbmtblSelfArea->findRow({QStringLiteral("AreaID")}, {d.d4}) >= 0;
        bool collection = false;
        if (m_ownArea) {
            FIsSprtDtrt = 1;
            rebuildGroup(logisticsGroup, grpLogistics, {cart::logisticsDirect}, {cart::logisticsDirect});
            // Checking the button fires idToggled outside rebuildGroup's block. logisticsChanged
            // returns at once because m_ownArea was set above, so m_ownArea must be set before
            // this line.
            logisticsGroup->button(0)->setChecked(true);
        } else {
            FIsSprtDtrt = 0;
            rebuildGroup(logisticsGroup, grpLogistics, {cart::logisticsAuto}, {QString()});
            // The collection option is queried only when asksCollection allows it. A failed or
            // empty answer leaves collection off.
            if (cart::asksCollection(false, FIsMustPay)) {
                const auto reply = remote::callForForm(this, context(), cart::kAddressBusiness, cart::collectionParams(d));
                collection = reply && !reply->dataset(0).rows.isEmpty();
            }
        }
        const QStringList items = cart::settlementItems(m_ownArea, FIsMustPay, collection);
        rebuildGroup(settlementGroup, grpSettlement, items, items);
        if (m_ownArea) {
            GetFreightDepots(cart::kOwnDeliveryStyle);
            grpDepot->show();
        }
    }
    // The depot's short name and address rows show only outside an own area (FIsSprtDtrt 0).
    lblShortName->setVisible(FIsSprtDtrt == 0);
    edtShortName->setVisible(FIsSprtDtrt == 0);
    lblDepotAddress->setVisible(FIsSprtDtrt == 0);
    edtDepotAddress->setVisible(FIsSprtDtrt == 0);
    edtArriveTo->setText(kbmtblAddress->value(row, u"FDArvTo").toString());
    // Setting an address as default is offered only for an address that is not default already.
    // SubmitOrders sends it only while this box is enabled.
    chkDefault->setEnabled(row >= 0 && !kbmtblAddress->value(row, u"IsDef").toBool());
}

// Outside an own area, picking a settlement fetches the logistics styles that go with it.
void TFrmShopCart::settlementChanged()
{
    QAbstractButton* chosen = settlementGroup->checkedButton();
    if (m_ownArea || !chosen)
        return;
    UpdatesLocked locked(pages->widget(pgOrder));
    // Only the collect option is passed on to the server calls; any other settlement is sent as
    // empty.
    FNowSettlment = chosen->text() == cart::settleCollect ? cart::settleCollect : QString();
    GetTrStyles();
}

void TFrmShopCart::GetTrStyles()
{
    grpLogistics->setEnabled(true);
    // The automatic option always comes first with an empty value, so it gets id 0 and the fetched
    // styles get 1, 2 and so on. If the call fails, only it remains.
    QStringList items{cart::logisticsAuto}, values{QString()};
    const auto reply =
        remote::callForForm(this, context(), cart::kAddressBusiness, cart::transportStyleParams(FNow, FNowSettlment));
    if (reply) {
        const rpc::Table styles = reply->dataset(0);
        const qsizetype name = styles.fieldIndex(u"TrName"), id = styles.fieldIndex(u"ID");
        for (const auto& r : styles.rows) {
            items << r.value(name).toText();
            values << r.value(id).toText();
        }
    }
    rebuildGroup(logisticsGroup, grpLogistics, items, values);
    clearDepot();
    grpDepot->hide();
    // With a single option, it is checked at once. This fires logisticsChanged, which with id 0
    // keeps the depot box hidden.
    if (items.size() == 1)
        logisticsGroup->button(0)->setChecked(true);
}

void TFrmShopCart::logisticsChanged()
{
    QAbstractButton* chosen = logisticsGroup->checkedButton();
    if (m_ownArea || !chosen)
        return;
    UpdatesLocked locked(pages->widget(pgOrder));
    clearDepot();
    // Only a fetched style (id above 0) needs a depot, the same test btnSendClick makes. For
    // example, items [auto, A, B] make A and B need one.
    const bool transport = logisticsGroup->id(chosen) > 0;
    grpDepot->setVisible(transport);
    if (transport)
        GetFreightDepots(chosen->property("value").toString());
}

// Loads the depots for the current districts, settlement and style into kbmtblFreight.
void TFrmShopCart::GetFreightDepots(const QString& style)
{
    const auto reply = remote::callForForm(this, context(), cart::kAddressBusiness,
                                           cart::depotParams(m_ownArea, FNow, FNowSettlment, style));
    if (!reply)
        return;
    RtcDataSetToMemTable(reply->dataset(0), *kbmtblFreight);
    // A single depot is taken at once and the picker button hidden. With several, the button shows
    // and nothing is taken until the user picks. With none, the button hides and the depot stays
    // empty.
    if (kbmtblFreight->recordCount() == 1)
        takeDepot(kbmtblFreight->value(0, u"DatarowID").toString(), kbmtblFreight->value(0, u"OtherName").toString(),
                  kbmtblFreight->value(0, u"ShortName").toString(), kbmtblFreight->value(0, u"address").toString());
    btnDepotPick->setVisible(kbmtblFreight->recordCount() > 1);
}

void TFrmShopCart::takeDepot(const QString& id, const QString& otherName, const QString& shortName,
                             const QString& address)
{
    // The depot's id lives in this field's "DatarowID" property, which btnSendClick checks and
    // SubmitOrders sends.
    btnFrDpNtNm->setProperty("DatarowID", id);
    btnFrDpNtNm->setText(otherName);
    btnFrDpNtNm->setToolTip(otherName);
    edtShortName->setText(shortName);
    edtDepotAddress->setText(address);
}

void TFrmShopCart::clearDepot()
{
    takeDepot(QString(), QString(), QString(), QString());
}

void TFrmShopCart::btnFrDpNtNmPropertiesButtonClick()
{
    TFrmFreightDpmSel picker(context(), this);
    picker.setDepots(*kbmtblFreight);
    // unlessClosed gives no value when the cart closes during the dialog, and that also counts as
    // not Ok.
    const auto result = forms::unlessClosed(this, [&] { return std::optional(services().execDialog(&picker)); });
    if (result != ui::modal::Ok)
        return;
    if (const auto depot = picker.chosen())
        takeDepot(depot->id, depot->otherName, depot->shortName, depot->address);
}

// ---- balance and deduction -----------------------------------------------------------------------------------

void TFrmShopCart::btnBalanceClick()
{
    const auto reply = remote::callForForm(this, context(), cart::kPaymentBusiness, cart::balanceParams());
    if (!reply)
        return;
    const rpc::Table t = reply->dataset(0);
    BlnMny = t.rows.isEmpty() ? Money() : t.rows.first().value(t.fieldIndex(u"BlcMny")).currency();
    lblBalance->setText(QStringLiteral("（当前账户余额：￥") + cart::moneyText(BlnMny) + QStringLiteral("）"));
    QFont f = chkDDt->font();
    f.setBold(BlnMny > Money());
    chkDDt->setFont(f);
    chkDDt->setEnabled(BlnMny > Money());
    // The usable amount is the balance capped at the order total. A balance of 500 on a total of
    // 320 allows 320; 100 allows 100; 0 allows 0.
    CanUseMny = BlnMny > Money() ? std::min(BlnMny, FTotalM) : Money();
    chkDDt->setChecked(false);
    // Resetting the text fires textChanged, so deductionChanged takes the zero and updates "待支付".
    cxcrncydtDdt->setText(QStringLiteral("0.00"));
    cxcrncydtDdt->setEnabled(false);
}

// Connected to clicked, which Qt emits only for the user's clicks. A call to setChecked therefore
// has to call this by hand, as btnSendClick does.
void TFrmShopCart::chkDDtClick()
{
    if (chkDDt->isChecked()) {
        cxcrncydtDdt->setEnabled(true);
        // The prefilled amount is CanUseMny, which is never over the limit, so deductionChanged
        // takes it.
        cxcrncydtDdt->setText(CanUseMny.toFixed(2));
        cxcrncydtDdt->setFocus();
    } else {
        cxcrncydtDdt->setText(QStringLiteral("0.00"));
        cxcrncydtDdt->setEnabled(false);
    }
}

std::optional<Money> TFrmShopCart::deductionValue() const
{
    const QString text = cxcrncydtDdt->text().trimmed();
    // A blank box reads zero. Text that Money::parse refuses gives no value, and every caller
    // reads that as zero.
    return text.isEmpty() ? std::optional<Money>(Money()) : Money::parse(text);
}

void TFrmShopCart::deductionChanged()
{
    // One message per offending edit: while it is up, the box's further changes are not checked again.
    if (m_inDeductionMessage)
        return;
    // For example, with CanUseMny at 320, typing "3200" over an accepted "320" puts "320" back,
    // shows the message and takes 320.
    const Money v = deductionValue().value_or(Money());
    if (v <= CanUseMny) {
        takeDeduction(v);
        return;
    }
    {
        m_inDeductionMessage = true;
        auto release = qScopeGuard([this] { m_inDeductionMessage = false; });
        // The refused amount leaves the box, which goes back to the last one taken: box and "待支付" agree.
        cxcrncydtDdt->setText(m_acceptedDeduction);
        services().messageDlg(cart::deductionTooHigh(CanUseMny), ui::Icon::Warning, ui::Ok, this);
        // What changed while the message was up is checked without a second message.
        if (deductionValue().value_or(Money()) > CanUseMny)
            cxcrncydtDdt->setText(m_acceptedDeduction);
    }
    takeDeduction(deductionValue().value_or(Money()));
    cxcrncydtDdt->selectAll();
    cxcrncydtDdt->setFocus();
}

void TFrmShopCart::takeDeduction(Money v)
{
    // When the deduction pays the whole order and no settlement is chosen yet, the first
    // settlement option is checked. That fires settlementChanged, which outside an own area
    // fetches the logistics styles.
    if (v == FTotalM && !settlementGroup->checkedButton() && settlementGroup->button(0))
        settlementGroup->button(0)->setChecked(true);
    // The accepted amount is kept as the box's text, so a refused edit can put back exactly what
    // was there.
    m_acceptedDeduction = cxcrncydtDdt->text();
    lblToPay->setText(cart::toPayText(FTotalM, v, m_acceptedDeduction));
}
