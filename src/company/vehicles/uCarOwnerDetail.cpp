/*
 * The vehicle record dialog, which creates a new customer vehicle or edits one. A box of vehicle
 * and contact fields sits on the left, and a two-page model area without tabs sits on the right.
 * GetDetail loads the record into kbmtblResult, then loads either the model and history tables
 * (edit) or the company row holding the default plate prefix (append); fillFromRecord or
 * presetModel then fill the widgets. A save runs the contact checks and the server duplicate
 * checks, may ask about the default prefix, writes the widgets back through writeRecord and
 * noteModelHistory, and leaves sending and closing to m_record. The model can come from the
 * model-selection contract, a VIN decode on first show, or a preset from the caller.
 */
#include "company/vehicles/uCarOwnerDetail.h"

#include "company/owners/uCarOwnerCompanySel.h"
#include "company/vehicles/CarOwnerLogic.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/OpenContract.h"
#include "forms/FormWidgets.h"
#include "forms/contracts/CarModels.h"
#include "forms/records/ContactChecks.h"
#include "forms/records/DistrictCascade.h"
#include "forms/records/ManageListCore.h"
#include "forms/vin/VinDecoder.h"
#include "forms/vin/VinRules.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace carowner;
using contactchecks::Field;

namespace {

// A field that takes digits only.
QLineEdit* digitsEdit(QWidget* parent, const QString& name, int maxLength)
{
    QLineEdit* e = forms::limitedEdit(parent, name, maxLength);
    // The pattern also accepts an empty field, so emptiness is judged by the save checks, not
    // here.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

QLabel* valueLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The widgets of a row of the vehicle box side by side, the short ones (and the captions among them) at their
// own width, the others sharing the rest; `stretch` leaves the rest empty.
QHBoxLayout* fieldsRow(std::initializer_list<QWidget*> widgets, bool stretch = false)
{
    auto* l = new QHBoxLayout;
    l->setSpacing(6);
    for (QWidget* w : widgets)
        l->addWidget(w, qobject_cast<QLabel*>(w) || w->maximumWidth() < 200 ? 0 : 1);
    if (stretch)
        l->addStretch(1);
    return l;
}

}  // namespace

TFrmCarOwnerDetail::TFrmCarOwnerDetail(AppContext& context, QWidget* parent)
    : LocatedRecordForm(context, parent, QStringLiteral("FrmCarOwnerDetail"), QStringLiteral("车辆详细信息"), kBusiness)
{
    kbmtblCarType = new MemTable(this);
    kbmtblHis = new MemTable(this);
    kbmtblPlate = new MemTable(this);
    // Each memory table is tied to its server table and key field: the vehicle by DocEntry, its
    // history rows by DatarowID, and the company row by DocEntry.
    m_record->monitor(kVehicleTable, QStringLiteral("DocEntry"), kbmtblResult);
    m_record->monitor(kHistoryTable, QStringLiteral("DatarowID"), kbmtblHis);
    m_record->monitor(kCompanyTable, QStringLiteral("DocEntry"), kbmtblPlate);

    buildForm();

    // FormCreate: both model pages without tabs, "关联车型" first, the labels empty.
    pgcCarType->setCurrentWidget(tsNoModel);
    showModelLabels({});
    lblVIN->clear();
    lblCarTpOrg->clear();
    OVIN.clear();
    CloseState = 0;
    FormCreate();
}

void TFrmCarOwnerDetail::buildForm()
{
    makeVehicleFields();
    QGroupBox* basic = buildVehicleBox();
    QGroupBox* modelBox = buildModelBox();
    QHBoxLayout* buttons = buildButtons();

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    body->addWidget(basic, 3);
    body->addWidget(modelBox, 2);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 14, 16, 12);
    root->setSpacing(10);
    root->addLayout(body, 1);
    root->addLayout(buttons);
    setMinimumSize(860, 470);

    // The read-only system number as well: a click puts the focus there, and Enter goes on from it as from the rest.
    for (QWidget* w : std::initializer_list<QWidget*>{edtName, cbbSex, cbbPlateNum, edtPlateNum, edtCDocNum, edtDocNum,
                                                       edtAreaCode, edtTelephone, edtExtsNum, edtMobile1, edtMobile2,
                                                       edtMobile3, edtEmail, cbbDistrict2, cbbDistrict3, cbbDistrict4,
                                                       edtAddress})
        bindEnterAsTab(w);
    edtQQ->installEventFilter(this);
}

void TFrmCarOwnerDetail::makeVehicleFields()
{
    edtName = forms::limitedEdit(this, QStringLiteral("edtName"), 20);
    edtName->setPlaceholderText(QStringLiteral("如：王先生的车"));
    cbbSex = forms::choiceBox(this, {QStringLiteral("男"), QStringLiteral("女")}, "cbbSex", 72);
    // No sex is chosen until a record sets one, and then the saved text is empty.
    cbbSex->setCurrentIndex(-1);
    cbbPlateNum = new QComboBox(this);
    cbbPlateNum->setObjectName(QStringLiteral("cbbPlateNum"));
    cbbPlateNum->setEditable(true);
    cbbPlateNum->addItems(provinceAbbreviations());
    cbbPlateNum->setCurrentIndex(-1);
    // A typed prefix is limited to two characters, the length splitPlate takes back off a stored
    // plate.
    cbbPlateNum->lineEdit()->setMaxLength(2);
    cbbPlateNum->setFixedWidth(64);
    edtPlateNum = forms::limitedEdit(this, QStringLiteral("edtPlateNum"), 10);
    connect(edtPlateNum, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited fires only on user edits, so the setText below does not retrigger this
        // handler. The cursor is restored because setText would move it to the end.
        const int cursor = edtPlateNum->cursorPosition();
        edtPlateNum->setText(text.toUpper());
        edtPlateNum->setCursorPosition(cursor);
    });
    edtCDocNum = forms::limitedEdit(this, QStringLiteral("edtCDocNum"), 100);
    edtDocNum = forms::limitedEdit(this, QStringLiteral("edtDocNum"), 20);
    edtDocNum->setReadOnly(true);
    edtAreaCode = digitsEdit(this, QStringLiteral("edtAreaCode"), 4);
    edtAreaCode->setPlaceholderText(QStringLiteral("区号"));
    edtAreaCode->setFixedWidth(64);
    edtTelephone = digitsEdit(this, QStringLiteral("edtTelephone"), 8);
    edtTelephone->setPlaceholderText(QStringLiteral("电话号码"));
    edtExtsNum = digitsEdit(this, QStringLiteral("edtExtsNum"), 4);
    edtExtsNum->setPlaceholderText(QStringLiteral("分机"));
    edtExtsNum->setFixedWidth(64);
    edtMobile1 = digitsEdit(this, QStringLiteral("edtMobile1"), 11);
    edtMobile2 = digitsEdit(this, QStringLiteral("edtMobile2"), 11);
    edtMobile3 = digitsEdit(this, QStringLiteral("edtMobile3"), 11);
    edtQQ = digitsEdit(this, QStringLiteral("edtQQ"), 20);
    edtEmail = forms::limitedEdit(this, QStringLiteral("edtEmail"), 100);
    btndtCompny = forms::limitedEdit(this, QStringLiteral("btndtCompny"), 100);
    // The company is set only through the picker. Its id is kept in FFrgnkey, and the field shows
    // just the name.
    btndtCompny->setReadOnly(true);
    btndtCompny->setPlaceholderText(text::companyHint);
    btndtCompny->setToolTip(text::companyHint);
    btnCompny = forms::pickButton(btndtCompny, QStringLiteral("btnCompny"), ui::glyphIcon(ui::Glyph::CarUnit),
                                  QStringLiteral("选择车辆单位"));
    connect(btnCompny, &QToolButton::clicked, this, &TFrmCarOwnerDetail::btndtCompnyPropertiesButtonClick);
    makeDistricts();
    edtAddress = forms::limitedEdit(this, QStringLiteral("edtAddress"), 100);
    edtCredate = forms::limitedEdit(this, QStringLiteral("edtCredate"), 30);
    edtCredate->setReadOnly(true);
}

QGroupBox* TFrmCarOwnerDetail::buildVehicleBox()
{
    auto* box = new QGroupBox(QStringLiteral("车辆信息"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const auto inner = [box](const QString& t) { return new QLabel(t, box); };
    // A caption within a row stands as it is, beside its field.
    int next = 0;
    const auto row = [&](const QString& caption, QLayout* fields) {
        grid->addWidget(forms::fieldCaption(box, caption), next, 0);
        // next advances once per call, so rows appear in the order of the calls below.
        grid->addLayout(fields, next++, 1);
    };
    row(QStringLiteral("车辆称呼："), fieldsRow({edtName, inner(QStringLiteral("性别：")), cbbSex}));
    row(QStringLiteral("车牌号码："), fieldsRow({cbbPlateNum, edtPlateNum}));
    row(QStringLiteral("自定义编号："), fieldsRow({edtCDocNum, inner(QStringLiteral("系统编号：")), edtDocNum}));
    row(QStringLiteral("联系电话："), fieldsRow({edtAreaCode, inner(QStringLiteral("-")), edtTelephone,
                                                  inner(QStringLiteral("-")), edtExtsNum}));
    row(QStringLiteral("手机号码："), fieldsRow({edtMobile1, edtMobile2, edtMobile3}));
    row(QStringLiteral("QQ号码："), fieldsRow({edtQQ, inner(QStringLiteral("电子邮箱：")), edtEmail}));
    row(QStringLiteral("车辆单位："), fieldsRow({btndtCompny, btnCompny}));
    row(QStringLiteral("所在地区："), fieldsRow({cbbDistrict2, cbbDistrict3, cbbDistrict4}));
    row(QStringLiteral("详细地址："), fieldsRow({edtAddress}));
    row(QStringLiteral("录入时间："), fieldsRow({edtCredate}, true));
    grid->setColumnStretch(1, 1);
    return box;
}

// The model area: two pages without tabs.
QGroupBox* TFrmCarOwnerDetail::buildModelBox()
{
    pgcCarType = new QStackedWidget(this);
    pgcCarType->setObjectName(QStringLiteral("pgcCarType"));
    tsNoModel = buildNoModelPage();
    tsModel = buildModelPage();
    pgcCarType->addWidget(tsNoModel);
    pgcCarType->addWidget(tsModel);
    auto* box = new QGroupBox(QStringLiteral("关联车型"), this);
    box->setObjectName(QStringLiteral("gbModel"));
    auto* column = new QVBoxLayout(box);
    column->addWidget(pgcCarType);
    box->setMinimumWidth(300);
    // The box title follows the page: "车型详细信息" on the model page, "关联车型" otherwise.
    connect(pgcCarType, &QStackedWidget::currentChanged, this, [this, box] {
        box->setTitle(pgcCarType->currentWidget() == tsModel ? QStringLiteral("车型详细信息")
                                                              : QStringLiteral("关联车型"));
    });
    // Both buttons are created by the two page builders above, so these connections must come
    // after them. Both buttons open the same model selection.
    connect(btnCarTypeSel, &QPushButton::clicked, this, &TFrmCarOwnerDetail::btnCarTypeSelClick);
    connect(btnCarTypeSel2, &QPushButton::clicked, this, &TFrmCarOwnerDetail::btnCarTypeSelClick);
    return box;
}

QWidget* TFrmCarOwnerDetail::buildNoModelPage()
{
    auto* page = new QWidget(pgcCarType);
    page->setObjectName(QStringLiteral("tsNoModel"));
    btnCarTypeSel2 = forms::button(page, QStringLiteral("请选择车型(&G)"), "btnCarTypeSel2");
    btnCarTypeSel2->setIcon(ui::glyphIcon(ui::Glyph::Car));
    btnCarTypeSel2->setMinimumHeight(36);
    auto* hint = new QLabel(QStringLiteral("当前车辆还没有关联车型，请选择车型或者输入车架号码查询。"), page);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(hint);
    column->addWidget(btnCarTypeSel2, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget* TFrmCarOwnerDetail::buildModelPage()
{
    auto* page = new QWidget(pgcCarType);
    page->setObjectName(QStringLiteral("tsModel"));
    lblCarTpOrg = valueLabel(page, QStringLiteral("lblCarTpOrg"));
    lblName = valueLabel(page, QStringLiteral("lblName"));
    lblCarType = valueLabel(page, QStringLiteral("lblCarType"));
    lblOutpVolu = valueLabel(page, QStringLiteral("lblOutpVolu"));
    lblGboxTyp = valueLabel(page, QStringLiteral("lblGboxTyp"));
    lblModlYear = valueLabel(page, QStringLiteral("lblModlYear"));
    lblBrand = valueLabel(page, QStringLiteral("lblBrand"));
    lblVIN = valueLabel(page, QStringLiteral("lblVIN"));
    btnCarTypeSel = forms::button(page, QStringLiteral("更换车型(&G)"), "btnCarTypeSel");
    btnCarTypeSel->setIcon(ui::glyphIcon(ui::Glyph::Car));
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(8);
    const QList<std::pair<QString, QLabel*>> labels = {
        {QStringLiteral("车型来源："), lblCarTpOrg}, {QStringLiteral("车型简称："), lblName},
        {QStringLiteral("车型："), lblCarType},       {QStringLiteral("排量："), lblOutpVolu},
        {QStringLiteral("变速箱："), lblGboxTyp},     {QStringLiteral("年款："), lblModlYear},
        {QStringLiteral("品牌："), lblBrand},         {QStringLiteral("车架号码："), lblVIN}};
    for (int i = 0; i < labels.size(); ++i) {
        grid->addWidget(forms::fieldCaption(page, labels[i].first), i, 0);
        grid->addWidget(labels[i].second, i, 1);
    }
    grid->setColumnStretch(1, 1);
    // The empty stretch row after the eight labels pushes the change button to the bottom of the
    // page.
    grid->setRowStretch(int(labels.size()), 1);
    grid->addWidget(btnCarTypeSel, int(labels.size()) + 1, 0, 1, 2, Qt::AlignRight);
    return page;
}

QHBoxLayout* TFrmCarOwnerDetail::buildButtons()
{
    btnSave2 = forms::button(this, QStringLiteral("保存并询价(&B)"), "btnSave2");
    btnSave2->setIcon(ui::glyphIcon(ui::Glyph::Price));
    btnSave2->setVisible(false);
    // btnSave and btnCancel are used right after this call, which creates them; cancel is routed
    // to btnCancelClick.
    makeSaveButtons(QStringLiteral("保存(&S)"), [this] { btnCancelClick(); });
    btnSave->setIcon(ui::glyphIcon(ui::Glyph::Save));
    for (QPushButton* b : {btnSave2, btnSave, btnCancel}) {
        // Without auto-default, a focused button is not pressed by Enter, which the fields use to
        // move on.
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
    }
    connect(btnSave2, &QPushButton::clicked, this, &TFrmCarOwnerDetail::btnSave2Click);
    return forms::trailingButtons({btnSave2, btnSave, btnCancel});
}

void TFrmCarOwnerDetail::showModelLabels(const QStringList& labels)
{
    const QList<QLabel*> targets{lblName, lblCarType, lblOutpVolu, lblGboxTyp, lblModlYear, lblBrand};
    // labels.value gives an empty text past the list's end, so an empty list clears all six
    // labels.
    for (int i = 0; i < targets.size(); ++i)
        targets[i]->setText(labels.value(i));
}

void TFrmCarOwnerDetail::setCompanyName(const QString& name)
{
    btndtCompny->setText(name);
}

void TFrmCarOwnerDetail::presetModel(const QString& carTypeId, int carTpOrg, int vinOrg, const QStringList& labels,
                                     const QString& vin)
{
    CarTypeID = carTypeId;
    CarTpOrg = carTpOrg;
    VINOrg = vinOrg;
    lblCarTpOrg->setText(originText(carTpOrg));
    showModelLabels(labels);
    lblVIN->setText(vin);
    // Whatever the source of the model, setting it always switches to the model page.
    pgcCarType->setCurrentWidget(tsModel);
}

void TFrmCarOwnerDetail::GetDetail()
{
    const auto reply = m_record->load(TableAction, detailKeys(CarOwnerID, CarTypeID, CarTpOrg), *kbmtblResult);
    // A failed load leaves the fields as they were and returns.
    if (!reply)
        return;
    // When the reply holds only the main dataset, nothing else is filled, and that includes
    // fillFromRecord for an edit.
    if (records::resultCount(*reply) <= 1)
        return;
    if (TableAction == taEdit) {
        records::loadDataset(*reply, 1, *kbmtblCarType);
        // The model history is loaded only when a third dataset came back.
        if (records::resultCount(*reply) > 2)
            records::loadDataset(*reply, 2, *kbmtblHis);
        fillFromRecord();
    } else {
        records::loadDataset(*reply, 1, *kbmtblPlate);
        // The company's default prefix comes from its first row, and is empty when there is none.
        // btnSaveClick uses an empty prefix to decide whether to ask for one.
        FDefPlatePrf = kbmtblPlate->isEmpty() ? QString() : kbmtblPlate->value(0, u"DefPlatePrf").toString();
        cbbPlateNum->setEditText(FDefPlatePrf);
        pgcCarType->setCurrentWidget(tsNoModel);
    }
}

void TFrmCarOwnerDetail::fillFromRecord()
{
    if (kbmtblResult->isEmpty())
        return;
    const auto v = [this](const char16_t* field) { return kbmtblResult->value(0, QStringView(field)).toString(); };
    pgcCarType->setCurrentWidget(tsModel);
    // For example, "京A12345" shows as "京A" in the list and "12345" in the number field.
    const Plate plate = splitPlate(v(u"PlateNum"));
    cbbPlateNum->setEditText(plate.prefix);
    edtPlateNum->setText(plate.number);
    showFields(textFields());
    const QDateTime created = kbmtblResult->value(0, u"Credate").toDateTime();
    // A valid timestamp is shown as "yyyy-MM-dd HH:mm"; otherwise the stored text is shown as it
    // is.
    edtCredate->setText(created.isValid() ? created.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : v(u"Credate"));
    // A stored value other than the two list texts gives -1, which leaves the sex unchosen.
    cbbSex->setCurrentIndex(cbbSex->findText(v(u"Sex")));
    FFrgnkey = v(u"CompnyID");
    lblVIN->setText(v(u"VIN"));
    CarTypeID = v(u"CarTypeID");
    CarTpOrg = kbmtblResult->value(0, u"CarTpOrg").toInt();
    VINOrg = kbmtblResult->value(0, u"VINOrg").toInt();
    lblCarTpOrg->setText(originText(CarTpOrg));
    FDistrict2 = v(u"District2");
    FDistrict3 = v(u"District3");
    FDistrict4 = v(u"District4");
    // The stored district ids are kept in the F-fields as well, for FormActivate's restore when
    // the lists are still empty.
    m_cascade->restore(FDistrict2, FDistrict3, FDistrict4);
    QStringList labels;
    // Without a model row, the six labels are cleared.
    if (!kbmtblCarType->isEmpty())
        for (const char16_t* f : {u"Name", u"CarType", u"OutpVolu", u"GboxTyp", u"ModlYear", u"Brand"})
            labels << kbmtblCarType->value(0, QStringView(f)).toString();
    showModelLabels(labels);
}

void TFrmCarOwnerDetail::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // FormActivate runs on every show; its own flags decide what repeats.
    FormActivate();
}

void TFrmCarOwnerDetail::FormActivate()
{
    if (!OVIN.isEmpty()) {
        // The change button stays disabled during the search.
        const auto busy = forms::disabledWhile(btnCarTypeSel);
        const QString vin = OVIN;
        // OVIN is cleared before the search, so a later show does not search again. If the form is
        // destroyed during the search, nothing more runs.
        OVIN.clear();
        if (!forms::survives(this, [&] { SearchByVIN(vin); }))
            return;
    }
    // Everything below runs only on the first activation.
    if (m_activated)
        return;
    m_activated = true;
    // The district cascade is restored here only when the top list is still empty.
    if (cbbDistrict2->count() == 0)
        m_cascade->restore(FDistrict2, FDistrict3, FDistrict4);
}

void TFrmCarOwnerDetail::SearchByVIN(const QString& vin)
{
    VinDecoder decoder(context(), this);
    // The decoder gets both the normalised VIN and the VIN as given. A failed decode, or an empty
    // or inactive result, changes nothing.
    if (!decoder.decode(vin::NormalizeVIN(vin), vin))
        return;
    MemTable& found = decoder.models;
    if (!found.active() || found.isEmpty())
        return;
    QStringList labels;
    for (const char16_t* f : {u"Name", u"CarType", u"OutpVolu", u"GboxTyp", u"ModlYear", u"Brand"})
        labels << found.value(0, QStringView(f)).toString();
    // The first decoded row becomes the model, as a library model (origin 0) with VIN origin 1.
    // The label shows the VIN as it was passed in.
    presetModel(found.value(0, u"DocEntry").toString(), 0, 1, labels, vin);
}

bool TFrmCarOwnerDetail::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the QQ field moves the focus to the company field and opens its picker.
        // Returning true stops the key from going further.
        if (watched == edtQQ && EnterAsTab::isEnterKey(key)) {
            btndtCompny->setFocus();
            btndtCompnyPropertiesButtonClick();
            return true;
        }
    }
    return TFrmBase::eventFilter(watched, event);
}

void TFrmCarOwnerDetail::setInput(const Input& input)
{
    // An empty vehicle id means a new vehicle, and then every other input field is ignored.
    TableAction = input.carOwnerId.isEmpty() ? taAppend : taEdit;
    if (TableAction == taEdit) {
        CarOwnerID = input.carOwnerId;
        CarTypeID = input.carTypeId;
        CarTpOrg = input.carTpOrg;
        // The model passed in is the baseline that noteModelHistory compares a save against.
        HisCarTypeID = CarTypeID;
        HisCarTpOrg = CarTpOrg;
        setCompanyName(input.companyName);
        if (!input.modelButtonText.isEmpty())
            btnCarTypeSel->setText(input.modelButtonText);
        if (!input.title.isEmpty())
            setWindowTitle(input.title);
    }
    GetDetail();
}

TFrmCarOwnerDetail::Input TFrmCarOwnerDetail::editInput(MemTable& vehicles, int row, MemTable& companies)
{
    const auto v = [&](const char16_t* f) { return vehicles.value(row, QStringView(f)).toString(); };
    const QString company = v(u"CompnyID");
    const int companyRow = company.isEmpty() ? -1 : companies.findRow({QStringLiteral("DocEntry")}, {company});
    // The last two fields, the button text and the title, stay empty, so setInput keeps the form's
    // own texts.
    return {v(u"DocEntry"), v(u"CarTypeID"), vehicles.value(row, u"CarTpOrg").toInt(),
            companyRow < 0 ? QString() : companies.value(companyRow, u"ShortNam").toString(), {}, {}};
}

void TFrmCarOwnerDetail::btndtCompnyPropertiesButtonClick()
{
    const auto company = forms::runModalWith<TFrmCarOwnerCompanySel>(
        services(), context(), this, [](TFrmCarOwnerCompanySel& picker) { picker.datasel(); });
    // A cancelled picker keeps the company chosen before.
    if (!company)
        return;
    FFrgnkey = company->first;
    btndtCompny->setText(company->second);
}

void TFrmCarOwnerDetail::btnCarTypeSelClick()
{
    AppContext& ctx = context();
    // Without a provider for model selection, the button does nothing.
    if (!ctx.forms().contracts.has<contracts::CarModelSelection>())
        return;
    contracts::CarModelSelection::Input in;
    // The current VIN goes to the selection.
    in.vin = lblVIN->text().trimmed();
    const auto chosen = forms::openContract<contracts::CarModelSelection>(this, ctx, in);
    if (!chosen)
        return;
    presetModel(chosen->CTid, chosen->org, chosen->VOrg,
                {chosen->KQName, chosen->CarType, chosen->OutpVolu, chosen->GboxTyp, chosen->ModlYear, chosen->Brand},
                chosen->vin);
}

bool TFrmCarOwnerDetail::QryData(const QString& kind, const QString& value)
{
    // Only an edit sends its own id, and an append sends none.
    const QString own = TableAction == taEdit ? CarOwnerID : QString();
    const auto reply = remote::callForForm(this, context(), kBusiness, qryParams(kind, value, own));
    // True means the value is free: the call returned and its first dataset has no rows. A call
    // that did not return also gives false.
    return reply && reply->dataset(0).rows.isEmpty();
}

void TFrmCarOwnerDetail::btnSave2Click()
{
    // CloseState 1 is what openVehicleRecord hands back to its caller for save-and-enquire. The
    // save itself is the same as the plain one.
    CloseState = 1;
    btnSaveClick();
}

void TFrmCarOwnerDetail::btnSaveClick()
{
    using Fail = std::optional<records::Failure>;
    const QString name = edtName->text().trimmed();
    const QString plate = joinPlate(cbbPlateNum->currentText(), edtPlateNum->text());
    const QString vin = lblVIN->text().trimmed();
    const auto openModels = [this] { btnCarTypeSelClick(); };
    // The checks are listed with the local contact checks first, then the three server duplicate
    // checks (name, plate, VIN), then the model.
    const bool passed = records::runChecks(
        services(), this, records::Notice::InfoBox,
        {[&]() -> Fail {
             const VehicleInput in{edtName->text(),
                                   {edtAreaCode->text(), edtTelephone->text(), edtExtsNum->text()},
                                   {edtMobile1->text(), edtMobile2->text(), edtMobile3->text()},
                                   edtEmail->text()};
             return records::contactFailure(checkVehicle(in),
                                            {{Field::AreaCode, edtAreaCode},
                                             {Field::Telephone, edtTelephone},
                                             {Field::Extension, edtExtsNum},
                                             {Field::Mobile1, edtMobile1},
                                             {Field::Mobile2, edtMobile2},
                                             {Field::Mobile3, edtMobile3},
                                             {Field::Email, edtEmail}},
                                            edtName);
         },
         [&]() -> Fail {
             if (!QryData(kQryName, name))
                 return records::Failure{text::nameTaken(name), edtName};
             return std::nullopt;
         },
         [&]() -> Fail {
             // An empty plate number skips the server check, so a prefix alone is never checked.
             if (edtPlateNum->text().trimmed().isEmpty() || QryData(kQryPlate, plate))
                 return std::nullopt;
             return records::Failure{text::plateTaken(plate), cbbPlateNum};
         },
         [&]() -> Fail {
             if (vin.isEmpty() || QryData(kQryVin, vin))
                 return std::nullopt;
             // A taken VIN has no field to focus. Its action opens the model selection, where the
             // VIN can be changed.
             return records::Failure{text::vinTaken(vin), nullptr, openModels};
         },
         [&]() -> Fail {
             if (!CarTypeID.isEmpty())
                 return std::nullopt;
             return records::Failure{text::modelMissing, nullptr, openModels};
         }});
    if (!passed)
        return;

    // Asked once per save of a new vehicle while the company has no default prefix.
    const QString prefix = cbbPlateNum->currentText().trimmed();
    bool asked = false;
    bool prefixYes = false;
    // The question is asked only for a new vehicle, when the company has no default prefix, a
    // prefix was typed, and a company row was loaded to hold the answer.
    if (TableAction == taAppend && FDefPlatePrf.isEmpty() && !prefix.isEmpty() && !kbmtblPlate->isEmpty()) {
        asked = true;
        // If the form is destroyed while the question is open, the save stops.
        if (!forms::survives(this, [&] {
                prefixYes = services().askYesNo(text::prefixQuestion(prefix), records::kQuestionCaption, this);
            }))
            return;
    }

    // Both save buttons stay disabled until this function returns, on success or failure.
    const auto saving = forms::disabledWhile(btnSave);
    const auto savingToo = forms::disabledWhile(btnSave2);
    // A record that never loaded has no row to write: the save fails as any other would.
    if (!writeRecord(asked, prefixYes)) {
        services().showInfoBox(text::saveFailed, this);
        return;
    }
    // The number is asked only for a vehicle the server has stored.
    std::optional<records::RecordDialogCore::NumberRequest> number;
    if (TableAction == taAppend)
        number = {kNumberAction, CarOwnerID, text::numberFailed};
    // The dialog closes as saved only when the save succeeds; otherwise it stays open for another
    // try.
    if (m_record->save(text::saveFailed, records::Notice::InfoBox, number))
        m_record->closeSaved(text::saved, records::Notice::InfoBox);
}

QList<company::RecordDialogForm::TextField> TFrmCarOwnerDetail::textFields() const
{
    // DocNum is shown but never written back. ExtsNum and CDocNum use the field's default write
    // mode.
    return {{u"Name", edtName, Write::AsTyped},
            {u"AreaCode", edtAreaCode, Write::AsTyped},
            {u"Telephone", edtTelephone, Write::AsTyped},
            {u"ExtsNum", edtExtsNum},
            {u"Mobile1", edtMobile1, Write::AsTyped},
            {u"Mobile2", edtMobile2, Write::AsTyped},
            {u"Mobile3", edtMobile3, Write::AsTyped},
            {u"QQ", edtQQ, Write::AsTyped},
            {u"Email", edtEmail, Write::AsTyped},
            {u"Address", edtAddress, Write::AsTyped},
            {u"CDocNum", edtCDocNum},
            {u"DocNum", edtDocNum, Write::Never}};
}

bool TFrmCarOwnerDetail::writeRecord(bool askedPrefix, bool prefixYes)
{
    if (!kbmtblResult->active())
        return false;
    // beginWrite reports whether the row is new, which decides the creation fields below.
    const bool isNew = m_record->beginWrite(*kbmtblResult, QStringLiteral("DocEntry"));
    if (TableAction == taAppend)
        CarOwnerID = m_record->newRecordId();
    MemTable& t = *kbmtblResult;
    writeFields(textFields());
    t.setValue(u"PlateNum", joinPlate(cbbPlateNum->currentText(), edtPlateNum->text()));
    t.setValue(u"Sex", cbbSex->currentText());
    t.setValue(u"VIN", lblVIN->text());
    t.setValue(u"CompnyID", FFrgnkey);
    writeDistricts();
    t.setValue(u"CarTypeID", CarTypeID);
    t.setValue(u"CarTpOrg", CarTpOrg);
    t.setValue(u"VINOrg", VINOrg);
    // The company, status and creator are set only on a new row; an edited row keeps its own
    // values.
    if (isNew) {
        t.setValue(u"CorpID", m_record->corpGuid());
        t.setValue(u"Status", kq::codes::recNew);
        t.setValue(u"creMan", m_record->userGuid());
    }
    t.post();
    // Only an edit can change an existing model, so only an edit records history.
    if (TableAction == taEdit)
        noteModelHistory();
    if (askedPrefix && !kbmtblPlate->isEmpty()) {
        // A "No" on a retry takes back a "Yes" of the failed attempt: an unchanged row sends nothing.
        kbmtblPlate->first();
        kbmtblPlate->edit();
        // Yes writes the typed prefix. No writes back FDefPlatePrf, which is empty under the
        // asking condition. That undoes a Yes of an earlier failed attempt.
        kbmtblPlate->setValue(u"DefPlatePrf", prefixYes ? cbbPlateNum->currentText().trimmed() : FDefPlatePrf);
        kbmtblPlate->post();
    }
    return true;
}

void TFrmCarOwnerDetail::noteModelHistory()
{
    // One history row per save that changed the model; a retried save reuses the row its failed attempt left.
    const bool changed = HisCarTypeID != CarTypeID;
    // locate also moves the cursor to that row, which the deleteRecord below relies on. Only the
    // type id is compared; a change of origin alone adds no row.
    const bool pending = !m_historyRowId.isEmpty() && kbmtblHis->locate(QStringLiteral("DatarowID"), m_historyRowId);
    if (!changed) {
        // Example: an attempt changed the model and failed, then the user chose the old model
        // again. On the retry the row left behind is removed.
        if (pending)
            kbmtblHis->deleteRecord();
        m_historyRowId.clear();
        return;
    }
    if (pending)
        return;
    // When no history dataset was loaded, the table is created with just the four columns written
    // below.
    if (!kbmtblHis->active()) {
        kbmtblHis->setFieldDefs({{QStringLiteral("DatarowID"), FieldType::String, 36},
                                 {QStringLiteral("DocEntry"), FieldType::String, 36},
                                 {QStringLiteral("CarTypeID"), FieldType::String, 36},
                                 {QStringLiteral("CarTpOrg"), FieldType::Integer, 0}});
        kbmtblHis->open();
    }
    m_historyRowId = NewGuidString();
    kbmtblHis->append();
    kbmtblHis->setValue(u"DocEntry", CarOwnerID);
    kbmtblHis->setValue(u"DatarowID", m_historyRowId);
    // The row keeps the model the record had before this edit, not the new one.
    kbmtblHis->setValue(u"CarTypeID", HisCarTypeID);
    kbmtblHis->setValue(u"CarTpOrg", HisCarTpOrg);
    kbmtblHis->post();
}

void TFrmCarOwnerDetail::btnCancelClick()
{
    // Result 2 is not the 1 that openVehicleRecord treats as saved, so a cancel returns nothing to
    // the caller.
    done(2);
}
