/*
 * Turns one chat message into blocks of a QTextDocument and loads chat pictures through a file
 * cache. AddMsgToView takes the sent or received styles from MessageStyles, builds the header with
 * messageHeader and sizes any picture with messagePictureSize. It then either appends at the end
 * or hands the writing to a placer the caller supplies. LoadPicByGuid is the picture loader the
 * chat window uses; it reads the cache first and fills it from a download.
 */
#include "chat/kqChat.Base.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <cfenv>
#include <cmath>

namespace chat {

QFont MessageStyles::font()
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(10);
    return f;
}

QTextCharFormat MessageStyles::text(int style)
{
    QTextCharFormat f;
    f.setFont(font());
    // Any style other than 6 and 7 is black, which is where style 8 gets its colour.
    switch (style) {
    case 6:
        f.setForeground(QColor(0, 128, 0));
        break;
    case 7:
        f.setForeground(QColor(0, 0, 255));
        break;
    default:
        f.setForeground(QColor(0, 0, 0));
        break;
    }
    return f;
}

QTextBlockFormat MessageStyles::paragraph(int style)
{
    QTextBlockFormat f;
    // Every number other than 2 and 3 gets the body format.
    if (style == 2 || style == 3) {
        f.setTopMargin(10);
        f.setBottomMargin(5);
        f.setNonBreakableLines(true);
    } else {
        f.setLeftMargin(10);
        f.setLineHeight(120, QTextBlockFormat::ProportionalHeight);
    }
    return f;
}

QSize messagePictureSize(QSize picture)
{
    constexpr int kMaxWidth = 230;
    if (picture.width() <= kMaxWidth)
        return picture;
    // Halves go to the even neighbour, as the display always rounded them.
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // For example, 460×301 gives 230/460×301 = 150.5, which rounds to 150; 460×303 gives 151.5,
    // which rounds to 152.
    const double height = std::nearbyint(double(kMaxWidth) / picture.width() * picture.height());
    std::fesetround(oldMode);
    return {kMaxWidth, int(height)};
}

QString messageHeader(const TMsgData& msg)
{
    return msg.CorpShortName + u'(' + msg.SenderName + QStringLiteral(")： ")
           + msg.Credate.toString(QStringLiteral("yyyy-M-d H:mm:ss"));
}

bool AddMsgToView(QTextDocument& view, const TMsgData& msg, const QString& ownCorpShortName,
                  const PictureLoader& loadPicture, const MessagePlacer& place)
{
    // A message with only a file id passes this check but shows only its header.
    if (msg.Content.isEmpty() && msg.PicID.isEmpty() && msg.FileID.isEmpty())
        return false;
    // The picture is fetched before anything goes in: the window stays live while it downloads, and a message
    // added meanwhile must not land inside this one.
    QImage picture;
    // An empty loader or a failed load leaves havePicture false, so neither a picture nor the
    // error line is written.
    const bool havePicture = !msg.PicID.isEmpty() && loadPicture && loadPicture(msg.PicID, picture);
    const bool sent = msg.CorpShortName.compare(ownCorpShortName, Qt::CaseInsensitive) == 0;
    const int titleText = sent ? 6 : 7;
    const int titlePara = sent ? 2 : 3;
    const int bodyPara = sent ? 4 : 5;

    const auto write = [&](QTextCursor& cursor) {
        cursor.setBlockFormat(MessageStyles::paragraph(titlePara));
        cursor.insertText(messageHeader(msg), MessageStyles::text(titleText));

        // Text of only whitespace adds no body block.
        if (!msg.Content.trimmed().isEmpty()) {
            cursor.insertBlock(MessageStyles::paragraph(bodyPara));
            // Line breaks stay line breaks; the text is never read as markup.
            QString body = msg.Content;
            // CRLF is folded first; folding lone CR first would turn each CRLF into two breaks.
            body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            body.replace(u'\r', u'\n');
            cursor.insertText(body, MessageStyles::text(8));
        }

        if (havePicture) {
            // A picture that loaded but has no width or height gets the error line instead.
            if (picture.width() > 0 && picture.height() > 0) {
                // The resource name is built from the picture id, so the same picture in two
                // messages uses one resource name.
                const QUrl name(QStringLiteral("chatpic://") + msg.PicID);
                view.addResource(QTextDocument::ImageResource, name, picture);
                const QSize shown = messagePictureSize(picture.size());
                QTextImageFormat image;
                image.setName(name.toString());
                image.setWidth(shown.width());
                image.setHeight(shown.height());
                image.setVerticalAlignment(QTextCharFormat::AlignBaseline);
                cursor.insertBlock(MessageStyles::paragraph(bodyPara));
                cursor.insertImage(image);
            } else {
                cursor.insertBlock(MessageStyles::paragraph(sent ? 4 : 5));
                cursor.insertText(QStringLiteral("【图片格式错误】"), MessageStyles::text(sent ? 8 : 7));
            }
        }
    };
    if (place) {
        place(write);
        return true;
    }
    QTextCursor cursor(&view);
    cursor.movePosition(QTextCursor::End);
    // The first message goes into the document's existing empty block; each later one starts a new
    // block.
    if (!view.isEmpty())
        cursor.insertBlock();
    write(cursor);
    return true;
}

bool LoadPicByGuid(const QString& FileID, QImage& Picture, const FileDownloader& download)
{
    QString path;
    // When CachePath returns true, the picture comes from the cache alone, and an unreadable file
    // gives false without a download.
    if (CachePath(FileID, path)) {
        Picture = QImageReader(path).read();
        return !Picture.isNull();
    }
    if (path.isEmpty() || !download)
        return false;  // an id that is not a file id: no cache, no download
    QByteArray bytes;
    if (!download(FileID, bytes))
        return false;
    QImage decoded;
    if (!decoded.loadFromData(bytes))
        return false;
    // The picture is handed back only after the cache write succeeds, so a download that cannot be
    // cached also gives false.
    QImageWriter writer(path, "jpg");
    if (!writer.write(decoded))
        return false;
    Picture = decoded;
    return true;
}

}  // namespace chat
