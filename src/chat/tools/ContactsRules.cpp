#include "chat/tools/ContactsRules.h"

#include "chat/kqPanelGrid.kqPublic.h"
#include "platform/core/MemTable.h"
#include "remote/IChatFacade.h"

namespace chat::tools {

namespace {

QString text(MemTable& t, const char* field)
{
    return t.fieldByName(QString::fromLatin1(field)).asString();
}

// A level or type kept as text: one that is not a number counts as 0 rather than failing the double-click.
int number(const QString& value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

ContactBandData contactBandData(MemTable& contacts, const QString& ownCorpGuid)
{
    ContactBandData d;
    d.UserData6 = text(contacts, "USERTYPE");
    if (d.UserData6 == kPersonType) {
        d.UserData1 = text(contacts, "state");
        d.UserData2 = text(contacts, "USERGUID");
        d.UserData3 = text(contacts, "SHOWNAME");
        d.UserData4 = ownCorpGuid;
    } else {
        d.UserData1 = text(contacts, "ChatGUID");
        d.UserData2 = text(contacts, "CropGUID");
        d.UserData3 = text(contacts, "lever");
        d.UserData4 = text(contacts, "Chattype");
        d.UserData5 = text(contacts, "ChatCropGUID");
    }
    return d;
}

std::optional<ChatArgs> chatForContact(const ContactBandData& band, const QString& ownCorpGuid,
                                       const QString& newChatId)
{
    if (band.UserData6 == kGroupChatType) {
        const int lever = number(band.UserData3);
        if (lever == 2 && band.UserData2 == ownCorpGuid)
            return std::nullopt;
        return ChatArgs{band.UserData1, band.UserData2, {}, {}, lever, number(band.UserData4), band.UserData5, {}};
    }
    // Rows of an unknown kind carry a group chat's values; opened as a person they would name a company as the
    // user to talk to. They open nothing.
    if (band.UserData6 != kPersonType)
        return std::nullopt;
    return ChatArgs{newChatId, ownCorpGuid, band.UserData2, {}, 1, 0, band.UserData5, {}};
}

ChatArgs exclusiveServiceChat(const QString& ownUserGuid, const QString& serviceUser)
{
    return ChatArgs{ownUserGuid, kCorpPlatform, serviceUser.isEmpty() ? kUserDefaultService : serviceUser,
                    {}, 10, 2, kCorpPlatform, {}};
}

ChatArgs complaintsChat(const QString& ownUserGuid, const QString& serviceUser)
{
    // The complaints topic is the user's id without its first character, so it never meets the service topic.
    return ChatArgs{ownUserGuid.mid(1), kCorpPlatform, serviceUser.isEmpty() ? kUserDefaultService : serviceUser,
                    {}, 9, 2, kCorpPlatform, {}};
}

void openChat(IChatFacade& facade, const ChatArgs& a)
{
    facade.Chat(a.chatguid, a.CorpGUID, a.DesUserGUID, a.order, a.Lever, a.Chattype, a.ChatCropGUID, a.orderCaption);
}

void openExclusiveServiceChat(IChatFacade& facade, const QString& ownUserGuid)
{
    openChat(facade, exclusiveServiceChat(ownUserGuid, facade.GetSievID(1)));
}

void openComplaintsChat(IChatFacade& facade, const QString& ownUserGuid)
{
    openChat(facade, complaintsChat(ownUserGuid, facade.GetSievID(2)));
}

}  // namespace chat::tools
