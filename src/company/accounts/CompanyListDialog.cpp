#include "company/accounts/CompanyListDialog.h"
#include "company/RecordGrid.h"

#include "forms/records/ManageListCore.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "remote/AppContext.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

CompanyListDialog::CompanyListDialog(AppContext& context, QWidget* parent, Spec spec)
    : TFrmBase(context, parent), m_spec(std::move(spec))
{
    setFormStyle(FormStyle::Dialog);
    setObjectName(m_spec.objectName);
    setWindowTitle(m_spec.caption);

    kbmtblManage = new MemTable(this);
    m_list = new records::ManageListCore(context, this, m_spec.business, *kbmtblManage);
    model = new records::RecordTableModel(kbmtblManage, this);
    model->setColumnSpecs(m_spec.columns);

    barMain = new QToolBar(this);
    barMain->setObjectName(QStringLiteral("barMain"));
    barMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    barMain->setIconSize(QSize(32, 32));
    actRefresh = barMain->addAction(ui::glyphIcon(ui::Glyph::Refresh), QStringLiteral("刷新列表"));
    actAdd = barMain->addAction(ui::glyphIcon(ui::Glyph::Add), m_spec.addText);
    actEdit = barMain->addAction(ui::glyphIcon(ui::Glyph::Edit), m_spec.editText);
    barMain->addSeparator();
    actClose = barMain->addAction(ui::glyphIcon(ui::Glyph::Exit), QStringLiteral("关闭"));
    connect(actAdd, &QAction::triggered, this, &CompanyListDialog::btnAddClick);
    connect(actEdit, &QAction::triggered, this, &CompanyListDialog::btnEditClick);
    connect(actRefresh, &QAction::triggered, this, &CompanyListDialog::btnRefreshClick);
    connect(actClose, &QAction::triggered, this, [this] { done(2); });

    grdManage = company::makeRecordGrid(this, QStringLiteral("grdManage"), model);
    connect(grdManage, &QTableView::doubleClicked, this, [this] { btnEditClick(); });

    pmManage = new QMenu(this);
    pmAdd = pmManage->addAction(ui::glyphIcon(ui::Glyph::Add), QStringLiteral("新增"));
    pmEdit = pmManage->addAction(ui::glyphIcon(ui::Glyph::Edit), QStringLiteral("修改"));
    pmRefresh = pmManage->addAction(ui::glyphIcon(ui::Glyph::Refresh), QStringLiteral("刷新列表"));
    pmManage->addSeparator();
    pmDelete = pmManage->addAction(ui::glyphIcon(ui::Glyph::Delete), QStringLiteral("删除"));
    connect(pmAdd, &QAction::triggered, this, &CompanyListDialog::btnAddClick);
    connect(pmEdit, &QAction::triggered, this, &CompanyListDialog::btnEditClick);
    connect(pmRefresh, &QAction::triggered, this, &CompanyListDialog::btnRefreshClick);
    connect(pmDelete, &QAction::triggered, this, &CompanyListDialog::pmDeleteClick);
    connect(grdManage, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmManage->popup(grdManage->viewport()->mapToGlobal(pos)); });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(barMain);
    root->addWidget(grdManage, 1);
    setMinimumSize(820, 420);
    FormCreate();
}

CompanyListDialog::~CompanyListDialog() = default;

void CompanyListDialog::refreshList()
{
    actRefresh->trigger();
}

bool CompanyListDialog::LoadList()
{
    ParamText params;
    params.add(QStringLiteral("DataAction"), m_spec.listAction);
    params.add(QStringLiteral("CorpGUID"), context().remoteAccess ? context().remoteAccess->CorpGUID() : QString());
    params.setResultDataset(true);
    if (!m_list->load(params))
        return false;
    grdManage->resizeColumnsToContents();
    for (int column = 0; column + 1 < model->columnCount(); ++column)
        grdManage->setColumnWidth(column, std::max(grdManage->columnWidth(column) + 16, 90));
    if (kbmtblManage->recordCount() > 0)
        grdManage->selectRow(std::max(kbmtblManage->currentRow(), 0));
    return true;
}

void CompanyListDialog::btnRefreshClick()
{
    QPointer<CompanyListDialog> self(this);
    actRefresh->setEnabled(false);
    pmRefresh->setEnabled(false);
    const auto enable = qScopeGuard([self] {
        if (self) {
            self->actRefresh->setEnabled(true);
            self->pmRefresh->setEnabled(true);
        }
    });
    LoadList();
}

void CompanyListDialog::reloadAndFocus(const QString& id)
{
    QPointer<CompanyListDialog> self(this);
    btnRefreshClick();
    if (self && m_list->focus(id, QStringLiteral("DatarowID")))
        grdManage->selectRow(kbmtblManage->currentRow());
}

void CompanyListDialog::btnAddClick()
{
    QPointer<CompanyListDialog> self(this);
    const QString id = runDetail({});
    if (self && !id.isEmpty())
        reloadAndFocus(id);
}

void CompanyListDialog::btnEditClick()
{
    if (!kbmtblManage->active() || kbmtblManage->isEmpty())
        return;
    const QString current = m_list->currentId(QStringLiteral("DatarowID"));
    if (current.isEmpty())
        return;
    QPointer<CompanyListDialog> self(this);
    const QString id = runDetail(current);
    if (self && !id.isEmpty())
        reloadAndFocus(id);
}

void CompanyListDialog::pmDeleteClick()
{
    m_list->deleteCurrent(m_spec.deleteQuestion, 5, m_spec.deleteFailed, pmDelete, QStringLiteral("DatarowID"));
}
