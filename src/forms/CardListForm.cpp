/*
 * Implements the base shared by the card list forms, connecting a PagedListController, a
 * CardListFrame, a SearchHead and a delayed reload timer around the form. The constructor wires
 * the controller's signals to the form and takes the grid, scroll box and pager bar from the
 * frame. assemble, which runs at the end of the derived constructor so its pure virtuals reach the
 * derived list, builds the head and lets FirstShow run initialLoad at the first showing. A search
 * reads the head and counts through the controller; a count of zero pages closes kbmtblOrder and
 * hides the grid. Each loaded page reaches showPageTables, which fills the detail tables, then the
 * documents, then builds and filters the cards.
 */
#include "forms/CardListForm.h"

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/CardListFrame.h"
#include "forms/FirstShow.h"
#include "forms/FormRegistry.h"
#include "forms/FormWidgets.h"
#include "forms/SearchHead.h"
#include "forms/cards/CardStyle.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace paging {

namespace {

// A single-shot delay. Restarting an active QTimer starts its interval over, so several
// reloadLater calls within 100 ms end in one reload.
constexpr int kReloadDelay = 100;

}  // namespace

CardListForm::CardListForm(QWidget& form, AppContext& context, ui::UiServices& services, CardListSpec spec)
    : m_form(form), m_context(context), m_services(services), m_spec(std::move(spec))
{
    kbmtblOrder = new MemTable(&form);

    pager = new PagedListController(m_spec.pageSize, &form);
    // The three action numbers of the count, the page ids and the details requests, in that order.
    pager->setDataActions(m_spec.dataActions[0], m_spec.dataActions[1], m_spec.dataActions[2]);
    pager->setCall(businessCall(&form, context, m_spec.business));
    pager->setDetailKeys(m_spec.detailKeys);
    // An empty detailTail in the spec leaves the controller's tail as it is.
    if (!m_spec.detailTail.isEmpty())
        pager->setDetailTail(m_spec.detailTail);
    pager->setReloadsShownPage(m_spec.reloadsShownPage);
    // The form is the connections' context, so no handler runs once the form is destroyed.
    QObject::connect(pager, &PagedListController::pagesChanged, &form, [this](int pages) { onPagesChanged(pages); });
    QObject::connect(pager, &PagedListController::pageLoaded, &form, [this] { showPageTables(pager->details()); });
    // A page that comes back empty closes the documents, so no old cards are built from them.
    QObject::connect(pager, &PagedListController::pageEmptied, &form, [this] { kbmtblOrder->close(); });

    m_reloadTimer = new QTimer(&form);
    m_reloadTimer->setSingleShot(true);
    m_reloadTimer->setInterval(kReloadDelay);
    QObject::connect(m_reloadTimer, &QTimer::timeout, &form, [this] { reloadNow(); });

    frame = new CardListFrame(form, *pager, services, {m_spec.gridWidth, cardstyle::page, m_spec.progressTitle});
    scrollBox = frame->scrollBox();
    grid = frame->grid();
    pagerBar = frame->pagerBar();
    grid->setMasterDataSource(kbmtblOrder);
}

CardListForm::~CardListForm()
{
    // The form's children (the controller among them) go after this part of it: a page load cut short by closing
    // the form leaves no progress window behind.
    if (pager->isLoading())
        m_services.hideProgress();
}

void CardListForm::assemble(PageTables pageTables)
{
    // Kept before the head and cards are built, because showPageTables reads it for every page.
    m_pageTables = std::move(pageTables);
    describeCards();
    m_head = buildHead();
    pnlHead = m_head.panel;

    // The head's callbacks are the search, the vehicle picker and the relayout when the further
    // conditions show or hide.
    head = new SearchHead(&m_form, {[this] { search(); }, [this] { pickOwner(); }, [this] { layoutHead(); }});
    head->setSearchButtons(m_head.searchButtons);
    head->setMore(m_head.moreLink, m_head.further);
    if (m_head.statusSelector)
        head->enterToFurther(m_head.statusSelector, m_head.furtherFocus);
    // The vehicle condition's own button takes Right in it (forms::pickButton).
    if (m_head.pickOnRight)
        head->pickOnRight(m_head.pickOnRight);
    // Enter searches from the named widget, otherwise from the vehicle condition, and is not bound
    // at all when the head has neither.
    if (QWidget* searching = m_head.searchOnEnter ? m_head.searchOnEnter : m_head.owner)
        head->searchOnEnter(searching);
    // Refresh buttons run the same search as the search buttons.
    for (QPushButton* b : m_head.searchButtons + m_head.refreshButtons)
        QObject::connect(b, &QPushButton::clicked, &m_form, [this] { search(); });

    frame->setHead(pnlHead);
    frame->bindHeadButtons(m_head.prior, m_head.next);
    layoutHead();
    m_firstShow = new forms::FirstShow(m_form, [this] { initialLoad(); });
}

// ---- head --------------------------------------------------------------------------------------------------------

bool CardListForm::moreShown() const
{
    // False while the head does not exist yet, so layoutHead can run before it does.
    return head && head->moreShown();
}

void CardListForm::toggleMore()
{
    head->toggleMore();
}

void CardListForm::layoutHead()
{
    // With fixedHeight 70 and further conditions 40 pixels high, the cards start at 110 while
    // those conditions show and at 70 otherwise.
    frame->placeBelowHead(m_head.fixedHeight + (moreShown() ? m_head.further->height() : 0));
}

void CardListForm::pickOwner()
{
    // A head without a vehicle condition has nothing to pick into.
    if (m_head.owner)
        paging::pickOwner(m_context, &m_form, m_head.owner, FSelOwnID);
}

std::pair<kq::TBasePanel*, QVBoxLayout*> CardListForm::headPanel(int sideMargin)
{
    // Made without a parent; assemble puts it in place through frame->setHead.
    auto* panel = new kq::TBasePanel;
    panel->setObjectName(QStringLiteral("pnlHead"));
    panel->setColor(QColor(255, 255, 255));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(sideMargin, 0, sideMargin, 0);
    rows->setSpacing(0);
    return {panel, rows};
}

std::pair<QWidget*, QHBoxLayout*> CardListForm::headRow(QWidget* parent, int height, int spacing)
{
    auto* row = new QWidget(parent);
    row->setFixedHeight(height);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return {row, layout};
}

QWidget* CardListForm::furtherPanel(QWidget* parent, const char* name, int height)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedHeight(height);
    // Hidden until the user toggles the further conditions.
    panel->hide();
    return panel;
}

std::pair<QWidget*, QHBoxLayout*> CardListForm::furtherRow(QWidget* parent, const char* name, int height)
{
    QWidget* panel = furtherPanel(parent, name, height);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 6);
    row->setSpacing(6);
    return {panel, row};
}

QAction* CardListForm::listAction(const QString& text, ui::Glyph glyph, const char* name)
{
    auto* a = new QAction(ui::glyphIcon(glyph), text, &m_form);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QFont CardListForm::headFont(int pixelSize) const
{
    // A copy of the form's font, so the form's own font is unchanged.
    QFont f = m_form.font();
    f.setPixelSize(pixelSize);
    return f;
}

QLabel* CardListForm::headCaption(QWidget* parent, const QString& text) const
{
    return forms::caption(parent, text, headFont(12));
}

QLineEdit* CardListForm::headField(QHBoxLayout* row, QWidget* parent, const QString& text, const char* name,
                                   int width) const
{
    return forms::labelledEdit(row, parent, text, headFont(12), name, width);
}

CardListForm::DateRange CardListForm::headDateRange(QHBoxLayout* row, QWidget* parent, const QString& caption,
                                                   const std::array<const char*, 4>& names) const
{
    DateRange r;
    row->addWidget(headCaption(parent, caption));
    r.fromOn = new QCheckBox(parent);
    r.fromOn->setObjectName(QString::fromLatin1(names[0]));
    r.from = forms::dateEdit(parent, names[1]);
    row->addWidget(r.fromOn);
    row->addWidget(r.from);
    row->addWidget(headCaption(parent, QStringLiteral("至")));
    r.toOn = new QCheckBox(parent);
    r.toOn->setObjectName(QString::fromLatin1(names[2]));
    r.to = forms::dateEdit(parent, names[3]);
    row->addWidget(r.toOn);
    row->addWidget(r.to);
    return r;
}

CardListForm::VehicleFields CardListForm::headVehicleFields(QHBoxLayout* row, QWidget* parent,
                                                           const std::array<int, 3>& widths) const
{
    VehicleFields v;
    v.partName = headField(row, parent, QStringLiteral("配件名称："), "edtPartName", widths[0]);
    v.plate = headField(row, parent, QStringLiteral("车牌号码："), "edtPlateNum", widths[1]);
    row->addWidget(headCaption(parent, QStringLiteral("车辆称呼：")));
    // The vehicle picker belongs to the vehicle register; without it the condition cannot be chosen.
    std::tie(v.owner, v.pick) = headOwnerEdit(parent, widths[2], pickerProvided());
    v.owner->setObjectName(QStringLiteral("btndtCarOwner"));
    v.pick->setObjectName(QStringLiteral("btnCarOwner"));
    row->addWidget(v.owner);
    row->addWidget(v.pick);
    return v;
}

void CardListForm::clearCommonConditions(QLineEdit* partName, QLineEdit* plate, QLineEdit* owner,
                                         const DateRange& period)
{
    partName->clear();
    plate->clear();
    owner->clear();
    period.from->setDate(QDate::currentDate());
    period.to->setDate(QDate::currentDate());
    period.fromOn->setChecked(false);
    period.toOn->setChecked(false);
    // The picked vehicle behind the cleared owner text goes too, so the next search no longer uses
    // it.
    FSelOwnID.clear();
}

bool CardListForm::pickerProvided() const
{
    return m_context.forms().contracts.has<contracts::VehiclePicker>();
}

// ---- search and counts -------------------------------------------------------------------------------------------

void CardListForm::search()
{
    // A pending delayed reload is stopped so it cannot overwrite the new search. The nothing-found
    // message shows only when the head reports that the search ran and the count left no
    // documents.
    const bool searched = head->run([this] {
        m_reloadTimer->stop();
        readSearch();
        countDocuments();
    });
    if (searched && (!kbmtblOrder->active() || kbmtblOrder->isEmpty()))
        m_services.messageDlg(nothingFoundText(), ui::Icon::Information, ui::Ok, &m_form);
}

void CardListForm::countDocuments()
{
    m_reloadTimer->stop();
    // The count waits for the server; the QPointer tells whether the form still exists afterwards.
    QPointer<QWidget> alive(&m_form);
    pager->queryPageCount(listLines(), countFilter());
    // The count waits for the server, and the form may be closed meanwhile.
    if (!alive)
        return;
    if (m_spec.focusCardsAfterCount)
        scrollBox->setFocus();
}

void CardListForm::reloadLater()
{
    m_reloadTimer->start();
}

void CardListForm::setDetailTail(const ParamText& lines)
{
    pager->setDetailTail(lines);
}

void CardListForm::onPagesChanged(int pages)
{
    // The details requests repeat the conditions of the count whose pages are shown.
    if (!m_spec.tailOfCount.isEmpty()) {
        // For each key in tailOfCount the details tail repeats that count line's value. With
        // tailOfCount {"Kind"}, each details request ends with the Kind line the count was asked
        // with.
        ParamText tail;
        for (const QString& key : m_spec.tailOfCount)
            tail.add(key, pager->listLines().value(key));
        pager->setDetailTail(tail);
    }
    // No pages: the cards go and the grid is hidden.
    if (pages == 0) {
        kbmtblOrder->close();
        grid->hide();
    }
}

// ---- the page ----------------------------------------------------------------------------------------------------

QString CardListForm::pageFilter() const
{
    // The condition the page was asked with, not what the field shows since.
    return partNameCondition(pager->filterLines());
}

void CardListForm::showCards()
{
    // Opens the grid only when it has no first band yet.
    if (!grid->firstBand())
        grid->open();
}

void CardListForm::showPageTables(const QList<rpc::Table>& d)
{
    // An empty reply changes nothing on screen.
    if (d.isEmpty())
        return;
    kbmtblOrder->close();
    // Detail tables are filled in the order given; one missing from the reply is closed, so its
    // earlier page's data is never used.
    for (const auto& [index, target] : m_pageTables) {
        if (index < d.size())
            rpc::tableToMemTable(d.at(index), *target);
        else
            target->close();
    }
    readDetails(d);
    m_services.updateProgress(90);
    grid->show();
    // The documents are filled after the detail tables, so the cards are built when every table
    // they look up is complete.
    rpc::tableToMemTable(d.at(0), *kbmtblOrder);
    showCards();
    // A part name in the search also hides, on the page, the cards none of whose texts holds it.
    const QString partName = pageFilter();
    if (!partName.isEmpty())
        grid->DoFilter(partName, 1);
    // The scroll box lays out again once the cards and the filter have settled.
    scrollBox->relayout();
}

}  // namespace paging
