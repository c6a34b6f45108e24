#pragma once
// TFrmPaymentOnline ("充值支付"): the company's online payment and recharge records of a date range, 15 a page,
// newest first. From a record the user opens the order it paid, pays a failed record again or deletes it; "现在去
// 充值" recharges the balance. After a reload the record touched last is selected again when it is on the page.

#include "forms/FormRegistry.h"
#include "frame/uBase.h"

#include "platform/core/RpcValue.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

namespace paging {
class PageBar;
}

class TFrmPaymentOnline : public TFrmBase, public forms::IModalForm {
    Q_OBJECT
public:
    explicit TFrmPaymentOnline(AppContext& context, QWidget* parent = nullptr);
    QDialog* dialog() override { return this; }

    QString FNowPayID;

    QDateEdit* dtpBegin = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QPushButton* btnQuery = nullptr;     // "查询/刷新"
    QPushButton* btnRecharge = nullptr;  // "现在去充值"
    QTableWidget* grid = nullptr;
    paging::PageBar* pager = nullptr;   // hidden for one page or none
    QLabel* lblPages = nullptr;  // "共n页"
    QTimer* tmr1 = nullptr;      // the reload after a delete or a re-pay (100 ms, once)

    // The records of the page shown (Dataset0) and the users (Dataset1).
    rpc::Table records;
    rpc::Table users;

    // "查询/刷新".
    void CountPayRecords();
    // Actions of the record in row `row`.
    void openOrder(int row);
    void deleteRecord(int row);
    void repayRecord(int row);
    void rechargeClick();
    // The row of a record id on the page shown; -1 when none.
    int rowOf(const QString& recordId) const;
    QString cell(int row, QStringView field) const;

protected:
    // A resized list that shows records takes the keyboard focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool loadPage(int page);
    void fillGrid();
};
