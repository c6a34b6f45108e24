#pragma once
// A list of cards, one per row of a table, each showing caption/value rows top to bottom: the wizard's vehicle
// cards (page 1) and its line cards (page 3). The view asks for a card's rows when it paints it, so a card always
// shows what its table holds now; a card may be drawn in red (a vehicle the platform corrected). With no card the
// view shows its empty text.

#include <QAbstractListModel>
#include <QListView>

#include <functional>

namespace guide {

struct CardRow {
    QString caption;
    QString value;
    int lines = 1;  // the value wraps over this many lines
};

class CardModel : public QAbstractListModel {
    Q_OBJECT
public:
    using Rows = std::function<QList<CardRow>(int row)>;
    using Flag = std::function<bool(int row)>;

    explicit CardModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setSource(Rows rows, Flag red = {})
    {
        m_rows = std::move(rows);
        m_red = std::move(red);
    }
    // The number of cards changed or their contents did: shows them anew.
    void reset(int count);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex& index, int role) const override;

    QList<CardRow> rows(int row) const { return m_rows ? m_rows(row) : QList<CardRow>(); }
    bool red(int row) const { return m_red && m_red(row); }

private:
    Rows m_rows;
    Flag m_red;
    int m_count = 0;
};

class CardView : public QListView {
    Q_OBJECT
public:
    // `cardWidth` 0: as wide as the view.
    explicit CardView(int cardWidth, QWidget* parent = nullptr);

    CardModel* cards() const { return m_model; }
    void setEmptyText(const QString& text) { m_emptyText = text; }
    QString emptyText() const { return m_emptyText; }
    int cardWidth() const { return m_cardWidth; }
    // The height of a card with these rows.
    int cardHeight(const QList<CardRow>& rows) const;

    // The row of the focused card; -1 when none.
    int currentCard() const;
    void setCurrentCard(int row);

signals:
    // Double-click or Enter on a card.
    void cardActivated(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CardModel* m_model;
    int m_cardWidth;
    QString m_emptyText;
};

}  // namespace guide
