/*
 * Shows one picture in a frameless window: a header, a zoomable view and a bottom bar with the
 * save button. ShowPic sizes the window from the picture and the work area, and sizes the view to
 * the room the window leaves. It then loads the picture, picks its zoom and shows the window.
 * btnSaveClick later writes the picture the view holds, under the name ShowPic proposed.
 * ShowPicView turns short left clicks into zooming in and right presses into zooming out, and
 * leaves drags to the base view.
 */
#include "chat/tools/kqChat.ShowPic.h"

#include "chat/tools/ChatToolRules.h"
#include "chat/tools/ToolWindowFrame.h"
#include "imaging/PictureFile.h"
#include "platform/widgets/UiServices.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace chat::tools {

namespace {
constexpr int kHeaderHeight = 30;
constexpr int kBottomHeight = 40;
constexpr qreal kClickZoomStep = 1.25;
// A press and release closer than this is a click (a longer way drags the picture).
constexpr int kClickSlop = 4;
}  // namespace

ShowPicView::ShowPicView(QWidget* parent) : imaging::ZoomImageView(parent)
{
    setObjectName(QStringLiteral("imgEnhance"));
    setToolTip(QStringLiteral("鼠标左键放大，右键缩小"));
    setFrameShape(QFrame::NoFrame);
    // Right presses zoom out, so the context menu is kept from opening on them.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void ShowPicView::setZoom(qreal zoom)
{
    // The zoom is set through zoomBy as a ratio of the current zoom, e.g. going from 0.5 to 1.0 is
    // zoomBy(2). Without a positive current and target zoom the call does nothing.
    if (this->zoom() > 0 && zoom > 0)
        zoomBy(zoom / this->zoom());
}

void ShowPicView::mousePressEvent(QMouseEvent* event)
{
    // Every press records where it began, so the release can tell a click from a drag.
    m_pressAt = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // A right press zooms out at once and is not passed on, so the base view never starts a
        // drag for it.
        zoomBy(1 / kClickZoomStep);
        event->accept();
        return;
    }
    imaging::ZoomImageView::mousePressEvent(event);
}

void ShowPicView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base view sees the release first, which ends any drag. Only a left release within
    // kClickSlop of its press, measured as a Manhattan distance, then zooms in: a 3-pixel wobble
    // still zooms, while a 10-pixel drag only moves the picture.
    imaging::ZoomImageView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton
        && (event->position().toPoint() - m_pressAt).manhattanLength() <= kClickSlop)
        zoomBy(kClickZoomStep);
}

TfrmKqShowPIC::TfrmKqShowPIC(ui::UiServices& services, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("frmKqShowPIC"));
    setWindowTitle(QStringLiteral("图片显示"));
    // The window deletes itself when closed, so an owner must not keep using its pointer after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout* column = makeToolFrame(this);
    // makeToolFrame returns the column laid out on the inner frame, and the header, view and
    // bottom panel are made as children of that frame.
    QWidget* frame = column->parentWidget();

    pnlHeader = new ToolHeader(QStringLiteral("  图片预览"), kHeaderHeight, frame);
    column->addWidget(pnlHeader);
    imgEnhance = new ShowPicView(frame);
    column->addWidget(imgEnhance, 1);

    pnlBottom = new DragPanel(frame);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(kBottomHeight);
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(10, 6, 10, 6);
    bottom->addStretch(1);
    btnSave = new QPushButton(QStringLiteral("保存图片到本地"), pnlBottom);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setMinimumWidth(120);
    bottom->addWidget(btnSave);
    column->addWidget(pnlBottom);
    connect(btnSave, &QPushButton::clicked, this, &TfrmKqShowPIC::btnSaveClick);
}

QRect TfrmKqShowPIC::workArea() const
{
    // A work area set by setWorkArea wins. Otherwise it is the owner's screen, the primary screen
    // when there is no owner, and a fixed 1024x768 when no screen is found.
    if (m_workArea.isValid())
        return m_workArea;
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TfrmKqShowPIC::ShowPic(const QImage& DisplayPic, const QString& FN)
{
    const QRect area = workArea();
    const QSize size = viewerWindowSize(DisplayPic.size(), area.size(), kHeaderHeight);
    resize(size);
    // The proposed save name is made again from the given name and the clock on each call, so a
    // later picture gets a fresh name.
    FSaveFileName = proposedPictureName(FN, m_clock());

    // The view's size once the window has its size: the window less its header, bottom panel and border.
    const QSize view(size.width() - 2, size.height() - kHeaderHeight - kBottomHeight - 2);
    // A view that already holds a picture keeps its zoom for the Unchanged case; the first picture
    // starts from 1.0.
    const qreal previous = imgEnhance->picture().isNull() ? 1.0 : imgEnhance->zoom();
    // The view is sized before the picture is set, so viewerZoom and fitToView work against its
    // final size; e.g. an 800x600 window leaves a 798x528 view.
    imgEnhance->resize(view);
    imgEnhance->setPicture(DisplayPic);
    switch (viewerZoom(DisplayPic.size(), view)) {
    case ViewerZoom::Actual:
        imgEnhance->setZoom(1.0);
        break;
    case ViewerZoom::Fit:
        imgEnhance->fitToView();
        break;
    case ViewerZoom::Unchanged:
        imgEnhance->setZoom(previous);
        break;
    }
    // Only a hidden window is centred on the work area; a picture shown in an open window keeps
    // the place the user moved it to.
    if (!isVisible())
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    show();
    raise();
    activateWindow();
}

void TfrmKqShowPIC::btnSaveClick()
{
    const QString path = m_services.saveFileName(this, QStringLiteral("保存图片"), FSaveFileName,
                                                     pictureSaveFilter(FSaveFileName));
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return;
    // The format follows the chosen name's extension; a name without one is written as JPEG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QImage picture = imgEnhance->picture();
    bool saved;
    if (suffix.isEmpty() || suffix == u"jpg" || suffix == u"jpeg") {
        saved = imaging::writeJpeg(picture, path);
    } else {
        QImageWriter writer(path);
        // QImageWriter picks the format from the file's suffix; a suffix it cannot write makes
        // write fail, which reaches the message below.
        saved = writer.write(picture);
    }
    // A picture that could not be written is not passed over in silence.
    if (!saved)
        m_services.showInfoBox(QStringLiteral("图片保存失败。"), this);
}

}  // namespace chat::tools
