#pragma once
// The tiles of page 2: a flow layout that fills rows left to right, the list of tiles that takes the keys, the tile
// of a chosen line (red line number, name, quality, delete icon) and the tile of a catalogue result (name, add
// icon), and the scroll box that moves 10 pixels a wheel step.

#include <QFrame>
#include <QLayout>
#include <QPointer>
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

// A tile of a TileList: what Enter or Space does to it is what a click on it does, and Delete does what its delete
// icon does (where it has one). Framed while it is the keyboard's tile of a list that has the focus.
class Tile : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
    virtual void activate() = 0;
    virtual void deleteByKey() {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// The tiles of a flow, taking the keys a card list takes: the list is one Tab stop while it shows a tile, and Tab
// leaves it. The arrows move the keyboard's tile (Left and Right along the flow, Up and Down to the row above or
// below), Home and End to the first and the last; Enter and Space act on it as a click does, Delete deletes it
// where a tile can be. A click makes the tile clicked the keyboard's.
class TileList : public QWidget {
    Q_OBJECT
public:
    TileList(const QString& name, int margin, int spacing, QWidget* parent = nullptr);

    // The shown tiles in the order of the flow.
    QList<Tile*> tiles() const;
    // The tile the keys act on; null while the list has none.
    Tile* keyTile() const;
    // Makes `tile` the keyboard's and scrolls it into sight.
    void setKeyTile(Tile* tile);
    // Tiles were added or removed: the list is a Tab stop while it shows one. A list that had the focus and lost its
    // last tile passes the focus on as Tab does.
    void tilesChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The tile the keys move to from the keyboard's tile.
    Tile* neighbour(int key) const;
    void repaintKeyTile();
    QPointer<Tile> m_key;
    int m_keyIndex = 0;  // where the keyboard's tile stood, for the one that takes its place
};

// A chosen line: its id is the tile's hint. Enter and Space edit the line as a click does, Delete deletes it as its
// delete icon does.
class PartTile : public Tile {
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

    void activate() override { emit editRequested(this); }
    void deleteByKey() override { emit deleteRequested(this); }

signals:
    void editRequested(guide::PartTile* tile);
    void deleteRequested(guide::PartTile* tile);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_green;
};

// A catalogue result: its catalogue id is the tile's hint, the part name its label's. Enter and Space add it as a
// click does.
class CatalogueTile : public Tile {
    Q_OBJECT
public:
    CatalogueTile(const QString& catalogueId, const QString& name, QWidget* parent = nullptr);

    QString catalogueId() const { return toolTip(); }
    QString partName() const;
    void setChosen(bool chosen);
    bool chosen() const { return m_chosen; }
    QLabel* lblName = nullptr;
    QToolButton* btnAdd = nullptr;

    void activate() override { emit clicked(this); }

signals:
    void clicked(guide::CatalogueTile* tile);
    void hovered(guide::CatalogueTile* tile);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_chosen = false;
};

}  // namespace guide
