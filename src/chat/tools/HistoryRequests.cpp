/*
 * Builds the ParamText of each history request. Each starts with its DataAction (1 to 6) and the
 * user's GUID, then adds its own lines. Requests 1, 4, 5 and 6 share the search lines, the page
 * requests 3 and 6 end with the page window, and each one asks for a result dataset.
 */
#include "chat/tools/HistoryRequests.h"

namespace chat::tools {

namespace {

QString day(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

ParamText& searchLines(ParamText& p, const HistorySearch& s)
{
    return p.add(QStringLiteral("SechCaption"), s.caption)
        .add(QStringLiteral("SechContent"), s.content)
        .add(QStringLiteral("Fromdate"), day(s.from))
        .add(QStringLiteral("Todate"), day(s.to.addDays(1)));
}

ParamText start(int dataAction, const QString& myUser)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), dataAction).add(QStringLiteral("MyUserGUID"), myUser);
    return p;
}

ParamText& window(ParamText& p, paging::PageWindow w)
{
    // The window from the pager travels as TopNum and MaxNum.
    return p.add(QStringLiteral("TopNum"), w.topNum).add(QStringLiteral("MaxNum"), w.maxNum);
}

}  // namespace

ParamText searchTopicsRequest(const QString& myUser, const QString& myCorp, const HistorySearch& search)
{
    ParamText p = start(1, myUser);
    p.add(QStringLiteral("MyCropGUID"), myCorp);
    // isLoadUser always goes as 0 in a topic search.
    searchLines(p, search).add(QStringLiteral("isLoadUser"), 0);
    return p.setResultDataset(true);
}

ParamText countMessagesRequest(const QString& myUser, const QString& chatCropGuid)
{
    ParamText p = start(2, myUser);
    p.add(QStringLiteral("NowChatCropGUID"), chatCropGuid);
    return p.setResultDataset(true);
}

ParamText messagePageRequest(const QString& myUser, const QString& chatCropGuid, paging::PageWindow w)
{
    ParamText p = start(3, myUser);
    p.add(QStringLiteral("NowChatCropGUID"), chatCropGuid);
    return window(p, w).setResultDataset(true);
}

ParamText searchKindsRequest(const QString& myUser, const HistorySearch& search)
{
    ParamText p = start(4, myUser);
    return searchLines(p, search).setResultDataset(true);
}

ParamText countNoticesRequest(const QString& myUser, const HistorySearch& search, const QString& hintCaption)
{
    ParamText p = start(5, myUser);
    // The kind's caption is sent under the name NowHintID.
    searchLines(p, search).add(QStringLiteral("NowHintID"), hintCaption);
    return p.setResultDataset(true);
}

ParamText noticePageRequest(const QString& myUser, const HistorySearch& search, const QString& hintCaption,
                            paging::PageWindow w)
{
    ParamText p = start(6, myUser);
    searchLines(p, search).add(QStringLiteral("NowHintID"), hintCaption);
    return window(p, w).setResultDataset(true);
}

QString noticeStateText(const QString& state)
{
    // Only the state "1" counts as received.
    return state == QStringLiteral("1") ? QStringLiteral("已接收") : QStringLiteral("未接收");
}

}  // namespace chat::tools
