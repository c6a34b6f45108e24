/*
 * Builds the shared frame of a server-paged card list form, plus free helpers that make the parts
 * of its search head and the controller's business call. CardListFrame is parented to the form and
 * puts a scroll box into the form's vertical layout, holding the head, a hidden panel grid and a
 * footer with a PagerBar. It follows the controller's loadStarted, loadFinished and progressed
 * signals to show, update and hide the progress window. It lays the box out again through an event
 * filter whenever the form is resized. placeBelowHead sizes the head only after setHead has
 * supplied one.
 */
#include "forms/CardListFrame.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/FormWidgets.h"
#include "forms/PagerBar.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/BusinessCall.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace paging {

namespace {
constexpr int kHeadGap = 6;  // between the head and the first card
constexpr int kFooterHeight = 40;
}  // namespace

// The returned call refers to the caller's context rather than copying it, so that context must
// outlive the call. The form is held through a QPointer, so a form destroyed while the list waits
// makes the call answer nullopt instead of touching it.
PagedListController::Call businessCall(QWidget* form, AppContext& context, const QString& business)
{
    QPointer<QWidget> owner(form);
    return [owner, &context, business](const ParamText& params) -> std::optional<QList<rpc::Table>> {
        if (!owner)
            return std::nullopt;
        const std::optional<remote::BusinessReply> reply = remote::callForForm(owner, context, business, params);
        if (!reply)
            return std::nullopt;
        // The reply's datasets are copied in order (index 0 first), so the controller sees tables
        // in the order the server sent them.
        QList<rpc::Table> tables;
        for (int i = 0; i < reply->datasetCount(); ++i)
            tables.append(reply->dataset(i));
        return tables;
    };
}

QString partNameCondition(const QStringList& filterLines)
{
    static const QString kKey = QStringLiteral("PartName=");
    // The first matching line wins, and the key must start the line exactly (case-sensitive). For
    // example, "PartName=  brake " gives "brake".
    for (const QString& line : filterLines)
        if (line.startsWith(kKey))
            return line.mid(kKey.size()).trimmed();
    return {};
}

QLabel* headTitle(QWidget* parent, const QString& text, const QString& widestText, QFont font, int padding)
{
    // The font arrives by value, so making it bold here leaves the caller's font unchanged.
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("lblTitle"));
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: #2B5C9E;"));
    // The width comes from the widest title, not from this one. With widestText 80 px wide and the
    // default padding of 10, the label is 90 px even when the current text is shorter.
    title->setFixedWidth(QFontMetrics(font).horizontalAdvance(widestText) + padding);
    return title;
}

QLabel* moreLink(QWidget* parent)
{
    auto* link = new QLabel(parent);
    link->setObjectName(QStringLiteral("lnkMore"));
    link->setStyleSheet(QStringLiteral("color: #1E63C4; text-decoration: underline;"));
    link->setCursor(Qt::PointingHandCursor);
    // A new link starts in the state where the further conditions are hidden.
    setMoreLinkShown(link, false);
    return link;
}

void setMoreLinkShown(QLabel* link, bool furtherShown)
{
    link->setText(furtherShown ? QStringLiteral("精简筛选条件") : QStringLiteral("更多筛选条件"));
}

std::pair<QLineEdit*, QToolButton*> headOwnerEdit(QWidget* parent, int width, bool pickerProvided)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edtOwner"));
    // The field is read-only, so typing cannot change it. The pick button created beside it is
    // disabled when no picker is provided.
    edit->setReadOnly(true);
    edit->setFixedWidth(width);
    const QString hint = QStringLiteral("点击右侧图标选择所属车主单位");
    edit->setToolTip(hint);
    QToolButton* pick = forms::pickButton(edit, QStringLiteral("btnOwner"), ui::glyphIcon(ui::Glyph::Search), hint);
    pick->setEnabled(pickerProvided);
    return {edit, pick};
}

std::pair<QPushButton*, QPushButton*> headPageButtons(QWidget* parent, int nextWidth)
{
    auto* prior = new QPushButton(QStringLiteral("<<"), parent);
    prior->setObjectName(QStringLiteral("btnPrior"));
    prior->setFixedWidth(40);
    auto* next = new QPushButton(QStringLiteral("下一页>>"), parent);
    next->setObjectName(QStringLiteral("btnNext"));
    next->setFixedWidth(nextWidth);
    return {prior, next};
}

CardListFrame::CardListFrame(QWidget& form, PagedListController& pager, ui::UiServices& services, const Style& style)
    : QObject(&form), m_form(form), m_pager(pager), m_services(services), m_style(style)
{
    // A resized form lays its cards out again (the layout has sized the scroll box before the filter runs).
    form.installEventFilter(this);
    // An existing vertical layout of the form is reused. Otherwise a margin-less one is created,
    // so the scroll box fills the form edge to edge.
    auto* root = qobject_cast<QVBoxLayout*>(form.layout());
    if (!root) {
        root = new QVBoxLayout(&form);
        root->setContentsMargins(0, 0, 0, 0);
    }
    m_scrollBox = new kq::TkqScrollBox(&form);
    root->addWidget(m_scrollBox);
    // The page colour is set on both the viewport and the scrolled content, so no other background
    // shows around the cards.
    QPalette pal = m_scrollBox->viewport()->palette();
    pal.setColor(QPalette::Window, style.page);
    m_scrollBox->viewport()->setPalette(pal);
    m_scrollBox->content()->setAutoFillBackground(true);
    m_scrollBox->content()->setPalette(pal);

    m_grid = new kq::TkqPanelGrid;
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setGeometry(0, 0, style.gridWidth, 100);
    m_grid->style().Color = style.page;
    m_grid->Leftwidth = 5;
    m_grid->Rightwidth = 5;
    m_grid->Bottomwidth = 20;

    auto* footer = new kq::TBasePanel;
    footer->setObjectName(QStringLiteral("pnlFooter"));
    footer->setColor(style.page);
    // The footer has a fixed height of 40 px at grid width, and the pager bar fills it without
    // margins.
    footer->resize(style.gridWidth, kFooterHeight);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 0, 0, 0);
    m_pagerBar = new PagerBar(pager, services, footer);
    footerRow->addWidget(m_pagerBar);
    m_scrollBox->setPanelGrid(m_grid);
    m_scrollBox->setFooter(footer);
    m_grid->hide();

    connect(&pager, &PagedListController::loadStarted, this, &CardListFrame::onLoadStarted);
    connect(&pager, &PagedListController::loadFinished, this, &CardListFrame::onLoadFinished);
    connect(&pager, &PagedListController::progressed, this, [this](int percent) { m_services.updateProgress(percent); });
}

void CardListFrame::setHead(QWidget* head)
{
    m_head = head;
    m_scrollBox->setHead(head);
}

void CardListFrame::placeBelowHead(int headHeight)
{
    if (m_head)
        m_head->resize(m_style.gridWidth, headHeight);
    // The grid keeps its x and is placed kHeadGap below the head. A 120 px head puts the cards at
    // y = 126. relayout then refits the scroll box to the new positions.
    m_grid->move(m_grid->x(), headHeight + kHeadGap);
    m_scrollBox->relayout();
}

void CardListFrame::bindHeadButtons(QPushButton* prior, QPushButton* next)
{
    connect(prior, &QPushButton::clicked, this, [this] { m_pagerBar->navigate(&PagedListController::priorPage); });
    connect(next, &QPushButton::clicked, this, [this] { m_pagerBar->navigate(&PagedListController::nextPage); });
    // Both buttons depend only on the page count. With one page both are disabled, even "<<" on
    // the first page of several is not. follow runs once at once, so the buttons are right before
    // the first pagesChanged.
    auto follow = [this, prior, next] {
        prior->setEnabled(m_pager.pages() > 1);
        next->setEnabled(m_pager.pages() > 1);
    };
    connect(&m_pager, &PagedListController::pagesChanged, this, follow);
    follow();
}

bool CardListFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed before m_scrollBox exists, hence the null check. The event is passed
    // on, not consumed, so the form still handles its own resize.
    if (watched == &m_form && event->type() == QEvent::Resize && m_scrollBox)
        m_scrollBox->relayout();
    return QObject::eventFilter(watched, event);
}

void CardListFrame::onLoadStarted()
{
    // A page loaded while a dialog of the form is up (a reload after its action) goes without a progress window.
    if (m_pager.isLoading() && !QApplication::activeModalWidget())
        m_services.showProgress(&m_form, m_style.progressTitle, 100);
}

void CardListFrame::onLoadFinished()
{
    // While the controller still reports a load in progress, the progress window stays up. Only a
    // finished load hides it and gives the scroll box the keyboard focus.
    if (m_pager.isLoading())
        return;
    m_services.hideProgress();
    m_scrollBox->setFocus();
}

}  // namespace paging
