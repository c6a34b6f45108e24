// The panel grid's reuse of a closed page's bands (TkqPanelGrid::ReuseBands): a band taken again for another record
// goes back to what a new band of its template is; a band kept for the next build is hidden and off the clock.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"

namespace kq {

TkqPanelGrid::HandlerScope::HandlerScope(TkqPanelGrid* grid) : m_grid(grid)
{
    if (grid)
        ++grid->m_handlers;
}

TkqPanelGrid::HandlerScope::~HandlerScope()
{
    if (m_grid)
        --m_grid->m_handlers;
}

TkqBand* TkqPanelGrid::takeSpare(const TkqBandTemplate& s)
{
    auto it = m_spare.find(&s);
    if (it == m_spare.end() || it->empty())
        return nullptr;
    // In the closed page's order, so that a page shown again fills each band with the record it showed before.
    TkqBand* b = it->back();
    it->pop_back();
    b->clearForReuse();
    return b;
}

void TkqBand::clearForReuse()
{
    ++m_recordStamp;
    clearPanelState();
    if (TkqBasePanel* strip = restoreStrip()) {
        setRestoreStrip(nullptr);
        strip->hide();
        strip->deleteLater();
    }
    m_hoverItem = nullptr;
    m_pressItem = nullptr;
    m_itemPressed = false;
    m_ownCursor.reset();
    if (m_tmpl) {
        if (toolTip() != m_tmpl->Hint)
            setToolTip(m_tmpl->Hint);
        takeTemplate(m_tmpl);
    }
    DataRecordGuid.clear();
    UsesGuid = false;
    IsFirst = false;
    TreeState = kqExtended;
    BandIndex = BandSubIndex = SubCount = 0;
    BSubBand = BNextBand = BParentBand = IndexNextBand = IndexPriorBand = nullptr;
    for (QString* d : {&UserData1,  &UserData2,  &UserData3,  &UserData4,  &UserData5,  &UserData6,  &UserData7,
                       &UserData8,  &UserData9,  &UserData10, &UserData11, &UserData12, &UserData13, &UserData14,
                       &UserData15, &UserData16, &UserData17, &UserData18, &UserData19, &UserData20})
        d->clear();
    keptHeight = grownAhead = buildTop = collapseMove = filterMove = 0;
    stayedVisible = true;
    chainIndex = -1;
    if (m_treeBtn) {
        m_treeBtn->hide();
        LoadButtonGlyph(m_treeBtn, 6);
    }
    if (m_indexLabel)
        m_indexLabel->hide();
    if (m_checkBox) {
        m_checkBox->clearForReuse();
        m_checkBox->setChecked(false);
        m_checkBox->hide();
    }
    if (!isEnabled())
        setEnabled(true);
    // Hidden as a band made in the hidden grid is, so that the grid's show shows it.
    setAttribute(Qt::WA_WState_ExplicitShowHide, false);
}

void TkqBand::retire()
{
    hide();
    // Off the link markers' clock while kept: the clock steps only what can be seen.
    for (TkqImage* i : m_images)
        if (i->animation())
            i->clearForReuse();
    m_hoverItem = nullptr;
    m_pressItem = nullptr;
}

}  // namespace kq
