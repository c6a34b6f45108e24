#pragma once
// Rendering one chat message into a rich-text document, the picture display rule, and chat pictures through the
// local cache. Everything a user or the server wrote is inserted as plain text, never as markup.

#include "chat/kqPanelGrid.kqPublic.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <functional>

class QTextCursor;
class QTextDocument;

namespace chat {

// The message style object: text styles 6 "SendTitle" (green), 7 "RecvTitle" (blue), 8 "SendContent";
// paragraph styles 2/3 (headers: 10 pt before, 5 after, no wrap) and 4/5 (bodies: indented 10, 120 % lines).
struct MessageStyles {
    static QTextCharFormat text(int style);
    static QTextBlockFormat paragraph(int style);
    static QFont font();
};

// The display size of a picture in a message: wider than 230 pixels gives 230 wide and the height scaled, rounded
// to nearest with halves to even; narrower pictures keep their size.
QSize messagePictureSize(QSize picture);
// The header line: CorpShortName(SenderName)： date ("yyyy-M-d H:mm:ss").
QString messageHeader(const TMsgData& msg);

// Loads a picture by its file id; false when there is none.
using PictureLoader = std::function<bool(const QString& fileId, QImage& picture)>;

// Puts a message into its view: handed the writing of the message (from an empty block the cursor stands in), it
// runs it where the message belongs.
using MessagePlacer = std::function<void(const std::function<void(QTextCursor&)>& write)>;

// Appends one message: its header in the sent or received style (sent when its company short name equals the
// own one, without regard to case), its text, and its picture. False and nothing added when the message has no
// text, picture or file. `place`, when given, decides where in the view the message goes instead.
bool AddMsgToView(QTextDocument& view, const TMsgData& msg, const QString& ownCorpShortName,
                  const PictureLoader& loadPicture, const MessagePlacer& place = {});

// Fetches the bytes of a file from the server; false when the download failed.
using FileDownloader = std::function<bool(const QString& fileId, QByteArray& bytes)>;
// A chat picture: from the cache when it is there, else downloaded, decoded and saved to the cache as JPEG.
bool LoadPicByGuid(const QString& FileID, QImage& Picture, const FileDownloader& download);

}  // namespace chat
