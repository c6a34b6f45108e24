/*
 * Builds the wizard page that finds a vehicle and hands it on, as a search bar, a stack holding
 * the card grid or the nothing-found sheet, a pager and a bottom row of buttons. A search first
 * counts the matches through the business call, then sets the pager's count and chooses page 1.
 * The pager's load callback runs LoadVehiclePage, which fills kbmtblCarOwner (and kbmtblCompany
 * when sent), and the cards read their texts from those tables through vehicleCard. KQOwnID is
 * shared state: every search clears it, and saving a new vehicle sets it so that the next load
 * asks for that one vehicle. m_focusStaysInSearch holds only during the opening search and stops
 * the loads from moving the focus.
 */
#include "enquiry/wizard/uEnquiryGuideVehicle.h"

#include "enquiry/config/PartFields.h"
#include "enquiry/wizard/CardView.h"
#include "enquiry/wizard/GuideFlow.h"
#include "forms/Dialogs.h"
#include "forms/FormRegistry.h"
#include "forms/FormWidgets.h"
#include "forms/OpenContract.h"
#include "forms/PagerBar.h"
#include "forms/contracts/CarModels.h"
#include "forms/contracts/Vehicles.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace guidevehicles;

namespace {

// Three cards side by side in the wizard's width (beside the scroll bar).
constexpr int kCardWidth = 318;


// A word-wrapped label; an empty style leaves the label's style sheet untouched.
QLabel* makeLabel(const QString& text, QWidget* parent, const QString& style = {})
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}

// The sheet is styled through its own object name, so the border and white background do not reach
// its labels. The two buttons come back through the references, and the caller connects them.
QWidget* buildNothingSheet(GuideVehiclePage* page, QPushButton*& reSearch, QPushButton*& add)
{
    auto* sheet = new QWidget(page);
    sheet->setObjectName(QStringLiteral("shtNothing"));
    sheet->setStyleSheet(QStringLiteral("#shtNothing { background: white; border: 1px solid #C8D0DA; }"));
    auto* rows = new QVBoxLayout(sheet);
    rows->setContentsMargins(40, 30, 40, 30);
    rows->setSpacing(14);
    rows->addWidget(makeLabel(text::nothingTitle, sheet, QStringLiteral("font-size: 16pt; color: #C0392B;")));
    rows->addWidget(makeLabel(text::nothingSorry, sheet));
    auto* again = new QHBoxLayout;
    again->addWidget(makeLabel(text::nothingSearchAgain, sheet), 1);
    reSearch = partconfig::rowButton(again, QStringLiteral("重新查找"), QStringLiteral("btnReSearch"), sheet);
    rows->addLayout(again);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(makeLabel(text::nothingAddNew, sheet), 1);
    add = partconfig::rowButton(addRow, QStringLiteral("新增车辆"), QStringLiteral("btnADD2"), sheet);
    rows->addLayout(addRow);
    rows->addStretch(1);
    return sheet;
}

}  // namespace

// The tables are children of the page, so they live as long as it does. The pager is made after
// the card grid because its load callback and the grid's handlers use both.
GuideVehiclePage::GuideVehiclePage(AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("cxtbsht_1"));
    kbmtblCarOwner = new MemTable(this);
    kbmtblCompany = new MemTable(this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 6);
    root->setSpacing(6);
    root->addLayout(buildSearchBar());
    lblHint = makeLabel(text::searchHint, this, QStringLiteral("color: #6B7480;"));
    lblHint->setObjectName(QStringLiteral("lblHint"));
    root->addWidget(lblHint);
    root->addWidget(buildVehicles(), 1);

    // One action, shared by every context menu that showCardMenu opens.
    N2 = new QAction(text::acceptCorrection, this);
    N2->setObjectName(QStringLiteral("N2"));
    connect(N2, &QAction::triggered, this, &GuideVehiclePage::N2Click);

    // The load callback turns a page number into its window and reports whether that page's
    // request succeeded.
    pager = new paging::PageBar(m_context.services(), kPageSize, this, {.alignLeft = true, .margins = {}});
    pager->setLoad([this](int page) { return LoadVehiclePage(pager->window(page)); });
    root->addWidget(pager);
    root->addLayout(buildBottomRow());
}

QHBoxLayout* GuideVehiclePage::buildSearchBar()
{
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("车辆搜索"), this));
    edtCarSearch = forms::lineEdit(this, "edtCarSearch", 260);
    edtCarSearch->setMaxLength(kSearchMaxLength);
    edtCarSearch->installEventFilter(this);
    bar->addWidget(edtCarSearch);
    btnSearch = partconfig::rowButton(bar, QStringLiteral("搜索"), QStringLiteral("btnSearch"), this);
    btnADD = partconfig::rowButton(bar, QStringLiteral("新增车辆"), QStringLiteral("btnADD"), this);
    bar->addStretch(1);
    connect(btnSearch, &QPushButton::clicked, this, &GuideVehiclePage::btnSearchClick);
    connect(btnADD, &QPushButton::clicked, this, &GuideVehiclePage::btnADDClick);
    return bar;
}

QStackedWidget* GuideVehiclePage::buildVehicles()
{
    pgcVehicles = new QStackedWidget(this);
    pgcVehicles->setObjectName(QStringLiteral("pgcVehicles"));
    grdCarOwner = new guide::CardView(kCardWidth, pgcVehicles);
    grdCarOwner->setObjectName(QStringLiteral("grdCarOwner"));
    grdCarOwner->setEmptyText(text::emptyCards);
    grdCarOwner->setContextMenuPolicy(Qt::CustomContextMenu);
    // The first callback builds a card's rows. The second flags rows whose HasChk is 1, which is
    // the same test that decides whether the correction menu and N2Click act.
    grdCarOwner->cards()->setSource([this](int row) { return vehicleCard(row); },
                                    [this](int row) { return kbmtblCarOwner->value(row, u"HasChk").toInt() == 1; });
    pgcVehicles->addWidget(grdCarOwner);
    shtNothing = buildNothingSheet(this, btnReSearch, btnADD2);
    pgcVehicles->addWidget(shtNothing);
    connect(btnADD2, &QPushButton::clicked, this, &GuideVehiclePage::btnADDClick);
    connect(btnReSearch, &QPushButton::clicked, this, &GuideVehiclePage::btnReSearchClick);
    // A double click on a card does what "下一步" does.
    connect(grdCarOwner, &guide::CardView::cardActivated, this, [this] { btnCarOwnNextClick(); });
    connect(grdCarOwner, &QWidget::customContextMenuRequested, this, &GuideVehiclePage::showCardMenu);
    return pgcVehicles;
}

QList<guide::CardRow> GuideVehiclePage::vehicleCard(int row) const
{
    const auto v = [&](const char16_t* f) { return kbmtblCarOwner->value(row, QStringView(f)).toString(); };
    const QString company = v(u"CompnyID");
    // An empty CompnyID skips the lookup. An ID with no row in kbmtblCompany is shown as it is:
    // CompnyID "12" shows row 12's ShortNam when DocEntry "12" is present, and "12" otherwise.
    const int at = company.isEmpty() ? -1 : kbmtblCompany->findRow({QStringLiteral("DocEntry")}, {company});
    const QString companyText = at >= 0 ? kbmtblCompany->value(at, u"ShortNam").toString() : company;
    return {{QStringLiteral("车辆称呼"), v(u"Name")},
            {QStringLiteral("车牌号码"), v(u"PlateNum")},
            {QStringLiteral("车型简称"), v(u"CarTypeName"), 2},
            {QStringLiteral("车架号码"), v(u"VIN")},
            {QStringLiteral("电话"), v(u"phone")},
            {QStringLiteral("手机"), v(u"Mobile1")},
            {QStringLiteral("车辆单位"), companyText}};
}

QHBoxLayout* GuideVehiclePage::buildBottomRow()
{
    auto* bottom = new QHBoxLayout;
    lblRedHint = makeLabel(text::redHint, this, QStringLiteral("color: red;"));
    lblRedHint->setObjectName(QStringLiteral("lblRedHint"));
    bottom->addWidget(lblRedHint, 1);
    btnCarOwnNext = partconfig::rowButton(bottom, QStringLiteral("下一步"), QStringLiteral("btnCarOwnNext"), this);
    // Stays disabled until a load brings at least one vehicle.
    btnCarOwnNext->setEnabled(false);
    btnCancel = partconfig::rowButton(bottom, QStringLiteral("取消"), QStringLiteral("btnCancel1"), this);
    connect(btnCarOwnNext, &QPushButton::clicked, this, &GuideVehiclePage::btnCarOwnNextClick);
    connect(btnCancel, &QPushButton::clicked, this, &GuideVehiclePage::cancelRequested);
    return bottom;
}

bool GuideVehiclePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtCarSearch && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the search field runs the search and is consumed there, so it goes no further.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btnSearchClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GuideVehiclePage::btnSearchClick()
{
    ui::UiServices& ui = m_context.services();
    // The progress runs to 100 and SearchVehicles moves it through 20, 40 and 80.
    ui.showProgress(this, text::progressCaption, 100);
    // Whatever happens below, the progress window goes and then the button comes back.
    const auto busy = forms::disabledWhile(btnSearch);
    // Guards are destroyed in the reverse order of their declaration, which gives the order the
    // comment above describes.
    const auto done = qScopeGuard([&ui] { ui.hideProgress(); });
    showSearchHeader();
    // A typed search is not restricted to the vehicle added last.
    KQOwnID.clear();
    btnCarOwnNext->setEnabled(false);
    SearchVehicles();
}

void GuideVehiclePage::searchOnOpening()
{
    edtCarSearch->setFocus();
    // The flag is true only while btnSearchClick runs and returns to its earlier value after it,
    // so LoadVehiclePage leaves the focus in the search field.
    const QScopedValueRollback keep(m_focusStaysInSearch, true);
    btnSearchClick();
}

// A search starts over: the header of the page as the wizard enters it.
void GuideVehiclePage::showSearchHeader()
{
    const guide::Header header = guide::pageHeader(guide::Page::Vehicle);
    emit headerChanged(header.percent, header.caption);
}

void GuideVehiclePage::SearchVehicles()
{
    ui::UiServices& ui = m_context.services();
    ui.updateProgress(20);
    // Closing the table drops the earlier search's vehicles before the count is asked.
    kbmtblCarOwner->close();
    std::optional<remote::BusinessReply> reply;
    // When this reports false the method returns at once and touches nothing more.
    if (!forms::survives(this, [&] {
            reply = remote::callForForm(this, m_context, kBusiness, countParams(KQOwnID, edtCarSearch->text()));
        }))
        return;
    int count = 0;
    // An empty reply means the count failed, so count stays 0 and the nothing-found handling
    // follows.
    if (reply) {
        ui.updateProgress(40);
        MemTable counted;
        rpc::tableToMemTable(reply->dataset(0), counted);
        count = countOf(counted);
    }
    pager->setCount(count);
    if (count > 0) {
        // Choosing page 1 runs the pager's load callback; the progress moves to 80 only when that
        // choice reports success.
        if (pager->choosePage(1))
            ui.updateProgress(80);
        return;
    }
    // Nothing counted, or the count failed (its error was shown): the nothing-found handling. The cards of an
    // earlier search went with their table, so the grid says that nothing was found.
    grdCarOwner->cards()->reset(0);
    showCards(true);
    // Typed text that found nothing gets a notice and the focus back in the field. An empty search
    // instead offers a new vehicle, with No as the default.
    if (!edtCarSearch->text().trimmed().isEmpty()) {
        if (forms::survives(this, [&] { ui.messageDlg(text::noVehicle, ui::Icon::Information, ui::Ok, this); }))
            edtCarSearch->setFocus();
        return;
    }
    ui::Message ask{text::askNewVehicle, text::confirmCaption, ui::Icon::Question, ui::Yes | ui::No, ui::No};
    // The result compares unequal to Yes when the page was closed or the user answered No.
    if (forms::unlessClosed(this, [&] { return std::optional(ui.showMessage(this, ask)); }) == ui::Yes)
        btnADDClick();
}

// Called with the default window after a new vehicle is saved, when KQOwnID selects the vehicle.
bool GuideVehiclePage::LoadVehiclePage(paging::PageWindow window)
{
    // No reply for a page closed while the call waited.
    const auto reply =
        remote::callForForm(this, m_context, kBusiness, pageParams(KQOwnID, edtCarSearch->text(), window));
    if (!reply)
        return false;
    const rpc::Table vehicles = reply->dataset(0);
    // An empty page is still a successful request: the nothing-found sheet shows, unlike the empty
    // grid that a count of 0 leaves.
    if (vehicles.rows.isEmpty()) {
        kbmtblCarOwner->close();
        grdCarOwner->cards()->reset(0);
        showCards(false);
        if (!m_focusStaysInSearch)
            btnReSearch->setFocus();
        return true;
    }
    rpc::tableToMemTable(vehicles, *kbmtblCarOwner);
    // The company table is refilled only when the reply carries a second dataset.
    if (reply->datasetCount() > 1)
        rpc::tableToMemTable(reply->dataset(1), *kbmtblCompany);
    // The cards are rebuilt for the new row count before card 0 is made current.
    grdCarOwner->cards()->reset(kbmtblCarOwner->recordCount());
    showCards(true);
    grdCarOwner->setCurrentCard(0);
    if (!m_focusStaysInSearch)
        grdCarOwner->setFocus();
    emit headerChanged(20, QStringLiteral("选择车辆"));
    // Enabled exactly when the loaded page holds vehicles.
    btnCarOwnNext->setEnabled(kbmtblCarOwner->recordCount() > 0);
    return true;
}

void GuideVehiclePage::showCards(bool found)
{
    // The cast gives the conditional a common type.
    pgcVehicles->setCurrentWidget(found ? static_cast<QWidget*>(grdCarOwner) : shtNothing);
}

void GuideVehiclePage::ReloadVehiclePage()
{
    // The focused vehicle is remembered by its DocEntry, not by its row. If DocEntry "88" was on
    // card 4 and is on card 2 after the reload, card 2 becomes current; if it has gone, card 0
    // stays current from the load.
    const int focused = focusedVehicle();
    const QString id = focused >= 0 ? kbmtblCarOwner->value(focused, u"DocEntry").toString() : QString();
    // A pager that shows no page yet (0) reloads page 1.
    const paging::PageWindow window = pager->window(qMax(1, pager->shownPage()));
    bool loaded = false;
    // Returns when the page was closed or the request failed.
    if (!forms::survives(this, [&] { loaded = LoadVehiclePage(window); }) || !loaded)
        return;
    const int row = id.isEmpty() ? -1 : kbmtblCarOwner->findRow({QStringLiteral("DocEntry")}, {id});
    if (row >= 0)
        grdCarOwner->setCurrentCard(row);
}

int GuideVehiclePage::focusedVehicle() const
{
    if (!kbmtblCarOwner->active() || kbmtblCarOwner->isEmpty())
        return -1;
    const int row = grdCarOwner->currentCard();
    // An inactive or empty table gives -1. A current card out of range, such as -1 with 9 vehicles
    // loaded, falls back to row 0.
    return row >= 0 && row < kbmtblCarOwner->recordCount() ? row : 0;
}

void GuideVehiclePage::btnADDClick()
{
    contracts::VehicleRecord::Input in;
    in.append = true;
    // The new record opens in append mode with a VIN taken from the search text by handedVin.
    in.OVIN = handedVin(edtCarSearch->text());
    std::optional<contracts::VehicleRecord::Result> saved;
    if (!forms::survives(this, [&] {
            saved = m_context.forms().contracts.open<contracts::VehicleRecord>(m_context, this, in);
        }))
        return;
    // Cancelling the record clears the restriction and reloads nothing.
    KQOwnID = saved ? saved->CarOwnerID : QString();
    if (!saved)
        return;
    // A count of 0 hides the pager while the single vehicle shows.
    pager->setCount(0);
    LoadVehiclePage();
}

void GuideVehiclePage::showCardMenu(const QPoint& pos)
{
    const int row = focusedVehicle();
    // No menu for a vehicle whose HasChk is not 1.
    if (row < 0 || kbmtblCarOwner->value(row, u"HasChk").toInt() != 1)
        return;
    QMenu menu(this);
    menu.addAction(N2);
    menu.exec(grdCarOwner->viewport()->mapToGlobal(pos));
}

void GuideVehiclePage::N2Click()
{
    const int row = focusedVehicle();
    if (row < 0)
        return;
    // Checked again here, with a notice instead of silence, because the action is also reachable
    // as a plain QAction.
    if (kbmtblCarOwner->value(row, u"HasChk").toInt() != 1) {
        m_context.services().messageDlg(text::noCorrection, ui::Icon::Information, ui::Ok, this);
        return;
    }
    const auto v = [&](const char16_t* f) { return kbmtblCarOwner->value(row, QStringView(f)).toString(); };
    contracts::CarModelCorrection::Input in;
    in.Kind = QStringLiteral("1");
    in.ID = v(u"DocEntry");
    in.pKQOwnID = v(u"DocEntry");
    in.knownCarTypeID = v(u"CarTypeID");
    in.knownCarTpOrg = v(u"CarTpOrg").toInt();
    in.knownVIN = v(u"VIN");
    in.knownName = v(u"CarTypeName");
    const auto accepted = forms::openContract<contracts::CarModelCorrection>(this, m_context, in);
    // Accepting reloads the shown page and keeps the same vehicle focused.
    if (accepted)
        ReloadVehiclePage();
}

void GuideVehiclePage::btnCarOwnNextClick()
{
    const int row = focusedVehicle();
    if (row < 0)
        return;
    // choiceOf builds what the wizard gets from the focused row of the table.
    emit vehicleTaken(choiceOf(*kbmtblCarOwner, row));
}

void GuideVehiclePage::btnReSearchClick()
{
    // Only prepares a new search; nothing is searched until the user runs it.
    edtCarSearch->clear();
    showSearchHeader();
    edtCarSearch->setFocus();
}

// The grid stays the current page of the stack, empty, and the pager gets a count of 0.
void GuideVehiclePage::reset()
{
    KQOwnID.clear();
    edtCarSearch->clear();
    btnCarOwnNext->setEnabled(false);
    kbmtblCarOwner->close();
    grdCarOwner->cards()->reset(0);
    showCards(true);
    pager->setCount(0);
}
