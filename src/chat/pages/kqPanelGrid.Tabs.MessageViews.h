#pragma once
// The two rich-text controls of a conversation: TMessageDisplay, the input, and TMessageEditor, the read-only
// message view (the message area and the history). Pictures live in the document as image resources; what a user
// or the server wrote goes in as plain text only.

#include <QImage>
#include <QList>
#include <QTextBrowser>
#include <QTextEdit>

class QAction;
class QMenu;
namespace ui {
class UiServices;
}


namespace kq {

// The picture of the image at a point of a text edit's viewport; null when there is none.
QImage pictureAt(QTextEdit* edit, const QPoint& viewportPos);

class TMessageDisplay : public QTextEdit {
    Q_OBJECT
public:
    explicit TMessageDisplay(QWidget* parent = nullptr);

    QAction* FMicopy = nullptr;
    QAction* FMipaste = nullptr;
    QAction* FmiSelectAll = nullptr;
    QMenu* FPmsendmessage = nullptr;

    // Inserts a picture at the cursor as a JPEG copy, shown at most 230 px wide.
    void AddBitmapToDisplay(const QImage& picture);
    // The pictures of the input, in order.
    QList<QImage> pictures() const;
    // True when the input holds a picture or any text.
    bool hasItems() const;

signals:
    void sendRequested();  // Ctrl+Enter
    void pictureOpened(const QImage& picture);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Pasted pictures become pictures of the input, pasted text plain text.
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    int m_pictures = 0;
};

class TMessageEditor : public QTextBrowser {
    Q_OBJECT
public:
    TMessageEditor(ui::UiServices& services, QWidget* parent);

    QAction* FMicopy = nullptr;
    QAction* FmiSelectAll = nullptr;
    QAction* FmiPicSave = nullptr;
    QMenu* FPmmessagelist = nullptr;

    // The picture the last mouse release was on ("保存图片" saves it); null when none.
    QImage clickedPicture() const { return m_clicked; }
    // "保存图片": asks for a file name and saves the picture as JPEG.
    void savePicture();
    // Scrolls to the end.
    void scrollToBottom();

signals:
    void pictureOpened(const QImage& picture);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ui::UiServices& m_ui;
    QImage m_clicked;
};

}  // namespace kq
