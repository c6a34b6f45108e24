#pragma once
// TFrmApplyRefund ("申请提现"): a new withdrawal application in two pages whose tabs are hidden. The application
// page takes the amount (checked against the available balance), the receiving bank account and a remark; the
// account page lists the company's bank accounts, where one is chosen, added or changed. "提交" stores the
// application (UpdateData of BCPL14, kept pending until the server confirmed it) and then submits it; the server
// checks the amount against the balance again and moves the money once.

#include "frame/uBase.h"
#include "platform/core/Money.h"

class MemTable;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace records {
class RecordDialogCore;
class RecordTableModel;
}  // namespace records

class TFrmApplyRefund : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmApplyRefund(AppContext& context, QWidget* parent = nullptr);
    ~TFrmApplyRefund() override;

    // Reads the balance and the empty application table and adds the application row; false (a failed-query
    // message was shown) when the table could not be read: the dialog is not shown then.
    bool prepare();
    void showApplicationPage();
    // The application's id (the row's DocEntry).
    QString docEntry() const;

    Money pBalance;
    MemTable* kbmtblRefund = nullptr;
    MemTable* kbmtblBank = nullptr;
    records::RecordTableModel* bankModel = nullptr;

    QStackedWidget* pcMain = nullptr;
    // The application page ("申请退款").
    QWidget* tsApply = nullptr;
    QLabel* lblBalance = nullptr;
    QLineEdit* edtApplyMoney = nullptr;
    QRadioButton* rbBank = nullptr;   // "银行转账"
    QRadioButton* rbCash = nullptr;   // "现金结算", hidden
    QWidget* pnlBank = nullptr;       // the bank fields, shown while "银行转账" is chosen
    QLineEdit* edtAcctBank = nullptr;
    QToolButton* btnBank = nullptr;   // opens the account page
    QLineEdit* edtAcctSub = nullptr;
    QLineEdit* edtAcctNum = nullptr;
    QLineEdit* edtAcctName = nullptr;
    QPlainTextEdit* mmoRemark = nullptr;
    QPushButton* btnSubmit = nullptr;  // "提交"
    QPushButton* btnCancel = nullptr;  // "取消"
    // The account page ("银行账户信息").
    QWidget* tsBank = nullptr;
    QTableView* grdBank = nullptr;
    QLabel* lblNoBank = nullptr;       // "没有企业收款银行信息"
    QPushButton* btnConfirm = nullptr; // "确认"
    QPushButton* btnBankCancel = nullptr;
    QPushButton* btnBankAdd = nullptr;  // "新增"
    QPushButton* btnBankEdit = nullptr; // "修改"

public slots:
    void btnSubmitClick();
    void btnBankClick();
    void btnConfirmClick();
    void btnBankAddClick();
    void btnBankEditClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildApplicationPage();
    QWidget* buildBankPage();
    // DataAction 0: the balance, 0 when the call failed.
    Money readBalance();
    // pBalance read again; false when the form went away meanwhile.
    bool refreshBalance();
    bool loadAccounts(const QString& focusId = {});
    void showAccountFields();
    void focusAmount();
    bool submit();

    records::RecordDialogCore* m_record = nullptr;
};
