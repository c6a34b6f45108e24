// TkqPanelGrid on a built grid: the current band and positioning, check boxes, the text filter with its
// restore strips, and the keyword search.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"

#include "controls/panelgrid/kqPanelGrid.Pager.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/Colors.h"

namespace kq {

// ---- current band and positioning ------------------------------------------------------------------------

void TkqPanelGrid::bandClicked(TkqBand* band)
{
    // Only bands whose style has isCurrently set can become current; others leave m_current
    // unchanged.
    if (!band || !band->style().isCurrently)
        return;
    m_current = band;
    // Every band of the chain repaints, since the current band has just changed.
    for (TkqBand* b : std::as_const(m_chain))
        b->update();
    MemTable* table = band->DataSource();
    if (!table)
        return;
    // The table row is found one of three ways: by the band's guid, by its sub-index when there is
    // no paging, or from the page. Example for the last: page 2, MaxRow 10, BandIndex 3 gives
    // record 14.
    if (!band->GuidField.isEmpty()) {
        // A sub-band level stays filtered on the last parent of the build; its other rows must be findable.
        if (band->BParentBand && table->filtered())
            table->setFiltered(false);
        table->locate(band->GuidField, band->DataRecordGuid);
    } else if (MaxRow < 1) {
        table->setRecNo(band->BandSubIndex);
    } else if (m_pager) {
        table->setRecNo((m_pager->PageIndex() - 1) * MaxRow + band->BandIndex + 1);
    }
}

// ---- check boxes -----------------------------------------------------------------------------------------

void TkqPanelGrid::fireCheck(TkqBand* band, bool perCheck)
{
    if (band->tmpl() && band->tmpl()->OnCheck)
        band->tmpl()->OnCheck(band, perCheck);
}

void TkqPanelGrid::bandCheckToggled(TkqBand* band)
{
    // The handler gets the state before the toggle, then the change spreads to sub-bands, then up
    // to ancestors, and last to the check-all box.
    const bool state = band->CtlCheckBtn()->Checked();
    fireCheck(band, !state);
    propagateDown(band, state);
    propagateUp(band);
    syncCheckAll();
}

void TkqPanelGrid::propagateDown(TkqBand* band, bool state)
{
    for (TkqBand* x : band->subBands()) {
        // Depth-first: a band is set and its handler fired before its own sub-bands.
        x->CtlCheckBtn()->setChecked(state);
        fireCheck(x, !x->CtlCheckBtn()->Checked());
        propagateDown(x, state);
    }
}

void TkqPanelGrid::propagateUp(TkqBand* band)
{
    // Walks up every ancestor: each is checked exactly when all of its sub-bands are, and its
    // handler fires only when that changes its box.
    for (TkqBand* q = band->BParentBand; q; q = q->BParentBand) {
        bool all = true;
        for (TkqBand* s : q->subBands())
            all = all && s->CtlCheckBtn()->Checked();
        if (q->CtlCheckBtn()->Checked() != all) {
            q->CtlCheckBtn()->setChecked(all);
            fireCheck(q, !all);
        } else {
            q->CtlCheckBtn()->setChecked(all);
        }
    }
}

void TkqPanelGrid::syncCheckAll()
{
    if (!m_checkAll)
        return;
    bool all = true;
    // The check-all box is on only when every master band is checked; with no master bands it is
    // on.
    for (TkqBand* b : masterBands())
        all = all && b->CtlCheckBtn()->Checked();
    m_checkAll->setChecked(all);
}

void TkqPanelGrid::onCheckAllClicked()
{
    if (!m_checkAll)
        return;
    const bool state = m_checkAll->Checked();
    // The templates are data, not bands: the forms' OnCheck handlers see only real records.
    QPointer<TkqCheckBox> box = m_checkAll;
    // While the loop runs m_checkAll is null, so syncCheckAll and this slot return at once if
    // reached. The QPointer restores the box only if it still exists afterwards.
    m_checkAll = nullptr;
    for (TkqBand* b : masterBands()) {
        b->CtlCheckBtn()->setChecked(state);
        fireCheck(b, !state);
        propagateDown(b, state);
        propagateUp(b);
    }
    m_checkAll = box;
}

// ---- text filter -----------------------------------------------------------------------------------------

void TkqPanelGrid::DoFilter(const QString& filterValue, int vBandLevel)
{
    Q_UNUSED(vBandLevel);
    // The grid is rebuilt first so filtering starts from the full, unfiltered layout.
    close();
    open();
    // The filter moves and hides bands by what is shown: every band takes part.
    revealAllParked();
    // The grid is hidden while bands move and is shown again, with its focus, only if it was not
    // hidden explicitly before.
    const bool wasHidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    const bool hadFocus = hideHoldingFocus();
    const QStringList words = splitFilterWords(filterValue);
    m_lastVisible = nullptr;
    for (TkqBand* b : masterBands()) {
        int h = 0;
        bool found = false;
        // h comes back 20 once any band of the chain was hidden, and then sizes the restore strip.
        filterChain({b}, nullptr, words, found, h);
        int a = 0;
        if (!b->isHidden()) {
            m_lastVisible = b;
            // A positive ClickPanelHeight replaces the default strip height of 20.
            if (b->ClickPanelHeight > 0 && h > 0)
                h = b->ClickPanelHeight;
            b->resize(b->width(), b->height() + h);
            makeRestoreStrip(b, h);
        } else {
            // A hidden master band gives up its own height and spacing to the bands after it.
            a = b->height() + b->spacing;
        }
        int g = 0;
        closeGaps(b, g);
        // filterMove is how far the bands after this chain move up. Example: one hidden sub-band
        // of height 40 and spacing 5, visible master, h 20: g 45, a 0, so the later bands rise 25.
        b->filterMove = g + a - h;
        if (b->BNextBand)
            shiftBands(b->BNextBand->chainIndex, -b->filterMove);
    }
    if (!wasHidden)
        showHoldingFocus(hadFocus);
    fitHeight();
}

void TkqPanelGrid::filterChain(const QList<TkqBand*>& chain, TkqBand* q, const QStringList& words, bool& callerFound,
                               int& h)
{
    bool found = false;
    for (TkqBand* x : chain) {
        // Each band starts hidden and is shown when any of its labels contains a word; with no
        // words every band stays hidden.
        x->hide();
        for (TkqDBLable* l : x->labels()) {
            if (matchesAnyWord(l->text(), words)) {
                x->show();
                found = true;
                break;
            }
        }
        bool subFound = false;
        if (x->BSubBand)
            filterChain(x->subBands(), x, words, subFound, h);
        if (subFound) {
            x->show();
            found = true;
        }
        // Under a visible parent with ShowSubBandOnFilter, a sub-band stays visible even without a
        // match.
        if (x->isHidden() && q && q->ShowSubBandOnFilter && !q->isHidden())
            x->show();
        x->stayedVisible = !x->isHidden();
        // h is never reset within the chain, so a single hidden band is enough.
        if (x->isHidden())
            h = 20;
    }
    // A match anywhere in this chain shows all of the parent's sub-bands when the parent asks for
    // it.
    if (found && q && q->ShowSubBandOnFilter)
        for (TkqBand* s : q->subBands())
            s->show();
    if (found)
        callerFound = true;
}

void TkqPanelGrid::closeGaps(TkqBand* p, int& g)
{
    for (TkqBand* x : p->subBands()) {
        const int oldTop = x->y();
        // A sub-band lying right of its parent's edge goes under its prior band, or to the
        // parent's top when it has none or the prior is the parent.
        if (x->x() >= p->x() + p->width()) {
            TkqBand* prev = x->IndexPriorBand;
            const int newTop = (!prev || prev == p) ? p->y() : prev->y() + prev->height() + x->spacing;
            x->filterMove = oldTop - newTop;
            x->move(x->x(), newTop);
        } else if (x->isHidden()) {
            // Hidden sub-bands leave their height and spacing as a gap g for the bands after the
            // chain.
            g += x->height() + x->spacing;
        } else {
            // Visible sub-bands stack under the last visible band of this filter pass, or under
            // the parent at first.
            TkqBand* lv = m_lastVisible ? m_lastVisible : p;
            const int newTop = lv->y() + lv->height() + x->spacing;
            x->filterMove = oldTop - newTop;
            x->move(x->x(), newTop);
            m_lastVisible = x;
        }
        closeGaps(x, g);
    }
}

void TkqPanelGrid::makeRestoreStrip(TkqBand* b, int h)
{
    auto* strip = new TkqBasePanel(b);
    PanelStyle& st = strip->style();
    st.BorderLine = blLeft | blTop | blRight | blBottom;
    st.BorderLineWidthkq = b->style().BorderLineWidthkq;
    st.BorderColor = b->style().BorderColor;
    st.Color = b->ClickPanelColor;
    st.FontColor = ui::bgrColor(0x00FF0000);
    strip->setCaption(QStringLiteral("[ 显示所有信息 ]"));
    strip->setCursor(Qt::PointingHandCursor);
    strip->setGeometry(0, b->height() - h, b->width(), h);
    // The strip is shown only when the band has a click panel height and something was hidden.
    strip->setVisible(b->ClickPanelHeight >= 1 && h >= 1);
    b->setRestoreStrip(strip);
    // A click on the strip cancels the filter for this band through its DoFilterSinglecancel slot.
    connect(strip, &TkqBasePanel::clicked, b, &TkqBand::DoFilterSinglecancel);
}

// ---- keyword search --------------------------------------------------------------------------------------

void TkqPanelGrid::Mark(TkqBand* fband, const QString& keyWord, bool markNext)
{
    Q_UNUSED(fband);
    if (keyWord.isEmpty() || m_chain.isEmpty())
        return;
    revealAllParked();
    // A follow-up search starts at the band after the last hit; once that pointer is null, past
    // the last band, it starts over at the first band.
    TkqBand* start = (markNext && m_marked) ? m_marked.data() : m_chain.first();
    for (TkqBand* b = start; b; b = b->IndexNextBand) {
        for (TkqDBLable* l : b->labels()) {
            // The match is case-sensitive, and only the first matching label of the first matching
            // band is marked per call.
            if (!l->text().contains(keyWord))
                continue;
            l->setBackground(false, ui::bgrColor(0x00C080FF));
            // A hidden match gets DoCtlLBclick called on its parent band before scrolling.
            if (b->isHidden() && b->BParentBand)
                b->BParentBand->DoCtlLBclick();
            scrollIntoView(b);
            m_marked = b->IndexNextBand;
            return;
        }
    }
}

void TkqPanelGrid::MarkCanel()
{
    // Resets the search start and clears the highlight on every label.
    m_marked = nullptr;
    for (TkqBand* b : std::as_const(m_chain))
        for (TkqDBLable* l : b->labels())
            l->setBackground(true, QColor());
}

void TkqPanelGrid::scrollIntoView(QWidget* w)
{
    if (m_scrollBox)
        m_scrollBox->ensureWidgetVisible(w);
}

}  // namespace kq
