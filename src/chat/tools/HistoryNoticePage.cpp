/*
 * Builds the notice tab of the history window and drives its server round trips in sequence.
 * searchKinds fills the kind list from the search fields, and a change of the current kind stores
 * its caption in NowHintID and asks for the count. The count goes to showNewestPage, and the
 * pager's load callback is loadNoticePage, which puts one page of notices into HistoryNoticeModel.
 * The model keeps that page and the grid's current row, and uses the row only to mark the vertical
 * header. Every request reads the search fields fresh from the widgets, so editing them between
 * steps changes what later pages ask for.
 */
#include "chat/tools/HistoryNoticePage.h"

#include "chat/kqPanelGrid.kqPublic.h"
#include "chat/tools/HistoryPager.h"
#include "chat/tools/kqChat.HWXMsgList.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/kqPublic.Remote.Access.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace chat::tools {

namespace {

// Shown only when a non-quiet kind search comes back with no kinds.
const QString kNoNotices = QStringLiteral("没有符合条件的通知提醒记录。");
// Used both for the text of unreceived notices and for the row number of the current row.
const QColor kRed(255, 0, 0);

}  // namespace

// A reset drops the marked header row too, so no row number stays bold and red after a new page is
// loaded.
void HistoryNoticeModel::setNotices(const QList<HistoryNotice>& notices)
{
    beginResetModel();
    m_rows = notices;
    m_current = -1;
    endResetModel();
}

// Only the vertical header changes, and both the old and the new current row must repaint, so the
// whole range is announced. On an empty model the range 0..-1 would be invalid, so nothing is
// sent. A row of -1 from an invalid index clears the mark.
void HistoryNoticeModel::setCurrentRow(int row)
{
    m_current = row;
    if (!m_rows.isEmpty())
        emit headerDataChanged(Qt::Vertical, 0, int(m_rows.size()) - 1);
}

int HistoryNoticeModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HistoryNoticeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant HistoryNoticeModel::data(const QModelIndex& index, int role) const
{
    // Guards against an index left over from before a reset.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const HistoryNotice& n = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        // Only the state "1" reads 已接收; any other value, empty included, reads 未接收.
        case 0: return noticeStateText(n.DatarowState);
        case 1: return n.Content;
        case 2: return n.Credate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        return {};
    case Qt::ForegroundRole:
        // A notice the user has not received yet stands out.
        if (n.DatarowState == QStringLiteral("0"))
            return kRed;
        return {};
    case Qt::TextAlignmentRole:
        // The content column is left aligned because it wraps; state and time are centred.
        return index.column() == 1 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignCenter);
    }
    return {};
}

QVariant HistoryNoticeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole) {
            static const QStringList captions = {QStringLiteral("状态"), QStringLiteral("通知内容"),
                                                 QStringLiteral("发送时间")};
            // value() gives an empty caption for a section past the three columns instead of
            // failing.
            return captions.value(section);
        }
        return {};
    }
    switch (role) {
    // Row numbers start at 1 on every page, so the first row of page 3 also shows 1.
    case Qt::DisplayRole: return section + 1;
    case Qt::ForegroundRole: return section == m_current ? QVariant(kRed) : QVariant();
    case Qt::FontRole:
        if (section == m_current) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    return {};
}

HistoryNoticePage::HistoryNoticePage(TFrmHWXMsgList& window, QWidget* parent) : QWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("tsNotice"));
    HistoryPageFrame frame(this);
    frame.addDates(QStringLiteral("dtHintFrom"), QStringLiteral("dtHintTo"), dtFrom, dtTo);
    edtHintCaption = frame.addSearchEdit(QStringLiteral("edtHintCaption"), QStringLiteral("搜索通知/提醒类型"));
    edtHintContent = frame.addSearchEdit(QStringLiteral("edtHintContent"), QStringLiteral("搜索通知/提醒内容"));
    btnSearch = frame.endBar(QStringLiteral("btnHintSearch"));
    // A click searches non-quietly, so an empty result is reported in an info box.
    connect(btnSearch, &QPushButton::clicked, this, [this] { searchKinds(false); });

    lstKinds = new QListWidget(frame.split());
    lstKinds->setObjectName(QStringLiteral("lstKinds"));
    lstKinds->setMinimumWidth(180);
    connect(lstKinds, &QListWidget::currentRowChanged, this, &HistoryNoticePage::selectKind);

    QVBoxLayout* rightColumn = frame.addRight();
    auto* right = rightColumn->parentWidget();
    kbmtblHint = new HistoryNoticeModel(this);
    grdHints = new QTableView(right);
    grdHints->setObjectName(QStringLiteral("grdHints"));
    grdHints->setModel(kbmtblHint);
    grdHints->setWordWrap(true);
    grdHints->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdHints->setSelectionMode(QAbstractItemView::SingleSelection);
    grdHints->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHints->verticalHeader()->setFixedWidth(25);
    grdHints->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdHints->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    grdHints->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdHints->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    grdHints->setColumnWidth(0, 70);
    grdHints->setColumnWidth(2, 150);
    // Keeps the model's marked header row in step with the grid's current row.
    connect(grdHints->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { kbmtblHint->setCurrentRow(current.row()); });
    rightColumn->addWidget(grdHints, 1);
    // A child of the viewport rather than of the layout, so it floats over the empty grid at its
    // top left corner.
    lblEmpty = new QLabel(QStringLiteral("暂无历史通知"), grdHints->viewport());
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setStyleSheet(QStringLiteral("color: #8a94a3;"));
    lblEmpty->move(16, 16);
    lblEmpty->adjustSize();
    pagerHint = historyPager(m_window.context().services(), right);
    rightColumn->addWidget(pagerHint);
    // The pager's page loads go through loadNoticePage; false tells it the call failed.
    pagerHint->setLoad([this](int page) { return loadNoticePage(page); });
    frame.place(lstKinds, {200, 680});
}

HistorySearch HistoryNoticePage::search() const
{
    // Built from the widgets on each call, so each request uses what the fields hold at that
    // moment.
    return {edtHintCaption->text(), edtHintContent->text(), dtFrom->date(), dtTo->date()};
}

static QString myUser(TFrmHWXMsgList& window)
{
    return window.context().remote().UserGUID();
}

void HistoryNoticePage::searchKinds(bool quiet)
{
    // Clearing before the request means a failed call leaves an empty grid and a hidden pager
    // rather than the previous kind's notices.
    kbmtblHint->setNotices({});
    updateEmptyText();
    pagerHint->hide();
    const std::optional<QList<rpc::Table>> reply = m_window.call(searchKindsRequest(myUser(m_window), search()));
    if (!reply)
        return;
    // value(0) gives an empty table when the reply holds none, so the kind list simply ends up
    // empty.
    const rpc::Table t = reply->value(0);
    kbmtblCaption.clear();
    for (const QList<rpc::Value>& r : t.rows)
        kbmtblCaption << rowCell(t, r, u"HintCaption");
    {
        // Blocked so that clearing and refilling do not call selectKind; the current row is then
        // -1, and setCurrentRow(0) below is a real change that triggers selectKind exactly once.
        const QSignalBlocker block(lstKinds);
        lstKinds->clear();
        lstKinds->addItems(kbmtblCaption);
    }
    // Cleared so that an empty result leaves no kind behind for later count or page requests.
    NowHintID.clear();
    if (kbmtblCaption.isEmpty()) {
        if (!quiet)
            m_window.context().services().showInfoBox(kNoNotices, &m_window);
        return;
    }
    lstKinds->setCurrentRow(0);
}

void HistoryNoticePage::selectKind(int row)
{
    // Ignores the -1 that a cleared list reports.
    if (row < 0 || row >= kbmtblCaption.size())
        return;
    // A kind is identified by its caption text, which is sent as NowHintID.
    NowHintID = kbmtblCaption.at(row);
    countNotices();
}

void HistoryNoticePage::countNotices()
{
    const std::optional<QList<rpc::Table>> reply =
        m_window.call(countNoticesRequest(myUser(m_window), search(), NowHintID));
    if (!reply)
        return;
    const rpc::Table t = reply->value(0);
    // No rows, or a CountNum that is not a number, counts as 0.
    const int count = t.rows.isEmpty() ? 0 : rowCell(t, t.rows.first(), u"CountNum").toInt();
    showNewestPage(*pagerHint, count);
}

bool HistoryNoticePage::loadNoticePage(int page)
{
    const std::optional<QList<rpc::Table>> reply =
        m_window.call(noticePageRequest(myUser(m_window), search(), NowHintID, pagerHint->window(page)));
    if (!reply)
        return false;
    const rpc::Table t = reply->value(0);
    // A missing Credate column gives -1, and each row then gets a null time, which the grid shows
    // as an empty string.
    const int credate = int(t.fieldIndex(u"Credate"));
    QList<HistoryNotice> notices;
    for (const QList<rpc::Value>& r : t.rows)
        notices.append({rowCell(t, r, u"DatarowState"), rowCell(t, r, u"Content"),
                        credate < 0 ? QDateTime() : r.at(credate).dateTime()});
    kbmtblHint->setNotices(notices);
    // Needed because word wrap is on and long contents need taller rows.
    grdHints->resizeRowsToContents();
    updateEmptyText();
    return true;
}

void HistoryNoticePage::updateEmptyText()
{
    lblEmpty->setVisible(kbmtblHint->rowCount() == 0);
}

}  // namespace chat::tools
