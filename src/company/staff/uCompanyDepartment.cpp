/*
 * Shows the company's department tree beside a grid of staff, and adds, edits, deletes and
 * refreshes both. Two list cores load departments and staff into their own memory tables;
 * DepartmentTree builds the tree model from the department table. Making a department current
 * loads the staff of it and of every id the tree lists below it, except while m_filling is set
 * during a tree rebuild. Every change to the department list, a reload through LoadDepartments or
 * a local rebuild after a delete, ends in afterTreeChange, which makes sure a department is
 * current and loads its staff.
 */
#include "company/staff/uCompanyDepartment.h"
#include "company/RecordGrid.h"

#include "company/staff/DepartmentTree.h"
#include "company/staff/StaffCalls.h"
#include "company/staff/uCompanyDepartDetail.h"
#include "company/staff/uCompanyStaff.h"
#include "forms/Dialogs.h"
#include "forms/records/ListCommands.h"
#include "forms/records/ManageListCore.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

using namespace staff;

TFrmCompanyDepartment::TFrmCompanyDepartment(AppContext& context, QWidget* parent)
    : RecordListForm(context, parent, QStringLiteral("FrmCompanyDepartment"), QStringLiteral("企业部门与员工"))
{
    kbmtblDepart = new MemTable(this);
    kbmtblStaff = new MemTable(this);
    m_departs = new records::ManageListCore(context, this, kDepartmentBusiness, *kbmtblDepart);
    m_staff = new records::ManageListCore(context, this, kStaffBusiness, *kbmtblStaff);
    tree = new DepartmentTree(this);
    staffModel = new records::RecordTableModel(kbmtblStaff, this);
    staffModel->setColumnSpecs({{QStringLiteral("DocNum"), QStringLiteral("员工编号")},
                                {QStringLiteral("Name"), QStringLiteral("员工姓名")},
                                {QStringLiteral("Sex"), QStringLiteral("性别")},
                                {QStringLiteral("AreaCode"), QStringLiteral("区号")},
                                {QStringLiteral("Telephone"), QStringLiteral("电话")},
                                {QStringLiteral("Mobile1"), QStringLiteral("手机一")},
                                {QStringLiteral("QQ"), QStringLiteral("QQ")},
                                {QStringLiteral("Email"), QStringLiteral("电子邮箱")},
                                {QStringLiteral("Address"), QStringLiteral("地址")},
                                {QStringLiteral("Mobile2"), QStringLiteral("手机二")},
                                {QStringLiteral("Mobile3"), QStringLiteral("手机三")},
                                {QStringLiteral("PostCode"), QStringLiteral("邮政编码")}});

    using records::ListCommand;
    using ui::Glyph;
    // The same lambdas feed both the toolbar and the context menus, so both reach the same slots.
    const auto addDepart = [this] { btnAddDepartClick(); };
    const auto editDepart = [this] { btnEditDepartClick(); };
    const auto refreshDeparts = [this] { btnRefreshClick(); };
    const auto addStaff = [this] { btnAddStaffClick(); };
    const auto editStaff = [this] { btnEditStaffClick(); };
    const auto refreshStaff = [this] { btnRefreshStaffClick(); };
    // makeListBar fills the act* members through the pointers given; the close command ends the
    // form with done(2).
    barMain = records::makeListBar(
        this, {ListCommand{&actAddDepart, Glyph::Department, QStringLiteral("新增部门"), addDepart},
               ListCommand{&actEditDepart, Glyph::Edit, QStringLiteral("修改部门"), editDepart},
               ListCommand{&actRefresh, Glyph::Refresh, QStringLiteral("刷新列表"), refreshDeparts},
               records::separator(),
               ListCommand{&actAddStaff, Glyph::Staff, QStringLiteral("新增员工"), addStaff},
               ListCommand{&actEditStaff, Glyph::Edit, QStringLiteral("修改员工"), editStaff},
               ListCommand{&actRefreshStaff, Glyph::Refresh, QStringLiteral("刷新员工"), refreshStaff},
               records::separator(),
               ListCommand{&actClose, Glyph::Exit, QStringLiteral("关闭"), [this] { done(2); }}});

    tvDepart = new QTreeView(this);
    tvDepart->setObjectName(QStringLiteral("tvDepart"));
    tvDepart->setModel(tree);
    tvDepart->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(tvDepart, &QTreeView::doubleClicked, this, [this] { btnEditDepartClick(); });
    // m_filling is set while the tree model is rebuilt, so the current-index changes fired during
    // the rebuild do not each start a staff load.
    connect(tvDepart->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& at) {
        if (m_filling || !at.isValid())
            return;
        // Off while its staff load; the arrows that moved in it keep the focus there for the next one.
        const auto busy = forms::disabledWhile(tvDepart);
        LoadStaff();
    });

    grdStaff = company::makeRecordGrid(this, QStringLiteral("grdStaff"), staffModel);
    // By the column spec order these are Mobile2, Mobile3 and PostCode (indexes 9, 10 and 11),
    // kept in the model but hidden.
    for (int column : {9, 10, 11})
        grdStaff->setColumnHidden(column, true);
    connect(grdStaff, &QTableView::doubleClicked, this, [this] { btnEditStaffClick(); });

    pmDepart = records::makeListMenu(
        this, tvDepart,
        {ListCommand{nullptr, Glyph::Department, QStringLiteral("新增部门"), addDepart},
         ListCommand{nullptr, Glyph::Edit, QStringLiteral("修改部门"), editDepart},
         ListCommand{nullptr, Glyph::Refresh, QStringLiteral("刷新部门列表"), refreshDeparts}, records::separator(),
         ListCommand{&pmDeleteDepart, Glyph::Delete, QStringLiteral("删除部门"), [this] { pmDeleteDepartClick(); }}});
    pmStaff = records::makeListMenu(
        this, grdStaff,
        {ListCommand{nullptr, Glyph::Staff, QStringLiteral("新增员工"), addStaff},
         ListCommand{nullptr, Glyph::Edit, QStringLiteral("修改员工"), editStaff},
         ListCommand{nullptr, Glyph::Refresh, QStringLiteral("刷新员工列表"), refreshStaff}, records::separator(),
         ListCommand{&pmDeleteStaff, Glyph::Delete, QStringLiteral("删除员工"), [this] { pmDeleteStaffClick(); }}});

    // The starting sizes, 240 plus 720, add up to the 960 minimum width; on resize the grid takes
    // three parts of the growth to the tree's one.
    auto* split = new QSplitter(this);
    split->addWidget(tvDepart);
    split->addWidget(grdStaff);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setSizes({240, 720});
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(barMain);
    root->addWidget(split, 1);
    setMinimumSize(960, 480);
    FormCreate();
}

TFrmCompanyDepartment::~TFrmCompanyDepartment() = default;

// Whether the list was refused for lack of a right is taken from the department list alone.
bool TFrmCompanyDepartment::listRefusedForRight() const
{
    return m_departs->refusedForRight();
}

QString TFrmCompanyDepartment::focusedDepartment() const
{
    return tree->idAt(tvDepart->currentIndex());
}

bool TFrmCompanyDepartment::focusDepartment(const QString& id)
{
    return tree->focusIn(tvDepart, id);
}

// The focused id is taken before the reload so showIn can make the same department current again
// afterwards.
bool TFrmCompanyDepartment::LoadDepartments()
{
    const QString focused = focusedDepartment();
    ParamText params;
    params.add(QStringLiteral("DataAction"), kDepartmentTreeAction);
    params.setResultDataset(true);
    m_filling = true;
    bool loaded = false;
    // When the form went away during the call, this returns at once without touching any member.
    if (!forms::survives(this, [&] { loaded = m_departs->load(params).has_value(); }))
        return false;
    {
        // The guard clears m_filling both on the failed-load exit and after showIn, so
        // afterTreeChange runs with signals handled again.
        const auto attach = qScopeGuard([this] { m_filling = false; });
        if (!loaded)
            return false;
        tree->showIn(tvDepart, *kbmtblDepart, focused);
    }
    afterTreeChange();
    return true;
}

void TFrmCompanyDepartment::afterTreeChange()
{
    // An empty tree closes the staff table, so the grid keeps no staff of a department that is
    // gone.
    if (tree->rowCount() == 0) {
        // Without departments there is no staff to show.
        kbmtblStaff->close();
        return;
    }
    // When the rebuild left no current department, the first top-level one becomes current.
    if (!tvDepart->currentIndex().isValid())
        tvDepart->setCurrentIndex(tree->index(0, 0));
    LoadStaff();
}

// Numbering starts at 1: subtree ids A and B give "DepID1=A" and "DepID2=B".
QStringList TFrmCompanyDepartment::CollectDepIDs() const
{
    QStringList lines;
    const QStringList ids = tree->subtreeIds(tvDepart->currentIndex());
    for (int i = 0; i < ids.size(); ++i)
        lines << QStringLiteral("DepID%1=%2").arg(i + 1).arg(ids[i]);
    return lines;
}

bool TFrmCompanyDepartment::LoadStaff()
{
    // No ids means no request is sent and false comes back, with the grid left as it was.
    const QStringList ids = tree->subtreeIds(tvDepart->currentIndex());
    if (ids.isEmpty())
        return false;
    ParamText params;
    params.add(QStringLiteral("DataAction"), kStaffOfDepartmentsAction);
    // Three ids, for example, go out as DepID1, DepID2 and DepID3 with DepCount=3.
    for (int i = 0; i < ids.size(); ++i)
        params.add(QStringLiteral("DepID%1").arg(i + 1), ids[i]);
    params.add(QStringLiteral("DepCount"), int(ids.size()));
    params.setResultDataset(true);
    if (!m_staff->load(params))
        return false;
    // The same three columns as in the constructor are hidden again after every load.
    for (int column : {9, 10, 11})
        grdStaff->setColumnHidden(column, true);
    if (kbmtblStaff->recordCount() > 0)
        grdStaff->selectRow(std::max(kbmtblStaff->currentRow(), 0));
    return true;
}

void TFrmCompanyDepartment::btnRefreshClick()
{
    // The action stays disabled until the guard leaves scope, so a second click cannot start
    // another reload while one runs.
    const auto enable = forms::disabledWhile(actRefresh);
    LoadDepartments();
}

void TFrmCompanyDepartment::btnAddDepartClick()
{
    // A dialog answers only while its form is there.
    const QString id = runCompanyDepartDetail(context(), this, {}, {}, true);
    if (id.isEmpty())
        return;
    // The new department's staff are loaded only when the form survived the reload and the id is
    // found in the tree.
    if (forms::survives(this, [this] { LoadDepartments(); }) && focusDepartment(id))
        LoadStaff();
}

void TFrmCompanyDepartment::btnEditDepartClick()
{
    const QString id = focusedDepartment();
    if (id.isEmpty())
        return;
    // The department's parent name is passed from the tree; after a save, LoadDepartments keeps
    // the same department current through its remembered id.
    if (runCompanyDepartDetail(context(), this, id, tree->parentNameOf(id), true).isEmpty())
        return;
    LoadDepartments();
}

void TFrmCompanyDepartment::pmDeleteDepartClick()
{
    const QString id = focusedDepartment();
    // focus moves the list core's cursor to this department, so deleteCurrent acts on it.
    if (id.isEmpty() || !m_departs->focus(id))
        return;
    // A delete answers true only while the list (a child of this form) is still there.
    if (!m_departs->deleteCurrent(text::confirmDepartmentDelete, kDepartmentDeleteAction, text::departmentDeleteFailed,
                                  pmDeleteDepart))
        return;
    // After a delete the tree is rebuilt from kbmtblDepart as the list core left it, with no new
    // server call; m_filling covers the rebuild and expandAll.
    m_filling = true;
    tree->build(*kbmtblDepart);
    tvDepart->expandAll();
    m_filling = false;
    // If the deleted department was current, afterTreeChange picks the first one and loads its
    // staff.
    afterTreeChange();
}

void TFrmCompanyDepartment::btnAddStaffClick()
{
    const QModelIndex at = tvDepart->currentIndex();
    // A new member needs a department, so the staff dialog is not opened without a current one.
    if (tree->rowCount() == 0 || !at.isValid()) {
        services().messageDlg(text::enterDepartmentFirst, ui::Icon::Information, ui::Ok, this);
        return;
    }
    // The new member starts in the current department, whose id and name are passed in.
    const QString id = runCompanyStaff(context(), this, {}, tree->idAt(at), tree->nameAt(at), true);
    if (!id.isEmpty())
        showStaffMember(id);
}

void TFrmCompanyDepartment::btnEditStaffClick()
{
    if (!kbmtblStaff->active() || kbmtblStaff->isEmpty())
        return;
    const QString id = m_staff->currentId();
    // The department id comes from the staff row; the name is left empty for the dialog to fill
    // from its own load.
    const QString department = kbmtblStaff->value(QStringLiteral("DepID")).toString();
    if (!runCompanyStaff(context(), this, id, department, {}, true).isEmpty())
        showStaffMember(id);
}

void TFrmCompanyDepartment::showStaffMember(const QString& id)
{
    bool loaded = false;
    // The member's row is selected only when the form survived, the staff load succeeded and the
    // id is in the reloaded table.
    if (forms::survives(this, [&] { loaded = LoadStaff(); }) && loaded && m_staff->focus(id))
        grdStaff->selectRow(kbmtblStaff->currentRow());
}

void TFrmCompanyDepartment::btnRefreshStaffClick()
{
    const auto enable = forms::disabledWhile(actRefreshStaff);
    // Without departments there is nothing to load.
    if (tree->rowCount() > 0)
        LoadStaff();
}

void TFrmCompanyDepartment::pmDeleteStaffClick()
{
    if (!kbmtblStaff->active() || kbmtblStaff->isEmpty())
        return;
    // The delete's result is not used here; the grid shows the table as the list core leaves it.
    m_staff->deleteCurrent(text::confirmStaffDelete, kStaffDeleteAction, text::staffDeleteFailed, pmDeleteStaff);
}
