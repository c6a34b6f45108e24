/*
 * Shows and stores the confirmation of one line's configuration: quality and quantity boxes on
 * top, a scrolled band with one tri-state box per configured item, an optional panel of the part's
 * own fields, and the description. MyCreateData loads the items, prices and base answers, reads
 * the confirm state, then BuildCheckItems rebuilds the boxes; GreatePnl then renders the field
 * panel. btnOKClick stores every answer and, only when every box including the panel's is
 * answered, confirms the line and closes with kConfirmed. Each server call is wrapped in
 * forms::survives, and the code returns at once if the form went away.
 */
#include "enquiry/lines/uPartConfirm.h"

#include "controls/design/kqDesign.Design.h"
#include "controls/design/kqDesign.DesignCtl.h"
#include "controls/design/kqDesign.DesignDB.h"
#include "enquiry/config/PartFields.h"
#include "enquiry/lines/LineDialogRules.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace linedialogs;
using namespace Qt::StringLiterals;

namespace {

constexpr int kFormWidth = 680;
constexpr int kBaseBoxWidth = 100;
constexpr int kPanelMaxHeight = 260;

// The boxes are mostly shown without being changeable; their captions stay as readable as enabled ones.
void keepCaptionReadable(QWidget* box)
{
    QPalette palette = box->palette();
    // The Disabled colour group takes the Active colours for the three text roles, so a disabled
    // box draws its caption like an enabled one.
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    box->setPalette(palette);
}

}  // namespace

TFrmPartConfirm::TFrmPartConfirm(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    setFormStyle(FormStyle::Dialog);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(u"FrmPartConfirm"_s);
    setWindowTitle(kConfirmCaption);
    for (MemTable* t : {&kbmConfig, &kbmPrice, &kbmBase})
        SetupMemTable(*t);

    // The builders create the members the main layout adds below, and updateOkButton needs btnOK,
    // so it runs only after the buttons exist.
    QWidget* top = buildBaseBoxes();
    buildItemBand();
    buildPanelSection(context);
    QWidget* description = buildDescription();

    btnOK = partconfig::dialogButton(u"确定"_s, u"btnOK"_s, this);
    btnClose = partconfig::dialogButton(u"关闭"_s, u"btnClose"_s, this);
    auto* buttons = forms::trailingButtons({btnOK, btnClose});

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->addWidget(partconfig::sectionTitle(u"基本配置"_s, this));
    main->addWidget(top);
    main->addWidget(partconfig::sectionTitle(u"功能配置"_s, this));
    main->addWidget(m_bandScroll);
    main->addWidget(m_panelSection);
    main->addWidget(description);
    main->addLayout(buttons);
    setFixedWidth(kFormWidth);

    connect(btnOK, &QPushButton::clicked, this, &TFrmPartConfirm::btnOKClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    updateOkButton();
    FormCreate();
}

// "基本配置": the two boxes of the base configuration, shown but not changeable.
QWidget* TFrmPartConfirm::buildBaseBoxes()
{
    auto* top = new QWidget(this);
    top->setObjectName(u"pnlTop"_s);
    pzBtn = new kq::TkqDesignCheckBox(top);
    pzBtn->setObjectName(u"pzBtn"_s);
    slBtn = new kq::TkqDesignCheckBox(top);
    slBtn->setObjectName(u"slBtn"_s);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    for (kq::TkqDesignCheckBox* box : {pzBtn, slBtn}) {
        box->setMinimumWidth(kBaseBoxWidth);
        box->setFixedHeight(28);
        // Disabled at creation; BuildCheckItems enables both base boxes according to canCheck.
        box->setEnabled(false);
        keepCaptionReadable(box);
        topLayout->addWidget(box);
    }
    topLayout->addStretch(1);
    return top;
}

// "功能配置": the band of item boxes, scrolled up and down.
void TFrmPartConfirm::buildItemBand()
{
    m_bandScroll = new QScrollArea(this);
    m_bandScroll->setObjectName(u"pnlItems"_s);
    m_bandScroll->setFixedHeight(kItemBandHeight);
    m_bandScroll->setFrameShape(QFrame::StyledPanel);
    // With no horizontal scrollbar, placeItemBoxes wraps the boxes to the viewport's width
    // instead. The viewport's event filter re-places them on every resize.
    m_bandScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_band = new QWidget;
    m_band->setObjectName(u"itemBand"_s);
    m_bandScroll->setWidget(m_band);
    m_bandScroll->viewport()->installEventFilter(this);
}

// "配件自定义信息": the part's own fields, hidden until there are some.
void TFrmPartConfirm::buildPanelSection(AppContext& context)
{
    m_panelSection = new QWidget(this);
    m_panelSection->setObjectName(u"pnlCustom"_s);
    // Created without a parent; QScrollArea::setWidget below takes ownership of it.
    Fpnl = new kq::TDesginPanel(&context.remote());
    Fpnl->setObjectName(u"Fpnl"_s);
    m_panelScroll = new QScrollArea(m_panelSection);
    m_panelScroll->setFrameShape(QFrame::NoFrame);
    m_panelScroll->setWidget(Fpnl);
    auto* panelLayout = new QVBoxLayout(m_panelSection);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(partconfig::sectionTitle(u"配件自定义信息"_s, m_panelSection));
    panelLayout->addWidget(m_panelScroll);
    // Hidden until fitPanel finds at least one control in the panel.
    m_panelSection->hide();
}

// The part's description, or the note that it has none.
QWidget* TFrmPartConfirm::buildDescription()
{
    auto* description = new QFrame(this);
    description->setObjectName(u"pnlDescription"_s);
    description->setStyleSheet(u"#pnlDescription { background:#4A6884; border-radius:3px; }"_s);
    auto* descriptionTitle = new QLabel(kDescriptionTitle, description);
    descriptionTitle->setStyleSheet(u"color:white; font-weight:bold;"_s);
    mmo1 = new QPlainTextEdit(description);
    mmo1->setObjectName(u"mmo1"_s);
    mmo1->setReadOnly(true);
    mmo1->setFocusPolicy(Qt::NoFocus);
    mmo1->setFixedHeight(64);
    mmo1->setStyleSheet(u"QPlainTextEdit { background:white; color:#202020; }"_s);
    lblNoDescription = new QLabel(kNoDescription, description);
    lblNoDescription->setObjectName(u"lblNoDescription"_s);
    lblNoDescription->setStyleSheet(u"color:white;"_s);
    lblNoDescription->hide();
    auto* descriptionLayout = new QVBoxLayout(description);
    descriptionLayout->setContentsMargins(10, 6, 10, 8);
    descriptionLayout->addWidget(descriptionTitle);
    descriptionLayout->addWidget(mmo1);
    descriptionLayout->addWidget(lblNoDescription);
    return description;
}

TFrmPartConfirm::~TFrmPartConfirm() = default;

void TFrmPartConfirm::MyCreateData(int AID, const QString& AInquiryID, const QString& ADocEntry)
{
    P_DocEntry = ADocEntry;
    P_InquiryID = AInquiryID;
    m_aid = AID;
    // Loading clears m_loaded and hides OK first, so a failed or abandoned load leaves the dialog
    // unable to save.
    m_loaded = false;
    updateOkButton();
    std::optional<remote::BusinessReply> reply;
    if (!forms::survives(this, [&] {
            reply = remote::callForForm(this, context(), kConfirmBusiness, confirmLoadParams(AInquiryID, ADocEntry));
        }))
        return;
    // A failed load still runs BuildCheckItems with the tables as they were, which updates the
    // description and rebuilds the boxes while m_loaded stays false.
    if (!reply) {
        BuildCheckItems();
        return;
    }
    // The items, the prices and the quality and quantity answers stand in tables 0, 1 and 4 of every answer.
    RtcDataSetToMemTable(reply->dataset(0), kbmConfig);
    RtcDataSetToMemTable(reply->dataset(1), kbmPrice);
    RtcDataSetToMemTable(reply->dataset(4), kbmBase);

    std::optional<bool> state;
    if (!forms::survives(this, [&] { state = kq::LoadConfirmState(&context().remote(), AInquiryID, ADocEntry); }))
        return;
    const auto tellFailure = [&] {
        services().messageDlg(remote::queryErrorText(), ui::Icon::Information, ui::Ok, this);
    };
    // An unknown state is reported once; if the form survives the message, loading goes on with
    // FFirstCheck false, so every box shows unanswered while OK may still appear.
    if (!state && !forms::survives(this, tellFailure))
        return;
    FFirstCheck = state.value_or(false);
    m_loaded = true;
    BuildCheckItems();
}

void TFrmPartConfirm::BuildCheckItems()
{
    updateOkButton();
    // A description of only whitespace counts as none: the memo hides and the white note shows
    // instead.
    const bool blank = mmo1->toPlainText().trimmed().isEmpty();
    mmo1->setVisible(!blank);
    lblNoDescription->setVisible(blank);

    pzBtn->setEnabled(canCheck);
    slBtn->setEnabled(canCheck);
    // Both base boxes are reset first. A base row named neither 品质 nor 数量 is ignored, and with
    // repeated names the last row wins.
    pzBtn->setCheck(Unanswered);
    slBtn->setCheck(Unanswered);
    if (kbmBase.active())
        for (int r = 0; r < kbmBase.recordCount(); ++r) {
            const QString name = kbmBase.value(r, u"chname").toString();
            const int state = loadedState(FFirstCheck, kbmBase.value(r, u"status").toString() == u"1");
            if (name == kQualityName)
                pzBtn->setCheck(state);
            else if (name == kQuantityName)
                slBtn->setCheck(state);
        }

    // The previous build's item boxes are deleted first, so a reload does not pile boxes on top of
    // each other.
    qDeleteAll(FckBtn);
    FckBtn.clear();
    if (kbmConfig.active())
        for (int r = 0; r < kbmConfig.recordCount(); ++r) {
            auto* box = new kq::TkqDesignCheckBox(m_band);
            box->setObjectName(u"ckItem%1"_s.arg(r));
            box->setText(itemBoxCaption(kbmConfig.value(r, u"Name").toString(), kbmConfig.value(r, u"CfgValue").toString()));
            box->setToolTip(box->text());
            // The row's DatarowID rides on the box as a property; btnOKClick reads it back for
            // storeItemParams.
            box->setProperty("DatarowID", kbmConfig.value(r, u"DatarowID").toString());
            box->setFixedSize(kItemBoxWidth, kItemBoxHeight);
            box->setEnabled(canCheck);
            keepCaptionReadable(box);
            box->setCheck(loadedState(FFirstCheck, kbmConfig.value(r, u"sfqr").toBool()));
            // A child added to a band that is already visible stays hidden unless it is shown
            // explicitly.
            box->show();
            FckBtn.append(box);
        }
    placeItemBoxes();
}

void TFrmPartConfirm::placeItemBoxes()
{
    // Positions follow the viewport's current width. The band is at least the viewport's inner
    // height, e.g. 120 - 2 × 1 = 118 with a 1-pixel frame; a taller band brings up the vertical
    // scrollbar.
    const int width = m_bandScroll->viewport()->width();
    const QList<QPoint> positions = itemBoxPositions(int(FckBtn.size()), width);
    int bottom = 0;
    for (int i = 0; i < FckBtn.size(); ++i) {
        FckBtn[i]->move(positions[i]);
        bottom = qMax(bottom, positions[i].y() + kItemBoxHeight);
    }
    m_band->resize(width, qMax(bottom, kItemBandHeight - 2 * m_bandScroll->frameWidth()));
}

void TFrmPartConfirm::GreatePnl(const QString& CPartid, const QString& CEqyPartID)
{
    // The panel's ids are set before its template is loaded. Values are read only into a rendered
    // template, and fitPanel runs either way unless the form went away.
    Fpnl->PartGUID = CPartid;
    Fpnl->RecordGUID = CEqyPartID;
    MemTable layout;
    SetupMemTable(layout);
    bool rendered = false;
    if (!forms::survives(this, [&] { rendered = kq::LoadRecordTemplate(layout, *Fpnl, canCheck) == kq::TTemplateLoad::Rendered; }))
        return;
    if (rendered) {
        MemTable values;
        SetupMemTable(values);
        if (!forms::survives(this, [&] { kq::LoadRecordValues(values, *Fpnl); }))
            return;
    }
    fitPanel();
}

void TFrmPartConfirm::fitPanel()
{
    const bool any = Fpnl->controlCount() > 0;
    m_panelSection->setVisible(any);
    if (!any)
        return;
    // The panel grows to its children plus an 8-pixel margin, at least 100 wide. Its scroll area
    // is capped at 260, so children ending at 300 give a 308-high panel in a 260-high scroll area.
    const QRect used = Fpnl->childrenRect();
    Fpnl->resize(qMax(used.right() + 8, 100), used.bottom() + 8);
    m_panelScroll->setFixedHeight(qMin(Fpnl->height() + 4, kPanelMaxHeight));
}

void TFrmPartConfirm::updateOkButton()
{
    // Saving after a failed load would overwrite the stored answers with the empty boxes shown.
    btnOK->setVisible(m_aid == 1 && m_loaded);
}

// Only check boxes in the panel count; other panel controls never block confirmation.
bool TFrmPartConfirm::allAnswered() const
{
    if (pzBtn->Check() == Unanswered || slBtn->Check() == Unanswered)
        return false;
    for (const kq::TkqDesignCheckBox* box : FckBtn)
        if (box->Check() == Unanswered)
            return false;
    for (const kq::TctlList& control : Fpnl->designControls())
        if (const auto* box = qobject_cast<const kq::TkqDesignCheckBox*>(control.ctl))
            if (box->Check() == Unanswered)
                return false;
    return true;
}

void TFrmPartConfirm::btnOKClick()
{
    // Every answer is sent even when one fails, so as much as possible is stored; a failure is told once. Nothing
    // more is sent once the form went away.
    bool failed = false;
    const auto send = [&](const QString& business, const ParamText& params) {
        std::optional<remote::BusinessReply> reply;
        const bool here = forms::survives(this, [&] {
            reply = remote::updateForForm(this, context(), business, params, remote::FailureNotice::silent());
        });
        if (here && !reply)
            failed = true;
        return here;
    };
    // Order matters: the base answers are cleared first, then quality, quantity and each item are
    // stored. send returns false only when the form is gone, so a failed call sets failed but
    // sending goes on.
    if (!send(kStepsBusiness, clearBaseParams(P_DocEntry))
        || !send(kStepsBusiness, storeBaseParams(P_DocEntry, pzBtn->Check(), kQualityName))
        || !send(kStepsBusiness, storeBaseParams(P_DocEntry, slBtn->Check(), kQuantityName)))
        return;
    for (int i = 0; i < FckBtn.size(); ++i)
        if (!send(kStepsBusiness, storeItemParams(FckBtn[i]->property("DatarowID").toString(), FckBtn[i]->Check())))
            return;
    bool valuesSaved = true;
    // Panel values are saved only when the panel has controls; otherwise valuesSaved stays true.
    if (Fpnl->controlCount() > 0 && !forms::survives(this, [&] { valuesSaved = kq::SaveUserValues(*Fpnl); }))
        return;
    if (!valuesSaved)
        failed = true;
    // Failures are reported before completeness is checked, and both checks come after sending, so
    // partial answers are already stored when either message appears.
    if (failed) {
        services().messageDlg(remote::queryErrorText(), ui::Icon::Information, ui::Ok, this);
        return;
    }
    if (!allAnswered()) {
        services().messageDlg(kIncomplete, ui::Icon::Information, ui::Ok, this);
        return;
    }
    // The line is confirmed only after every answer was stored and every box answered; if this
    // call fails, the dialog stays open.
    const auto confirmedReply = remote::updateForForm(this, context(), kConfirmBusiness, confirmLineParams(P_DocEntry));
    if (!confirmedReply)
        return;
    m_confirmed = true;
    done(kConfirmed);
}

bool TFrmPartConfirm::eventFilter(QObject* watched, QEvent* event)
{
    // Every resize of the band's viewport re-wraps the item boxes; the event is still passed on to
    // the base class.
    if (watched == m_bandScroll->viewport() && event->type() == QEvent::Resize)
        placeItemBoxes();
    return TFrmBase::eventFilter(watched, event);
}
