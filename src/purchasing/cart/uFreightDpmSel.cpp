/*
 * Implements the depot picker: a MemTable holds a copy of the depots, a MemTableModel shows three
 * of its columns, and DepotFilter stands between that model and the grid. Typing reapplies the
 * filter, re-merges the short-name cells, enables "选中" only when rows remain and selects the first
 * row; setDepots does the same after a load and also sizes the columns. chosen maps the current
 * proxy row back to the table, so it follows the row the user sees. The dialog ends with 1 for a
 * pick and 2 for cancel; reject is empty, so Escape does not close it.
 */
#include "purchasing/cart/uFreightDpmSel.h"

#include "forms/FormWidgets.h"
#include "forms/RowTable.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

void DepotFilter::setText(const QString& text)
{
    // The text is stored upper-cased so that filterAcceptsRow can compare both sides upper-cased;
    // invalidateFilter runs the test again on every row.
    m_text = text.trimmed().toUpper();
    invalidateFilter();
}

bool DepotFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_text.isEmpty())
        return true;
    auto* model = static_cast<MemTableModel*>(sourceModel());
    MemTable* t = model->table();
    // The short name is tested first and the outlet name only when it fails; the text "AB" matches
    // "xabx" in either field.
    if (t->value(sourceRow, u"ShortName").toString().toUpper().contains(m_text))
        return true;
    Q_UNUSED(sourceParent);
    return t->value(sourceRow, u"OtherName").toString().toUpper().contains(m_text);
}

TFrmFreightDpmSel::TFrmFreightDpmSel(AppContext& context, QWidget* parent) : TFrmBase(context, parent)
{
    openAsDialog(QStringLiteral("FrmFreightDpmSel"), QStringLiteral("选择货运部"), TitleBar::TitleOnly, {640, 420});

    kbmtblFreightSel = new MemTable(this);
    m_model = new MemTableModel(kbmtblFreightSel, this);
    m_model->setColumns({QStringLiteral("ShortName"), QStringLiteral("OtherName"), QStringLiteral("address")});
    m_model->setHeaderCaption(QStringLiteral("ShortName"), QStringLiteral("货运部简称"));
    m_model->setHeaderCaption(QStringLiteral("OtherName"), QStringLiteral("网点名称"));
    m_model->setHeaderCaption(QStringLiteral("address"), QStringLiteral("网点详细地址"));
    filter = new DepotFilter(this);
    filter->setSourceModel(m_model);

    auto* col = new QVBoxLayout(this);
    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->setPlaceholderText(QStringLiteral("请输入货运部简称或网点名称进行筛选"));
    col->addWidget(edtFilter);
    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(filter);
    forms::readOnlyRows(grid);
    grid->horizontalHeader()->setStretchLastSection(true);
    // The filter lets Enter on the grid move focus to "选中" instead of being handled by the grid.
    grid->installEventFilter(this);
    col->addWidget(grid, 1);
    btnSelect = forms::button(this, QStringLiteral("选中"), "btnSelect");
    btnCancel = forms::button(this, QStringLiteral("取消"), "btnCancel");
    col->addLayout(forms::trailingButtons({btnSelect, btnCancel}));

    // The spans must be rebuilt after the filter changes, because they refer to proxy rows.
    connect(edtFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        filter->setText(text);
        mergeShortNames();
        btnSelect->setEnabled(filter->rowCount() > 0);
        if (filter->rowCount() > 0)
            grid->selectRow(0);
    });
    connect(btnSelect, &QPushButton::clicked, this, [this] {
        // Without a valid current row the click does nothing and the dialog stays open.
        if (chosen())
            done(1);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    // Double-clicking picks only while "选中" is enabled, that is while rows are visible.
    connect(grid, &QTableView::doubleClicked, this, [this] {
        if (btnSelect->isEnabled())
            btnSelect->click();
    });
    FormCreate();
}

void TFrmFreightDpmSel::setDepots(const MemTable& depots)
{
    kbmtblFreightSel->copyFrom(depots);
    // Spans are merged before the columns are sized, so sizing sees the merged layout.
    mergeShortNames();
    // The load resets the header's sections: the short name and the outlet name take what their texts need (at
    // least their usual widths), the address the rest.
    for (const auto& [column, least] : {std::pair{0, 110}, std::pair{1, 210}}) {
        grid->resizeColumnToContents(column);
        // A column needing 80 px still gets 110; one needing 300 keeps 300.
        grid->setColumnWidth(column, std::max(least, grid->columnWidth(column)));
    }
    btnSelect->setEnabled(filter->rowCount() > 0);
    if (filter->rowCount() > 0)
        grid->selectRow(0);
}

std::optional<TFrmFreightDpmSel::Depot> TFrmFreightDpmSel::chosen() const
{
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    // After filtering, proxy rows no longer match table rows, so the index is mapped back before
    // the table is read.
    const int row = filter->mapToSource(current).row();
    MemTable* t = kbmtblFreightSel;
    // The id comes from DatarowID, a column the grid does not show.
    return Depot{t->value(row, u"DatarowID").toString(), t->value(row, u"OtherName").toString(),
                 t->value(row, u"ShortName").toString(), t->value(row, u"address").toString()};
}

void TFrmFreightDpmSel::mergeShortNames()
{
    // Old spans are cleared first, since they would otherwise cover rows of the previous filter.
    grid->clearSpans();
    int start = 0;
    // The loop runs up to rowCount so that the last run is closed at r == rowCount. Short names
    // A,A,B,B,B give spans over rows 0–1 and 2–4; single rows get no span, and equal names that
    // are not neighbours stay apart.
    for (int r = 1; r <= filter->rowCount(); ++r) {
        const bool same = r < filter->rowCount()
                          && filter->index(r, 0).data().toString() == filter->index(start, 0).data().toString();
        if (same)
            continue;
        if (r - start > 1)
            grid->setSpan(start, 0, r - start, 1);
        start = r;
    }
}

void TFrmFreightDpmSel::showEvent(QShowEvent* event)
{
    TFrmBase::showEvent(event);
    // With no rows the grid does not take focus.
    if (filter->rowCount() > 0)
        grid->setFocus();
}

bool TFrmFreightDpmSel::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the Enter key so that the grid never acts on it.
    if (watched == grid && event->type() == QEvent::KeyPress && EnterAsTab::isEnterKey(static_cast<QKeyEvent*>(event))) {
        btnSelect->setFocus();
        return true;
    }
    return TFrmBase::eventFilter(watched, event);
}
