/*
 * Builds the parameter lines of one reminder and sends them as one business call. The content is
 * cut at both ends and its line breaks are flattened. Content that ends up blank stops before
 * anything is sent.
 */
#include "remote/Reminders.h"

#include "platform/core/ParamText.h"
#include "remote/BusinessCall.h"

namespace remote {

namespace {

bool isBlankOrControl(QChar c)
{
    // Every code unit up to 0x20 counts, so tabs, CR, LF and the space are cut. Wider blanks such
    // as U+3000 stay.
    return c.unicode() <= 0x20;
}

}  // namespace

QString reminderContent(const QString& content)
{
    qsizetype begin = 0;
    qsizetype end = content.size();
    while (begin < end && isBlankOrControl(content[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(content[end - 1]))
        --end;
    const QString trimmed = content.mid(begin, end - begin);
    // For "a\nb" flattening gives "a", 11, "b"; since that differs from `trimmed`, one more 11 is
    // appended.
    const QString flat = ParamText::flattenLineBreaks(trimmed);
    // A text that had line breaks ends with one more: the receiving side reads the content line by line.
    return flat == trimmed ? flat : flat + QChar(11);
}

std::optional<ParamText> reminderParams(const QString& HintCaption, const QString& Content, const QString& OrderID,
                                        int lever, const QString& HintUser, int ordertype)
{
    const QString content = reminderContent(Content);
    // Content such as " \r\n " trims to empty and yields nullopt.
    if (content.isEmpty())
        return std::nullopt;
    ParamText p;
    // The `add` calls run in the order the server reads the lines, so reordering them changes what
    // is sent.
    p.add(QStringLiteral("DataAction"), 6);
    p.add(QStringLiteral("HintCaption"), HintCaption);
    p.add(QStringLiteral("Content"), content);
    p.add(QStringLiteral("OrderID"), OrderID);
    p.add(QStringLiteral("lever"), lever);
    p.add(QStringLiteral("HintUser"), HintUser);
    p.add(QStringLiteral("ordertype"), ordertype);
    p.add(QStringLiteral("ResultDataset"), 1);
    return p;
}

BusinessReply SendHint(TdmRemoteAccess& remote, const QString& HintCaption, const QString& Content,
                       const QString& OrderID, int lever, const QString& HintUser, int ordertype)
{
    const std::optional<ParamText> params = reminderParams(HintCaption, Content, OrderID, lever, HintUser, ordertype);
    // Blank content answers BadArguments with the blank-text message; `callBusiness` is never
    // reached.
    if (!params)
        return notSent(BusinessReply::Status::BadArguments, kBlankReminderText);
    return callBusiness(remote, kReminderBusiness, *params);
}

}  // namespace remote
