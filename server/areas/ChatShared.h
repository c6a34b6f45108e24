#pragma once
// What the files of the chat area share: table names, the parameter checks and the conversation lookups.
//
// A conversation (one row of HWXChats, keyed by ChatCropGUID) belongs to one topic id (ChatGUID) and has one or two
// sides, one per company (HWXChatSides); both parties know it by the same ChatCropGUID. Its members are users of
// the side companies (HWXChatMembers). A message gets the next DatarowID and one inbox row per member other than
// its sender (HWXInbox); a poll reads the caller's inbox (one indexed read when nothing is new), and the read mark
// removes the inbox rows up to a row, so it can only move forward.

#include "platform/core/RpcValue.h"
#include "server/Registry.h"
#include "platform/core/Vocabulary.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace server::chat {

inline const QString kChats = QStringLiteral("HWXChats");
inline const QString kSides = QStringLiteral("HWXChatSides");
inline const QString kMembers = QStringLiteral("HWXChatMembers");
inline const QString kMessages = QStringLiteral("HWXMessages");
inline const QString kInbox = QStringLiteral("HWXInbox");
inline const QString kHints = QStringLiteral("HWXHints");
inline const QString kHintInbox = QStringLiteral("HWXHintInbox");
inline const QString kServiceStaff = QStringLiteral("HWXServiceStaff");
// The file link kind of a conversation's pictures and files.
inline const QString kChatFiles = QStringLiteral("HWXChat");
// The platform's own company: the counterpart of service chats and of reminders about no known conversation.
inline const QString& kPlatformCorp = domain::codes::corpPlatform;

inline const QString kBadInput = QStringLiteral("传入参数不正确。");
inline const QString& kNoRight = domain::refusals::noTopicRight;

// Hint kinds in the receivers' inbox: notices (HWX_MsgHint 1) and order reminders (HWX_MsgHint 3).
constexpr int kNoticeKind = 1;
constexpr int kOrderReminderKind = 3;

// A topic id: not empty, at most 40 characters, no blanks or control characters. Not required to be a GUID (the
// complaints topic is a user id without its first character).
bool isTopicId(const QString& text);
// A GUID text or empty.
bool isGuidOrEmpty(const QString& text);

struct Conversation {
    QString chatCropGuid;
    QString chatGuid;
    int chatType = 0;
    int lever = 0;
    QString order;
    QString caption;
};

std::optional<Conversation> conversationById(QSqlDatabase db, const QString& chatCropGuid);
// The conversation of a topic id in which the company is a side.
std::optional<Conversation> conversationOfTopic(QSqlDatabase db, const QString& chatGuid, const QString& corpGuid);
bool isSide(QSqlDatabase db, const QString& chatCropGuid, const QString& corpGuid);
bool isMember(QSqlDatabase db, const QString& chatCropGuid, const QString& userGuid);
// The company of an enabled user; empty when there is none.
QString companyOfUser(QSqlDatabase db, const QString& userGuid);
// Adds the user as a member on the side of the user's own company, when that company is a side (nothing twice).
// False when the user is not a user of a side company.
bool addMember(QSqlDatabase db, const QString& chatCropGuid, const QString& userGuid);

// "(…) page JOIN HWXMessages <alias> …": the messages of one page of a conversation, oldest first, as SQL after
// "FROM"; binds the conversation, the page's length and how many messages come before it. The page is found in the
// conversation's index alone, so a far page reads no message before it; the caller orders by <alias>.DatarowID.
QString messagesOfPage(const QString& alias);

// What a document topic's conversation is about (ChatDocuments.cpp): the documents of its side companies whose topic
// it is or one of whose lines' it is, listed per vehicle, in the document page's two tables. Their kind goes to the
// page with every document row (DocKind).
enum class DocumentKind { None = 0, Enquiry = 1, Order = 2, DeliveryNote = 3 };
struct TopicDocuments {
    DocumentKind kind = DocumentKind::None;
    QString corp;  // the company whose documents they are
    rpc::Table documents;  // DocEntry (one per vehicle of a document), Name, DocNum, STATUS, DocKind
    rpc::Table lines;      // DocEntry, InquiryID (the vehicle row's DocEntry), Name, Num, STATUS
};
// `withRows` false finds the kind and the company alone.
TopicDocuments topicDocuments(QSqlDatabase db, const Registry& registry, const Conversation& conv, bool withRows);
// The platform's users who take part in the conversations about a company's enquiries, orders and delivery notes.
QStringList documentStaff(QSqlDatabase db, const QString& corp);
// Makes the platform a side of a conversation about an enquiry, an order or a delivery note, with its document staff
// as members (nothing twice); nothing for any other conversation.
void addDocumentStaff(QSqlDatabase db, const Registry& registry, const Conversation& conv);

// The side of a conversation that is the caller's counterpart: the named company's when that is another side; else,
// of the other sides, one of a company that is neither the platform nor the one whose documents the conversation is
// about (the supplier), then the documents' company, then the platform's. Nullopt when the caller's company is the
// only side.
struct Side {
    QString item;  // ChatCropItemGUID
    QString corp;
};
std::optional<Side> counterpartSide(QSqlDatabase db, const Registry& registry, const Conversation& conv,
                                    const QString& myCorp, const QString& named);

void registerConversations(Registry& r);
void registerHints(Registry& r);
// The businesses of a conversation's information pages and send panel (ChatPages.cpp).
void registerChatPages(Registry& r);
void registerHistory(Registry& r);
void seedChatDemo(QSqlDatabase& db, const ServerOptions& options);

} // namespace server::chat
