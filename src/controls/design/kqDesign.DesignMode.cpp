// The designer panel's design mode: overlays and their chain, rubber-band selection, keys, adding, aligning and
// deleting controls, and the layout handed back as template text.

#include "controls/design/kqDesign.Design.h"

#include "controls/design/kqDesign.DesignDB.h"

#include <QKeyEvent>
#include <QPointer>
#include <QMouseEvent>

namespace kq {

// Walks the chain and asks the server about each selected overlay. Every overlay that is not
// selected, or that the server refused, is kept. The survivors that still cover a control are then
// relinked into a new chain, and its head is returned (nullptr when none is left). Example:
// A(selected) → B → C(selected), where the server refuses C: A goes, and the chain becomes B → C
// with head B.
TGlass* deleteSelectedOverlays(TGlass* first, const std::function<bool(const QString&)>& deleteOnServer)
{
    // Each server call waits in a local event loop, so overlays are held by guarded pointers across it.
    QList<QPointer<TGlass>> all;
    for (TGlass* g : TGlass::chain(first))
        all << g;
    QList<QPointer<TGlass>> kept;
    for (const QPointer<TGlass>& g : all) {
        // An overlay already destroyed is kept here only as a null pointer; the rebuild below
        // drops it.
        if (!g || !g->IsFocus) {
            kept << g;
            continue;
        }
        // A control the server did not let go stays, so the panel never shows less than the server keeps.
        const bool deleted = deleteOnServer(g->CtlGuid);
        // The call may have destroyed the overlay while it waited; then there is nothing left to
        // remove.
        if (!g)
            continue;
        if (!deleted) {
            kept << g;
            continue;
        }
        // The overlay outlives this loop until deleteLater runs. With no control and no links it
        // falls out of the rebuilt chain below.
        QWidget* control = g->CTL();
        g->setCTL(nullptr);
        g->FirstPanel.clear();
        g->NextPanel.clear();
        g->hide();
        // The overlay may be the one whose key handler runs this: it goes once that handler has returned.
        g->deleteLater();
        delete control;
    }
    // The rebuild keeps only live overlays that still cover a control, each pointing at the new
    // head and at its successor.
    QList<TGlass*> remaining;
    for (const QPointer<TGlass>& g : kept)
        if (g && g->CTL())
            remaining << g.data();
    for (qsizetype i = 0; i < remaining.size(); ++i) {
        remaining[i]->FirstPanel = remaining.first();
        remaining[i]->NextPanel = i + 1 < remaining.size() ? remaining[i + 1] : nullptr;
    }
    return remaining.isEmpty() ? nullptr : remaining.first();
}

bool TDesginPanel::sendDelete(const QString& controlId)
{
    // A panel without a server connection designs locally only.
    if (!m_remote)
        return true;
    return DeleteDesignCtl(m_remote, controlId);
}

// Links the overlay of each design control into one chain in designControls() order, tags each
// with its control's type and GUID and raises it above the controls. m_tranPanel then holds the
// head, and the result is always 0.
int TDesginPanel::BeginDesgin()
{
    TGlass* previous = nullptr;
    TGlass* first = nullptr;
    for (const TctlList& item : designControls()) {
        TkqDesignControl* control = asDesignControl(item.ctl);
        control->setUsesModel(true);
        TGlass* g = control->DPanel();
        g->CtlType = item.ctlType;
        g->CtlGuid = control->c_Guid;
        g->raise();
        if (!first)
            first = g;
        if (previous)
            previous->NextPanel = g;
        // Each overlay's NextPanel is cleared, and only the next control sets it, so the last
        // overlay of the chain ends with none.
        g->NextPanel.clear();
        previous = g;
    }
    // FirstPanel is set once the chain is complete. chain() stops at an overlay it has already
    // listed, so even a looped chain is walked once.
    for (TGlass* g : TGlass::chain(first))
        g->FirstPanel = first;
    m_tranPanel = first;
    setShowLine(true);
    return 0;
}

// Builds one assignment text per design control from the control widget's own geometry, not the
// overlay's. The form is PartGUID='…',l=x,t=y,h=height,w=width,c_type=n,c_caption='…'; combo boxes
// add c_values and c_sValue. _ctlGuid gets the quoted GUID at the same index as its data.
TctlData TDesginPanel::CommitDesgin()
{
    TctlData out;
    for (const TctlList& item : designControls()) {
        TkqDesignControl* control = asDesignControl(item.ctl);
        control->setUsesModel(false);
        const QWidget* w = item.ctl;
        QString data = QStringLiteral("PartGUID=") + QuoteValue(PartGUID) + QStringLiteral(",l=")
                       + QString::number(w->x()) + QStringLiteral(",t=") + QString::number(w->y())
                       + QStringLiteral(",h=") + QString::number(w->height()) + QStringLiteral(",w=")
                       + QString::number(w->width()) + QStringLiteral(",c_type=") + QString::number(item.ctlType)
                       + QStringLiteral(",c_caption=") + QuoteValue(control->captionText());
        if (item.ctlType == dctComboBox) {
            const auto* combo = static_cast<const TkqDesignComboBox*>(control);
            QString values = combo->items().join(QLatin1Char(';'));
            // The items are wrapped in single quotes by hand rather than through QuoteValue, so
            // any quote inside them is removed instead of doubled.
            values.remove(QLatin1Char('\''));
            data += QStringLiteral(",c_values='") + values + QStringLiteral("',c_sValue=")
                    + QString::number(combo->cbbType());
        }
        out._ctlData << data;
        out._ctlGuid << QuoteValue(control->c_Guid);
    }
    // Leaving design state drops the chain head; the controls stop using their model.
    m_tranPanel.clear();
    return out;
}

// Ends design state like CommitDesgin but builds no data; always answers 0.
int TDesginPanel::AbortDesgin()
{
    for (const TctlList& item : designControls())
        asDesignControl(item.ctl)->setUsesModel(false);
    m_tranPanel.clear();
    return 0;
}

int TDesginPanel::DeleteCtl()
{
    // The server calls wait in an event loop, and the panel may be destroyed meanwhile. Then the
    // new head is not written back.
    const QPointer<TDesginPanel> alive(this);
    TGlass* first = deleteSelectedOverlays(m_tranPanel.data(), [this](const QString& id) { return sendDelete(id); });
    if (alive)
        m_tranPanel = first;
    return 0;
}

// The first selected overlay in chain order is the model, and every selected overlay takes its
// left edge and width while keeping its own top and height. Example: model at x=10, w=120; an
// overlay at x=40, w=80 becomes x=10, w=120, and its control goes to x=12, w=116.
int TDesginPanel::autoline()
{
    const QList<TGlass*> chain = TGlass::chain(m_tranPanel.data());
    TGlass* model = nullptr;
    for (TGlass* g : chain)
        if (g->IsFocus) {
            model = g;
            break;
        }
    if (!model)
        return 0;
    const int left = model->x();
    const int width = model->width();
    for (TGlass* g : chain)
        if (g->IsFocus)
            g->setBounds(left, g->y(), width, g->height());
    return 0;
}

int TDesginPanel::SelAll()
{
    for (TGlass* g : TGlass::chain(m_tranPanel.data()))
        g->setSelected(true);
    return 0;
}

TNewCtlDataList TDesginPanel::NewCtl(int ctlType)
{
    // Types outside dctEdit … dctCheckBox create nothing and give an empty list. A type in range
    // that no case names becomes a check box.
    if (ctlType < dctEdit || ctlType > dctCheckBox)
        return {};
    // The new control goes 24 below the lowest top of all direct children (overlays included), or
    // to top 2 when it would come within 48 of the bottom. Example with height 200: lowest top 150
    // gives 174, lowest top 160 gives 2, and no children gives 24.
    int maxTop = 0;
    bool any = false;
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        maxTop = any ? qMax(maxTop, w->y()) : w->y();
        any = true;
    }
    const int top = maxTop + 48 > height() ? 2 : maxTop + 24;

    TkqDesignControl* control = nullptr;
    QSize size;
    switch (ctlType) {
    case dctEdit:
        control = new TkqDesignEdit(this);
        size = {100, 20};
        break;
    case dctComboBox: {
        auto* combo = new TkqDesignComboBox(this);
        combo->setItems({QStringLiteral("可配置")});
        control = combo;
        size = {110, 20};
        break;
    }
    case dctLabel: {
        auto* label = new TkqDesignLable(this);
        label->setText(QStringLiteral("标签:"));
        control = label;
        size = {60, 20};
        break;
    }
    case dctMemo:
        control = new TkqDesignMemo(this);
        size = {150, 100};
        break;
    default: {
        auto* box = new TkqDesignCheckBox(this);
        box->setEnabled(false);
        control = box;
        size = {40, 22};
        break;
    }
    }
    QWidget* w = control->widget();
    w->setGeometry(0, top, size.width(), size.height());
    w->show();
    control->c_Guid = NewDesignGuid();
    w->setObjectName(control->c_Guid);
    control->setUsesModel(true);
    control->DPanel()->CtlType = ctlType;
    control->DPanel()->CtlGuid = control->c_Guid;

    // ParamList and ValuesList are parallel: name i goes with value i. Texts are quoted, numbers
    // are not.
    TNewCtlDataList out;
    out.ParamList = {QStringLiteral("GUID"), QStringLiteral("PartGUID"), QStringLiteral("l"), QStringLiteral("t"),
                     QStringLiteral("h"), QStringLiteral("w"), QStringLiteral("c_type"), QStringLiteral("c_caption")};
    out.ValuesList = {QuoteValue(control->c_Guid), QuoteValue(PartGUID), QString::number(w->x()),
                      QString::number(w->y()), QString::number(w->height()), QString::number(w->width()),
                      QString::number(ctlType), QuoteValue(control->captionText())};
    if (ctlType == dctComboBox) {
        out.ParamList << QStringLiteral("c_values") << QStringLiteral("c_sValue");
        out.ValuesList << QStringLiteral("'可配置;'") << QStringLiteral("0");
    }
    return out;
}

// ---- mouse and keys --------------------------------------------------------------------------------------------

void TDesginPanel::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Starts a rubber band: cx/cy is the fixed corner, lx/ly the moving one, and md marks that a
    // band is being dragged.
    const QPoint p = event->position().toPoint();
    cx = lx = p.x();
    cy = ly = p.y();
    md = true;
    setFocus(Qt::MouseFocusReason);
}

void TDesginPanel::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!md)
        return;
    const QPoint p = event->position().toPoint();
    int x = p.x();
    int y = p.y();
    // Keeps the moving corner inside the panel: below 1 becomes 1, past the size becomes size − 1.
    // Example: y = −5 gives 1, and y = height + 3 gives height − 1.
    if (x < 1)
        x = 1;
    if (y < 1)
        y = 1;
    if (y > height())
        y = height() - 1;
    if (x > width())
        x = width() - 1;
    lx = x;
    ly = y;
    update();
}

void TDesginPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (!md)
        return;
    md = false;
    update();
    // Every overlay is decided anew: it is selected when its rectangle overlaps the band's open
    // rectangle, and deselected otherwise. Example: a band spanning x 10…50 meets an overlay
    // spanning 45…80, because 10 < 80 and 45 < 50.
    const int x1 = qMin(cx, lx), x2 = qMax(cx, lx);
    const int y1 = qMin(cy, ly), y2 = qMax(cy, ly);
    for (TGlass* g : overlays()) {
        const QRect r = g->geometry();
        g->setSelected(x1 < r.x() + r.width() && r.x() < x2 && y1 < r.y() + r.height() && r.y() < y2);
    }
    setFocus(Qt::MouseFocusReason);
}

void TDesginPanel::keyReleaseEvent(QKeyEvent* event)
{
    QWidget::keyReleaseEvent(event);
    // Auto-repeat is ignored, so holding Delete starts a single delete round.
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Delete)
        DeleteCtl();
    else if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier))
        SelAll();
}

}  // namespace kq
