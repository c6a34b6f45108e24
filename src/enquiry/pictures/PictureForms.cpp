/*
 * Helpers shared by the picture forms: a bold heading label, an upload that returns the stored
 * file's id, a cache lookup that shows call-layer refusals, a fixed-size thumbnail with a
 * placeholder tile, and the detail dialog of a large picture. Where a message box or dialog may
 * run, a QPointer to the parent is taken first, so a parent destroyed meanwhile is noticed and not
 * used.
 */
#include "enquiry/pictures/PictureForms.h"

#include "enquiry/pictures/PictureRules.h"
#include "enquiry/pictures/uImageDetail.h"
#include "frame/uBase.h"
#include "imaging/PictureFile.h"
#include "imaging/SquareCanvas.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/PictureCache.h"
#include "remote/RemoteError.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uTools.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace pictures {

QLabel* pageHeading(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    QFont f = formFont(15);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #1C4E8C;"));
    return label;
}

QString uploadPictureFile(AppContext& context, QWidget* parent, const QString& kind, const QString& title,
                          const QString& path, const QString& content)
{
    // If the parent is destroyed during the upload, the guard becomes null and the error box gets
    // no destroyed parent.
    QPointer<QWidget> guard(parent);
    rpc::Value reply;
    const bool ok = context.remote().UpdateFile(kind, title, path, content, reply);
    // Only a successful call with a record answer gives an id; any other outcome returns empty.
    if (ok && reply.isRecord())
        return reply.record().text(u"FileID");
    if (reply.isError())
        context.services().messageDlg(reply.errorText(), ui::Icon::Error, ui::Ok, guard);
    return {};
}

QString cachedPictureFile(AppContext& context, QWidget* parent, const QString& fileId)
{
    QString path;
    // A refusal is shown over the parent by catchRemoteError, and the path then stays empty.
    remote::catchRemoteError([&] { path = GetCachedImageFile(context, fileId); }, context.services(), parent);
    return path;
}

QImage thumbnailOf(const QString& path)
{
    // An empty path skips loading; an unreadable file gives a null image and falls through to the
    // placeholder.
    const QImage picture = path.isEmpty() ? QImage() : imaging::loadPicture(path);
    if (!picture.isNull())
        return imaging::fitToSquare(picture, kSmallSide);
    QImage img(kSmallSide, kSmallSide, QImage::Format_RGB32);
    img.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&img);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    // The border runs to kSmallSide - 1 so its right and bottom edges stay inside the image.
    p.drawRect(0, 0, kSmallSide - 1, kSmallSide - 1);
    p.setFont(formFont(12));
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("无图片"));
    return img;
}

std::optional<QString> showPictureDetail(AppContext& context, QWidget* parent, const PictureDetail& d)
{
    QPointer<QWidget> guard(parent);
    const QString path = cachedPictureFile(context, parent, d.fileId);
    // The cache lookup may show a message box; if the parent closed meanwhile, no dialog is
    // opened.
    if (!guard)
        return std::nullopt;
    TFrmImageDetail detail(context, parent);
    detail.loadPictureFile(path);
    detail.imageID = d.fileId;
    detail.setDetails(d.company, d.creator, d.created.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), d.name,
                      FormatFileSize(d.fileSize), d.remark);
    detail.setRemarkEditable(d.ownCompany);
    const int result = context.services().execDialog(&detail);
    // The remark is given only when the dialog returned 1 and the parent still exists.
    if (!guard || result != 1)
        return std::nullopt;
    return detail.remark();
}

}  // namespace pictures
