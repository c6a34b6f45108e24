#pragma once
// TFrmNewsDlg ("公告"): the platform's announcements. Cards on the left (title and publication date), the chosen
// announcement on the right. The cards sit directly on the session's news table, so moving through them moves
// that table's current row: the dialog opens on the row the table stands on, and the caller may position the
// table (the status-bar ticker locates the clicked title) and call ShowCurr before showing it.

#include "frame/uBase.h"

class MemTable;
class MemTableModel;
class QLabel;
class QListView;
class QPushButton;
class QTextBrowser;

class TFrmNewsDlg : public TFrmBase {
    Q_OBJECT
public:
    // `news` is the session's kbmtblNews (not owned; it outlives the dialog).
    explicit TFrmNewsDlg(MemTable& news, AppContext& context, QWidget* parent = nullptr);

    // Shows the current row of the news table: heading Title + "  （" + StartDate + "）", the content as plain
    // text with 1.5 line spacing.
    void ShowCurr();

    // The heading text of a news row.
    static QString headingText(const QString& title, const QString& startDate);

    QListView* cardView = nullptr;  // 249 px wide
    QLabel* lblHeading = nullptr;
    QTextBrowser* redtMsg = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void cardClicked(const QModelIndex& index);
    void syncSelection();

    MemTable& m_news;
    MemTableModel* m_model = nullptr;
};

// The pane a server's text is read in ("redtMsg"): plain text only (never HTML that could load or link anything),
// links neither followed nor opened, the vertical scroll bar always shown, `margin` around the text.
QTextBrowser* serverTextPane(QWidget* parent, int margin);
// "关闭" ("btnClose"), which accepts the dialog.
QPushButton* closeButton(QDialog* dialog);

// Server text shown as plain text: CR LF, CR and the parameter text's line mark (character 11) become line breaks.
QString plainDisplayText(const QString& serverText);
