#pragma once
// TFrmEnquiryGuide ("车型询价单录入向导"): the modal wizard in which a workshop raises a parts enquiry for one of its
// customer vehicles, adds parts to an enquiry it saved, submits one, or copies one. A header (progress, percent,
// step caption) over a stack of pages without tabs; only the wizard's buttons change pages, as GuideFlow says.
// The enquiry itself (its tables, save, submission and edit lock) is the EnquiryDocument's; each page is its
// own widget.
//
//     TFrmEnquiryGuide dlg(context, parent);
//     dlg.enter(guide::EntryMode::AddParts);  dlg.document().EInquiryDocEntry = id;
//     if (dlg.GetInquiryDocuments() && services.execDialog(&dlg) == 1) … dlg.document().EInquiryStatus
//
// Closing the window by any way (a "取消", Esc, the window manager) runs the cancel rule, is refused while a save
// runs, and releases the edit lock of a saved enquiry.

#include "enquiry/wizard/GuideFlow.h"
#include "enquiry/wizard/VehicleStep.h"
#include "forms/contracts/Enquiries.h"
#include "frame/uBase.h"

#include <memory>

class CopyPicturesPage;
class EnquiryDocument;
class GuideConditionsPage;
class GuideFailurePage;
class GuideOverviewPage;
class GuidePartsPage;
class GuideProgressPage;
class GuideSuccessPage;
class GuideVehiclePage;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QTimer;

class TFrmEnquiryGuide : public TFrmBase {
    Q_OBJECT
public:
    static inline const QString kCancelQuestion = QStringLiteral("配件信息没有保存，确定要退出本次操作吗？");

    explicit TFrmEnquiryGuide(AppContext& context, QWidget* parent = nullptr);
    ~TFrmEnquiryGuide() override;

    // Sets the start page and the mode's fields (new ids for a new enquiry or a copy). Before GetInquiryDocuments.
    void enter(guide::EntryMode mode);
    // The vehicle a new enquiry is for (the known vehicle of the mode NewForVehicle).
    void setVehicle(const guidevehicles::VehicleChoice& vehicle);
    // The car-model name shown at the bottom of page 2 (a saved enquiry's model).
    void setCarTypeName(const QString& name);

    EnquiryDocument& document() const { return *m_document; }

    // Run by forms::runModalWith: the enquiry saved or submitted, and its status.
    using Result = contracts::EnquiryWizard::Result;
    Result output() const;
    const guide::GuideFlow& flow() const { return m_flow; }

    // Copy: the source's id and its vehicle pictures.
    QString DocID;
    QString ImageGroup;
    bool HasCarImg = false;
    bool HasImg = false;
    bool Issubmit = false;

    // Loads the enquiry into the document and shows its lines on page 2; false when the load failed.
    bool GetInquiryDocuments();

    // The header.
    QProgressBar* pb_guide = nullptr;
    QLabel* lbl_guide = nullptr;
    QLabel* lblCaption = nullptr;
    QStackedWidget* cxpgcntrl_guide = nullptr;
    GuideVehiclePage* cxtbsht_1 = nullptr;
    GuidePartsPage* cxtbsht_4 = nullptr;
    GuideOverviewPage* cxtbsht_5 = nullptr;
    GuideConditionsPage* cxtbsht_6 = nullptr;
    GuideProgressPage* cxtbsht_7 = nullptr;
    GuideSuccessPage* cxtbsht_8 = nullptr;
    GuideFailurePage* cxtbsht_9 = nullptr;
    CopyPicturesPage* cxtbsht_10 = nullptr;
    QTimer* tmr2 = nullptr;

    // The handlers of the wizard's own buttons.
    void btnCarOwnNextClick(const guidevehicles::VehicleChoice& vehicle);
    void Button9Click();   // page 2 "下一步"
    void Button12Click();  // page 3 "确定"
    void btnSendClick();   // a submission from page 4 or the submit mode
    void btnLeftClick();   // page 7 "返回上一步"
    void btn_closeClick();  // every "取消": the cancel rule
    void btnOKClick();      // page 6 "完成"
    void btnContinueClick();  // page 6 "继续询价"
    void lblCarTypeNameClick();

    void setHeader(int percent, const QString& caption);
    guide::Page currentPage() const { return m_flow.page(); }

public slots:
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    void connectPages();
    void showFlowPage();
    void save(bool draft);
    void offerCopyPictures();
    void filterLiveLines(bool on);

    std::unique_ptr<EnquiryDocument> m_document;
    guide::GuideFlow m_flow;
    QString m_billType;   // the invoice kind the last "确定" decided
    bool m_closing = false;
};
