// The band commands the order and delivery views share. Each takes what it needs from the band before any call
// (the view may rebuild its bands while a call waits), opens the other subsystems' dialogs through their contracts,
// tells the counterpart about new pictures, and asks the view to reload when data changed.

#include "purchasing/orders/OrderBands.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/ContractTable.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/PartDialogs.h"
#include "forms/contracts/Pictures.h"
#include "frame/kqPublic.Common.Information.h"
#include "platform/core/FileGroups.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "purchasing/orders/CommandGuard.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/IChatFacade.h"
#include "remote/Reminders.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <QPointer>

using namespace kq;

namespace orderbands {

namespace {

QString cell(const rpc::Table& t, const char16_t* field)
{
    const int c = t.fieldIndex(QStringView(field));
    if (c < 0 || t.rows.isEmpty())
        return {};
    return t.rows.first().at(c).toText();
}

}  // namespace

// One band command at a time: a command waiting for its call or its dialog is not started again. The view (and
// these presenters with it) may be closed while a command waits: `alive` tells, and nothing is touched after.
bool OrderBands::locate(MemTable* table, const QString& docEntry) const
{
    // A null or inactive table, or an empty id, never locates, so the commands return without
    // touching the table.
    if (!table || !table->active() || docEntry.isEmpty())
        return false;
    // The filter is switched off so that a row hidden by the grid is still found; the table stays
    // unfiltered afterwards, and the match becomes its current row.
    table->setFiltered(false);
    return table->locate(u"DocEntry", docEntry);
}

QString OrderBands::orderNumberOf(const QString& orderId, QStringView field) const
{
    MemTable* orders = m_tables.orders;
    if (!orders || !orders->active())
        return {};
    // Scans by row index instead of locating, so the current row and the filter of the orders
    // table are left as they are. The first matching DocEntry wins, and an unknown id gives an
    // empty string.
    for (int r = 0; r < orders->recordCount(); ++r)
        if (orders->value(r, u"DocEntry").toString() == orderId)
            return orders->value(r, field).toString();
    return {};
}

void OrderBands::sendReminder(const QString& caption, const QString& content, const QString& orderId, int lever)
{
    // A reminder is a courtesy: the pictures are stored whether or not it went out.
    m_context.chat().HWXOutSend(caption, content, orderId, lever, QString(), 1);
}

std::optional<OrderBands::Topic> OrderBands::loadTopic(int kind, const QString& docEntry)
{
    // Without a topic there is no conversation to open: a failed or empty answer stops here (the failure was shown),
    // and so does a view closed meanwhile.
    const auto reply = forms::unlessClosed(
        this, [&] { return remote::callForForm(m_view, m_context, m_config.business, nowChatParams(kind, docEntry)); });
    if (!reply)
        return std::nullopt;
    // The topic is the first row of dataset 0. A missing Lever reads as an empty text and converts
    // to 0.
    const rpc::Table topic = reply->dataset(0);
    const QString chatGuid = cell(topic, u"ChatGUID");
    if (chatGuid.isEmpty())
        return std::nullopt;
    return Topic{chatGuid, cell(topic, u"Lever").toInt()};
}

void OrderBands::runCommand(const QString& key, TkqBand* band)
{
    // The key is dropped silently when there is no band or no command handler is set.
    if (band && command)
        command(key, band);
}

// ---- order commands ------------------------------------------------------------------------------------------------

void OrderBands::showOrderDetails(const QString& orderId)
{
    MemTable* t = m_tables.orders;
    // locate makes the order the current row, which the field reads below depend on.
    if (!locate(t, orderId))
        return;
    auto field = [t](const char16_t* name) { return t->fieldByName(QStringView(name)).asString(); };
    const OrderContact contact{field(u"DocNum"),  field(u"Linkman"), field(u"LinkPhone"), field(u"AreaCode"),
                               field(u"LinkTel"), field(u"ExtsNum"), field(u"DlvAddr"),   field(u"Remark")};
    TFrmInformation dialog(m_view);
    dialog.DisplayCaption = QStringLiteral("订单详情");
    dialog.DisplayText = orderDetailsText(contact);
    m_context.services().execDialog(&dialog);
}

void OrderBands::wholeOrderChat(const QString& orderId)
{
    CommandGuard busy(this, m_busy);
    // A second command while one waits, or an order the table does not hold, returns before any
    // call is made.
    if (!busy.taken() || !locate(m_tables.orders, orderId))
        return;
    // The caption is read before the call because the table may change while the call waits.
    const QString caption = m_tables.orders->fieldByName(u"DocNum").asString();
    if (const auto topic = loadTopic(0, orderId))
        m_context.chat().Chat(topic->chatGuid, corpPlatform, QString(), orderId, topic->lever, 2, QString(), caption);
}

void OrderBands::orderPictures(const QString& orderId, bool fromIcon)
{
    CommandGuard busy(this, m_busy);
    if (!busy.taken() || orderId.isEmpty())
        return;
    // The order number is taken before the gallery opens, since the view may reload while the
    // dialog is up.
    const QString docNum = orderNumberOf(orderId);
    const auto result = m_context.forms().contracts.open<contracts::PictureGallery>(
        m_context, m_view, {QStringLiteral("采购单图片管理"), orderId, filegroups::fgPurchaseOrder, {}, {}});
    // Nothing follows if the view closed meanwhile, the gallery gave no result, or no picture was
    // added; only added pictures send a reminder and reload.
    if (!busy.alive() || !result || !result->HasAppend)
        return;
    const QString corp = m_context.remote().CorpShortName();
    sendReminder(kOrderReminderCaption, orderPicturesReminder(corp, docNum), orderId, 2);
    // A click on the icon reloads at once and every other entry point reloads later; either
    // callback may be unset, and then nothing reloads.
    const auto& reload = fromIcon ? reloadNow : reloadLater;
    if (reload)
        reload();
}

// ---- vehicle and part commands -------------------------------------------------------------------------------------

void OrderBands::carTypeView(TkqBand* band)
{
    // No guard is taken here: the model dialog is opened without waiting on any call or result.
    if (!band)
        return;
    m_context.forms().contracts.open<contracts::CarTypeView>(
        m_context, m_view, {band->UserData2, carTypeSign(band->UserData3), band->UserData4});
}

void OrderBands::partDetails(TkqBand* band)
{
    CommandGuard busy(this, m_busy);
    if (!busy.taken() || !band)
        return;
    // The enquiry part id is copied before the call because the band may be freed while the call
    // waits.
    const QString inqPartId = band->UserData11;
    const auto reply = remote::callForForm(m_view, m_context, m_config.business, inqPartParams(inqPartId));
    // The dialog shows the enquiry line it was asked for or nothing: never the line of an earlier lookup.
    if (!reply || !busy.alive())
        return;
    const rpc::Table line = reply->dataset(0);
    // An answer with no enquiry line opens no dialog.
    if (line.rows.isEmpty())
        return;
    contracts::PartConfirm::Input in;
    in.qualityCaption = PartQualityText(cell(line, u"CstQlt"));
    // For example, a Num of "3" gives the caption "数量(3)".
    in.quantityCaption = QStringLiteral("数量(") + cell(line, u"Num") + u')';
    in.remark = cell(line, u"Remark");
    in.AID = 0;
    in.InquiryID = cell(line, u"InquiryID");
    in.DocEntry = inqPartId;
    in.KQPartID = cell(line, u"KQPartID");
    m_context.forms().contracts.open<contracts::PartConfirm>(m_context, m_view, in);
}

void OrderBands::partPictures(TkqBand* band, bool fromIcon)
{
    CommandGuard busy(this, m_busy);
    if (!busy.taken() || !band)
        return;
    // Every band value the command needs is copied now, since after the gallery closes the band
    // may no longer exist.
    const QString partId = band->UserData1, inqPartId = band->UserData11, documentId = band->UserData12,
                  partName = band->UserData13;
    // Without a reminderNumber callback the reminder carries an empty document number.
    const QString docNumber = reminderNumber ? reminderNumber(band) : QString();
    const auto result = m_context.forms().contracts.open<contracts::PictureGallery>(
        m_context, m_view,
        {QStringLiteral("配件图片管理"), partId, filegroups::fgPurchasePart, inqPartId, filegroups::fgEnquiryPart});
    if (!busy.alive() || !result || !result->HasAppend)
        return;
    const QString corp = m_context.remote().CorpShortName();
    // The caption and lever come from the view's configuration, whereas the order-pictures
    // reminder always uses lever 2.
    sendReminder(m_config.reminderCaption, partPicturesReminder(m_kind, corp, docNumber, partName), documentId,
                 m_config.reminderLever);
    const auto& reload = fromIcon ? reloadNow : reloadLater;
    if (reload)
        reload();
}

void OrderBands::supplierChat(TkqBand* band, bool fromLinkIcon)
{
    CommandGuard busy(this, m_busy);
    // locate moves the parts table's current row to the band's part; the supplier, clerk and
    // document fields below are read from that row.
    if (!busy.taken() || !band || !locate(m_tables.parts, band->UserData1))
        return;
    MemTable* t = m_tables.parts;
    const QString partId = band->UserData1;
    const QString supplier = t->fieldByName(u"SupplyID").asString();
    const QString clerk = t->fieldByName(u"PrcCreMan").asString();
    // The delivery list's link icon talks about the delivery note; every other place about the order.
    const bool aboutNote = fromLinkIcon && m_kind == BandView::DeliveryList;
    const QString order = aboutNote ? t->fieldByName(u"DlvCfmID").asString() : t->fieldByName(u"PurchaseID").asString();
    const QString caption = documentNumber ? documentNumber(band) : QString();
    // Topic kind 1 is keyed by the part id, while the whole-order chat uses kind 0 with the order
    // id.
    if (const auto topic = loadTopic(1, partId))
        m_context.chat().Chat(topic->chatGuid, supplier, clerk, order, topic->lever, 2, supplier, caption);
}

void OrderBands::partStatus(TkqBand* band)
{
    if (band && showStatus)
        showStatus(band->UserData14, m_config.statusShowName, m_config.statusCaption);
}

void OrderBands::orderStatus(TkqBand* band)
{
    if (band && showStatus)
        showStatus(band->UserData4, QStringLiteral("采购单"), QString());
}

void OrderBands::configLog(TkqBand* band)
{
    // Nothing opens for a band without an enquiry part or when the view disables the configuration
    // log.
    if (!band || band->UserData11.isEmpty() || !m_config.configLog)
        return;
    contracts::PartRemarkLog::Input in;
    in.caption = QStringLiteral("询价配件配置及描述");
    in.CanAdd = false;
    in.SearchKind = QStringLiteral("1");
    in.pPartID = band->UserData11;
    m_context.forms().contracts.open<contracts::PartRemarkLog>(m_context, m_view, in);
}

void OrderBands::remarkLog(TkqBand* band)
{
    if (!band || !m_config.remarkLog)
        return;
    contracts::PartRemarkLog::Input in;
    in.SearchKind = QStringLiteral("2");
    in.pPartID = band->UserData1;
    // The delivery list opens the log read-only for any band that has a part id, without looking
    // up the parts table.
    if (m_kind == BandView::DeliveryList) {
        if (in.pPartID.isEmpty())
            return;
        in.caption = QStringLiteral("采购配件配置及描述");
        in.CanAdd = false;
        m_context.forms().contracts.open<contracts::PartRemarkLog>(m_context, m_view, in);
        return;
    }
    // The other views need the part's row, because its PchStats decides whether the log opens and
    // whether it may add entries.
    if (!locate(m_tables.parts, band->UserData1))
        return;
    const QString pchStats = m_tables.parts->fieldByName(u"PchStats").asString();
    if (!remarkLogOpens(pchStats, in.pPartID))
        return;
    in.caption = QStringLiteral("采购配件描述");
    in.CanAdd = remarkLogMayAdd(pchStats);
    in.pPartName = m_tables.parts->fieldByName(u"PartName").asString();
    const auto result = forms::unlessClosed(
        this, [&] { return m_context.forms().contracts.open<contracts::PartRemarkLog>(m_context, m_view, in); });
    // Only this path waits for the dialog's result; a reload is asked for only when an entry was
    // added.
    if (result && result->HasAppend && reloadLater)
        reloadLater();
}

}  // namespace orderbands
