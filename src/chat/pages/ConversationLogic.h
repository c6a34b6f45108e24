#pragma once
// What a conversation page decides without a widget: its titles, the parameter lines of its requests, the text a
// message is sent with, the size a sent picture is shown at, the name a shared file is saved under and the caption
// of a new group.

#include "chat/kqPanelGrid.kqPublic.h"
#include "platform/core/ParamText.h"
#include "platform/core/RpcValue.h"

#include <QDateTime>
#include <QSize>
#include <QString>

namespace chatpages {

// The special company account of the platform; its members' cards name the platform instead.
inline const QString kPlatformAccount = QStringLiteral("7304815926");
inline const QString kPlatformAccountText = QStringLiteral("澄岚商联网平台");

// The prefix of a topic's level ("专属客服:" for 10); empty for a level without one.
QString levelPrefix(int level);

// What the documents of a topic are, as the server gives it with every document row (DocKind); None when the
// topic is about no document.
enum class DocumentKind { None = 0, Enquiry = 1, Order = 2, DeliveryNote = 3 };
DocumentKind documentKind(const rpc::Table& documents);
// A document's or a part's state on the document page: an enquiry's in the enquiry's own words ("报价中"), an
// order's and a delivery note's in the order's.
QString documentStatusText(DocumentKind kind, const QString& status);

// The caption bar and the tab of an opened topic. `caption` is the server's caption of the topic. The quoting
// prefixes of levels 2 and 3 belong to enquiries: a topic about orders or delivery notes goes without them.
struct TopicTitles {
    QString bar;
    QString tab;
};
TopicTitles topicTitles(int level, int chatType, const QString& counterpartShortName, const QString& caption,
                        DocumentKind documents = DocumentKind::None);

// The topic opening ("HWX_NewChat"), in the order the server reads it.
ParamText newChatParams(const TChatData& chat, const TLoginData& me);
// The member refresh ("HWX_ReGetUser").
ParamText regetUserParams(const QString& itemA, const QString& itemB, const QStringList& users, int addType);

// The text a message is sent with: every line break (CR LF, CR, LF, and the paragraph and line separators a
// selection yields) becomes the vertical tab, and a text that had a break ends with one more; a single line stays
// as it is.
QString messageContent(const QString& text);
// A message ("HWX_SendMsg"): the conversation is side A's.
ParamText sendMsgParams(const TLoginData& me, const TCorpData& sideA, const QString& text, const QString& picId,
                        const QString& fileId, const QString& fileName);
// The own header line of a send: "short name(user short name)： yyyy-M-d H:mm:ss".
QString ownHeader(const TLoginData& me, const QDateTime& when);
// The size a sent picture is shown at in a message area `areaWidth` wide: at most the width less 120, the height
// scaled in proportion (rounded to nearest).
QSize sentPictureSize(QSize picture, int areaWidth);
// The failure line of a text that could not be sent.
QString sendFailedText(const QString& text);

// The file a shared file is saved to: the chosen name, with the shared file's extension appended when the name
// does not already end with it (letter case aside). A shared file without extension is saved as chosen.
QString sharedFileTarget(const QString& chosen, const QString& sharedName);
// The extension of a shared file's name (".xlsx"), from its name part only; empty when it has none.
QString sharedFileExtension(const QString& sharedName);

// The caption of a new group the user left without one: "临时沟通" + "yyMMdd HH:mm".
QString defaultGroupCaption(const QDateTime& now);

// The company account a user card shows.
QString cardAccountText(const QString& docNum);

}  // namespace chatpages
