#pragma once
// The window-free rules of the chat's tool windows: the screenshot selection and where its tool bar goes, the
// picture viewer's size and zoom, and the file names the save dialogs propose.

#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace chat::tools {

// ---- Screenshot ----------------------------------------------------------------------------------------------

// A selection narrower or lower than this is no selection: the user may drag again.
inline constexpr int kMinSnapSide = 5;
// Room kept between the selection and its tool bar.
inline constexpr int kToolBarGap = 3;

// The selected rectangle of a drag from `start` to `end`, whichever way the mouse went. A start on the window's
// first row or column counts as the second, as the capture always did.
QRect snapRect(QPoint start, QPoint end);
bool isSnapSelection(const QRect& rect);
// Where the tool bar of a selection goes (its top-left corner): below the selection when it fits there with room
// to spare, else above it, else inside it at its bottom edge; its right edge on the selection's right edge, never
// left of the window.
QPoint toolBarPosition(const QRect& selection, QSize toolBar, const QRect& workArea);

// ---- Picture viewer ------------------------------------------------------------------------------------------

enum class ViewerZoom {
    Actual,     // 100 %: the picture fits the view
    Fit,        // the picture is larger than the view both ways: fitted
    Unchanged,  // larger one way only: the view keeps its zoom
};

inline constexpr QSize kViewerMinimum{500, 360};
// Room around the picture in a window sized to it.
inline constexpr int kViewerBorder = 30;

// The viewer window for a picture on a work area: 80 % of the work area on a side where the picture is larger
// than that, else the picture plus its border (and the header's height); at least kViewerMinimum.
QSize viewerWindowSize(QSize picture, QSize workArea, int headerHeight);
ViewerZoom viewerZoom(QSize picture, QSize view);

// ---- File names ------------------------------------------------------------------------------------------------

// The time-stamped name a save dialog proposes for a picture: "yyMMddHHmmss.jpg".
QString timeStampedPictureName(const QDateTime& now);
// The viewer's proposal: the name part of the picture's file name, or a time-stamped one when it has none.
QString proposedPictureName(const QString& fileName, const QDateTime& now);
// The filter of a save dialog for a picture name: "图片格式 (*.ext)".
QString pictureSaveFilter(const QString& fileName);

}  // namespace chat::tools
