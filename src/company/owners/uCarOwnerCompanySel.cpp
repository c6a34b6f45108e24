/*
 * Implements the owner-company picker on KeywordPickerForm: a keyword bar, a four-column grid and
 * three command buttons. Loading is left to m_picker (datasel, search, showOnly), and afterLoad
 * runs after every load to enable selection and reselect a row. Choosing copies the current row's
 * DocEntry and Name into Pid and Pname and closes with 1. Add and edit run the company dialog,
 * then reload so the grid shows the affected company.
 */
#include "company/owners/uCarOwnerCompanySel.h"

#include "company/RecordGrid.h"
#include "company/owners/OwnerCompanyLogic.h"
#include "company/owners/uCarOwnerCompanyDetail.h"
#include "forms/Dialogs.h"
#include "forms/records/ManageListCore.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace ownercompany;

TFrmCarOwnerCompanySel::TFrmCarOwnerCompanySel(AppContext& context, QWidget* parent)
    : KeywordPickerForm(context, parent, QStringLiteral("FrmCarOwnerCompanySel"), QStringLiteral("选择车辆单位"),
                        kBusiness, kPickAction,
                        {{QStringLiteral("CDocNum"), QStringLiteral("单位编码")},
                         {QStringLiteral("Name"), QStringLiteral("单位名称")},
                         {QStringLiteral("ShortNam"), QStringLiteral("单位简称")},
                         {QStringLiteral("Address"), QStringLiteral("地址")}})
{
    QHBoxLayout* head =
        makeSearch(QStringLiteral("关键字（单位名称/单位简称）："), QStringLiteral("查找单位"), {.rowNumbers = false});
    // Both filters feed eventFilter, where Enter in the search box focuses the search button and
    // Enter in the grid picks the row.
    edtSearch->installEventFilter(this);
    grdDataSel->installEventFilter(this);

    makeCommands(grdDataSel, QIcon(), {QStringLiteral("选定单位"), QStringLiteral("新增单位"), QStringLiteral("修改单位")});
    layPicker(head, grdDataSel, 8);
    setMinimumSize(640, 400);
    FormCreate();
}

TFrmCarOwnerCompanySel::~TFrmCarOwnerCompanySel() = default;

QString TFrmCarOwnerCompanySel::FSelKind() const
{
    return m_picker->FSelKind;
}

void TFrmCarOwnerCompanySel::datasel()
{
    // The picker gets Pid as the company to load. When datasel answers false, the grid is left
    // untouched and afterLoad is skipped.
    m_picker->selectedId = Pid;
    if (!m_picker->datasel(edtSearch->text()))
        return;
    afterLoad();
}

void TFrmCarOwnerCompanySel::afterLoad()
{
    // Select stays disabled on an empty result. max(...,0) turns a current row of -1 after a
    // reload into the first row.
    btnSelect->setEnabled(m_picker->hasRows());
    grdDataSel->resizeColumnsToContents();
    if (m_picker->hasRows())
        grdDataSel->selectRow(std::max(kbmtblDataSel->currentRow(), 0));
}

void TFrmCarOwnerCompanySel::btnSearchClick()
{
    // The search button is handed to forms::disabledWhile, and the returned object is kept for the
    // whole click.
    const auto enable = forms::disabledWhile(btnSearch);
    const QString keyword = edtSearch->text();
    bool found = false;
    // forms::survives runs the search. When it answers false, the click returns at once and
    // touches nothing more.
    if (!forms::survives(this, [&] { found = m_picker->search(keyword); }))
        return;
    afterLoad();
    // On a hit, the keyword is cleared and focus goes to the grid, so a following Enter selects
    // the row.
    if (found) {
        edtSearch->clear();
        grdDataSel->setFocus();
        return;
    }
    // With no hit, a notice is shown, then the keyword is selected so it can be retyped.
    if (!forms::survives(this, [this] { services().messageDlg(text::noCompany, ui::Icon::Information, ui::Ok, this); }))
        return;
    edtSearch->selectAll();
    edtSearch->setFocus();
}

void TFrmCarOwnerCompanySel::btnSelectClick()
{
    const int row = kbmtblDataSel->currentRow();
    // With no rows or no current row, the click does nothing and the dialog stays open.
    if (!m_picker->hasRows() || row < 0)
        return;
    Pid = kbmtblDataSel->value(row, u"DocEntry").toString();
    Pname = kbmtblDataSel->value(row, u"Name").toString();
    done(1);
}

void TFrmCarOwnerCompanySel::btnAddClick()
{
    QString newId;
    // A cancelled append leaves Pid unchanged. After a stored one, the grid shows only the new
    // company.
    if (runOwnerCompanyDialog(context(), this, taAppend, {}, &newId) != 1)
        return;
    Pid = newId;
    if (forms::survives(this, [&] { m_picker->showOnly(newId); }))
        afterLoad();
}

void TFrmCarOwnerCompanySel::btnEditClick()
{
    const int row = kbmtblDataSel->currentRow();
    if (!m_picker->hasRows() || row < 0)
        return;
    const QString id = kbmtblDataSel->value(row, u"DocEntry").toString();
    // Pid is set to the edited company even when the dialog is cancelled.
    Pid = id;
    if (runOwnerCompanyDialog(context(), this, taEdit, id) != 1)
        return;
    m_picker->selectedId = id;
    bool loaded = false;
    // The reload reuses the current keyword so the edited values appear. locate then puts the
    // cursor back on the same company.
    if (!forms::survives(this, [&] { loaded = m_picker->datasel(edtSearch->text()); }) || !loaded)
        return;
    kbmtblDataSel->locate(QStringLiteral("DocEntry"), id);
    afterLoad();
}

bool TFrmCarOwnerCompanySel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the search box only moves focus to the search button and is swallowed. The
        // search itself runs when that button is pressed.
        if (watched == edtSearch && EnterAsTab::isEnterKey(key)) {
            btnSearch->setFocus();
            return true;
        }
        // Enter on the grid chooses only while Select is enabled, that is, when rows exist.
        // Otherwise the key falls through.
        if (watched == grdDataSel && EnterAsTab::isEnterKey(key) && btnSelect->isEnabled()) {
            btnSelectClick();
            return true;
        }
    }
    return TFrmBase::eventFilter(watched, event);
}
