/*
 * Lets the user choose customer pictures to copy onto a new document: one list for the vehicle
 * model pictures and one for the pictures of the display lines' parts. The caller sets the
 * documents, the picture group and the lines, may ask hasPictures, and then calls start. start
 * loads both lists through remote requests and ticks every picture. Each load takes a ticket from
 * m_loads, and each step after a blocking call checks that ticket and that the page still exists,
 * so answers from an older start are dropped. The copy button sends the ticked pictures, cars
 * first, then emits finished; the cancel button emits cancelled.
 */
#include "enquiry/wizard/CopyPicturesPage.h"

#include "enquiry/pictures/PictureForms.h"
#include "enquiry/pictures/PictureRules.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "frame/uBase.h"
#include "platform/core/FileGroups.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"
#include "platform/core/Vocabulary.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

using namespace copypictures;

namespace {

// Points an item at its PictureItem in m_car or m_part; fillList adds to both together, so the
// value is also the item's row.
constexpr int kIndexRole = Qt::UserRole + 1;  // the item's position in its picture list
// Thumbnail edge in pixels; the grid adds 30 across and 40 down for the name under the icon.
constexpr int kThumb = 100;
// Lines with this status are left out of the tiles and of every request built from them.
const QString& kRecDeleted = domain::codes::recDeleted;

}  // namespace

CopyPicturesPage::CopyPicturesPage(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_imageGroup(filegroups::fgCarModel)
{
    setObjectName(QStringLiteral("CopyPicturesPage"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splCopy"));
    splitter->setChildrenCollapsible(false);
    // The two sections are stacked vertically and neither can be dragged shut.
    splitter->addWidget(buildSection(QStringLiteral("客户图片(车型)"), LvCar, chkCar1, chkCar2, QStringLiteral("Car")));
    splitter->addWidget(buildSection(QStringLiteral("客户图片(配件)"), LvPart, chkPart1, chkPart2, QStringLiteral("Part")));

    btnPrior = forms::button(this, QStringLiteral("上一步"), "btnPrior");
    btnPrior->hide();
    btnCopyImage = forms::button(this, QStringLiteral("开始复制图片"), "btnCopyImage");
    btnCancel = forms::button(this, QStringLiteral("取消复制图片"), "btnCancel");
    // Auto-default is off so Enter does not start or cancel the copy.
    for (QPushButton* b : {btnPrior, btnCopyImage, btnCancel}) {
        b->setAutoDefault(false);
        b->setMinimumSize(120, 30);
    }
    connect(btnCopyImage, &QPushButton::clicked, this, &CopyPicturesPage::btnCopyImageClick);
    connect(btnCancel, &QPushButton::clicked, this, &CopyPicturesPage::btnCancelClick);

    auto* buttons = forms::trailingButtons({btnPrior, btnCopyImage, btnCancel});
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 8);
    root->addWidget(splitter, 1);
    root->addLayout(buttons);
}

QWidget* CopyPicturesPage::buildSection(const QString& caption, QListWidget*& list, QCheckBox*& all,
                                        QCheckBox*& invert, const QString& name)
{
    auto* section = new QWidget(this);
    auto* bar = new QWidget(section);
    bar->setObjectName(QStringLiteral("bar") + name);
    bar->setAttribute(Qt::WA_StyledBackground);
    // The selector names the bar's object, so the background applies to this bar only and not to
    // the list below it; labels and check boxes on the bar are white.
    bar->setStyleSheet(QStringLiteral("#bar%1 { background: #2E8B3A; } QLabel, QCheckBox { color: white; }").arg(name));
    bar->setFixedHeight(28);
    auto* title = new QLabel(caption, bar);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    all = new QCheckBox(QStringLiteral("全选"), bar);
    all->setObjectName(QStringLiteral("chk") + name + QStringLiteral("1"));
    invert = new QCheckBox(QStringLiteral("反选"), bar);
    invert->setObjectName(QStringLiteral("chk") + name + QStringLiteral("2"));
    invert->hide();
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    barLayout->addWidget(title);
    barLayout->addStretch(1);
    barLayout->addWidget(invert);
    barLayout->addWidget(all);

    list = new QListWidget(section);
    list->setObjectName(QStringLiteral("Lv") + name);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(kThumb, kThumb));
    list->setGridSize(QSize(kThumb + 30, kThumb + 40));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setWordWrap(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumHeight(kThumb + 50);
    // The lambdas keep this list's pointer by value, so each section's check boxes act on their
    // own list.
    QListWidget* target = list;
    // Items are not user-checkable, so a tick changes only through this click handler and the
    // bar's check boxes.
    connect(list, &QListWidget::itemClicked, this, &CopyPicturesPage::toggleTick);
    connect(list, &QListWidget::itemDoubleClicked, this, &CopyPicturesPage::ShowPictureDetail);
    connect(all, &QCheckBox::clicked, this, [this, target](bool on) { setAllTicks(target, on); });
    connect(invert, &QCheckBox::clicked, this, [this, target] { invertTicks(target); });

    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(list, 1);
    return section;
}

// m_newId becomes the target of every vehicle picture.
void CopyPicturesPage::setDocuments(const QString& sourceId, const QString& newId)
{
    m_sourceId = sourceId;
    m_newId = newId;
}

void CopyPicturesPage::setVehiclePictures(const QString& imageGroup, bool hasCarImg)
{
    m_imageGroup = imageGroup;
    m_hasCarImg = hasCarImg;
}

void CopyPicturesPage::setDisplayLines(MemTable* lines)
{
    m_lines = lines;
}

// Gives the DocEntry of each line whose Status is not the deleted code, in table order; it is
// empty when no lines are set.
QStringList CopyPicturesPage::tileIds() const
{
    QStringList ids;
    if (!m_lines)
        return ids;
    for (int row = 0; row < m_lines->recordCount(); ++row)
        if (m_lines->value(row, u"Status").toString() != kRecDeleted)
            ids << m_lines->value(row, u"DocEntry").toString();
    return ids;
}

// Linear search by DocEntry; an empty or unknown id gives an empty target, which tickedItems then
// skips.
QString CopyPicturesPage::objectIdOf(const QString& lineId) const
{
    if (!m_lines || lineId.isEmpty())
        return {};
    for (int row = 0; row < m_lines->recordCount(); ++row)
        if (m_lines->value(row, u"DocEntry").toString() == lineId)
            return m_lines->value(row, u"ObjectID").toString();
    return {};
}

// A known vehicle picture answers at once without a request; otherwise the enquiry service is
// asked about the live lines, and a failed call counts as none.
bool CopyPicturesPage::hasPictures()
{
    if (m_hasCarImg)
        return true;
    const QStringList ids = tileIds();
    if (ids.isEmpty())
        return false;
    const auto reply = remote::callForForm(this, m_context, kEnquiryBusiness, hasPicturesParams(ids));
    return reply && !reply->dataset(0).rows.isEmpty();
}

void CopyPicturesPage::start()
{
    // A new ticket: loads still running from an earlier start see that it changed and stop.
    ++m_loads;
    m_car.clear();
    m_part.clear();
    LvCar->clear();
    LvPart->clear();
    // If either load reports that the page did not survive, the rest is skipped; otherwise both
    // lists start fully ticked with 全选 checked.
    if (!forms::survives(this, [this] { LoadCopyCarLinks(); })
        || !forms::survives(this, [this] { LoadCopyPartLinks(); }))
        return;
    chkCar1->setChecked(true);
    chkPart1->setChecked(true);
    setAllTicks(LvCar, true);
    setAllTicks(LvPart, true);
}

namespace {

// The pictures of the links that the links request answers: nullopt when there is no link, when a request failed
// (the failure was shown) or when the page went away or started again meanwhile.
std::optional<remote::BusinessReply> linkedPictures(QObject* owner, AppContext& context, const ParamText& linksRequest,
                                                    const std::function<ParamText(const QStringList&)>& picturesRequest,
                                                    const std::function<bool()>& current)
{
    // No links for an owner gone meanwhile.
    const auto links = remote::callForForm(owner, context, kCopyBusiness, linksRequest);
    if (!links || !current())
        return std::nullopt;
    // Only the link ids go to the pictures request; with no links there is nothing to fetch.
    const QStringList ids = pictures::linkIds(links->dataset(0));
    if (ids.isEmpty())
        return std::nullopt;
    std::optional<remote::BusinessReply> reply;
    // The reply is written through the capture, so survives can run the call and still hand back
    // its answer.
    const auto fetch = [&] { reply = remote::callForForm(owner, context, kCopyBusiness, picturesRequest(ids)); };
    if (!forms::survives(owner, fetch) || !current())
        return std::nullopt;
    return reply;
}

}  // namespace

void CopyPicturesPage::LoadCopyCarLinks()
{
    // The ticket is taken before the first request, so every later check compares against this
    // start.
    const int load = m_loads;
    const auto reply = linkedPictures(
        this, m_context, carLinksParams(m_sourceId, m_imageGroup),
        [this](const QStringList& ids) { return carPicturesParams(m_imageGroup, m_sourceId, ids); },
        [this, load] { return load == m_loads; });
    if (!reply)
        return;
    // No thumbnails: m_car is emptied and the list keeps the emptiness start gave it.
    if (reply->dataset(0).rows.isEmpty()) {
        m_car.clear();
        return;
    }
    fillList(LvCar, m_car, reply->dataset(0), reply->dataset(1), false);
}

void CopyPicturesPage::LoadCopyPartLinks()
{
    const int load = m_loads;
    QStringList lineIds = tileIds();
    // The line ids go out in reverse table order, in both the links and the pictures request.
    std::reverse(lineIds.begin(), lineIds.end());
    if (lineIds.isEmpty())
        return;
    const auto reply = linkedPictures(
        this, m_context, partLinksParams(lineIds),
        [&lineIds](const QStringList& ids) { return partPicturesParams(ids, lineIds); },
        [this, load] { return load == m_loads; });
    if (!reply)
        return;
    if (reply->dataset(0).rows.isEmpty()) {
        m_part.clear();
        return;
    }
    // The list is rebuilt only from an answer that holds the large pictures too.
    if (reply->datasetCount() <= 1)
        return;
    fillList(LvPart, m_part, reply->dataset(0), reply->dataset(1), true);
}

void CopyPicturesPage::fillList(QListWidget* list, QList<PictureItem>& items, const rpc::Table& small,
                                const rpc::Table& large, bool lines)
{
    // A thumbnail may need a blocking fetch, so the ticket is checked after each one and filling
    // stops once another start has begun.
    const int load = m_loads;
    list->clear();
    items.clear();
    // The large pictures are read once and matched to each thumbnail by its link number.
    const QList<pictures::PictureRow> fullSize = pictures::pictureRows(large);
    for (const pictures::ThumbnailRow& thumbnail : pictures::thumbnailRows(small)) {
        PictureItem p;
        p.linkNum = thumbnail.LinkNum;
        p.name = thumbnail.Name;
        p.smallFileId = thumbnail.DocEntry;
        p.docId = thumbnail.DocID;
        p.smallId = thumbnail.FileID;
        // A thumbnail with no large picture of the same link keeps its large fields empty; it can
        // be ticked but is never sent and opens no detail.
        if (const pictures::PictureRow* l = pictures::pictureOfLink(fullSize, p.linkNum)) {
            p.largeId = l->FileID;
            p.largeFile = l->DocEntry;
            p.largeName = l->Name;
            p.creator = l->CreManName;
            p.remark = l->Remark;
            p.corpId = l->CorpID;
            p.fileSize = l->FileSize;
            p.created = l->Credate;
        }
        QString path;
        // Leaving the page or a new start during the fetch abandons the remaining thumbnails and
        // keeps the items added so far.
        if (!forms::survives(this, [&] { path = pictures::cachedPictureFile(m_context, this, p.smallFileId); })
            || load != m_loads)
            return;
        if (lines) {
            // Pictures of other parties are not the customer's to copy; a picture of no listed line has nowhere
            // to go.
            if (thumbnail.CorpKind != 0)
                continue;
            // A part picture goes to the ObjectID of the line whose DocEntry equals the picture's
            // DocID.
            p.target = objectIdOf(p.docId);
        } else {
            // Every vehicle picture goes to the new document.
            p.target = m_newId;
        }
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(pictures::thumbnailOf(path))), p.name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setData(Qt::CheckStateRole, Qt::Unchecked);
        // The position is read before the append, so it is the index the item will have in items.
        item->setData(kIndexRole, int(items.size()));
        item->setToolTip(p.remark.isEmpty() ? p.name : p.name + QLatin1Char('\n') + p.remark);
        items.append(p);
        list->addItem(item);
    }
}

void CopyPicturesPage::setAllTicks(QListWidget* list, bool ticked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setData(Qt::CheckStateRole, ticked ? Qt::Checked : Qt::Unchecked);
}

void CopyPicturesPage::invertTicks(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        toggleTick(list->item(i));
}

void CopyPicturesPage::toggleTick(QListWidgetItem* item)
{
    if (item)
        item->setData(Qt::CheckStateRole, item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CopyPicturesPage::ShowPictureDetail(QListWidgetItem* item)
{
    if (!item)
        return;
    // The item's list chooses the table: a car item reads m_car, any other item reads m_part.
    QList<PictureItem>& items = item->listWidget() == LvCar ? m_car : m_part;
    const int index = item->data(kIndexRole).toInt();
    if (index < 0 || index >= items.size() || items.at(index).largeFile.isEmpty())
        return;
    const PictureItem p = items.at(index);
    // The remark is stored only if no new start rebuilt the lists while the detail window was
    // open, since the index could otherwise name another picture.
    const int load = m_loads;
    const std::optional<QString> remark = forms::unlessClosed(this, [&] {
        return pictures::showPictureDetail(m_context, this,
                                           {p.largeFile, texts::customerCompany, p.creator, p.created, p.largeName,
                                            p.fileSize, p.remark, p.corpId == m_context.remote().CorpGUID()});
    });
    // The remark changes the page's own copy only; nothing is sent from here.
    if (remark && load == m_loads)
        items[index].remark = *remark;
}

QList<CopyItem> CopyPicturesPage::tickedItems(QListWidget* list, const QList<PictureItem>& items, int* ticked) const
{
    QList<CopyItem> out;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // Every ticked item counts, even one not sent for lack of a target or a large picture, so
        // ticked can be nonzero while nothing is sent.
        ++*ticked;
        const PictureItem& p = items.at(item->data(kIndexRole).toInt());
        if (!p.target.isEmpty() && !p.largeId.isEmpty())
            out.append({p.target, p.smallId, p.largeId});
    }
    return out;
}

bool CopyPicturesPage::sendCopy(const QList<CopyItem>& items, const QString& fileGroup)
{
    // Nothing to send counts as success, and no request is made.
    if (items.isEmpty())
        return true;
    return remote::updateForForm(this, m_context, kCopyBusiness, copyParams(items, fileGroup),
                                 remote::FailureNotice::infoBox(texts::copyFailed))
        .has_value();
}

void CopyPicturesPage::btnCopyImageClick()
{
    int ticked = 0;
    const QList<CopyItem> cars = tickedItems(LvCar, m_car, &ticked);
    const QList<CopyItem> parts = tickedItems(LvPart, m_part, &ticked);
    // With nothing ticked the user is asked whether to go on without copying; closing the page
    // meanwhile counts as No.
    if (ticked == 0) {
        const auto goOn = forms::unlessClosed(this, [&] {
            return std::optional(
                m_context.services().askYesNo(texts::nothingTicked, texts::nothingTickedCaption, this, ui::Yes));
        });
        if (goOn.value_or(false))
            emit finished();
        return;
    }
    // Both buttons stay disabled while the copies run, so a second click cannot send them twice.
    const auto copying = forms::disabledWhile(btnCopyImage);
    const auto cancelling = forms::disabledWhile(btnCancel);
    // A refused copy was shown in its box; the wizard goes on all the same, as after a copy.
    if (forms::survives(this, [&] { sendCopy(cars, filegroups::fgCarModel); })
        && forms::survives(this, [&] { sendCopy(parts, filegroups::fgEnquiryPart); }))
        emit finished();
}

void CopyPicturesPage::btnCancelClick()
{
    // The page only reports the cancel; whoever receives the signal decides what follows.
    emit cancelled();
}
