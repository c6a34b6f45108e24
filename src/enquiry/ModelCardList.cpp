#include "enquiry/ModelCardList.h"

#include "platform/core/MemTable.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kLineHeight = 20;
constexpr int kPadding = 8;
constexpr int kCaptionWidth = 104;
const int kTextRole = Qt::UserRole + 1;  // QStringList: caption, value, caption, value …

class CardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int lines = int(index.data(kTextRole).toStringList().size() / 2);
        return {ModelCardList::kCardWidth, lines * kLineHeight + 2 * kPadding};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QStringList texts = index.data(kTextRole).toStringList();
        const bool current = option.state & QStyle::State_Selected;
        const QRect card = option.rect.adjusted(1, 1, -2, -2);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(current ? QColor(0x3A, 0x8E, 0xE6) : QColor(0xD5, 0xD9, 0xE0));
        p->setBrush(current ? QColor(0xEE, 0xF5, 0xFD) : QColor(Qt::white));
        p->drawRoundedRect(card, 4, 4);
        QFont captionFont = option.font;
        QFont valueFont = option.font;
        valueFont.setBold(false);
        for (int i = 0; i + 1 < texts.size(); i += 2) {
            const int top = card.top() + kPadding + (i / 2) * kLineHeight;
            const QRect captionRect(card.left() + kPadding, top, kCaptionWidth, kLineHeight);
            const QRect valueRect(captionRect.right() + 4, top, card.right() - captionRect.right() - kPadding - 4,
                                  kLineHeight);
            p->setFont(captionFont);
            p->setPen(QColor(0x6B, 0x72, 0x80));
            p->drawText(captionRect, Qt::AlignRight | Qt::AlignVCenter, texts[i] + QStringLiteral("："));
            p->setFont(valueFont);
            p->setPen(option.palette.color(QPalette::WindowText));
            p->drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter,
                        p->fontMetrics().elidedText(texts[i + 1], Qt::ElideRight, valueRect.width()));
        }
        p->restore();
    }
};

}  // namespace

ModelCardList::ModelCardList(QList<Line> lines, QWidget* parent) : QListWidget(parent), m_lines(std::move(lines))
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSpacing(6);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new CardDelegate(this));
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit modelCurrent(row);
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { emit modelActivated(row(item)); });
}

void ModelCardList::fill(const MemTable& models)
{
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
