/*
 * Runs the enquiry wizard as a dialog: a header with caption and percent above a stack of pages,
 * with one EnquiryDocument holding the tables, ids and save. Each page reports by signal; the slot
 * asks m_flow whether the step is allowed, updates the document, then calls showFlowPage. That
 * call shows the page m_flow names and copies its header. Every way out goes through done(), so
 * the document's close work runs once.
 */
#include "enquiry/wizard/uEnquiryGuide.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "enquiry/wizard/CopyPicturesPage.h"
#include "enquiry/wizard/CopyPicturesPageRequests.h"
#include "enquiry/wizard/EnquiryDocument.h"
#include "enquiry/wizard/OverviewRules.h"
#include "enquiry/wizard/PartSelection.h"
#include "enquiry/wizard/uEnquiryGuideConditions.h"
#include "enquiry/wizard/uEnquiryGuideOverview.h"
#include "enquiry/wizard/uEnquiryGuideParts.h"
#include "enquiry/wizard/uEnquiryGuideResult.h"
#include "enquiry/wizard/uEnquiryGuideVehicle.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/contracts/CarModels.h"
#include "platform/core/FileGroups.h"
#include "platform/core/Guid.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/PageClickGuard.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using guide::Page;

namespace {

// The caption of the cancel question btn_closeClick asks when the flow's decision is Ask.
const QString kConfirmCaption = QStringLiteral("确认信息");

}  // namespace

TFrmEnquiryGuide::TFrmEnquiryGuide(AppContext& context, QWidget* parent)
    : TFrmBase(context, parent), m_document(std::make_unique<EnquiryDocument>(context))
{
    // Left by its own buttons; the title bar's close runs the same cancel rule (see reject()).
    openAsDialog(QStringLiteral("FrmEnquiryGuide"), QStringLiteral("车型询价单录入向导"), TitleBar::FixedWithClose,
                 {994, 590});
    m_document->setDialog(this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());

    cxpgcntrl_guide = new QStackedWidget(this);
    new PageClickGuard(cxpgcntrl_guide);
    cxpgcntrl_guide->setObjectName(QStringLiteral("cxpgcntrl_guide"));
    cxtbsht_1 = new GuideVehiclePage(context, cxpgcntrl_guide);
    cxtbsht_4 = new GuidePartsPage(context, cxpgcntrl_guide);
    cxtbsht_5 = new GuideOverviewPage(context, cxpgcntrl_guide);
    cxtbsht_6 = new GuideConditionsPage(context, cxpgcntrl_guide);
    cxtbsht_7 = new GuideProgressPage(cxpgcntrl_guide);
    cxtbsht_8 = new GuideSuccessPage(cxpgcntrl_guide);
    cxtbsht_9 = new GuideFailurePage(cxpgcntrl_guide);
    cxtbsht_10 = new CopyPicturesPage(context, cxpgcntrl_guide);
    cxtbsht_10->setObjectName(QStringLiteral("cxtbsht_10"));
    // In the order of guide::Page.
    for (QWidget* page : std::initializer_list<QWidget*>{cxtbsht_1, cxtbsht_4, cxtbsht_5, cxtbsht_6, cxtbsht_7,
                                                         cxtbsht_8, cxtbsht_9, cxtbsht_10})
        cxpgcntrl_guide->addWidget(page);
    // Stretch 1 gives the pages all the height the fixed 58-pixel header leaves.
    root->addWidget(cxpgcntrl_guide, 1);

    EnquiryDocument& doc = *m_document;
    // The parts and overview pages are given the same show tables, so lines changed on page 2 are
    // the lines the overview and the picture copy see. FMaxSerialNo is passed by address so new
    // line numbers keep counting from the document's value.
    cxtbsht_4->setTables({doc.kbmtblInquiryPartShow, doc.kbmtblInquiryConfigShow, doc.kbmtblInquiryPart,
                          doc.kbmtblTempUserData, doc.kbmtblTempUserDataUpdate, &doc.FMaxSerialNo});
    cxtbsht_5->setConditionsPage(cxtbsht_6);
    cxtbsht_5->setLines(doc.kbmtblInquiryPartShow, doc.kbmtblInquiryConfigShow);
    cxtbsht_10->setDisplayLines(doc.kbmtblInquiryPartShow);

    // tmr2 is started only from showEvent's deferred call; done() stops it so no search fires
    // after closing.
    tmr2 = new QTimer(this);
    tmr2->setSingleShot(true);
    tmr2->setInterval(100);
    connect(tmr2, &QTimer::timeout, cxtbsht_1, &GuideVehiclePage::searchOnOpening);
    connectPages();
    // Starts as a new enquiry with fresh ids; connectPages runs first so the first page's signals
    // already reach this dialog.
    enter(guide::EntryMode::New);
    FormCreate();
}

TFrmEnquiryGuide::~TFrmEnquiryGuide()
{
    // A wizard freed without having been closed still gives up the lock it may hold.
    if (!m_closing)
        m_document->FormClose();
}

QWidget* TFrmEnquiryGuide::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlGuide"));
    header->setFixedHeight(58);
    header->setStyleSheet(QStringLiteral("#pnlGuide { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                         "stop:0 #2F6DB5, stop:1 #255A97); }"
                                         "#pnlGuide QLabel { color: white; }"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    lblCaption = new QLabel(QStringLiteral("当前操作XXXXXX名称"), header);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont captionFont = lblCaption->font();
    captionFont.setPointSize(15);
    captionFont.setBold(true);
    lblCaption->setFont(captionFont);
    row->addWidget(lblCaption, 1);
    pb_guide = new QProgressBar(header);
    pb_guide->setObjectName(QStringLiteral("pb_guide"));
    // The bar and lbl_guide both show the percent setHeader is given, out of 100.
    pb_guide->setRange(0, 100);
    pb_guide->setTextVisible(false);
    pb_guide->setFixedSize(300, 14);
    row->addWidget(pb_guide);
    lbl_guide = new QLabel(QStringLiteral("0%"), header);
    lbl_guide->setObjectName(QStringLiteral("lbl_guide"));
    lbl_guide->setFixedWidth(44);
    row->addWidget(lbl_guide);
    return header;
}

void TFrmEnquiryGuide::connectPages()
{
    connect(cxtbsht_1, &GuideVehiclePage::headerChanged, this, &TFrmEnquiryGuide::setHeader);
    connect(cxtbsht_1, &GuideVehiclePage::vehicleTaken, this, &TFrmEnquiryGuide::btnCarOwnNextClick);
    connect(cxtbsht_1, &GuideVehiclePage::cancelRequested, this, &TFrmEnquiryGuide::btn_closeClick);

    // Any change of lines marks the document unsaved; btn_closeClick passes this flag to the close
    // decision.
    connect(cxtbsht_4, &GuidePartsPage::linesChanged, this, [this] { m_document->FbPNoteSave = true; });
    connect(cxtbsht_4, &GuidePartsPage::nextRequested, this, &TFrmEnquiryGuide::Button9Click);
    connect(cxtbsht_4, &GuidePartsPage::cancelRequested, this, &TFrmEnquiryGuide::btn_closeClick);
    connect(cxtbsht_4, &GuidePartsPage::carTypeClicked, this, &TFrmEnquiryGuide::lblCarTypeNameClick);

    // When the flow refuses the step back, the page stays as it is.
    connect(cxtbsht_5, &GuideOverviewPage::backRequested, this, [this] {
        if (m_flow.backToParts())
            showFlowPage();
    });
    connect(cxtbsht_5, &GuideOverviewPage::okRequested, this, &TFrmEnquiryGuide::Button12Click);
    connect(cxtbsht_5, &GuideOverviewPage::cancelRequested, this, &TFrmEnquiryGuide::btn_closeClick);

    connect(cxtbsht_6, &GuideConditionsPage::backRequested, this, [this] {
        if (m_flow.backToOverview())
            showFlowPage();
    });
    connect(cxtbsht_6, &GuideConditionsPage::submitRequested, this, &TFrmEnquiryGuide::btnSendClick);
    connect(cxtbsht_6, &GuideConditionsPage::cancelRequested, this, &TFrmEnquiryGuide::btn_closeClick);
    // Whether the overview offers a text message follows the mobile number of the contact chosen
    // on the conditions page.
    connect(cxtbsht_6, &GuideConditionsPage::contactChosen, this,
            [this](const QString& mobile) { cxtbsht_5->setSmsOffered(guideoverview::offersMessage(mobile)); });
    connect(cxtbsht_6, &GuideConditionsPage::sendMsgClicked, cxtbsht_5, &GuideOverviewPage::copySendMsg);

    connect(cxtbsht_8, &GuideSuccessPage::finishRequested, this, &TFrmEnquiryGuide::btnOKClick);
    connect(cxtbsht_8, &GuideSuccessPage::continueRequested, this, &TFrmEnquiryGuide::btnContinueClick);
    connect(cxtbsht_9, &GuideFailurePage::backRequested, this, &TFrmEnquiryGuide::btnLeftClick);
    connect(cxtbsht_9, &GuideFailurePage::cancelRequested, this, &TFrmEnquiryGuide::btn_closeClick);

    connect(cxtbsht_10, &CopyPicturesPage::finished, this, [this] {
        if (m_flow.finishCopyPictures())
            showFlowPage();
    });
    // A cancelled picture copy clears the copy flag before closing as Cancel.
    connect(cxtbsht_10, &CopyPicturesPage::cancelled, this, [this] {
        m_document->IsCopyDoc = false;
        done(ui::modal::Cancel);
    });
}

// Sets the flow's mode first, because showFlowPage at the end reads the page from it. New modes
// make a new chat id and document id and append. Copy keeps the old document id, makes a new
// target id and chat id, and takes pictures from the car model group.
void TFrmEnquiryGuide::enter(guide::EntryMode mode)
{
    using guide::EntryMode;
    EnquiryDocument& doc = *m_document;
    m_flow.enter(mode);
    Issubmit = mode == EntryMode::SubmitSaved;
    doc.IsCopyDoc = mode == EntryMode::Copy;
    switch (mode) {
    case EntryMode::New:
    case EntryMode::NewForVehicle:
        doc.TableAction = taAppend;
        doc.EChatGUID = guid::newGuidString();
        doc.EInquiryDocEntry = guid::newGuidString();
        break;
    case EntryMode::AddParts:
    case EntryMode::SubmitSaved:
        doc.TableAction = taEdit;
        break;
    case EntryMode::Copy:
        doc.TableAction = taEdit;
        doc.EInquiryDocEntryNew = guid::newGuidString();
        doc.EChatGUID = guid::newGuidString();
        ImageGroup = filegroups::fgCarModel;
        break;
    }
    showFlowPage();
}

void TFrmEnquiryGuide::setVehicle(const guidevehicles::VehicleChoice& vehicle)
{
    cxtbsht_4->lblCarTypeName->setText(vehicle.CarTypeName);
    // A CarTpOrg that is not a number becomes 0.
    m_document->CarTpOrg = vehicle.CarTpOrg.toInt();
    m_document->KQOwnID = vehicle.KQOwnID;
    m_document->CarID = vehicle.CarID;
    m_document->VIN = vehicle.VIN;
}

void TFrmEnquiryGuide::setCarTypeName(const QString& name) { cxtbsht_4->lblCarTypeName->setText(name); }

bool TFrmEnquiryGuide::GetInquiryDocuments()
{
    if (!m_document->GetInquiryDocuments())
        return false;
    // Lines just loaded are drawn at once only when the parts page is on screen.
    if (m_flow.page() == Page::Parts)
        cxtbsht_4->showLoadedLines();
    return true;
}

void TFrmEnquiryGuide::setHeader(int percent, const QString& caption)
{
    pb_guide->setValue(percent);
    lbl_guide->setText(QString::number(percent) + QLatin1Char('%'));
    lblCaption->setText(caption);
}

void TFrmEnquiryGuide::showFlowPage()
{
    // The stack index equals the Page value because the constructor added the pages in that order.
    cxpgcntrl_guide->setCurrentIndex(int(m_flow.page()));
    const guide::Header h = m_flow.header();
    // On the Progress page with no caption from the flow, the header of the step before stays.
    if (!(m_flow.page() == Page::Progress && h.caption.isEmpty()))
        setHeader(h.percent, h.caption);
}

void TFrmEnquiryGuide::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // An Activation equal to a default one asks for nothing, so no deferred call is queued.
    const guide::Activation a = m_flow.firstActivation();
    if (a == guide::Activation{})
        return;
    // Not run when the guide went away first: the timer is bound to it.
    QTimer::singleShot(0, this, [this, a] {
        if (a.searchVehicles) {
            cxtbsht_1->edtCarSearch->setFocus();
            // The search itself runs 100 ms later, from tmr2.
            tmr2->start();
        }
        if (a.startKeepAlive)
            m_document->startKeepAlive();
        if (a.typeParts)
            cxtbsht_4->edtSearchPart->setFocus();
        if (a.submitNow)
            btnSendClick();
    });
}

// ---- the steps ---------------------------------------------------------------------------------------------------

void TFrmEnquiryGuide::btnCarOwnNextClick(const guidevehicles::VehicleChoice& vehicle)
{
    // When the flow refuses the vehicle, the document keeps its old vehicle.
    if (!m_flow.takeVehicle())
        return;
    setVehicle(vehicle);
    showFlowPage();
    cxtbsht_4->edtSearchPart->setFocus();
}

void TFrmEnquiryGuide::filterLiveLines(bool on)
{
    MemTable& lines = *m_document->kbmtblInquiryPartShow;
    // Turning the filter off leaves its text set, ready for the next time it is turned on.
    if (on)
        lines.setFilterText(QStringLiteral("Status = ") +
                            MemTable::quoteFilterValue(kq::codes::recLive));
    lines.setFiltered(on);
}

// The checks run in order and stop at the first one that fails: at least one live line, pictures
// in copy mode, a vehicle id, then the preview and staff loads. Only then does the flow move to
// the overview. A false from forms::survives ends the method before any member is touched again.
void TFrmEnquiryGuide::Button9Click()
{
    EnquiryDocument& doc = *m_document;
    filterLiveLines(true);
    if (guideparts::liveLineCount(*doc.kbmtblInquiryPartShow) == 0) {
        services().messageDlg(guideparts::text::noLiveLine, ui::Icon::Information, ui::Ok, this);
        return;
    }
    if (m_flow.isCopy()) {
        // Copy mode reads HasImg here; offerCopyPictures uses it after a successful save.
        cxtbsht_10->setDocuments(DocID, doc.EInquiryDocEntryNew);
        cxtbsht_10->setVehiclePictures(ImageGroup, HasCarImg);
        if (!forms::survives(this, [&] { HasImg = cxtbsht_10->hasPictures(); }))
            return;
    }
    if (doc.KQOwnID.trimmed().isEmpty()) {
        services().messageDlg(guideoverview::text::noVehicleId, ui::Icon::Information, ui::Ok, this);
        return;
    }
    if (!forms::survives(
            this, [&] { cxtbsht_5->LoadPreview(doc.KQOwnID, QString::number(doc.CarTpOrg), doc.CarID, doc.VIN); }))
        return;
    if (!forms::survives(this, [this] { cxtbsht_5->GetStaff(); }) || !m_flow.toOverview())
        return;
    showFlowPage();
}

void TFrmEnquiryGuide::Button12Click()
{
    const std::optional<QString> kind = cxtbsht_5->invoiceStep();
    // With no invoice kind, nothing is saved and m_billType keeps its old value.
    if (!kind)
        return;
    m_billType = *kind;
    // The overview may save a draft; btnSendClick always submits.
    save(cxtbsht_5->draftChosen());
}

void TFrmEnquiryGuide::btnSendClick() { save(false); }

void TFrmEnquiryGuide::save(bool draft)
{
    // The flow must accept the save first; the bar is reset to 0 before the progress page shows.
    if (!m_flow.startSave(draft))
        return;
    cxtbsht_7->ProgressBar1->setValue(0);
    showFlowPage();
    EnquiryDocument::SaveRequest r;
    r.submit = !draft;
    r.Remark = cxtbsht_6->mmoRemark->toPlainText();
    r.Linkman = cxtbsht_6->btndtLinkman->text();
    r.AreaCode = cxtbsht_6->edtAreaCode->text();
    r.LinkTel = cxtbsht_6->edtTelephone->text();
    r.ExtsNum = cxtbsht_6->edtExtsNum->text();
    r.LinkPhone = cxtbsht_6->edtMobile->text();
    r.IsSendMsg = cxtbsht_5->IsSendMsg();
    r.BlHisID = cxtbsht_5->FBlHisID;
    // With no kind chosen, as after btnContinueClick cleared it and the send came from the
    // conditions page, the bill type is invNone.
    r.BillType = m_billType.isEmpty() ? kq::codes::invNone : m_billType;
    const auto showProgress =
        forms::guarded(this, [this](int percent) { cxtbsht_7->ProgressBar1->setValue(percent); });
    EnquiryDocument::SaveOutcome outcome;
    if (!forms::survives(this, [&] { outcome = m_document->save(r, showProgress); }))
        return;
    // The flow picks success or failure from the outcome. Success texts depend on whether a draft
    // was saved.
    m_flow.finishSave(outcome.ok);
    if (outcome.ok)
        cxtbsht_8->showOutcome(draft, enquirywizard::texts::draftSaved(), enquirywizard::texts::submitted(),
                               enquirywizard::texts::submittedHint());
    showFlowPage();
    if (outcome.ok) {
        // Enter then finishes: the focus would otherwise fall on the first button of the page, "继续询价".
        cxtbsht_8->btnOK->setFocus();
        offerCopyPictures();
    }
}

void TFrmEnquiryGuide::offerCopyPictures()
{
    // The copy offer depends on the flow and on HasImg from the parts step.
    if (!m_flow.offersCopyPictures(HasImg))
        return;
    ui::Message ask{copypictures::texts::offer, copypictures::texts::offerCaption, ui::Icon::Question,
                    ui::Yes | ui::No};
    const auto answer = forms::unlessClosed(this, [&] { return std::optional(services().showMessage(this, ask)); });
    // An answer that is not Yes, including none at all, leaves the success page in place.
    if (answer != ui::Yes || !m_flow.showCopyPictures())
        return;
    showFlowPage();
    cxtbsht_10->start();
}

void TFrmEnquiryGuide::btnLeftClick()
{
    if (!m_flow.backFromFailure())
        return;
    // Returning from failure restores the live-line filter and refreshes the overview's lines
    // before it is shown.
    filterLiveLines(true);
    cxtbsht_5->refreshLines();
    showFlowPage();
}

void TFrmEnquiryGuide::btn_closeClick()
{
    switch (m_flow.closeDecision(m_document->FbPNoteSave)) {
    case guide::CloseDecision::Refuse:
        return;
    case guide::CloseDecision::CloseAsDone:
        done(ui::modal::Ok);
        return;
    case guide::CloseDecision::Close:
        done(ui::modal::Cancel);
        return;
    case guide::CloseDecision::Ask: {
        // The question's default button is No, so Enter keeps the wizard open.
        ui::Message ask{kCancelQuestion, kConfirmCaption, ui::Icon::Question, ui::Yes | ui::No, ui::No};
        const auto answer =
            forms::unlessClosed(this, [&] { return std::optional(services().showMessage(this, ask)); });
        if (answer == ui::Yes)
            done(ui::modal::Cancel);
        return;
    }
    }
}

// The title bar's close and Escape run the same rule as the Cancel buttons.
void TFrmEnquiryGuide::reject() { btn_closeClick(); }

void TFrmEnquiryGuide::done(int result)
{
    // A second done() skips the timer stop and FormClose but still passes the result on.
    if (!m_closing) {
        m_closing = true;
        tmr2->stop();
        m_document->FormClose();
    }
    TFrmBase::done(result);
}

void TFrmEnquiryGuide::btnOKClick() { done(ui::modal::Ok); }

TFrmEnquiryGuide::Result TFrmEnquiryGuide::output() const
{
    return {m_document->targetDocEntry(), m_document->EInquiryStatus};
}

// Resets in order: restartAsNew, then enter(New) for fresh ids and the first page, then vehicle
// fields, flags, filter and every page. The documents are reloaded, and the vehicle search starts
// only when that load succeeded and the dialog still exists.
void TFrmEnquiryGuide::btnContinueClick()
{
    EnquiryDocument& doc = *m_document;
    doc.IsCopyDoc = false;
    doc.restartAsNew();
    enter(guide::EntryMode::New);
    HasImg = false;
    m_billType.clear();
    doc.KQOwnID.clear();
    doc.CarID.clear();
    doc.VIN.clear();
    doc.CarTpOrg = 0;
    filterLiveLines(false);
    cxtbsht_1->reset();
    cxtbsht_4->reset();
    cxtbsht_5->reset();
    cxtbsht_6->reset();
    bool loaded = false;
    if (!forms::survives(this, [&] { loaded = GetInquiryDocuments(); }) || !loaded)
        return;
    cxtbsht_1->searchOnOpening();
}

void TFrmEnquiryGuide::lblCarTypeNameClick()
{
    // With no car type id there is nothing to open.
    if (m_document->CarID.trimmed().isEmpty())
        return;
    // The label stays disabled while the car type view is being opened.
    const auto busy = forms::disabledWhile(cxtbsht_4->lblCarTypeName);
    contracts::CarTypeView::Input in{m_document->CarID, m_document->CarTpOrg, m_document->VIN};
    context().forms().contracts.open<contracts::CarTypeView>(context(), this, in);
}
