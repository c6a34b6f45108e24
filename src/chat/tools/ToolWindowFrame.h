#pragma once
// What the chat's small borderless windows share: a header that moves its window when dragged, with a caption
// and the close button at its right.

#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace chat::tools {

// A panel that moves its window while the left button is held on it (also used for the viewer's bottom panel).
class DragPanel : public QWidget {
    Q_OBJECT
public:
    explicit DragPanel(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_canMove = false;
    QPoint m_downPoint;
};

// The header: a drag panel with a caption label and a close button that closes the window.
class ToolHeader : public DragPanel {
    Q_OBJECT
public:
    ToolHeader(const QString& caption, int height, QWidget* parent);

    QLabel* captionLabel() const { return m_caption; }
    QToolButton* closeButton() const { return m_close; }

private:
    QLabel* m_caption;
    QToolButton* m_close;
};

// The look of the tool windows: a white body with a thin blue-grey border.
QString toolWindowStyle();
// Gives a tool window its look and its bordered frame; the column the window's parts go into.
QVBoxLayout* makeToolFrame(QWidget* window, const QString& extraStyle = {});

}  // namespace chat::tools
