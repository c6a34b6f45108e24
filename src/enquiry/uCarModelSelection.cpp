/*
 * Shows a three-tab car-model picker: decode a VIN, step through a server-driven cascade, or type
 * a model in by hand. The tab bar and the stacked pages share indexes, and pageEntered resets a
 * page's state and the "选定车型" button each time it is shown. Each page enables that button only
 * once it holds a complete choice: a decoded VIN, a picked brand, or every required manual field.
 * btnSelectClick copies the current page's values into the result members; the manual page first
 * saves a new custom model on the server under a fresh GUID. output() then hands the members back
 * as one Result.
 */
#include "enquiry/uCarModelSelection.h"

#include "enquiry/CarModelRules.h"
#include "enquiry/VinLookup.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/vin/VehicleCalls.h"
#include "forms/vin/VinEdit.h"
#include "forms/vin/VinRules.h"
#include "platform/core/Guid.h"
#include "platform/widgets/UiServices.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The factory resultLabels().build uses for each row of decoded VIN values.
QLabel* resultLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(200);
    l->setStyleSheet(QStringLiteral("color:#1F3A5F;"));
    return l;
}

QComboBox* listCombo(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(220);
    return c;
}

// A required field's caption, marked with a red star.
QLabel* required(const QString& caption, QWidget* parent)
{
    // The caption is HTML-escaped, so it shows literally next to the rich-text star.
    auto* label = new QLabel(QStringLiteral("<span style='color:#D0021B'>*</span>") + caption.toHtmlEscaped(), parent);
    label->setTextFormat(Qt::RichText);
    return label;
}

}  // namespace

TFrmCarModelSelection::TFrmCarModelSelection(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmCarModelSelection"), QStringLiteral("车型选择"));
    // kbmtblSearch holds the car-type type-ahead rows and kbmtbl1 holds the rows of the other
    // cascade levels. Both are set up before any page can issue a lookup.
    SetupMemTable(kbmtblSearch);
    SetupMemTable(kbmtbl1);

    // The tab order has to match the order the pages are added to pgcPages, because the current
    // tab index is used directly as the page index.
    tbcPages = new QTabBar(this);
    tbcPages->setObjectName(QStringLiteral("tbcPages"));
    tbcPages->addTab(QStringLiteral("根据车架号码定位车型"));
    tbcPages->addTab(QStringLiteral("手动选择车型"));
    tbcPages->addTab(QStringLiteral("手动填写车型"));
    tbcPages->setExpanding(false);
    pgcPages = new QStackedWidget(this);
    pgcPages->addWidget(buildVinPage());
    pgcPages->addWidget(buildCascadePage());
    pgcPages->addWidget(buildManualPage());

    btnSelect = forms::button(this, QStringLiteral("选定车型"), "btnSelect");
    btnSelect->setEnabled(false);
    btnCancel = forms::button(this, QStringLiteral("取消"), "btnCancel");
    // With autoDefault off, Enter in an edit does not press one of these buttons; the event
    // filters and bindEnterAsTab decide what Enter does instead.
    for (QPushButton* b : {btnSearch, btnSelect, btnCancel})
        b->setAutoDefault(false);
    auto* bottom = forms::trailingButtons({btnSelect, btnCancel});
    auto* main = new QVBoxLayout(this);
    main->addWidget(tbcPages);
    main->addWidget(pgcPages, 1);
    main->addLayout(bottom);

    // Every tab switch, including the forced one in showEvent, resets the page it lands on.
    connect(tbcPages, &QTabBar::currentChanged, this, [this](int page) {
        pgcPages->setCurrentIndex(page);
        pageEntered(page);
    });
    connect(btnSelect, &QPushButton::clicked, this, &TFrmCarModelSelection::btnSelectClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
    // After FormCreate, which fits a parentless dialog to its contents.
    resize(680, 500);
}

TFrmCarModelSelection::~TFrmCarModelSelection() = default;

QWidget* TFrmCarModelSelection::buildVinPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsVin"));
    edtVIN = forms::lineEdit(page, "edtVIN");
    lblLength = new QLabel(page);
    lblLength->setObjectName(QStringLiteral("lblLength"));
    // Shows the length caption for an empty VIN before anything is typed.
    lblLength->setText(vin::lengthText({}));
    btnSearch = forms::button(page, QStringLiteral("搜索"), "btnSearch");
    vinedit::setUp(edtVIN, lblLength, btnSearch);
    // Enter moves on to "搜索", where a second Enter searches.
    bindEnterAsTab(edtVIN);
    lblNotice = new QLabel(vin::noticeText(), page);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);
    lblNotice->setStyleSheet(QStringLiteral("color:#C0392B;"));
    // Stays hidden until vinlookup::searchFromForm shows it.
    lblNotice->hide();
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("车架号码："), page));
    top->addWidget(edtVIN, 1);
    top->addWidget(lblLength);
    top->addWidget(btnSearch);

    auto* form = new QFormLayout;
    using Row = vinlookup::ResultLabels::Row;
    resultLabels().build(form, page, resultLabel,
                         {Row::VIN, Row::Name, Row::CarType, Row::ModlYear, Row::GboxTyp, Row::Brand, Row::OutpVolu});
    auto* l = new QVBoxLayout(page);
    l->addLayout(top);
    l->addWidget(lblNotice);
    l->addSpacing(8);
    l->addLayout(form);
    l->addStretch(1);
    connect(btnSearch, &QPushButton::clicked, this, &TFrmCarModelSelection::btnSearchClick);
    return page;
}

QWidget* TFrmCarModelSelection::buildCascadePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsCascade"));
    cmbGbox = listCombo(QStringLiteral("cmbGbox"), page);
    cmbGbox->addItems(carmodel::gearboxItems());
    // An index of -1 leaves the gearbox blank, so the first real pick fires activated and opens
    // the cascade.
    cmbGbox->setCurrentIndex(-1);
    edtCarType = forms::lineEdit(page, "edtCarType");
    // The car-type edit stays locked until a gearbox is chosen. The event filter supplies its
    // click, arrow-key and Enter handling.
    edtCarType->setEnabled(false);
    edtCarType->installEventFilter(this);
    cmbProdYear = listCombo(QStringLiteral("cmbProdYear"), page);
    cmbOutpVolu = listCombo(QStringLiteral("cmbOutpVolu"), page);
    cmbEnginTyp = listCombo(QStringLiteral("cmbEnginTyp"), page);
    cmbModlYear = listCombo(QStringLiteral("cmbModlYear"), page);
    cmbBrand = listCombo(QStringLiteral("cmbBrand"), page);
    edtCVIN = forms::lineEdit(page, "edtCVIN");
    edtCVIN->setMaxLength(vin::kLength);
    lblError = new QLabel(carmodel::carTypeUnknownText(), page);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setStyleSheet(QStringLiteral("color:#D0021B;"));
    lblError->hide();
    auto* carTypeRow = new QHBoxLayout;
    carTypeRow->addWidget(edtCarType, 1);
    carTypeRow->addWidget(lblError);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("变速箱种类："), cmbGbox);
    form->addRow(QStringLiteral("车型："), carTypeRow);
    form->addRow(QStringLiteral("生产年份："), cmbProdYear);
    form->addRow(QStringLiteral("排量："), cmbOutpVolu);
    form->addRow(QStringLiteral("发动机型号："), cmbEnginTyp);
    form->addRow(QStringLiteral("年款："), cmbModlYear);
    form->addRow(QStringLiteral("品牌："), cmbBrand);
    form->addRow(QStringLiteral("车架号码："), edtCVIN);
    auto* hint = new QLabel(QStringLiteral("    如果您通过车架号码查询和车型选择方式都无法查找到您需要的车型信息，\n"
                                           "您可以通过上方的按钮进入手动填写方式完成车型信息的添加。"),
                            page);
    hint->setStyleSheet(QStringLiteral("color:#6B7280;"));
    auto* l = new QVBoxLayout(page);
    l->addLayout(form);
    l->addStretch(1);
    l->addWidget(hint);

    // The type-ahead list floats under the car-type edit, over the controls below it.
    lstCarType = new QListWidget(page);
    lstCarType->setObjectName(QStringLiteral("lstCarType"));
    lstCarType->hide();
    // With no focus of its own, the list leaves keystrokes in the car-type edit, which moves the
    // selection on its behalf.
    lstCarType->setFocusPolicy(Qt::NoFocus);

    // Picking a gearbox clears everything below it and any earlier car type, then opens the
    // car-type edit for typing.
    connect(cmbGbox, &QComboBox::activated, this, [this] {
        clearBelow(0);
        edtCarType->clear();
        FSelName.clear();
        edtCarType->setEnabled(true);
        edtCarType->setFocus();
    });
    // textEdited fires only for the user's own typing, so the setText calls in takeCarType and the
    // arrow-key handler never start a lookup. Typing back a name that was already taken only hides
    // the error label.
    connect(edtCarType, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.isEmpty()) {
            lstCarType->hide();
            FSearchCount = 0;
        } else if (text == FSelName) {
            lblError->hide();
        } else {
            LookupCarTypes();
        }
    });
    connect(lstCarType, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { takeCarType(item->text()); });
    connect(cmbProdYear, &QComboBox::activated, this, [this] { fillLevel(3, cmbOutpVolu); });
    connect(cmbOutpVolu, &QComboBox::activated, this, [this] { fillLevel(4, cmbEnginTyp); });
    connect(cmbEnginTyp, &QComboBox::activated, this, [this] { fillLevel(5, cmbModlYear); });
    connect(cmbModlYear, &QComboBox::activated, this, [this] { fillLevel(6, cmbBrand); });
    // fillLevel left kbmtbl1 on its first row, so the chosen brand takes that row's DocEntry and
    // Name. org 0 marks a model from the library.
    connect(cmbBrand, &QComboBox::activated, this, [this] {
        if (!kbmtbl1.active() || kbmtbl1.recordCount() == 0)
            return;
        org = 0;
        carid2 = kbmtbl1.value(u"DocEntry").toString();
        KQName = kbmtbl1.value(u"Name").toString();
        btnSelect->setEnabled(true);
    });
    for (QComboBox* c : {cmbProdYear, cmbOutpVolu, cmbEnginTyp, cmbModlYear, cmbBrand})
        c->installEventFilter(this);
    edtCVIN->installEventFilter(this);
    for (QComboBox* c : {cmbProdYear, cmbOutpVolu, cmbEnginTyp, cmbModlYear, cmbBrand})
        c->setEnabled(false);
    return page;
}

QWidget* TFrmCarModelSelection::buildManualPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsManual"));
    auto edit = [page](const QString& name) {
        auto* e = new QLineEdit(page);
        e->setObjectName(name);
        e->setMinimumWidth(220);
        return e;
    };
    edtMBrand = edit(QStringLiteral("edtMBrand"));
    edtMBrand->setMaxLength(50);
    edtMCarType = edit(QStringLiteral("edtMCarType"));
    edtMEnginTyp = edit(QStringLiteral("edtMEnginTyp"));
    // The input method is turned off on the engine-type and volume fields, so keys go straight in
    // without IME composition.
    edtMEnginTyp->setAttribute(Qt::WA_InputMethodEnabled, false);
    edtMVIN = edit(QStringLiteral("edtMVIN"));
    edtMOutpVolu = edit(QStringLiteral("edtMOutpVolu"));
    edtMOutpVolu->setAttribute(Qt::WA_InputMethodEnabled, false);
    // Years run to the current one, so vehicles built this year can be entered.
    const QStringList years = carmodel::yearItems(QDate::currentDate().year());
    cmbMModlYear = listCombo(QStringLiteral("cmbMModlYear"), page);
    cmbMModlYear->addItems(years);
    cmbMModlYear->setCurrentIndex(-1);
    cmbMProdYear = listCombo(QStringLiteral("cmbMProdYear"), page);
    cmbMProdYear->addItems(years);
    cmbMProdYear->setCurrentIndex(-1);
    cmbMGbox = listCombo(QStringLiteral("cmbMGbox"), page);
    cmbMGbox->addItems(carmodel::gearboxItems());
    cmbMGbox->setCurrentIndex(-1);
    cmbMOrigin = listCombo(QStringLiteral("cmbMOrigin"), page);
    cmbMOrigin->addItems(carmodel::manualOrigins());
    cmbMOrigin->setCurrentIndex(-1);

    auto* left = new QFormLayout;
    left->addRow(required(QStringLiteral("品牌："), page), edtMBrand);
    left->addRow(required(QStringLiteral("车型："), page), edtMCarType);
    left->addRow(QStringLiteral("年款："), cmbMModlYear);
    left->addRow(QStringLiteral("发动机型号："), edtMEnginTyp);
    left->addRow(required(QStringLiteral("变速箱种类："), page), cmbMGbox);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("车架号码："), edtMVIN);
    right->addRow(required(QStringLiteral("排量："), page), edtMOutpVolu);
    right->addRow(required(QStringLiteral("生产年份："), page), cmbMProdYear);
    right->addRow(required(QStringLiteral("国别(产地)："), page), cmbMOrigin);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(16);
    columns->addLayout(right);
    auto* legend = required(QStringLiteral("为必须录入内容"), page);
    auto* l = new QVBoxLayout(page);
    l->addLayout(columns);
    l->addWidget(legend);
    l->addStretch(1);

    // Only the required fields re-check completeness; engine type, model year and VIN are optional
    // and have no effect on the button.
    for (QLineEdit* e : {edtMBrand, edtMCarType, edtMOutpVolu})
        connect(e, &QLineEdit::textChanged, this, &TFrmCarModelSelection::checkManual);
    for (QComboBox* c : {cmbMProdYear, cmbMGbox, cmbMOrigin})
        connect(c, &QComboBox::currentIndexChanged, this, &TFrmCarModelSelection::checkManual);
    // Enter steps through the manual fields in this order. edtMVIN is handled by the event filter
    // instead, where Enter jumps to "选定车型".
    for (QWidget* w : std::initializer_list<QWidget*>{edtMBrand, edtMCarType, cmbMModlYear, edtMEnginTyp, cmbMGbox,
                                                      edtMOutpVolu, cmbMProdYear, cmbMOrigin})
        bindEnterAsTab(w);
    edtMVIN->installEventFilter(this);
    return page;
}

void TFrmCarModelSelection::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // setCurrentIndex emits currentChanged only when the index actually changes, so the VIN page
    // is entered directly when it is already current.
    if (tbcPages->currentIndex() != pgVin)
        tbcPages->setCurrentIndex(pgVin);
    else
        pageEntered(pgVin);
}

void TFrmCarModelSelection::pageEntered(int page)
{
    switch (page) {
    case pgVin:
        // The button depends only on carid1, which holds a result only after a decode was chosen.
        btnSelect->setEnabled(!carid1.isEmpty());
        edtVIN->setFocus();
        break;
    case pgCascade:
        clearBelow(0);
        edtCarType->clear();
        edtCarType->setEnabled(false);
        FSelName.clear();
        lblError->hide();
        // The VIN typed on the first page carries over to this page's VIN field.
        edtCVIN->setText(edtVIN->text());
        cmbGbox->setCurrentIndex(-1);
        break;
    case pgManual:
        btnSelect->setEnabled(false);
        edtMVIN->setText(edtVIN->text());
        // Re-runs the completeness check, which can enable the button at once if the manual fields
        // were already filled.
        checkManual();
        break;
    }
}

TFrmCarModelSelection::Result TFrmCarModelSelection::output() const
{
    // Member order here must follow Result's field order.
    return {vin, VOrg, CTid, org, KQName, CarType, ProdYear, OutpVolu, GboxTyp, EnginTyp, ModlYear, Brand};
}

void TFrmCarModelSelection::btnSearchClick()
{
    // The button stays disabled while the lookup runs. A previous result is cleared before the new
    // search, so a failed search cannot leave a stale choice selectable.
    btnSearch->setEnabled(false);
    if (!carid1.isEmpty()) {
        carid1.clear();
        resultLabels().clear();
    }
    const auto chosen = vinlookup::searchFromForm(context(), this, lblNotice, {edtVIN->text(), true});
    // With no answer from the lookup, this returns at once and leaves the button as it is.
    if (!chosen)
        return;
    const contracts::VinDecode::Result& o = *chosen;
    btnSearch->setEnabled(vin::searchable(edtVIN->text()));
    // A chosen decode fills the result labels and moves focus to "选定车型". A decode reporting no VIN
    // switches to the cascade tab, whose reset copies the VIN into edtCVIN.
    if (o.ran && o.result == contracts::VinDecode::Result::kChosen) {
        carid1 = o.DocEntry;
        org = 0;
        resultLabels().show(o);
        btnSelect->setEnabled(true);
        btnSelect->setFocus();
    } else if (o.ran && o.result == contracts::VinDecode::Result::kNoVin) {
        tbcPages->setCurrentIndex(pgCascade);
    } else {
        edtVIN->setFocus();
        btnSelect->setEnabled(!carid1.isEmpty());
    }
}

void TFrmCarModelSelection::checkManual()
{
    // Ignored off the manual page, because the textChanged and currentIndexChanged signals can
    // fire while other pages are in use.
    if (tbcPages->currentIndex() != pgManual)
        return;
    const carmodel::CustomModel m{edtMCarType->text(), cmbMProdYear->currentText(), edtMOutpVolu->text(),
                                  cmbMGbox->currentText(), {}, {}, cmbMOrigin->currentText(), edtMBrand->text(), {}};
    const bool complete = carmodel::customComplete(m);
    // Only a complete form sets org to 1; an incomplete one leaves org unchanged and only disables
    // the button.
    if (complete)
        org = 1;
    btnSelect->setEnabled(complete);
}

bool TFrmCarModelSelection::saveCustomModel()
{
    const carmodel::CustomModel m{edtMCarType->text(),   cmbMProdYear->currentText(), edtMOutpVolu->text(),
                                  cmbMGbox->currentText(), edtMEnginTyp->text(),      cmbMModlYear->currentText(),
                                  cmbMOrigin->currentText(), edtMBrand->text(),        edtMVIN->text()};
    // Each save gets a fresh GUID, which becomes CTid only once the server accepts it.
    const QString id = NewGuidString();
    std::optional<remote::BusinessReply> reply;
    // If forms::survives reports false, the method returns false without touching any member.
    if (!forms::survives(this, [&] {
            reply = remote::updateForForm(this, context(), QStringLiteral("GetCarType"),
                                          carmodel::customModelParams(id, m), remote::FailureNotice::silent());
        }))
        return false;
    // The call itself is silent on failure, so this info box is the only notice the user gets.
    if (!reply) {
        services().showInfoBox(carmodel::customSaveFailedText(), this);
        return false;
    }
    CTid = id;
    KQName = carmodel::customModelName(m);
    CarType = m.carType;
    ProdYear = m.prodYear;
    OutpVolu = m.outpVolu;
    GboxTyp = m.gboxTyp;
    EnginTyp = m.enginTyp;
    ModlYear = m.modlYear;
    Brand = m.brand;
    return true;
}

void TFrmCarModelSelection::btnSelectClick()
{
    // Disabled right away, so a second click cannot start a second save while one is running.
    btnSelect->setEnabled(false);
    switch (tbcPages->currentIndex()) {
    case pgVin:
        // VIN page: the values come from the decoded result labels, and VOrg 1 marks a VIN-sourced
        // choice.
        CTid = carid1;
        vin = lblVIN->text();
        VOrg = 1;
        org = 0;
        KQName = lblName->text();
        CarType = lblCarType->text();
        OutpVolu = lblOutpVolu->text();
        GboxTyp = lblGboxTyp->text();
        ModlYear = lblModlYear->text();
        Brand = lblBrand->text();
        break;
    case pgCascade:
        // Cascade page: carid2 and KQName were already set when the brand was picked.
        CTid = carid2;
        vin = edtCVIN->text();
        VOrg = 0;
        CarType = FSelName;
        ProdYear = cmbProdYear->currentText();
        OutpVolu = cmbOutpVolu->currentText();
        GboxTyp = cmbGbox->currentText();
        EnginTyp = cmbEnginTyp->currentText();
        ModlYear = cmbModlYear->currentText();
        Brand = cmbBrand->currentText();
        break;
    case pgManual: {
        vin = edtMVIN->text();
        VOrg = 0;
        bool saved = false;
        if (!forms::survives(this, [&] { saved = saveCustomModel(); }))
            return;
        // A failed save re-enables the button and keeps the dialog open so the user can retry.
        if (!saved) {
            btnSelect->setEnabled(true);
            return;
        }
        break;
    }
    }
    // The button is enabled again before the dialog closes with Accepted.
    btnSelect->setEnabled(true);
    done(QDialog::Accepted);
}
