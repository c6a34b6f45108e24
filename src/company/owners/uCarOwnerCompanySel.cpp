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
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace ownercompany;

TFrmCarOwnerCompanySel::TFrmCarOwnerCompanySel(AppContext& context, QWidget* parent)
    : RecordPickerForm(context, parent, QStringLiteral("FrmCarOwnerCompanySel"), QStringLiteral("选择车辆单位"))
{
    m_picker = new records::PickerCore(context, this, kBusiness, kPickAction, *kbmtblDataSel);
    model = new records::RecordTableModel(kbmtblDataSel, this);
    model->setColumnSpecs({{QStringLiteral("CDocNum"), QStringLiteral("单位编码")},
                           {QStringLiteral("Name"), QStringLiteral("单位名称")},
                           {QStringLiteral("ShortNam"), QStringLiteral("单位简称")},
                           {QStringLiteral("Address"), QStringLiteral("地址")}});

    auto* searchLabel = new QLabel(QStringLiteral("关键字（单位名称/单位简称）："), this);
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    edtSearch->setMaxLength(20);
    edtSearch->installEventFilter(this);
    btnSearch = new QPushButton(ui::glyphIcon(ui::Glyph::Search), QStringLiteral("查找单位"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    connect(btnSearch, &QPushButton::clicked, this, &TFrmCarOwnerCompanySel::btnSearchClick);
    auto* head = new QHBoxLayout;
    head->addWidget(searchLabel);
    head->addWidget(edtSearch, 1);
    head->addWidget(btnSearch);

    grdDataSel = company::makeRecordGrid(this, QStringLiteral("grdDataSel"), model, {.rowNumbers = false});
    grdDataSel->installEventFilter(this);

    makeCommands(grdDataSel, QIcon(), {QStringLiteral("选定单位"), QStringLiteral("新增单位"), QStringLiteral("修改单位")});
    btnSearch->setAutoDefault(false);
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
    m_picker->selectedId = Pid;
    if (!m_picker->datasel(edtSearch->text()))
        return;
    afterLoad();
}

void TFrmCarOwnerCompanySel::afterLoad()
{
    btnSelect->setEnabled(m_picker->hasRows());
    grdDataSel->resizeColumnsToContents();
    if (m_picker->hasRows())
        grdDataSel->selectRow(std::max(kbmtblDataSel->currentRow(), 0));
}

void TFrmCarOwnerCompanySel::btnSearchClick()
{
    const auto enable = forms::disabledWhile(btnSearch);
    const QString keyword = edtSearch->text();
    bool found = false;
    if (!forms::survives(this, [&] { found = m_picker->search(keyword); }))
        return;
    afterLoad();
    if (found) {
        edtSearch->clear();
        grdDataSel->setFocus();
        return;
    }
    if (!forms::survives(this, [this] { services().messageDlg(text::noCompany, ui::Icon::Information, ui::Ok, this); }))
        return;
    edtSearch->selectAll();
    edtSearch->setFocus();
}

void TFrmCarOwnerCompanySel::btnSelectClick()
{
    const int row = kbmtblDataSel->currentRow();
    if (!m_picker->hasRows() || row < 0)
        return;
    Pid = kbmtblDataSel->value(row, u"DocEntry").toString();
    Pname = kbmtblDataSel->value(row, u"Name").toString();
    done(1);
}

void TFrmCarOwnerCompanySel::btnAddClick()
{
    QString newId;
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
    Pid = id;
    if (runOwnerCompanyDialog(context(), this, taEdit, id) != 1)
        return;
    m_picker->selectedId = id;
    bool loaded = false;
    if (!forms::survives(this, [&] { loaded = m_picker->datasel(edtSearch->text()); }) || !loaded)
        return;
    kbmtblDataSel->locate(QStringLiteral("DocEntry"), id);
    afterLoad();
}

bool TFrmCarOwnerCompanySel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == edtSearch && EnterAsTab::isEnterKey(key)) {
            btnSearch->setFocus();
            return true;
        }
        if (watched == grdDataSel && EnterAsTab::isEnterKey(key) && btnSelect->isEnabled()) {
            btnSelectClick();
            return true;
        }
    }
    return TFrmBase::eventFilter(watched, event);
}
