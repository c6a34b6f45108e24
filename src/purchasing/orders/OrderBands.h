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
//     orderbands::OrderBands bands(context, this, orderbands::BandView::OrderList, tables);
//     bands.setUpOrderTemplates(*grid);             // order band as the master, vehicles and parts below
//     bands.reloadLater = [this] { tmr1->start(); };
//     bands.command = [this](const QString& key, kq::TkqBand* band) { … };
//
// Band slots (UserData1…): the order band DocEntry, Status, BillType, PchStats, IsAbnormal, PayStats, LastLkID,
// StmtType, DocNum; the vehicle band PSCVID, CarID, CarType, VIN; the part band DocEntry, DlvCfmID (order views),
// Quality, BillType, PriceBak, InqPrcID, QltBak, IsAbnormal, OdStat, ODDay, InqPartID (not in the delivery detail),
// the document (PurchaseID in the order views, DlvCfmID in the delivery views), PartName, then PchStats (14).
// A delivery view's own master band keeps its note's IsAbnormal in UserData5 as the order band does.

#include "purchasing/orders/OrderBandsText.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

struct AppContext;
class MemTable;
class QWidget;

namespace kq {
class TkqBand;
struct TkqBandTemplate;
class TkqDBLable;
class TkqImage;
class TkqPanelGrid;
class TKqSpeedButton;
}  // namespace kq

namespace orderbands {

// The tables the bands read; the view owns and fills them (the master last, which builds the cards).
struct BandTables {
    MemTable* orders = nullptr;      // Dataset0: the orders (order views only)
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
    // The delivery views: the vehicle band and the part band below the view's own master template (whose table
    // carries DlvCfmID). The view forwards its grid's band event to appendBand for the bands it does not know.
    void setUpVehicleTemplates(kq::TkqBandTemplate& master);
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
    // The number of the document a part band belongs to (the order's DocNum in the order views, given; the
    // delivery views give their note's number), for the reminders and the conversation captions.
    std::function<QString(kq::TkqBand* partBand)> documentNumber;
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
    void configLog(kq::TkqBand* partBand);
    void remarkLog(kq::TkqBand* partBand);
    void carTypeView(kq::TkqBand* vehicleBand);

    // The part number the next part band gets (restarts at the first vehicle band of each document).
    int FBIndex = 0;

private:
    void setUpOrderBand(kq::TkqBandTemplate& t);
    void setUpVehicleBand(kq::TkqBandTemplate& t, const QString& parentKey);
    void setUpPartBand(kq::TkqBandTemplate& t);
    void onOrderLabel(kq::TkqDBLable* label, kq::TkqBand* band);
    void onOrderButton(kq::TKqSpeedButton* button);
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
    QString orderNumberOf(const QString& orderId) const;
    void sendReminder(const QString& caption, const QString& content, const QString& orderId, int lever);
    void runCommand(const QString& key, kq::TkqBand* band);

    AppContext& m_context;
    QPointer<QWidget> m_view;
    BandView m_kind;
    ViewConfig m_config;
    BandTables m_tables;
    int m_nowOrderLeft = 3;    // the next left-flowing order command's left
    int m_nowPriceLeft = 0;    // the price-remark icon's left
    bool m_busy = false;       // a band command waits for its call or its dialog
};

}  // namespace orderbands
