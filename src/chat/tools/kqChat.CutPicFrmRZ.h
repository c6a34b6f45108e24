#pragma once
// The screenshot tool: the whole desktop frozen and dimmed in a borderless window on top of everything; the user
// drags a rectangle (any direction), draws boxes, ellipses, lines and texts on it, and accepts it ("完成编辑":
// the picture goes to the caller and the clipboard), saves it to a JPEG file, or cancels (the button or Esc).

#include <QDateTime>
#include <QDialog>
#include <QImage>

#include <functional>

namespace ui {
class UiServices;
}

class QComboBox;
class QFrame;
class QLabel;
class QToolButton;

namespace imaging {
class AnnotationView;
enum class Tool;
}

namespace chat::tools {

class TfrmCutPicRZ : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCutPicRZ(ui::UiServices& services, QWidget* owner = nullptr);
    ~TfrmCutPicRZ() override;

    // Runs one capture modally (through the UI services). True after "完成编辑": SnapPicStream() holds the
    // picture, and so does the clipboard.
    bool SnapScreen();
    QImage SnapPicStream() const { return m_snapPicture; }

    // What is captured and where the work area lies, in the window's coordinates (the desktop and the primary
    // screen's work area unless set), and the clock of the proposed file name: tests set them.
    void setDesktopSource(std::function<QImage()> source) { m_desktopSource = std::move(source); }
    void setWorkArea(const QRect& area) { m_workArea = area; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    QRect FSnapRect;
    bool FSnapFinish = false;
    bool FSnaped = false;

    imaging::AnnotationView* imgnvctSnap = nullptr;
    QFrame* PnlTool = nullptr;
    QLabel* lblHint = nullptr;
    QToolButton* BtnAccept = nullptr;
    QToolButton* BtnCancel = nullptr;
    QToolButton* BtnPutBox = nullptr;
    QToolButton* BtnPutEllipse = nullptr;
    QToolButton* BtnPutText = nullptr;
    QToolButton* btnPen = nullptr;
    QToolButton* BtnUndo = nullptr;
    QToolButton* BtnSave = nullptr;
    QComboBox* Cbb1 = nullptr;      // font sizes
    QComboBox* CbbColor = nullptr;  // pen colours

    // The desktop as captured: every screen at its place in the virtual desktop.
    static QImage captureDesktop();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ui::UiServices& m_services;
    void buildToolBar();
    void ResetSnap();
    void showSelection(const QRect& rect);
    void placeToolBar();
    void toolClicked(QToolButton* button);
    void syncToolButtons(imaging::Tool tool);
    void applyFontSize();
    void BtnAcceptClick();
    void BtnCancelClick();
    void BtnSaveClick();
    QRect workArea() const;

    QImage FScreenSource;
    QImage m_snapPicture;
    bool FMouseDown = false;
    QPoint m_start;
    std::function<QImage()> m_desktopSource;
    QRect m_workArea;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
};

}  // namespace chat::tools
