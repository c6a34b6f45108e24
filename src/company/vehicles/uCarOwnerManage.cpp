/*
 * Runs the vehicle register, a grid over kbmtblManage whose coded cells are shown through
 * kbmtblCompany, with a toolbar and a context menu that call the same add, edit, delete and
 * refresh lambdas. LoadList hands the search text to ManageListCore, copies the reply's second
 * dataset into the company table, then focuses NowCarOwerID. Add and edit run TFrmCarOwnerDetail
 * modally. A returned id becomes NowCarOwerID, and the refresh that follows clears the search and
 * reloads, so that vehicle ends up selected. Rows with HasChk 1 are painted red, and only they
 * show the menu item that opens the CarModelCorrection contract.
 */
#include "company/vehicles/uCarOwnerManage.h"
#include "company/RecordGrid.h"
#include "forms/Dialogs.h"
#include "forms/records/ListCommands.h"

#include "company/vehicles/CarOwnerLogic.h"
#include "company/vehicles/uCarOwnerDetail.h"
#include "forms/FormRegistry.h"
#include "forms/OpenContract.h"
#include "forms/contracts/CarModels.h"
#include "forms/records/ManageListCore.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/uTools.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

using namespace carowner;

TFrmCarOwnerManage::TFrmCarOwnerManage(AppContext& context, QWidget* parent)
    : RecordListForm(context, parent, QStringLiteral("FrmCarOwnerManage"), QStringLiteral("车辆信息管理"))
{
    kbmtblManage = new MemTable(this);
    kbmtblCompany = new MemTable(this);
    // ManageListCore works on kbmtblManage itself, so its load, focus and delete act on the same
    // rows the model and grid show.
    m_list = new records::ManageListCore(context, this, kBusiness, *kbmtblManage);
    model = new records::RecordTableModel(kbmtblManage, this);
    model->setColumnSpecs({{QStringLiteral("CDocNum"), QStringLiteral("自定义编号")},
                           {QStringLiteral("PlateNum"), QStringLiteral("车牌号码")},
                           {QStringLiteral("CarTypeName"), QStringLiteral("车型简称")},
                           {QStringLiteral("Name"), QStringLiteral("车辆称呼")},
                           {QStringLiteral("VIN"), QStringLiteral("车架号码")},
                           {QStringLiteral("Sex"), QStringLiteral("性别")},
                           {QStringLiteral("phone"), QStringLiteral("电话")},
                           {QStringLiteral("Mobile1"), QStringLiteral("手机")},
                           {QStringLiteral("Credate"), QStringLiteral("录入时间")},
                           {QStringLiteral("CompnyID"), QStringLiteral("车辆单位")},
                           {QStringLiteral("Address"), QStringLiteral("地址")},
                           {QStringLiteral("CarTpOrg"), QStringLiteral("车型来源")},
                           {QStringLiteral("HasChk"), QStringLiteral("HasChk")}});
    // kbmtblCompany is still empty here; LoadList fills it later from the reply's second dataset.
    showCodedCells(*model, *kbmtblCompany);
    model->setRowColor([this](int row) {
        // HasChk 1 is the same test currentHasCorrection uses; every other row gets a
        // default-constructed QColor.
        return kbmtblManage->value(row, u"HasChk").toInt() == 1 ? QColor(Qt::red) : QColor();
    });

    using records::ListCommand;
    using ui::Glyph;
    // Each lambda is shared by a toolbar action and a context-menu item, so both paths run the
    // same slot.
    const auto add = [this] { btnAddClick(); };
    const auto edit = [this] { btnEditClick(); };
    const auto remove = [this] { btnDeleteClick(); };
    const auto refresh = [this] { btnRefreshClick(); };
    // Closing uses modal result 2, the same code the picker's cancel uses.
    barMain = records::makeListBar(this, {ListCommand{&actAdd, Glyph::Add, QStringLiteral("新增车辆"), add},
                                          ListCommand{&actEdit, Glyph::Edit, QStringLiteral("修改车辆"), edit},
                                          ListCommand{&actDelete, Glyph::Delete, QStringLiteral("删除车辆"), remove},
                                          ListCommand{&actRefresh, Glyph::Refresh, QStringLiteral("刷新列表"), refresh},
                                          records::separator(),
                                          ListCommand{&actClose, Glyph::Exit, QStringLiteral("关闭"), [this] { done(2); }}});

    auto* searchLabel = new QLabel(QStringLiteral("搜索条件："), this);
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setMaxLength(50);
    edtSearch->setPlaceholderText(QStringLiteral("车辆称呼、车牌号码、车架号码或电话"));
    edtSearch->setClearButtonEnabled(true);
    actSearch = new QAction(ui::glyphIcon(ui::Glyph::Search), QStringLiteral("搜索"), this);
    connect(actSearch, &QAction::triggered, this, &TFrmCarOwnerManage::btnSearchClick);
    // Pressing Enter in the search box triggers actSearch, just as clicking the search button
    // does.
    connect(edtSearch, &QLineEdit::returnPressed, actSearch, &QAction::trigger);
    auto* searchBar = new QToolBar(this);
    searchBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    searchBar->addAction(actSearch);
    // A Tab stop after the search text, as the list's other commands are.
    searchBar->widgetForAction(actSearch)->setFocusPolicy(Qt::TabFocus);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(10, 6, 10, 6);
    head->addWidget(searchLabel);
    head->addWidget(edtSearch, 1);
    head->addWidget(searchBar);

    grdManage = company::makeRecordGrid(this, QStringLiteral("grdManage"), model);
    // A double click on a row edits it, exactly like the edit command, including the early return
    // on an empty list.
    connect(grdManage, &QTableView::doubleClicked, this, [this] { btnEditClick(); });
    lblHint = new QLabel(text::correctionHint, this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setContentsMargins(10, 4, 10, 6);
    QPalette hintPalette = lblHint->palette();
    hintPalette.setColor(QPalette::WindowText, QColor(Qt::red));
    lblHint->setPalette(hintPalette);

    pmManage = records::makeListMenu(
        this, grdManage,
        {ListCommand{&pmAdd, Glyph::Add, QStringLiteral("新增"), add},
         ListCommand{&pmEdit, Glyph::Edit, QStringLiteral("修改"), edit},
         ListCommand{&pmDelete, Glyph::Delete, QStringLiteral("删除"), remove}, records::separator(),
         ListCommand{&pmRefresh, Glyph::Refresh, QStringLiteral("刷新列表"), refresh},
         ListCommand{&pmAccept, Glyph::Car, QStringLiteral("接受校正信息"), [this] { pmAcceptClick(); }}});
    // Visibility is worked out again each time the menu opens, so it follows whichever row is
    // current at that moment.
    connect(pmManage, &QMenu::aboutToShow, this, [this] { pmAccept->setVisible(currentHasCorrection()); });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(barMain);
    root->addLayout(head);
    root->addWidget(grdManage, 1);
    root->addWidget(lblHint);
    setMinimumSize(1080, 520);
    FormCreate();
}

TFrmCarOwnerManage::~TFrmCarOwnerManage() = default;

bool TFrmCarOwnerManage::listRefusedForRight() const
{
    return m_list->refusedForRight();
}

bool TFrmCarOwnerManage::LoadList()
{
    // An empty reply returns false at once; the company table and the grid's column layout are
    // then left as they were.
    const auto reply = m_list->load(listParams(edtSearch->text()));
    if (!reply)
        return false;
    // The company table is replaced only when vehicles came back and the reply carries more than
    // one dataset; otherwise it keeps its previous contents.
    if (!kbmtblManage->isEmpty() && records::resultCount(*reply) > 1)
        RtcDataSetToMemTable(reply->dataset(1), *kbmtblCompany);
    // HasChk is loaded only for the row colour and the correction check, so it is hidden after
    // every load.
    grdManage->setColumnHidden(model->columnOfField(u"HasChk"), true);
    company::fitColumns(grdManage, 16, 70);
    focusNow();
    return true;
}

void TFrmCarOwnerManage::focusNow()
{
    // With no remembered vehicle, the current row is whatever the load left; the grid's selection
    // is then synced to the table's current row.
    if (!NowCarOwerID.isEmpty())
        m_list->focus(NowCarOwerID);
    company::selectCurrentRow(grdManage, *kbmtblManage);
}

void TFrmCarOwnerManage::btnSearchClick()
{
    LoadList();
}

void TFrmCarOwnerManage::btnRefreshClick()
{
    // Clearing the search first makes the reload return the whole list, so a vehicle just added or
    // edited can be found and focused.
    records::whileDisabled({actRefresh, pmRefresh}, [this] {
        edtSearch->clear();
        LoadList();
    });
}

void TFrmCarOwnerManage::btnAddClick()
{
    // An empty Input means a new vehicle; an id comes back only when the dialog's save succeeded,
    // and a cancel changes nothing.
    const auto id = forms::runModal<TFrmCarOwnerDetail>(services(), context(), this, {});
    if (!id)
        return;
    NowCarOwerID = *id;
    btnRefreshClick();
}

void TFrmCarOwnerManage::btnEditClick()
{
    const int row = kbmtblManage->currentRow();
    if (kbmtblManage->isEmpty() || row < 0)
        return;
    // editInput fills the vehicle, its model and its company name from the row; the caption and
    // title set below are specific to this list.
    TFrmCarOwnerDetail::Input input = TFrmCarOwnerDetail::editInput(*kbmtblManage, row, *kbmtblCompany);
    input.modelButtonText = QStringLiteral("变更车辆信息");
    input.title = QStringLiteral("修改车辆信息");
    const auto id = forms::runModal<TFrmCarOwnerDetail>(services(), context(), this, input);
    if (!id)
        return;
    NowCarOwerID = *id;
    btnRefreshClick();
}

void TFrmCarOwnerManage::btnDeleteClick()
{
    m_list->deleteCurrent(text::confirmDelete, kDeleteAction, text::deleteFailed, pmDelete);
}

bool TFrmCarOwnerManage::currentHasCorrection() const
{
    const int row = kbmtblManage->currentRow();
    // No current row (-1) counts as no correction.
    return row >= 0 && kbmtblManage->value(row, u"HasChk").toInt() == 1;
}

void TFrmCarOwnerManage::pmAcceptClick()
{
    if (!currentHasCorrection()) {
        services().messageDlg(text::noCorrection, ui::Icon::Information, ui::Ok, this);
        return;
    }
    AppContext& ctx = context();
    // When no CarModelCorrection contract is registered, the command does nothing and shows no
    // message.
    if (!ctx.forms().contracts.has<contracts::CarModelCorrection>())
        return;
    const int row = kbmtblManage->currentRow();
    const auto v = [&](const char16_t* f) { return kbmtblManage->value(row, QStringView(f)).toString(); };
    // Set before the contract opens, so a reload afterwards re-focuses this vehicle.
    NowCarOwerID = v(u"DocEntry");
    contracts::CarModelCorrection::Input in;
    in.Kind = QStringLiteral("1");
    in.ID = NowCarOwerID;
    // ID and pKQOwnID both carry the vehicle's DocEntry; the known* fields pass on the model, VIN
    // and name the row currently holds.
    in.pKQOwnID = NowCarOwerID;
    in.knownCarTypeID = v(u"CarTypeID");
    in.knownCarTpOrg = kbmtblManage->value(row, u"CarTpOrg").toInt();
    in.knownVIN = v(u"VIN");
    in.knownName = v(u"CarTypeName");
    // The list reloads only when the contract reports true; otherwise the rows stay as they were.
    if (forms::openContract<contracts::CarModelCorrection>(this, ctx, in))
        LoadList();
}
