#pragma once
// Business reminders: one "HWX_HintList" call (DataAction 6) through the main session tells the counterpart of a
// document that something happened to it. It needs neither the chat threads nor the chat window, so the chat
// facade of a program without the chat client sends reminders all the same.

#include "platform/core/ParamText.h"
#include "remote/BusinessCall.h"

#include <QString>

#include <optional>

class TdmRemoteAccess;

namespace remote {

inline const QString kReminderBusiness = QStringLiteral("HWX_HintList");
inline const QString kBlankReminderText = QStringLiteral("发送内容不能为空。");

// The content as sent: trimmed (blanks and control characters at both ends); every line break (CR LF, CR, LF)
// becomes character 11 and, when there was one, one more character 11 ends the text. Empty when nothing is left.
QString reminderContent(const QString& content);
// The parameter lines in the order the server reads them; nullopt for blank content.
std::optional<ParamText> reminderParams(const QString& HintCaption, const QString& Content, const QString& OrderID, int lever,
                         const QString& HintUser, int ordertype);
// Sends one reminder and answers how it went, as a business call does: Accepted when the server stored it;
// BadArguments (kBlankReminderText in the detail) for blank content, before anything is sent. Nothing is shown.
BusinessReply SendHint(TdmRemoteAccess& remote, const QString& HintCaption, const QString& Content, const QString& OrderID,
              int lever, const QString& HintUser, int ordertype);

}  // namespace remote
