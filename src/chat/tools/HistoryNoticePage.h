#pragma once
// The history window's tab "我的通知/提醒": the kinds of notices and reminders the user received, and one kind's
// notices page by page in a grid ("状态", "通知内容", "发送时间"; unreceived rows in red, the row number beside
// each row, bold red for the current one).

#include <QAbstractTableModel>
#include <QDateTime>
#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace paging {
class PageBar;
}

namespace chat::tools {

class TFrmHWXMsgList;
struct HistorySearch;

struct HistoryNotice {
    QString DatarowState;
    QString Content;
    QDateTime Credate;
};

class HistoryNoticeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setNotices(const QList<HistoryNotice>& notices);
    const QList<HistoryNotice>& notices() const { return m_rows; }
    void setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<HistoryNotice> m_rows;
    int m_current = -1;
};

class HistoryNoticePage : public QWidget {
    Q_OBJECT
public:
    HistoryNoticePage(TFrmHWXMsgList& window, QWidget* parent);

    QPushButton* btnSearch = nullptr;
    QDateEdit* dtFrom = nullptr;
    QDateEdit* dtTo = nullptr;
    QLineEdit* edtHintCaption = nullptr;
    QLineEdit* edtHintContent = nullptr;
    QListWidget* lstKinds = nullptr;
    QTableView* grdHints = nullptr;
    QLabel* lblEmpty = nullptr;  // "暂无历史通知"
    paging::PageBar* pagerHint = nullptr;
    HistoryNoticeModel* kbmtblHint = nullptr;

    QStringList kbmtblCaption;
    QString NowHintID;

    void searchKinds(bool quiet);
    void selectKind(int row);

private:
    HistorySearch search() const;
    void countNotices();
    bool loadNoticePage(int page);
    void updateEmptyText();

    TFrmHWXMsgList& m_window;
};

}  // namespace chat::tools
