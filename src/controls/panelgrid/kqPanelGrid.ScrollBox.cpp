#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "platform/widgets/Colors.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <tuple>

namespace kq {

namespace {

// A scroll bar that paints from a picture of itself while nothing it shows has changed. A rebuilt grid repaints the
// whole box, and the style fills its gradients for a bar the window's height in bands handed to the raster thread
// pool: one wake-up of each pool thread per paint. Under the mouse or pressed, the bar paints as any scroll bar does.
class KeptPictureScrollBar : public QScrollBar {
public:
    explicit KeptPictureScrollBar(Qt::Orientation o) : QScrollBar(o) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_pressed || underMouse()) {
            m_picture = QImage();
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        opt.subControls = QStyle::SC_All;
        opt.activeSubControls = QStyle::SC_None;
        const qreal dpr = devicePixelRatioF();
        const auto key = std::make_tuple(opt.rect, int(opt.state), int(opt.direction), opt.palette.cacheKey(),
                                         int(opt.palette.currentColorGroup()), opt.minimum, opt.maximum,
                                         opt.sliderPosition, opt.sliderValue, opt.singleStep, opt.pageStep,
                                         int(opt.orientation), opt.upsideDown, dpr, static_cast<const void*>(style()));
        if (m_picture.isNull() || key != m_key) {
            m_picture = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            m_picture.setDevicePixelRatio(dpr);
            m_picture.fill(Qt::transparent);
            QPainter p(&m_picture);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
            m_key = key;
        }
        QPainter p(this);
        p.drawImage(0, 0, m_picture);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = true;
        QScrollBar::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QScrollBar::mouseReleaseEvent(event);
        m_pressed = false;
    }

private:
    bool m_pressed = false;
    QImage m_picture;
    std::tuple<QRect, int, int, qint64, int, int, int, int, int, int, int, int, bool, qreal, const void*> m_key;
};

}  // namespace

TkqScrollBox::TkqScrollBox(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("kqScrollContent"));
    setWidget(m_content);
    setVerticalScrollBar(new KeptPictureScrollBar(Qt::Vertical));
    setHorizontalScrollBar(new KeptPictureScrollBar(Qt::Horizontal));
    verticalScrollBar()->setSingleStep(20);
    // Bands out of sight are shown as they come near.
    const auto reveal = [this] {
        if (m_grid)
            m_grid->revealInSight();
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, reveal);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, reveal);
}

void TkqScrollBox::adopt(QWidget* w)
{
    if (!w)
        return;
    if (w->parentWidget() != m_content)
        w->setParent(m_content);
    w->installEventFilter(this);
    w->show();
}

void TkqScrollBox::setHead(QWidget* head)
{
    m_head = head;
    adopt(head);
    relayout();
}

void TkqScrollBox::setFooter(QWidget* footer)
{
    m_footer = footer;
    adopt(footer);
    relayout();
}

void TkqScrollBox::setPanelGrid(TkqPanelGrid* grid)
{
    m_grid = grid;
    adopt(grid);
    if (grid) {
        grid->m_scrollBox = this;
        standForGrid();
    }
    relayout();
}

void TkqScrollBox::standForGrid()
{
    // The keys go to the cards: the box is no Tab stop of its own, and focusing it focuses the grid. While the grid
    // is hidden (no cards to show) the box is no Tab stop at all: Tab would stop at a box whose focus has nowhere to
    // go, and stay on the control before it.
    const bool shown = m_grid && !m_grid->isHidden();
    setFocusProxy(shown ? m_grid.data() : nullptr);
    setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
}

TkqPanelGrid* TkqScrollBox::ItemsAppen()
{
    auto* grid = new TkqPanelGrid(m_content);
    grid->setObjectName(QStringLiteral("kqPanelGrid0"));
    grid->setGeometry(0, 0, width() - 10, height() - 10);
    grid->style().Color = QColor(255, 255, 255);
    setPanelGrid(grid);
    return grid;
}

QWidget* TkqScrollBox::ItemsAppenHead()
{
    auto* head = new TBasePanel(m_content);
    head->setObjectName(QStringLiteral("kqPanelHead"));
    head->setGeometry(0, 0, width() - 10, 30);
    head->setColor(ui::bgrColor(0x00008080));
    setHead(head);
    return head;
}

QWidget* TkqScrollBox::ItemsAppenFooter()
{
    auto* footer = new TBasePanel(m_content);
    footer->setObjectName(QStringLiteral("kqPanelFooter"));
    footer->setGeometry(0, height() - 30, width() - 10, 30);
    footer->setColor(ui::bgrColor(0x00008080));
    setFooter(footer);
    return footer;
}

void TkqScrollBox::relayout()
{
    if (m_relayouting)
        return;
    m_relayouting = true;
    const int vw = viewport()->width();
    if (m_grid) {
        const int left = qMax(0, (vw - m_grid->width()) / 2);
        m_grid->move(left, m_grid->y());
        for (QWidget* w : {m_head.data(), m_footer.data()})
            if (w)
                w->setGeometry(left, w->y(), m_grid->width(), w->height());
        if (m_footer)
            m_footer->move(left, m_grid->y() + m_grid->height() + 1);
    } else {
        for (QWidget* w : {m_head.data(), m_footer.data()})
            if (w)
                w->move(qMax(0, (vw - w->width()) / 2), w->y());
    }
    updateContentSize();
    m_relayouting = false;
    if (m_grid)
        m_grid->revealInSight();
}

void TkqScrollBox::updateContentSize()
{
    int w = viewport()->width();
    int h = 0;
    for (QWidget* c : {m_head.data(), static_cast<QWidget*>(m_grid.data()), m_footer.data()}) {
        if (!c)
            continue;
        w = qMax(w, c->x() + c->width());
        h = qMax(h, c->y() + c->height());
    }
    m_content->resize(w, h);
}

void TkqScrollBox::wheelEvent(QWheelEvent* event)
{
    // One notch (120) scrolls 120 pixels; the event is ours, so an outer scroll area does not scroll too.
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() - event->angleDelta().y());
    event->accept();
}

void TkqScrollBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

bool TkqScrollBox::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) &&
        (watched == m_grid || watched == m_head || watched == m_footer))
        relayout();
    // Sent at every show() and hide() of the grid, on screen or not yet.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) && watched == m_grid)
        standForGrid();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace kq
