#include "company/owners/uCarOwnerCompanyManage.h"
#include "company/RecordGrid.h"
#include "forms/Dialogs.h"
#include "forms/records/ListCommands.h"

#include "company/owners/OwnerCompanyLogic.h"
#include "company/owners/uCarOwnerCompanyDetail.h"
#include "forms/records/ManageListCore.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace ownercompany;

TFrmCarOwnerCompanyManage::TFrmCarOwnerCompanyManage(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    setFormStyle(FormStyle::Dialog);
    setObjectName(QStringLiteral("FrmCarOwnerCompanyManage"));
    setWindowTitle(QStringLiteral("车辆单位信息管理"));

    kbmtblManage = new MemTable(this);
    m_list = new records::ManageListCore(context, this, kBusiness, *kbmtblManage);
    model = new records::RecordTableModel(kbmtblManage, this);
    model->setColumnSpecs({{QStringLiteral("DocNum"), QStringLiteral("单位编码")},
                           {QStringLiteral("Name"), QStringLiteral("单位名称")},
                           {QStringLiteral("ShortNam"), QStringLiteral("单位简称")},
                           {QStringLiteral("AcctName"), QStringLiteral("开票名称")},
                           {QStringLiteral("AcctType"), QStringLiteral("开票类型")},
                           {QStringLiteral("AcctBank"), QStringLiteral("开票银行")},
                           {QStringLiteral("CprtAcct"), QStringLiteral("对公帐号")},
                           {QStringLiteral("DtPrgrph"), QStringLiteral("税号")},
                           {QStringLiteral("AcctPhon"), QStringLiteral("开票电话")},
                           {QStringLiteral("PostCode"), QStringLiteral("邮政编码")},
                           {QStringLiteral("Address"), QStringLiteral("地址")}});
    model->setDisplay(QStringLiteral("AcctType"), [](const QVariant& value, int) {
        return invoiceTypeText(value.isNull() ? QString() : value.toString());
    });

    using records::ListCommand;
    using ui::Glyph;
    const auto add = [this] { btnAddClick(); };
    const auto edit = [this] { btnEditClick(); };
    const auto refresh = [this] { btnRefreshClick(); };
    barMain = records::makeListBar(this, {ListCommand{&actAdd, Glyph::Add, QStringLiteral("新增单位"), add},
                                          ListCommand{&actEdit, Glyph::Edit, QStringLiteral("修改单位"), edit},
                                          ListCommand{&actRefresh, Glyph::Refresh, QStringLiteral("刷新列表"), refresh},
                                          records::separator(),
                                          ListCommand{&actClose, Glyph::Exit, QStringLiteral("关闭"), [this] { done(2); }}});

    grdManage = company::makeRecordGrid(this, QStringLiteral("grdManage"), model);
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
    setMinimumSize(900, 460);
    FormCreate();
}

TFrmCarOwnerCompanyManage::~TFrmCarOwnerCompanyManage() = default;

void TFrmCarOwnerCompanyManage::refreshList()
{
    actRefresh->trigger();
}

bool TFrmCarOwnerCompanyManage::LoadList()
{
    ParamText params;
    params.add(QStringLiteral("DataAction"), kListAction);
    params.setResultDataset(true);
    if (!m_list->load(params))
        return false;
    for (const char16_t* hidden : {u"PostCode", u"Address"})
        grdManage->setColumnHidden(model->columnOfField(QStringView(hidden)), true);
    company::fitColumns(grdManage, 16, 80);
    company::selectCurrentRow(grdManage, *kbmtblManage);
    return true;
}

void TFrmCarOwnerCompanyManage::btnRefreshClick()
{
    records::whileDisabled({actRefresh, pmRefresh}, [this] {
        LoadList();
    });
}

void TFrmCarOwnerCompanyManage::btnAddClick()
{
    QString id;
    if (runOwnerCompanyDialog(context(), this, taAppend, {}, &id) != 1)
        return;
    if (forms::survives(this, [this] { btnRefreshClick(); }) && m_list->focus(id))
        grdManage->selectRow(kbmtblManage->currentRow());
}

void TFrmCarOwnerCompanyManage::btnEditClick()
{
    const QString id = m_list->currentId();
    if (id.isEmpty())
        return;
    if (runOwnerCompanyDialog(context(), this, taEdit, id) != 1)
        return;
    if (forms::survives(this, [this] { btnRefreshClick(); }) && m_list->focus(id))
        grdManage->selectRow(kbmtblManage->currentRow());
}

void TFrmCarOwnerCompanyManage::pmDeleteClick()
{
    m_list->deleteCurrent(text::confirmDelete, kDeleteAction, text::deleteFailed, pmDelete);
}
