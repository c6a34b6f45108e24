/*
 * Builds the announcement dialog. On the left is a fixed-width list of cards, painted by a custom
 * delegate over a model of the shared news table. On the right are a heading and a read-only text
 * pane for the table's current row. A click or keyboard move calls cardClicked, which moves the
 * table's row through the model, and ShowCurr then fills the right side from that row. A row
 * change on the table itself runs syncSelection, which sets the view's current card with the
 * selection model's signals blocked, so that echo does not re-enter cardClicked. The constructor
 * ends with ShowCurr, so the dialog opens on whatever row the table already stands on.
 */
#include "frame/uNewsDlg.h"

#include "platform/core/MemTable.h"
#include "platform/core/MemTableModel.h"
#include "platform/core/ParamText.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/LineSpacing.h"
#include "platform/widgets/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Geometry of one card, in one place so painting and sizing agree.
struct CardMetrics {
    // This is the card's own height. sizeHint adds one margin, so each row is 58 + 6 = 64 px tall.
    // paint then insets the card by half a margin at the top and at the bottom (3 + 3 px), which
    // gives back the 58 px card.
    static constexpr int height = 58;
    static constexpr int margin = 6;      // around the card
    static constexpr int padding = 10;    // inside the card
    static constexpr int radius = 4;
    static constexpr int titlePx = 13;
    static constexpr int datePx = 12;
};

const QColor kAccent(0x2E, 0x7D, 0x5B);       // the program's green
const QColor kCardBorder(0xDD, 0xE3, 0xE0);
const QColor kCardSelected(0xE8, 0xF3, 0xEE);
const QColor kDateColor(0x80, 0x88, 0x84);
const QColor kListBackground(0xF4, 0xF6, 0xF5);

class NewsCardDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every row gets the same height whatever its text, which is what setUniformItemSizes on the
    // view relies on. The width is taken from the rect the view offers, so the cards fill the
    // list.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), CardMetrics::height + CardMetrics::margin);
    }

    // The view shows only column 0, so the date is read from the sibling cell in column 1 of the
    // same row. The column order set on the model in the constructor must match these two
    // positions.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString title = index.siblingAtColumn(0).data().toString();
        const QString date = index.siblingAtColumn(1).data().toString();
        const bool selected = option.state & QStyle::State_Selected;

        // save and restore bracket every pen, brush, font and hint change, so none of them carries
        // over into the next row's painting.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(CardMetrics::margin, CardMetrics::margin / 2.0,
                                                         -CardMetrics::margin, -CardMetrics::margin / 2.0);
        painter->setPen(QPen(selected ? kAccent : kCardBorder, 1));
        painter->setBrush(selected ? kCardSelected : QColor(Qt::white));
        // The half-pixel inset puts the 1 px antialiased border on pixel centres, just inside the
        // card rectangle.
        painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), CardMetrics::radius, CardMetrics::radius);
        if (selected) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(kAccent);
            // The selected card gets a 3 px accent bar on its left edge, inset 6 px from the top
            // and the bottom. On a 58 px card the bar is 58 - 12 = 46 px tall.
            painter->drawRect(QRectF(card.left(), card.top() + 6, 3, card.height() - 12));
        }

        // The text area sits 12 px in from the left, 10 px from the right and 7 px from the top
        // and bottom. On a 58 px card that leaves 44 px, split into two 22 px halves: the title
        // above and the date below.
        const QRectF text = card.adjusted(CardMetrics::padding + 2, 7, -CardMetrics::padding, -7);
        QFont titleFont = formFont(CardMetrics::titlePx);
        // The title is bold only when the card is selected. The elision below measures with this
        // same font, so the cut-off width matches what is drawn.
        titleFont.setBold(selected);
        painter->setFont(titleFont);
        painter->setPen(QColor(0x22, 0x2A, 0x26));
        const QRectF titleRect(text.left(), text.top(), text.width(), text.height() / 2);
        // Only the title is elided with a trailing ellipsis. The date is drawn as it comes.
        painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, int(titleRect.width())));
        painter->setFont(formFont(CardMetrics::datePx));
        painter->setPen(kDateColor);
        painter->drawText(QRectF(text.left(), text.center().y(), text.width(), text.height() / 2),
                          Qt::AlignLeft | Qt::AlignVCenter, date);
        painter->restore();
    }
};

}  // namespace

// The pane is parented to `parent`, which owns it. The caller still sets its frame and puts it in
// a layout.
QTextBrowser* serverTextPane(QWidget* parent, int margin)
{
    auto* pane = new QTextBrowser(parent);
    pane->setObjectName(QStringLiteral("redtMsg"));
    pane->setReadOnly(true);
    pane->setAcceptRichText(false);
    pane->setOpenLinks(false);
    pane->setOpenExternalLinks(false);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setFont(formFont(14));
    pane->document()->setDocumentMargin(margin);
    return pane;
}

QPushButton* closeButton(QDialog* dialog)
{
    // Parented to the dialog, so it is deleted with the dialog.
    auto* button = new QPushButton(QStringLiteral("关闭"), dialog);
    button->setObjectName(QStringLiteral("btnClose"));
    button->setMinimumSize(88, 30);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    return button;
}

QString plainDisplayText(const QString& serverText)
{
    // Two passes, in this order: ui::displayText on the raw server text, then line-mark
    // restoration on the result.
    return ParamText::restoreLineBreaks(ui::displayText(serverText));
}

QString TFrmNewsDlg::headingText(const QString& title, const QString& startDate)
{
    // Example: title "Notice" and date "X" give "Notice  （X）". With an empty date, as ShowCurr
    // passes when there is no StartDate field, the heading ends in empty full-width parentheses.
    return title + QStringLiteral("  （") + startDate + QStringLiteral("）");
}

TFrmNewsDlg::TFrmNewsDlg(MemTable& news, AppContext& context, QWidget* parent)
    : TFrmBase(context, parent), m_news(news)
{
    setFormStyle(FormStyle::Dialog);
    setObjectName(QStringLiteral("FrmNewsDlg"));
    setWindowTitle(QStringLiteral("公告"));
    // Fixed size, no resize grip. The 249 px card list and its divider leave the remaining width
    // to the heading and text column.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(780, 500);

    // The model is given the news table's address, not its own data. Its setCurrentRow is how a
    // chosen card moves the table's current row.
    m_model = new MemTableModel(&m_news, this);
    // Title is column 0 and StartDate is column 1. The delegate reads them by these positions, so
    // reordering this list would swap what the cards show.
    m_model->setColumns({QStringLiteral("Title"), QStringLiteral("StartDate")});

    cardView = new QListView(this);
    cardView->setObjectName(QStringLiteral("cardView"));
    cardView->setFixedWidth(249);
    cardView->setModel(m_model);
    // One item per table row, taken from column 0. Column 1 is reached only through the delegate's
    // sibling lookup.
    cardView->setModelColumn(0);
    cardView->setItemDelegate(new NewsCardDelegate(cardView));
    cardView->setSelectionMode(QAbstractItemView::SingleSelection);
    cardView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cardView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Safe here because the delegate's sizeHint is the same for every row.
    cardView->setUniformItemSizes(true);
    cardView->setFrameShape(QFrame::NoFrame);
    cardView->setStyleSheet(QStringLiteral("QListView { background: %1; padding-top: 4px; }")
                                .arg(kListBackground.name()));

    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont headingFont = formFont(16);
    headingFont.setBold(true);
    lblHeading->setFont(headingFont);
    lblHeading->setWordWrap(true);
    // Plain text, so a title from the server is never read as markup.
    lblHeading->setTextFormat(Qt::PlainText);
    lblHeading->setContentsMargins(16, 12, 16, 10);
    lblHeading->setStyleSheet(QStringLiteral("color: %1; border-bottom: 1px solid %2;")
                                  .arg(QColor(0x22, 0x2A, 0x26).name(), kCardBorder.name()));

    redtMsg = serverTextPane(this, 16);
    redtMsg->setFrameShape(QFrame::NoFrame);
    btnClose = closeButton(this);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(lblHeading);
    right->addWidget(redtMsg, 1);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(cardView);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(kCardBorder.name()));
    body->addWidget(divider);
    body->addLayout(right, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 8, 12, 10);
    footer->addStretch();
    footer->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(body, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(kCardBorder.name()));
    layout->addWidget(line);
    layout->addLayout(footer);

    connect(cardView, &QListView::clicked, this, &TFrmNewsDlg::cardClicked);
    // Keyboard moves through the cards follow the same rule as clicks.
    connect(cardView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Only a move to a row other than the one the table already stands on triggers a
                // load.
                if (current.isValid() && current.row() != m_news.currentRow())
                    cardClicked(current);
            });
    // Any row change on the table, such as the caller positioning it before showing, brings the
    // list's current card back in line.
    connect(&m_news, &MemTable::currentRowChanged, this, [this] { syncSelection(); });

    // ShowCurr comes after FormCreate and after every connection, so the first fill meets fully
    // built widgets.
    FormCreate();
    ShowCurr();
}

void TFrmNewsDlg::cardClicked(const QModelIndex& index)
{
    // An invalid index leaves both the table row and the display as they are.
    if (!index.isValid())
        return;
    // The table's row moves first. ShowCurr then reads that row, so the two steps cannot be
    // swapped.
    m_model->setCurrentRow(index.row());
    ShowCurr();
}

void TFrmNewsDlg::syncSelection()
{
    const int row = m_news.currentRow();
    // A negative row, as on an empty table, maps to an invalid index, and that clears the view's
    // current card.
    const QModelIndex index = row >= 0 ? m_model->index(row, 0) : QModelIndex();
    if (cardView->currentIndex() != index) {
        // Blocking the selection model stops its currentChanged from reaching the handler that
        // would call cardClicked again for this same row.
        const QSignalBlocker block(cardView->selectionModel());
        cardView->setCurrentIndex(index);
        // Forces the cards to repaint at once. Selection styling comes from the delegate reading
        // the item state.
        cardView->viewport()->update();
    }
    // Scrolls only for a real row, bringing a card chosen from outside, such as by the ticker,
    // into view.
    if (index.isValid())
        cardView->scrollTo(index);
}

void TFrmNewsDlg::ShowCurr()
{
    // The list is synced first, so it agrees with the table even when the table has no current
    // row.
    syncSelection();
    // With no current row, the heading and text are emptied rather than left showing an earlier
    // announcement.
    if (m_news.currentRow() < 0) {
        lblHeading->clear();
        redtMsg->clear();
        return;
    }
    const QString title = m_news.fieldByName(u"Title").asString();
    // fieldIndex is negative when the table has no StartDate field. The date is then empty.
    const int dateColumn = m_news.fieldIndex(u"StartDate");
    const QString date = dateColumn >= 0
        ? MemTableModel::displayText(m_news.fieldDef(dateColumn).type, m_news.value(u"StartDate"))
        : QString();
    lblHeading->setText(headingText(title, date));
    // The Content field goes through plainDisplayText, so its line marks become line breaks before
    // setPlainText.
    redtMsg->setPlainText(plainDisplayText(m_news.fieldByName(u"Content").asString()));
    // Runs on every call, after setPlainText has replaced the pane's text.
    SetLineSpacing(redtMsg);
}
