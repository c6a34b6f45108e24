#pragma once
// TkqBtnPanel: the pager strip of a panel grid. It pages over the master table the form already loaded:
// each button positions the table on the first record of a page and rebuilds the grid, which then reports
// the page it shows.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace kq {

class TkqPanelGrid;
class TKqSpeedButton;

class TkqBtnPanel : public QWidget {
    Q_OBJECT
public:
    explicit TkqBtnPanel(QWidget* parent = nullptr);

    TkqPanelGrid* PanelGrid() const { return m_grid; }
    void setPanelGrid(TkqPanelGrid* grid);

    int PageCount() const { return m_pageCount; }
    void setPageCount(int count);  // writes "页/共N页"
    int PageIndex() const { return m_pageIndex; }
    void setPageIndex(int index);  // writes the number into the page box

    // Keep the strip along the bottom of its parent, full width (on by default).
    void setAlignBottom(bool on);

    TKqSpeedButton* FirstBtn() const { return m_first; }
    TKqSpeedButton* PriorBtn() const { return m_prior; }
    TKqSpeedButton* NextBtn() const { return m_next; }
    TKqSpeedButton* LastBtn() const { return m_last; }
    TKqSpeedButton* JumpBtn() const { return m_jump; }
    QLineEdit* NoEdit() const { return m_edit; }
    QLabel* NoLabel() const { return m_label; }
    QLabel* NoLabel1() const { return m_label1; }

public slots:
    void FirstBtnClick();
    void PriorBtnClick();
    void NextBtnClick();
    void LastBtnClick();
    void JumpBtnClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutChildren();
    void followParent();
    bool ready() const;
    void positionAndRebuild(int recNo);

    QPointer<TkqPanelGrid> m_grid;
    int m_pageCount = 0;
    int m_pageIndex = 0;
    bool m_alignBottom = true;
    TKqSpeedButton* m_first;
    TKqSpeedButton* m_prior;
    TKqSpeedButton* m_next;
    TKqSpeedButton* m_last;
    TKqSpeedButton* m_jump;
    QLineEdit* m_edit;
    QLabel* m_label;
    QLabel* m_label1;
};

}  // namespace kq
