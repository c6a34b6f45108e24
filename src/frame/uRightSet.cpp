/*
 * Drives the rights editor. It loads confirmed users into a table, and for the chosen user fetches
 * right groups and rights, builds them into a rightstree::Tree and mirrors its nodes in a
 * QTreeWidget. m_items holds the widget item of each tree node by index, and each item stores its
 * node index under kNodeRole. An edit therefore goes from the item to its node, then through
 * autoSelect over the tree, then back to every item through showNodeValues. Each rights load bumps
 * m_rightsLoad, so a reply arriving after another user was chosen is dropped. Edit mode locks the
 * user grid, and Save sends the tree's granted rights for m_treeUser.
 */
#include "frame/uRightSet.h"

#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/records/ListCommands.h"
#include "frame/UserFormValidator.h"
#include "frame/UserFormsCommon.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableModel.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace userforms;
using namespace rightstree;

namespace {

// kNodeRole on the id column holds the item's index into m_tree.nodes. kValueRole on the select
// column holds the node's raw choice value.
constexpr int kNodeRole = Qt::UserRole + 1;
constexpr int kValueRole = Qt::UserRole + 2;

// kChecked maps to a tick and kGrayed to a partial tick. Any other value shows as unticked.
Qt::CheckState checkStateOf(int value)
{
    return value == kChecked ? Qt::Checked : value == kGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}

}  // namespace

TFrmRightSet::TFrmRightSet(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    setObjectName(QStringLiteral("FrmRightSet"));
    setWindowTitle(QStringLiteral("权限管理"));

    // The commands are those of a record list: Tab stops, so the rights are edited without the mouse.
    barRights = records::makeListBar(
        this, {records::ListCommand{&btnEdit, ui::Glyph::Edit, QStringLiteral("编辑权限"), [this] { btnEditClick(); }},
               records::ListCommand{&btnSave, ui::Glyph::Save, QStringLiteral("保存权限"), [this] { btnSaveClick(); }},
               records::ListCommand{&btnCancel, ui::Glyph::Cancel, QStringLiteral("取消编辑"),
                                    [this] { btnCancelClick(); }}});
    barRights->setObjectName(QStringLiteral("barRights"));

    kUserList = new MemTable(this);
    kUserList->setObjectName(QStringLiteral("kUserList"));
    userModel = new MemTableModel(kUserList, this);
    userModel->setColumns({QStringLiteral("showname"), QStringLiteral("StaffName")});
    userModel->setHeaderCaption(QStringLiteral("showname"), QStringLiteral("用户名"));
    userModel->setHeaderCaption(QStringLiteral("StaffName"), QStringLiteral("员工姓名"));
    grdUser = forms::rowTable(this, QStringLiteral("grdUser"), userModel, 26);
    // The user name column is as wide as its longest name; the staff name, the last, takes the rest. (Set for
    // every section: the columns exist only once the first list has arrived.)
    grdUser->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdUser->horizontalHeader()->setStretchLastSection(true);
    grdUser->setMinimumWidth(240);
    // A grid row change moves the user table's row through the model, then loads that user's
    // rights. The guard skips a change to the row already current, as from selectRow during
    // LoadRightUsers.
    connect(grdUser->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid() || current.row() == kUserList->currentRow())
                    return;
                userModel->setCurrentRow(current.row());
                userFocusChanged();
            });

    lstCur = new QTreeWidget(this);
    lstCur->setObjectName(QStringLiteral("lstCur"));
    lstCur->setColumnCount(4);
    lstCur->setHeaderLabels({QStringLiteral("id"), QStringLiteral("权限"), QStringLiteral("选择"),
                             QStringLiteral("typeid")});
    // The id and typeid columns still get text for every item but are never shown.
    lstCur->setColumnHidden(colId, true);
    lstCur->setColumnHidden(colTypeId, true);
    lstCur->setColumnWidth(colName, 420);
    // The branches are drawn in the name column, as the id column before it is hidden.
    lstCur->setTreePosition(colName);
    lstCur->header()->setStretchLastSection(false);
    // With the last section hidden, the select column is the one that stretches to fill the width.
    lstCur->header()->setSectionResizeMode(colSelect, QHeaderView::Stretch);
    lstCur->setSortingEnabled(false);
    lstCur->setUniformRowHeights(true);
    // The filter turns Space into a click on the select column.
    lstCur->installEventFilter(this);
    connect(lstCur, &QTreeWidget::itemClicked, this, &TFrmRightSet::lstCurItemClicked);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(grdUser);
    split->addWidget(lstCur);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 560});

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(barRights);
    root->addWidget(split, 1);
    resize(860, 560);

    // The order matters. setViewMode leaves Edit off because no tree user is set yet, and
    // LoadRightUsers may then load the first user's rights.
    FormCreate();
    setViewMode();
    LoadRightUsers();
}

TFrmRightSet::~TFrmRightSet() = default;

QTreeWidgetItem* TFrmRightSet::itemOf(const QString& id, int typeId) const
{
    // find gives a negative index when no node matches. The bounds check against m_items also
    // returns null after clearTree.
    const int node = m_tree.find(id, typeId);
    return node >= 0 && node < m_items.size() ? m_items[node] : nullptr;
}

// ---- Loading ------------------------------------------------------------------------------------------------------

bool TFrmRightSet::LoadRightUsers()
{
    // Query 3 asks for the users whose Status equals the confirmed-user code.
    const ParamText params = ParamText::query(3, QStringLiteral("Status"), pstConfirmed);
    std::optional<remote::BusinessReply> reply;
    // A false survives means the form was destroyed during the call, so no member is touched.
    if (!forms::survives(this, [&] { reply = remote::callForForm(this, context(), kRightsBusiness, params); }))
        return false;
    if (!reply) {
        // Nothing may be edited or saved for a user list that did not load.
        if (kUserList->active())
            kUserList->emptyTable();
        clearTree();
        btnEdit->setEnabled(false);
        return false;
    }
    // The focus handler is off while the table is filled and positioned, so those row moves do not
    // each start a rights load. Turning it back on and calling userFocusChanged loads once, for
    // the first row.
    m_focusHandlerAttached = false;
    RtcDataSetToMemTable(reply->dataset(0), *kUserList);
    kUserList->first();
    grdUser->resizeColumnToContents(0);
    // Selecting a row only when there is one. Its currentRowChanged matches the table's row and is
    // ignored by the grid handler.
    if (kUserList->recordCount() > 0)
        grdUser->selectRow(kUserList->currentRow());
    m_focusHandlerAttached = true;
    userFocusChanged();
    return true;
}

void TFrmRightSet::userFocusChanged()
{
    // Returns during LoadRightUsers' fill.
    if (!m_focusHandlerAttached)
        return;
    // An empty user list leaves no tree and no Edit.
    if (kUserList->recordCount() == 0) {
        clearTree();
        btnEdit->setEnabled(false);
        return;
    }
    // Loads the rights of the user on the table's current row.
    loadUserRights(kUserList->fieldByName(u"DocEntry").asString());
}

void TFrmRightSet::loadUserRights(const QString& userId)
{
    // The window stays live while the server answers: the previous user's tree must not stand beside the newly
    // chosen user meanwhile, where it could be edited and saved, and a later choice supersedes this load.
    const quint64 load = ++m_rightsLoad;
    clearTree();
    btnEdit->setEnabled(false);
    bool ok = false;
    // A superseded load returns without touching the tree, because the newer load already cleared
    // it and owns it now.
    if (!forms::survives(this, [&] { ok = GetRightF(userId); }) || load != m_rightsLoad)
        return;
    // The tree is cleared again in case anything filled it while this call was waiting.
    if (!ok) {
        clearTree();
        btnEdit->setEnabled(false);
        return;
    }
    // The tree user is set only after a successful fetch, so m_treeUser names a user only while
    // that user's tree is shown.
    m_treeUser = userId;
    CreateTreeData();
    // Edit is offered only outside edit mode.
    btnEdit->setEnabled(!m_editing);
}

bool TFrmRightSet::GetRightF(const QString& LinkerID)
{
    // Query 1 asks for the groups and rights of the given user id.
    const ParamText params = ParamText::query(1, QStringLiteral("LinkerID"), LinkerID);
    // Takes a snapshot of the load counter, to compare once the reply is back.
    const quint64 load = m_rightsLoad;
    // A failure is told only when this load is still the current one, as any call's is: a refusal for a right the
    // user no longer holds says so, not that the query failed.
    remote::BusinessReply reply;
    if (!forms::survives(this, [&] { reply = remote::callBusiness(context().remote(), kRightsBusiness, params); })
        || load != m_rightsLoad)
        return false;  // another user's load began meanwhile: this answer is of no use
    // Reached only for the current load, since a stale reply was dropped above.
    if (!reply.ok()) {
        remote::reportFailure(kRightsBusiness, reply, services(), this);
        return false;
    }
    // Both lists are replaced, not added to, on each successful load.
    groups.clear();
    rights.clear();
    const rpc::Table g = reply.dataset(0);
    // fieldIndex is negative for a missing field. cell then returns an empty string, and does the
    // same for a row shorter than the index.
    const qsizetype gId = g.fieldIndex(u"DocEntry"), gName = g.fieldIndex(u"Name"), gParent = g.fieldIndex(u"ParentID");
    for (const auto& row : g.rows) {
        const auto cell = [&](qsizetype i) { return i >= 0 && i < row.size() ? row[i].toText() : QString(); };
        groups.append({cell(gId), cell(gName), cell(gParent)});
    }
    const rpc::Table r = reply.dataset(1);
    // Each right links to its group through DaGupID. sele becomes the right's choice value, and a
    // missing or empty sele reads as 0.
    const qsizetype rId = r.fieldIndex(u"DocEntry"), rName = r.fieldIndex(u"Name"), rGroup = r.fieldIndex(u"DaGupID"),
                    rSele = r.fieldIndex(u"sele");
    for (const auto& row : r.rows) {
        const auto cell = [&](qsizetype i) { return i >= 0 && i < row.size() ? row[i].toText() : QString(); };
        rights.append({cell(rId), cell(rName), cell(rGroup), cell(rSele).toInt()});
    }
    return true;
}

void TFrmRightSet::clearTree()
{
    // Empties the widget, the node-to-item list, the tree and its owner together, so none of them
    // outlives the others.
    lstCur->clear();
    m_items.clear();
    m_tree = {};
    m_treeUser.clear();
}

void TFrmRightSet::CreateTreeData()
{
    // Repaints are held off while every item is created, then switched back on at the end.
    lstCur->setUpdatesEnabled(false);
    lstCur->clear();
    m_items.clear();
    m_tree = build(groups, rights);
    // One slot per node, filled in as the items are made.
    m_items.resize(m_tree.nodes.size(), nullptr);
    const QColor groupColor(Qt::blue);
    // A child item is made under m_items[n.parent], so treeOrder must list every parent before its
    // children.
    for (int i : m_tree.treeOrder()) {
        const Node& n = m_tree.nodes[i];
        QTreeWidgetItem* item = n.parent < 0 ? new QTreeWidgetItem(lstCur) : new QTreeWidgetItem(m_items[n.parent]);
        item->setText(colId, n.id);
        item->setText(colName, n.name);
        item->setText(colTypeId, QString::number(n.typeId));
        // The node index stored here is how setChoice and TreeAutoSel find the node behind a
        // clicked item.
        item->setData(colId, kNodeRole, i);
        // There is no user-checkable flag, so Qt's own check toggling is off and ticks change only
        // through lstCurItemClicked.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Nodes of type 0 have their names drawn in the group colour.
        if (n.typeId == 0)
            item->setForeground(colName, groupColor);
        m_items[i] = item;
    }
    showNodeValues();
    lstCur->expandAll();
    lstCur->setUpdatesEnabled(true);
}

void TFrmRightSet::showNodeValues()
{
    // m_items and m_tree.nodes have the same size, because CreateTreeData sized one from the other
    // and clearTree empties both.
    for (int i = 0; i < m_items.size(); ++i) {
        QTreeWidgetItem* item = m_items[i];
        const int value = m_tree.nodes[i].value;
        // Both the raw value, read on the next click, and the check state shown are written.
        item->setData(colSelect, kValueRole, value);
        item->setData(colSelect, Qt::CheckStateRole, checkStateOf(value));
    }
}

// ---- Editing ------------------------------------------------------------------------------------------------------

void TFrmRightSet::setChoice(QTreeWidgetItem* item, int value)
{
    if (!item)
        return;
    // An item without a stored node, or with an index out of range, is ignored.
    const int node = item->data(colId, kNodeRole).toInt();
    if (node < 0 || node >= m_tree.nodes.size())
        return;
    // The new value is stored on the node first. TreeAutoSel then spreads it from that node.
    m_tree.nodes[node].value = value;
    lstCur->setCurrentItem(item);
    TreeAutoSel(item);
}

void TFrmRightSet::TreeAutoSel(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int node = item->data(colId, kNodeRole).toInt();
    if (node < 0 || node >= m_tree.nodes.size())
        return;
    // autoSelect works on the tree alone. showNodeValues then rewrites every item, since nodes
    // above and below may have changed.
    lstCur->setUpdatesEnabled(false);
    autoSelect(m_tree, node, m_tree.nodes[node].value);
    showNodeValues();
    lstCur->setUpdatesEnabled(true);
}

void TFrmRightSet::lstCurItemClicked(QTreeWidgetItem* item, int column)
{
    // Clicks act only in edit mode, only on an item, and only in the select column.
    if (!m_editing || !item || column != colSelect)
        return;
    const int value = item->data(colSelect, kValueRole).toInt();
    // Example: a greyed or unticked node becomes kChecked, and a ticked node becomes kUnchecked.
    setChoice(item, value == kChecked ? kUnchecked : kChecked);
}

bool TFrmRightSet::eventFilter(QObject* watched, QEvent* event)
{
    // In edit mode Space acts on the current item and is consumed. Outside edit mode it goes on to
    // the base filter.
    if (watched == lstCur && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && m_editing) {
        lstCurItemClicked(lstCur->currentItem(), colSelect);
        return true;
    }
    return TFrmBase::eventFilter(watched, event);
}

void TFrmRightSet::setViewMode()
{
    m_editing = false;
    // Edit is offered only when a tree is loaded for a user.
    btnEdit->setEnabled(!m_treeUser.isEmpty());
    btnSave->setEnabled(false);
    btnCancel->setEnabled(false);
    grdUser->setEnabled(true);
}

void TFrmRightSet::btnEditClick()
{
    if (m_treeUser.isEmpty())
        return;
    m_editing = true;
    btnEdit->setEnabled(false);
    btnSave->setEnabled(true);
    btnCancel->setEnabled(true);
    // The user grid is locked, because choosing another user would reload and discard the tree
    // being edited.
    grdUser->setEnabled(false);
}

void TFrmRightSet::btnCancelClick()
{
    // Leaving edit mode first means the reload below ends with Edit enabled. Reloading from the
    // server discards the local changes.
    setViewMode();
    if (kUserList->recordCount() > 0)
        loadUserRights(kUserList->fieldByName(u"DocEntry").asString());
}

void TFrmRightSet::btnSaveClick()
{
    // View mode is set before the call. The edited tree and m_treeUser stay in place, so
    // SaveRights still sends them.
    setViewMode();
    grdUser->setFocus();
    // Saved only while the form is still there.
    if (SaveRights())
        services().messageDlg(text::rightsSaved, ui::Icon::Information, ui::Ok, this);
}

bool TFrmRightSet::SaveRights()
{
    if (m_treeUser.isEmpty())
        return false;
    remote::BusinessReply reply;
    if (!forms::survives(this, [&] {
            // The whole set of granted rights goes to the server for the tree's user, not just the
            // changes.
            reply = remote::callBusiness(context().remote(), kRightsBusiness, saveParams(m_treeUser, grantedRights(m_tree)));
        }))
        return false;
    if (reply.ok())
        return true;
    // The server's refusal (a right the saving user does not hold, the user's own rights) is told as it came, since
    // saving again cannot help; other failures as a failed query.
    const QString reason = reply.status == remote::BusinessReply::Status::Refused ? reply.detail : QString();
    remote::reportFailure(kRightsBusiness, reply, services(), this,
                          reason.isEmpty() ? remote::FailureNotice::queryError() : remote::FailureNotice::message(reason));
    return false;
}
