#pragma once
// TkqScrollBox: hosts a panel grid between a head panel (search fields) and a footer panel (pager). The grid
// is centred horizontally and head and footer take its left and width; the footer follows the grid's
// bottom; one wheel notch scrolls 120 pixels and the wheel never reaches an outer scroll area.

#include <QPointer>
#include <QScrollArea>

namespace kq {

class TkqPanelGrid;

class TkqScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TkqScrollBox(QWidget* parent = nullptr);

    // The widget that holds head, grid and footer at absolute positions.
    QWidget* content() const { return m_content; }

    QWidget* Head() const { return m_head; }
    void setHead(QWidget* head);
    QWidget* Footer() const { return m_footer; }
    void setFooter(QWidget* footer);
    TkqPanelGrid* PanelGrid() const { return m_grid; }
    void setPanelGrid(TkqPanelGrid* grid);

    // Set-up helpers: a white grid 10 pixels smaller than the box, and olive head and footer strips 30 high.
    TkqPanelGrid* ItemsAppen();
    QWidget* ItemsAppenHead();
    QWidget* ItemsAppenFooter();

    // Centres the grid, lines head and footer up with it, puts the footer under the grid and sizes the content.
    void relayout();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(QWidget* w);
    // Makes the box the grid's Tab stop while the grid shows.
    void standForGrid();
    void updateContentSize();

    QWidget* m_content;
    QPointer<QWidget> m_head;
    QPointer<QWidget> m_footer;
    QPointer<TkqPanelGrid> m_grid;
    bool m_relayouting = false;
};

}  // namespace kq
