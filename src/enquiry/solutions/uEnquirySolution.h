#pragma once
// TFrmEnquirySolution: the platform's pending solution of an enquiry beside the enquiry as it was entered, with the
// buyer's decision: "接受方案" (a new enquiry is made from the solution), "取消询价" (the enquiry is voided) or
// "暂不处理". Closes with 1 after an accept or a cancel (the caller reloads), else with 2.

#include "enquiry/solutions/uEnquirySolutionBase.h"

class QPushButton;

class TFrmEnquirySolution : public TFrmEnquirySolutionBase {
    Q_OBJECT
public:
    explicit TFrmEnquirySolution(AppContext& context, QWidget* parent = nullptr);
    ~TFrmEnquirySolution() override;

    // Loads the solution of EOrderID.
    void GetInquirySL();

    // The number of solution lines.
    int FNowSelCount = 0;
    QLabel* lblCount = nullptr;  // hidden: "选中 n 个配件"

    QPushButton* acceptButton() const { return btnAccept; }
    QPushButton* cancelButton() const { return btnCancelEnquiry; }
    QPushButton* laterButton() const { return btnLater; }

private:
    void btnAcceptClick();
    void btnCancelClick();
    void btnChatClick();

    QPushButton* btnAccept = nullptr;
    QPushButton* btnCancelEnquiry = nullptr;
    QPushButton* btnLater = nullptr;
};
