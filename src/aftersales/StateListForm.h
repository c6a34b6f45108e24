#pragma once
// What the cancellation list and the two return lists share: an MDI child whose ribbon buttons choose the state
// of the records listed ("DocKind"), ten cards a page; one search head (the state's label, the part name, plate and
// vehicle, "搜索", "刷新", "更多筛选条件" with the order number and a period under it, "清空查询条件", and the page
// buttons) read into one kind of conditions; the page's users by id; and the quality badge of a card, which
// explains itself when clicked.
//
// A state button drops the conditions and counts again; paging keeps the conditions of the last count, whatever the
// fields show meanwhile.

#include "forms/CardListForm.h"
#include "frame/uBase.h"
#include "platform/widgets/Ribbon.h"

#include <array>

class MemTable;
class QAction;
class QToolButton;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kq {
class TkqImage;
}  // namespace kq

namespace aftersales {

class StateListForm : public TFrmBase, public paging::CardListForm, public ui::IRibbonProvider {
    Q_OBJECT
public:
    // How a list's head differs: its state labels (the head keeps room for the longest), the widths of its part
    // name, plate and vehicle fields, the height of its further conditions and the caption of their period.
    struct HeadLook {
        QStringList stateLabels;
        std::array<int, 3> vehicleWidths{};
        int furtherHeight = 0;
        QString periodCaption;
    };

    // The page's users (the applicants, approvers and receivers its records name).
    MemTable* kbmtblUser = nullptr;

    // The search head.
    QLabel* lblSel1 = nullptr;          // " 当前状态：…"
    QLineEdit* edtPartName = nullptr;
    QLineEdit* edtPlateNum = nullptr;
    QLineEdit* btndtCarOwner = nullptr; // "车辆称呼：", read-only, filled by the vehicle picker
    QToolButton* btnCarOwner = nullptr; // its picker, beside it
    QPushButton* btnSearch = nullptr;   // "搜索"
    QPushButton* btn1 = nullptr;        // "刷新"
    QLabel* lblMoreS = nullptr;         // "更多筛选条件" / "精简筛选条件"
    QPushButton* btnLast = nullptr;     // "<<": the page before
    QPushButton* btnNext = nullptr;     // "下一页>>"
    QWidget* pnlMoreS = nullptr;
    QLineEdit* edtDocNum = nullptr;     // "所属采购单号："
    QCheckBox* chkF = nullptr;
    QDateEdit* dtpF = nullptr;          // the period's start
    QCheckBox* chkE = nullptr;
    QDateEdit* dtpE = nullptr;          // "至"
    QPushButton* btnClear = nullptr;    // "清空查询条件"

    // The show name of a user of the page ("" when the page names none).
    QString userName(const QString& userId) const;

public slots:
    void btnSearchClick() { search(); }
    // Empties the head's conditions.
    virtual void btnClearClick();
    // The count with the kept conditions: page 1 of the result.
    void QueryPageCount() { countDocuments(); }

protected:
    StateListForm(AppContext& context, paging::CardListSpec spec, HeadLook look, QWidget* parent);
    ~StateListForm() override;

    // Lists the records of a state: the head shows its label, the conditions go, and the count starts at page 1.
    void enterState(const QString& docKind, const QString& label);
    // Opens an order the card names (its order number is a link).
    void openOrder(const QString& orderId, const QString& docNum);
    // An amount of the card's record ("￥" and two decimals).
    QString moneyText(QStringView field) const;
    // The quality badge of a card: its picture, its hint, and what a click on it tells.
    void showQuality(kq::TkqImage* image, const QString& quality, const QString& remark);

    // paging::CardListForm
    paging::CardListHead buildHead() override;
    void readSearch() override;
    // "DocKind=", which the count and its pages repeat.
    ParamText listLines() const override;
    QString nothingFoundText() const override;

private:
    HeadLook m_look;
};

}  // namespace aftersales
