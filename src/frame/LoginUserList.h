#pragma once
// The drop-down list of remembered logins under the personal account field: one row of 20 pixels per login, a
// label with the personal account ("ULB" + i) and a delete button "X" ("UBTN" + i). Each row stays bound to its
// login: deleting rows above it moves it up, and its button still deletes the login shown beside it.

#include <QFrame>
#include <QList>
#include <QPointer>

class QLabel;
class QToolButton;

class LoginUserList : public QFrame {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 20;

    // `anchor` is the button that opens the list: a click on it while the list is open only closes the list.
    LoginUserList(const QStringList& accounts, int width, QWidget* anchor, QWidget* parent);

    int rowCount() const { return int(m_rows.size()); }
    QStringList accounts() const;
    // The row's label and button by position (0-based) among the remaining rows.
    QLabel* label(int row) const;
    QToolButton* deleteButton(int row) const;

signals:
    void accountChosen(const QString& account);
    // The row at `row` (its position now, among the remaining rows) asks to be deleted; it is already gone from
    // the list when this arrives.
    void deleteRequested(int row, const QString& account);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* label = nullptr;
        QToolButton* button = nullptr;
        QString account;
    };
    void removeRow(QToolButton* button);
    void layoutRows();

    QList<Row> m_rows;
    QPointer<QWidget> m_anchor;
    int m_width;
};
