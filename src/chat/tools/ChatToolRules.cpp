/*
 * Computes the tool-window rules as plain functions of points, sizes, names and times, with no
 * window access. Screenshot selection, tool bar placement, viewer size and zoom, and save-dialog
 * names all come from their arguments alone.
 */
#include "chat/tools/ChatToolRules.h"

#include <QFileInfo>

#include <algorithm>

#include <cmath>

namespace chat::tools {

QRect snapRect(QPoint start, QPoint end)
{
    // Only start is moved off row or column 0, never end. So a drag from (0,0) to (20,20) gives
    // corners (1,1) and (20,20), a 20 by 20 rect.
    if (start.x() == 0)
        start.setX(1);
    if (start.y() == 0)
        start.setY(1);
    // Both corners are inside the selection, whichever way the drag went: a drag from (10,10) to (10,10) selects
    // one pixel.
    return QRect(QPoint(std::min(start.x(), end.x()), std::min(start.y(), end.y())),
                 QPoint(std::max(start.x(), end.x()), std::max(start.y(), end.y())));
}

bool isSnapSelection(const QRect& rect)
{
    // Both sides must reach the minimum. A rect from (10,10) to (14,14) is 5 by 5 and passes; one
    // from (10,10) to (13,40) is 4 wide and fails.
    return rect.width() >= kMinSnapSide && rect.height() >= kMinSnapSide;
}

QPoint toolBarPosition(const QRect& selection, QSize toolBar, const QRect& workArea)
{
    // One past the last row: a selection at y=100 with height 50 gives 150.
    const int selectionBottom = selection.y() + selection.height();
    const int roomBelow = workArea.y() + workArea.height() - selectionBottom;
    const int roomAbove = selection.y() - workArea.y();
    int y;
    // The tool bar needs 10 pixels more than its height, compared strictly. In a work area
    // spanning 0 to 768, with a selection bottom of 700 and a tool bar height of 30, roomBelow is
    // 68 and 40 < 68, so y is 703.
    if (toolBar.height() + 10 < roomBelow)
        y = selectionBottom + kToolBarGap;
    else if (toolBar.height() + 10 < roomAbove)
        y = selection.y() - toolBar.height() - kToolBarGap;
    else
        y = selectionBottom - toolBar.height() - kToolBarGap;
    // Right edges line up, clamped only at 0: a selection at x=10, 40 wide, with a 120-wide tool
    // bar gives -70, which becomes 0.
    const int x = std::max(0, selection.x() + selection.width() - toolBar.width());
    return {x, y};
}

QSize viewerWindowSize(QSize picture, QSize workArea, int headerHeight)
{
    // On a 1920 by 1080 work area the limits are 1536 by 864.
    const double maxW = 0.8 * workArea.width();
    const double maxH = 0.8 * workArea.height();
    // A picture 1600 wide gives 1536 with no border; one 800 wide gives 830. The header height is
    // added to the height only.
    int w = picture.width() > maxW ? int(std::lround(maxW)) : picture.width() + kViewerBorder;
    int h = picture.height() > maxH ? int(std::lround(maxH)) : picture.height() + headerHeight + kViewerBorder;
    return {std::max(w, kViewerMinimum.width()), std::max(h, kViewerMinimum.height())};
}

ViewerZoom viewerZoom(QSize picture, QSize view)
{
    // The comparisons are strict, so a picture exactly the size of the view counts as fitting and
    // gets Actual.
    const bool wider = picture.width() > view.width();
    const bool higher = picture.height() > view.height();
    if (!wider && !higher)
        return ViewerZoom::Actual;
    if (wider && higher)
        return ViewerZoom::Fit;
    return ViewerZoom::Unchanged;
}

QString timeStampedPictureName(const QDateTime& now)
{
    return now.toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral(".jpg");
}

QString proposedPictureName(const QString& fileName, const QDateTime& now)
{
    // A name from the server is a proposal only: its folder part is never used.
    QString name = fileName.trimmed();
    // lastIndexOf returns -1 when neither separator occurs, and the +1 then keeps the whole name.
    // "a/b\\c.png" gives "c.png", and "dir/" gives an empty name, which falls back to a time
    // stamp.
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return timeStampedPictureName(now);
    return name;
}

QString pictureSaveFilter(const QString& fileName)
{
    // QFileInfo::suffix is the text after the last dot, so "a.tar.gz" gives "gz". A name with no
    // dot falls back to jpg.
    const QString suffix = QFileInfo(fileName).suffix();
    return QStringLiteral("图片格式 (*.%1)").arg(suffix.isEmpty() ? QStringLiteral("jpg") : suffix);
}

}  // namespace chat::tools
