#pragma once
// Small pieces of the car-model library browser: a label that reacts to clicks, the pager (first, previous,
// next, last and a list of page numbers) and the pictures, which are drawn here so the program carries its own
// artwork and needs no image files.

#include <QLabel>
#include <QPixmap>
#include <QWidget>

class QComboBox;
class QToolButton;

// A label that is clicked like a link: hand cursor, a tooltip with its name, `clicked` on a left click.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The pager of a paged tile list. Hidden below two pages; choosing a page (by a button or the list) emits
// pageChosen with the page counted from 0. The edge messages are the caller's to show (edgeReached).
class PageBar : public QWidget {
    Q_OBJECT
public:
    explicit PageBar(QWidget* parent = nullptr);

    // Refills the list with "1" … "n" without emitting, selects the first page; visible from two pages on.
    void setPages(int pages);
    // Selects a page without emitting (a failed page change puts the pager back on the page shown).
    void setCurrentPage(int page);
    int currentPage() const;
    int pages() const { return m_pages; }
    QComboBox* pageList() const { return m_list; }
    QToolButton* button(int which) const { return m_buttons[which]; }  // 0 first, 1 previous, 2 next, 3 last

signals:
    void pageChosen(int page);
    void edgeReached(const QString& message);

private:
    void step(int which);

    QComboBox* m_list = nullptr;
    QToolButton* m_buttons[4] = {};
    int m_pages = 0;
};

namespace libraryart {

enum class Arrow { First, Previous, Next, Last, Back };

QPixmap originSmall(const QString& origin);   // 40 × 26 emblem in the origin's colours
QPixmap originLarge(const QString& origin);   // 150 × 84 picture
QPixmap brandPicture();                        // 206 × 86
QPixmap carPicture();                          // 110 × 90
QPixmap arrow(Arrow kind, int size = 20);

// The serif CJK family the tiles' names are set in, falling back to the application font.
QFont tileFont(int pointSize, bool bold);

}  // namespace libraryart
