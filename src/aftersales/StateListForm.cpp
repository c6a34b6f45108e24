/*
 * Builds and drives the search head shared by the state lists. buildHead lays out a first row (the
 * state title, the vehicle fields, search, refresh, the more link and the page buttons) and a
 * further row (order number, period and clear button), then hands these widgets to the paging base
 * in a CardListHead. readSearch turns the fields into filter lines kept in FSearchPaxParem.
 * enterState switches FDocKind, empties both the fields and the kept lines, and counts again. The
 * remaining methods serve the cards: userName looks users up in kbmtblUser, and the helpers open
 * orders, format amounts and wire the quality badges.
 */
#include "aftersales/StateListForm.h"

#include "aftersales/StateLists.h"
#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"
#include "forms/CardListFrame.h"
#include "forms/ClearConditionsButton.h"
#include "forms/FormRegistry.h"
#include "forms/FormWidgets.h"
#include "forms/ListRequestLines.h"
#include "forms/cards/EnquiryCardIcons.h"
#include "forms/cards/EnquiryCardText.h"
#include "forms/contracts/Orders.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace aftersales {

namespace {

// Height of the first head row, which is also reported to the base as the head's fixed height.
constexpr int kHeadRow = 40;

}  // namespace

StateListForm::StateListForm(AppContext& context, paging::CardListSpec spec, HeadLook look, QWidget* parent)
    : TFrmBase(context, parent), paging::CardListForm(*this, context, services(), std::move(spec)),
      m_look(std::move(look))
{
    // userName returns empty until this table is active, so cards built before any users arrive
    // still work.
    kbmtblUser = new MemTable(this);
}

StateListForm::~StateListForm() = default;

// ---- head ----------------------------------------------------------------------------------------------------------

paging::CardListHead StateListForm::buildHead()
{
    auto [panel, rows] = headPanel(6);
    pnlHead = panel;

    // The head holds its title, three conditions and seven buttons within the cards' width.
    auto [first, row] = headRow(panel, kHeadRow, 4);
    // The longest state label by character count goes to headTitle so the title has room for every
    // state; with the strict comparison, the first of equally long labels is the one kept.
    QString widest;
    for (const QString& label : m_look.stateLabels)
        if (label.size() > widest.size())
            widest = label;
    lblSel1 = paging::headTitle(first, m_look.stateLabels.value(0), widest, headFont(13));
    lblSel1->setObjectName(QStringLiteral("lblSel1"));
    row->addWidget(lblSel1);
    // The tie copies the four vehicle widgets into the members that readSearch, btnClearClick and
    // the picker connection below use.
    const VehicleFields vehicle = headVehicleFields(row, first, m_look.vehicleWidths);
    std::tie(edtPartName, edtPlateNum, btndtCarOwner, btnCarOwner) =
        std::tie(vehicle.partName, vehicle.plate, vehicle.owner, vehicle.pick);
    btnSearch = forms::button(first, QStringLiteral("搜索"), "btnSearch", 48);
    row->addWidget(btnSearch);
    btn1 = forms::button(first, QStringLiteral("刷新"), "btn1", 48);
    row->addWidget(btn1);
    lblMoreS = paging::moreLink(first);
    lblMoreS->setObjectName(QStringLiteral("lblMoreS"));
    row->addWidget(lblMoreS);
    row->addStretch(1);
    std::tie(btnLast, btnNext) = paging::headPageButtons(first);
    btnLast->setObjectName(QStringLiteral("btnLast"));
    row->addWidget(btnLast);
    row->addWidget(btnNext);
    rows->addWidget(first);

    QHBoxLayout* more = nullptr;
    // The further row's height comes from the look, and the row is returned as the head's further
    // part beside the more link.
    std::tie(pnlMoreS, more) = furtherRow(panel, "pnlMoreS", m_look.furtherHeight);
    edtDocNum = headField(more, pnlMoreS, QStringLiteral("所属采购单号："), "edtDocNum", 150);
    more->addSpacing(12);
    // The four names and the field order (from-check, from-date, to-check, to-date) match the
    // groups passed to readCommonConditions and clearCommonConditions.
    const DateRange period = headDateRange(more, pnlMoreS, m_look.periodCaption, {"chkF", "dtpF", "chkE", "dtpE"});
    std::tie(chkF, dtpF, chkE, dtpE) = std::tie(period.fromOn, period.from, period.toOn, period.to);
    btnClear = paging::clearConditionsButton(more, pnlMoreS, 12);
    rows->addWidget(pnlMoreS);

    // The clear button only empties fields; in the shared form it leaves the kept conditions
    // alone.
    connect(btnClear, &QPushButton::clicked, this, &StateListForm::btnClearClick);
    connect(btnCarOwner, &QToolButton::clicked, this, [this] { pickOwner(); });
    for (QWidget* w : std::initializer_list<QWidget*>{edtPartName, edtPlateNum, edtDocNum, dtpF, dtpE})
        bindEnterAsTab(w);

    // The search and refresh buttons are passed to the base rather than connected here.
    return {.panel = panel, .fixedHeight = kHeadRow, .further = pnlMoreS, .moreLink = lblMoreS,
            .searchButtons = {btnSearch}, .refreshButtons = {btn1}, .prior = btnLast, .next = btnNext,
            .owner = btndtCarOwner};
}

// ---- search and states ---------------------------------------------------------------------------------------------

void StateListForm::readSearch()
{
    paging::SearchConditions in;
    // The common conditions come from part name, plate and the period, whose dates count only
    // where their check boxes are set by the shared reader; the order number is added separately.
    readCommonConditions(in, edtPartName, edtPlateNum, {chkF, dtpF, chkE, dtpE});
    in.docNum = edtDocNum->text();
    FSearchPaxParem = paging::searchLines(in);
}

ParamText StateListForm::listLines() const
{
    // The count and every page request ask for whatever state FDocKind holds at that moment.
    return aftersales::listLines(FDocKind);
}

QString StateListForm::nothingFoundText() const
{
    return kNothingFound;
}

void StateListForm::enterState(const QString& docKind, const QString& label)
{
    // A reload a card asked for belongs to the state left.
    reloadTimer()->stop();
    // The steps run in order: stop the pending reload, switch the state, empty the fields (through
    // the virtual btnClearClick, which a subclass may extend), drop the kept lines so the count
    // has no conditions, then count from page 1.
    FDocKind = docKind;
    lblSel1->setText(label);
    btnClearClick();
    FSearchPaxParem.clear();
    QueryPageCount();
}

void StateListForm::btnClearClick()
{
    clearCommonConditions(edtPartName, edtPlateNum, btndtCarOwner, {chkF, dtpF, chkE, dtpE});
    edtDocNum->clear();
}

QString StateListForm::userName(const QString& userId) const
{
    // An empty id, an inactive table and an unknown id all give an empty name. When several rows
    // share an id, the first one scanned wins.
    if (userId.isEmpty() || !kbmtblUser->active())
        return {};
    for (int r = 0; r < kbmtblUser->recordCount(); ++r)
        if (kbmtblUser->value(r, u"DocEntry").toString() == userId)
            return kbmtblUser->value(r, u"ShowName").toString();
    return {};
}

// ---- cards ---------------------------------------------------------------------------------------------------------

void StateListForm::openOrder(const QString& orderId, const QString& docNum)
{
    const forms::FormRegistry& registry = context().forms();
    // Nothing happens without an order id or when no OrderDetail contract is registered.
    if (orderId.isEmpty() || !registry.contracts.has<contracts::OrderDetail>())
        return;
    registry.contracts.open<contracts::OrderDetail>(context(), this, {orderId, docNum});
}

QString StateListForm::moneyText(QStringView field) const
{
    // Reads the field from kbmtblOrder's current record.
    return enquirycards::priceText(kbmtblOrder->fieldByName(field).asCurrency());
}

void StateListForm::showQuality(kq::TkqImage* image, const QString& quality, const QString& remark)
{
    const int index = enquirycards::qualityImage(quality);
    // A quality without a badge index leaves the image's existing picture in place.
    if (index >= 0)
        image->setPicture(enquirycards::qualityBadge(index));
    image->setToolTip(remark);
    // quality and remark are captured by value, so the click still shows them after the caller's
    // strings are gone.
    image->events.OnClick = [this, quality, remark](QObject*) {
        services().messageDlg(enquirycards::qualityClickText(quality, remark), ui::Icon::Information, ui::Ok, this);
    };
}

}  // namespace aftersales
