#pragma once
// The tiles of page 2: a flow layout that fills rows left to right, the tile of a chosen line (red line number,
// name, quality, delete icon) and the tile of a catalogue result (name, add icon), and the scroll box that moves
// 10 pixels a wheel step.

#include <QFrame>
#include <QLayout>
#include <QScrollArea>

class QLabel;
class QToolButton;

namespace guide {

// Rows of fixed-size items, wrapped at the layout's width.
class FlowLayout : public QLayout {
public:
    FlowLayout(QWidget* parent, int margin, int spacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return doLayout(QRect(0, 0, width, 0), true); }
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect& rect) override;

private:
    int doLayout(const QRect& rect, bool testOnly) const;
    QList<QLayoutItem*> m_items;
    int m_spacing;
};

// A scroll box whose wheel moves 10 pixels a step (down for a negative delta).
class TileScrollBox : public QScrollArea {
public:
    explicit TileScrollBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// Colours as the platform stores them ($00BBGGRR).
QColor tileColor(quint32 bgr);
inline constexpr quint32 kChosenColor = 0xDEB644;  // a catalogue part already in the list
inline constexpr quint32 kGreenColor = 0xC0DCC0;   // a line whose quality is not "新件"
inline constexpr quint32 kWhiteColor = 0xFFFFFF;

// A chosen line: its id is the tile's hint. It takes the keys a card of a list takes: it is a Tab stop (its delete
// button the next), Enter or Space edits the line as a click does, Delete deletes it as its button does, and the
// arrows go to the tile before or after it. The focused tile is framed.
class PartTile : public QFrame {
    Q_OBJECT
public:
    PartTile(const QString& lineId, int serialNo, const QString& name, const QString& qualityText, bool green,
             QWidget* parent = nullptr);

    QString lineId() const { return toolTip(); }
    bool green() const { return m_green; }
    QLabel* lblNo = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblQuality = nullptr;
    QToolButton* btnDelete = nullptr;

signals:
    void editRequested(guide::PartTile* tile);
    void deleteRequested(guide::PartTile* tile);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Moves the focus to the shown tile `step` places on in the list.
    void focusNeighbour(int step);
    bool m_green;
};

// A catalogue result: its catalogue id is the tile's hint, the part name its label's.
class CatalogueTile : public QFrame {
    Q_OBJECT
public:
    CatalogueTile(const QString& catalogueId, const QString& name, QWidget* parent = nullptr);

    QString catalogueId() const { return toolTip(); }
    QString partName() const;
    void setChosen(bool chosen);
    bool chosen() const { return m_chosen; }
    QLabel* lblName = nullptr;
    QToolButton* btnAdd = nullptr;

signals:
    void clicked(guide::CatalogueTile* tile);
    void hovered();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_chosen = false;
};

}  // namespace guide
