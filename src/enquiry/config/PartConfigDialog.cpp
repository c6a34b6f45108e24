/*
 * Builds the body both part configuration dialogs share, and the steps a subclass runs on it. The
 * constructor stacks the basics block, the grid section and the custom-information section in
 * m_sections, above the button row. queryConfig fills the tables, and buildConfigGrid turns
 * kbmtblConfig and kbmtblConfigValue into grid rows plus the parallel m_requiredList.
 * loadCustomInformation renders the designer panel, and fitToContents hides empty sections,
 * resizes the dialog and rebuilds the Tab chain. checkSave reads the basics and the grid against
 * m_requiredList, so it only checks required items once buildConfigGrid has run.
 */
#include "enquiry/config/PartConfigDialog.h"

#include "controls/design/kqDesign.Design.h"
#include "controls/design/kqDesign.DesignDB.h"
#include "enquiry/config/PartConfigRules.h"
#include "enquiry/config/PartFields.h"
#include "forms/ConfigChoiceGrid.h"
#include "platform/widgets/TabChain.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace partconfig {

namespace {

// The grid shows this many item rows before it scrolls.
constexpr int kVisibleGridRows = 7;
// Room left below the lowest designed control when fitToContents sets the panel height.
constexpr int kPanelMargin = 8;

}  // namespace

PartConfigDialog::PartConfigDialog(AppContext& context, QWidget* parent, const Style& style)
    : TFrmBase(context, parent), m_width(style.width)
{
    setFormStyle(FormStyle::Dialog);
    // The customize hint keeps only the hints asked for, so the dialog gets a title bar without
    // close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetupMemTable(kbmtblConfig);
    SetupMemTable(kbmtblConfigValue);

    basics = new PartBasicsPanel(context.services(),
                                 {style.qualityCaption, style.asciiPartNo, style.boldEntries}, this);
    // A new dialog starts on the new-part quality; showBasics replaces it with a stored part's
    // quality.
    basics->quality->setCode(pqNew);

    m_grid = new forms::ConfigChoiceGrid;
    // Horizontal scrolling is off and the section has 12-pixel side margins; the grid's vertical
    // height is set later by fitToContents.
    const ConfigSection grid = partconfig::configSection(this, m_grid, Qt::ScrollBarAlwaysOff, 12);
    m_gridSection = grid.section;
    m_gridScroll = grid.scroll;

    m_customSection = new QWidget(this);
    m_customSection->setObjectName(QStringLiteral("pnlCustom"));
    m_panel = new kq::TDesginPanel(&context.remote(), m_customSection);
    m_panel->setObjectName(QStringLiteral("pnl"));
    auto* customLayout = new QVBoxLayout(m_customSection);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->setSpacing(6);
    customLayout->addWidget(sectionTitle(QStringLiteral("配件自定义信息"), m_customSection));
    auto* panelRow = new QHBoxLayout;
    panelRow->setContentsMargins(12, 0, 12, 0);
    panelRow->addWidget(m_panel);
    customLayout->addLayout(panelRow);

    btnOK = dialogButton(QStringLiteral("确定"), QStringLiteral("btnOK"), this);
    btnCancel = dialogButton(QStringLiteral("取消"), QStringLiteral("btnCancel"), this);
    // Enter in the description memo moves focus to "确定" instead of starting a new line.
    basics->mmoRemark->setEnterTarget(btnOK);
    // Routed through the reject override, so "取消" ends the dialog with kModalCancel.
    connect(btnCancel, &QPushButton::clicked, this, &PartConfigDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 10);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    m_sections = new QVBoxLayout;
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(8);
    m_sections->addWidget(basics);
    m_sections->addWidget(m_gridSection);
    m_sections->addWidget(m_customSection);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(8);
    main->addLayout(m_sections);
    main->addLayout(buttons);
    // The dialog keeps its width and takes the height of the sections it shows.
    main->addSpacerItem(new QSpacerItem(m_width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    // With a fixed-size constraint the dialog always takes its layout's size hint, so hidden
    // sections shrink it and the spacer holds the width at m_width.
    main->setSizeConstraint(QLayout::SetFixedSize);
}

PartConfigDialog::~PartConfigDialog() = default;

void PartConfigDialog::reject()
{
    // QDialog's own reject would end with 0; overriding it makes Escape and the window's close
    // give 2 as well.
    done(kModalCancel);
}

void PartConfigDialog::addSection(QWidget* section)
{
    // m_sections sits above the buttons layout, so an added section lands after the custom
    // information; chainSections picks its fields up in that position.
    m_sections->addWidget(section);
}

bool PartConfigDialog::queryConfig(const QString& business, const ParamText& params, const QList<MemTable*>& tables)
{
    // The call can keep the dialog waiting long enough for it to be deleted; the guard notices
    // that, and after it no member is touched.
    const QPointer<PartConfigDialog> alive(this);
    const auto reply = remote::callForForm(this, context(), business, params);
    if (!alive)
        return false;
    // Reply dataset i goes into tables[i]. On a failed call every table is closed, buildConfigGrid
    // then builds no rows, and the answer is still true.
    for (int i = 0; i < tables.size(); ++i) {
        if (reply)
            RtcDataSetToMemTable(reply->dataset(i), *tables[i]);
        else
            tables[i]->close();
    }
    return true;
}

void PartConfigDialog::showBasics(const QString& quality, const QString& num, const QString& partNo)
{
    basics->quality->setCode(quality);
    basics->edtNum->setText(num);
    basics->edtPartNo->setText(partNo);
}

void PartConfigDialog::buildConfigGrid(const Preselect& preselect)
{
    // Clearing first lets the grid be rebuilt without duplicate rows; an inactive item table
    // leaves both the grid and the required list empty.
    m_grid->clearRows();
    m_requiredList.clear();
    if (!kbmtblConfig.active())
        return;
    for (int r = 0; r < kbmtblConfig.recordCount(); ++r) {
        const QString itemId = kbmtblConfig.value(r, u"DatarowID").toString();
        const bool required = kbmtblConfig.value(r, u"Required").toBool();
        forms::ChoiceRow row;
        row.itemId = itemId;
        row.caption = itemCaption(kbmtblConfig.value(r, u"Name").toString(), required);
        row.selModel = kbmtblConfig.value(r, u"SelModel").toInt();
        if (kbmtblConfigValue.active()) {
            // Options belong to an item when their DocEntry equals the item's DatarowID. The whole
            // value table is scanned for each item, and options keep the table's order.
            for (int o = 0; o < kbmtblConfigValue.recordCount(); ++o)
                if (kbmtblConfigValue.value(o, u"DocEntry").toString() == itemId)
                    row.options.append({kbmtblConfigValue.value(o, u"DatarowID").toString(),
                                        kbmtblConfigValue.value(o, u"value").toString()});
        }
        const int index = m_grid->addRow(row);
        // One entry per added row, in the same order, so requiredList.value(r) always describes
        // grid row r.
        m_requiredList << (required ? QStringLiteral("1") : QStringLiteral("0"));
        if (preselect)
            preselect(index, itemId, row.selModel);
    }
}

void PartConfigDialog::loadCustomInformation(const QString& partGuid, const QString& recordGuid,
                                             const RenderTemplate& renderTemplate, MemTable& userData)
{
    // The GUIDs are set before the template callback runs, so the callback sees them.
    m_panel->PartGUID = partGuid;
    m_panel->RecordGUID = recordGuid;
    MemTable templateTable;
    SetupMemTable(templateTable);
    renderTemplate(templateTable, *m_panel);
    // A template that produced no controls has nothing to fill, so no values are looked for.
    if (m_panel->controlCount() == 0)
        return;
    if (!kq::ShowRecordValues(userData, *m_panel) && !m_panel->RecordGUID.isEmpty()) {
        MemTable values;
        SetupMemTable(values);
        kq::LoadRecordValues(values, *m_panel);
    }
}

bool PartConfigDialog::checkSave()
{
    ui::UiServices& ui = services();
    if (basics->quality->code().isEmpty()) {
        ui.messageDlg(kNoQuality, ui::Icon::Information, ui::Ok, this);
        basics->quality->focusChoice();
        return false;
    }
    if (const auto error = quantityError(basics->edtNum->text())) {
        ui.messageDlg(*error, ui::Icon::Information, ui::Ok, this);
        basics->edtNum->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The required check runs only after the quality and quantity checks pass, so only one message
    // is shown at a time.
    if (const int r = firstUnsetRequiredRow(*m_grid, m_requiredList); r >= 0) {
        ui.messageDlg(requiredMessage(m_grid->row(r).caption, true), ui::Icon::Information, ui::Ok, this);
        m_grid->focusRow(r);
        return false;
    }
    return true;
}

void PartConfigDialog::fitToContents()
{
    const bool hasItems = m_grid->rowCount() > 0;
    m_gridSection->setVisible(hasItems);
    // The scroll area is sized for at most kVisibleGridRows rows: with 10 items it is as high as 7
    // and the rest scroll; with 3 it fits exactly 3.
    if (hasItems)
        m_gridScroll->setFixedHeight(
            forms::ConfigChoiceGrid::heightForRows(std::min(m_grid->rowCount(), kVisibleGridRows)));

    const bool hasCustom = m_panel->controlCount() > 0;
    m_customSection->setVisible(hasCustom);
    if (hasCustom) {
        // The designed controls sit where the template put them; the panel is as high as they reach.
        int bottom = 0;
        for (const kq::TctlList& c : m_panel->designControls())
            bottom = std::max(bottom, c.ctl->geometry().bottom());
        // geometry().bottom() is top + height - 1, so +1 gives the reach. A control at y 40 that
        // is 20 high gives bottom 59 and a panel 60 + 8 = 68 high.
        m_panel->setFixedHeight(bottom + 1 + kPanelMargin);
    }

    // The layout is activated before adjustSize so the size hint already reflects the sections
    // just shown or hidden; the Tab chain is rebuilt last, over the final content.
    layout()->activate();
    adjustSize();
    chainSections();
}

void PartConfigDialog::chainSections()
{
    // The sections fill as the part's configuration arrives, after the buttons were made: their fields go before
    // the buttons, section by section as they stand, each section's in its own order.
    QList<QWidget*> order;
    for (int i = 0; i < m_sections->count(); ++i) {
        QWidget* section = m_sections->itemAt(i)->widget();
        if (!section)
            continue;
        // The whole focus chain is walked once per section, collecting that section's
        // Tab-focusable descendants in chain order; this yields the section-by-section order.
        for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
            if (section->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
                order << w;
    }
    order << btnOK << btnCancel;
    ui::chainTabOrder(order);
}

void PartConfigDialog::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // Runs after the base show handling, so the part number field has focus when the dialog first
    // appears.
    basics->edtPartNo->setFocus(Qt::OtherFocusReason);
}

}  // namespace partconfig
