#pragma once
// TFrmRefundApplyManage ("提现申请"): the company's withdrawal applications of one state made in a date range.
// An MDI child whose ribbon tab merges the states ("申请清单") and "新增提现申请"; the grid names the applicant
// and the approver by their user names. A new application is made in the dialog "申请提现" (TFrmApplyRefund),
// after which the list loads again whatever the dialog's result.

#include "frame/uBase.h"
#include "platform/widgets/Ribbon.h"

class MemTable;
class QAction;
class QActionGroup;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace records {
class RecordTableModel;
}

class TFrmRefundApplyManage : public TFrmBase, public ui::IRibbonProvider {
    Q_OBJECT
public:
    explicit TFrmRefundApplyManage(AppContext& context, QWidget* parent = nullptr);
    ~TFrmRefundApplyManage() override;

    // ui::IRibbonProvider
    QString ribbonDocumentName() const override { return QStringLiteral("提现申请"); }
    QList<ui::RibbonTabSpec> ribbonTabs() const override;

    int DocKind = 0;
    MemTable* kbmtblBill = nullptr;
    MemTable* kbmtblUser = nullptr;
    records::RecordTableModel* model = nullptr;

    QLabel* lblCaption = nullptr;   // "当前单据状态：…"
    QDateEdit* dtpF = nullptr;
    QDateEdit* dtpE = nullptr;
    QPushButton* btnSearch = nullptr;  // "搜索/刷新"
    QTableView* grdBill = nullptr;
    QActionGroup* grpState = nullptr;
    QAction* actAwaiting = nullptr;       // "等待审批"
    QAction* actApprovedUnpaid = nullptr; // "已审批待付款"
    QAction* actPaid = nullptr;           // "已付款历史"
    QAction* actRejected = nullptr;       // "审批未通过"
    QAction* actNew = nullptr;            // "新增提现申请"

    // The shown text of a user id: the user's name, nothing for an unknown id, the value itself when empty.
    QString userName(const QString& id) const;

public slots:
    bool LoadList();
    void showState(int state);
    void btnNewClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildGrid();
    // The approval columns are shown only for the states past "等待审批".
    void showApprovalColumns();

    bool m_shown = false;
};
