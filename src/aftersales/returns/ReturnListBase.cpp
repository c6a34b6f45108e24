#include "aftersales/returns/ReturnListBase.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/CardListFrame.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/FormWidgets.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "forms/cards/EnquiryCardText.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/Orders.h"
#include "forms/contracts/Pictures.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/FileGroups.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/IChatFacade.h"
#include "remote/Reminders.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/RemoteError.h"
#include "remote/uTools.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace kq;

namespace returns {

namespace {

constexpr int kGridWidth = 977;  // cards of 967 pixels and the grid's margins
constexpr int kHeadRow = 40;
constexpr int kMoreRow = 36;
const QColor kCard(255, 255, 255);
const QColor kCardBorder(196, 208, 226);
const QColor kAccent(66, 123, 189);
const QColor kInk(51, 51, 51);
const QColor kHeaderGrey(238, 242, 247);
const QColor kLink(30, 99, 196);
const QColor kLinkHot(255, 102, 0);

namespace tag {
const QString DocNum = QStringLiteral("PurDocNum"), Owner = QStringLiteral("KQOwnName"),
              CarType = QStringLiteral("CarTypeName"), CreMan = QStringLiteral("CreMan"),
              AprMan = QStringLiteral("AprMan"), PartName = QStringLiteral("KQPartName"),
              Quality = QStringLiteral("Quality"), ImgNum = QStringLiteral("ImgNum");
}  // namespace tag

// The details request names each record of the page by its DatarowID.
ParamText detailKeys(MemTable& ids)
{
    ParamText keys;
    int i = 0;
    for (ids.first(); !ids.eof(); ids.next())
        keys.add(QStringLiteral("ApplyID") + QString::number(++i), ids.fieldByName(u"DatarowID").asString());
    keys.add(QStringLiteral("DocCount"), i);
    return keys;
}

paging::CardListSpec listSpec(const QString& business)
{
    paging::CardListSpec spec;
    spec.business = business;
    spec.pageSize = kPageSize;
    spec.dataActions = {2, 3, 4};
    spec.detailKeys = &detailKeys;
    // The details request repeats the state of the count whose pages are shown.
    spec.tailOfCount = {QStringLiteral("DocKind")};
    spec.progressTitle = kProgressTitle;
    // A count leaves the focus where it was.
    spec.focusCardsAfterCount = false;
    return spec;
}

QFont cardFont(bool bold = false)
{
    QFont f = formFont(12);
    f.setBold(bold);
    return f;
}

// The picture badge: the camera when the part has pictures, a faint one inviting an upload when it has none.
QPixmap pictureBadgeImage(int image)
{
    const QPixmap camera = enquirycards::pictureIcon();
    if (image == 7)
        return camera;
    QPixmap faint(camera.size());
    faint.setDevicePixelRatio(camera.devicePixelRatio());
    faint.fill(Qt::transparent);
    QPainter p(&faint);
    p.setOpacity(0.35);
    p.drawPixmap(0, 0, camera);
    return faint;
}

}  // namespace

ReturnListBase::ReturnListBase(AppContext& context, const Setup& setup, QWidget* parent)
    : TFrmBase(context, parent), paging::CardListForm(*this, context, services(), listSpec(setup.business)),
      m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    resize(1040, 720);
    FDocKind = setup.states.value(0).docKind;

    kbmtblUser = new MemTable(this);
    kbmtblPartImgNum = new MemTable(this);
    tmrRecount = reloadTimer();

    for (int i = 0; i < setup.states.size(); ++i) {
        const ListState& s = setup.states[i];
        QAction* a = listAction(s.caption, i % 2 ? ui::Glyph::ReturnManage : ui::Glyph::Return, "");
        a->setObjectName(QStringLiteral("actState") + s.docKind);
        a->setToolTip(s.hint);
        connect(a, &QAction::triggered, this, [this, i] { selectState(i); });
        stateActions << a;
    }

    assemble({{2, kbmtblPartImgNum}, {1, kbmtblUser}});
    FormCreate();
}

ReturnListBase::~ReturnListBase() = default;

QList<ui::RibbonTabSpec> ReturnListBase::ribbonTabs() const
{
    QList<ui::RibbonGroupSpec> groups;
    for (int i = 0; i < m_setup.states.size(); ++i) {
        const QString& group = m_setup.states[i].group;
        if (groups.isEmpty() || groups.last().caption != group)
            groups.append({group, {}});
        groups.last().items.append({stateActions[i], true});
    }
    return {{QStringLiteral("售后"), groups}};
}

// ---- head ----------------------------------------------------------------------------------------------------------

paging::CardListHead ReturnListBase::buildHead()
{
    auto [panel, rows] = headPanel(6);
    pnlHead = panel;

    // The head holds its title, three conditions and seven buttons within the cards' width.
    auto [first, row] = headRow(panel, kHeadRow, 4);
    QString widest;
    for (const ListState& s : m_setup.states)
        if (s.label.size() > widest.size())
            widest = s.label;
    lblSel1 = paging::headTitle(first, m_setup.states.value(0).label, widest, headFont(13));
    lblSel1->setObjectName(QStringLiteral("lblSel1"));
    row->addWidget(lblSel1);
    const VehicleFields vehicle = headVehicleFields(row, first, {96, 76, 110});
    std::tie(edtPartName, edtPlateNum, btndtCarOwner, actCarOwner) =
        std::tie(vehicle.partName, vehicle.plate, vehicle.owner, vehicle.pick);
    btnSearch = forms::button(first, QStringLiteral("搜索"), "btnSearch", 48);
    row->addWidget(btnSearch);
    btn1 = forms::button(first, QStringLiteral("刷新"), "btn1", 48);
    row->addWidget(btn1);
    lblMoreS = paging::moreLink(first);
    lblMoreS->setObjectName(QStringLiteral("lblMoreS"));
    row->addWidget(lblMoreS);
    row->addStretch(1);
    std::tie(btnLast, btnNext) = paging::headPageButtons(first);
    row->addWidget(btnLast);
    row->addWidget(btnNext);
    rows->addWidget(first);

    pnlMoreS = furtherPanel(panel, "pnlMoreS", kMoreRow);
    auto* more = new QHBoxLayout(pnlMoreS);
    more->setContentsMargins(0, 0, 0, 6);
    more->setSpacing(6);
    edtDocNum = headField(more, pnlMoreS, QStringLiteral("所属采购单号："), "edtDocNum", 150);
    more->addSpacing(12);
    const DateRange period =
        headDateRange(more, pnlMoreS, m_setup.dateCaption, {"chkF", "dtpF", "chkE", "dtpE"});
    std::tie(chkF, dtpF, chkE, dtpE) = std::tie(period.fromOn, period.from, period.toOn, period.to);
    more->addSpacing(12);
    btnClear = forms::button(pnlMoreS, QStringLiteral("清空查询条件"), "btnClear");
    more->addWidget(btnClear);
    more->addStretch(1);
    rows->addWidget(pnlMoreS);

    connect(btnClear, &QPushButton::clicked, this, &ReturnListBase::btnClearClick);
    connect(actCarOwner, &QAction::triggered, this, &ReturnListBase::btnOwnerClick);
    for (QWidget* w : {static_cast<QWidget*>(edtPartName), static_cast<QWidget*>(edtPlateNum),
                       static_cast<QWidget*>(edtDocNum), static_cast<QWidget*>(dtpF), static_cast<QWidget*>(dtpE)})
        bindEnterAsTab(w);

    return {.panel = panel, .fixedHeight = kHeadRow, .further = pnlMoreS, .moreLink = lblMoreS,
            .searchButtons = {btnSearch}, .refreshButtons = {btn1}, .prior = btnLast, .next = btnNext,
            .owner = btndtCarOwner};
}

// ---- search and states ---------------------------------------------------------------------------------------------

void ReturnListBase::readSearch()
{
    SearchInput in;
    readCommonConditions(in, edtPartName, edtPlateNum, {chkF, dtpF, chkE, dtpE});
    in.docNum = edtDocNum->text();
    FSearchPaxParem = searchLines(in);
}

ParamText ReturnListBase::listLines() const
{
    ParamText lines;
    lines.add(QStringLiteral("DocKind"), FDocKind);
    return lines;
}

QString ReturnListBase::nothingFoundText() const
{
    return kNothingFound;
}

void ReturnListBase::selectState(int index)
{
    if (index < 0 || index >= m_setup.states.size())
        return;
    tmrRecount->stop();
    FDocKind = m_setup.states[index].docKind;
    lblSel1->setText(m_setup.states[index].label);
    btnClearClick();
    FSearchPaxParem.clear();
    QueryPageCount();
}

void ReturnListBase::btnClearClick()
{
    edtPartName->clear();
    edtPlateNum->clear();
    btndtCarOwner->clear();
    edtDocNum->clear();
    dtpF->setDate(QDate::currentDate());
    dtpE->setDate(QDate::currentDate());
    chkF->setChecked(false);
    chkE->setChecked(false);
    FSelOwnID.clear();
}

QString ReturnListBase::userName(const QString& userId) const
{
    if (userId.isEmpty() || !kbmtblUser->active())
        return {};
    for (int r = 0; r < kbmtblUser->recordCount(); ++r)
        if (kbmtblUser->value(r, u"DocEntry").toString() == userId)
            return kbmtblUser->value(r, u"ShowName").toString();
    return {};
}

QString ReturnListBase::field(const char16_t* name) const
{
    return kbmtblOrder->fieldByName(QStringView(name)).asString();
}

// ---- cards ---------------------------------------------------------------------------------------------------------

LabelSpec& ReturnListBase::cardLabel(TkqBandTemplate& t, QRect r, const QString& tagName, const QString& caption)
{
    LabelSpec& l = t.addLabel(r);
    l.caption = caption;
    l.Font = cardFont();
    l.FontColor = kInk;
    l.tags.ConstUserData1 = tagName;
    return l;
}

void ReturnListBase::showNote(TkqDBLable* label, const QString& text)
{
    // Laid out as the label paints it: word-wrapped at its width, in its font.
    const QFontMetrics metrics(label->font());
    const auto fits = [&](const QString& shown) {
        return metrics.boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs, shown)
                   .height()
               <= label->height();
    };
    QString shown = text;
    if (!fits(text)) {
        // The longest beginning that fits with the ellipsis.
        qsizetype fitting = 0, tooLong = text.size();
        while (tooLong - fitting > 1) {
            const qsizetype middle = (fitting + tooLong) / 2;
            (fits(text.left(middle) + u'…') ? fitting : tooLong) = middle;
        }
        shown = text.left(fitting) + u'…';
    }
    label->setText(shown);
    label->setToolTip(text);
}

LabelSpec& ReturnListBase::headerCell(TkqBandTemplate& t, QRect r, const QString& caption)
{
    LabelSpec& l = cardLabel(t, r, {}, caption);
    l.Font = cardFont(true);
    l.Transparent = false;
    l.Color = kHeaderGrey;
    l.Alignment = Qt::AlignCenter;
    return l;
}

void ReturnListBase::headerCells(TkqBandTemplate& t, std::initializer_list<HeadColumn> columns)
{
    for (const HeadColumn& c : columns)
        headerCell(t, QRect(c.left, 58, c.width - 1, 24), QString::fromUtf8(c.caption));
}

ImageSpec& ReturnListBase::cardImage(TkqBandTemplate& t, QRect r, const QString& tagName)
{
    ImageSpec& i = t.addImage(r);
    i.tags.ConstUserData1 = tagName;
    i.Cursor = Qt::PointingHandCursor;
    return i;
}

void ReturnListBase::cardHeadLines(TkqBandTemplate& t, const QString& makerCaption)
{
    cardLabel(t, QRect(12, 10, 100, 20), {}, QStringLiteral("所属采购单号："));
    LabelSpec& docNum = cardLabel(t, QRect(106, 10, 150, 20), QStringLiteral("PurDocNum"));
    docNum.FontColor = kLink;
    docNum.MouseHot = true;
    docNum.MouseHotColor = kLinkHot;
    docNum.Cursor = Qt::PointingHandCursor;
    docNum.Hint = QStringLiteral("点击查看采购单详情");
    cardLabel(t, QRect(270, 10, 260, 20), QStringLiteral("KQOwnName"));
    cardLabel(t, QRect(545, 10, 190, 20), QStringLiteral("CreMan")).tags.ConstUserData2 = makerCaption;
    cardLabel(t, QRect(745, 10, 210, 20), QStringLiteral("Credate"));
    cardLabel(t, QRect(12, 32, 90, 20), {}, QStringLiteral("KQ车型简称："));
    LabelSpec& car = cardLabel(t, QRect(100, 32, 160, 20), QStringLiteral("CarTypeName"));
    car.Cursor = Qt::PointingHandCursor;
    car.MouseHot = true;
    car.MouseHotColor = kLinkHot;
    cardLabel(t, QRect(270, 32, 260, 20), QStringLiteral("VIN"));
    cardLabel(t, QRect(545, 32, 190, 20), QStringLiteral("AprMan")).tags.ConstUserData2 = QStringLiteral("审批人：");
    cardLabel(t, QRect(745, 32, 210, 20), QStringLiteral("AprDate"));
}

void ReturnListBase::cardPartColumns(TkqBandTemplate& t, const PartColumns& c)
{
    constexpr int kLeft = 6, kTop = 88;
    LabelSpec& part = cardLabel(t, QRect(kLeft, kTop, c.name, 40), QStringLiteral("KQPartName"));
    part.WordWrap = true;
    part.Font->setBold(true);
    const int quantityLeft = kLeft + c.name, priceLeft = quantityLeft + c.quantity, amountLeft = priceLeft + c.price;
    cardLabel(t, QRect(quantityLeft, kTop, c.quantity, 20), QStringLiteral("Num")).Alignment = Qt::AlignCenter;
    cardLabel(t, QRect(priceLeft, kTop, c.price, 20), QStringLiteral("Price")).Alignment = Qt::AlignCenter;
    cardImage(t, QRect(c.qualityBadge, kTop + 24, 24, 24), QStringLiteral("Quality"));
    cardImage(t, QRect(c.pictureBadge, kTop + 24, 24, 24), QStringLiteral("ImgNum"));
    cardLabel(t, QRect(amountLeft, kTop, c.amount, 20), QStringLiteral("Amount")).Alignment = Qt::AlignCenter;
}

void ReturnListBase::setUpCardBand(TkqBandTemplate& t, int height)
{
    grid->OnAppenBandWithOutItems = [this](TkqBand* b) { onBand(b); };
    t.DataSource = kbmtblOrder;
    t.GuidField = QStringLiteral("DatarowID");
    t.Left = 5;
    t.Width = kGridWidth - 10;
    t.Height = height;
    t.spacing = 12;
    t.style.Color = kCard;
    t.DEFAULTCOLOR = kCard;
    t.style.BorderLine = blLeft | blTop | blRight | blBottom;
    t.style.BorderColor = kCardBorder;
    t.style.HeadLine1 = true;
    t.style.HeadLineHeight1 = 4;
    t.style.HeadLineColor1 = kAccent;
    t.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onLabel(l, b); };
    t.OnAppenImg = [this](TkqImage* i) { onImage(i); };
}

void ReturnListBase::onBand(TkqBand* b)
{
    b->UserData1 = field(u"DatarowID");
    b->UserData2 = field(u"PurchaseID");
    b->UserData3 = field(u"Quality");
    b->UserData4 = field(u"QltBak");
    b->UserData5 = field(u"CarID");
    b->UserData6 = field(u"CarType");
    b->UserData7 = field(u"VIN");
    b->UserData8 = kbmtblOrder->fieldByName(m_setup.pictureKey).asString();
    b->UserData9 = field(u"KQPartName");
    b->UserData10 = field(u"PurDocNum");
}

void ReturnListBase::onLabel(TkqDBLable* l, TkqBand* b)
{
    const QString& key = l->tags.ConstUserData1;
    if (key == tag::DocNum) {
        l->setText(b->UserData10);
        l->events.OnClick = [this, id = b->UserData2, num = b->UserData10](QObject*) { openOrder(id, num); };
    } else if (key == tag::Owner) {
        const QString text = QStringLiteral("车辆称呼：") + enquirycards::vehicleText(field(u"KQOwnName"), field(u"PlateNum"));
        l->setText(text);
        l->setToolTip(text);
    } else if (key == tag::CarType) {
        const enquirycards::StyledText s = enquirycards::carModelText(field(u"CarTypeName"), b->UserData6.toInt());
        l->setText(s.text);
        l->setFontColor(s.color);
        l->setToolTip(s.hint);
        l->events.OnClick = [this, b](QObject* sender) {
            openCarType(qobject_cast<TkqDBLable*>(sender), b->UserData5, b->UserData6, b->UserData7);
        };
    } else if (key == tag::CreMan || key == tag::AprMan) {
        // The caption before the name ("申请人：", "接收人：", "审批人：") is the template's second tag.
        l->setText(l->tags.ConstUserData2 + userName(field(key == tag::CreMan ? u"CreMan" : u"AprMan")));
    } else if (key == tag::PartName) {
        const enquirycards::StyledText s =
            enquirycards::partNameText(b->BandSubIndex, b->UserData9, field(u"PartType").toInt());
        l->setText(QStringLiteral("   ") + s.text);
        l->setFontColor(s.color);
        l->setToolTip(s.hint);
    } else if (key == u"Credate" || key == u"AprDate") {
        l->setText((key == u"Credate" ? m_setup.madeCaption : QStringLiteral("审批时间："))
                   + enquirycards::cardDate(kbmtblOrder->fieldByName(key).asDateTime()));
    } else if (key == u"VIN") {
        l->setText(QStringLiteral("车架号码：") + field(u"VIN"));
    } else if (key == u"Num") {
        l->setText(field(u"Num"));
    } else if (key == u"Price" || key == u"Amount") {
        l->setText(QStringLiteral("￥") + kbmtblOrder->fieldByName(key).asCurrency().toFixed(2));
    } else {
        fillLabel(l, b);
    }
}

void ReturnListBase::onImage(TkqImage* image)
{
    TkqBand* b = image->band();
    const QString& key = image->tags.ConstUserData1;
    if (key == tag::Quality) {
        const int index = enquirycards::qualityImage(b->UserData3);
        if (index >= 0)
            image->setPicture(enquirycards::qualityBadge(index));
        image->setToolTip(b->UserData4);
        image->events.OnClick = [this, quality = b->UserData3, remark = b->UserData4](QObject*) {
            services().messageDlg(enquirycards::qualityClickText(quality, remark), ui::Icon::Information, ui::Ok, this);
        };
    } else if (key == tag::ImgNum) {
        const PictureBadge badge = pictureBadge(pictureCount(kbmtblPartImgNum, b->UserData8));
        image->setPicture(pictureBadgeImage(badge.image));
        image->setToolTip(badge.hint);
        image->events.OnClick = [this, image, id = b->UserData8, name = b->UserData9](QObject*) {
            openPictures(image, id, name);
        };
    }
}

void ReturnListBase::openOrder(const QString& orderId, const QString& docNum)
{
    const forms::FormRegistry& registry = context().forms();
    if (orderId.isEmpty() || !registry.contracts.has<contracts::OrderDetail>())
        return;
    registry.contracts.open<contracts::OrderDetail>(context(), this, {orderId, docNum});
}

void ReturnListBase::openCarType(TkqDBLable* label, const QString& carId, const QString& carType, const QString& vin)
{
    const forms::FormRegistry& registry = context().forms();
    if (!registry.contracts.has<contracts::CarTypeView>())
        return;
    const forms::DisabledWhile<TkqDBLable> busy(label);
    registry.contracts.open<contracts::CarTypeView>(context(), this, {carId, carType.toInt(), vin});
}

void ReturnListBase::openPictures(TkqImage* image, const QString& docId, const QString& partName)
{
    const forms::FormRegistry& registry = context().forms();
    if (docId.isEmpty() || !registry.contracts.has<contracts::PictureGallery>())
        return;
    const auto result = forms::unlessClosed(this, [&] {
        const forms::DisabledWhile<TkqImage> busy(image);
        return registry.contracts.open<contracts::PictureGallery>(
            context(), this, {QStringLiteral("退货申请图片管理"), docId, filegroups::fgReturnPart, {}, {}});
    });
    if (!result || !result->HasAppend)
        return;
    const QString corp = context().remote().CorpShortName();
    const QString content = m_setup.namesPartOfReturn ? returnedPartPicturesReminder(corp, partName)
                                                      : applicationPicturesReminder(corp, partName);
    // A reminder is a courtesy: the pictures are stored whether or not it went out.
    const bool stayed = forms::survives(
        this, [&] { context().chat().HWXOutSend(kReminderCaption, content, QString(), 5, QString(), 1); });
    // The card whose badge was clicked is still on the stack: the count runs once control is back in the loop.
    if (stayed)
        reloadLater();
}

}  // namespace returns
