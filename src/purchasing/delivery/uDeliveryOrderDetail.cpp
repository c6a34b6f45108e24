/*
 * Shows one delivery note as a dialog: GetDeliveryDetail asks the delivery business for the note
 * pDlvCfmID and fills the view tables, kbmtblOrder and then the vehicle master that drives the
 * band grid. It then sets the foot's totals and the header. The foot buttons receive the whole
 * note or manage its pictures, and the part bands' receipt link comes back through bands->command
 * to partReceipt. m_loads drops stale replies, m_receiving stops a second receipt while one waits,
 * and tmr1 defers a reload out of a band's own event. IsChange is set only after a receipt is
 * answered.
 */
#include "purchasing/delivery/uDeliveryOrderDetail.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/ContractTable.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/FormWidgets.h"
#include "forms/OpenContract.h"
#include "forms/contracts/Pictures.h"
#include "platform/core/FileGroups.h"
#include "platform/core/MemTable.h"
#include "platform/core/Money.h"
#include "platform/core/RpcTable.h"
#include "purchasing/delivery/DeliveryHeader.h"
#include "purchasing/delivery/DeliveryReceipts.h"
#include "purchasing/orders/DetailCards.h"
#include "purchasing/orders/OrderBands.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/Reminders.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The red used for the shipped amount in the foot.
const QColor kPriceRed(0xD9, 0x1E, 0x18);

ParamText loadParams(const QString& noteId)
{
    ParamText p;
    // The add calls are chained on the same ParamText, each returning it for the next.
    p.add(QStringLiteral("DataAction"), 2).add(QStringLiteral("ResultDataset"), 1).add(QStringLiteral("DlvCfmID"), noteId);
    return p;
}

QLabel* footLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

TFrmDeliveryOrderDetail::TFrmDeliveryOrderDetail(AppContext& context, QWidget* parent)
    : TFrmBase(context, parent), ViewTables(this, orderbands::BandView::DeliveryDetail)
{
    openAsDialog(QStringLiteral("FrmDeliveryOrderDetail"), QStringLiteral("发货单明细"));

    // The note's own table is made here, outside datasets(); each load fills it from Dataset0.
    kbmtblOrder = new MemTable(this);
    SetupMemTable(*kbmtblOrder);

    header = new delivery::DeliveryHeader(this);

    scrollBox = orderbands::detailScrollBox(this);
    grid = orderbands::detailGrid(services());
    // The vehicle table is the grid's master: one top band per vehicle row, with its part bands
    // below it.
    grid->setMasterDataSource(kbmtblCarType);

    bands = new orderbands::OrderBands(context, this, orderbands::BandView::DeliveryDetail, bandTables(kbmtblOrder));
    bands->setUpVehicleMaster(*grid);
    scrollBox->setPanelGrid(grid);

    tmr1 = orderbands::reloadTimer(this, [this] { GetDeliveryDetail(); });
    // Pictures of a part: the note is loaded again (later from the link, so its band is not freed inside its own
    // event); pictures are no change the opener needs to know of.
    bands->reloadLater = [this] { tmr1->start(); };
    // Even a reload "now" waits for the event loop's next turn, so it never runs inside the
    // caller's stack.
    bands->reloadNow = [this] { QTimer::singleShot(0, this, [this] { GetDeliveryDetail(); }); };
    bands->command = [this](const QString& key, kq::TkqBand* band) {
        if (key == orderbands::tag::Receipt)
            partReceipt(band);
    };

    lblAmount = footLabel(this, QStringLiteral("lblAmount"));
    QPalette red = lblAmount->palette();
    red.setColor(QPalette::WindowText, kPriceRed);
    lblAmount->setPalette(red);
    lblPartCount = footLabel(this, QStringLiteral("lblPartCount"));
    lblCarCount = footLabel(this, QStringLiteral("lblCarCount"));
    btnImgManage = forms::button(this, QStringLiteral("单据图片管理"), "btnImgManage");
    btnReceive = forms::button(this, QStringLiteral("确认收货"), "btnReceive");
    for (QPushButton* b : {btnImgManage, btnReceive}) {
        // Without auto-default, Enter pressed in the dialog does not fire whichever of these
        // buttons has focus.
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
    }
    connect(btnImgManage, &QPushButton::clicked, this, &TFrmDeliveryOrderDetail::btnImgManageClick);
    connect(btnReceive, &QPushButton::clicked, this, &TFrmDeliveryOrderDetail::btnReceiveClick);

    auto* foot = new QHBoxLayout;
    foot->setContentsMargins(12, 6, 12, 10);
    foot->setSpacing(10);
    foot->addWidget(lblAmount);
    foot->addSpacing(16);
    foot->addWidget(lblPartCount);
    foot->addSpacing(16);
    foot->addWidget(lblCarCount);
    foot->addStretch(1);
    foot->addWidget(btnImgManage);
    foot->addWidget(btnReceive);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* top = new QVBoxLayout;
    top->setContentsMargins(10, 10, 10, 10);
    top->addWidget(header);
    root->addLayout(top);
    root->addWidget(scrollBox, 1);
    root->addLayout(foot);

    // The foot shows zeros until the first load answers.
    lblAmount->setText(QStringLiteral("发货金额：￥0"));
    lblPartCount->setText(QStringLiteral("合计配件项目：0"));
    lblCarCount->setText(QStringLiteral("合计车辆数：0"));

    FormCreate();
    // After FormCreate: a dialog without a parent is fitted to its layout's hint there, which a scroll box keeps small.
    resize(orderbands::kDetailGridWidth + 30, 760);
}

TFrmDeliveryOrderDetail::~TFrmDeliveryOrderDetail() = default;

void TFrmDeliveryOrderDetail::resizeEvent(QResizeEvent* event)
{
    TFrmBase::resizeEvent(event);
    if (scrollBox)
        scrollBox->relayout();
}

// Answers the field of the note's single row, or an empty string before a load or when the note
// came back empty; callers take an empty DocEntry to mean no note.
QString TFrmDeliveryOrderDetail::noteField(QStringView field) const
{
    if (!kbmtblOrder->active() || kbmtblOrder->isEmpty())
        return {};
    return kbmtblOrder->value(0, field).toString();
}

void TFrmDeliveryOrderDetail::GetDeliveryDetail()
{
    // Each load takes a new number; a reply is used only if no later load started while it waited.
    // For example, load 3 waits, a reload starts and finishes load 4, and when 3 returns 3 != 4,
    // so its reply is dropped.
    const int load = ++m_loads;
    std::optional<remote::BusinessReply> reply;
    // If the form is destroyed during the call, nothing of it is touched afterwards.
    if (!forms::survives(
            this, [&] { reply = remote::callForForm(this, context(), delivery::kBusiness, loadParams(pDlvCfmID)); }))
        return;
    ++m_answered;
    if (!reply || load != m_loads)
        return;

    // The vehicles are the grid's master: closed while the other tables change, filled last, so the bands are
    // built once, on complete tables.
    kbmtblCarType->close();
    // Every view table but the vehicles is refilled from its own dataset index.
    for (const auto& [index, table] : datasets())
        if (table != kbmtblCarType)
            rpc::tableToMemTable(reply->dataset(index), *table);
    rpc::tableToMemTable(reply->dataset(0), *kbmtblOrder);

    Money amount;
    // The amount is the sum of MoneyT over the part rows, walked with the table's cursor.
    for (kbmtblPart->first(); !kbmtblPart->eof(); kbmtblPart->next())
        amount += kbmtblPart->fieldByName(u"MoneyT").asCurrency();
    // The cursor is rewound so later readers of the part table start on its first row.
    kbmtblPart->first();
    lblAmount->setText(QStringLiteral("发货金额：￥") + amount.toString());
    lblPartCount->setText(QStringLiteral("合计配件项目：") + QString::number(kbmtblPart->recordCount()));

    // Dataset1 is read once: its row count is shown now, and its rows fill the vehicle master
    // last.
    const rpc::Table vehicles = reply->dataset(1);
    lblCarCount->setText(QStringLiteral("合计车辆数：") + QString::number(vehicles.rows.size()));
    // Only a note that nobody signed for yet (and that the server knows) offers its receipt.
    btnReceive->setVisible(!noteField(u"DocEntry").isEmpty() && noteField(u"RcvMan").trimmed().isEmpty());
    // The header reads each field through this callback, which moves kbmtblOrder back to its first
    // row every time.
    header->showNote([this](const QString& field) {
        if (!kbmtblOrder->active() || kbmtblOrder->isEmpty())
            return QString();
        kbmtblOrder->first();
        return kbmtblOrder->fieldByName(field).asString();
    });
    header->applyDepotRule(noteField(u"FrDpNtID"), noteField(u"RcvDpNtID"));

    rpc::tableToMemTable(vehicles, *kbmtblCarType);
    // The grid is opened only on the first load, when it has no band yet; later loads rely on the
    // refilled master table.
    if (!grid->firstBand())
        grid->open();
    scrollBox->relayout();
}

void TFrmDeliveryOrderDetail::partReceipt(kq::TkqBand* band)
{
    // Not while another receipt waits, nor while the reload after one is due: that reload frees this band.
    if (!band || !kbmtblPart->active() || m_receiving || tmr1->isActive())
        return;
    // The filter is dropped so locate can find the band's part among all part rows.
    kbmtblPart->setFiltered(false);
    if (!kbmtblPart->locate(u"DocEntry", band->UserData1))
        return;
    const delivery::ReceiptPart part{kbmtblPart->fieldByName(u"DocEntry").asString(),
                                     kbmtblPart->fieldByName(u"DlvCfmID").asString(),
                                     kbmtblPart->fieldByName(u"PurchaseID").asString()};
    // Set before the call so neither another part link nor the note button can start a receipt
    // while this one waits.
    m_receiving = true;
    const auto outcome = forms::unlessClosed(this, [&] {
        return std::optional(delivery::receivePart(context(), this, part, delivery::ReceiptView::Detail));
    });
    // nullopt means the form closed during the call, so no member is touched, not even the flag.
    if (!outcome)
        return;
    // Cleared on every outcome that reached here, failure included, so the next receipt is
    // allowed.
    m_receiving = false;
    if (*outcome != delivery::ReceiptOutcome::Answered)
        return;
    // Tells the opener the note changed; picture changes never set it.
    IsChange = true;
    // Through the timer: the band whose link was clicked is freed by the reload.
    tmr1->start();
}

// Unlike partReceipt, no band started this, so the note is reloaded at once instead of through
// tmr1.
void TFrmDeliveryOrderDetail::btnReceiveClick()
{
    const QString noteId = noteField(u"DocEntry");
    if (noteId.isEmpty() || m_receiving)
        return;
    const auto busy = forms::disabledWhile(btnReceive);
    m_receiving = true;
    const auto outcome =
        forms::unlessClosed(this, [&] { return std::optional(delivery::receiveNote(context(), this, noteId)); });
    if (!outcome)
        return;
    if (*outcome == delivery::ReceiptOutcome::Answered) {
        IsChange = true;
        // The reload runs while m_receiving is still set and stops here if the form closes
        // meanwhile.
        if (!forms::survives(this, [this] { GetDeliveryDetail(); }))
            return;
    }
    m_receiving = false;
}

void TFrmDeliveryOrderDetail::btnImgManageClick()
{
    const QString noteId = noteField(u"DocEntry");
    if (noteId.isEmpty())
        return;
    // The waybill is read before the gallery opens, for the reminder text afterwards.
    const QString waybill = noteField(u"FrDocNum");
    const auto busy = forms::disabledWhile(btnImgManage);
    const contracts::PictureGallery::Input gallery{QStringLiteral("发货单图片管理"), noteId, filegroups::fgDeliveryNote,
                                                   {}, {}};
    const auto result = forms::openContract<contracts::PictureGallery>(this, context(), gallery);
    if (!result || !result->HasAppend)
        return;
    const QString content = context().remote().CorpShortName()
                            + QStringLiteral("为发货单【") + waybill + QStringLiteral("】添加了新的单据图片");
    // A reminder is a courtesy: the pictures are stored whether or not it went out.
    context().chat().HWXOutSend(QStringLiteral("发货单提醒"), content, noteId, 5, QString(), 1);
    // Reloaded at once to show the new pictures; IsChange stays as it was.
    GetDeliveryDetail();
}
