/*
 * Paints the cards for CardView. CardModel holds only the number of cards and asks its source
 * functions for a card's rows and red flag whenever they are needed. CardDelegate sizes each card
 * through CardView::cardHeight and draws its caption and value rows. Given a width, the view lays
 * the cards out as wrapping fixed-width tiles; otherwise it uses one full-width column, which it
 * lays out again on each resize. A double click or Enter emits cardActivated with the card's row.
 */
#include "enquiry/wizard/CardView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace guide {

namespace {

// kMargin is the gap around each card inside its cell; kPadding is the space between the card's
// border and its text.
constexpr int kMargin = 5;
constexpr int kPadding = 8;

// Three pixels between lines; cardHeight and paint both use it, so the drawn rows fill the height
// a card was given.
int lineHeight(const QFont& font) { return QFontMetrics(font).height() + 3; }

class CardDelegate : public QStyledItemDelegate {
public:
    CardDelegate(CardView* view) : QStyledItemDelegate(view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Uses the fixed card width, else the viewport width less 2 with a floor of 200: a
        // 500-pixel viewport gives 498-wide cards, a 150-pixel one 200.
        const int width = m_view->cardWidth() > 0 ? m_view->cardWidth()
                                                  : qMax(200, m_view->viewport()->width() - 2);
        return {width, m_view->cardHeight(m_view->cards()->rows(index.row()))};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const CardModel* model = m_view->cards();
        const QList<CardRow> rows = model->rows(index.row());
        const bool red = model->red(index.row());
        const bool selected = option.state & QStyle::State_Selected;
        const QRect card = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(selected ? QColor(0x2B, 0x79, 0xD0) : QColor(0xC8, 0xD0, 0xDA), selected ? 2 : 1));
        p->setBrush(selected ? QColor(0xEA, 0xF3, 0xFF) : QColor(Qt::white));
        p->drawRoundedRect(card, 6, 6);
        const QFont font = option.font;
        const QFontMetrics fm(font);
        const int lh = lineHeight(font);
        // The caption column is as wide as the widest caption with its colon, plus 2, so every
        // value on a card starts at the same x.
        int labelWidth = 0;
        for (const CardRow& r : rows)
            labelWidth = qMax(labelWidth, fm.horizontalAdvance(r.caption + QStringLiteral("：")) + 2);
        int y = card.top() + kPadding;
        for (int i = 0; i < rows.size(); ++i) {
            const CardRow& r = rows[i];
            // A row of 3 lines at a line height of 17 takes 51 pixels; a lines value of 0 or below
            // still takes one line.
            const int height = lh * qMax(1, r.lines);
            const QRect label(card.left() + kPadding, y, labelWidth, lh);
            const QRect value(label.right() + 2, y, card.right() - label.right() - kPadding - 2, height);
            p->setFont(font);
            p->setPen(red ? QColor(Qt::red) : QColor(0x70, 0x78, 0x84));
            p->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, r.caption + QStringLiteral("："));
            QFont vf = font;
            vf.setBold(i == 0);
            p->setFont(vf);
            p->setPen(red ? QColor(Qt::red) : (i == 0 ? QColor(0x1F, 0x4E, 0x8C) : QColor(0x22, 0x22, 0x22)));
            // The value is cut with an ellipsis to the width of all its lines together before word
            // wrapping; the first row's value is bold.
            const QString text = QFontMetrics(vf).elidedText(r.value, Qt::ElideRight, value.width() * qMax(1, r.lines));
            p->drawText(value, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            y += height;
        }
        p->restore();
    }

private:
    CardView* m_view;
};

}  // namespace

// A negative count is taken as no cards; the reset makes the view ask again for every size and
// text.
void CardModel::reset(int count)
{
    beginResetModel();
    m_count = qMax(0, count);
    endResetModel();
}

QVariant CardModel::data(const QModelIndex& index, int role) const
{
    // Display and accessible text put each row on its own line as caption：value; the delegate
    // paints from rows() instead.
    if (!index.isValid() || index.row() >= m_count)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        QStringList parts;
        for (const CardRow& r : rows(index.row()))
            parts << r.caption + QStringLiteral("：") + r.value;
        return parts.join(QLatin1Char('\n'));
    }
    return {};
}

CardView::CardView(int cardWidth, QWidget* parent) : QListView(parent), m_model(new CardModel(this)), m_cardWidth(cardWidth)
{
    setModel(m_model);
    setItemDelegate(new CardDelegate(this));
    // A positive width gives wrapping left-to-right tiles; 0 gives a single top-to-bottom column.
    setViewMode(cardWidth > 0 ? QListView::IconMode : QListView::ListMode);
    setFlow(cardWidth > 0 ? QListView::LeftToRight : QListView::TopToBottom);
    setWrapping(cardWidth > 0);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setStyleSheet(QStringLiteral("QListView { background: #F3F5F8; border: 1px solid #C8D0DA; }"));
    // A double click on empty space gives an invalid index and emits nothing.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit cardActivated(index.row());
    });
}

int CardView::cardHeight(const QList<CardRow>& rows) const
{
    int lines = 0;
    for (const CardRow& r : rows)
        lines += qMax(1, r.lines);
    // Rows of 1 and 2 lines at a line height of 17 give 3*17 + 2*(5+8) = 77 pixels.
    return lines * lineHeight(font()) + 2 * (kMargin + kPadding);
}

int CardView::currentCard() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void CardView::setCurrentCard(int row)
{
    // An out-of-range row clears the current card instead of keeping the old one.
    if (row < 0 || row >= m_model->rowCount()) {
        setCurrentIndex({});
        return;
    }
    const QModelIndex index = m_model->index(row);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void CardView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // The empty text is drawn only when there are no cards and a text has been set.
    if (m_model->rowCount() > 0 || m_emptyText.isEmpty())
        return;
    QPainter p(viewport());
    p.setPen(QColor(0x70, 0x78, 0x84));
    p.drawText(viewport()->rect().adjusted(10, 10, -10, -10), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               m_emptyText);
}

void CardView::keyPressEvent(QKeyEvent* event)
{
    // Enter with no current card is passed on to QListView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentCard() >= 0) {
        emit cardActivated(currentCard());
        return;
    }
    QListView::keyPressEvent(event);
}

void CardView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    if (m_cardWidth == 0)
        scheduleDelayedItemsLayout();  // the cards follow the view's width
}

}  // namespace guide
