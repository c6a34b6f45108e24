/*
 * Looks up a typed VIN: it decodes the VIN to a car model, then asks for the vehicle record that
 * carries that VIN. From there the user can open the model's details, create a vehicle or start an
 * enquiry. btnSearchClick clears the earlier result, runs the decode and, on a chosen model, shows
 * the result page and calls LookupVINOwner, which picks the owner page or the create page. The
 * dialog ends through done, and CloseState tells the caller which command was chosen.
 */
#include "enquiry/uVINFastSearch.h"

#include "enquiry/VinLookup.h"
#include "enquiry/kqPublic.Common.CarTypeExpand.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/vin/VehicleCalls.h"
#include "forms/vin/VinEdit.h"
#include "forms/vin/VinRules.h"
#include "platform/widgets/UiServices.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Result values can be selected with the mouse so they can be copied, but they cannot be edited.
QLabel* valueLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(180);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setStyleSheet(QStringLiteral("color:#1F3A5F;"));
    return l;
}

QWidget* helpPage()
{
    // Made without a parent; the stacked widget it is added to takes ownership.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsHelp"));
    auto* l = new QVBoxLayout(page);
    auto bold = [](const QString& text) {
        auto* label = new QLabel(text);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        return label;
    };
    l->addWidget(bold(QStringLiteral("车架号码：")));
    auto* what = new QLabel(QStringLiteral("也有叫车辆识别代码, 是制造厂为了识别而给一辆车指定的一组字码。VIN码是由17位字母、"
                                           "数字组成的编码，又称17位识别代码、车架号或17位号。"));
    what->setWordWrap(true);
    l->addWidget(what);
    l->addSpacing(8);
    l->addWidget(bold(QStringLiteral("车架号码获取方式：")));
    for (const char16_t* line : {u"1.汽车行驶证。", u"2.车前窗玻璃靠驾驶席位置的下面",
                                 u"3.打开发动机盖，在电瓶与制动总泵之间面向前方的挡板上。",
                                 u"4.打开发动机盖，在前挡风玻璃中间下方平面挡板上。", u"5.在前排右侧副驾驶椅右下方。",
                                 u"6.在右前轮胎内侧车架上。", u"7.在车身右侧右后轮后端车架上。", u"等等各种方式。"})
        l->addWidget(new QLabel(QString::fromUtf16(line)));
    l->addStretch(1);
    return page;
}

}  // namespace

TFrmVINFastSearch::TFrmVINFastSearch(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmVINFastSearch"), QStringLiteral("车架号码查询"));
    SetupMemTable(kbmtblCarOwer);

    // Made in the order of the tab key.
    QLabel* caption = makeSearchFields();
    pgcMain = new QStackedWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsHelp = helpPage();
    pgcMain->addWidget(tsHelp);
    tsResult = buildResultPage();
    pgcMain->addWidget(tsResult);
    pgcMain->setCurrentWidget(tsHelp);
    pgcOwner->setCurrentWidget(tsCreate);
    btnClose = forms::button(this, QStringLiteral("关闭"), "btnClose");
    for (QPushButton* b : {btnSearch, btnDetail, btnCreate, btnEnquire, btnClose})
        b->setAutoDefault(false);
    layOut(caption);
    connectButtons();
    FormCreate();
    // After FormCreate, which fits a parentless dialog to its contents.
    resize(640, 470);
    // Enter moves on through the whole dialog, as in every business form.
    for (QWidget* w : {static_cast<QWidget*>(edtVIN)})
        bindEnterAsTab(w);
}

// The VIN, its length and the search, with the notice below them; answers the caption before the VIN.
QLabel* TFrmVINFastSearch::makeSearchFields()
{
    auto* caption = new QLabel(QStringLiteral("车架号码"), this);
    edtVIN = forms::lineEdit(this, "edtVIN");
    // Starts with the length text of an empty VIN. vinedit::setUp below is handed the edit, this
    // label and the search button together.
    lblLength = new QLabel(vin::lengthText({}), this);
    lblLength->setObjectName(QStringLiteral("lblLength"));
    btnSearch = forms::button(this, QStringLiteral("搜索"), "btnSearch");
    lblNotice = new QLabel(vin::noticeTextFullWidth(), this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setStyleSheet(QStringLiteral("color:#C0392B;"));
    lblNotice->setWordWrap(true);
    // Hidden at first; searchFromForm is handed this label.
    lblNotice->hide();
    vinedit::setUp(edtVIN, lblLength, btnSearch);
    return caption;
}

// The decoded model beside "车型详细信息", and below it the vehicle of the VIN or the command that creates one.
QWidget* TFrmVINFastSearch::buildResultPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsResult"));
    auto* form = new QFormLayout;
    using Row = vinlookup::ResultLabels::Row;
    // Seven rows, from VIN to output volume. resultLabels().show fills them after a chosen decode,
    // and each new search empties them.
    resultLabels().build(form, page, valueLabel,
                         {Row::VIN, Row::CarType, Row::ModlYear, Row::Name, Row::GboxTyp, Row::Brand, Row::OutpVolu});
    btnDetail = forms::button(page, QStringLiteral("车型详细信息"), "btnDetail");
    buildOwnerPages(page);

    auto* formRow = new QHBoxLayout;
    formRow->addLayout(form, 1);
    formRow->addWidget(btnDetail, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout(page);
    column->addLayout(formRow);
    column->addWidget(pgcOwner);
    column->addStretch(1);
    return page;
}

void TFrmVINFastSearch::buildOwnerPages(QWidget* resultPage)
{
    // Two pages share one slot below the model. tsCreate offers to create a vehicle when none
    // carries the VIN; tsOwner names the vehicle and offers an enquiry.
    pgcOwner = new QStackedWidget(resultPage);
    pgcOwner->setObjectName(QStringLiteral("pgcOwner"));
    tsCreate = new QWidget;
    btnCreate = forms::button(tsCreate, QStringLiteral("创建新车辆信息"), "btnCreate");
    auto* create = new QHBoxLayout(tsCreate);
    create->addWidget(btnCreate);
    create->addStretch(1);
    pgcOwner->addWidget(tsCreate);

    tsOwner = new QWidget;
    grpOwner = new QGroupBox(QStringLiteral("此车架号码所属车主信息"), tsOwner);
    grpOwner->setObjectName(QStringLiteral("grpOwner"));
    lblOwnerName = valueLabel(QStringLiteral("lblOwnerName"), grpOwner);
    lblPlateNum = valueLabel(QStringLiteral("lblPlateNum"), grpOwner);
    btnEnquire = forms::button(grpOwner, QStringLiteral("立即询价"), "btnEnquire");
    auto* ownerForm = new QFormLayout;
    ownerForm->addRow(QStringLiteral("车辆称呼："), lblOwnerName);
    ownerForm->addRow(QStringLiteral("车牌号码："), lblPlateNum);
    auto* group = new QHBoxLayout(grpOwner);
    group->addLayout(ownerForm, 1);
    group->addWidget(btnEnquire, 0, Qt::AlignBottom);
    auto* owner = new QVBoxLayout(tsOwner);
    owner->setContentsMargins(0, 0, 0, 0);
    owner->addWidget(grpOwner);
    pgcOwner->addWidget(tsOwner);
}

// The search band on top, the pages, "关闭" at the bottom right.
void TFrmVINFastSearch::layOut(QLabel* caption)
{
    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(edtVIN, 1);
    top->addWidget(lblLength);
    top->addWidget(btnSearch);
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("pnlTop"));
    band->setStyleSheet(QStringLiteral("#pnlTop { background:#F4F7FB; border-bottom:1px solid #DDE3EA; }"));
    auto* bandLayout = new QVBoxLayout(band);
    bandLayout->addLayout(top);
    bandLayout->addWidget(lblNotice);
    auto* bottom = forms::trailingButtons({btnClose});
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 8);
    main->addWidget(band);
    main->addWidget(pgcMain, 1);
    auto* bottomBox = new QHBoxLayout;
    bottomBox->setContentsMargins(8, 0, 8, 0);
    bottomBox->addLayout(bottom);
    main->addLayout(bottomBox);
}

void TFrmVINFastSearch::connectButtons()
{
    connect(btnSearch, &QPushButton::clicked, this, &TFrmVINFastSearch::btnSearchClick);
    connect(btnDetail, &QPushButton::clicked, this, &TFrmVINFastSearch::btnDetailClick);
    // Both commands accept the dialog, so CloseState alone tells the caller which one was chosen.
    connect(btnCreate, &QPushButton::clicked, this, [this] {
        CloseState = csCreateVehicle;
        done(QDialog::Accepted);
    });
    connect(btnEnquire, &QPushButton::clicked, this, [this] {
        CloseState = csEnquire;
        done(QDialog::Accepted);
    });
    // Close goes through the overridden reject, as Escape does, so both leave CloseState at
    // csNone.
    connect(btnClose, &QPushButton::clicked, this, &TFrmVINFastSearch::reject);
}

TFrmVINFastSearch::~TFrmVINFastSearch() = default;

void TFrmVINFastSearch::reject()
{
    // Cleared so a plain close never reports a command; kClosed is the result code of that close.
    CloseState = csNone;
    done(kClosed);
}

void TFrmVINFastSearch::btnSearchClick()
{
    // Disabled for the whole search. The last line enables it again only if the VIN as it now
    // stands is searchable.
    btnSearch->setEnabled(false);
    // A search starts afresh: the vehicle found before no longer stands for this VIN.
    KQOwnID.clear();
    resultLabels().clear();
    const auto o = vinlookup::searchFromForm(context(), this, lblNotice, {edtVIN->text(), false});
    // With no outcome the method returns at once and leaves the pages as they were.
    if (!o)
        return;
    // A search that did not run sends the focus back to the VIN edit.
    if (!o->ran)
        edtVIN->setFocus();
    if (o->result == contracts::VinDecode::Result::kChosen) {
        CarID = o->DocEntry;
        // CarTpOrg is reset to 0 for a decoded model, and btnDetailClick passes both values to the
        // details dialog.
        CarTpOrg = 0;
        resultLabels().show(*o);
        btnDetail->show();
        pgcMain->setCurrentWidget(tsResult);
        // Hidden until LookupVINOwner has chosen which owner page applies, so an earlier search's
        // owner page never shows in the meantime.
        pgcOwner->hide();
        // If survives reports false after the lookup, nothing more is touched, not even the search
        // button.
        if (!forms::survives(this, [this] { LookupVINOwner(); }))
            return;
    } else {
        // Any other outcome goes back to the help page; the earlier model was already cleared
        // above.
        pgcMain->setCurrentWidget(tsHelp);
    }
    btnSearch->setEnabled(vin::searchable(edtVIN->text()));
}

void TFrmVINFastSearch::LookupVINOwner()
{
    // No reply for a form closed while the call waited.
    const auto reply = remote::callForForm(this, context(), QStringLiteral("GetCarType"), vin::ownerParams(lblVIN->text()));
    if (!reply)
        return;
    // The reply's first table is loaded and only its first row is read. An inactive or empty table
    // means no vehicle carries the VIN.
    vehiclecalls::toMemTable(*reply, 0, kbmtblCarOwer);
    if (kbmtblCarOwer.active() && kbmtblCarOwer.recordCount() > 0) {
        btnEnquire->show();
        pgcOwner->setCurrentWidget(tsOwner);
        lblOwnerName->setText(kbmtblCarOwer.value(0, u"Name").toString());
        lblPlateNum->setText(kbmtblCarOwer.value(0, u"PlateNum").toString());
        // Kept as the found vehicle's id. btnSearchClick clears it before each search, so it never
        // belongs to an earlier VIN.
        KQOwnID = kbmtblCarOwer.value(0, u"DocEntry").toString();
        // The model stays the decoded one the user saw and, among several, chose: its labels, its details and an
        // enquiry for the vehicle all name it, whatever model the vehicle record was saved with.
        lblVIN->setText(kbmtblCarOwer.value(0, u"VIN").toString());
    } else {
        pgcOwner->setCurrentWidget(tsCreate);
        btnCreate->show();
    }
    // Shown only now, once the page above is chosen and its command button made visible.
    pgcOwner->show();
}

void TFrmVINFastSearch::btnDetailClick()
{
    // busy is held across the modal run, which covers the whole time the details dialog is open.
    const auto busy = forms::disabledWhile(btnDetail);
    // CarID is the decoded model's DocEntry and CarTpOrg is the 0 set by the search. The VIN comes
    // from the label, which LookupVINOwner may have replaced with the vehicle record's VIN.
    forms::runModal<TFrmCarTypeExpand>(services(), context(), this, {CarID, CarTpOrg, lblVIN->text()});
}
