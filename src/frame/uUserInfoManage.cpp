/*
 * Lists the company's login users in a grid and runs add, edit, password reset and delete on them.
 * LoadLoginUsers asks the server for the list, copies the rows into kbmtblManage and sizes the
 * grid columns, and the model shows that table. The toolbar and the context menu share the same
 * handlers. Add and edit fill a TFrmUserDetail and hand it to runDetail, which shows it modally
 * and, after an Ok, loads the list again and selects the saved user. Delete asks the server first
 * and then removes the row locally. Each load sets m_refusedForRight, and refreshList reads it.
 */
#include "frame/uUserInfoManage.h"

#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/records/ListCommands.h"
#include "frame/UserFormValidator.h"
#include "frame/UserFormsCommon.h"
#include "frame/uPasswordReset.h"
#include "frame/uUserDetail.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableModel.h"
#include "platform/core/RightIds.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace userforms;

TFrmUserInfoManage::TFrmUserInfoManage(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmUserInfoManage"), QStringLiteral("用户信息管理"));

    kbmtblManage = new MemTable(this);
    kbmtblManage->setObjectName(QStringLiteral("kbmtblManage"));
    model = new MemTableModel(kbmtblManage, this);
    // Only these fields become grid columns. DocEntry, StaffID and Credate are read from the table
    // in btnEditClick, but they are not shown.
    model->setColumns({QStringLiteral("DocNum"), QStringLiteral("Name"), QStringLiteral("StaffName"),
                       QStringLiteral("ShowName"), QStringLiteral("Enabled"), QStringLiteral("Remark")});
    model->setHeaderCaption(QStringLiteral("DocNum"), QStringLiteral("用户编码"));
    model->setHeaderCaption(QStringLiteral("Name"), QStringLiteral("登录用户名"));
    model->setHeaderCaption(QStringLiteral("StaffName"), QStringLiteral("职员名称"));
    model->setHeaderCaption(QStringLiteral("ShowName"), QStringLiteral("昵称"));
    model->setHeaderCaption(QStringLiteral("Enabled"), QStringLiteral("是否启用"));
    model->setHeaderCaption(QStringLiteral("Remark"), QStringLiteral("备注"));

    using records::ListCommand;
    using ui::Glyph;
    // The toolbar and the context menu use the same lambdas, so both run the same slots.
    const auto add = [this] { btnAddClick(); };
    const auto edit = [this] { btnEditClick(); };
    const auto refresh = [this] { btnRefreshClick(); };
    // Each action member's address is passed in, so the bar's actions end up in actRefresh, actAdd
    // and the others. refreshList and btnRefreshClick need actRefresh to be set here.
    barMain = records::makeListBar(this, {ListCommand{&actRefresh, Glyph::Refresh, QStringLiteral("刷新列表"), refresh},
                                          ListCommand{&actAdd, Glyph::Add, QStringLiteral("新增用户"), add},
                                          ListCommand{&actEdit, Glyph::Edit, QStringLiteral("修改用户"), edit},
                                          ListCommand{&actReset, Glyph::Password, QStringLiteral("重设密码"), [this] { btnResetClick(); }},
                                          records::separator(),
                                          ListCommand{&actClose, Glyph::Exit, QStringLiteral("关闭"), [this] { btnCloseClick(); }}});

    grdManage = forms::rowTable(this, QStringLiteral("grdManage"), model, 26);
    grdManage->setAlternatingRowColors(true);
    grdManage->horizontalHeader()->setStretchLastSection(true);
    connect(grdManage, &QTableView::doubleClicked, this, [this] { btnEditClick(); });
    // The model's current row follows the grid's selection. An invalid index, meaning no row,
    // leaves it unchanged.
    connect(grdManage->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    model->setCurrentRow(current.row());
            });

    // Delete is only offered in this context menu. The toolbar has no delete command.
    pmManage = records::makeListMenu(this, grdManage,
                                     {ListCommand{&pmRefresh, Glyph::Refresh, QStringLiteral("刷新列表"), refresh},
                                      records::separator(),
                                      ListCommand{&pmAdd, Glyph::Add, QStringLiteral("新增"), add},
                                      ListCommand{&pmEdit, Glyph::Edit, QStringLiteral("修改"), edit},
                                      ListCommand{&pmDelete, Glyph::Delete, QStringLiteral("删除"), [this] { pmDeleteClick(); }}});
    pmManage->setObjectName(QStringLiteral("pmManage"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(barMain);
    root->addWidget(grdManage, 1);
    setMinimumSize(760, 420);

    // FormCreate runs only after every widget and action above exists.
    FormCreate();
}

TFrmUserInfoManage::~TFrmUserInfoManage() = default;

bool TFrmUserInfoManage::refreshList()
{
    // Triggering the action runs the load before trigger returns. The form may be gone by then, so
    // the guard is checked first. Only a destroyed form or a refusal for a missing right gives
    // false; any other load failure still returns true.
    const QPointer<TFrmUserInfoManage> alive(this);
    actRefresh->trigger();
    return alive && !m_refusedForRight;
}

bool TFrmUserInfoManage::LoadLoginUsers()
{
    // The server call can let the form be destroyed while it waits, so no member is touched after
    // that.
    const QPointer<TFrmUserInfoManage> alive(this);
    const remote::FormAnswer answer =
        remote::answerForForm(this, context(), kBusiness, listParams(sessionCorpGuid(context())));
    if (!alive)
        return false;
    // The refusal is recorded before the reply is checked, so it counts even when no reply came.
    m_refusedForRight = answer.refusedForRight;
    const std::optional<remote::BusinessReply>& reply = answer.reply;
    if (!reply)
        return false;
    const rpc::Table rows = reply->dataset(0);
    // An empty result clears the table, but only if the table is active. A non-empty result
    // replaces the contents and puts the cursor on the first row.
    if (rows.rows.isEmpty()) {
        if (kbmtblManage->active())
            kbmtblManage->emptyTable();
    } else {
        RtcDataSetToMemTable(rows, *kbmtblManage);
        kbmtblManage->first();
    }
    // DocNum stays in the model but is never shown.
    grdManage->setColumnHidden(model->columnOfField(u"DocNum"), true);
    grdManage->resizeColumnsToContents();
    // The last column is skipped because the header stretches it. Every other column gets its
    // content width plus 24, but at least 110: content 60 gives 110, content 150 gives 174.
    for (int column = 0; column + 1 < model->columnCount(); ++column)
        grdManage->setColumnWidth(column, std::max(grdManage->columnWidth(column) + 24, 110));
    // After a load this selects the first row, where the cursor was left.
    if (kbmtblManage->recordCount() > 0)
        grdManage->selectRow(kbmtblManage->currentRow());
    return true;
}

void TFrmUserInfoManage::btnRefreshClick()
{
    // Both refresh actions are disabled during the load, so a second refresh cannot start while
    // the first is waiting.
    records::whileDisabled({actRefresh, pmRefresh}, [this] {
        LoadLoginUsers();
    });
}

void TFrmUserInfoManage::btnAddClick()
{
    // A new user gets the password panel and the append mode.
    auto detail = std::make_unique<TFrmUserDetail>(context());
    detail->setPasswordPanelVisible(true);
    detail->TableAction = taAppend;
    runDetail(std::move(detail));
}

void TFrmUserInfoManage::runDetail(std::unique_ptr<TFrmUserDetail> detail)
{
    // An empty optional never equals Ok, so that case also returns without reloading.
    const auto result =
        forms::unlessClosed(this, [&] { return std::optional(services().execDialog(detail.get())); });
    // The user saved (edited or added) stays the current row once the list is loaded again.
    const QString saved = detail->DocEntry;
    // The dialog is destroyed before the reload. Only the saved id is kept.
    detail.reset();
    if (result != ui::modal::Ok)
        return;
    // The reload can destroy this form, so the guard is checked before the table is searched.
    const QPointer<TFrmUserInfoManage> alive(this);
    btnRefreshClick();
    // If the id is empty or no longer in the list, the selection stays on the first row that the
    // load chose.
    if (alive && !saved.isEmpty() && kbmtblManage->locate(u"DocEntry", saved))
        grdManage->selectRow(kbmtblManage->currentRow());
}

void TFrmUserInfoManage::btnEditClick()
{
    // With no rows there is no user to edit.
    if (kbmtblManage->recordCount() == 0)
        return;
    auto detail = std::make_unique<TFrmUserDetail>(context());
    detail->setPasswordPanelVisible(false);
    MemTable& t = *kbmtblManage;
    // Each field of the current row is copied into the dialog. The staff id goes to Frgnkey and
    // the staff name is only displayed.
    detail->DocEntry = t.fieldByName(u"DocEntry").asString();
    detail->edtName->setText(t.fieldByName(u"Name").asString());
    detail->edtShowName->setText(t.fieldByName(u"ShowName").asString());
    detail->btndtStaff->setText(t.fieldByName(u"StaffName").asString());
    detail->Frgnkey = t.fieldByName(u"StaffID").asString();
    detail->mmoRemark->setPlainText(t.fieldByName(u"Remark").asString());
    detail->chkEnabled->setChecked(t.fieldByName(u"Enabled").asBoolean());
    detail->edtDocNum->setText(t.fieldByName(u"DocNum").asString());
    // Credate is formatted by the same display function the model uses for its cells.
    detail->edtCredate->setText(MemTableModel::displayText(t.fieldByName(u"Credate").type(),
                                                           t.fieldByName(u"Credate").value()));
    detail->TableAction = taEdit;
    runDetail(std::move(detail));
}

void TFrmUserInfoManage::btnResetClick()
{
    if (kbmtblManage->recordCount() == 0)
        return;
    // The reset dialog gets only the user's id. Its result is ignored and the list is not
    // reloaded.
    auto reset = std::make_unique<TFrmPasswordReset>(context());
    reset->docEntry = kbmtblManage->fieldByName(u"DocEntry").asString();
    services().execDialog(reset.get());
}

void TFrmUserInfoManage::pmDeleteClick()
{
    if (kbmtblManage->recordCount() == 0)
        return;
    // The administrator account is found by its login name and can never be deleted.
    if (rights::isAdministratorAccount(kbmtblManage->fieldByName(u"Name").asString())) {
        services().messageDlg(text::cannotDeleteAdministrator, ui::Icon::Information, ui::Ok, this);
        return;
    }
    if (!services().askYesNo(text::confirmDelete, QStringLiteral("信息"), this))
        return;
    // The delete entry stays disabled until this method returns, so a second delete cannot start
    // while the call waits.
    const auto busy = forms::disabledWhile(pmDelete);
    // The row is remembered by id: the list may be reloaded while the call waits.
    const QString id = kbmtblManage->fieldByName(u"DocEntry").asString();
    // On failure the call shows the delete-failed box and the local row is kept.
    if (!remote::updateForForm(this, context(), kBusiness, deleteParams(id),
                               remote::FailureNotice::infoBox(text::deleteFailed)))
        return;
    // If the id is no longer in the table, nothing is removed locally.
    if (kbmtblManage->locate(u"DocEntry", id))
        kbmtblManage->deleteRecord();
}

void TFrmUserInfoManage::btnCloseClick()
{
    // Closing always returns Cancel.
    done(ui::modal::Cancel);
}
