#pragma once
// TFrmEnquirySLShow: the read-only view of the enquiry behind an enquiry the platform made from an accepted
// solution: the made enquiry's lines ("(新单)") beside the lines they came from. Closed with "关闭" (2).

#include "enquiry/solutions/uEnquirySolutionBase.h"

class QPushButton;

class TFrmEnquirySLShow : public TFrmEnquirySolutionBase {
    Q_OBJECT
public:
    explicit TFrmEnquirySLShow(AppContext& context, QWidget* parent = nullptr);
    ~TFrmEnquirySLShow() override;

    // The made enquiry's link to its source (its LastLkID); set by the caller with EOrderID.
    QString ELastLkID;

    // Loads EOrderID's source; the tables are always replaced.
    void GetInquirySL();

    QPushButton* closeButton() const { return btnClose; }

private:
    QPushButton* btnClose = nullptr;
};
