/*
 * Shows a document's pictures as thumbnails, split by uploader into three lists per tab. refresh()
 * first asks for the document links, then fills the part tab from DataAction 2. Only for a
 * purchase-part group that has vehicle links does it fill the vehicle tab from DataAction 7. Each
 * tab keeps the thumbnail and full-size rows of its last reply in m_small and m_large. List items
 * carry their LinkNum, which largeRowOf uses to find the full-size row for the remark panel and
 * the detail dialog. Each wait on the server is followed by a check against m_loads, so a newer
 * refresh overrides an older one still waiting.
 */
#include "enquiry/pictures/uImageManage.h"

#include "enquiry/pictures/PictureForms.h"
#include "enquiry/pictures/PictureRules.h"
#include "enquiry/pictures/uLoadImage.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "platform/core/FileGroups.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/PictureCache.h"
#include "remote/BusinessCall.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace pictures;

namespace {

// Item data role that holds the thumbnail's LinkNum, the key that joins it to its full-size row.
constexpr int kLinkRole = Qt::UserRole + 1;
// Icon side in pixels; the grid adds 24 across and 34 down (124 by 134), leaving room for the
// wrapped name under the icon.
constexpr int kThumb = 100;
const QString kOwnerPrefix = QStringLiteral("图片所属企业：");

// Header text and colour of one owner column, indexed like Owner: 0 customer, 1 supplier, 2
// platform.
struct ListLook {
    const char16_t* header;
    const char* color;
};
// Customer green, supplier teal; the platform header text is set per tab.
constexpr ListLook kLooks[3] = {{u"客户图片", "#2E8B3A"}, {u"供应商图片", "#1E8C8C"}, {u"青枫鹿平台图片", "#3A66A8"}};


}  // namespace

TFrmImageManage::TFrmImageManage(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmImageManage"), QStringLiteral("图片管理"), TitleBar::TitleOnly);

    btnAdd = forms::button(this, QStringLiteral("新增图片"), "btnAdd");
    btnRefresh = forms::button(this, QStringLiteral("  刷新  "), "btnRefresh");
    btnClose = forms::button(this, QStringLiteral("关闭"), "btnClose");
    for (QPushButton* b : {btnAdd, btnRefresh, btnClose})
        b->setAutoDefault(false);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmImageManage::btnAddClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TFrmImageManage::refresh);
    // Close always ends with 2; the caller learns of uploads through HasAppend, not through the
    // result.
    connect(btnClose, &QPushButton::clicked, this, [this] { done(2); });

    pcImage = new QTabWidget(this);
    pcImage->setObjectName(QStringLiteral("pcImage"));
    pcImage->addTab(buildTab(0), QStringLiteral("配件图片"));
    pcImage->addTab(buildTab(1), QStringLiteral("询价车型图片"));
    // Only the platform column's header differs between the two tabs, which is why buildTab keeps
    // a pointer to it.
    m_platformHeader[0]->setText(QStringLiteral("青枫鹿平台图片"));
    m_platformHeader[1]->setText(QStringLiteral("澄岚商联网平台图片"));
    // Hidden until a refresh fills the vehicle tab, so a form with only part pictures shows no tab
    // bar.
    showTabs(false);

    memRemark = new QPlainTextEdit(this);
    memRemark->setObjectName(QStringLiteral("memRemark"));
    memRemark->setReadOnly(true);
    memRemark->setFixedHeight(70);
    lblOwner = new QLabel(kOwnerPrefix, this);
    lblOwner->setObjectName(QStringLiteral("lblOwner"));

    auto* toolbar = new QHBoxLayout;
    toolbar->addWidget(btnAdd);
    toolbar->addWidget(btnRefresh);
    toolbar->addStretch(1);
    toolbar->addWidget(btnClose);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 12);
    root->addLayout(toolbar);
    root->addWidget(pcImage, 1);
    root->addWidget(new QLabel(QStringLiteral("图片备注信息："), this));
    root->addWidget(memRemark);
    root->addWidget(lblOwner);
    // Room for three thumbnail lists side by side. The height is the layout's to keep: a fixed minimum would
    // override it, and with a larger font the remark and the owner line under the lists would be cut off.
    setMinimumWidth(700);
    FormCreate();
    // Opens at 700 by 520 at least, or larger when the layout asks for more.
    resize(sizeHint().expandedTo(QSize(700, 520)));
}

QWidget* TFrmImageManage::buildTab(int tab)
{
    auto* page = new QWidget(this);
    page->setObjectName(tab == 0 ? QStringLiteral("tsPart") : QStringLiteral("tsCarModel"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(6, 6, 6, 6);
    // Owner index 0..2 follows Owner's order, so fillTab can place an item in
    // m_lists[tab][int(owner)].
    for (int owner = 0; owner < 3; ++owner) {
        auto* header = new QLabel(QString::fromUtf16(kLooks[owner].header), page);
        header->setAlignment(Qt::AlignCenter);
        header->setFixedHeight(26);
        header->setStyleSheet(QStringLiteral("background: %1; color: white; font-weight: bold;")
                                  .arg(QString::fromLatin1(kLooks[owner].color)));
        if (owner == 2)
            m_platformHeader[tab] = header;
        auto* list = new QListWidget(page);
        // Named by tab and owner, e.g. "lst1_2" for the platform list of the vehicle tab.
        list->setObjectName(QStringLiteral("lst%1_%2").arg(tab).arg(owner));
        list->setViewMode(QListView::IconMode);
        list->setIconSize(QSize(kThumb, kThumb));
        list->setGridSize(QSize(kThumb + 24, kThumb + 34));
        list->setResizeMode(QListView::Adjust);
        list->setMovement(QListView::Static);
        list->setWordWrap(true);
        // All six lists share these two slots; largeRowOf works out from the item which list sent
        // it.
        connect(list, &QListWidget::itemClicked, this, &TFrmImageManage::ShowPictureRemark);
        connect(list, &QListWidget::itemDoubleClicked, this, &TFrmImageManage::OpenPictureDetail);
        m_lists[tab][owner] = list;
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(header);
        column->addWidget(list, 1);
        row->addLayout(column, 1);
    }
    return page;
}

void TFrmImageManage::refresh()
{
    // This refresh's number; a refresh started while a call below waits raises m_loads, and this
    // one stops at its next check.
    const int load = ++m_loads;
    const auto busy = forms::disabledWhile(btnRefresh);
    // Back to the part tab first, since this refresh may hide the vehicle tab.
    pcImage->setCurrentIndex(0);
    // Only two documents take part; the third id and group stay empty.
    const GalleryDocuments docs{DocID, DocID2, {}, ImageGroup, ImgGrp2, {}};

    // The calls answer nothing for a form closed while they waited (a filled tab means it is still there).
    const auto links = remote::callForForm(this, context(), kBusiness, linksParams(docs));
    if (!links || load != m_loads)
        return;
    // Dataset 0 of the links reply holds the part links, dataset 1 the vehicle links.
    const QStringList partLinks = linkIds(links->dataset(0));
    const QStringList vehicleLinks = linkIds(links->dataset(1));

    if (!fillTab(0, partPicturesParams(docs, partLinks)) || load != m_loads)
        return;
    // The vehicle tab is used only for a purchase-part group with vehicle links; otherwise the tab
    // bar is hidden and only the part tab shows.
    if (ImageGroup != filegroups::fgPurchasePart || vehicleLinks.isEmpty()) {
        showTabs(false);
        return;
    }
    if (!fillTab(1, vehiclePicturesParams(vehicleLinks)) || load != m_loads)
        return;
    showTabs(true);
}

void TFrmImageManage::showTabs(bool shown)
{
    pcImage->tabBar()->setVisible(shown);
    // The tab widget stands for its tabs in the Tab chain: with the tabs hidden Tab stopped there with nowhere to
    // put the focus, stayed on "关闭", and never reached the picture lists.
    pcImage->setFocusProxy(shown ? pcImage->tabBar() : nullptr);
    pcImage->setFocusPolicy(shown ? Qt::TabFocus : Qt::NoFocus);
}

bool TFrmImageManage::fillTab(int tab, const ParamText& params)
{
    // Read without incrementing: a refresh started while this call waits makes the two differ, and
    // this fill stops.
    const int load = m_loads;
    // No reply for a form closed while the call waited.
    const auto reply = remote::callForForm(this, context(), kBusiness, params);
    if (!reply || load != m_loads)
        return false;
    const rpc::Table small = reply->dataset(0), large = reply->dataset(1);
    // No thumbnails: the tab is emptied and the call still counts as a success, so refresh goes
    // on.
    if (small.rows.isEmpty()) {
        clearTab(tab);
        return true;
    }
    if (reply->value.record().value(u"ResultCount").toInteger() <= 1)
        return true;
    // Old items and rows are dropped only at this point, so a failed call leaves the previous
    // pictures in place.
    clearTab(tab);
    m_large[tab] = pictureRows(large);
    m_small[tab] = thumbnailRows(small);
    for (const SmallRow& s : std::as_const(m_small[tab])) {
        QString path;
        // Fetching the file may wait on the server; if the form closes or a newer refresh starts,
        // filling stops with the items added so far.
        if (!forms::survives(this, [&] { path = cachedFile(s.DocEntry); }) || load != m_loads)
            return false;
        const QImage thumb = thumbnailOf(path);
        // Origin tags appear only on the part tab; vehicle pictures are requested without groups.
        const QString tag = tab == 0 ? originTag(s.FilGrpID) : QString();
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(thumb)), tag + s.Name);
        item->setData(kLinkRole, s.LinkNum);
        item->setToolTip(s.Name);
        // CorpKind picks which of the three columns receives the item.
        m_lists[tab][int(ownerOfCorpKind(s.CorpKind))]->addItem(item);
    }
    return true;
}

void TFrmImageManage::clearTab(int tab)
{
    m_small[tab].clear();
    m_large[tab].clear();
    for (QListWidget* list : m_lists[tab])
        list->clear();
}

QString TFrmImageManage::cachedFile(const QString& fileId)
{
    return cachedPictureFile(context(), this, fileId);
}

const TFrmImageManage::LargeRow* TFrmImageManage::largeRowOf(QListWidgetItem* item, int* tabOut, int* ownerOut) const
{
    if (!item)
        return nullptr;
    // The item's list widget gives the tab and owner; the LinkNum then picks the row among that
    // tab's full-size rows.
    for (int tab = 0; tab < 2; ++tab)
        for (int owner = 0; owner < 3; ++owner)
            if (m_lists[tab][owner] == item->listWidget()) {
                if (tabOut)
                    *tabOut = tab;
                if (ownerOut)
                    *ownerOut = owner;
                // Null when the reply had no full-size row with this LinkNum.
                return pictureOfLink(m_large[tab], item->data(kLinkRole).toString());
            }
    return nullptr;
}

void TFrmImageManage::ShowPictureRemark(QListWidgetItem* item)
{
    int owner = 0;
    const LargeRow* large = largeRowOf(item, nullptr, &owner);
    if (!large)
        return;
    memRemark->setPlainText(large->Remark);
    // The owner word comes from the column the item sits in, not from a field of the row.
    lblOwner->setText(kOwnerPrefix + ownerWord(Owner(owner)));
}

void TFrmImageManage::OpenPictureDetail(QListWidgetItem* item)
{
    int tab = 0, owner = 0;
    const LargeRow* found = largeRowOf(item, &tab, &owner);
    if (!found)
        return;
    // A copy, so what is handed to the dialog does not depend on m_large while the dialog is open.
    const LargeRow large = *found;
    // Editing is offered only when the row's CorpID equals this client's own company id; an empty
    // optional ends the step without touching the rows.
    const std::optional<QString> remark = forms::unlessClosed(this, [&] {
        return showPictureDetail(context(), this,
                                 {large.DocEntry, ownerWord(Owner(owner)), large.CreManName, large.Credate, large.Name,
                                  large.FileSize, large.Remark, large.CorpID == context().remote().CorpGUID()});
    });
    if (!remark)
        return;
    // Every row with this LinkNum takes the new remark, so a later click shows it without a
    // refresh.
    for (LargeRow& l : m_large[tab])
        if (l.LinkNum == large.LinkNum)
            l.Remark = *remark;
    // The item is checked again after the dialog; the remark panel is updated only if the item is
    // still in a list and selected.
    if (item && item->listWidget() && item->isSelected())
        ShowPictureRemark(item);
}

void TFrmImageManage::btnAddClick()
{
    // New pictures always go to DocID under ImageGroup; DocID2 is never an upload target.
    TFrmLoadImage upload(context(), this);
    upload.LDocID = DocID;
    upload.LFilGrpID = ImageGroup;
    upload.setWindowTitle(QStringLiteral("客户图片"));
    const auto result = forms::unlessClosed(this, [&] { return std::optional(services().execDialog(&upload)); });
    // Only result 1, a registered upload, reloads the gallery, and HasAppend is set only when that
    // reload ran without the form closing.
    if (result == 1 && forms::survives(this, [this] { refresh(); }))
        HasAppend = true;
}
