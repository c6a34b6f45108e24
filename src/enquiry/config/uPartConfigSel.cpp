/*
 * Configures one enquiry line together with its linked parts. LoadConfig queries the
 * configuration, the linked parts and the values, and fills the basics. It loads a stored record
 * or the part template into the designer panel and, when editing, preselects the stored choices.
 * It then lays out one button per linked part, three to a row. Clicking an unconfigured button
 * runs TFrmLinkConfig and appends its rows to kbmtblTempPart and kbmtblTempConfig under a fresh
 * row id that the button keeps. Clicking a configured button removes those rows after a
 * confirmation. btnOKClick appends the line's own rows.
 */
#include "enquiry/config/uPartConfigSel.h"

#include "controls/design/kqDesign.Design.h"
#include "controls/design/kqDesign.DesignDB.h"
#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/PartFields.h"
#include "enquiry/config/uLinkConfig.h"
#include "forms/ConfigChoiceGrid.h"
#include "forms/Dialogs.h"
#include "platform/widgets/UiServices.h"
#include "remote/uTools.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace partconfig;

namespace {

// Dynamic properties kept on each linked-part button: the linked part's id, and the row id of its
// result rows. The row id is empty while the part is not configured, and it is the only record of
// that state.
const char* const kLinkPartProperty = "ContPart";
const char* const kLinkRowProperty = "linkRowId";
// Buttons are 213 by 30 pixels, at most three to a row of the grid.
constexpr int kLinkButtonWidth = 213;
constexpr int kLinkButtonHeight = 30;
constexpr int kLinkColumns = 3;

// The two states of a linked-part button: a dark square struck through (not configured), a green tick.
QIcon linkIcon(bool configured)
{
    // The icon is drawn at 32×32 and shown at 16×16, because addLinkButton sets the icon size.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (configured) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x9E, 0x44));
        p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(8, 16.5), QPointF(13.5, 22), QPointF(24, 10)});
    } else {
        p.setPen(QPen(QColor(0x4A, 0x50, 0x58), 3));
        p.setBrush(QColor(0xE9, 0xEC, 0xEF));
        p.drawRect(QRectF(4, 4, 24, 24));
        p.drawLine(QPointF(4, 28), QPointF(28, 4));
    }
    return QIcon(pm);
}

}  // namespace

TFrmPartConfigSel::TFrmPartConfigSel(AppContext& context, QWidget* parent)
    : PartConfigDialog(context, parent, {717, QStringLiteral("*需求品质："), true, false})
{
    setObjectName(QStringLiteral("FrmPartConfigSel"));
    setWindowTitle(QStringLiteral("配件名称配置表"));
    // The result tables are set up here, before LinkPartButtonClick or btnOKClick can append to
    // them.
    SetupMemTable(kbmtblLinkPart);
    createTempPartTable(kbmtblTempPart);
    createTempConfigTable(kbmtblTempConfig);

    // The section is hidden again by LoadConfig when the part has no linked parts.
    m_linkSection = new QWidget(this);
    m_linkSection->setObjectName(QStringLiteral("pnlLinkPart"));
    auto* linkLayout = new QVBoxLayout(m_linkSection);
    linkLayout->setContentsMargins(0, 0, 0, 0);
    linkLayout->setSpacing(6);
    linkLayout->addWidget(sectionTitle(QStringLiteral("关联件"), m_linkSection));
    m_linkGrid = new QGridLayout;
    m_linkGrid->setContentsMargins(12, 0, 12, 0);
    m_linkGrid->setHorizontalSpacing(6);
    m_linkGrid->setVerticalSpacing(6);
    m_linkGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    linkLayout->addLayout(m_linkGrid);
    addSection(m_linkSection);

    bindEnterAsTab(basics->edtPartNo);
    connect(btnOK, &QPushButton::clicked, this, &TFrmPartConfigSel::btnOKClick);
    FormCreate();
}

TFrmPartConfigSel::~TFrmPartConfigSel() = default;

void TFrmPartConfigSel::LoadConfig(MemTable* kbmtblInquiryConfigShow, MemTable& kbmUserData)
{
    m_userData = &kbmUserData;
    if (!queryConfig(kPartConfigBusiness, partConfigParams(CPartID),
                     {&kbmtblConfig, &kbmtblLinkPart, &kbmtblConfigValue}))
        return;
    showBasics(CCstQlt, CNum, CPartNo);
    // Editing decides two things: whether the stored record template is tried first, and whether
    // stored choices are preselected.
    const bool editing = ConfigAction == taEdit;
    loadCustomInformation(
        CPartID, CEqyPartID,
        [editing](MemTable& table, kq::TDesginPanel& panel) {
            // A new line always gets the part template. An edited line falls back to it whenever
            // the record template does not report Rendered.
            if (!editing || kq::LoadRecordTemplate(table, panel, false) != kq::TTemplateLoad::Rendered)
                kq::LoadPartTemplate(table, panel);
        },
        kbmUserData);

    // An edited line shows the choices stored for it: its rows of this item, found by value (the caller's
    // table is only read, never filtered).
    MemTable* stored = editing ? kbmtblInquiryConfigShow : nullptr;
    // Given a grid row, its item id and its selection model, this sets the row's starting choice
    // from the stored rows. Without a stored table, or when it is inactive, the row is left
    // untouched.
    buildConfigGrid([this, stored](int row, const QString& itemId, int selModel) {
        if (!stored || !stored->active())
            return;
        QString single;
        QList<int> positions;
        bool found = false;
        // Every stored row matching this line (DocEntry == CEqyPartID) and this item is scanned.
        // The first match gives the single value, and each parsable ShowOrder adds a position. For
        // example, ShowOrder "2", " 5 " and "x" give positions {2, 5}.
        for (int r = 0; r < stored->recordCount(); ++r) {
            if (stored->value(r, u"DocEntry").toString() != CEqyPartID
                || stored->value(r, u"ConfigID").toString() != itemId)
                continue;
            if (!found)
                single = stored->value(r, u"CfgValueID").toString();
            found = true;
            bool ok = false;
            const int position = stored->value(r, u"ShowOrder").toString().trimmed().toInt(&ok);
            if (ok)
                positions << position;
        }
        // Other selection models get nothing set. With no match, a single row gets an empty value
        // and a multiple row gets no positions.
        if (selModel == forms::ChoiceRow::Single)
            grid()->setSingleValue(row, single);
        else if (selModel == forms::ChoiceRow::Multiple)
            grid()->setTickedPositions(row, positions);
    });

    basics->mmoRemark->setRemark(CRemark);

    // An inactive linked-part table adds no buttons, so the next line hides the section.
    if (kbmtblLinkPart.active())
        for (int r = 0; r < kbmtblLinkPart.recordCount(); ++r)
            addLinkButton(kbmtblLinkPart.value(r, u"Name").toString(), kbmtblLinkPart.value(r, u"ContPart").toString());
    m_linkSection->setVisible(!m_linkButtons.isEmpty());
    fitToContents();
}

void TFrmPartConfigSel::addLinkButton(const QString& name, const QString& partId)
{
    auto* button = new QToolButton(m_linkSection);
    // Object names run btnLink0, btnLink1, … in the order the linked parts arrive.
    button->setObjectName(QStringLiteral("btnLink%1").arg(m_linkButtons.size()));
    button->setText(name);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(kLinkButtonWidth, kLinkButtonHeight);
    button->setProperty(kLinkPartProperty, partId);
    // Each button starts unconfigured: empty row id, struck-through icon.
    setLinkConfigured(button, {});
    const int index = int(m_linkButtons.size());
    // The position comes from the button's index. The fifth button (index 4) goes to row 4/3 = 1,
    // column 4%3 = 1.
    m_linkGrid->addWidget(button, index / kLinkColumns, index % kLinkColumns);
    m_linkButtons.append(button);
    connect(button, &QToolButton::clicked, this, [this, button] { LinkPartButtonClick(button); });
}

bool TFrmPartConfigSel::linkConfigured(QToolButton* button) const
{
    return !button->property(kLinkRowProperty).toString().isEmpty();
}

void TFrmPartConfigSel::setLinkConfigured(QToolButton* button, const QString& rowId)
{
    button->setProperty(kLinkRowProperty, rowId);
    button->setIcon(linkIcon(!rowId.isEmpty()));
    button->setToolTip(rowId.isEmpty() ? QStringLiteral("点击配置此关联件") : QStringLiteral("已配置，点击可取消"));
}

void TFrmPartConfigSel::LinkPartButtonClick(QToolButton* button)
{
    // The button goes with this dialog, which may be closed while the configuration loads or a dialog is up.
    const auto busy = forms::disabledWhile(button);
    const QString partId = button->property(kLinkPartProperty).toString();

    if (!linkConfigured(button)) {
        // Parentless as the linked-part dialog always was: it stands on its own over this one.
        auto dlg = std::make_unique<TFrmLinkConfig>(context());
        // Every opening starts from fresh values: the new-part quality and quantity 1.
        dlg->LCstQlt = pqNew;
        dlg->LNum = QStringLiteral("1");
        dlg->setWindowTitle(button->text() + kCaptionSuffix);
        // When m_userData is null because LoadConfig was not called, an empty table is passed
        // instead.
        MemTable noValues;
        int answer = 0;
        // If the button is destroyed during the load or the modal run, or the dialog is not
        // accepted, nothing is appended and the button stays unconfigured.
        if (!forms::survives(button, [&] { dlg->LLoadConfig(partId, m_userData ? *m_userData : noValues); })
            || !forms::survives(button, [&] { answer = services().execDialog(dlg.get()); }) || answer != kModalOk)
            return;
        // The rows are found again by this id, never by the part: a part linked twice keeps its own rows.
        const QString rowId = NewGuidString();
        // The values follow the column order given for kbmtblTempPart in the header.
        AppendTempPart(kbmtblTempPart, {rowId, partId, button->text(), dlg->LNum, dlg->lpartno, dlg->LRemark,
                                        dlg->LCstQlt});
        // The options are read from the linked dialog's grid while dlg still lives; the unique_ptr
        // destroys it on return.
        CollectConfigRows(*dlg->cxvrtclgrdFuncL(), dlg->RequiredListL(), rowId, kbmtblTempConfig);
        setLinkConfigured(button, rowId);
        return;
    }

    // unlessClosed yields nullopt when the button goes away during the question, and
    // value_or(false) treats that as "no".
    const auto sure = forms::unlessClosed(
        button, [&] { return std::optional(services().askYesNo(kCancelLinkQuestion, kCancelLinkCaption, this)); });
    if (!sure.value_or(false))
        return;
    // Both the part row and its option rows are removed by the row id the button carried.
    removeTempPart(kbmtblTempPart, kbmtblTempConfig, button->property(kLinkRowProperty).toString());
    setLinkConfigured(button, {});
}

void TFrmPartConfigSel::btnOKClick()
{
    // As in the linked-part dialog, the button is disabled during the save and enabled again by
    // the scope guard on every exit.
    btnOK->setEnabled(false);
    const auto enable = qScopeGuard([this] { btnOK->setEnabled(true); });
    if (!checkSave())
        return;
    CCstQlt = basics->quality->code();
    CNum = basics->edtNum->text();
    CPartNo = basics->edtPartNo->text();
    CRemark = basics->mmoRemark->remark();
    // An edited line keeps its id (CEqyPartID), and a new line gets a fresh GUID. The same id goes
    // to the designer panel and to both result tables, so the caller can match them.
    const QString lineId = ConfigAction == taEdit ? CEqyPartID : NewGuidString();
    designPanel()->RecordGUID = lineId;
    AppendTempPart(kbmtblTempPart, {lineId, CPartID, CPartName, CNum, CPartNo, CRemark, CCstQlt});
    CollectConfigRows(*grid(), requiredList(), lineId, kbmtblTempConfig);
    done(kModalOk);
}
