/*
 * Loads the company's departments through the department business call into a memory table, shows
 * them as a tree and returns the chosen department's id and name from a modal run.
 * runDepartmentPicker sets the exclusion state (IsSelParent, DoNotSelID) and may hide add and edit
 * before datasel fills the tree. btnSelectClick checks the choice against that state before it
 * ends the run. Add and edit open the department detail dialog, then reload and focus the saved
 * department.
 */
#include "company/staff/uCompanyDepartSel.h"

#include "company/staff/DepartmentTree.h"
#include "company/staff/StaffPicker.h"
#include "company/staff/StaffCalls.h"
#include "company/staff/uCompanyDepartDetail.h"
#include "forms/Dialogs.h"
#include "forms/records/RecordDialogCore.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"
#include "remote/Rights.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>
#include <QVBoxLayout>

using namespace staff;

TFrmCompanyDepartSel::TFrmCompanyDepartSel(AppContext& context, QWidget* parent)
    : RecordPickerForm(context, parent, QStringLiteral("FrmCompanyDepartSel"), QStringLiteral("部门选择"))
{
    tree = new DepartmentTree(this);
    tvDataSel = new QTreeView(this);
    tvDataSel->setObjectName(QStringLiteral("tvDataSel"));
    tvDataSel->setModel(tree);
    tvDataSel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvDataSel->setContextMenuPolicy(Qt::CustomContextMenu);

    // The last entry is whether the user holds the department-and-staff right, checked once when
    // the picker is built.
    makeCommands(tvDataSel, ui::glyphIcon(ui::Glyph::Department),
                 {QStringLiteral("选定部门"), QStringLiteral("快速新建部门"), QStringLiteral("快速修改部门"),
                  RightsGate(context).holds(rights::departStaff)});
    layPicker(nullptr, tvDataSel, -1);
    resize(460, 480);
    FormCreate();
}

// Every call reloads the whole list; with no reply it returns false before touching the table, so
// the tree and the Select button keep their previous state. Select is enabled only when the tree
// has at least one top-level row.
bool TFrmCompanyDepartSel::datasel()
{
    ParamText params;
    params.add(QStringLiteral("DataAction"), kDepartmentPickerAction);
    params.setResultDataset(true);
    const auto reply = remote::callForForm(this, context(), kDepartmentBusiness, params);
    if (!reply)
        return false;
    RtcDataSetToMemTable(reply->dataset(0), *kbmtblDataSel);
    tree->showIn(tvDataSel, *kbmtblDataSel);
    btnSelect->setEnabled(tree->rowCount() > 0);
    return true;
}

bool TFrmCompanyDepartSel::focusDepartment(const QString& id)
{
    return tree->focusIn(tvDataSel, id);
}

void TFrmCompanyDepartSel::btnSelectClick()
{
    const QModelIndex current = tvDataSel->currentIndex();
    if (!current.isValid())
        return;
    // IsSelParent is set only when a child id was given; choosing that department, or one the tree
    // places within it, as its parent is refused and the picker stays open.
    if (IsSelParent && tree->isWithin(current, DoNotSelID)) {
        services().messageDlg(text::parentCycle, ui::Icon::Information, ui::Ok, this);
        return;
    }
    PDepid = tree->idAt(current);
    PDepName = tree->nameAt(current);
    // done(1) ends the modal run; output() then hands back PDepid and PDepName.
    done(1);
}

void TFrmCompanyDepartSel::btnAddClick()
{
    // The detail answers no id when this picker went away meanwhile, and the reload nothing.
    const QString id = runCompanyDepartDetail(context(), this, {}, {});
    // The reload runs only when the detail dialog answered an id, and the new department is
    // focused only when the reload succeeded.
    if (!id.isEmpty() && datasel())
        focusDepartment(id);
}

void TFrmCompanyDepartSel::btnEditClick()
{
    const QString id = tree->idAt(tvDataSel->currentIndex());
    if (id.isEmpty())
        return;
    // An empty answer means nothing was saved, so the tree is not reloaded.
    if (runCompanyDepartDetail(context(), this, id, tree->parentNameOf(id)).isEmpty())
        return;
    if (datasel())
        focusDepartment(id);
}

namespace staff {

std::optional<DepartmentPick> runDepartmentPicker(AppContext& context, QWidget* parent, bool forParent,
                                                  const QString& childId)
{
    // The setup lambda runs before the picker is shown; a non-empty childId turns on the exclusion
    // check, and forParent hides add and edit.
    return forms::runModalWith<TFrmCompanyDepartSel>(
        context.services(), context, parent, [&](TFrmCompanyDepartSel& form) {
            // The wait cursor while the departments load, not while the picker is up.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // The guard restores the cursor on every way out of the lambda, including an early
            // return from datasel.
            const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
            form.IsSelParent = !childId.isEmpty();
            form.DoNotSelID = childId;
            if (forParent) {
                form.btnAdd->setVisible(false);
                form.btnEdit->setVisible(false);
            }
            form.datasel();
        });
}

}  // namespace staff
