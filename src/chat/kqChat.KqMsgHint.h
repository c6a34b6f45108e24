#pragma once
// The pop-up that rises at the bottom right of the screen for a new chat message, new notices or a new-order
// reminder. It never takes the focus from the window the user works in. The chat window decides when to show one
// and with what.

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace chat {

class TFrmKqMsgHint : public QWidget {
    Q_OBJECT
public:
    explicit TFrmKqMsgHint(QWidget* owner = nullptr);

    // 0: only "查看"; 1: only "关闭"; other values change nothing.
    void ShowButton(int kind);
    // Just below the visible area at the work area's right edge (it rises from there).
    void placeIn(const QRect& workArea);
    // Shows the pop-up without activating it, plays the new-mail sound and starts the rise.
    void popup();
    void setText(const QString& text, const QColor& color = QColor());

    QPointer<QWidget> AssociateFrm;
    // Runs after "查看" has shown the associated window (the chat window brings forward what the pop-up is about).
    std::function<void()> OnView;
    bool AutoClose = false;
    int OrderType = -1;
    QString Edition = QStringLiteral("KH");  // self-closing works only in edition "PT"

    QLabel* LblText = nullptr;
    QPushButton* BtnView = nullptr;
    QPushButton* BtnClose = nullptr;
    QTimer* TmrPopup = nullptr;
    QTimer* TmrClose = nullptr;

private:
    void rise();
    void view();
    QRect m_workArea;
};

// The column of the chat's notice windows: a one-pixel border round it, headed by the brand bar "澄岚商联网"
// (named `headerName` for the window's style sheet) of `headerHeight` pixels.
QVBoxLayout* brandedColumn(QWidget* window, const QString& headerName, int headerHeight);

// A reminder text "label||digit": the label and the order type (-1 when the text has no "||" or no digit after it).
struct ReminderText {
    QString label;
    int orderType = -1;
};
ReminderText parseReminder(const QString& text);

}  // namespace chat
