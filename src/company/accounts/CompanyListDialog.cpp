/*
 * Builds the shared company record list: a MemTable filled by the list core and shown through a
 * RecordTableModel in a read-only grid, with a toolbar and a pop-up menu. Both the toolbar and the
 * menu route to the same add, edit and refresh handlers, and the menu alone also deletes. LoadList
 * sends the Spec's list action, and the company id when the Spec asks for it. After a successful
 * load it hides the Spec's hidden columns, fits the widths and reselects the current row. Add and
 * edit run the derived class's record dialog, and when that dialog answers a saved id, the list
 * reloads and moves the selection to that record.
 */
#include "company/accounts/CompanyListDialog.h"
#include "company/RecordGrid.h"
#include "forms/Dialogs.h"
#include "forms/records/ListCommands.h"

#include "forms/records/ManageListCore.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "remote/AppContext.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

CompanyListDialog::CompanyListDialog(AppContext& context, QWidget* parent, Spec spec)
    : RecordListForm(context, parent, spec.objectName, spec.caption), m_spec(std::move(spec))
{
    // The table is made first because both the list core and the model are handed it when they are
    // built.
    kbmtblManage = new MemTable(this);
    m_list = new records::ManageListCore(context, this, m_spec.business, *kbmtblManage);
    model = new records::RecordTableModel(kbmtblManage, this);
    model->setColumnSpecs(m_spec.columns);

    using records::ListCommand;
    using ui::Glyph;
    const auto add = [this] { btnAddClick(); };
    const auto edit = [this] { btnEditClick(); };
    const auto refresh = [this] { btnRefreshClick(); };
    const ListCommand refreshCommand{&actRefresh, Glyph::Refresh, QStringLiteral("刷新列表"), refresh};
    const ListCommand addCommand{&actAdd, Glyph::Add, m_spec.addText, add};
    const ListCommand editCommand{&actEdit, Glyph::Edit, m_spec.editText, edit};
    const ListCommand closeCommand{&actClose, Glyph::Exit, QStringLiteral("关闭"), [this] { done(2); }};
    // refreshFirst only moves refresh before or after add and edit; the commands themselves are
    // the same either way.
    barMain = m_spec.refreshFirst
                  ? records::makeListBar(this, {refreshCommand, addCommand, editCommand, records::separator(), closeCommand})
                  : records::makeListBar(this, {addCommand, editCommand, refreshCommand, records::separator(), closeCommand});

    grdManage = company::makeRecordGrid(this, QStringLiteral("grdManage"), model);
    // A double-click edits the current row, just as the edit button does.
    connect(grdManage, &QTableView::doubleClicked, this, [this] { btnEditClick(); });

    pmManage = records::makeListMenu(this, grdManage,
                                     {ListCommand{&pmAdd, Glyph::Add, QStringLiteral("新增"), add},
                                      ListCommand{&pmEdit, Glyph::Edit, QStringLiteral("修改"), edit},
                                      ListCommand{&pmRefresh, Glyph::Refresh, QStringLiteral("刷新列表"), refresh},
                                      records::separator(),
                                      ListCommand{&pmDelete, Glyph::Delete, QStringLiteral("删除"), [this] { pmDeleteClick(); }}});

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(barMain);
    root->addWidget(grdManage, 1);
    setMinimumSize(m_spec.minimumSize);
    FormCreate();
}

CompanyListDialog::~CompanyListDialog() = default;

bool CompanyListDialog::listRefusedForRight() const
{
    return m_list->refusedForRight();
}

bool CompanyListDialog::LoadList()
{
    ParamText params;
    params.add(QStringLiteral("DataAction"), m_spec.listAction);
    if (m_spec.sendsCompany)
        params.add(QStringLiteral("CorpGUID"), context().remote().CorpGUID());
    params.setResultDataset(true);
    // On a failed load the grid is left untouched: no columns are hidden, fitted or reselected.
    if (!m_list->load(params))
        return false;
    // This is redone after every successful load, so a refresh keeps the Spec's hidden fields out
    // of view.
    for (const QString& hidden : std::as_const(m_spec.hiddenFields))
        grdManage->setColumnHidden(model->columnOfField(hidden), true);
    company::fitColumns(grdManage, 16, m_spec.minColumnWidth);
    company::selectCurrentRow(grdManage, *kbmtblManage);
    return true;
}

void CompanyListDialog::btnRefreshClick()
{
    // The refresh actions on the toolbar and the menu are disabled while the load runs, so a
    // second click can't start another load.
    records::whileDisabled({actRefresh, pmRefresh}, [this] {
        LoadList();
    });
}

void CompanyListDialog::reloadAndFocus(const QString& id)
{
    // The saved record is selected only if the list still exists after the refresh and the core
    // finds the id in the Spec's key field.
    if (forms::survives(this, [this] { btnRefreshClick(); }) && m_list->focus(id, m_spec.keyField))
        grdManage->selectRow(kbmtblManage->currentRow());
}

void CompanyListDialog::btnAddClick()
{
    // A new record starts from an empty id, and an empty answer skips the reload.
    const QString id = forms::unlessClosed(this, [this] { return runDetail({}); });
    if (!id.isEmpty())
        reloadAndFocus(id);
}

void CompanyListDialog::btnEditClick()
{
    // There is nothing to edit in an inactive or empty table, and nothing when the current row has
    // no id.
    if (!kbmtblManage->active() || kbmtblManage->isEmpty())
        return;
    const QString current = m_list->currentId(m_spec.keyField);
    if (current.isEmpty())
        return;
    const QString id = forms::unlessClosed(this, [&] { return runDetail(current); });
    if (!id.isEmpty())
        reloadAndFocus(id);
}

void CompanyListDialog::pmDeleteClick()
{
    // The delete goes through the core with the Spec's question, action, failure text and key
    // field, and it is reached from the pop-up menu only.
    m_list->deleteCurrent(m_spec.deleteQuestion, m_spec.deleteAction, m_spec.deleteFailed, pmDelete, m_spec.keyField);
}
