#pragma once
// TFrmCorpAccount ("我的账目"): the company's account with the platform, read-only. Four balance figures at the
// top and, on tabs, the account ledger, the recharge and payment records, the withdrawal records (and the
// hidden monthly closings), each with its own date range, "查询" button and footer of count and sums. Shown
// modally without title-bar buttons; "关闭" closes it.

#include "company/account/AccountLedger.h"
#include "forms/FormRegistry.h"
#include "frame/uBase.h"

class MemTable;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace records {
class RecordTableModel;
}

class TFrmCorpAccount : public TFrmBase, public forms::IModalForm {
    Q_OBJECT
public:
    explicit TFrmCorpAccount(AppContext& context, QWidget* parent = nullptr);
    ~TFrmCorpAccount() override;

    QDialog* dialog() override { return this; }

    // One ledger tab and its controls.
    struct LedgerPage {
        corpaccount::LedgerTab tab;
        QWidget* page = nullptr;
        QDateEdit* dtpFrom = nullptr;
        QDateEdit* dtpTo = nullptr;
        QPushButton* btnQuery = nullptr;  // "查询"
        MemTable* table = nullptr;
        records::RecordTableModel* model = nullptr;
        QTableView* grid = nullptr;
        QWidget* footer = nullptr;
        QList<QLabel*> footerCells;  // one per shown column
    };

    QLabel* lblBalance = nullptr;   // "账目余额：￥…"
    QLabel* lblDeposit = nullptr;   // "订金余额：￥…"
    QLabel* lblInTransit = nullptr; // "在途货款：￥…"
    QLabel* lblTotal = nullptr;     // "合计余额：￥…"
    QTabWidget* pcMain = nullptr;
    QList<LedgerPage> pages;        // in tab order
    QLabel* lblNote = nullptr;
    QPushButton* btnClose = nullptr;

    LedgerPage& page(int docKind);

public slots:
    bool GetBalances();
    // "查询" of the tab with this DocKind (the hidden "余额构成明细" does nothing).
    bool GetLedger(int docKind);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBalances();
    void buildPage(LedgerPage& p);
    void updateFooter(LedgerPage& p);
    void placeFooter(LedgerPage& p);

    bool m_shown = false;
};
