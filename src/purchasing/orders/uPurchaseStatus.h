#pragma once
// TFrmPurchaseStatus: the processing states of a purchase order or of one purchased part ("开始", "确认中",
// "已确认", "完成备货", "已发货", "已收货" and, branching off after "已确认", "已取消采购"), marked as reached up to
// the state the opener sets, with a text explaining each state. The opener sets NowStats and ShowName ("采购单"
// for an order, "采购配件" or "发货配件" for a part), may set its own caption with setWindowTitle, runs the dialog
// modally and frees it.

#include "frame/uBase.h"

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace purchasestatus {

inline constexpr int kSteps = 7;

// The steps reached for a processing status, step 1 first: the status's own step and those before it; for a
// cancellation "开始", "确认中", "已确认" and "已取消采购". Nothing for a status of no step.
std::array<bool, kSteps> reachedSteps(const QString& nowStats);

// The explanation of the states; "当前单据" stands for an order ("采购单"), "当前配件项目" for anything else.
QString explanation(const QString& showName);

}  // namespace purchasestatus

class TFrmPurchaseStatus : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmPurchaseStatus(AppContext& context, QWidget* parent = nullptr);

    // Set before the dialog is shown.
    QString NowStats;
    QString ShowName;

    std::array<QLabel*, purchasestatus::kSteps> img{};       // step pictures; their hints are the status ids
    std::array<QLabel*, purchasestatus::kSteps> captions{};  // step labels
    QLabel* lblHeading = nullptr;
    QPlainTextEdit* memo = nullptr;
    QPushButton* btnClose = nullptr;  // "关闭"

    // The steps as the last showing marked them.
    const std::array<bool, purchasestatus::kSteps>& reached() const { return m_reached; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyState();

    std::array<bool, purchasestatus::kSteps> m_reached{};
    bool m_captionFromShowName = false;
};
