/*
 * A pager strip that keeps itself at the bottom of its parent through an event filter on the
 * parent's resizes and lays its buttons out in ninths of its width. Each button works out a record
 * number with the Layout pager functions, positions the grid's master table there, then closes and
 * reopens the grid. ready() must hold before any move: a live grid, a master table and MaxRow
 * above 0. The page index and count shown come from setPageIndex and setPageCount.
 */
#include "controls/panelgrid/kqPanelGrid.Pager.h"

#include "controls/panelgrid/kqPanelGrid.CtrLib.h"
#include "controls/panelgrid/kqPanelGrid.Layout.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/MemTable.h"

#include <QEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace kq {

TkqBtnPanel::TkqBtnPanel(QWidget* parent) : QWidget(parent)
{
    resize(200, 20);
    // Each button is flat and 20 by 20, with the glyph of the given index and the hint as tool
    // tip.
    auto makeButton = [this](int glyph, const QString& hint) {
        auto* b = new TKqSpeedButton(this);
        b->setFlat(true);
        b->resize(20, 20);
        b->setToolTip(hint);
        LoadButtonGlyph(b, glyph);
        return b;
    };
    m_first = makeButton(0, QStringLiteral("首页"));
    m_prior = makeButton(1, QStringLiteral("上一页"));
    m_next = makeButton(2, QStringLiteral("下一页"));
    m_last = makeButton(3, QStringLiteral("末页"));
    m_edit = new QLineEdit(this);
    m_edit->resize(20, 18);
    m_edit->setAlignment(Qt::AlignCenter);
    // Only digits can be typed; an empty box or a number too large for int is turned away in
    // JumpBtnClick.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edit));
    m_jump = makeButton(4, QStringLiteral("跳转"));
    m_label = new QLabel(QStringLiteral("第"), this);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label1 = new QLabel(QStringLiteral("页/共10页"), this);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(m_first, &QToolButton::clicked, this, &TkqBtnPanel::FirstBtnClick);
    connect(m_prior, &QToolButton::clicked, this, &TkqBtnPanel::PriorBtnClick);
    connect(m_next, &QToolButton::clicked, this, &TkqBtnPanel::NextBtnClick);
    connect(m_last, &QToolButton::clicked, this, &TkqBtnPanel::LastBtnClick);
    connect(m_jump, &QToolButton::clicked, this, &TkqBtnPanel::JumpBtnClick);
    connect(m_edit, &QLineEdit::returnPressed, this, &TkqBtnPanel::JumpBtnClick);

    // Watching the parent lets the strip follow its resizes.
    if (parent)
        parent->installEventFilter(this);
    followParent();
    layoutChildren();
}

void TkqBtnPanel::setPanelGrid(TkqPanelGrid* grid)
{
    m_grid = grid;
    // The check keeps the link from being set again when the grid already points to this strip.
    if (grid && grid->gBottomBtn() != this)
        grid->setGBottomBtn(this);
}

void TkqBtnPanel::setPageCount(int count)
{
    m_pageCount = count;
    m_label1->setText(QStringLiteral("页/共") + QString::number(count) + QStringLiteral("页"));
}

void TkqBtnPanel::setPageIndex(int index)
{
    m_pageIndex = index;
    m_edit->setText(QString::number(index));
}

void TkqBtnPanel::setAlignBottom(bool on)
{
    m_alignBottom = on;
    followParent();
}

void TkqBtnPanel::followParent()
{
    // The strip keeps its own height and takes the parent's full width at its bottom edge.
    if (m_alignBottom && parentWidget())
        setGeometry(0, parentWidget()->height() - height(), parentWidget()->width(), height());
}

bool TkqBtnPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followParent();
    return QWidget::eventFilter(watched, event);
}

void TkqBtnPanel::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

void TkqBtnPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
}

void TkqBtnPanel::layoutChildren()
{
    // Example: width 200, height 20 gives u 22: first at 0, prior at 22, label at 44, a 20-wide
    // edit at 66 and y 1, then the jump button and the page-count label; next at 156 and last at
    // 178.
    const int u = width() / 9;
    const int h = height();
    m_first->setGeometry(0, 0, u, h);
    m_prior->setGeometry(u, 0, u, h);
    m_label->setGeometry(2 * u, 0, u, h);
    m_edit->setGeometry(3 * u, (h - 18) / 2, qMax(20, u - 2), 18);
    m_jump->setGeometry(m_edit->geometry().right() + 1, 0, 18, h);
    m_label1->setGeometry(m_jump->geometry().right() + 1, 0, 2 * u, h);
    // The last two buttons keep to the right edge.
    m_last->setGeometry(width() - u, 0, u, h);
    m_next->setGeometry(width() - 2 * u, 0, u, h);
}

bool TkqBtnPanel::ready() const
{
    // MaxRow above 0 also keeps the pager arithmetic clear of division by zero.
    return m_grid && m_grid->MasterDataSource() && m_grid->MaxRow > 0;
}

void TkqBtnPanel::positionAndRebuild(int recNo)
{
    MemTable* d = m_grid->MasterDataSource();
    // A record outside 1 to recordCount leaves the table where it is, but the grid is still
    // rebuilt.
    if (isValidRecord(recNo, d->recordCount()))
        d->setRecNo(recNo);
    m_grid->close();
    m_grid->open();
}

void TkqBtnPanel::FirstBtnClick()
{
    if (!ready())
        return;
    m_grid->MasterDataSource()->first();
    m_grid->close();
    m_grid->open();
}

void TkqBtnPanel::PriorBtnClick()
{
    if (!ready())
        return;
    positionAndRebuild(priorPageRecord(m_grid->MaxRow, m_pageIndex));
}

void TkqBtnPanel::NextBtnClick()
{
    // Nothing happens when the master table is already at its end.
    if (!ready() || m_grid->MasterDataSource()->eof())
        return;
    positionAndRebuild(nextPageRecord(m_grid->MaxRow, m_pageIndex, m_grid->MasterDataSource()->recordCount()));
}

void TkqBtnPanel::LastBtnClick()
{
    if (!ready() || m_grid->MasterDataSource()->eof())
        return;
    positionAndRebuild(lastPageRecord(m_grid->MaxRow, m_grid->MasterDataSource()->recordCount()));
}

void TkqBtnPanel::JumpBtnClick()
{
    // An empty page box means no page was asked for: nothing to do.
    const QString text = m_edit->text().trimmed();
    if (!ready() || text.isEmpty())
        return;
    bool ok = false;
    const int n = text.toInt(&ok);
    // A failed conversion leaves page and table as they are.
    if (!ok)
        return;
    const auto target = jumpTarget(n, m_pageIndex, m_grid->MaxRow, m_grid->MasterDataSource()->recordCount());
    if (!target)
        return;
    // The page box shows the target page before the rebuild.
    setPageIndex(target->pageIndex);
    positionAndRebuild(target->recNo);
}

}  // namespace kq
