#pragma once
// TFrmEnquiryStatus: the life of an enquiry, or of one enquired part, as a row of three steps ("未提交",
// "报价中", "已完成"), marked done up to the processing status the caller sets. An enquiry that cannot be quoted
// shows the cannot-quote step ("无法报价") in the third place. The caller sets InqStats and the caption
// ("询价单状态" or "询价配件状态"), runs the dialog modally and frees it.

#include "frame/uBase.h"

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace enquirystatus {

// What the three places of the diagram show for a processing status.
struct Steps {
    int reached = 0;                  // 1 not submitted, 2 quoting, 3 quoted, 4 cannot be quoted; 0 none
    std::array<bool, 3> done{};       // per place, left to right
    bool cannotQuote = false;         // the third place shows the cannot-quote step
    QString thirdCaption;             // "已完成" or "无法报价"
    bool operator==(const Steps&) const = default;
};
Steps stepsFor(const QString& inqStats);

}  // namespace enquirystatus

class TFrmEnquiryStatus : public TFrmBase {
    Q_OBJECT
public:
    explicit TFrmEnquiryStatus(AppContext& context, QWidget* parent = nullptr);

    // The processing status to show; set before the dialog is shown.
    QString InqStats;

    std::array<QLabel*, 4> img{};     // img1 … img4: the step pictures (img4: cannot be quoted, hidden at first)
    std::array<QLabel*, 3> captions{};  // Label1, Label2, Label5
    QPlainTextEdit* memo = nullptr;
    QPushButton* btnClose = nullptr;  // "关闭"

    // The diagram as the last showing drew it.
    const enquirystatus::Steps& steps() const { return m_steps; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applySteps();
    QWidget* m_stepRow = nullptr;
    enquirystatus::Steps m_steps;
};
