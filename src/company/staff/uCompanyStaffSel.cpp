/*
 * A keyword picker over the company's staff. The rows come from m_picker into kbmtblDataSel and
 * show in grdDataSel. Each search or reload sets picker().FSelKind first: "1" for an empty
 * keyword, "2" for a keyword, and "3" with selectedId after a quick add. Choosing copies the
 * current row's DocEntry and Name into FSelid and FselName and closes with done(1). output() then
 * adds that row's phone fields. The add and edit commands run the staff dialog and reload the list
 * when it reports a stored member.
 */
#include "company/staff/uCompanyStaffSel.h"
#include "company/RecordGrid.h"

#include "company/staff/StaffPicker.h"
#include "company/staff/StaffCalls.h"
#include "company/staff/uCompanyStaff.h"
#include "forms/Dialogs.h"
#include "forms/records/ManageListCore.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/Rights.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace staff;

TFrmCompanyStaffSel::TFrmCompanyStaffSel(AppContext& context, QWidget* parent)
    : KeywordPickerForm(context, parent, QStringLiteral("FrmCompanyStaffSel"), QStringLiteral("选择员工"),
                        kStaffBusiness, kStaffPickerAction,
                        {{QStringLiteral("Name"), QStringLiteral("员工姓名")},
                         {QStringLiteral("AreaCode"), QStringLiteral("区号")},
                         {QStringLiteral("Telephone"), QStringLiteral("电话")},
                         {QStringLiteral("ExtsNum"), QStringLiteral("分机号")},
                         {QStringLiteral("Mobile1"), QStringLiteral("手机")}})
{
    QHBoxLayout* search = makeSearch(QStringLiteral("关键字（员工编号/员工姓名）："), QStringLiteral("查找员工"));
    edtSearch->setPlaceholderText(QStringLiteral("请输入要查找员工编号或者员工姓名。"));
    // Enter in the keyword field only moves focus to the search button; Enter or Space there then
    // runs the search.
    connect(edtSearch, &QLineEdit::returnPressed, btnSearch, qOverload<>(&QWidget::setFocus));

    makeCommands(grdDataSel, ui::glyphIcon(ui::Glyph::Staff),
                 {QStringLiteral("选定员工"), QStringLiteral("快速新增员工"), QStringLiteral("快速修改员工"),
                  // Adding and changing staff from here is for those who maintain the staff.
                  RightsGate(context).holds(rights::departStaff)});
    layPicker(search, grdDataSel, 10);
    resize(620, 440);
    FormCreate();
}

bool TFrmCompanyStaffSel::datasel()
{
    bool ok = false;
    // When the form is destroyed during the load, this returns false at once, before any widget is
    // touched.
    if (!forms::survives(this, [&] { ok = m_picker->datasel(edtSearch->text()); }))
        return false;
    btnSelect->setEnabled(m_picker->hasRows());
    // With no current row, currentRow() is -1 and std::max selects row 0.
    if (m_picker->hasRows())
        grdDataSel->selectRow(std::max(kbmtblDataSel->currentRow(), 0));
    return ok;
}

void TFrmCompanyStaffSel::btnSearchClick()
{
    const auto enable = forms::disabledWhile(btnSearch);
    // The keyword is trimmed first, so "  " counts as empty and loads with kind "1".
    picker().FSelKind = edtSearch->text().trimmed().isEmpty() ? QStringLiteral("1") : QStringLiteral("2");
    // datasel answers false once this picker went away.
    if (!datasel())
        return;
    // On hits, the keyword is cleared and focus goes to the grid so that a row can be picked.
    if (m_picker->hasRows()) {
        edtSearch->clear();
        grdDataSel->setFocus();
        return;
    }
    // Focus goes back to the keyword only if the form outlived the message box.
    if (forms::survives(this, [this] { services().messageDlg(text::noStaffFound, ui::Icon::Information, ui::Ok, this); }))
        edtSearch->setFocus();
}

void TFrmCompanyStaffSel::btnSelectClick()
{
    if (!m_picker->hasRows()) {
        services().messageDlg(text::chooseStaffFirst, ui::Icon::Information, ui::Ok, this);
        return;
    }
    // Both values come from whatever row is current in kbmtblDataSel.
    FSelid = kbmtblDataSel->value(QStringLiteral("DocEntry")).toString();
    FselName = kbmtblDataSel->value(QStringLiteral("Name")).toString();
    done(1);
}

void TFrmCompanyStaffSel::btnAddClick()
{
    // A dialog answers only while its form is there.
    const QString id = runCompanyStaff(context(), this, {}, {}, {});
    // An empty id means the dialog stored no member, so the list is left as it was.
    if (id.isEmpty())
        return;
    FSelid = id;
    // FSelid already holds the new id. The reload runs with kind "3" and selectedId set to that
    // id.
    picker().FSelKind = QStringLiteral("3");
    picker().selectedId = id;
    datasel();
}

void TFrmCompanyStaffSel::btnEditClick()
{
    if (!m_picker->hasRows())
        return;
    const QString id = kbmtblDataSel->value(QStringLiteral("DocEntry")).toString();
    const QString department = kbmtblDataSel->value(QStringLiteral("DepID")).toString();
    // Empty means nothing was saved, so no reload is needed.
    if (runCompanyStaff(context(), this, id, department, {}).isEmpty())
        return;
    bool loaded = false;
    // The edited row is selected again only if the form survived, the reload succeeded and the id
    // is still in the loaded rows.
    if (forms::survives(this, [&] { loaded = datasel(); }) && loaded &&
        kbmtblDataSel->locate(QStringLiteral("DocEntry"), id))
        grdDataSel->selectRow(kbmtblDataSel->currentRow());
}

staff::StaffPick TFrmCompanyStaffSel::output() const
{
    const MemTable& row = *kbmtblDataSel;
    // The phone fields are read from the row that is current when output() is called. The id and
    // name were stored earlier.
    const auto value = [&row](const char16_t* field) { return row.value(QString::fromUtf16(field)).toString(); };
    return {FSelid, FselName, value(u"AreaCode"), value(u"Telephone"), value(u"ExtsNum"), value(u"Mobile1")};
}

namespace staff {

std::optional<StaffPick> runStaffPicker(AppContext& context, QWidget* parent)
{
    // datasel runs once before the dialog shows, so the list is already filled when it opens.
    return forms::runModalWith<TFrmCompanyStaffSel>(context.services(), context, parent,
                                                    [](TFrmCompanyStaffSel& picker) { picker.datasel(); });
}

}  // namespace staff
