#pragma once
// TFrmReturnGoodsSet ("退货申请设置"): the quantity and the reason of a return of a received part, and the pictures
// of the part, uploaded under the id the application will carry. The delivery notes open it through the return
// contract; applyForReturn shows it and sends the application.

#include "forms/contracts/AfterSales.h"
#include "frame/uBase.h"
#include "platform/core/ParamText.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFrmReturnGoodsSet : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmReturnGoodsSet(AppContext& context, QWidget* parent = nullptr);

    int pMaxNum = 0;     // the most that may be returned
    QString pApplyID;    // the id the application will carry; its pictures are stored under it

    QLineEdit* edtNum = nullptr;       // "退货数量：", digits only
    QLabel* lblMaxNum = nullptr;       // "（可申请退货数量【n】）"
    QPlainTextEdit* mmoRemark = nullptr;
    QPushButton* btnImg = nullptr;     // "上传退货图片"
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Sets the returnable quantity: the maximum, the quantity field and its label.
    void setMaxNum(int maxNum);

    // Run by forms::runModal: the returnable quantity, the application's id and, after a refusal, what was
    // entered before; the quantity and the reason once confirmed.
    struct Input {
        int maxNum = 0;
        QString applyId;
        std::optional<contracts::ReturnDialog::Result> entered;
    };
    using Result = contracts::ReturnDialog::Result;
    bool setInput(const Input& in);
    Result output() const;

public slots:
    void btnOKClick();
    void btnImgClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

namespace returns {

// The return contract: shows the dialog for the part and sends the application under the dialog's id
// ("GetReturnGoodsApplyForCust" 1) until the server accepts it (its answer "0") or the user cancels. A refusal
// shows the server's text and leaves the dialog up with what was entered.
std::optional<contracts::ReturnDialog::Result> applyForReturn(AppContext& context, QWidget* parent,
                                                              const contracts::ReturnDialog::Input& input);
// The parameter lines of the application, in the order the server reads them.
ParamText applicationParams(const QString& partId, const QString& applyId, const QString& reason,
                            const QString& quantity);

}  // namespace returns
