#pragma once
// Keeps a stack of pages from taking a click that began on the page before. The second press of a double click
// whose first click changed the page lands on whatever button the new page has under the pointer ("确定" turns
// into "完成"); that press and its release are dropped, so the new page is seen before it is acted on.
//
//     new PageClickGuard(pages);   // owned by the stack

#include <QElapsedTimer>
#include <QObject>

class QStackedWidget;

class PageClickGuard : public QObject {
public:
    explicit PageClickGuard(QStackedWidget* pages);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arm();
    void disarm();

    QStackedWidget* m_pages;
    QElapsedTimer m_since;
    bool m_armed = false;
    bool m_dropRelease = false;
};
