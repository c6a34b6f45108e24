// TkqPanelGrid by keyboard: the keyboard's card and its chosen command, the keys that move and act on them, and
// the focus mark they are seen by.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"

#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "platform/widgets/TypedKeys.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace kq {

TkqBand* TkqPanelGrid::keyBand() const
{
    // A card of a closed page waits for its deletion out of the chain.
    TkqBand* b = m_keyBand.get();
    return b && b->chainIndex >= 0 && b->chainIndex < m_chain.size() && m_chain[b->chainIndex] == b ? b : nullptr;
}

QList<TkqBand*> TkqPanelGrid::keyBands() const
{
    QList<TkqBand*> shown;
    for (TkqBand* b : m_chain)
        if (b->isShownInGrid())
            shown << b;
    return shown;
}

QList<TkqBandItem*> TkqPanelGrid::commandsOf(const TkqBand* band)
{
    QList<TkqBandItem*> items;
    if (!band)
        return items;
    const auto take = [&items](const auto& list) {
        for (TkqBandItem* i : list)
            if (!i->isHidden() && !i->geometry().isEmpty() && i->acts())
                items << i;
    };
    take(band->labels());
    take(band->images());
    take(band->buttons());
    // Read as a line of text is: top to bottom by lines, an item on the line while its middle is beside the
    // line's first item, and each line left to right.
    std::stable_sort(items.begin(), items.end(),
                     [](const TkqBandItem* a, const TkqBandItem* b) { return a->geometry().top() < b->geometry().top(); });
    QList<TkqBandItem*> ordered;
    for (qsizetype start = 0; start < items.size();) {
        const QRect first = items[start]->geometry();
        qsizetype end = start + 1;
        while (end < items.size() && items[end]->geometry().center().y() <= first.bottom())
            ++end;
        QList<TkqBandItem*> line = items.mid(start, end - start);
        std::stable_sort(line.begin(), line.end(),
                         [](const TkqBandItem* a, const TkqBandItem* b) { return a->x() < b->x(); });
        ordered << line;
        start = end;
    }
    return ordered;
}

TkqBandItem* TkqPanelGrid::keyItem() const
{
    const QList<TkqBandItem*> commands = commandsOf(keyBand());
    return m_keyCommand >= 0 && m_keyCommand < commands.size() ? commands[m_keyCommand] : nullptr;
}

void TkqPanelGrid::setKeyBand(TkqBand* band)
{
    TkqBand* before = keyBand();
    m_keyBand = band;
    m_keyTemplate = band ? band->tmpl() : nullptr;
    m_keyRecord = band ? band->DataRecordGuid : QString();
    m_keyCommand = -1;
    if (before && before != band)
        before->update();
    if (!band)
        return;
    band->update();
    if (m_scrollBox) {
        m_scrollBox->ensureWidgetVisible(band, 0, 0);
        revealInSight();
    }
}

void TkqPanelGrid::findKeyBandAgain()
{
    if (keyBand() || !m_keyTemplate || m_keyRecord.isEmpty())
        return;
    for (TkqBand* b : keyBands())
        if (b->tmpl() == m_keyTemplate && b->DataRecordGuid == m_keyRecord) {
            const int command = m_keyCommand;
            m_keyBand = b;
            // The same command of the same record's card, as long as the card still has it.
            m_keyCommand = command < commandsOf(b).size() ? command : -1;
            b->update();
            return;
        }
}

TkqBand* TkqPanelGrid::keyBandOrFirst()
{
    findKeyBandAgain();
    TkqBand* band = keyBand();
    if (band && band->isShownInGrid())
        return band;
    const QList<TkqBand*> shown = keyBands();
    if (shown.isEmpty())
        return nullptr;
    setKeyBand(m_current && shown.contains(m_current.data()) ? m_current.data() : shown.first());
    return keyBand();
}

void TkqPanelGrid::moveKeyBand(int step)
{
    const QList<TkqBand*> shown = keyBands();
    if (shown.isEmpty())
        return;
    const qsizetype at = shown.indexOf(keyBand());
    const qsizetype to = std::clamp<qsizetype>(at + step, 0, shown.size() - 1);
    if (to == at)
        return;
    TkqBand* band = shown[to];
    setKeyBand(band);
    // The card the keys are on is the current one, as a click on it makes it.
    bandClicked(band);
}

void TkqPanelGrid::chooseCommand(int step)
{
    const qsizetype count = commandsOf(keyBand()).size();
    const int to = int(std::clamp<qsizetype>(m_keyCommand + step, -1, count - 1));
    if (to == m_keyCommand)
        return;
    m_keyCommand = to;
    repaintKeyBand();
}

void TkqPanelGrid::repaintKeyBand()
{
    if (TkqBand* b = keyBand())
        b->update();
}

bool TkqPanelGrid::hideHoldingFocus()
{
    const bool hadFocus = hasFocus();
    if (hadFocus)
        clearFocus();
    hide();
    return hadFocus;
}

void TkqPanelGrid::showHoldingFocus(bool hadFocus)
{
    show();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

void TkqPanelGrid::keyPressEvent(QKeyEvent* event)
{
    TkqBand* band = ui::isPlainKey(*event) ? keyBandOrFirst() : nullptr;
    if (!band) {
        TkqCustomPanel::keyPressEvent(event);
        return;
    }
    // What the keys set off runs the forms' handlers, as a click on a band does: a page closed meanwhile keeps its
    // bands until they return.
    HandlerScope handling(this);
    switch (event->key()) {
    case Qt::Key_Down:
        moveKeyBand(1);
        break;
    case Qt::Key_Up:
        moveKeyBand(-1);
        break;
    case Qt::Key_Home:
        moveKeyBand(-int(m_chain.size()));
        break;
    case Qt::Key_End:
        moveKeyBand(int(m_chain.size()));
        break;
    case Qt::Key_Right:
        chooseCommand(1);
        break;
    case Qt::Key_Left:
        chooseCommand(-1);
        break;
    case Qt::Key_Space:
        if (event->isAutoRepeat())
            break;
        if (band->showCheckBtn && !band->CtlCheckBtn()->isHidden())
            band->CtlCheckBtn()->click();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->isAutoRepeat())
            break;
        if (TkqBandItem* item = keyItem())
            item->keyClicked();
        else
            band->DoDBLClick();
        break;
    default:
        TkqCustomPanel::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TkqPanelGrid::focusInEvent(QFocusEvent* event)
{
    TkqCustomPanel::focusInEvent(event);
    if (TkqBand* band = keyBandOrFirst()) {
        band->update();
        if (m_scrollBox)
            m_scrollBox->ensureWidgetVisible(band, 0, 0);
    }
}

void TkqPanelGrid::focusOutEvent(QFocusEvent* event)
{
    TkqCustomPanel::focusOutEvent(event);
    repaintKeyBand();
}

void TkqPanelGrid::paintKeyMark(QPainter& p, const TkqBand* band) const
{
    if (band != keyBand() || !hasFocus())
        return;
    p.save();
    const QColor mark = palette().color(QPalette::Highlight);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(mark, 2));
    p.drawRect(QRectF(band->rect()).adjusted(1, 1, -1, -1));
    if (const TkqBandItem* item = keyItem()) {
        p.setPen(QPen(mark, 1, Qt::DashLine));
        p.drawRect(QRectF(item->geometry()).adjusted(-2.5, -1.5, 1.5, 0.5));
    }
    p.restore();
}

}  // namespace kq
