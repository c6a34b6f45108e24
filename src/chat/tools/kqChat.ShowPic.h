#pragma once
// The picture viewer ("图片显示"): a chat picture enlarged in a borderless window owned by the chat window. A
// left click zooms in, a right click zooms out; "保存图片到本地" saves the picture under the proposed name in the
// format of the name's extension. It frees itself when closed.

#include "imaging/ZoomImageView.h"

#include <QDateTime>
#include <QImage>
#include <QWidget>

#include <functional>

class QPushButton;
namespace ui {
class UiServices;
}


namespace chat::tools {

class DragPanel;
class ToolHeader;

// The picture view of the viewer: the zoomable view with the click zoom.
class ShowPicView : public imaging::ZoomImageView {
    Q_OBJECT
public:
    explicit ShowPicView(QWidget* parent = nullptr);
    // The zoom as it is (1 = 100 %); setting it leaves the automatic fitting off.
    void setZoom(qreal zoom);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint m_pressAt;
};

class TfrmKqShowPIC : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKqShowPIC(ui::UiServices& services, QWidget* owner = nullptr);

    // Sizes the window to the picture on the owner's work area, loads the picture and shows the window.
    void ShowPic(const QImage& DisplayPic, const QString& FN);
    // The work area the window is sized on (the screen's available area unless set) and the clock of the
    // proposed names (tests set both).
    void setWorkArea(const QRect& area) { m_workArea = area; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    QString saveFileName() const { return FSaveFileName; }

    ToolHeader* pnlHeader = nullptr;
    ShowPicView* imgEnhance = nullptr;
    DragPanel* pnlBottom = nullptr;
    QPushButton* btnSave = nullptr;

private:
    void btnSaveClick();
    ui::UiServices& m_services;
    QRect workArea() const;

    QString FSaveFileName;
    QRect m_workArea;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
};

}  // namespace chat::tools
