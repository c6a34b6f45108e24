/*
 * Builds a ribbon: a hand-painted row of tabs above a stack of pages, where each page holds
 * captioned groups of large and small tool buttons. RibbonBar keeps m_pages in the same order as
 * the stack's widgets, together with the current index and the keyboard's tab. Normal tabs always
 * come before the tabs of contexts, and each context's tabs are appended as one run at the end.
 * RibbonTabRow turns the pages and contexts into rectangles in relayout(), and hit testing and
 * painting both read those rectangles, so every change to pages, contexts or the application
 * button's text ends in relayoutTabs(). A context removes its pages when it is destroyed, and the
 * bar detaches its contexts when the bar goes first.
 */
#include "platform/widgets/Ribbon.h"

#include "platform/widgets/Colors.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// Pixel sizes shared by layout and paint. A large button is 98 - 20 - 8 = 70 pixels high, which
// fits the page above the group caption.
struct Metrics {
    static constexpr int tabRowHeight = 30;
    static constexpr int tabPadding = 14;
    static constexpr int appButtonPadding = 18;
    static constexpr int gapAfterAppButton = 6;
    static constexpr int gapBeforeContext = 6;
    static constexpr int contextStrip = 4;
    static constexpr int pageHeight = 98;
    static constexpr int groupCaptionHeight = 20;
    static constexpr int largeIcon = 32;
    static constexpr int smallIcon = 16;
};

// The grays for separators and the baseline, tab text, and group captions.
const QColor kBorder(0xD4, 0xD4, 0xD4);
const QColor kText(0x44, 0x44, 0x44);
const QColor kCaption(0x66, 0x66, 0x66);

// The font is fixed at 12 pixels whatever the widget's point size, so the widths relayout()
// measures match the text paintEvent() draws.
QFont ribbonFont(const QWidget* w)
{
    QFont f = w->font();
    f.setPixelSize(12);
    return f;
}

// Ribbon buttons are no Tab stops of the window: the keyboard comes in by F10 or Alt and goes out by Escape, so
// that Tab in a form never wanders off into the ribbon, and a click on a button leaves the focus in the form.
void keepOutOfTheTabChain(QToolButton* b)
{
    b->setFocusPolicy(Qt::NoFocus);
}

// A small button of the ribbon: the action's icon with its text beside it, flat until hovered.
QToolButton* smallToolButton(QWidget* owner, QAction* action)
{
    auto* b = new QToolButton(owner);
    keepOutOfTheTabChain(b);
    b->setDefaultAction(action);
    b->setObjectName(action->text());
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIconSize(QSize(Metrics::smallIcon, Metrics::smallIcon));
    b->setAutoRaise(true);
    b->setFont(ribbonFont(owner));
    return b;
}

// Hover, pressed and border colours are lighter shades of the accent (185, 160 and 140). The arg()
// call fills %1 to %5 in order: hover, border, press, accent, focus.
QString buttonStyle(const QColor& accent)
{
    const QColor hover = accent.lighter(185);
    const QColor press = accent.lighter(160);
    // The keyboard's button: a pale wash of the accent inside a frame of it, apart from the hover's stronger fill.
    const auto pale = [](float of) { return 1.0f - (1.0f - of) * 0.14f; };
    const QColor focus = QColor::fromRgbF(pale(accent.redF()), pale(accent.greenF()), pale(accent.blueF()));
    return QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 2px 4px;"
                          " color: #333333; background: transparent; }"
                          "QToolButton:hover { background: %1; border-color: %2; }"
                          "QToolButton:pressed, QToolButton:checked { background: %3; border-color: %2; }"
                          "QToolButton:focus { background: %5; border-color: %4; }"
                          "QToolButton:disabled { color: #9a9a9a; }")
        .arg(hover.name(), accent.lighter(140).name(), press.name(), accent.name(), focus.name());
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Groups and pages

RibbonGroup::RibbonGroup(const QString& caption, QWidget* parent)
    : QFrame(parent)
    , m_caption(caption)
{
    setObjectName(caption);
    auto* outer = new QVBoxLayout(this);
    // The bottom margin of one caption height keeps the buttons off the strip where paintEvent()
    // draws the caption.
    outer->setContentsMargins(4, 3, 8, Metrics::groupCaptionHeight);
    outer->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setSpacing(2);
    m_row->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_row);
    // The stretch keeps the row at the top of the group when the group is taller than its buttons.
    outer->addStretch(1);
}

QToolButton* RibbonGroup::addLargeButton(QAction* action)
{
    auto* b = new QToolButton(this);
    keepOutOfTheTabChain(b);
    b->setDefaultAction(action);
    b->setObjectName(action->text());
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(Metrics::largeIcon, Metrics::largeIcon));
    b->setMinimumWidth(52);
    b->setFixedHeight(Metrics::pageHeight - Metrics::groupCaptionHeight - 8);
    b->setAutoRaise(true);
    b->setFont(ribbonFont(this));
    m_row->addWidget(b, 0, Qt::AlignTop);
    // Ending the current small column means small buttons added after a large one start a new
    // column to its right instead of filling the old one.
    m_smallColumn = nullptr;
    m_buttons.append(b);
    return b;
}

QToolButton* RibbonGroup::addSmallButton(QAction* action)
{
    // A column holds at most three small buttons. With five small buttons in a row you get a
    // column of three and then a column of two.
    if (!m_smallColumn || m_smallCount == 3) {
        m_smallColumn = new QGridLayout;
        m_smallColumn->setSpacing(1);
        m_smallColumn->setContentsMargins(0, 0, 0, 0);
        m_row->addLayout(m_smallColumn);
        m_smallCount = 0;
    }
    QToolButton* b = smallToolButton(this, action);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // m_smallCount is the grid row, from 0 to 2, and it is incremented after use.
    m_smallColumn->addWidget(b, m_smallCount++, 0);
    m_buttons.append(b);
    return b;
}

void RibbonGroup::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setFont(ribbonFont(this));
    p.setPen(kCaption);
    // The caption sits in the bottom strip and is 4 pixels narrower than the group, which leaves
    // room for the separator at width() - 1.
    const QRect captionRect(0, height() - Metrics::groupCaptionHeight, width() - 4, Metrics::groupCaptionHeight - 2);
    p.drawText(captionRect, Qt::AlignCenter, m_caption.trimmed());
    p.setPen(kBorder);
    // The vertical separator on the right edge is inset 6 pixels at top and bottom.
    p.drawLine(width() - 1, 6, width() - 1, height() - 6);
}

RibbonPage::RibbonPage(const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
{
    setObjectName(caption);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(4, 2, 4, 0);
    m_layout->setSpacing(4);
    // addGroup() inserts before this trailing stretch, at count() - 1, so groups stay packed to
    // the left in the order they were added.
    m_layout->addStretch(1);
}

RibbonGroup* RibbonPage::addGroup(const QString& caption)
{
    auto* g = new RibbonGroup(caption, this);
    m_layout->insertWidget(m_layout->count() - 1, g);
    m_groups.append(g);
    return g;
}

// A linear search by exact caption. With duplicate captions the first added group wins, and
// nullptr means no group matched.
RibbonGroup* RibbonPage::group(const QString& caption) const
{
    for (RibbonGroup* g : m_groups)
        if (g->caption() == caption)
            return g;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Contexts

RibbonContext::RibbonContext(RibbonBar* bar, const QString& caption, const QColor& color)
    : m_bar(bar)
    , m_caption(caption)
    , m_color(color)
{
}

// m_bar is null when the bar was destroyed first, and then there is nothing to remove.
RibbonContext::~RibbonContext()
{
    if (m_bar)
        m_bar->removeContextPages(this);
}

// ---------------------------------------------------------------------------------------------------------------
// The tab row: data -> layout -> paint.

class RibbonTabRow : public QWidget {
public:
    explicit RibbonTabRow(RibbonBar* bar)
        : QWidget(bar)
        , m_bar(bar)
    {
        setMouseTracking(true);
        setFixedHeight(Metrics::tabRowHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    const RibbonTabRowLayout& layout() const { return m_layout; }

    // Walks the pages in order while x advances to the right. When the context changes between
    // neighbouring tabs, the previous context's caption takes its own width after its last tab,
    // and a context's first tab is preceded by a 6-pixel gap. Example: tabs A and B with no
    // context, then C and D of context K, give app button, 6-pixel gap, A, B, 6-pixel gap, C, D,
    // then K's caption.
    void relayout()
    {
        const QFontMetrics fm(ribbonFont(this));
        RibbonTabRowLayout l;
        const int top = Metrics::contextStrip;
        // The button is its text width plus 18 pixels on each side, at the full row height.
        l.applicationButton = QRect(0, 0, fm.horizontalAdvance(m_bar->m_appText) + 2 * Metrics::appButtonPadding,
                                    height());
        int x = l.applicationButton.right() + 1 + Metrics::gapAfterAppButton;
        QHash<RibbonContext*, QRect> captions;
        auto placeCaption = [&](RibbonContext* ctx) {
            const int w = fm.horizontalAdvance(ctx->caption()) + Metrics::tabPadding;
            // Caption and tab rectangles start below the 4-pixel strip that the context bands
            // occupy.
            captions.insert(ctx, QRect(x, top, w, height() - top));
            x += w;
        };
        RibbonContext* previous = nullptr;
        for (int i = 0; i < m_bar->count(); ++i) {
            RibbonContext* ctx = m_bar->contextOf(i);
            if (ctx != previous) {
                if (previous)
                    placeCaption(previous);
                if (ctx)
                    x += Metrics::gapBeforeContext;
            }
            const int w = fm.horizontalAdvance(m_bar->page(i)->caption().trimmed()) + 2 * Metrics::tabPadding;
            l.tabs.append(QRect(x, top, w, height() - top));
            x += w;
            previous = ctx;
        }
        if (previous)
            placeCaption(previous);
        // A band is the union of its context's tab rectangles, cut down to the top strip. A
        // context with no pages in the bar keeps a null band of width 0, which paintEvent() skips.
        // contextBands and contextCaptions are indexed like m_contexts.
        for (RibbonContext* ctx : m_bar->m_contexts) {
            QRect band;
            for (RibbonPage* p : ctx->pages()) {
                const int i = m_bar->indexOf(p);
                if (i >= 0)
                    band = band.isNull() ? l.tabs[i] : band.united(l.tabs[i]);
            }
            l.contextBands.append(QRect(band.left(), 0, band.width(), Metrics::contextStrip));
            l.contextCaptions.append(captions.value(ctx));
        }
        m_layout = l;
        update();
    }

    // Returns -2 for the application button, the tab's index, or -1 elsewhere, including the gaps
    // and the context captions.
    int hitTest(const QPoint& pos) const
    {
        if (m_layout.applicationButton.contains(pos))
            return -2;
        for (int i = 0; i < m_layout.tabs.size(); ++i)
            if (m_layout.tabs[i].contains(pos))
                return i;
        return -1;
    }

protected:
    void resizeEvent(QResizeEvent*) override { relayout(); }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override
    {
        // Into the chosen tab's page, or out of the ribbon: no tab the keys only looked at stays shown.
        m_bar->showCurrentPage();
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        const int hot = hitTest(e->position().toPoint());
        if (hot != m_hot) {
            m_hot = hot;
            update();
        }
    }

    void leaveEvent(QEvent*) override
    {
        m_hot = -1;
        update();
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        const int hit = hitTest(e->position().toPoint());
        // A click also moves the keyboard's tab, so keys carry on from the clicked tab.
        if (hit != -1)
            m_bar->m_keyTab = hit;
        if (hit == -2)
            emit m_bar->applicationButtonClicked();
        else if (hit >= 0)
            m_bar->setCurrentIndex(hit);
    }

    // Paints in layers: background, application button, baseline, context bands with their tint,
    // tabs, and the keyboard frame on top.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(rect(), Qt::white);
        p.setFont(ribbonFont(this));
        const QColor accent = m_bar->m_accent;

        const QRect app = m_layout.applicationButton;
        p.fillRect(app, m_hot == -2 ? accent.lighter(115) : accent);
        p.setPen(Qt::white);
        p.drawText(app, Qt::AlignCenter, m_bar->m_appText);

        const int base = height() - 1;
        p.setPen(kBorder);
        p.drawLine(app.right() + 1, base, width(), base);

        for (int c = 0; c < m_bar->m_contexts.size() && c < m_layout.contextBands.size(); ++c) {
            const QRect band = m_layout.contextBands[c];
            if (band.width() <= 0)
                continue;
            const QColor col = m_bar->m_contexts[c]->color();
            p.fillRect(band, col);
            QColor tint = col;
            tint.setAlpha(60);
            // The tint, at alpha 60, runs from under the band down to the baseline behind the
            // context's tabs.
            p.fillRect(QRect(band.left(), band.bottom() + 1, band.width(), base - band.bottom() - 1), tint);
            if (c < m_layout.contextCaptions.size()) {
                p.setPen(col.darker(260));
                p.drawText(m_layout.contextCaptions[c], Qt::AlignCenter, m_bar->m_contexts[c]->caption());
            }
        }

        for (int i = 0; i < m_layout.tabs.size(); ++i) {
            const QRect r = m_layout.tabs[i];
            const bool current = i == m_bar->m_current;
            if (current) {
                // The fill reaches one pixel lower and covers the baseline, and only three sides
                // are drawn, so the current tab opens into the page below.
                p.fillRect(r.adjusted(0, 0, 0, 1), Qt::white);
                p.setPen(kBorder);
                p.drawLine(r.topLeft(), r.bottomLeft());
                p.drawLine(r.topLeft(), r.topRight());
                p.drawLine(r.topRight(), r.bottomRight());
            } else if (i == m_hot) {
                QColor hover = accent.lighter(190);
                p.fillRect(r.adjusted(1, 1, -1, -1), hover);
            }
            RibbonContext* ctx = m_bar->contextOf(i);
            QColor text = current ? accent : kText;
            // The current tab's text uses the accent, a context's other tabs use a darkened
            // context colour, and all remaining tabs use gray.
            if (ctx && !current)
                text = ctx->color().darker(260);
            p.setPen(text);
            p.drawText(r, Qt::AlignCenter, m_bar->page(i)->caption().trimmed());
        }
        paintKeyTab(p);
    }

private:
    // Where the keyboard is while the tab row has the focus: a frame inside the tab (white on the application
    // button's fill).
    void paintKeyTab(QPainter& p) const
    {
        if (!hasFocus())
            return;
        const int at = m_bar->m_keyTab;
        const bool app = at == RibbonBar::kApplicationButton;
        // value() returns an empty rectangle for an out-of-range index, so a stale m_keyTab draws
        // no frame.
        const QRect r = app ? m_layout.applicationButton : m_layout.tabs.value(at);
        if (r.isEmpty())
            return;
        p.setPen(QPen(app ? QColor(Qt::white) : m_bar->m_accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(3, app ? 4 : 3, -3, -3));
    }

    RibbonBar* m_bar;
    RibbonTabRowLayout m_layout;
    int m_hot = -1;
};

// ---------------------------------------------------------------------------------------------------------------
// The bar

RibbonBar::RibbonBar(QWidget* parent)
    : QWidget(parent)
    , m_appText(QStringLiteral("文件"))
    , m_accent(kRibbonAccent)
{
    setObjectName(QStringLiteral("ribbon"));
    ui::fillBackground(this, Qt::white);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 4, 0);
    top->setSpacing(2);
    m_tabRow = new RibbonTabRow(this);
    top->addWidget(m_tabRow, 1);
    m_quickLayout = new QHBoxLayout;
    m_quickLayout->setSpacing(2);
    top->addLayout(m_quickLayout);
    outer->addLayout(top);

    m_stack = new QStackedWidget(this);
    m_stack->setFixedHeight(Metrics::pageHeight);
    // The sheet styles every button on the pages. Quick-access buttons sit outside the stack and
    // get their own copy in addQuickAccessAction().
    m_stack->setStyleSheet(buttonStyle(m_accent));
    outer->addWidget(m_stack);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #d4d4d4; border: none;"));
    outer->addWidget(line);

    // F10 and Alt come to the window's focused control, wherever it is: the ribbon looks at them first.
    qApp->installEventFilter(this);
}

RibbonBar::~RibbonBar()
{
    qApp->removeEventFilter(this);
    // Contexts are owned by callers; make sure they do not call back into a dead bar, nor hand out its pages,
    // which go with it.
    for (RibbonContext* ctx : std::as_const(m_contexts)) {
        ctx->m_bar = nullptr;
        ctx->m_pages.clear();
    }
}

void RibbonBar::setApplicationButtonText(const QString& text)
{
    m_appText = text;
    relayoutTabs();
}

void RibbonBar::setAccentColor(const QColor& color)
{
    m_accent = color;
    m_stack->setStyleSheet(buttonStyle(m_accent));
    m_tabRow->update();
}

// The new page goes before the first context tab. Example: with [Home, Edit, K1] where K1 is a
// context tab, it lands at 2. If K1 was current, m_current becomes 3, so the same page stays shown
// and no currentChanged is emitted.
RibbonPage* RibbonBar::addTab(const QString& caption)
{
    auto* page = new RibbonPage(caption, m_stack);
    // Normal tabs stay in front of every context tab.
    int at = int(m_pages.size());
    for (int i = 0; i < m_pages.size(); ++i)
        if (contextOf(i)) {
            at = i;
            break;
        }
    m_pages.insert(at, page);
    m_stack->insertWidget(at, page);
    // The first page of an empty bar becomes current through setCurrentIndex(), which emits
    // currentChanged(0).
    if (m_current < 0)
        setCurrentIndex(0);
    else if (at <= m_current)
        ++m_current;
    relayoutTabs();
    return page;
}

namespace {

void fillPage(RibbonPage* page, const RibbonTabSpec& spec)
{
    for (const RibbonGroupSpec& g : spec.groups) {
        RibbonGroup* group = page->addGroup(g.caption);
        for (const RibbonItem& item : g.items) {
            // Items without an action add no button.
            if (!item.action)
                continue;
            if (item.large)
                group->addLargeButton(item.action);
            else
                group->addSmallButton(item.action);
        }
    }
}

}  // namespace

RibbonPage* RibbonBar::addTab(const RibbonTabSpec& spec)
{
    RibbonPage* page = addTab(spec.caption);
    fillPage(page, spec);
    return page;
}

void RibbonBar::addQuickAccessAction(QAction* action)
{
    QToolButton* b = smallToolButton(this, action);
    b->setStyleSheet(buttonStyle(m_accent));
    m_quickLayout->addWidget(b);
    m_quickAccess.append(action);
}

// The context's pages are appended as one contiguous run after every existing tab. Its pages live
// in the stack, and deleting the returned context takes them out again.
RibbonContext* RibbonBar::addContext(const QString& caption, const QColor& color, const QList<RibbonTabSpec>& tabs)
{
    auto* ctx = new RibbonContext(this, caption, color);
    m_contexts.append(ctx);
    for (const RibbonTabSpec& spec : tabs) {
        auto* page = new RibbonPage(spec.caption, m_stack);
        fillPage(page, spec);
        m_pages.append(page);
        m_stack->addWidget(page);
        ctx->m_pages.append(page);
    }
    if (m_current < 0 && !m_pages.isEmpty())
        setCurrentIndex(0);
    relayoutTabs();
    return ctx;
}

void RibbonBar::activateContext(RibbonContext* context)
{
    // Selects the context's first tab and ignores null or a context without pages.
    if (context && !context->m_pages.isEmpty())
        setCurrentIndex(indexOf(context->m_pages.first()));
}

void RibbonBar::removeContextPages(RibbonContext* context)
{
    const int at = int(m_contexts.indexOf(context));
    // Returns when the context is not in the list, for example a second removal.
    if (at < 0)
        return;
    m_contexts.removeAt(at);
    RibbonPage* current = currentPage();
    bool currentGone = false;
    for (RibbonPage* p : std::as_const(context->m_pages)) {
        if (p == current)
            currentGone = true;
        m_pages.removeOne(p);
        m_stack->removeWidget(p);
        p->deleteLater();
    }
    context->m_pages.clear();
    // The keyboard's tab falls back to tab 0, or to the application button when no pages remain.
    if (m_keyTab >= m_pages.size())
        m_keyTab = m_pages.isEmpty() ? kApplicationButton : 0;
    // When the current page was removed, tab 0 becomes current and currentChanged is emitted.
    // Otherwise only the index is remapped, because removing a context can shift the pages behind
    // it.
    if (currentGone || m_current >= m_pages.size()) {
        m_current = -1;
        if (!m_pages.isEmpty())
            setCurrentIndex(0);
    } else {
        m_current = int(m_pages.indexOf(current));
    }
    relayoutTabs();
}

void RibbonBar::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    // The current index also counts as changed when the index is the same but the stack shows
    // another widget.
    const bool changed = index != m_current || m_stack->currentWidget() != m_pages[index];
    m_current = index;
    // While the keyboard is on the application button it stays there, and a tab selected by code
    // does not pull it away.
    if (m_keyTab != kApplicationButton)
        m_keyTab = index;
    m_stack->setCurrentWidget(m_pages[index]);
    m_tabRow->update();
    if (changed)
        emit currentChanged(index);
}

// Returns nullptr for normal tabs and for an index that has no page.
RibbonContext* RibbonBar::contextOf(int index) const
{
    RibbonPage* p = page(index);
    if (!p)
        return nullptr;
    for (RibbonContext* ctx : m_contexts)
        if (ctx->m_pages.contains(p))
            return ctx;
    return nullptr;
}

QStringList RibbonBar::tabCaptions() const
{
    QStringList out;
    for (RibbonPage* p : m_pages)
        out << p->caption();
    return out;
}

const RibbonTabRowLayout& RibbonBar::tabRowLayout() const
{
    return m_tabRow->layout();
}

int RibbonBar::tabAt(const QPoint& tabRowPos) const
{
    return m_tabRow->hitTest(tabRowPos);
}

QWidget* RibbonBar::tabRow() const
{
    return m_tabRow;
}

void RibbonBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The line under the tab row runs on under the quick-access bar.
    QPainter p(this);
    p.setPen(kBorder);
    // Draws at the tab row's bottom edge, from the tab row's right end to the bar's right end.
    const int y = m_tabRow->geometry().bottom();
    p.drawLine(m_tabRow->geometry().right() + 1, y, width(), y);
}

void RibbonBar::relayoutTabs()
{
    m_tabRow->relayout();
}

}  // namespace ui
