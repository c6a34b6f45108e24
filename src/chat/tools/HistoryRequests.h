#pragma once
// The requests of the history window (business "HWX_MsgListNew"), each beginning with its DataAction, with the
// lines in the order the server reads them. Dates travel as "yyyy-MM-dd"; the to-date is sent one day later so
// that the day entered is included.

#include "forms/PagedListController.h"
#include "platform/core/ParamText.h"

#include <QDate>

namespace chat::tools {

inline const QString kHistoryBusiness = QStringLiteral("HWX_MsgListNew");

struct HistorySearch {
    QString caption;  // the topic or kind field
    QString content;  // the content field
    QDate from;
    QDate to;         // as entered
};

ParamText searchTopicsRequest(const QString& myUser, const QString& myCorp, const HistorySearch& search);
ParamText countMessagesRequest(const QString& myUser, const QString& chatCropGuid);
ParamText messagePageRequest(const QString& myUser, const QString& chatCropGuid, paging::PageWindow window);
ParamText searchKindsRequest(const QString& myUser, const HistorySearch& search);
ParamText countNoticesRequest(const QString& myUser, const HistorySearch& search, const QString& hintCaption);
ParamText noticePageRequest(const QString& myUser, const HistorySearch& search, const QString& hintCaption,
                            paging::PageWindow window);

// What the notice grid shows for a DatarowState.
QString noticeStateText(const QString& state);

}  // namespace chat::tools
