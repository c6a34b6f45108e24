/*
 * Gives both return lists their shared machinery. The constructor hands the paging a spec for the
 * chosen business and gives the head a look built from the states. It also makes one ribbon button
 * per state and registers the page's tables, and a concrete list then calls buildCard from
 * setUpCards. As the grid adds each card, onBand keeps the record's key fields on the band, and
 * onLabel and onImage fill the shared cells and wire their clicks. Everything else goes to the
 * list's fillLabel, and adding pictures ends in a reminder and a delayed recount.
 */
#include "aftersales/returns/ReturnListBase.h"

#include "aftersales/StateLists.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "forms/cards/EnquiryCardText.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/Pictures.h"
#include "platform/core/FileGroups.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/IChatFacade.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

using namespace kq;

namespace returns {

namespace {

namespace tag {
// The tags the template cells carry as ConstUserData1; onLabel and onImage dispatch on these
// strings, so a cell and its handler must use the same one.
const QString DocNum = QStringLiteral("PurDocNum"), Owner = QStringLiteral("KQOwnName"),
              CarType = QStringLiteral("CarTypeName"), CreMan = QStringLiteral("CreMan"),
              AprMan = QStringLiteral("AprMan"), PartName = QStringLiteral("KQPartName"),
              Quality = QStringLiteral("Quality"), ImgNum = QStringLiteral("ImgNum");
}  // namespace tag

using bandcontrols::Cell;

paging::CardListSpec listSpec(const QString& business)
{
    paging::CardListSpec spec;
    spec.business = business;
    spec.pageSize = kPageSize;
    spec.dataActions = {2, 3, 4};
    spec.detailKeys = &aftersales::detailKeys;
    // The details request repeats the state of the count whose pages are shown.
    spec.tailOfCount = {QStringLiteral("DocKind")};
    spec.progressTitle = kProgressTitle;
    // A count leaves the focus where it was.
    spec.focusCardsAfterCount = false;
    return spec;
}

aftersales::StateListForm::HeadLook headLook(const ReturnListBase::Setup& setup)
{
    QStringList labels;
    for (const ListState& s : setup.states)
        labels << s.label;
    return {labels, {96, 76, 110}, 36, setup.dateCaption};
}

QList<Cell> headerCells(std::initializer_list<ReturnListBase::HeadColumn> columns)
{
    QList<Cell> cells;
    // Every head sits on the row at y 58, 24 pixels high, one pixel narrower than its column so
    // neighbouring heads keep a gap; for example {left 6, width 200} spans 199 pixels from x 6.
    for (const ReturnListBase::HeadColumn& c : columns)
        cells << Cell::caption(QRect(c.left, 58, c.width - 1, 24), QString::fromUtf8(c.caption))
                     .bold()
                     .aligned(Qt::AlignCenter)
                     .filled(cardstyle::headerGreyPale);
    return cells;
}

QList<Cell> headLineCells(const QString& makerCaption)
{
    const int line = cardstyle::textHeight;
    // Two head lines at y 10 and y 32: the order number, vehicle, maker and made time on the
    // first; the car model, VIN, approver and approval time on the second.
    return {
        Cell::caption(QRect(12, 10, 100, line), QStringLiteral("所属采购单号：")),
        Cell::label(QRect(106, 10, 150, line), tag::DocNum)
            .coloured(cardstyle::linkDeep)
            .hot(cardstyle::linkHot)
            .pointer()
            .hint(QStringLiteral("点击查看采购单详情")),
        Cell::label(QRect(270, 10, 260, line), tag::Owner),
        Cell::label(QRect(545, 10, 190, line), tag::CreMan).captioned(makerCaption),
        Cell::label(QRect(745, 10, 210, line), QStringLiteral("Credate")),
        Cell::caption(QRect(12, 32, 90, line), QStringLiteral("KQ车型简称：")),
        Cell::label(QRect(100, 32, 160, line), tag::CarType).pointer().hot(cardstyle::linkHot),
        Cell::label(QRect(270, 32, 260, line), QStringLiteral("VIN")),
        Cell::label(QRect(545, 32, 190, line), tag::AprMan).captioned(QStringLiteral("审批人：")),
        Cell::label(QRect(745, 32, 210, line), QStringLiteral("AprDate")),
    };
}

QList<Cell> partColumnCells(const ReturnListBase::PartColumns& c)
{
    constexpr int kLeft = 6, kTop = 88, kBadge = 24;
    const int line = cardstyle::textHeight;
    // The columns are laid end to end: with name 200, quantity 60 and price 80, the quantity
    // starts at 206, the price at 266 and the amount at 346. The badges use their own left edges,
    // 24 pixels below the row's top, under the price's single line.
    const int quantityLeft = kLeft + c.name, priceLeft = quantityLeft + c.quantity, amountLeft = priceLeft + c.price;
    return {
        // The name wraps within its two lines, from their middle.
        Cell::label(QRect(kLeft, kTop, c.name, 2 * line), tag::PartName)
            .bold()
            .wrapped()
            .aligned(Qt::AlignLeft | Qt::AlignVCenter),
        Cell::label(QRect(quantityLeft, kTop, c.quantity, line), QStringLiteral("Num")).aligned(Qt::AlignCenter),
        Cell::label(QRect(priceLeft, kTop, c.price, line), QStringLiteral("Price")).aligned(Qt::AlignCenter),
        Cell::image(QRect(c.qualityBadge, kTop + 24, kBadge, kBadge), tag::Quality),
        Cell::image(QRect(c.pictureBadge, kTop + 24, kBadge, kBadge), tag::ImgNum),
        Cell::label(QRect(amountLeft, kTop, c.amount, line), QStringLiteral("Amount")).aligned(Qt::AlignCenter),
    };
}

// The picture badge: the camera when the part has pictures, a faint one inviting an upload when it has none.
QPixmap pictureBadgeImage(int image)
{
    const QPixmap camera = enquirycards::pictureIcon();
    // Image 7 is what pictureBadge gives when a count exists; any other value gets the faded copy.
    if (image == 7)
        return camera;
    QPixmap faint(camera.size());
    // The copy keeps the camera's pixel ratio, so it paints at the same logical size on
    // high-density screens.
    faint.setDevicePixelRatio(camera.devicePixelRatio());
    faint.fill(Qt::transparent);
    QPainter p(&faint);
    p.setOpacity(0.35);
    p.drawPixmap(0, 0, camera);
    return faint;
}

}  // namespace

ReturnListBase::ReturnListBase(AppContext& context, const Setup& setup, QWidget* parent)
    : aftersales::StateListForm(context, listSpec(setup.business), headLook(setup), parent), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    resize(1040, 720);
    // The first state's DocKind is the starting one; with no states, value(0) yields an empty
    // ListState.
    FDocKind = setup.states.value(0).docKind;

    kbmtblPartImgNum = new MemTable(this);
    tmrRecount = reloadTimer();

    for (int i = 0; i < setup.states.size(); ++i) {
        const ListState& s = setup.states[i];
        // Buttons alternate glyphs by position: even indexes get Return and odd ones ReturnManage.
        QAction* a = listAction(s.caption, i % 2 ? ui::Glyph::ReturnManage : ui::Glyph::Return, "");
        a->setObjectName(QStringLiteral("actState") + s.docKind);
        a->setToolTip(s.hint);
        // Each button captures its index, not its DocKind, and selectState looks the state up
        // again.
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
        // States are grouped by runs, so consecutive states with the same group share one ribbon
        // group. applicationStates therefore gives two groups of two buttons and recordStates one
        // group of two. A group name that returned after a different one would open a second
        // group.
        if (groups.isEmpty() || groups.last().caption != group)
            groups.append({group, {}});
        groups.last().items.append({stateActions[i], true});
    }
    return {{QStringLiteral("售后"), groups}};
}

void ReturnListBase::selectState(int index)
{
    // An index outside the states is ignored, which leaves the current state and list as they are.
    if (index >= 0 && index < m_setup.states.size())
        enterState(m_setup.states[index].docKind, m_setup.states[index].label);
}

QString ReturnListBase::field(const char16_t* name) const
{
    // Reads kbmtblOrder's current record, so it names the right card only while the grid is
    // building that record's card.
    return kbmtblOrder->fieldByName(QStringView(name)).asString();
}

// ---- cards ---------------------------------------------------------------------------------------------------------

void ReturnListBase::showNote(TkqDBLable* label, const QString& text)
{
    // Laid out as the label paints it: word-wrapped at its width, in its font.
    const QFontMetrics metrics(label->font());
    // The test rectangle is 2^20 pixels high, so the bounding height is the text's full wrapped
    // height, which is then compared with the label's own height.
    const auto fits = [&](const QString& shown) {
        return metrics.boundingRect(QRect(0, 0, label->width(), 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs, shown)
                   .height()
               <= label->height();
    };
    QString shown = text;
    if (!fits(text)) {
        // The longest beginning that fits with the ellipsis.
        qsizetype fitting = 0, tooLong = text.size();
        // A binary search that keeps `fitting` as a length taken to fit and `tooLong` as one that
        // does not. For a 10-character text that fits up to 6 characters, the pairs go (0,10),
        // (5,10), (5,7), (6,7), and 6 characters plus the ellipsis are shown.
        while (tooLong - fitting > 1) {
            const qsizetype middle = (fitting + tooLong) / 2;
            (fits(text.left(middle) + u'…') ? fitting : tooLong) = middle;
        }
        shown = text.left(fitting) + u'…';
    }
    label->setText(shown);
    label->setToolTip(text);
}

void ReturnListBase::buildCard(int height, const QString& makerCaption, std::initializer_list<HeadColumn> heads,
                               const PartColumns& part, const QList<Cell>& own)
{
    // Each band the grid adds goes to onBand, which keeps the record's key fields on it.
    grid->OnAppenBandWithOutItems = [this](TkqBand* b) { onBand(b); };
    TkqBandTemplate& t = grid->gFirstBand();
    // Cards are keyed by DatarowID, inset 5 pixels on each side of the grid's width, and spaced 12
    // pixels apart.
    bandcontrols::setUpLevel(t, {.data = kbmtblOrder, .guid = QStringLiteral("DatarowID"), .left = 5,
                                 .width = spec().gridWidth - 10, .height = height, .spacing = 12});
    bandcontrols::cardFrame(t, cardstyle::white, 4);
    const bandcontrols::CardLook card{formFont(cardstyle::fontPixels)};
    card.build(t, headLineCells(makerCaption) + headerCells(heads) + partColumnCells(part) + own);
    t.OnAppenLabel = [this](TkqDBLable* l, TkqBand* b) { onLabel(l, b); };
    t.OnAppenImg = [this](TkqImage* i) { onImage(i); };
}

void ReturnListBase::onBand(TkqBand* b)
{
    // onLabel and onImage read these back by position. UserData2 is PurchaseID, 3 and 4 the
    // quality pair, and 5 to 7 CarID, CarType and VIN. 8 is the picture key's value, 9 the part
    // name and 10 the order number, so the order of this list must not change.
    bandcontrols::keepFields(b, kbmtblOrder, {u"DatarowID", u"PurchaseID", u"Quality", u"QltBak", u"CarID", u"CarType",
                                              u"VIN", m_setup.pictureKey, u"KQPartName", u"PurDocNum"});
}

void ReturnListBase::onLabel(TkqDBLable* l, TkqBand* b)
{
    const QString& key = l->tags.ConstUserData1;
    if (key == tag::DocNum) {
        // The click captures the id and number now, because kbmtblOrder's current record moves on
        // as other cards are built.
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
        // This click reads the car's id, type and VIN from the band when it fires, not from the
        // table.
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
        l->setText(moneyText(key));
    } else {
        // Every other tag, the list's own cells included, is filled by the concrete list.
        fillLabel(l, b);
    }
}

void ReturnListBase::onImage(TkqImage* image)
{
    TkqBand* b = image->band();
    const QString& key = image->tags.ConstUserData1;
    if (key == tag::Quality) {
        showQuality(image, b->UserData3, b->UserData4);
    } else if (key == tag::ImgNum) {
        // The count is looked up under the value of the setup's pictureKey field, which onBand
        // copied to UserData8.
        const PictureBadge badge = pictureBadge(pictureCount(kbmtblPartImgNum, b->UserData8));
        image->setPicture(pictureBadgeImage(badge.image));
        image->setToolTip(badge.hint);
        image->events.OnClick = [this, image, id = b->UserData8, name = b->UserData9](QObject*) {
            openPictures(image, id, name);
        };
    }
}

void ReturnListBase::openCarType(TkqDBLable* label, const QString& carId, const QString& carType, const QString& vin)
{
    const forms::FormRegistry& registry = context().forms();
    // Without a registered car-type view, the click does nothing.
    if (!registry.contracts.has<contracts::CarTypeView>())
        return;
    const forms::DisabledWhile<TkqDBLable> busy(label);
    // The type is sent as an integer, so a non-numeric CarType becomes 0.
    registry.contracts.open<contracts::CarTypeView>(context(), this, {carId, carType.toInt(), vin});
}

void ReturnListBase::openPictures(TkqImage* image, const QString& docId, const QString& partName)
{
    const forms::FormRegistry& registry = context().forms();
    // No document id or no gallery contract means no gallery and no reminder.
    if (docId.isEmpty() || !registry.contracts.has<contracts::PictureGallery>())
        return;
    const auto result = forms::unlessClosed(this, [&] {
        const forms::DisabledWhile<TkqImage> busy(image);
        return registry.contracts.open<contracts::PictureGallery>(
            context(), this, {QStringLiteral("退货申请图片管理"), docId, filegroups::fgReturnPart, {}, {}});
    });
    // Nothing follows when the gallery gives no result or reports no added pictures.
    if (!result || !result->HasAppend)
        return;
    const QString corp = context().remote().CorpShortName();
    // The setup decides whether the reminder names a returned part or an application's part.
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
