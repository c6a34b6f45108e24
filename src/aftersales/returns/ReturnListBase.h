#pragma once
// What the return application list and the return management list share beyond the state lists' head
// (StateListForm): ten cards a page from the server through PagedListController (count, page ids, details), the
// page's tables (records, users, picture counts), the cells both cards show, and what a card's common controls do:
// the order number opens the order, the car model its description, the quality badge explains itself and the
// picture badge opens the part's pictures (a reminder and a new count follow when pictures were added).

#include "aftersales/StateListForm.h"
#include "aftersales/returns/ReturnListText.h"
#include "forms/cards/BandControls.h"

class MemTable;
class QAction;
class QTimer;

namespace kq {
class TkqBand;
struct TkqBandTemplate;
class TkqDBLable;
class TkqImage;
}  // namespace kq

namespace returns {

class ReturnListBase : public aftersales::StateListForm {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;
        QString caption;        // the window's title
        QString business;
        QList<ListState> states;
        QString dateCaption;    // "申请时间：" / "平台接收时间："
        const char16_t* pictureKey; // the field whose id the pictures are kept under
        bool namesPartOfReturn; // the reminder speaks of a returned part (else of an application's part)
        QString madeCaption;    // before the time a card's record was made: "申请时间：" / "接收时间："
    };

    // The column heads of a card's part, side by side on one line.
    struct HeadColumn {
        int left = 0, width = 0;
        const char* caption = nullptr;
    };
    // The part's first columns below the column heads: its name, quantity, price (with the quality and picture
    // badges under it) and amount, side by side from the left edge at these widths.
    struct PartColumns {
        int name = 0, quantity = 0, price = 0, amount = 0;
        int qualityBadge = 0, pictureBadge = 0;  // their left edges
    };

    ReturnListBase(AppContext& context, const Setup& setup, QWidget* parent = nullptr);
    ~ReturnListBase() override;

    // ui::IRibbonProvider
    QString ribbonDocumentName() const override { return m_setup.caption; }
    QList<ui::RibbonTabSpec> ribbonTabs() const override;

    // The page: the records (kbmtblOrder), the users they name (kbmtblUser) and the parts' picture counts.
    MemTable* kbmtblPartImgNum = nullptr;
    QList<QAction*> stateActions;

    QTimer* tmrRecount = nullptr;       // the count again after the pictures of a card changed (100 ms, once)

public slots:
    void lnkMoreClick() { toggleMore(); }
    void btnOwnerClick() { pickOwner(); }
    void selectState(int index);

protected:
    // The form's card template on grid->gFirstBand(), with the shared cells made by the helpers below.
    virtual void setUpCards() = 0;
    // What a new card shows of its record beyond the shared labels and images (the order, vehicle, people, part,
    // the times, VIN, quantity, price and amount).
    virtual void fillLabel(kq::TkqDBLable* label, kq::TkqBand* band) = 0;

    // The card on grid->gFirstBand(), `height` pixels high, in the lists' common look: its two head lines (the order
    // and the vehicle, who made the record after `makerCaption` and who decided, each with its time), the part's
    // column heads and first columns, then the list's own cells. The shared tags (order number, vehicle, car model,
    // the people, part name, quality and picture badges) are filled here, the rest by fillLabel.
    void buildCard(int height, const QString& makerCaption, std::initializer_list<HeadColumn> heads,
                   const PartColumns& part, const QList<bandcontrols::Cell>& own);
    QString field(const char16_t* name) const;
    // A wrapped note (a reason, an inspection or approval remark) as far as it fits its label in whole lines, cut
    // with "…" when it does not; its tooltip holds the whole text.
    static void showNote(kq::TkqDBLable* label, const QString& text);

    // paging::CardListForm
    // The concrete list describes its cards (setUpCards) once this base is built.
    void describeCards() override {}
    // The first showing lists the first state.
    void initialLoad() override { selectState(0); }
    // The grid builds the cards as the records are filled.
    void showCards() override {}

private:
    void onBand(kq::TkqBand* band);
    void onLabel(kq::TkqDBLable* label, kq::TkqBand* band);
    void onImage(kq::TkqImage* image);
    void openCarType(kq::TkqDBLable* label, const QString& carId, const QString& carType, const QString& vin);
    void openPictures(kq::TkqImage* image, const QString& docId, const QString& partName);

    Setup m_setup;
};

}  // namespace returns
