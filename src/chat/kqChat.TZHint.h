#pragma once
// The notice window: the unread notices the poll thread found, listed on the left (12 a page), the selected one
// on the right, and "我知道了", which marks them read once every one has been looked at. While it holds unread
// notices the poll thread asks for neither notices nor order reminders.

#include "chat/kqPanelGrid.kqPublic.h"

#include <QWidget>

#include <atomic>

struct AppContext;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace chat {

class TFrmTZHint : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 12;

    TFrmTZHint(AppContext& context, std::atomic<bool>& noticePending, QWidget* owner = nullptr);

    // The notices to show (main thread).
    void setNotices(const QList<TNoticeRow>& notices);
    const QList<TNoticeRow>& notices() const { return m_notices; }
    int page() const { return m_page; }
    void showPage(int page);
    // Shows a notice's caption and content and marks it viewed.
    void selectNotice(int index);
    // "我知道了".
    void btnOkClick();

    QListWidget* List = nullptr;
    QLineEdit* Edit1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnPrior = nullptr;
    QPushButton* BtnNext = nullptr;
    QLabel* LblPage = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fillList();

    AppContext& m_context;
    std::atomic<bool>& m_noticePending;
    QList<TNoticeRow> m_notices;
    int m_page = 0;
};

}  // namespace chat
