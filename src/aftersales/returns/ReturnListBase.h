#pragma once
// What the return application list and the return management list share: an MDI child with its states as ribbon
// buttons, a search head (part name, plate, vehicle, and under "更多筛选条件" the order number and a date range),
// ten cards a page from the server through PagedListController (count, page ids, details), the page's tables
// (records, users, picture counts) and what a card's common controls do: the order number opens the order, the
// car model its description, the quality badge explains itself and the picture badge opens the part's pictures
// (a reminder and a new count follow when pictures were added).
//
// A state button or the first showing drops the conditions and counts again; paging keeps the conditions of the
// last count, whatever the fields show meanwhile.

#include "aftersales/returns/ReturnListText.h"
#include "forms/CardListForm.h"
#include "frame/uBase.h"
#include "platform/widgets/Ribbon.h"

#include <QColor>

class MemTable;
class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kq {
class TkqBand;
class TkqBandTemplate;
class TkqDBLable;
class TkqImage;
class TkqPanelGrid;
class TkqScrollBox;
class TBasePanel;
struct LabelSpec;
struct ImageSpec;
}  // namespace kq
namespace paging {
class CardListFrame;
class SearchHead;
class PagerBar;
}  // namespace paging

namespace returns {

class ReturnListBase : public TFrmBase, public paging::CardListForm, public ui::IRibbonProvider {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;
        QString caption;        // the window's title
        QString business;
        QList<ListState> states;
        QString dateCaption;    // "申请时间：" / "平台接收时间："
        QString pictureKey;     // the field whose id the pictures are kept under
        bool namesPartOfReturn; // the reminder speaks of a returned part (else of an application's part)
        QString madeCaption;    // before the time a card's record was made: "申请时间：" / "接收时间："
    };

    ReturnListBase(AppContext& context, const Setup& setup, QWidget* parent = nullptr);
    ~ReturnListBase() override;

    // ui::IRibbonProvider
    QString ribbonDocumentName() const override { return m_setup.caption; }
    QList<ui::RibbonTabSpec> ribbonTabs() const override;

    // The page: the records (kbmtblOrder), the users they name and the parts' picture counts.
    MemTable* kbmtblUser = nullptr;
    MemTable* kbmtblPartImgNum = nullptr;

    QLabel* lblSel1 = nullptr;          // " 当前状态：…"
    QLineEdit* edtPartName = nullptr;
    QLineEdit* edtPlateNum = nullptr;
    QLineEdit* btndtCarOwner = nullptr; // read-only, filled by the vehicle picker
    QAction* actCarOwner = nullptr;
    QPushButton* btnSearch = nullptr;   // "搜索"
    QPushButton* btn1 = nullptr;        // "刷新"
    QLabel* lblMoreS = nullptr;         // "更多筛选条件" / "精简筛选条件"
    QPushButton* btnLast = nullptr;     // "<<": the page before
    QPushButton* btnNext = nullptr;     // "下一页>>"
    QWidget* pnlMoreS = nullptr;
    QLineEdit* edtDocNum = nullptr;
    QCheckBox* chkF = nullptr;
    QDateEdit* dtpF = nullptr;
    QCheckBox* chkE = nullptr;
    QDateEdit* dtpE = nullptr;
    QPushButton* btnClear = nullptr;    // "清空查询条件"
    QList<QAction*> stateActions;

    QTimer* tmrRecount = nullptr;       // the count again after the pictures of a card changed (100 ms, once)

    // The ShowName of a user of the page, or "".
    QString userName(const QString& userId) const;

public slots:
    void btnSearchClick() { search(); }
    void lnkMoreClick() { toggleMore(); }
    void btnClearClick();
    void btnOwnerClick() { pickOwner(); }
    void selectState(int index);
    void QueryPageCount() { countDocuments(); }

protected:
    // The form's card template on grid->gFirstBand(), with the shared controls made by the helpers below.
    virtual void setUpCards() = 0;
    // What a new card shows of its record beyond the shared labels and images (the order, vehicle, people, part,
    // the times, VIN, quantity, price and amount).
    virtual void fillLabel(kq::TkqDBLable* label, kq::TkqBand* band) = 0;

    // Card building blocks, in the lists' common look.
    static kq::LabelSpec& cardLabel(kq::TkqBandTemplate& t, QRect r, const QString& tag, const QString& caption = {});
    static kq::LabelSpec& headerCell(kq::TkqBandTemplate& t, QRect r, const QString& caption);
    // The column heads of a card's part, side by side on one line.
    struct HeadColumn {
        int left = 0, width = 0;
        const char* caption = nullptr;
    };
    static void headerCells(kq::TkqBandTemplate& t, std::initializer_list<HeadColumn> columns);
    static kq::ImageSpec& cardImage(kq::TkqBandTemplate& t, QRect r, const QString& tag);
    // The two head lines of a card: the order and the vehicle, who made the record (after `makerCaption`) and who
    // decided, each with its time.
    static void cardHeadLines(kq::TkqBandTemplate& t, const QString& makerCaption);
    // The part's first columns below the column heads: its name, quantity, price (with the quality and picture
    // badges under it) and amount, side by side from the left edge at these widths.
    struct PartColumns {
        int name = 0, quantity = 0, price = 0, amount = 0;
        int qualityBadge = 0, pictureBadge = 0;  // their left edges
    };
    static void cardPartColumns(kq::TkqBandTemplate& t, const PartColumns& c);
    // Shared look of the card, its bands' slots and the append events that fill the shared tags (order number,
    // vehicle, car model, applicant, approver, part name, quality and picture badges).
    void setUpCardBand(kq::TkqBandTemplate& t, int height);
    QString field(const char16_t* name) const;
    // A wrapped note (a reason, an inspection or approval remark) as far as it fits its label in whole lines, cut
    // with "…" when it does not; its tooltip holds the whole text.
    static void showNote(kq::TkqDBLable* label, const QString& text);

    // paging::CardListForm
    paging::CardListHead buildHead() override;
    // The concrete list describes its cards (setUpCards) once this base is built.
    void describeCards() override {}
    void readSearch() override;
    ParamText listLines() const override;
    QString nothingFoundText() const override;
    // The first showing lists the first state.
    void initialLoad() override { selectState(0); }
    // The grid builds the cards as the records are filled.
    void showCards() override {}

private:
    void onBand(kq::TkqBand* band);
    void onLabel(kq::TkqDBLable* label, kq::TkqBand* band);
    void onImage(kq::TkqImage* image);
    void openOrder(const QString& orderId, const QString& docNum);
    void openCarType(kq::TkqDBLable* label, const QString& carId, const QString& carType, const QString& vin);
    void openPictures(kq::TkqImage* image, const QString& docId, const QString& partName);

    Setup m_setup;
};

}  // namespace returns
