// TkqBand: one card of the panel grid, its copied controls, its click/hover handling, expand/collapse, the
// restore of its filter moves and the live refresh of its labels.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"

#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/UiServices.h"

#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QToolTip>

#include <optional>
#include <utility>

namespace kq {

namespace {

Money lenientMoney(const QString& text)
{
    return Money::parse(QStringView(text)).value_or(Money());
}

// Qt looks up a widget's accessible interface on every show and hide: it walks the class chain and asks every
// factory about each class name on the way before it settles on the plain widget's interface. A page shows and
// hides hundreds of bands; this answers for a band at its own class name, with that same plain interface.
QAccessibleInterface* bandAccessible(const QString& key, QObject* object)
{
    static const QString bandClass = QString::fromLatin1(TkqBand::staticMetaObject.className());
    if (object && object->isWidgetType() && key == bandClass)
        return new QAccessibleWidget(static_cast<QWidget*>(object));
    return nullptr;
}

// The item `i` a reused band had (cleared to what a new one is), or a new item.
template <typename Item>
Item* itemAgain(std::vector<Item*>& kept, size_t i, TkqBand* band)
{
    if (i < kept.size()) {
        Item* item = std::exchange(kept[i], nullptr);
        item->clearForReuse();
        return item;
    }
    return new Item(band);
}

// Frees what the lists hold: a band's items and lines are its own to free.
template <typename... Lists>
void freeAll(const Lists&... lists)
{
    (..., [](const auto& list) {
        for (auto* item : list)
            delete item;
    }(lists));
}

}  // namespace

// ---- TkqTreeButton ---------------------------------------------------------------------------------------

TkqTreeButton::TkqTreeButton(QWidget* parent) : TKqSpeedButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TkqTreeButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (Color.isValid())
        p.fillRect(rect(), Color);
    const QPixmap pm = icon().pixmap(iconSize());
    p.drawPixmap((width() - pm.width()) / 2, (height() - pm.height()) / 2, pm);
    if (m_framed) {
        p.setPen(QPen(ui::bgrColor(0x000000FF), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(0, 0, width() - 1, height() - 1));
        p.drawRect(QRect(1, 1, width() - 3, height() - 3));
    }
    if (auto* band = qobject_cast<TkqBand*>(parentWidget()))
        band->paintItemsOver(p, this);
}

void TkqTreeButton::enterEvent(QEnterEvent* event)
{
    m_framed = true;
    update();
    TKqSpeedButton::enterEvent(event);
}

void TkqTreeButton::leaveEvent(QEvent* event)
{
    m_framed = false;
    update();
    TKqSpeedButton::leaveEvent(event);
}

// ---- TkqBand ---------------------------------------------------------------------------------------------

TkqBand::TkqBand(TkqPanelGrid* grid, const TkqBandTemplate* t) : TkqCustomPanel(grid), m_grid(grid), m_tmpl(t)
{
    static const bool accessibleFactoryInstalled = (QAccessible::installFactory(&bandAccessible), true);
    Q_UNUSED(accessibleFactoryInstalled);
    if (t)
        takeTemplate(t);
}

void TkqBand::takeTemplate(const TkqBandTemplate* t)
{
    setStyle(t->style);
    setDEFAULTCOLOR(t->DEFAULTCOLOR.value_or(t->style.Color));
    // A new band takes its template's cursor when it is first shown or met by the mouse: setting a cursor is an event
    // of its own, and most bands of a long list are never shown. A band that had a cursor takes the template's now.
    if (testAttribute(Qt::WA_SetCursor))
        setCursor(t->Cursor);
    else
        m_templateCursorDue = true;
    if (!t->Hint.isEmpty())
        setToolTip(t->Hint);
    GuidField = t->GuidField;
    ShowTreeBtn = t->ShowTreeBtn;
    AutoHeightWihtSub = t->AutoHeightWihtSub;
    ClickPanelColor = t->ClickPanelColor;
    ClickPanelHeight = t->ClickPanelHeight;
    CountUserData1 = t->CountUserData1;
    CountUserData2 = t->CountUserData2;
    CountUserData3 = t->CountUserData3;
    CountUserData4 = t->CountUserData4;
    CountUserData5 = t->CountUserData5;
    HookString = t->HookString;
    ShowSubBandOnFilter = t->ShowSubBandOnFilter;
    BandLevel = t->BandLevel;
    UpdateOnDataSetChanged = t->UpdateOnDataSetChanged;
    ImageList = t->ImageList;
    NextLineOnSubIsEmpty = t->NextLineOnSubIsEmpty;
    spacing = t->spacing;
    showCheckBtn = t->showCheckBtn;
    KeyField = t->KeyField;
    KeyFieldParent = t->KeyFieldParent;
}

void TkqBand::mouseWentDown(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint pos)
{
    if (m_tmpl && m_tmpl->events.OnMouseDown)
        m_tmpl->events.OnMouseDown(this, b, m, pos);
}

void TkqBand::mouseWentUp(Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint pos)
{
    if (m_tmpl && m_tmpl->events.OnMouseUp)
        m_tmpl->events.OnMouseUp(this, b, m, pos);
}

void TkqBand::park()
{
    m_parked = true;
    // What a widget is told before it is first shown (its place and size, its style's polish) waits with the
    // showing: a painting of the whole grid (a screenshot) would otherwise tell every parked band, and the event loop
    // polish each of them, though most are never shown.
    setAttribute(Qt::WA_PendingMoveEvent, false);
    setAttribute(Qt::WA_PendingResizeEvent, false);
}

void TkqBand::setVisible(bool visible)
{
    if (m_parked) {
        m_parked = false;
        if (m_grid)
            --m_grid->m_parkedCount;
        // Sent as the band is shown, as to any widget shown for the first time; the show polishes it too.
        setAttribute(Qt::WA_PendingMoveEvent);
        setAttribute(Qt::WA_PendingResizeEvent);
    }
    TkqCustomPanel::setVisible(visible);
}

TkqBand::~TkqBand()
{
    // The items are the band's to free (they are no child objects of it); an item still hovered or pressed goes
    // with them.
    m_hoverItem = nullptr;
    m_pressItem = nullptr;
    freeAll(m_labels, m_buttons, m_images, m_lines);
    delete m_checkBox;
}

TkqTreeButton* TkqBand::treeButton() const
{
    if (!m_treeBtn) {
        auto* self = const_cast<TkqBand*>(this);
        m_treeBtn = new TkqTreeButton(self);
        m_treeBtn->hide();
        LoadButtonGlyph(m_treeBtn, TreeState == kqClose ? 5 : 6);
        if (m_tmpl)
            m_treeBtn->Color = m_tmpl->TreeBtnColor;
        if (m_treeGeometry.isValid())
            m_treeBtn->setGeometry(m_treeGeometry);
        connect(m_treeBtn, &QToolButton::clicked, self, &TkqBand::DoCtlLBclick);
        m_treeBtn->lower();  // under the band's other controls, as the first one made
    }
    return m_treeBtn;
}

QLabel* TkqBand::indexLabel() const
{
    if (!m_indexLabel) {
        m_indexLabel = new QLabel(const_cast<TkqBand*>(this));
        m_indexLabel->move(0, 0);
        m_indexLabel->hide();
        m_indexLabel->lower();
    }
    return m_indexLabel;
}

TkqBandCheckBox* TkqBand::CtlCheckBtn() const
{
    if (!m_checkBox) {
        auto* self = const_cast<TkqBand*>(this);
        m_checkBox = new TkqBandCheckBox(self);
        m_checkBox->hide();
        if (m_checkGeometry.isValid())
            m_checkBox->setGeometry(m_checkGeometry);
    }
    return m_checkBox;
}

QList<TkqBand*> TkqBand::subBands() const
{
    QList<TkqBand*> out;
    for (TkqBand* x = BSubBand; x; x = x->BNextBand)
        out << x;
    return out;
}

template <typename T>
static T* findByTag(const std::vector<T*>& items, const QString& tag)
{
    for (T* item : items)
        if (item->tags.ConstUserData1 == tag)
            return item;
    return nullptr;
}

TkqDBLable* TkqBand::labelByTag(const QString& tag) const
{
    return findByTag(m_labels, tag);
}

TkqBandButton* TkqBand::buttonByTag(const QString& tag) const
{
    return findByTag(m_buttons, tag);
}

TkqImage* TkqBand::imageByTag(const QString& tag) const
{
    return findByTag(m_images, tag);
}

TkqDBLable* TkqBand::labelAt(const QPoint& pos) const
{
    // Later labels lie over earlier ones, as they are painted.
    for (auto it = m_labels.rbegin(); it != m_labels.rend(); ++it)
        if (!(*it)->isHidden() && (*it)->geometry().contains(pos))
            return *it;
    return nullptr;
}

TkqBandItem* TkqBand::itemAt(const QPoint& pos) const
{
    // Buttons lie over the check box, the check box over pictures, pictures over labels.
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it)
        if (!(*it)->isHidden() && (*it)->geometry().contains(pos))
            return *it;
    if (m_checkBox && !m_checkBox->isHidden() && m_checkBox->geometry().contains(pos))
        return m_checkBox;
    for (auto it = m_images.rbegin(); it != m_images.rend(); ++it)
        if (!(*it)->isHidden() && (*it)->geometry().contains(pos))
            return *it;
    return labelAt(pos);
}

void TkqBand::setHoveredItem(TkqBandItem* item)
{
    if (item == m_hoverItem)
        return;
    QPointer<TkqBandItem> old = m_hoverItem;
    m_hoverItem = item;
    QPointer<TkqBand> self(this);
    if (old) {
        setCursor(m_ownCursor.value_or(QCursor()));
        old->hoverLeave();
    }
    if (!self || !item || m_hoverItem != item)
        return;
    takeTemplateCursor();
    m_ownCursor = cursor();
    setCursor(item->cursor());
    item->hoverEnter();
}

void TkqBand::takeTemplateCursor()
{
    if (m_templateCursorDue && m_tmpl)
        setCursor(m_tmpl->Cursor);
    m_templateCursorDue = false;
}

void TkqBand::itemHidden(TkqBandItem* item)
{
    if (item == m_hoverItem)
        setHoveredItem(nullptr);
}

bool TkqBand::event(QEvent* event)
{
    // A page closed by what the user's input sets off keeps its bands from the next page while the handler runs.
    // Only input runs handlers: other events also come while the grid is being destroyed.
    std::optional<TkqPanelGrid::HandlerScope> handling;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        handling.emplace(m_grid);
        break;
    default:
        break;
    }
    // A parked band is polished when it is shown (see park()).
    if (event->type() == QEvent::PolishRequest && m_parked)
        return true;
    // The band follows the mouse to hover its labels, show their cursors and pass them their events; only a shown
    // band meets the mouse, and most bands of a long list are never shown (the change is an event of its own).
    if (event->type() == QEvent::Show) {
        takeTemplateCursor();
        if (!hasMouseTracking())
            setMouseTracking(true);
    }
    // A cursor set or unset on the band since it was made is its own.
    if (event->type() == QEvent::CursorChange)
        m_templateCursorDue = false;
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (TkqBandItem* i = itemAt(help->pos()); i && !i->toolTip().isEmpty()) {
            QToolTip::showText(help->globalPos(), i->toolTip(), this, i->geometry(), i->toolTipDuration());
            return true;
        }
        // An item without a tip of its own shows the band's.
    }
    return TkqCustomPanel::event(event);
}

void TkqBand::paintItems(QPainter& p, const QRect& area, bool withLines)
{
    // Pictures lie over labels and lines and buttons over both, as they lay when each was a widget of its own.
    for (TkqDBLable* l : m_labels)
        if (!l->isHidden() && l->geometry().intersects(area))
            l->paint(p);
    if (withLines)
        for (const TkqLine* line : m_lines)
            p.fillRect(line->geometry(), line->PenColor);
    for (TkqImage* i : m_images)
        if (!i->isHidden() && i->geometry().intersects(area))
            i->paint(p);
    for (TkqBandButton* b : m_buttons)
        if (!b->isHidden() && b->geometry().intersects(area))
            b->paint(p);
}

void TkqBand::paintEvent(QPaintEvent* event)
{
    // A band fills its whole rectangle with its colour. While that colour is solid, a repaint of a part of it (a
    // link marker's next frame) need not repaint the card and the list beneath it first.
    setAttribute(Qt::WA_OpaquePaintEvent, backgroundColor().alpha() == 255);
    QPainter p(this);
    paintPanel(p);
    if (!m_labels.empty() || !m_lines.empty() || !m_images.empty() || !m_buttons.empty() || m_checkBox) {
        // The check box is the band's first control: its labels lie over it where they meet.
        if (m_checkBox && !m_checkBox->isHidden() && m_checkBox->geometry().intersects(event->rect()))
            m_checkBox->paint(p);
        paintItems(p, event->rect(), true);
    }
    if (m_grid)
        m_grid->paintKeyMark(p, this);
}

void TkqBand::paintItemsOver(QPainter& p, const QWidget* control)
{
    const QRect area = control->geometry();
    p.save();
    p.translate(-area.topLeft());
    paintItems(p, area, false);
    p.restore();
}

void TkqBand::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (TkqBandItem* i = itemAt(pos)) {
        m_itemPressed = true;
        m_pressItem = i;
        i->pressed(event, pos - i->pos());
        return;
    }
    m_itemPressed = false;
    TkqCustomPanel::mousePressEvent(event);
}

void TkqBand::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_itemPressed) {
        // The release belongs to the item the press went to, wherever the mouse is now.
        m_itemPressed = false;
        if (QPointer<TkqBandItem> i = m_pressItem) {
            m_pressItem = nullptr;
            i->released(event, event->position().toPoint() - i->pos());
        }
        return;
    }
    TkqCustomPanel::mouseReleaseEvent(event);
}

void TkqBand::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        setHoveredItem(itemAt(event->position().toPoint()));
    TkqCustomPanel::mouseMoveEvent(event);
}

void TkqBand::leaveEvent(QEvent* event)
{
    setHoveredItem(nullptr);
    TkqCustomPanel::leaveEvent(event);
}

QColor TkqBand::backgroundColor() const
{
    if (style().isCurrently)
        return m_grid && m_grid->gCurrentlyBand() == this ? style().isCurrentlyColor : DEFAULTCOLOR();
    return style().Color;
}

void TkqBand::resizeEvent(QResizeEvent* event)
{
    TkqCustomPanel::resizeEvent(event);
    if (TkqBasePanel* strip = restoreStrip())
        strip->setGeometry(0, height() - strip->height(), width(), strip->height());
}

void TkqBand::DoMouseEnter()
{
    // The wheel reaches the scroll box under the cursor anyway, so hovering a band takes no focus from the
    // form's search fields.
    TkqCustomPanel::DoMouseEnter();
    update();
}

void TkqBand::DoMouseLeave()
{
    TkqCustomPanel::DoMouseLeave();
    update();
}

void TkqBand::Click()
{
    DoClick();
}

void TkqBand::DoClick()
{
    QPointer<TkqBand> self(this);
    if (m_tmpl && m_tmpl->events.OnClick)
        m_tmpl->events.OnClick(this);
    if (self && m_grid)
        m_grid->bandClicked(this);
}

void TkqBand::DoDBLClick()
{
    if (m_tmpl && m_tmpl->events.OnDblClick)
        m_tmpl->events.OnDblClick(this);
}

void TkqBand::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (TkqBandItem* i = itemAt(event->position().toPoint())) {
        // The release that follows goes to the item too, and clicks nothing.
        m_itemPressed = true;
        m_pressItem = i;
        i->doubleClicked();
        return;
    }
    DoDBLClick();
}

void TkqBand::contextMenuEvent(QContextMenuEvent* event)
{
    if (TkqBandItem* i = itemAt(event->pos())) {
        i->contextMenu(event, event->pos() - i->pos());
        return;
    }
    if (!m_tmpl)
        return;
    if (m_tmpl->events.OnContextPopup)
        m_tmpl->events.OnContextPopup(this, event->pos());
    if (m_tmpl->events.PopupMenu)
        m_tmpl->events.PopupMenu->popup(event->globalPos());
}

void TkqBand::onCheckBoxClicked()
{
    if (m_grid)
        m_grid->bandCheckToggled(this);
}

void TkqBand::ItemsDynamicAppen(const TkqBandTemplate& d, int& lbNameNum, int& buttonNameNum, int& imageNameNum,
                                int& lineNameNum)
{
    MemTable* table = d.DataSource;
    // A reused band fills the items it has (as they were made, from the same template) and shows each to the append
    // events only once filled, as a new band's items appear one by one.
    std::vector<TkqDBLable*> keptLabels;
    std::vector<TkqBandButton*> keptButtons;
    std::vector<TkqImage*> keptImages;
    std::vector<TkqLine*> keptLines;
    keptLabels.swap(m_labels);
    keptButtons.swap(m_buttons);
    keptImages.swap(m_images);
    keptLines.swap(m_lines);
    // Nothing is left over from a band of the same template; a template changed between builds, or a handler that
    // threw, leaves some: they are freed here.
    const auto dropLeftOver = qScopeGuard([&] { freeAll(keptLabels, keptButtons, keptImages, keptLines); });
    for (const LabelSpec& s : d.labels) {
        auto* l = itemAgain(keptLabels, m_labels.size(), this);
        l->setGeometry(s.geometry);
        l->kqFieldName = s.kqFieldName;
        l->setWordWrap(s.WordWrap);
        l->setToolTip(s.Hint);
        l->setBackground(s.Transparent, s.Color);
        l->sumUsed = s.sumUsed;
        l->sumType = s.sumType;
        l->sumSubField = s.sumSubField;
        l->setAlignment(s.Alignment);
        if (!s.kqFieldName.isEmpty()) {
            l->FieldValue = table ? table->fieldByName(s.kqFieldName).asString() : QString();
            l->FieldCaption = s.FieldCaption;
            l->refreshCaption();
        } else if (s.sumUsed) {
            // Until the first sub-band is summed the label shows a zero rather than its internal name; a band
            // that gets no sub-band keeps it.
            l->FieldCaption = s.FieldCaption;
            l->FieldValue = (s.sumType == kqSum || s.sumType == kqSubsSum) ? QStringLiteral("0.00") : QStringLiteral("0");
            l->refreshCaption();
        } else {
            l->setText(s.caption);
        }
        if (s.AutoSize)
            l->adjustSize();
        l->DoParentClick = s.DoParentClick;
        l->DoParentDBLClick = s.DoParentDBLClick;
        l->ParentHot = s.ParentHot;
        l->MouseHot = s.MouseHot;
        l->setMouseHotColor(s.MouseHotColor);
        l->events = s.events;
        if (l->cursorShape() != s.Cursor)
            l->setCursor(s.Cursor);
        if (s.Font)
            l->setFont(*s.Font);
        l->setFontColor(s.FontColor);
        l->tags = s.tags;
        l->BorderLine = s.BorderLine;
        l->BorderLineWidthkq = s.BorderLineWidthkq;
        l->BorderColor = s.BorderColor;
        l->setVisible(s.Visible);
        m_labels.push_back(l);
        if (d.OnAppenLabel)
            d.OnAppenLabel(l, this);
        ++lbNameNum;
    }
    for (const ButtonSpec& s : d.buttons) {
        auto* b = itemAgain(keptButtons, m_buttons.size(), this);
        b->setGeometry(s.geometry);
        b->setText(s.caption);
        if (!s.Glyph.isNull())
            b->setGlyph(s.Glyph);
        if (s.Font)
            b->setFont(*s.Font);
        b->setTextColor(s.FontColor);
        b->events = s.events;
        if (b->cursorShape() != s.Cursor)
            b->setCursor(s.Cursor);
        b->setToolTip(s.Hint);
        b->tags = s.tags;
        b->setFlat(s.Flat);
        b->setVisible(s.Visible);
        b->setEnabled(s.Enabled);
        m_buttons.push_back(b);
        if (d.OnAppenBtn)
            d.OnAppenBtn(b);
        ++buttonNameNum;
    }
    for (const ImageSpec& s : d.images) {
        auto* img = itemAgain(keptImages, m_images.size(), this);
        img->setGeometry(s.geometry);
        if (!s.Picture.isNull())
            img->setPicture(s.Picture);
        img->setImageIndex(s.ImageIndex);
        if (!ImageList.isEmpty() && s.ImageIndex != -1)
            img->DoParentMouseDown = s.DoParentMouseDown;
        if (s.UserGif)
            img->setUserGif(true);
        img->DoParentMouseUp = s.DoParentMouseUp;
        img->events = s.events;
        img->tags = s.tags;
        if (img->cursorShape() != s.Cursor)
            img->setCursor(s.Cursor);
        img->setToolTip(s.Hint);
        img->show();
        m_images.push_back(img);
        if (d.OnAppenImg)
            d.OnAppenImg(img);
        ++imageNameNum;
    }
    for (const LineSpec& s : d.lines) {
        TkqLine* line = m_lines.size() < keptLines.size() ? std::exchange(keptLines[m_lines.size()], nullptr) : new TkqLine;
        line->NextLinekq = nullptr;
        line->setGeometry(s.geometry);
        line->PenColor = style().BorderColor;
        if (!m_lines.empty())
            m_lines.back()->NextLinekq = line;
        m_lines.push_back(line);
        ++lineNameNum;
    }
}

void TkqBand::refillItems(int& lbNameNum, int& buttonNameNum, int& imageNameNum, int& lineNameNum)
{
    if (!m_tmpl)
        return;
    const TkqBandTemplate& d = *m_tmpl;
    MemTable* table = d.DataSource;
    TkqPanelGrid* grid = BGridPanel();
    auto guarded = [grid](QObject* control, const QString& what, const std::function<void()>& call) {
        try {
            call();
            return true;
        } catch (...) {
            if (grid)
                grid->reportDesignFault(control->objectName() + what, true);
            return false;
        }
    };
    for (TkqDBLable* l : m_labels) {
        if (l->kqFieldName.isEmpty())
            continue;
        l->FieldValue = table ? table->fieldByName(l->kqFieldName).asString() : QString();
        l->refreshCaption();
        if (d.OnAppenLabel && !guarded(l, QStringLiteral(" OnAppenLabel 里的代码出错"), [&] { d.OnAppenLabel(l, this); }))
            return;
    }
    lbNameNum += int(m_labels.size());
    for (TkqBandButton* b : m_buttons)
        if (d.OnAppenBtn && !guarded(b, QStringLiteral(" OnAppenBtn 里的代码出错"), [&] { d.OnAppenBtn(b); }))
            return;
    buttonNameNum += int(m_buttons.size());
    for (TkqImage* img : m_images) {
        img->ReloadImage(img->ImageIndex());
        if (d.OnAppenImg && !guarded(img, QStringLiteral(" OnAppenImg 里的代码出错"), [&] { d.OnAppenImg(img); }))
            return;
    }
    imageNameNum += int(m_images.size());
    lineNameNum += int(m_lines.size());
}

void TkqBand::layoutTreeAndCheck()
{
    const PanelStyle& st = style();
    BandControlInput in;
    in.bandHeight = height();
    in.borderWidth = st.BorderLineWidthkq;
    in.head1 = st.HeadLine1 ? st.HeadLineHeight1 : 0;
    in.head2 = st.HeadLine2 ? st.HeadLineHeight2 : 0;
    in.foot1 = st.FooterLine1 ? st.FooterLineHeight1 : 0;
    in.foot2 = st.FooterLine2 ? st.FooterLineHeight2 : 0;
    in.bigLine = st.BottomLimeBig;
    in.showTreeButton = ShowTreeBtn;
    in.showCheckBox = showCheckBtn;
    const BandControlGeometry g = bandControlGeometry(in);
    m_treeGeometry = g.treeButton;
    m_checkGeometry = g.checkBox;
    if (m_treeBtn) {
        if (ShowTreeBtn)
            m_treeBtn->setGeometry(g.treeButton);
        else
            m_treeBtn->hide();
    }
    if (showCheckBtn) {
        CtlCheckBtn()->setGeometry(g.checkBox);
        m_checkBox->show();
    } else if (m_checkBox) {
        m_checkBox->hide();
    }
    if (m_checkBox)
        m_checkBox->setChecked(false);
}

void TkqBand::layoutLines()
{
    const int w = style().BorderLineWidthkq > 0 ? style().BorderLineWidthkq : 1;
    for (TkqLine* line : m_lines)
        line->setGeometry(line->x(), 0, w, height());
    if (!m_lines.empty())
        update();
}

void TkqBand::DoCtlLBclick()
{
    if (!m_grid)
        return;
    m_grid->revealAllParked();
    m_grid->setUpdatesEnabled(false);
    const bool expanding = TreeState == kqClose;
    LoadButtonGlyph(treeButton(), expanding ? 6 : 5);
    TreeState = expanding ? kqExtended : kqClose;
    TkqBasePanel* strip = restoreStrip();
    const bool filterMode = strip && !strip->isHidden();

    std::function<void(TkqBand*)> below = [&](TkqBand* x) {
        for (TkqBand* y : x->subBands()) {
            const bool hide = x->TreeState == kqClose || (filterMode && !y->stayedVisible) || x->isHidden();
            y->setHidden(hide);
            below(y);
        }
    };
    for (TkqBand* x : subBands()) {
        x->setHidden((filterMode && !x->stayedVisible) || !expanding);
        below(x);
    }

    TkqBand* n = BNextBand ? BNextBand.data() : (BParentBand ? BParentBand->BNextBand.data() : nullptr);
    if (n) {
        const PanelStyle& st = style();
        const int f1 = st.FooterLine1 ? st.FooterLineHeight1 : 0;
        const int f2 = st.FooterLine2 ? st.FooterLineHeight2 : 0;
        const int stripH = filterMode ? strip->height() : 0;
        if (!expanding) {
            collapseMove = n->y() - (y() + height()) + f1 + f2;
            m_grid->shiftBands(n->chainIndex, -(collapseMove + stripH));
        } else {
            m_grid->shiftBands(n->chainIndex, collapseMove + stripH);
        }
    }
    m_grid->fitHeight();
    m_grid->setUpdatesEnabled(true);
}

void TkqBand::DoFilterSinglecancel()
{
    if (!m_grid)
        return;
    const QList<TkqBand*>& chain = m_grid->bands();
    const int end = BNextBand ? BNextBand->chainIndex : int(chain.size());
    for (int i = chainIndex + 1; i < end; ++i) {
        TkqBand* x = chain[i];
        x->move(x->x(), x->y() + x->filterMove);
        x->filterMove = 0;
        x->show();
        x->stayedVisible = true;
    }
    if (BNextBand)
        m_grid->shiftBands(BNextBand->chainIndex, filterMove);
    filterMove = 0;
    if (TkqBasePanel* strip = restoreStrip()) {
        const int h = strip->height();
        setRestoreStrip(nullptr);
        strip->hide();
        strip->deleteLater();
        resize(width(), height() - h);
    }
    update();
    m_grid->fitHeight();
}

bool TkqBand::ItemUpdate()
{
    MemTable* table = DataSource();
    if (!table)
        return false;
    QList<TkqDBLable*> sums;
    for (TkqBand* a = BParentBand; a; a = a->BParentBand)
        for (TkqDBLable* l : a->labels())
            if (l->sumUsed && (l->sumType == kqSum || l->sumType == kqSubsSum))
                sums << l;
    for (TkqDBLable* l : m_labels) {
        if (l->kqFieldName.isEmpty())
            continue;
        const MemField f = table->fieldByName(l->kqFieldName);
        for (TkqDBLable* a : sums) {
            if (a->sumSubField != l->kqFieldName)
                continue;
            a->sumValue = a->sumValue - lenientMoney(l->FieldValue) + f.asCurrency();
            a->FieldValue = a->sumValue.toFixed(2);
            a->refreshCaption();
        }
        l->FieldValue = f.asString();
        l->refreshCaption();
    }
    return false;
}

}  // namespace kq
