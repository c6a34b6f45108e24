#pragma once
// The plain records the chat modules hand to each other (the facade, the two worker threads, the chat window and
// the conversation pages), and a few small routines they share. Records are values: copying one copies every
// field, so a record handed from a worker thread to the main thread shares nothing with its sender.

#include "platform/core/RpcValue.h"
#include "platform/core/Vocabulary.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>

class MemTable;
class QTextEdit;

// The logged-in user as the page control sees it.
struct TLoginData {
    bool UserLogin = false;
    QString UserGUID;
    QString UserName;
    QString UserShortName;
    QString CorpAccount;
    QString CorpGUID;
    QString CorpName;
    QString CorpShortName;
};

// One chat topic. Level: 1 a chat with a contact, 2 a document topic, 9 complaints, 10 the exclusive service.
struct TChatData {
    QString ChatID;
    int ChatType = 0;
    int Level = 0;
    QString Order;
    QString OrderCaption;
    QString CorpShortName;
    QString AddUserCorpID;
    QString DestCorpID;
    QStringList DestUserIDs;
    int DestUserCount = 0;
};

// One chat message.
struct TMsgData {
    QString SenderID;
    QString SenderName;
    QString CorpShortName;
    QString ChatCorpID;  // the conversation's id: the key of its page
    QString Content;
    QDateTime Credate;
    QString PicID;
    QString FileID;
    QString FileName;
    TChatData ChatData;
    qint64 DatarowID = 0;
};

// A request to open or feed a page. InitType 1: activate (and refresh members with the first destination user);
// 2: activate and add all destination users; other: only mark the tab. AddType 1: a conversation page.
struct TInitSheetData {
    int InitType = 0;
    int AddType = 1;
    bool NeedOpenData = false;
    QString ChatID;
    TMsgData MsgData;
};

// One side of an open topic.
struct TCorpData {
    QString ChatTopicID;  // this side's membership row (ChatCropItemGUID)
    QString ChatCorpID;   // the conversation's id (ChatCropGUID)
    QString ChatID;
    QString ChatCaption;
    int ChatType = 0;
    QString CorpID;
    QString CorpShortName;
    QString OrderID;
    QString OrderNum;
    int Level = 0;
};

// The answer of the topic check: CorpAID the topic id to open, CorpBID the conversation id (the page key).
// `Answered` is false when no answer came; then nothing may be opened.
struct TCheckData {
    QString CorpAID;
    QString CorpBID;
    bool Answered = false;
    QString Refusal;  // the server's reason when it refused the topic
};

// One server request of a page: a fresh record per call (a shared one would be overwritten by a request made
// while another waits).
struct TOpenData {
    bool Result = false;
    bool IsThread = false;
    QString ParamsName = QStringLiteral("BusinessName;Params");
    QString Business;
    QString Error;  // the text of the check that kept an upload from being sent (the asking panel shows it)
};

// An upload request for the upload thread, travelling by value. The result comes back to the requester through
// the callback on the main thread, also when the upload failed (`Error` then says why).
struct TCallBackUpdateFile {
    QString KindID;
    QString FileTitle;
    QString FileName;  // full local path; only its name part is sent
    QString Remark;
    quint64 RequestID = 0;
};

struct TUploadResult {
    quint64 RequestID = 0;
    QString FileName;
    bool Result = false;
    rpc::Value RtcResult;  // the reply (Result, FileID), null without one
    QString Error;         // the reason shown to the user when the upload was refused before it was sent
};

Q_DECLARE_METATYPE(TMsgData)
Q_DECLARE_METATYPE(TCallBackUpdateFile)
Q_DECLARE_METATYPE(TUploadResult)

namespace chat {

// The chat's code values.
inline const QString& kCorpPlatform = domain::codes::corpPlatform;
inline const QString& kUserDefaultService = domain::codes::userDefaultService;
inline const QString kFgChatPicture = QStringLiteral("B58296B9-000B-4147-B8DB-88C4071A7208");

// Gives every paragraph of the edit one-and-a-half line spacing.
void SetLineSpacing(QTextEdit* edit);
// The new-mail sound, without waiting.
void PlayMailBeep();
// Copies the reply's table DatasetName into the table (fields, then rows) and moves to its first row. False when
// the reply has no such table.
bool RecordDataSetToMemTable(const rpc::Value& reply, MemTable& table, const QString& DatasetName);
// The table DatasetName of a reply; empty when missing.
rpc::Table replyTable(const rpc::Value& reply, const QString& DatasetName);
// The text of a field in a row of the table, or in its first row; empty without the field (or the row).
QString rowCell(const rpc::Table& t, const QList<rpc::Value>& row, QStringView field);
QString firstCell(const rpc::Table& t, QStringView field);
// A message of a message list's row: sender, conversation, content, time, picture and file, the sender company's
// short name from the field `shortNameField`.
TMsgData messageOfRow(const rpc::Table& t, const QList<rpc::Value>& row, QStringView shortNameField);

// The cache file of a file id: <cache root>/<1st character>/<2nd character>/<id>. The folders are made when
// missing. True when the file is there. Only GUID-shaped ids are accepted: any other id gives false and an empty
// path, so a server-supplied id can never reach outside the cache.
bool CachePath(const QString& FileID, QString& Path);
// The cache root (the program's cache folder unless a test sets another).
QString chatCacheRoot();
void setChatCacheRoot(const QString& root);

}  // namespace chat

// One notice as the poll thread hands it to the notice window.
struct TNoticeRow {
    QString DataRowID;
    QString HintCaption;
    QString Content;
    QString DatarowState;  // "0" unread, "1" viewed
    QString GID;
};
Q_DECLARE_METATYPE(TNoticeRow)
