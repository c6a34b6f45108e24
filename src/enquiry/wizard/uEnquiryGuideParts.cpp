/*
 * Builds page 2. On the left is a scrolling list of tiles for the lines already added, with their
 * count. On the right are a search edit with a floating suggestion list and a panel of catalogue
 * result tiles. A part reaches the enquiry by picking a suggestion or clicking a result tile (both
 * go through AddCataloguePart and the configuration dialog), or by the manual-entry dialog. Each
 * way writes into the shared tables in m_tables, adds a PartTile and emits linesChanged. FSelID
 * and FSelName hold the current catalogue choice, FSearchKey and FMatchPart the keyword reporting,
 * and FListNum the tile count that sizes the list.
 */
#include "enquiry/wizard/uEnquiryGuideParts.h"

#include "enquiry/config/PartFields.h"
#include "controls/design/kqDesign.DesignDB.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "enquiry/config/PartConfigDialog.h"
#include "enquiry/config/uPartConfigSel.h"
#include "enquiry/config/uPartManualEnter.h"
#include "enquiry/config/uSearchInfo.h"
#include "enquiry/wizard/PartTiles.h"
#include "forms/Dialogs.h"
#include "forms/FormWidgets.h"
#include "platform/core/Guid.h"
#include "platform/core/MemTable.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/BusinessCall.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace guideparts;
using guide::CatalogueTile;
using guide::PartTile;

namespace {

// The tiles of a list that are still there.
template <class Tile>
QList<Tile*> present(const QList<QPointer<Tile>>& tiles)
{
    // The QPointers turn null once a tile is destroyed, so tiles already gone through deleteLater
    // are skipped.
    QList<Tile*> out;
    for (const auto& t : tiles)
        if (t)
            out << t.data();
    return out;
}

guide::TileList* tilePanel(const QString& name, const QString& caption, int margin, int spacing)
{
    auto* panel = new guide::TileList(name, margin, spacing);
    panel->setAccessibleName(caption);
    ui::fillBackground(panel, QColor(0xF3, 0xF5, 0xF8));
    return panel;
}

}  // namespace

// A default SuggestionSource is in place until setSuggestionSource replaces it, so m_suggestions
// is never null.
GuidePartsPage::GuidePartsPage(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_suggestions(std::make_unique<SuggestionSource>())
{
    setObjectName(QStringLiteral("cxtbsht_4"));
    kbmtblPart = new MemTable(this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 6);
    root->setSpacing(6);
    auto* body = new QHBoxLayout;
    body->setSpacing(8);
    // buildLeft and buildRight create the search edit, the buttons and N1 that the connects below
    // use, so they have to run first.
    body->addWidget(buildLeft());
    body->addWidget(buildRight(), 1);
    root->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    btnClearAll = partconfig::rowButton(bottom, QStringLiteral("清空配件"), QStringLiteral("btnClearAll"), this);
    bottom->addSpacing(16);
    bottom->addWidget(new QLabel(QStringLiteral("当前选定车型："), this));
    lblCarTypeName = new QLabel(this);
    lblCarTypeName->setObjectName(QStringLiteral("lblCarTypeName"));
    lblCarTypeName->setStyleSheet(QStringLiteral("color: #1E63C4; text-decoration: underline;"));
    lblCarTypeName->setCursor(Qt::PointingHandCursor);
    lblCarTypeName->installEventFilter(this);
    bottom->addWidget(lblCarTypeName, 1);
    btnNext = partconfig::rowButton(bottom, QStringLiteral("下一步"), QStringLiteral("btnNext2"), this);
    btnCancel = partconfig::rowButton(bottom, QStringLiteral("取消"), QStringLiteral("btnCancel2"), this);
    root->addLayout(bottom);

    // The suggestion list floats over the page, under the search edit.
    ListViewName = new QTreeWidget(this);
    // A direct child of the page outside any layout: placeSuggestions sets its geometry by hand.
    ListViewName->setObjectName(QStringLiteral("ListViewName"));
    ListViewName->setColumnCount(3);
    ListViewName->setHeaderHidden(true);
    ListViewName->setRootIsDecorated(false);
    ListViewName->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewName->setColumnWidth(0, 210);
    ListViewName->setColumnWidth(1, 80);
    ListViewName->setColumnWidth(2, 1);
    // The catalogue id rides along in the row; a view stretches its last column, so it is hidden, not narrow.
    ListViewName->setColumnHidden(2, true);
    // Without focus the list leaves typing in the search edit; the edit's event filter drives it
    // with Up, Down, Enter and Escape.
    ListViewName->setFocusPolicy(Qt::NoFocus);
    ListViewName->hide();

    connect(edtSearchPart, &QLineEdit::textChanged, this, &GuidePartsPage::edtSearchPartChange);
    connect(ListViewName, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ListViewNameClick(item); });
    connect(btnSearchPart, &QPushButton::clicked, this, &GuidePartsPage::btnSearchPartClick);
    connect(btnManualEnter, &QPushButton::clicked, this, &GuidePartsPage::btnManualEnterClick);
    connect(btnButton1, &QPushButton::clicked, this, &GuidePartsPage::btnButton1Click);
    connect(btnClearAll, &QPushButton::clicked, this, &GuidePartsPage::btnClearAllClick);
    // The context menu's "全部清空" and the button share one handler, confirmation included.
    connect(N1, &QAction::triggered, this, &GuidePartsPage::btnClearAllClick);
    connect(btnNext, &QPushButton::clicked, this, &GuidePartsPage::nextRequested);
    connect(btnCancel, &QPushButton::clicked, this, &GuidePartsPage::cancelRequested);
}

GuidePartsPage::~GuidePartsPage() = default;

QWidget* GuidePartsPage::buildLeft()
{
    auto* left = new QWidget(this);
    left->setFixedWidth(221 + 18);
    auto* rows = new QVBoxLayout(left);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    auto* head = new QHBoxLayout;
    const QString listCaption = QStringLiteral("已添加配件列表");
    auto* caption = new QLabel(listCaption, left);
    caption->setStyleSheet(QStringLiteral("font-weight: bold; color: #2B5C9E;"));
    head->addWidget(caption);
    lblListNum = new QLabel(QStringLiteral("0"), left);
    lblListNum->setObjectName(QStringLiteral("lblListNum"));
    lblListNum->setStyleSheet(QStringLiteral("color: #C0392B; font-weight: bold;"));
    head->addWidget(lblListNum);
    head->addStretch(1);
    rows->addLayout(head);
    sbxEqyPart = new guide::TileScrollBox(left);
    sbxEqyPart->setObjectName(QStringLiteral("sbxEqyPart"));
    // The panel is sized by hand: its width is fixed below, and updateListHeight sets its height
    // to FListNum * kTileHeight.
    sbxEqyPart->setWidgetResizable(false);
    flwpnlEqyPart = tilePanel(QStringLiteral("flwpnlEqyPart"), listCaption, 0, 0);
    flwpnlEqyPart->setFixedSize(221, 0);
    flwpnlEqyPart->setContextMenuPolicy(Qt::CustomContextMenu);
    sbxEqyPart->setWidget(flwpnlEqyPart);
    rows->addWidget(sbxEqyPart, 1);
    N1 = new QAction(QStringLiteral("全部清空"), this);
    N1->setObjectName(QStringLiteral("N1"));
    // Both the scroll box and the panel offer the menu, so a right-click on the tiles or on the
    // empty area below them works.
    for (QWidget* w : std::initializer_list<QWidget*>{sbxEqyPart, flwpnlEqyPart}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& pos) {
            QMenu menu(this);
            menu.addAction(N1);
            menu.exec(w->mapToGlobal(pos));
        });
    }
    return left;
}

QWidget* GuidePartsPage::buildRight()
{
    auto* right = new QWidget(this);
    auto* rows = new QVBoxLayout(right);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("配件名称"), right));
    edtSearchPart = forms::lineEdit(right, "edtSearchPart");
    edtSearchPart->setMinimumWidth(260);
    edtSearchPart->installEventFilter(this);
    bar->addWidget(edtSearchPart, 1);
    btnSearchPart = partconfig::rowButton(bar, QStringLiteral("搜索"), QStringLiteral("btnSearchPart"), right);
    btnManualEnter =
        partconfig::rowButton(bar, QStringLiteral("手动录入配件信息"), QStringLiteral("btnManualEnter"), right);
    btnButton1 = partconfig::rowButton(bar, QStringLiteral("详细操作说明"), QStringLiteral("btnButton1"), right);
    rows->addLayout(bar);

    shtPartResult = new QWidget(right);
    shtPartResult->setObjectName(QStringLiteral("shtPartResult"));
    auto* sheet = new QVBoxLayout(shtPartResult);
    sheet->setContentsMargins(0, 0, 0, 0);
    const QString resultCaption = QStringLiteral("配件查询结果");
    auto* caption = new QLabel(resultCaption, shtPartResult);
    caption->setStyleSheet(QStringLiteral("font-weight: bold; color: #2B5C9E;"));
    sheet->addWidget(caption);
    sbxPart = new guide::TileScrollBox(shtPartResult);
    sbxPart->setObjectName(QStringLiteral("sbxPart"));
    sbxPart->setWidgetResizable(false);
    flwpnlPart2 = tilePanel(QStringLiteral("flwpnlPart2"), resultCaption, kTileSpacing, 7);
    // Height 0 until layoutResults sizes the panel for its tiles.
    flwpnlPart2->setFixedHeight(0);
    sbxPart->setWidget(flwpnlPart2);
    sheet->addWidget(sbxPart, 1);
    rows->addWidget(shtPartResult, 1);
    return right;
}

void GuidePartsPage::setSuggestionSource(std::unique_ptr<SuggestionSource> source)
{
    // A null source is ignored and the current one kept.
    if (source)
        m_suggestions = std::move(source);
}

QList<PartTile*> GuidePartsPage::partTiles() const
{
    return present(m_tiles);
}

QList<CatalogueTile*> GuidePartsPage::catalogueTiles() const
{
    return present(m_results);
}

PartTile* GuidePartsPage::tileOf(const QString& lineId) const
{
    // A linear search by line id; nullptr when no tile shows that line.
    for (PartTile* t : partTiles())
        if (t->lineId() == lineId)
            return t;
    return nullptr;
}

// ---- suggestions ---------------------------------------------------------------------------------------------------

void GuidePartsPage::placeSuggestions()
{
    // The edit's bottom-left corner in page coordinates. The list opens 1 px right of and below
    // it, as wide as the edit and 200 px high. Its first column is the edit width less 90, kept
    // between 200 and 230: a 400 px edit gives 230, a 260 px edit gives 200.
    const QPoint at = edtSearchPart->mapTo(this, QPoint(0, edtSearchPart->height()));
    ListViewName->setGeometry(at.x() + 1, at.y() + 1, edtSearchPart->width(), 200);
    ListViewName->setColumnWidth(0, qBound(200, edtSearchPart->width() - 90, 230));
}

void GuidePartsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize moves the floating list and recomputes the result columns.
    placeSuggestions();
    layoutResults();
}

void GuidePartsPage::hideSuggestions()
{
    ListViewName->hide();
    // FSearchCount is 0 whenever the list is hidden.
    FSearchCount = 0;
}

void GuidePartsPage::edtSearchPartChange(const QString& text)
{
    // A blank text cancels any fetch still pending as well as hiding the list.
    if (text.trimmed().isEmpty()) {
        m_suggestions->cancel();
        hideSuggestions();
        return;
    }
    // The text equals FSelName right after chooseSuggestion writes it, so choosing does not start
    // a new fetch.
    if (text != FSelName)
        ShowPartSuggestions(text);
}

void GuidePartsPage::ShowPartSuggestions(const QString& text)
{
    // Without suggestions (nullopt) the old list and selection stay as they were.
    const auto suggestions = forms::unlessClosed(this, [&] { return m_suggestions->fetch(text); });
    if (!suggestions)
        return;
    ListViewName->clear();
    for (const autocomplete::Suggestion& s : *suggestions) {
        // Column 1 stays empty; column 2, hidden, carries the catalogue id.
        auto* item = new QTreeWidgetItem(ListViewName, {s.Name, QString(), s.DocEntry});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    FSearchCount = ListViewName->topLevelItemCount();
    FSelName.clear();
    FSelID.clear();
    if (FSearchCount == 0) {
        ListViewName->hide();
        return;
    }
    FSearchKey = edtSearchPart->text();
    FMatchPart.clear();
    placeSuggestions();
    ListViewName->show();
    ListViewName->raise();
    QTreeWidgetItem* first = ListViewName->topLevelItem(0);
    // When the typed text equals the first suggestion exactly, it becomes the choice, so Enter
    // adds it without the arrow keys. Otherwise FSelID stays empty and Enter runs a full search.
    if (edtSearchPart->text() == first->text(0)) {
        FSelName = first->text(0);
        FSelID = first->text(2);
        ListViewName->setCurrentItem(first);
    }
    // Opening suggestions drops the previous search's result tiles.
    clearResults();
}

void GuidePartsPage::chooseSuggestion(QTreeWidgetItem* item)
{
    ListViewName->setCurrentItem(item);
    FSelName = item->text(0);
    FSelID = item->text(2);
    edtSearchPart->setText(FSelName);  // equals FSelName: asks nothing new
    // Puts the cursor at the end of the chosen name.
    edtSearchPart->setCursorPosition(int(edtSearchPart->text().size()));
}

// A click chooses, closes the list and opens the configuration dialog at once.
void GuidePartsPage::ListViewNameClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    chooseSuggestion(item);
    hideSuggestions();
    AddCataloguePart();
}

bool GuidePartsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblCarTypeName && event->type() == QEvent::MouseButtonRelease) {
        emit carTypeClicked();
        return true;
    }
    if (watched != edtSearchPart)
        return QWidget::eventFilter(watched, event);
    // A click in a non-empty edit fetches and shows the suggestions again.
    if (event->type() == QEvent::MouseButtonPress && !edtSearchPart->text().trimmed().isEmpty()) {
        ShowPartSuggestions(edtSearchPart->text());
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape closes an open suggestion list; only an Escape with nothing open reaches the wizard (quit).
        if (key->key() == Qt::Key_Escape && ListViewName->isVisible()) {
            m_suggestions->cancel();
            hideSuggestions();
            return true;
        }
        // Enter on a blank text is swallowed. Otherwise a chosen suggestion is added, and without
        // one the catalogue search runs.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (edtSearchPart->text().trimmed().isEmpty())
                return true;
            m_suggestions->cancel();
            hideSuggestions();
            if (!FSelID.isEmpty())
                AddCataloguePart();
            else
                btnSearchPartClick();
            return true;
        }
        // With 3 items: no current item plus Down selects item 0; Down at item 2 and Up at item 0
        // change nothing. Each move writes the item's name into the edit. While the list is open
        // the arrows never reach the edit.
        if (ListViewName->isVisible() && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            const int count = ListViewName->topLevelItemCount();
            const QTreeWidgetItem* current = ListViewName->currentItem();
            const int at = current ? ListViewName->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current)) : -1;
            int target = -1;
            if (key->key() == Qt::Key_Down)
                target = at < 0 ? 0 : (at < count - 1 ? at + 1 : -1);
            else
                target = at > 0 ? at - 1 : -1;
            if (target >= 0)
                chooseSuggestion(ListViewName->topLevelItem(target));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- catalogue search ----------------------------------------------------------------------------------------------

void GuidePartsPage::btnSearchPartClick()
{
    // The button stays disabled, and the result panel stops repainting, while the search and any
    // dialog run. The guard re-enables painting only if the panel still exists.
    const auto busy = forms::disabledWhile(btnSearchPart);
    flwpnlPart2->setUpdatesEnabled(false);
    const auto done = qScopeGuard([results = QPointer(flwpnlPart2)] {
        if (results)
            results->setUpdatesEnabled(true);
    });
    m_suggestions->cancel();
    hideSuggestions();
    FSelName.clear();
    FSelID.clear();
    const QString text = edtSearchPart->text();
    if (text.trimmed().isEmpty()) {
        const auto tell = [&] {
            m_context.services().messageDlg(text::enterPartName, ui::Icon::Information, ui::Ok, this);
        };
        // Focus returns to the edit only if the page outlived the message box.
        if (forms::survives(this, tell))
            edtSearchPart->setFocus();
        return;
    }
    clearResults();
    bool found = false;
    // Stops when the page went away or no reply came (SearchParts false).
    if (!forms::survives(this, [&] { found = SearchParts(text); }) || !found)
        return;
    if (kbmtblPart->active() && !kbmtblPart->isEmpty()) {
        FSelName.clear();
        FSelID.clear();
        // A new search: keyword reporting starts over, so each part can be reported once for this
        // text.
        FSearchKey = text;
        FMatchPart.clear();
        for (int r = 0; r < kbmtblPart->recordCount(); ++r)
            AddCatalogueTile(kbmtblPart->value(r, u"DocEntry").toString(), kbmtblPart->value(r, u"Name").toString());
        layoutResults();
        shtPartResult->show();
        return;
    }
    // No rows: an advice dialog lets the user switch to manual entry; any other answer selects the
    // text for retyping. The QPointer makes the delete harmless if the dialog went with the page.
    QPointer<TFrmSearchInfo> advice = new TFrmSearchInfo(m_context, this);
    advice->setWindowTitle(QStringLiteral("信息提示"));
    const auto answer =
        forms::unlessClosed(this, [&] { return std::optional(m_context.services().execDialog(advice)); });
    delete advice.data();
    if (!answer)
        return;
    if (*answer == TFrmSearchInfo::kManualEntry) {
        btnManualEnterClick();
    } else {
        edtSearchPart->selectAll();
        edtSearchPart->setFocus();
    }
}

bool GuidePartsPage::SearchParts(const QString& text)
{
    const auto reply = remote::callForForm(this, m_context, kPartBusiness, searchParams(text));
    if (!reply)
        return false;
    const rpc::Table found = reply->dataset(0);
    // An empty result closes the table, which the caller reads as "nothing found" while still
    // counting the call as done.
    if (found.rows.isEmpty()) {
        kbmtblPart->close();
        return true;
    }
    rpc::tableToMemTable(found, *kbmtblPart);
    return true;
}

void GuidePartsPage::clearResults()
{
    for (const auto& t : m_results)
        if (t) {
            flwpnlPart2->layout()->removeWidget(t);
            t->hide();
            t->deleteLater();  // it may be inside its own click handler
        }
    m_results.clear();
    flwpnlPart2->tilesChanged();
    // No result tiles, so no height.
    flwpnlPart2->setFixedHeight(0);
}

void GuidePartsPage::layoutResults()
{
    flwpnlPart2->tilesChanged();
    const int width = sbxPart->viewport()->width();
    // The column count follows the viewport width. The panel is at least one tile wide, and its
    // height is 0 with no tiles.
    const int columns = resultColumns(width);
    const int height = m_results.isEmpty() ? 0 : resultAreaHeight(int(m_results.size()), columns);
    flwpnlPart2->setFixedSize(qMax(width, kTileWidth), height);
}

void GuidePartsPage::AddCatalogueTile(const QString& catalogueId, const QString& name)
{
    auto* tile = new CatalogueTile(catalogueId, name, flwpnlPart2);
    // A tile starts marked when a live line already uses its catalogue id.
    if (m_tables.lines)
        tile->setChosen(hasLiveLine(*m_tables.lines, catalogueId));
    flwpnlPart2->layout()->addWidget(tile);
    tile->show();
    connect(tile, &CatalogueTile::clicked, this, &GuidePartsPage::CatalogueTileClick);
    // The results take the wheel, and the keys, where the mouse points.
    connect(tile, &CatalogueTile::hovered, this, [this](CatalogueTile* hovered) {
        flwpnlPart2->setKeyTile(hovered);
        flwpnlPart2->setFocus(Qt::MouseFocusReason);
    });
    m_results << tile;
}

void GuidePartsPage::markCatalogue(const QString& catalogueId, bool chosen)
{
    // Marks every tile with that catalogue id, not just the first.
    for (CatalogueTile* t : catalogueTiles())
        if (t->catalogueId() == catalogueId)
            t->setChosen(chosen);
}

void GuidePartsPage::CatalogueTileClick(CatalogueTile* tile)
{
    if (!tile)
        return;
    // The tile stays disabled while its configuration dialog is open, so a second click does not
    // open another.
    const auto busy = forms::disabledWhile(tile);
    FSelID = tile->catalogueId();
    FSelName = tile->partName();
    AddCataloguePart();
}

// ---- adding, editing, removing lines -------------------------------------------------------------------------------

void GuidePartsPage::AddCataloguePart()
{
    // Needs the lines table and a chosen catalogue id; a name alone does nothing.
    if (!m_tables.lines || FSelID.isEmpty())
        return;
    // A new line starts as quality pqNew, quantity "1", with no part number or remark, and the
    // dialog loads no existing configuration.
    const auto prepare = [&](TFrmPartConfigSel& dlg) {
        dlg.ConfigAction = taAppend;
        dlg.CCstQlt = pqNew;
        dlg.CNum = QStringLiteral("1");
        dlg.CPartNo.clear();
        dlg.CRemark.clear();
        dlg.CPartID = FSelID;
        dlg.CPartName = FSelName;
        dlg.setWindowTitle(text::configCaption(FSelName));
        dlg.LoadConfig(nullptr, *m_tables.userData);
    };
    const auto confirmed = [&](TFrmPartConfigSel& dlg) {
        // The confirmed configuration is written with userData values and an empty edit id, that
        // is, as an addition.
        ApplyPartConfig(dlg.kbmtblTempPart, dlg.kbmtblTempConfig, *m_tables.userData, dlg.pnl(), QString());
        edtSearchPart->clear();
    };
    // The keyword is reported after the dialog ran, cancelled or not. Focus returns only if the
    // page lived through both steps.
    if (!configure(prepare, confirmed) || !forms::survives(this, [this] { reportKeyword(); }))
        return;
    edtSearchPart->setFocus();
}

bool GuidePartsPage::configure(const std::function<void(TFrmPartConfigSel&)>& prepare,
                               const std::function<void(TFrmPartConfigSel&)>& confirmed)
{
    QPointer<TFrmPartConfigSel> dlg = new TFrmPartConfigSel(m_context, this);
    // The dialog is freed on every path out. If the page took it along, the QPointer is null and
    // the delete does nothing.
    const auto free = qScopeGuard([&] { delete dlg.data(); });
    // Loading the configuration waits for the server too: the page, and the dialog with it, may go meanwhile.
    int answer = partconfig::kModalCancel;
    if (!forms::survives(this, [&] {
            prepare(*dlg);
            if (dlg)
                answer = m_context.services().execDialog(dlg);
        }))
        return false;
    // false means only that the page went away; a cancelled dialog still returns true, and
    // confirmed runs only on OK with the dialog still alive.
    if (answer == partconfig::kModalOk && dlg)
        confirmed(*dlg);
    return true;
}

// Tells the server once per part and search which search text led to the part (also when the part was not
// taken after all).
void GuidePartsPage::reportKeyword()
{
    // Nothing to report without a chosen id, or when this part was already reported for the
    // current search.
    if (FSelID.isEmpty() || FMatchPart.contains(FSelID))
        return;
    const QString id = FSelID;
    if (forms::survives(this, [&] {
            remote::updateForForm(this, m_context, kPartBusiness, keywordReportParams(id, FSearchKey),
                                  remote::FailureNotice::infoBox(text::reportFailed));
        }))
        FMatchPart << id;
}

void GuidePartsPage::ApplyPartConfig(MemTable& parts, MemTable& config, MemTable& values, kq::TDesginPanel* panel,
                                     const QString& editId)
{
    // The dialog panel's values are stored first, so applyPartConfig sees them. For each line it
    // hands back, a tile is added, green unless the quality is pqNew, and the matching result tile
    // is marked.
    if (panel)
        kq::StoreRecordValues(values, *panel);
    applyPartConfig(m_tables, parts, config, editId, [this](const LineView& line) {
        AddSelectedTile(line, line.CstQlt != pqNew);
        markCatalogue(line.KQPartID, true);
    });
    emit linesChanged();
}

void GuidePartsPage::AddSelectedTile(const LineView& line, bool green)
{
    auto* tile = new PartTile(line.DocEntry, line.SerialNo, line.Name, qualityText(line.CstQlt), green, flwpnlEqyPart);
    flwpnlEqyPart->layout()->addWidget(tile);
    tile->show();
    connect(tile, &PartTile::editRequested, this, &GuidePartsPage::EditSelectedPart);
    connect(tile, &PartTile::deleteRequested, this, &GuidePartsPage::DeleteSelectedPart);
    m_tiles << tile;
    // FListNum counts the tiles and sizes the list; removeTile lowers it again.
    ++FListNum;
    updateListHeight();
    flwpnlEqyPart->tilesChanged();
}

void GuidePartsPage::updateListHeight()
{
    lblListNum->setText(QString::number(FListNum));
    // For example, 5 tiles make the list 5 * kTileHeight high, and the scroll box scrolls beyond
    // that.
    flwpnlEqyPart->setFixedHeight(FListNum * kTileHeight);
}

void GuidePartsPage::EditSelectedPart(PartTile* tile)
{
    if (!tile || !m_tables.lines)
        return;
    MemTable& lines = *m_tables.lines;
    const int row = lineRow(lines, tile->lineId());
    // A tile whose line is no longer in the table does nothing.
    if (row < 0)
        return;
    QPointer<PartTile> guard(tile);
    // A tile edited by the keys has them back once its dialog is gone.
    const bool byKeys = flwpnlEqyPart->hasFocus();
    tile->setEnabled(false);
    // Runs on every exit: the tile is enabled again if it still exists, and gets the keys back if
    // it was edited by them.
    const auto enable = qScopeGuard([&] {
        if (!guard)
            return;
        guard->setEnabled(true);
        if (byKeys) {
            flwpnlEqyPart->setKeyTile(guard);
            flwpnlEqyPart->setFocus(Qt::OtherFocusReason);
        }
    });
    const LineView line = lineOf(lines, row);
    const auto prepare = [&](TFrmPartConfigSel& dlg) {
        dlg.ConfigAction = taEdit;
        dlg.CEqyPartID = line.DocEntry;
        dlg.CCstQlt = line.CstQlt;
        dlg.CNum = line.Num;
        dlg.CPartNo = line.CstPartNO;
        dlg.CRemark = line.Remark;
        dlg.CPartID = line.KQPartID;
        dlg.CPartName = line.Name;
        dlg.setWindowTitle(text::configCaption(line.Name));
        dlg.LoadConfig(m_tables.config, *m_tables.userData);
    };
    const auto confirmed = [&](TFrmPartConfigSel& dlg) {
        if (!guard)
            return;
        // A changed quality is shown on the tile at once, marked as changed.
        if (dlg.CCstQlt != line.CstQlt)
            guard->lblQuality->setText(text::changedQuality(qualityText(dlg.CCstQlt)));
        // Values of a green tile go to userDataUpdate, those of a white tile to userData; the edit
        // id tells applyPartConfig which line to replace.
        MemTable& values = guard->green() ? *m_tables.userDataUpdate : *m_tables.userData;
        ApplyPartConfig(dlg.kbmtblTempPart, dlg.kbmtblTempConfig, values, dlg.pnl(), line.DocEntry);
    };
    // After any dialog that ran, the configuration table is left unfiltered.
    if (configure(prepare, confirmed) && m_tables.config)
        m_tables.config->setFiltered(false);
}

void GuidePartsPage::DeleteSelectedPart(PartTile* tile)
{
    if (!tile || !m_tables.lines)
        return;
    const int row = lineRow(*m_tables.lines, tile->lineId());
    // Without a line row, the tile's name tooltip names it in the question.
    const QString name = row >= 0 ? lineOf(*m_tables.lines, row).Name : tile->lblName->toolTip();
    ui::Message ask{text::confirmDelete(name), text::caption, ui::Icon::Question, ui::Yes | ui::No};
    QPointer<PartTile> guard(tile);
    // The tile may be destroyed while the question is open; then nothing is removed.
    if (m_context.services().showMessage(this, ask) != ui::Yes || !guard)
        return;
    removeTile(tile);
    emit linesChanged();
}

void GuidePartsPage::removeTile(PartTile* tile)
{
    const QString lineId = tile->lineId();
    const int row = lineRow(*m_tables.lines, lineId);
    // The catalogue id is read before removeLine. The result tile loses its mark only when no live
    // line with that id remains: with two lines of the same part, deleting one keeps the mark.
    const QString catalogueId = row >= 0 ? lineOf(*m_tables.lines, row).KQPartID : QString();
    removeLine(m_tables, lineId);
    if (!catalogueId.isEmpty() && !hasLiveLine(*m_tables.lines, catalogueId))
        markCatalogue(catalogueId, false);
    m_tiles.removeAll(tile);
    flwpnlEqyPart->layout()->removeWidget(tile);
    tile->hide();
    tile->deleteLater();  // it may be inside its own click handler
    --FListNum;
    updateListHeight();
    flwpnlEqyPart->tilesChanged();
}

void GuidePartsPage::btnClearAllClick()
{
    // With no tiles there is nothing to ask.
    if (partTiles().isEmpty())
        return;
    ui::Message ask{text::clearAll, text::caption, ui::Icon::Question, ui::Yes | ui::No};
    // A page closed during the question gives nullopt, which is treated as "No".
    if (forms::unlessClosed(this, [&] { return std::optional(m_context.services().showMessage(this, ask)); })
        != ui::Yes)
        return;
    // Tiles go from last to first with repainting off; linesChanged is sent once at the end, not
    // per tile.
    flwpnlEqyPart->setUpdatesEnabled(false);
    const QList<PartTile*> tiles = partTiles();
    for (auto it = tiles.crbegin(); it != tiles.crend(); ++it)
        removeTile(*it);
    flwpnlEqyPart->setUpdatesEnabled(true);
    emit linesChanged();
}

void GuidePartsPage::btnManualEnterClick()
{
    if (!m_tables.lines)
        return;
    // The button stays disabled while the dialog is open. Afterwards it is enabled and the focus
    // restored, only if the page still exists.
    btnManualEnter->setEnabled(false);
    const auto done = qScopeGuard(forms::guarded(this, [this] {
        btnManualEnter->setEnabled(true);
        edtSearchPart->setFocus();
    }));
    QPointer<TFrmPartManualEnter> dlg = new TFrmPartManualEnter(m_context, this);
    const auto free = qScopeGuard([&] { delete dlg.data(); });
    // The dialog starts with whatever is typed in the search edit as the part name.
    dlg->edtPartName->setText(edtSearchPart->text());
    int answer = 0;
    // Only a dialog that returned kSaved, and still exists, yields a line.
    if (!forms::survives(this, [&] { answer = m_context.services().execDialog(dlg); }) || !dlg
        || answer != TFrmPartManualEnter::kSaved)
        return;
    LineView line;
    // A new GUID identifies the line, and PartType 1 sets it apart from catalogue lines;
    // appendLine returns its serial number.
    line.DocEntry = guid::newGuidString();
    line.KQPartID = dlg->Cpartid;
    line.Name = dlg->partName();
    line.CstQlt = dlg->qualityCode();
    line.Num = dlg->quantity();
    line.CstPartNO = dlg->partNo();
    line.Remark = dlg->remark();
    line.PartType = 1;
    line.SerialNo = appendLine(m_tables, line);
    AddSelectedTile(line, false);  // hand-entered lines are white whatever their quality
    edtSearchPart->clear();
    emit linesChanged();
}

void GuidePartsPage::btnButton1Click()
{
    QUrl site = m_context.remote().settings().webSiteUrl();
    site.setPath(text::helpPath);
    m_context.services().openUrl(site);
    // Opens the help path on the configured web site, then shows the help text.
    m_context.services().messageDlg(text::help, ui::Icon::Information, ui::Ok, this);
}

void GuidePartsPage::showLoadedLines()
{
    if (!m_tables.lines)
        return;
    MemTable& lines = *m_tables.lines;
    const bool filtered = lines.filtered();
    // The filter is lifted so the loop sees every row, and it is restored afterwards. Deleted
    // lines are skipped, and so are lines that already have a tile, so calling this twice adds no
    // duplicate tiles.
    lines.setFiltered(false);
    for (int r = 0; r < lines.recordCount(); ++r) {
        const LineView line = lineOf(lines, r);
        if (line.Status == kq::codes::recDeleted || tileOf(line.DocEntry))
            continue;
        AddSelectedTile(line, line.CstQlt != pqNew);
    }
    lines.setFiltered(filtered);
}

// Empties the page only; the tables behind m_tables are not touched here.
void GuidePartsPage::reset()
{
    m_suggestions->cancel();
    hideSuggestions();
    for (PartTile* t : partTiles()) {
        flwpnlEqyPart->layout()->removeWidget(t);
        t->deleteLater();
    }
    m_tiles.clear();
    FListNum = 0;
    updateListHeight();
    flwpnlEqyPart->tilesChanged();
    clearResults();
    {
        // Blocked, so clearing the edit does not run edtSearchPartChange and start a fetch.
        const QSignalBlocker quiet(edtSearchPart);
        edtSearchPart->clear();
    }
    FMatchPart.clear();
    FSelName.clear();
    FSelID.clear();
    FSearchKey.clear();
    lblCarTypeName->clear();
}
