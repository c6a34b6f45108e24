#pragma once
// The band presenters of the purchase orders: the order band, the vehicle band and the part band of the order list,
// the order detail and the delivery views. They lay the band templates on a panel grid (data), the grid places and
// paints the clones (layout, paint), and as each clone is made they fill its slots and controls from its record by
// the rules of OrderBandsText. They also answer the band commands the views share: the order details text, the
// order and part pictures with their reminders, the conversations, the part details, the part status, the
// configuration and remark logs, the quality and price-remark notes and the vehicle type. What only one view does
// (the list's solution, cancellation and payment commands, the delivery views' receipt link) goes to the view
// through `command`.
//
//     bands = new orderbands::OrderBands(context, this, orderbands::BandView::OrderList, tables);  // the view owns it
//     bands->setUpOrderTemplates(*grid);            // order band as the master, vehicles and parts below
//     bands->reloadLater = [this] { tmr1->start(); };
//     bands->command = [this](const QString& key, kq::TkqBand* band) { … };
//
// Band slots (UserData1…): the order band DocEntry, Status, BillType, PchStats, IsAbnormal, PayStats, LastLkID,
// StmtType, DocNum; the vehicle band PSCVID, CarID, CarType, VIN; the part band DocEntry, DlvCfmID (order views),
// Quality, BillType, PriceBak, InqPrcID, QltBak, IsAbnormal, OdStat, ODDay, InqPartID,
// the document (PurchaseID in the order views, DlvCfmID in the delivery views), PartName, then PchStats (14).
// A delivery view's own master band keeps its note's IsAbnormal in UserData5 as the order band does.

#include "purchasing/orders/OrderBandsText.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

struct AppContext;
class MemTable;
class QWidget;

namespace kq {
class TkqBand;
struct TkqBandTemplate;
class TkqDBLable;
class TkqImage;
class TkqPanelGrid;
class TkqBandButton;
}  // namespace kq

namespace orderbands {

// The tables the bands read; the view owns and fills them (the master last, which builds the cards).
struct BandTables {
    MemTable* orders = nullptr;      // Dataset0: the orders, or in a delivery view its notes (numbers for reminders)
    MemTable* vehicles = nullptr;    // Dataset1
    MemTable* parts = nullptr;       // Dataset2
    MemTable* config = nullptr;      // Dataset3: configuration values of the enquiry parts
    MemTable* docImgNum = nullptr;   // Dataset4: picture counts of the orders (order views only)
    MemTable* partImgNum = nullptr;  // Dataset5: picture counts of the parts
    MemTable* remarks = nullptr;     // Dataset7: enquiry remarks (not in the delivery detail)
};

// Tags (ConstUserData1) of the band controls, by which handlers and tests find them.
namespace tag {
// order band
inline const QString Creator = QStringLiteral("CreManName"), Status = QStringLiteral("PchStats"),
                     Dai = QStringLiteral("InputKind"), DocNum = QStringLiteral("DocNum"),
                     Settlement = QStringLiteral("Settlment"), Details = QStringLiteral("OrderDetail"),
                     Priority = QStringLiteral("Priority"), Credate = QStringLiteral("Credate"),
                     CarCount = QStringLiteral("CarCount"), PartCount = QStringLiteral("PartCount"),
                     Amount = QStringLiteral("Amount"), WholeChat = QStringLiteral("WholeChat"),
                     PayState = QStringLiteral("PayStats"), OrderImg = QStringLiteral("OrderImg"),
                     Abnormal = QStringLiteral("IsAbnormal"), Invoice = QStringLiteral("BillType"),
                     ChatGif = QStringLiteral("ChatGif"), ImgManage = QStringLiteral("ImgManage"),
                     Solution = QStringLiteral("Solution"), WholeCancel = QStringLiteral("WholeCancel"),
                     Pay = QStringLiteral("Pay"), CancelOrder = QStringLiteral("CancelOrder");
// vehicle band
inline const QString Owner = QStringLiteral("KQOwnName"), Vin = QStringLiteral("VIN"),
                     CarType = QStringLiteral("CarTypeName"), CarParts = QStringLiteral("CarParts"),
                     CarSum = QStringLiteral("CarSum"), Head = QStringLiteral("Head");
// part band
inline const QString PartName = QStringLiteral("PartName"), Serial = QStringLiteral("SerialNo"),
                     LastKind = QStringLiteral("LastKind"), Config = QStringLiteral("Config"),
                     Num = QStringLiteral("Num"), PartStatus = QStringLiteral("PchStats"),
                     RtApply = QStringLiteral("IsRtApply"), PartDetail = QStringLiteral("PartDetail"),
                     PartImg = QStringLiteral("PartImg"), PartLink = QStringLiteral("DlvCancel"),
                     Receipt = QStringLiteral("DlvDetail"), Supplier = QStringLiteral("SupplyName"),
                     Price = QStringLiteral("Price"), Quality = QStringLiteral("Quality"), Tax = QStringLiteral("Tax"),
                     OdStat = QStringLiteral("OdStat"), Bak = QStringLiteral("Bak"), LinkGif = QStringLiteral("LinkGif"),
                     ImgNum = QStringLiteral("ImgNum"), Remark = QStringLiteral("Remark");
}  // namespace tag

// What the order band keeps of its record (UserData1…9), as the rules of OrderBandsText read it.
OrderSlots orderSlots(const kq::TkqBand* orderBand);

// Bands' widths: the order list's cards are 967 pixels wide.
inline constexpr int kBandWidth = 967;

class OrderBands : public QObject {
    Q_OBJECT
public:
    // `view` is the form that shows the bands: dialogs open over it and calls are guarded by it.
    OrderBands(AppContext& context, QWidget* view, BandView kind, const BandTables& tables);
    ~OrderBands() override;

    BandView kind() const { return m_kind; }
    const ViewConfig& config() const { return m_config; }

    // The order views: the order band as the grid's master, the vehicle band and the part band below it. Installs
    // the grid's band event.
    void setUpOrderTemplates(kq::TkqPanelGrid& grid);
    // The delivery views: the vehicle band and the part band below the view's own master template, whose field
    // `noteKey` is the note id the vehicle rows carry as DlvCfmID. The view forwards its grid's band event to
    // appendBand for the bands it does not know.
    void setUpVehicleTemplates(kq::TkqBandTemplate& master, const QString& noteKey = QStringLiteral("DocEntry"));
    // A view of one delivery note: the vehicle band as the grid's master (the grid's master table is the vehicles),
    // the part band below it. Installs the grid's band event.
    void setUpVehicleMaster(kq::TkqPanelGrid& grid);
    // Fills a new band's slots (the grid's OnAppenBandWithOutItems).
    void appendBand(kq::TkqBand* band);

    // ---- what the view provides ----
    // Reload after a change: from a command link through the view's 100 ms one-shot timer (so the band that
    // raised it is not destroyed inside its own event), and at once from a picture icon.
    std::function<void()> reloadLater;
    std::function<void()> reloadNow;
    // The commands only the view knows (the order list's "Solution", "WholeCancel", "Pay", "CancelOrder", the
    // order status label "PchStats", the part link "DlvCancel"; the delivery views' "DlvDetail"), with the band.
    std::function<void(const QString& key, kq::TkqBand* band)> command;
    // The number of the document a part band belongs to, for the conversation captions and the order views'
    // picture reminders: by default the DocNum of the row of `orders` whose DocEntry is the band's document (the
    // order, or in a delivery view the note).
    std::function<QString(kq::TkqBand* partBand)> documentNumber;
    // The number a delivery view's picture reminder names: by default the note's waybill number (FrDocNum) from
    // `orders`; the order views use documentNumber.
    std::function<QString(kq::TkqBand* partBand)> reminderNumber;
    // The purchase status dialog, with the state, the ShowName and the caller's caption (empty: the dialog's).
    std::function<void(const QString& pchStats, const QString& showName, const QString& caption)> showStatus;

    // ---- the shared band commands (public so a view's own controls can run them) ----
    void showOrderDetails(const QString& orderId);
    void wholeOrderChat(const QString& orderId);
    // From "单据图片管理" (reload later) or the picture icon (reload now).
    void orderPictures(const QString& orderId, bool fromIcon);
    void partDetails(kq::TkqBand* partBand);
    void partPictures(kq::TkqBand* partBand, bool fromIcon);
    void supplierChat(kq::TkqBand* partBand, bool fromLinkIcon);
    void partStatus(kq::TkqBand* partBand);
    // The status dialog of a whole order (ShowName "采购单"); the order list offers it in its own orders only.
    void orderStatus(kq::TkqBand* orderBand);
    void configLog(kq::TkqBand* partBand);
    void remarkLog(kq::TkqBand* partBand);
    void carTypeView(kq::TkqBand* vehicleBand);
    // A document's picture icon: shown, with the count as its hint, when the page counted pictures of it.
    void showDocumentPictures(kq::TkqImage* image, const QString& docId) const;

    // The part number the next part band gets (restarts at the first vehicle band of each document).
    int FBIndex = 0;

private:
    void setUpOrderBand(kq::TkqBandTemplate& t);
    void setUpVehicleBand(kq::TkqBandTemplate& t, const QString& parentKey);
    void setUpPartBand(kq::TkqBandTemplate& t);
    void onOrderLabel(kq::TkqDBLable* label, kq::TkqBand* band);
    void onOrderButton(kq::TkqBandButton* button);
    void onOrderImage(kq::TkqImage* image);
    void onVehicleLabel(kq::TkqDBLable* label, kq::TkqBand* band);
    void onPartLabel(kq::TkqDBLable* label, kq::TkqBand* band);
    void onPartImage(kq::TkqImage* image);
    bool hasCancellablePart(const QString& orderId) const;
    int pictureCount(MemTable* counts, const QString& docId, const QString& field) const;
    QList<ConfigRow> configRows(const QString& inqPartId) const;
    std::optional<QString> enquiryRemark(const QString& inqPartId) const;
    // Clears the table's filter and moves to the row with this DocEntry; false when there is none.
    bool locate(MemTable* table, const QString& docEntry) const;
    QString orderNumberOf(const QString& orderId, QStringView field = u"DocNum") const;
    void sendReminder(const QString& caption, const QString& content, const QString& orderId, int lever);
    void runCommand(const QString& key, kq::TkqBand* band);
    struct Topic {
        QString chatGuid;
        int lever = 0;
    };
    // The conversation topic of an order (kind 0) or a part line (1); nullopt when the call failed (shown) or
    // named none, or there is no chat.
    std::optional<Topic> loadTopic(int kind, const QString& docEntry);

    AppContext& m_context;
    QPointer<QWidget> m_view;
    BandView m_kind;
    ViewConfig m_config;
    BandTables m_tables;
    int m_nowOrderLeft = 3;    // the next left-flowing order command's left
    int m_nowPriceLeft = 0;    // the price-remark icon's left
    bool m_busy = false;       // a band command waits for its call or its dialog (CommandGuard)
};

}  // namespace orderbands
