/*
 * Shows each row of a model table as a drawn card in a wrapping icon-mode list. fill turns every
 * record into one item whose kTextRole data is a flat caption/value list, built from the columns
 * named by m_lines. CardDelegate lays out and paints that list. sizeHint and paint both break
 * values with valueLines, so a card's height always matches the lines drawn in it. When the list
 * has no items, paintEvent writes emptyText over the empty viewport.
 */
#include "enquiry/ModelCardList.h"

#include "platform/core/MemTable.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kLineHeight = 20;
constexpr int kPadding = 8;
constexpr int kCaptionWidth = 104;
// A value longer than its room takes a second line (a sales name such as "青驰 Q5 2014款 1.4T 自动" does), and
// is elided only beyond that.
constexpr int kMostValueLines = 2;
// Caption and value pairs alternate in this list; a trailing caption without a value is skipped by
// both sizeHint and paint.
const int kTextRole = Qt::UserRole + 1;  // QStringList: caption, value, caption, value …

// The same inset is used for measuring and drawing, so the rounded border stays inside the item
// rectangle on every side.
QRect cardRect(const QRect& itemRect)
{
    return itemRect.adjusted(1, 1, -2, -2);
}

// Every card is kCardWidth wide, so the room for a value is a constant. For 260: card.right() is
// 257, the caption ends at 1+8+104-1 = 112, and 257-112-8-4 = 133 pixels. paint starts a value 4
// pixels right of the caption, at 116, so its right edge is 248.
int valueWidth()
{
    const QRect card = cardRect(QRect(0, 0, ModelCardList::kCardWidth, kLineHeight));
    return card.right() - (card.left() + kPadding + kCaptionWidth - 1) - kPadding - 4;
}

// The lines a value takes, at most kMostValueLines.
QStringList valueLines(const QString& value, const QFontMetrics& metrics)
{
    QStringList lines;
    QString rest = value;
    const int width = valueWidth();
    // With kMostValueLines at 2, this loop runs at most once, and only for a value wider than
    // valueWidth().
    while (!rest.isEmpty() && lines.size() < kMostValueLines - 1 && metrics.horizontalAdvance(rest) > width) {
        // The longest head that fits; a break at a blank when there is one near its end.
        int fit = 1;
        // fit starts at 1, so even a first character that is too wide moves to the first line and
        // the loop cannot stall.
        while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= width)
            ++fit;
        // The search includes the character just past the fitting head, so a blank right after it
        // still counts. A blank in the first half is ignored so the first line is not left very
        // short. For example, with fit 20 and a blank at 14, the first line takes 15 characters
        // and the trailing blank is trimmed away.
        const int blank = rest.left(fit + 1).lastIndexOf(QLatin1Char(' '));
        if (blank > fit / 2)
            fit = blank + 1;
        lines << rest.left(fit).trimmed();
        rest = rest.mid(fit).trimmed();
    }
    // A value that fits, or an empty one, ends here as its only line, so every pair takes at least
    // one line of height.
    lines << metrics.elidedText(rest, Qt::ElideRight, width);
    return lines;
}

class CardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height is lines × 20 + 16. Nine fields with one wrapping value give 10 lines, which
    // makes 216 pixels.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QStringList texts = index.data(kTextRole).toStringList();
        const QFontMetrics metrics(option.font);
        int lines = 0;
        for (int i = 0; i + 1 < texts.size(); i += 2)
            lines += int(valueLines(texts[i + 1], metrics).size());
        return {ModelCardList::kCardWidth, lines * kLineHeight + 2 * kPadding};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QStringList texts = index.data(kTextRole).toStringList();
        const bool current = option.state & QStyle::State_Selected;
        const QRect card = cardRect(option.rect);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(current ? QColor(0x3A, 0x8E, 0xE6) : QColor(0xD5, 0xD9, 0xE0));
        p->setBrush(current ? QColor(0xEE, 0xF5, 0xFD) : QColor(Qt::white));
        p->drawRoundedRect(card, 4, 4);
        p->setFont(option.font);
        int top = card.top() + kPadding;
        for (int i = 0; i + 1 < texts.size(); i += 2) {
            const QRect captionRect(card.left() + kPadding, top, kCaptionWidth, kLineHeight);
            p->setPen(QColor(0x6B, 0x72, 0x80));
            p->drawText(captionRect, Qt::AlignRight | Qt::AlignVCenter, texts[i] + QStringLiteral("："));
            p->setPen(option.palette.color(QPalette::WindowText));
            // Uses the painter's metrics after setFont(option.font), the same font that sizeHint
            // measured, so wrapping here agrees with the height reserved.
            for (const QString& line : valueLines(texts[i + 1], p->fontMetrics())) {
                p->drawText(QRect(captionRect.right() + 4, top, valueWidth(), kLineHeight),
                            Qt::AlignLeft | Qt::AlignVCenter, line);
                top += kLineHeight;
            }
        }
        p->restore();
    }
};

}  // namespace

// The second member of each pair is a column name looked up in the model table by fill.
QList<ModelCardList::Line> ModelCardList::modelLines()
{
    return {{QStringLiteral("销售名称"), QStringLiteral("KQSelNam")},
            {QStringLiteral("KQ车型简称"), QStringLiteral("Name")},
            {QStringLiteral("车型"), QStringLiteral("CarType")},
            {QStringLiteral("年款"), QStringLiteral("ModlYear")},
            {QStringLiteral("发动机型号"), QStringLiteral("EnginTyp")},
            {QStringLiteral("排量"), QStringLiteral("OutpVolu")},
            {QStringLiteral("变速箱种类"), QStringLiteral("GboxTyp")},
            {QStringLiteral("生产年份"), QStringLiteral("ProdYear")},
            {QStringLiteral("品牌（生产厂）"), QStringLiteral("BrandVed")}};
}

ModelCardList::ModelCardList(QList<Line> lines, QWidget* parent) : QListWidget(parent), m_lines(std::move(lines))
{
    // Icon mode with wrapping and Adjust lays the cards out as a flowing grid that reflows when
    // the view is resized.
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSpacing(6);
    // Cards grow by a line where a long value wraps.
    setUniformItemSizes(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new CardDelegate(this));
    // currentRowChanged reports -1 when the list is emptied; that case is not passed on.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit modelCurrent(row);
    });
    // Item rows equal record indexes, because fill appends one item per record in table order.
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { emit modelActivated(row(item)); });
}

void ModelCardList::fill(const MemTable& models)
{
    // The blocker keeps clear() and setCurrentRow(0) from emitting modelCurrent, so fill itself
    // never reports a current model.
    const QSignalBlocker block(this);
    clear();
    if (models.active()) {
        for (int r = 0; r < models.recordCount(); ++r) {
            QStringList texts;
            for (const Line& line : m_lines)
                texts << line.first << models.value(r, line.second).toString().trimmed();
            auto* item = new QListWidgetItem(this);
            item->setData(kTextRole, texts);
            item->setToolTip(models.value(r, u"Name").toString());
        }
    }
    if (count() > 0)
        setCurrentRow(0);
    // Repaints the viewport so the empty text appears or disappears with the new contents.
    viewport()->update();
}

void ModelCardList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (count() > 0)
        return;
    QPainter p(viewport());
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawText(viewport()->rect(), Qt::AlignCenter, emptyText());
}
