#pragma once
// What the contacts panel decides without a window: the values a contact band keeps (a person or a group chat),
// which conversation a double-click opens, and the two service conversations with the platform's staff.

#include <QString>

#include <functional>
#include <optional>

class IChatFacade;
class MemTable;

namespace chat::tools {

// The arguments of the chat facade's Chat, in its order.
struct ChatArgs {
    QString chatguid;
    QString CorpGUID;
    QString DesUserGUID;
    QString order;
    int Lever = 0;
    int Chattype = 0;
    QString ChatCropGUID;
    QString orderCaption;

    bool operator==(const ChatArgs&) const = default;
};

inline const QString kPersonType = QStringLiteral("1");
inline const QString kGroupChatType = QStringLiteral("2");

// UserData1-6 of a contact band.
struct ContactBandData {
    QString UserData1, UserData2, UserData3, UserData4, UserData5, UserData6;
    bool operator==(const ContactBandData&) const = default;
};

// The band values of the contacts table's current row: a person (USERTYPE "1") keeps state, user id, nickname
// and the own company; every other row is kept as a group chat.
ContactBandData contactBandData(MemTable& contacts, const QString& ownCorpGuid);

// What a double-click on a contact band opens; nullopt for nothing: a group chat of level 2 of the own company,
// or a row that is neither a person nor a group chat. A person's conversation gets `newChatId`.
std::optional<ChatArgs> chatForContact(const ContactBandData& band, const QString& ownCorpGuid,
                                       const QString& newChatId);

// The service conversations: `serviceUser` is the staff member the server named, empty for the default one.
ChatArgs exclusiveServiceChat(const QString& ownUserGuid, const QString& serviceUser);
ChatArgs complaintsChat(const QString& ownUserGuid, const QString& serviceUser);

// Asks the server for the staff member (GetSievID 1 or 2) and opens the conversation. Nothing without a facade.
void openExclusiveServiceChat(IChatFacade& facade, const QString& ownUserGuid);
void openComplaintsChat(IChatFacade& facade, const QString& ownUserGuid);

// Calls the facade's Chat with the arguments.
void openChat(IChatFacade& facade, const ChatArgs& args);

}  // namespace chat::tools
