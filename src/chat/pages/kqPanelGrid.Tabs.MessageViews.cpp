#include "chat/pages/kqPanelGrid.Tabs.MessageViews.h"

#include "chat/kqChat.Base.h"
#include "chat/pages/ChatPageTools.h"
#include "platform/widgets/UiServices.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImageWriter>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextImageFormat>

namespace kq {

namespace {

// A resource may be stored as a QImage or as a QPixmap, so both are tried; an unknown name or
// another type gives a null image.
QImage resourceImage(const QTextDocument* doc, const QString& name)
{
    const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(name));
    if (v.canConvert<QImage>())
        return v.value<QImage>();
    if (v.canConvert<QPixmap>())
        return v.value<QPixmap>().toImage();
    return {};
}

QFont viewFont()
{
    return chat::MessageStyles::font();
}

// The context menu of a message view: "复制" only while text is selected.
void popUpMenu(QTextEdit* view, QMenu* menu, QAction* copy, QContextMenuEvent* event)
{
    copy->setEnabled(view->textCursor().hasSelection());
    menu->popup(event->globalPos());
}

}  // namespace

QImage pictureAt(QTextEdit* edit, const QPoint& viewportPos)
{
    // The layout works in document coordinates, so the scroll offsets are added: a click at
    // viewport y 40 with the vertical bar at 300 asks about document y 340.
    const QPointF docPos(viewportPos.x() + edit->horizontalScrollBar()->value(),
                         viewportPos.y() + edit->verticalScrollBar()->value());
    const QString name = edit->document()->documentLayout()->imageAt(docPos);
    // imageAt gives an empty name where no image lies, and then no resource is looked up.
    return name.isEmpty() ? QImage() : resourceImage(edit->document(), name);
}

// ---- TMessageDisplay -------------------------------------------------------------------------------------------

TMessageDisplay::TMessageDisplay(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("FMsgEditor"));
    setFrameShape(QFrame::NoFrame);
    // Typed and dropped content stays plain; pictures enter only through AddBitmapToDisplay, which
    // insertFromMimeData calls for image data.
    setAcceptRichText(false);
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    document()->setDefaultFont(viewFont());
    // The menu is a child of the view, so Qt deletes it with the view.
    FPmsendmessage = new QMenu(this);
    FMicopy = FPmsendmessage->addAction(QStringLiteral("复制"), this, &QTextEdit::copy);
    FMipaste = FPmsendmessage->addAction(QStringLiteral("粘贴"), this, &QTextEdit::paste);
    FPmsendmessage->addSeparator();
    FmiSelectAll = FPmsendmessage->addAction(QStringLiteral("全部选择"), this, &QTextEdit::selectAll);
}

void TMessageDisplay::AddBitmapToDisplay(const QImage& picture)
{
    if (picture.isNull())
        return;
    // The input holds what will be sent: a JPEG copy of the picture.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG holds no alpha channel, so the picture is made opaque RGB32 before it is encoded at
    // quality 90.
    QImage copy = picture.convertToFormat(QImage::Format_RGB32);
    copy.save(&buffer, "JPG", 90);
    // Reloading from the encoded bytes makes the document hold the decoded JPEG, the same pixels
    // that will be sent, not the original.
    copy.loadFromData(jpeg, "JPG");
    const QString name = QStringLiteral("inputpic://") + QString::number(++m_pictures);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), copy);
    // Only the shown size is scaled; the resource keeps the picture at full size, and that is what
    // pictures() returns.
    const QSize shown = chat::messagePictureSize(copy.size());
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(shown.width());
    f.setHeight(shown.height());
    textCursor().insertImage(f);
    setFocus();
}

QList<QImage> TMessageDisplay::pictures() const
{
    QList<QImage> out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Only fragments with an image format are pictures; text fragments are skipped.
            if (!f.isValid() || !f.charFormat().isImageFormat())
                continue;
            const QImage picture = resourceImage(document(), f.charFormat().toImageFormat().name());
            // Adjacent images with the same format merge into one fragment, one character each:
            // the same picture twice in a row gives a fragment of length 2 and two entries.
            for (int i = 0; i < f.length(); ++i)
                out.append(picture);
        }
    return out;
}

bool TMessageDisplay::hasItems() const
{
    return !document()->isEmpty();
}

void TMessageDisplay::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked out so Ctrl+Enter on the numeric keypad counts too; any other
    // modifier, such as Shift with Ctrl, falls through to normal editing.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::ControlModifier) {
        event->accept();
        emit sendRequested();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TMessageDisplay::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QImage picture = pictureAt(this, event->position().toPoint());
    if (!picture.isNull()) {
        emit pictureOpened(picture);
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

void TMessageDisplay::contextMenuEvent(QContextMenuEvent* event)
{
    popUpMenu(this, FPmsendmessage, FMicopy, event);
}

bool TMessageDisplay::canInsertFromMimeData(const QMimeData* source) const
{
    // Accepting image data lets pasted and dropped pictures reach insertFromMimeData.
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void TMessageDisplay::insertFromMimeData(const QMimeData* source)
{
    if (source->hasImage()) {
        AddBitmapToDisplay(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    // Plain text is preferred over HTML; data with neither inserts nothing.
    if (source->hasText())
        textCursor().insertText(source->text());
    else if (source->hasHtml())
        // A clipboard from a browser or an office program may hold the formatted text alone: its text goes in.
        textCursor().insertText(QTextDocumentFragment::fromHtml(source->html()).toPlainText());
}

// ---- TMessageEditor --------------------------------------------------------------------------------------------

TMessageEditor::TMessageEditor(ui::UiServices& services, QWidget* parent)
    : QTextBrowser(parent)
    , m_ui(services)
{
    setFrameShape(QFrame::NoFrame);
    // Clicked links do not navigate, so the message view is never replaced by a link target.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    document()->setDefaultFont(viewFont());
    FPmmessagelist = new QMenu(this);
    FMicopy = FPmmessagelist->addAction(QStringLiteral("复制"), this, &QTextEdit::copy);
    FmiPicSave = FPmmessagelist->addAction(QStringLiteral("保存图片"), this, &TMessageEditor::savePicture);
    FmiSelectAll = FPmmessagelist->addAction(QStringLiteral("选择全部"), this, &QTextEdit::selectAll);
    // The save action stays hidden until a mouse release lands on a picture.
    FmiPicSave->setVisible(false);
}

void TMessageEditor::scrollToBottom()
{
    // The cursor goes to the end before the bar is set to its maximum, so the last message is
    // shown.
    moveCursor(QTextCursor::End);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TMessageEditor::mouseReleaseEvent(QMouseEvent* event)
{
    // Every release replaces the remembered picture, so a click on text clears it and hides "保存图片"
    // again.
    m_clicked = pictureAt(this, event->position().toPoint());
    FmiPicSave->setVisible(!m_clicked.isNull());
    QTextBrowser::mouseReleaseEvent(event);
}

void TMessageEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QImage picture = pictureAt(this, event->position().toPoint());
    if (!picture.isNull()) {
        emit pictureOpened(picture);
        return;
    }
    QTextBrowser::mouseDoubleClickEvent(event);
}

void TMessageEditor::contextMenuEvent(QContextMenuEvent* event)
{
    popUpMenu(this, FPmmessagelist, FMicopy, event);
}

void TMessageEditor::savePicture()
{
    if (m_clicked.isNull() || m_clicked.width() <= 0 || m_clicked.height() <= 0)
        return;
    ui::UiServices& ui = m_ui;
    // The proposed name is the current time, two-digit year through seconds (twelve digits), with
    // ".jpg".
    const QString proposed = chatpages::tools().now().toString(QStringLiteral("yyMMddhhmmss")) + QStringLiteral(".jpg");
    const QString path = ui.saveFileName(this, QStringLiteral("保存图片"), proposed, QStringLiteral("图片文件 (*.jpg)"));
    if (path.isEmpty())
        return;
    // An existing file is overwritten only on "Yes"; "No", "Cancel" or closing the dialog stop the
    // save.
    if (QFileInfo::exists(path)
        && ui.showMessage(this, ui::Message{QStringLiteral("确定要覆盖已存在的文件吗？"), QStringLiteral("确认"),
                                            ui::Icon::Question, ui::Yes | ui::No | ui::Cancel, ui::Yes})
               != ui::Yes)
        return;
    // The format is forced to JPEG whatever extension the chosen path has.
    QImageWriter writer(path, "jpg");
    ui.messageDlg(writer.write(m_clicked) ? QStringLiteral("图片保存成功。") : QStringLiteral("图片保存失败。"),
                  ui::Icon::Information, ui::Ok, this);
}

}  // namespace kq
