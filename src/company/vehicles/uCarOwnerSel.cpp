/*
 * Runs a vehicle picker that counts the vehicles matching a keyword, then loads them a page at a
 * time into kbmtblCarOwner, with company names in kbmtblCompany. The same rows appear either as
 * cards painted by CarCardDelegate or as a table, and the two views share one selection model. The
 * first show runs btnSearchClick; that calls CountVehicles, which sets the pager's count and
 * chooses page 1, which in turn calls loadPage. After an add, KQOwnID limits the results to the
 * new vehicle until the next search. Choosing a vehicle copies its model, id and VIN into public
 * fields and ends with result 1, while cancel ends with 2.
 */
#include "company/vehicles/uCarOwnerSel.h"

#include "company/accounts/RecordWidgets.h"
#include "company/vehicles/CarOwnerLogic.h"
#include "company/vehicles/uCarOwnerDetail.h"
#include "controls/panelgrid/kqPanelGrid.RowNumberHeader.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "forms/PagerBar.h"
#include "forms/records/RecordTableModel.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/GlyphIcons.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/uTools.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace carowner;

namespace {

// btnView's caption doubles as its state: it names the mode a click switches to, and btnViewClick
// compares it with kTableMode.
const QString kTableMode = QStringLiteral("显示为表格模式");
const QString kCardMode = QStringLiteral("显示为卡片模式");

// A vehicle card: the fields top to bottom, the model name over two wrapped lines.
class CarCardDelegate : public QStyledItemDelegate {
public:
    // Only references are kept, so both tables must outlive the delegate; they are children of the
    // form, while the delegate is a child of lvCards.
    CarCardDelegate(MemTable& vehicles, MemTable& companies, QObject* parent)
        : QStyledItemDelegate(parent), m_vehicles(vehicles), m_companies(companies)
    {
    }
    // All cards have the same fixed size, which suits setUniformItemSizes in buildViews.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {236, 188}; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        const auto v = [&](const char16_t* f) { return m_vehicles.value(row, QStringView(f)).toString(); };
        // A 5 px inset on every side leaves a 10 px gap between neighbouring cards.
        const QRect card = option.rect.adjusted(5, 5, -5, -5);
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(selected ? QColor(0x2B, 0x79, 0xD0) : QColor(0xC8, 0xD0, 0xDA), selected ? 2 : 1));
        p->setBrush(selected ? QColor(0xEA, 0xF3, 0xFF) : QColor(Qt::white));
        p->drawRoundedRect(card, 6, 6);
        // Seven lines are drawn; the company line is resolved through companyCellText against the
        // company table rather than showing the raw CompnyID.
        const QList<std::pair<QString, QString>> lines = {
            {QStringLiteral("车辆称呼"), v(u"Name")},
            {QStringLiteral("车牌号码"), v(u"PlateNum")},
            {QStringLiteral("车型简称"), v(u"CarTypeName")},
            {QStringLiteral("车架号码"), v(u"VIN")},
            {QStringLiteral("电话"), v(u"phone")},
            {QStringLiteral("手机"), v(u"Mobile1")},
            {QStringLiteral("车辆单位"), companyCellText(m_companies, v(u"CompnyID"))}};
        QFont f = option.font;
        const QFontMetrics fm(f);
        // Each line is the font height plus 3; with a 14 px font that gives 17 px, and 34 px for
        // the model line.
        const int lh = fm.height() + 3;
        // The labels column is as wide as the widest label plus 2 px, so every value starts at the
        // same x.
        const int labelWidth = fm.horizontalAdvance(QStringLiteral("车辆单位：")) + 2;
        int y = card.top() + 8;
        for (int i = 0; i < lines.size(); ++i) {
            const int height = i == 2 ? 2 * lh : lh;  // the model name wraps over two lines
            const QRect label(card.left() + 8, y, labelWidth, lh);
            // The value runs from 2 px past the label to about 8 px inside the card's right edge.
            const QRect value(label.right() + 2, y, card.right() - label.right() - 10, height);
            p->setPen(QColor(0x70, 0x78, 0x84));
            p->setFont(f);
            p->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, lines[i].first + QStringLiteral("："));
            QFont vf = f;
            vf.setBold(i == 0);
            p->setFont(vf);
            p->setPen(i == 0 ? QColor(0x1F, 0x4E, 0x8C) : QColor(0x22, 0x22, 0x22));
            // The model name is elided at twice the box width, so word wrap fills two lines before
            // the ellipsis; every other value is elided at one width.
            p->drawText(value, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                        QFontMetrics(vf).elidedText(lines[i].second, Qt::ElideRight, value.width() * (i == 2 ? 2 : 1)));
            y += height;
        }
        p->restore();
    }

private:
    MemTable& m_vehicles;
    MemTable& m_companies;
};

// A button of the picker: none is a default button (Enter belongs to the search and the list).
QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    QPushButton* b = forms::button(parent, text, name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TFrmCarOwnerSel::TFrmCarOwnerSel(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmCarOwnerSel"), QStringLiteral("车辆选择"));
    kbmtblCarOwner = new MemTable(this);
    kbmtblCompany = new MemTable(this);
    model = new records::RecordTableModel(kbmtblCarOwner, this);
    model->setColumnSpecs({{QStringLiteral("CDocNum"), QStringLiteral("车辆\r\n编号")},
                           {QStringLiteral("PlateNum"), QStringLiteral("车牌\r\n号码")},
                           {QStringLiteral("CarTypeName"), QStringLiteral("车型简称")},
                           {QStringLiteral("Name"), QStringLiteral("车辆\r\n称呼")},
                           {QStringLiteral("Sex"), QStringLiteral("性别")},
                           {QStringLiteral("phone"), QStringLiteral("电话")},
                           {QStringLiteral("Mobile1"), QStringLiteral("手机")},
                           {QStringLiteral("VIN"), QStringLiteral("车架号码")},
                           {QStringLiteral("CompnyID"), QStringLiteral("车辆单位")},
                           {QStringLiteral("Address"), QStringLiteral("地址")},
                           {QStringLiteral("CarTpOrg"), QStringLiteral("车型来源")}});
    showCodedCells(*model, *kbmtblCompany);

    // Made in the order of the tab key.
    QHBoxLayout* head = buildSearchHead();
    buildViews();
    // setLoad makes the pager call loadPage for each page it chooses, including page 1 from
    // CountVehicles.
    pager = new paging::PageBar(services(), 9, this, {.margins = {}});
    pager->setLoad([this](int page) { return loadPage(page); });
    QHBoxLayout* buttons = buildButtons();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(8);
    root->addLayout(head);
    root->addWidget(pgcView, 1);
    root->addWidget(pager);
    root->addLayout(buttons);
    setMinimumSize(790, 680);
    FormCreate();
}

QHBoxLayout* TFrmCarOwnerSel::buildSearchHead()
{
    auto* searchLabel = new QLabel(QStringLiteral("关键字（车牌号码/车辆称呼/车架号码）："), this);
    edtSearch = forms::limitedEdit(this, QStringLiteral("edtSearch"), 20);
    edtSearch->setPlaceholderText(QStringLiteral("请输入要查找车辆的称呼、车牌号码或者车架号码。"));
    edtSearch->installEventFilter(this);
    btnSearch = button(this, QStringLiteral("查找车辆(&S)"), "btnSearch");
    btnSearch->setIcon(ui::glyphIcon(ui::Glyph::Search));
    btnView = button(this, kTableMode, "btnView");
    connect(btnSearch, &QPushButton::clicked, this, &TFrmCarOwnerSel::btnSearchClick);
    connect(btnView, &QPushButton::clicked, this, &TFrmCarOwnerSel::btnViewClick);
    auto* head = new QHBoxLayout;
    head->addWidget(searchLabel);
    head->addWidget(edtSearch, 1);
    head->addWidget(btnSearch);
    head->addSpacing(12);
    head->addWidget(btnView);
    return head;
}

// The vehicles as cards or as a table, one selection for both; a double click chooses.
void TFrmCarOwnerSel::buildViews()
{
    lvCards = new QListView(this);
    lvCards->setObjectName(QStringLiteral("lvCards"));
    lvCards->setModel(model);
    lvCards->setViewMode(QListView::IconMode);
    lvCards->setFlow(QListView::LeftToRight);
    lvCards->setWrapping(true);
    lvCards->setResizeMode(QListView::Adjust);
    lvCards->setMovement(QListView::Static);
    lvCards->setUniformItemSizes(true);
    lvCards->setSelectionMode(QAbstractItemView::SingleSelection);
    lvCards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvCards->setItemDelegate(new CarCardDelegate(*kbmtblCarOwner, *kbmtblCompany, lvCards));
    lvCards->setStyleSheet(QStringLiteral("QListView { background: #F3F5F8; }"));
    grdTable = new QTableView(this);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setVerticalHeader(new kq::TkqRowNumberHeader(grdTable));
    grdTable->setModel(model);
    // The table takes lvCards' selection model, so a selection made in one view appears in the
    // other and survives a mode switch.
    grdTable->setSelectionModel(lvCards->selectionModel());
    grdTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTable->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTable->setAlternatingRowColors(true);
    grdTable->horizontalHeader()->setStretchLastSection(true);
    grdTable->horizontalHeader()->setMinimumHeight(40);
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{lvCards, grdTable}) {
        view->installEventFilter(this);
        connect(view, &QAbstractItemView::doubleClicked, this, [this] {
            // Double clicks are ignored while btnSelect is disabled, that is, while the last count
            // found no vehicles.
            if (btnSelect->isEnabled())
                btnSelectClick();
        });
    }
    // Moves the model's current row along with the views' current index; select and edit then read
    // the current row from kbmtblCarOwner.
    connect(lvCards->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (current.isValid())
            model->setCurrentRow(current.row());
    });
    pgcView = new QStackedWidget(this);
    pgcView->addWidget(lvCards);
    pgcView->addWidget(grdTable);
}

QHBoxLayout* TFrmCarOwnerSel::buildButtons()
{
    btnAdd = button(this, QStringLiteral("新增车辆(&A)"), "btnAdd");
    btnAdd->setIcon(ui::glyphIcon(ui::Glyph::Add));
    btnEdit = button(this, QStringLiteral("修改车辆(&E)"), "btnEdit");
    btnEdit->setIcon(ui::glyphIcon(ui::Glyph::Edit));
    btnSelect = button(this, QStringLiteral("选定车辆(&D)"), "btnSelect");
    btnCancel = button(this, QStringLiteral("取消(&C)"), "btnCancel");
    // Both stay disabled until CountVehicles finds at least one vehicle.
    btnSelect->setEnabled(false);
    btnEdit->setEnabled(false);
    connect(btnAdd, &QPushButton::clicked, this, &TFrmCarOwnerSel::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFrmCarOwnerSel::btnEditClick);
    connect(btnSelect, &QPushButton::clicked, this, &TFrmCarOwnerSel::btnSelectClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    return accounts::pickerButtons(btnAdd, btnEdit, btnSelect, btnCancel);
}

TFrmCarOwnerSel::~TFrmCarOwnerSel() = default;

QString TFrmCarOwnerSel::chosenName() const
{
    const int row = kbmtblCarOwner->currentRow();
    // With no current row the name is empty, which is what the confirmation text then receives.
    return row < 0 ? QString() : kbmtblCarOwner->value(row, u"Name").toString();
}

void TFrmCarOwnerSel::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // Only the first show starts a search; later shows, such as after a nested dialog closes,
    // leave the rows alone.
    if (m_shown)
        return;
    m_shown = true;
    btnSearchClick();
}

void TFrmCarOwnerSel::btnSearchClick()
{
    const auto enable = forms::disabledWhile(btnSearch);
    // Every new search drops the single-vehicle restriction left by btnAddClick.
    KQOwnID.clear();
    m_keyword = edtSearch->text().trimmed();
    // The keyword is kept in m_keyword for paging; the box is cleared only if the picker still
    // exists after the count.
    if (forms::survives(this, [this] { CountVehicles(); }))
        edtSearch->clear();
}

void TFrmCarOwnerSel::CountVehicles()
{
    // Closing before the count means that if it fails, active() is false, and select and edit
    // return without acting.
    kbmtblCarOwner->close();
    int count = 0;
    std::optional<remote::BusinessReply> reply;
    if (!forms::survives(this, [&] { reply = remote::callForForm(this, context(), kBusiness, countParams(KQOwnID, m_keyword)); }))
        return;
    if (reply) {
        const rpc::Table t = reply->dataset(0);
        const qsizetype c = t.fieldIndex(u"CountNum");
        // When the reply has no row, or no CountNum field, the count is 0.
        count = t.rows.isEmpty() || c < 0 ? 0 : int(t.rows[0][c].toInteger());
        pager->setCount(count);
        // The first page loads at once: the wait may close the picker.
        if (count > 0 && !pager->choosePage(1))
            return;
    }
    // When the reply is empty, count stays 0: the buttons are disabled and the no-vehicle message
    // is shown.
    const bool any = count > 0;
    btnSelect->setEnabled(any);
    btnEdit->setEnabled(any);
    if (!any)
        services().messageDlg(text::noVehicle, ui::Icon::Information, ui::Ok, this);
}

bool TFrmCarOwnerSel::loadPage(int page, const QString& focusId)
{
    // Pages outside 1..pages() are refused; after a count of 0 that means every page.
    if (page < 1 || page > pager->pages())
        return false;
    // Each request takes a new number, and only the reply whose number is still current may fill
    // the tables.
    const quint64 load = ++m_load;
    const auto reply =
        remote::callForForm(this, context(), kBusiness, pageParams(KQOwnID, m_keyword, pager->window(page)));
    // A failed page (or a picker gone meanwhile) leaves the rows; an answer overtaken by a newer page is dropped.
    if (!reply || load != m_load)
        return false;
    // Companies are filled before vehicles, so the cards and company cells find names when the
    // vehicle rows arrive.
    RtcDataSetToMemTable(reply->dataset(1), *kbmtblCompany);
    RtcDataSetToMemTable(reply->dataset(0), *kbmtblCarOwner);
    // After an edit, the edited vehicle is made current again by its DocEntry.
    if (!focusId.isEmpty())
        kbmtblCarOwner->locate(QStringLiteral("DocEntry"), focusId);
    grdTable->resizeColumnsToContents();
    grdTable->resizeRowsToContents();
    selectCurrentInViews();
    // Focus goes to the visible view, so Enter there chooses the vehicle (see eventFilter).
    pgcView->currentWidget()->setFocus();
    return true;
}

void TFrmCarOwnerSel::selectCurrentInViews()
{
    if (kbmtblCarOwner->isEmpty())
        return;
    // When no row is current (-1), row 0 is selected.
    const QModelIndex index = model->index(std::max(kbmtblCarOwner->currentRow(), 0), 0);
    lvCards->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TFrmCarOwnerSel::btnSelectClick()
{
    const int row = kbmtblCarOwner->currentRow();
    if (!kbmtblCarOwner->active() || kbmtblCarOwner->isEmpty() || row < 0)
        return;
    // Returns when the picker closed while asking or the user answered no.
    if (!forms::unlessClosed(
            this, [this] { return services().askYesNo(text::confirmChoice(chosenName()), text::confirmCaption, this); }))
        return;
    const auto v = [&](const char16_t* f) { return kbmtblCarOwner->value(row, QStringView(f)).toString(); };
    // All four values are copied as strings, CarTpOrg included.
    CarTpOrg = v(u"CarTpOrg");
    KQOwnID = v(u"DocEntry");
    CarTypeID = v(u"CarTypeID");
    CVIN = v(u"VIN");
    done(1);
}

void TFrmCarOwnerSel::btnAddClick()
{
    const auto id = forms::runModal<TFrmCarOwnerDetail>(services(), context(), this, {});
    if (!id)
        return;
    // Just the new vehicle, ready to be chosen; the next search lifts the restriction.
    KQOwnID = *id;
    // Recounting with KQOwnID set shows only the new vehicle and re-enables select and edit.
    CountVehicles();
}

void TFrmCarOwnerSel::btnEditClick()
{
    const int row = kbmtblCarOwner->currentRow();
    if (!kbmtblCarOwner->active() || kbmtblCarOwner->isEmpty() || row < 0)
        return;
    TFrmCarOwnerDetail::Input input = TFrmCarOwnerDetail::editInput(*kbmtblCarOwner, row, *kbmtblCompany);
    input.modelButtonText = QStringLiteral("变更车辆信息(&G)");
    // The id is copied before the dialog runs, so the page reload below can re-focus this vehicle.
    const QString id = input.carOwnerId;
    if (!forms::runModal<TFrmCarOwnerDetail>(services(), context(), this, input))
        return;
    // Reloads the page currently shown, not page 1, then re-focuses the edited vehicle.
    loadPage(pager->shownPage(), id);
}

void TFrmCarOwnerSel::btnViewClick()
{
    // When the caption is kTableMode the table is shown; the caption then switches to the card
    // mode.
    const bool toTable = btnView->text() == kTableMode;
    pgcView->setCurrentWidget(toTable ? static_cast<QWidget*>(grdTable) : static_cast<QWidget*>(lvCards));
    btnView->setText(toTable ? kCardMode : kTableMode);
}

bool TFrmCarOwnerSel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the search box moves focus to btnSearch instead of searching, and the key is
        // consumed.
        if (watched == edtSearch && EnterAsTab::isEnterKey(key)) {
            btnSearch->setFocus();
            return true;
        }
        // Enter in either view chooses the current vehicle when selection is enabled; the key is
        // consumed either way.
        if ((watched == lvCards || watched == grdTable) && EnterAsTab::isEnterKey(key)) {
            if (btnSelect->isEnabled())
                btnSelectClick();
            return true;
        }
    }
    return TFrmBase::eventFilter(watched, event);
}
