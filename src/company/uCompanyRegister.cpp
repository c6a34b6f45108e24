/*
 * A frameless dialog that registers a company: its names and numbers, location, address, three
 * pictures and contact data. After construction, a single-shot timer loads the region tables and
 * fills three cascaded drop-downs. A province refills the cities, a city refills the districts,
 * and each change stores its region id in FDistrict2 to FDistrict4. The picture buttons keep each
 * chosen file's full path and show only its name. Submitting runs the checks and shows a red mark
 * beside each failed row. It then uploads the three pictures in turn and posts the entries with
 * their file ids. On acceptance it shows the success box and accepts. m_submitting and
 * forms::survives keep re-entry and a destroyed form from touching the widgets mid-call.
 */
#include "company/uCompanyRegister.h"

#include "company/CompanyRegisterKeys.h"
#include "company/uCompanyRegisterSuccess.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "frame/kqPublic.Common.Information.h"
#include "frame/uBase.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/TabChain.h"
#include "platform/widgets/Teardown.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uConst.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

using namespace companyregister;

namespace {

// The selectors depend on object names and on the "role" property that captionLabel, sectionLabel,
// pickButton and makeMarks set. The readOnly rule matches the three picture-name fields.
const char* const kStyle = R"(
#FrmCompanyRegister { background: white; border: 1px solid #b7c4bd; }
QLabel { color: #46514c; }
QLabel[role="caption"] { color: #2b3430; }
QLabel[role="section"] { color: #2e7d5b; font-weight: bold; border-bottom: 1px solid #e1e6e3; padding-bottom: 3px; }
QLabel[role="mark"] { color: #d0342c; }
QLineEdit {
  border: 1px solid #c9d3ce; border-radius: 3px; padding: 0 6px; background: white; color: #1f2723; min-height: 26px;
}
QLineEdit:focus { border: 1px solid #2e7d5b; }
QLineEdit:disabled { background: #f3f5f4; color: #9aa39f; border-color: #dde3e0; }
QLineEdit[readOnly="true"] { background: #f7f9f8; }
QPushButton[role="pick"] {
  border: 1px solid #2e7d5b; border-radius: 3px; color: #2e7d5b; background: white; padding: 0 10px; min-height: 26px;
}
QPushButton[role="pick"]:hover { background: #e8f3ee; }
QPushButton#btnSave {
  background: #2e7d5b; color: white; border: none; border-radius: 4px; font-size: 15px; font-weight: bold;
  letter-spacing: 2px;
}
QPushButton#btnSave:hover { background: #35906a; }
QPushButton#btnSave:disabled { background: #9fc4b3; }
#pnlBand { background: #f3f8f5; border-top: 1px solid #e1e6e3; }
#lblBand { color: #2e7d5b; }
#lblHelp { color: #6b7671; }
QToolButton#imgClose { border: none; color: white; font-size: 18px; background: transparent; }
QToolButton#imgClose:hover { background: #c0392b; }
)";

// The header picture: the form's title on the platform's green; pressing it drags the borderless window.
class RegisterHeader : public QWidget {
public:
    explicit RegisterHeader(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("imgHeader"));
        // The height is fixed at 54 pixels. The size-all cursor shows that the header drags the
        // window.
        setFixedHeight(54);
        setCursor(Qt::SizeAllCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient runs left to right across the full width, from the darker green to the
        // lighter one.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(0x25, 0x6a, 0x4c));
        g.setColorAt(1, QColor(0x3a, 0x9a, 0x70));
        p.fillRect(rect(), g);
        const QImage glyph = ui::glyphImage(ui::Glyph::Company, 28);
        // The glyph is drawn 18 pixels from the left and centred vertically. For a 28-pixel-high
        // image in the 54-pixel header, y is (54 - 28) / 2 = 13.
        p.drawImage(QPoint(18, (height() - glyph.height()) / 2), glyph);
        QFont f = font();
        f.setPixelSize(19);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // The text starts 58 pixels in, which clears the glyph ending at 18 + 28 = 46.
        p.drawText(rect().adjusted(58, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text::caption);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // startSystemMove hands the drag to the window system. It needs a native window handle, so
        // the press does nothing without one.
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }
};

QLabel* captionLabel(QWidget* parent, const QString& text)
{
    // A full-width colon is appended to every caption.
    QLabel* l = forms::fieldCaption(parent, text + QStringLiteral("："));
    l->setProperty("role", QStringLiteral("caption"));
    return l;
}

QLabel* sectionLabel(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setProperty("role", QStringLiteral("section"));
    return l;
}

QLineEdit* edit(QWidget* parent, const QString& objectName, int maxLength, const QString& hint)
{
    QLineEdit* e = forms::limitedEdit(parent, objectName, maxLength);
    e->setPlaceholderText(hint);
    return e;
}

QComboBox* dropDown(QWidget* parent, const char* objectName)
{
    QComboBox* c = forms::choiceBox(parent, {}, objectName);
    // The list is not editable, so only its listed entries can be chosen.
    c->setEditable(false);
    c->setMinimumWidth(120);
    c->setMinimumHeight(28);
    return c;
}

QPushButton* pickButton(QWidget* parent, const char* objectName)
{
    QPushButton* b = forms::button(parent, QStringLiteral("选择图片…"), objectName);
    b->setProperty("role", QStringLiteral("pick"));
    b->setCursor(Qt::PointingHandCursor);
    // With autoDefault off, the button never becomes the dialog's default, so Enter in a field
    // does not press it.
    b->setAutoDefault(false);
    return b;
}

// The fields of a row side by side, 6 pixels apart, `stretched` taking what the others leave.
QHBoxLayout* fieldsRow(std::initializer_list<QWidget*> fields, QWidget* stretched = nullptr)
{
    auto* h = new QHBoxLayout;
    h->setSpacing(6);
    // Only `stretched` gets stretch factor 1. When it is null, every field keeps factor 0.
    for (QWidget* w : fields)
        h->addWidget(w, w == stretched ? 1 : 0);
    return h;
}

// A direct call that went nowhere (refused by its check, or no connection): its text says why.
bool sentNothing(const remote::BusinessReply& reply)
{
    // A reply that sent nothing has a null value but a reason in detail. A default-constructed
    // reply has an empty detail, so it does not count as sent nothing.
    return reply.value.isNull() && !reply.detail.isEmpty();
}

}  // namespace

TFrmCompanyRegister::TFrmCompanyRegister(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("FrmCompanyRegister"));
    setWindowTitle(text::caption);
    // Without a frame, RegisterHeader provides the dragging and imgClose provides closing.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(kStyle));
    // tmr1Timer loads the region tables from DataPath.
    DataPath = AppDataPath();
    m_enterAsTab = new EnterAsTab(this);
    // One filter admits digits only; the other admits digits, Latin letters and the hyphen. The
    // fields are attached to them in makeCompanyFields and makeContactFields.
    m_digits = new RegisterKeyFilter(services(), QStringLiteral("0-9"), this);
    m_licenceChars = new RegisterKeyFilter(services(), QStringLiteral("0-9A-Za-z\\-"), this);
    buildControls();

    // The regions load once the window is up, so the form shows at once.
    tmr1 = new QTimer(this);
    tmr1->setSingleShot(true);
    // The timer fires once, 500 ms after construction.
    tmr1->setInterval(500);
    connect(tmr1, &QTimer::timeout, this, &TFrmCompanyRegister::tmr1Timer);
    tmr1->start();
}

TFrmCompanyRegister::~TFrmCompanyRegister()
{
    // The base destructor hides the window after this: the focused field's last signals must not reach it.
    ui::disconnectChildrenFrom(this);
}

ui::UiServices& TFrmCompanyRegister::services() const
{
    return m_context.services();
}

void TFrmCompanyRegister::buildControls()
{
    buildHeader();
    makeCompanyFields();
    makeContactFields();
    makePictureFields();
    // In these fields, Enter moves on like Tab instead of submitting.
    for (QWidget* w : std::initializer_list<QWidget*>{edtName, edtLinkMan, edtOthSourc, cbbDistrict2, cbbDistrict3,
                                                      cbbDistrict4, cbbSource})
        m_enterAsTab->bind(w);
    // The marks must exist before buildFieldGrid, which places them through mark().
    makeMarks();
    QGridLayout* grid = buildFieldGrid();
    // The terms' glyph comes right after its field in the Tab round.
    for (QLineEdit* e : {edtName, edtLicense, edtNatinTax})
        if (auto* glyph = e->findChild<QToolButton*>(QStringLiteral("btnTerms")))
            QWidget::setTabOrder(e, glyph);

    btnSave = forms::button(this, QStringLiteral("提交注册"), "btnSave");
    btnSave->setCursor(Qt::PointingHandCursor);
    // With autoDefault off, Enter in a field never submits the form; only a click or Space on the
    // button does.
    btnSave->setAutoDefault(false);
    btnSave->setFixedSize(180, 38);
    connect(btnSave, &QPushButton::clicked, this, &TFrmCompanyRegister::btnSaveClick);
    QWidget* band = buildBand();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(28, 14, 28, 10);
    body->setSpacing(12);
    body->addLayout(grid);
    body->addWidget(btnSave, 0, Qt::AlignHCenter);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(1, 1, 1, 1);
    root->setSpacing(0);
    root->addWidget(imgHeader);
    root->addLayout(body, 1);
    root->addWidget(band);
    setFixedWidth(820);
    // This call sets the other-source field for the initial index. The form is not yet visible, so
    // it takes no focus.
    cbbSourceChange();
}

void TFrmCompanyRegister::buildHeader()
{
    imgHeader = new RegisterHeader(this);
    imgClose = new QToolButton(imgHeader);
    imgClose->setObjectName(QStringLiteral("imgClose"));
    imgClose->setText(QStringLiteral("✕"));
    imgClose->setToolTip(QStringLiteral("关闭"));
    imgClose->setCursor(Qt::PointingHandCursor);
    imgClose->setFixedSize(44, 34);
    connect(imgClose, &QToolButton::clicked, this, &QDialog::reject);
    auto* headerRow = new QHBoxLayout(imgHeader);
    headerRow->setContentsMargins(0, 0, 6, 0);
    headerRow->addStretch(1);
    headerRow->addWidget(imgClose, 0, Qt::AlignTop);
}

// The company's names and numbers, with the terms behind a glyph in each, and where it is.
void TFrmCompanyRegister::makeCompanyFields()
{
    edtName = edit(this, QStringLiteral("edtName"), 50, QStringLiteral("请输入营业执照上的公司法定名称"));
    edtLicense = edit(this, QStringLiteral("edtLicense"), 20, QStringLiteral("请输入营业执照号码"));
    edtNatinTax = edit(this, QStringLiteral("edtNatinTax"), 20, QStringLiteral("请输入国税税务登记证号"));
    edtLandTax = edit(this, QStringLiteral("edtLandTax"), 20, QString());
    // The land-tax field stays hidden. Its text still goes into entries() and it still gets the
    // licence filter.
    edtLandTax->setVisible(false);
    for (QLineEdit* e : {edtName, edtLicense, edtNatinTax}) {
        // The glyph inside the field shows the registration terms.
        QAction* terms = e->addAction(ui::glyphIcon(ui::Glyph::Document), QLineEdit::TrailingPosition);
        terms->setToolTip(QStringLiteral("注册须知"));
        connect(terms, &QAction::triggered, this, &TFrmCompanyRegister::showTerms);
        // A Tab stop, so that the terms are read by keys as well (Space or Enter on it).
        for (QObject* shown : terms->associatedObjects())
            if (auto* glyph = qobject_cast<QToolButton*>(shown)) {
                glyph->setObjectName(QStringLiteral("btnTerms"));
                glyph->setAccessibleName(terms->toolTip());
                glyph->setFocusPolicy(Qt::TabFocus);
            }
    }
    for (QLineEdit* e : {edtLicense, edtNatinTax, edtLandTax})
        m_licenceChars->attach(e);

    cbbDistrict2 = dropDown(this, "cbbDistrict2");
    cbbDistrict3 = dropDown(this, "cbbDistrict3");
    cbbDistrict4 = dropDown(this, "cbbDistrict4");
    // The three region lists stay disabled until tmr1Timer or fillLevel gives them entries.
    cbbDistrict2->setEnabled(false);
    cbbDistrict3->setEnabled(false);
    cbbDistrict4->setEnabled(false);
    // Each index change drives the cascade into the level below; see fillLevel.
    connect(cbbDistrict2, &QComboBox::currentIndexChanged, this, &TFrmCompanyRegister::cbbDistrict2Change);
    connect(cbbDistrict3, &QComboBox::currentIndexChanged, this, &TFrmCompanyRegister::cbbDistrict3Change);
    connect(cbbDistrict4, &QComboBox::currentIndexChanged, this, &TFrmCompanyRegister::cbbDistrict4Change);
}

// The contact, the phones (digits only), how the company heard of the platform, the address.
void TFrmCompanyRegister::makeContactFields()
{
    // The contact's name is limited to 5 characters.
    edtLinkMan = edit(this, QStringLiteral("edtLinkMan"), 5, QStringLiteral("请输入联系人姓名"));
    edtAreaCode = edit(this, QStringLiteral("edtAreaCode"), 4, QStringLiteral("区号"));
    edtTelephone = edit(this, QStringLiteral("edtTelephone"), 8, QStringLiteral("电话号码"));
    edtExtsNum = edit(this, QStringLiteral("edtExtsNum"), 8, QStringLiteral("分机号"));
    edtMobile = edit(this, QStringLiteral("edtMobile"), 11, QStringLiteral("请输入联系人手机号码"));
    for (QLineEdit* e : {edtAreaCode, edtTelephone, edtExtsNum, edtMobile})
        m_digits->attach(e);
    edtAreaCode->setFixedWidth(64);
    edtExtsNum->setFixedWidth(90);

    cbbSource = dropDown(this, "cbbSource");
    // cbbSourceChange treats the last entry as "other", which shows its description field.
    cbbSource->addItems(sourceNames());
    connect(cbbSource, &QComboBox::currentIndexChanged, this, &TFrmCompanyRegister::cbbSourceChange);
    edtOthSourc = edit(this, QStringLiteral("edtOthSourc"), 50, QStringLiteral("其他来源说明"));
    cxtxtdt1 = edit(this, QStringLiteral("cxtxtdt1"), 100, QStringLiteral("请输入详细的联系地址"));
}

// The pictures' file names, filled by their buttons only.
void TFrmCompanyRegister::makePictureFields()
{
    edtLicenseImg = edit(this, QStringLiteral("edtLicenseImg"), 255, QStringLiteral("图片大小不超过2MB"));
    edtNatinTaxImg = edit(this, QStringLiteral("edtNatinTaxImg"), 255, QStringLiteral("图片大小不超过2MB"));
    edtCompanyImg = edit(this, QStringLiteral("edtCompanyImg"), 255, QStringLiteral("图片大小不超过2MB"));
    for (QLineEdit* e : {edtLicenseImg, edtNatinTaxImg, edtCompanyImg}) {
        // Read-only with no focus: only choosePicture fills these fields.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    btnLicenseImg = pickButton(this, "btnLicenseImg");
    btnNatinTaxImg = pickButton(this, "btnNatinTaxImg");
    btnCompanyImg = pickButton(this, "btnCompanyImg");
    connect(btnLicenseImg, &QPushButton::clicked, this, &TFrmCompanyRegister::btnLicenseImgClick);
    connect(btnNatinTaxImg, &QPushButton::clicked, this, &TFrmCompanyRegister::btnNatinTaxImgClick);
    connect(btnCompanyImg, &QPushButton::clicked, this, &TFrmCompanyRegister::btnCompanyImgClick);
}

void TFrmCompanyRegister::makeMarks()
{
    // There is one hidden label per Mark in kMarks. CheckData decides which ones show.
    for (Mark m : kMarks) {
        auto* l = new QLabel(markText(m), this);
        l->setObjectName(markObjectName(m));
        l->setProperty("role", QStringLiteral("mark"));
        // The column keeps its width while the marks come and go, so the fields never jump.
        QSizePolicy keep = l->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        l->setSizePolicy(keep);
        l->setVisible(false);
        m_marks.insert(m, l);
    }
}

// The fields in their sections, a row each: its caption, its fields, the mark of its check.
QGridLayout* TFrmCompanyRegister::buildFieldGrid()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // The caption column is at least 120 pixels wide, and the fields column takes all extra width.
    grid->setColumnMinimumWidth(0, 120);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Each line puts the caption in column 0, the fields in column 1 and the optional mark in
    // column 2, then moves to the next row.
    auto line = [&](const QString& caption, QLayout* fields, std::optional<Mark> m) {
        grid->addWidget(captionLabel(this, caption), row, 0);
        grid->addLayout(fields, row, 1);
        if (m)
            grid->addWidget(mark(*m), row, 2);
        ++row;
    };
    // A section title spans all three columns and takes its own row.
    auto section = [&](const QString& title) { grid->addWidget(sectionLabel(this, title), row++, 0, 1, 3); };
    // Each call makes a new label, because one widget can sit in only one place in a layout.
    auto dash = [this] { return new QLabel(QStringLiteral("-"), this); };

    section(QStringLiteral("企业信息"));
    line(QStringLiteral("企业法定名称"), fieldsRow({edtName}), Mark::Name);
    line(QStringLiteral("企业营业执照号码"), fieldsRow({edtLicense}), Mark::License);
    line(QStringLiteral("国税税务登记证号"), fieldsRow({edtNatinTax}), Mark::NatinTax);
    // The location row gets no mark.
    line(QStringLiteral("企业所在地"), fieldsRow({cbbDistrict2, cbbDistrict3, cbbDistrict4}), std::nullopt);
    line(QStringLiteral("联系地址"), fieldsRow({cxtxtdt1}), Mark::Address);
    section(QStringLiteral("证照图片"));
    line(QStringLiteral("营业执照"), fieldsRow({edtLicenseImg, btnLicenseImg}), Mark::LicenseImg);
    line(QStringLiteral("国税税务登记证"), fieldsRow({edtNatinTaxImg, btnNatinTaxImg}), Mark::NatinTaxImg);
    line(QStringLiteral("企业店面"), fieldsRow({edtCompanyImg, btnCompanyImg}), Mark::CompanyImg);
    section(QStringLiteral("联系方式"));
    line(QStringLiteral("联系人姓名"), fieldsRow({edtLinkMan}), Mark::LinkMan);
    // Only the telephone number widens; the area code and extension keep their fixed widths.
    line(QStringLiteral("固话"), fieldsRow({edtAreaCode, dash(), edtTelephone, dash(), edtExtsNum}, edtTelephone),
         Mark::Telephone);
    line(QStringLiteral("验证手机"), fieldsRow({edtMobile}), Mark::Mobile);
    line(QStringLiteral("获知来源"), fieldsRow({cbbSource, edtOthSourc}, edtOthSourc), Mark::OthSourc);
    // The fields were made by kind, not where they stand.
    ui::chainTabOrder({edtName, edtLicense, edtNatinTax, cbbDistrict2, cbbDistrict3, cbbDistrict4, cxtxtdt1,
                       btnLicenseImg, btnNatinTaxImg, btnCompanyImg, edtLinkMan, edtAreaCode, edtTelephone, edtExtsNum,
                       edtMobile, cbbSource, edtOthSourc});
    return grid;
}

// The band at the foot: what registering gives, and where to ask.
QWidget* TFrmCompanyRegister::buildBand()
{
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("pnlBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    lblBand = new QLabel(text::band, band);
    lblBand->setObjectName(QStringLiteral("lblBand"));
    // The help text and the help number share one label.
    lblHelp = new QLabel(text::help + text::helpNumber, band);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    auto* rows = new QVBoxLayout(band);
    rows->setContentsMargins(24, 8, 24, 10);
    rows->setSpacing(3);
    rows->addWidget(lblBand);
    rows->addWidget(lblHelp);
    return band;
}

// ---- Showing and the regions ----------------------------------------------------------------------------------------

void TFrmCompanyRegister::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The source starts at "朋友介绍" when the form first shows. Not on every activation: coming back from the terms
    // notice (or from another program) must not throw away a chosen "其他" and its text.
    if (!m_shownOnce) {
        m_shownOnce = true;
        // setCurrentIndex emits no change when the index is already 0, so cbbSourceChange is
        // called directly to hide the other-source field and clear its text.
        cbbSource->setCurrentIndex(0);
        cbbSourceChange();
        // The user starts typing the company's name; ✕ comes first only in the Tab round, where it stands.
        edtName->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmCompanyRegister::tmr1Timer()
{
    // The timer is single-shot; stopping it again does no harm.
    tmr1->stop();
    QString error;
    // On failure, the province list stays empty and disabled, so btnSaveClick later refuses with
    // text::noLocation.
    if (!Regions.load(DataPath, &error)) {
        services().messageDlg(text::regionsUnreadable + QStringLiteral("\r") + error, ui::Icon::Warning, ui::Ok, this);
        return;
    }
    {
        // The signals are blocked while filling, so cbbDistrict2Change does not run once for each
        // added province.
        const QSignalBlocker block(cbbDistrict2);
        cbbDistrict2->clear();
        for (const Region& r : std::as_const(Regions.provinces))
            cbbDistrict2->addItem(r.name);
        cbbDistrict2->setCurrentIndex(-1);
    }
    cbbDistrict2->setEnabled(cbbDistrict2->count() > 0);
    // After unblocking, the move from -1 to 0 emits a change. That fills the first province's
    // cities, which in turn fill that city's districts.
    cbbDistrict2->setCurrentIndex(cbbDistrict2->count() > 0 ? 0 : -1);
    // The platform's home region when the tables have it; otherwise the first entries stay chosen.
    chooseByPlace(cbbDistrict2, kStartProvince);
    // Each match refills the level below before the next lookup runs. So the city is searched
    // among the chosen province's cities, and the district among the chosen city's districts.
    chooseByPlace(cbbDistrict3, kStartCity);
    chooseByPlace(cbbDistrict4, kStartDistrict);
}

void TFrmCompanyRegister::chooseByPlace(QComboBox* list, const QString& wanted)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->itemText(i);
    const int index = indexOfPlace(names, wanted);
    // indexOfPlace gives a negative index when the name is absent, and then the current entry
    // stays.
    if (index >= 0)
        list->setCurrentIndex(index);
}

void TFrmCompanyRegister::fillLevel(QComboBox* list, const QList<Region>& rows)
{
    {
        // Filling with signals blocked and then setting index 0 emits exactly one change, which
        // continues the cascade downward. With no rows, the list stays empty, disabled and at
        // index -1.
        const QSignalBlocker block(list);
        list->clear();
        for (const Region& r : rows)
            list->addItem(r.name);
        list->setCurrentIndex(-1);
    }
    list->setEnabled(!rows.isEmpty());
    if (!rows.isEmpty())
        list->setCurrentIndex(0);
}

void TFrmCompanyRegister::cbbDistrict2Change()
{
    const int index = cbbDistrict2->currentIndex();
    // A cleared list reports -1, which is ignored here along with any index past the provinces.
    if (index < 0 || index >= Regions.provinces.size())
        return;
    // Every lower id goes with the old province, also when the new one has no cities to choose from.
    FDistrict2 = Regions.provinces[index].id;
    FDistrict3.clear();
    FDistrict4.clear();
    m_cityRows = RegionTables::childrenOf(Regions.cities, FDistrict2);
    m_districtRows.clear();
    // The districts are emptied before the cities are filled. If the new province has no cities,
    // no district from the old province remains listed.
    fillLevel(cbbDistrict4, {});
    fillLevel(cbbDistrict3, m_cityRows);
}

void TFrmCompanyRegister::cbbDistrict3Change()
{
    const int index = cbbDistrict3->currentIndex();
    if (index < 0 || index >= m_cityRows.size())
        return;
    FDistrict3 = m_cityRows[index].id;
    FDistrict4.clear();
    m_districtRows = RegionTables::childrenOf(Regions.districts, FDistrict3);
    // This also clears the district list when the city has no districts.
    fillLevel(cbbDistrict4, m_districtRows);
}

void TFrmCompanyRegister::cbbDistrict4Change()
{
    const int index = cbbDistrict4->currentIndex();
    if (index < 0 || index >= m_districtRows.size())
        return;
    FDistrict4 = m_districtRows[index].id;
}

void TFrmCompanyRegister::cbbSourceChange()
{
    // The last entry in the list counts as "other".
    const bool other = cbbSource->currentIndex() == cbbSource->count() - 1;
    edtOthSourc->setEnabled(other);
    edtOthSourc->setVisible(other);
    if (other) {
        // Focus moves only once the form is visible, so the call from buildControls takes no
        // focus.
        if (isVisible())
            edtOthSourc->setFocus();
    } else {
        edtOthSourc->clear();
        // The field can no longer fail its check, so its mark is hidden too.
        mark(Mark::OthSourc)->setVisible(false);
    }
}

void TFrmCompanyRegister::showTerms()
{
    // The terms notice is a modal dialog on the stack, and it is destroyed when this method
    // returns.
    TFrmInformation info(this);
    info.DisplayCaption = text::termsCaption;
    info.DisplayText = text::terms();
    services().execDialog(&info);
}

// ---- Pictures -------------------------------------------------------------------------------------------------------

QString& TFrmCompanyRegister::fullNameOf(Picture picture)
{
    // Any picture other than License or NatinTax maps to the company picture.
    return picture == Picture::License ? FFullNameLicense
           : picture == Picture::NatinTax ? FFullNameNatinTax
                                          : FFullNameCompany;
}

QLineEdit* TFrmCompanyRegister::nameFieldOf(Picture picture) const
{
    return picture == Picture::License ? edtLicenseImg : picture == Picture::NatinTax ? edtNatinTaxImg : edtCompanyImg;
}

void TFrmCompanyRegister::choosePicture(Picture picture)
{
    const QString path = forms::unlessClosed(
        this, [this] { return services().openFileName(this, QStringLiteral("打开"), text::fileFilter); });
    // An empty path leaves the field and the stored path unchanged.
    if (path.isEmpty())
        return;
    // When pictureRefusal returns a reason, it is shown and the earlier choice stays.
    if (const std::optional<QString> refusal = pictureRefusal(path)) {
        services().messageDlg(*refusal, ui::Icon::Warning, ui::Ok, this);
        return;
    }
    nameFieldOf(picture)->setText(QFileInfo(path).fileName());
    // The full path kept here is what uploadPicture sends; the field shows only the file name.
    fullNameOf(picture) = path;
}

// ---- Checks and the submission ----------------------------------------------------------------------------------------

Entries TFrmCompanyRegister::entries() const
{
    Entries e;
    e.name = edtName->text();
    e.license = edtLicense->text();
    e.natinTax = edtNatinTax->text();
    e.landTax = edtLandTax->text();
    e.district2 = FDistrict2;
    e.district3 = FDistrict3;
    e.district4 = FDistrict4;
    e.linkMan = edtLinkMan->text();
    e.areaCode = edtAreaCode->text();
    e.telephone = edtTelephone->text();
    e.extsNum = edtExtsNum->text();
    e.mobile = edtMobile->text();
    e.sourceIndex = cbbSource->currentIndex();
    e.othSourc = edtOthSourc->text();
    e.address = cxtxtdt1->text();
    e.licenseImg = edtLicenseImg->text();
    e.natinTaxImg = edtNatinTaxImg->text();
    e.companyImg = edtCompanyImg->text();
    return e;
}

bool TFrmCompanyRegister::CheckData()
{
    // Each mark shows exactly when its check failed, so marks from an earlier attempt disappear
    // once their fields pass.
    const QList<Mark> failed = failedMarks(entries());
    for (Mark m : kMarks)
        mark(m)->setVisible(failed.contains(m));
    return failed.isEmpty();
}

QString TFrmCompanyRegister::uploadPicture(Picture picture, bool& alive)
{
    const QString path = fullNameOf(picture);
    // Existence is checked at submission, since the file may have moved after it was chosen.
    if (!QFileInfo::exists(path)) {
        services().messageDlg(pictureMissing(picture, path), ui::Icon::Warning, ui::Ok, this);
        return {};
    }
    remote::BusinessReply reply;
    alive = forms::survives(this, [&] {
        reply = remote::directUpdateFile(m_context.remote(), kKindRegistration, pictureTitle(picture), path,
                                         kPictureContent);
    });
    // When the form was destroyed during the upload, the result is empty and no widget is touched.
    if (!alive)
        return {};
    QString failure;
    // A call that sent nothing shows its own reason; any other failure wraps the detail in
    // uploadFailed's text.
    if (!reply.ok())
        failure = sentNothing(reply) ? reply.detail : uploadFailed(picture, reply.detail);
    if (!failure.isEmpty()) {
        services().messageDlg(failure, ui::Icon::Warning, ui::Ok, this);
        return {};
    }
    // The file id comes from the reply's "FileID" field. btnSaveClick stops on an empty id.
    return reply.value.record().text(u"FileID");
}

void TFrmCompanyRegister::btnSaveClick()
{
    // One submission at a time: the window stays live while the pictures go up.
    if (m_submitting)
        return;
    if (!CheckData())
        return;
    // An empty province table means the region tables never loaded.
    if (Regions.provinces.isEmpty()) {
        services().messageDlg(text::noLocation, ui::Icon::Warning, ui::Ok, this);
        return;
    }
    m_submitting = true;
    // btnSave stays disabled for the rest of this call.
    const auto busy = forms::disabledWhile(btnSave);
    // The scope guard resets m_submitting on every return below.
    const auto release = qScopeGuard(forms::guarded(this, [this] { m_submitting = false; }));

    FileIds ids;
    // targets[i] receives the file id of kPictures[i].
    QString* targets[] = {&ids.license, &ids.natinTax, &ids.company};
    for (int i = 0; i < 3; ++i) {
        bool alive = true;
        *targets[i] = uploadPicture(kPictures[i], alive);
        // The loop stops at the first failure, so later pictures are not sent. Pictures already
        // uploaded are sent again on the next attempt.
        if (!alive || targets[i]->isEmpty())
            return;
    }

    remote::BusinessReply reply;
    const bool alive = forms::survives(this, [&] {
        // The entries are read again here and posted together with the three file ids.
        reply = remote::directPostContent(m_context.remote(), kSubmitName, kTypeRegistration, postData(entries(), ids));
    });
    // A failed connection is checked before alive: its reason is shown only when the form still
    // exists.
    if (sentNothing(reply)) {
        // The connection failed: its message says it all.
        if (alive)
            services().messageDlg(reply.detail, ui::Icon::Warning, ui::Ok, this);
        return;
    }
    if (!alive)
        return;
    const bool accepted = reply.ok();
    QString shown;
    // Only an error answer or a refusal has its detail shown; other statuses show nothing here.
    if (reply.status == remote::BusinessReply::Status::ErrorAnswer || reply.status == remote::BusinessReply::Status::Refused)
        shown = reply.detail;
    if (!shown.isEmpty() &&
        !forms::survives(this, [&] { services().messageDlg(shown, ui::Icon::Warning, ui::Ok, this); }))
        return;
    // After any detail has been shown, a refused submission also gets the general failure message.
    if (!accepted) {
        // The entries stay; a new attempt uploads the pictures again.
        services().messageDlg(text::submitFailed, ui::Icon::Warning, ui::Ok, this);
        return;
    }
    TFrmCompanyRegisterSuccess box(services(), m_context.remote().settings().webSiteUrl(), this);
    // The dialog accepts only if the form is still there after the success box closes.
    if (forms::survives(this, [&] { services().execDialog(&box); }))
        accept();
}
